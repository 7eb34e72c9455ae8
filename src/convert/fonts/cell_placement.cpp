#include "convert/fonts/cell_placement.h"

#include <cstdio>

int64_t CellRow(const CellFit& fit, int64_t up) {
  return fit.place == CellPlace::kTop ? fit.ascent - 1 - up : 6 - up;
}

bool PlaceInk(GlyphSheet& sheet, CellFit& fit, int code, int64_t x, int64_t up) {
  const int64_t y = CellRow(fit, up);
  if (x < 0 || x > kGlyphBytes - 1 || y < 0 || y > kGlyphBytes - 1) {
    if (fit.first_outside < 0) fit.first_outside = code;
    fit.cut.set(static_cast<size_t>(code));
    return false;
  }
  SetGlyphPixel(sheet, code, static_cast<int>(x), static_cast<int>(y), true);
  return true;
}

std::string CutGlyphs(const std::bitset<kGlyphCount>& cut) {
  std::string list;
  for (int code = 0; code < kGlyphCount; ++code) {
    if (!cut[static_cast<size_t>(code)]) continue;
    char word[24];
    if (code >= 0x20 && code < 0x7F)
      std::snprintf(word, sizeof word, "%d (0x%02X '%c')", code, code, code);
    else
      std::snprintf(word, sizeof word, "%d (0x%02X)", code, code);
    list += (list.empty() ? "" : ", ") + std::string(word);
  }
  return list;
}

std::string CellPlaceWords(CellPlace place) {
  return place == CellPlace::kBaseline ? "with its baseline under row 6" : "at the top";
}
