#include "convert/fonts/cell_placement.h"

#include <algorithm>

#include "common/message_words.h"

bool CellPixel(const CellFit& fit, int64_t x, int64_t up, int& column, int& row) {
  const int64_t y = fit.place == CellPlace::kTop ? fit.ascent - 1 - up : BaselineAscent(fit.cell.height) - 1 - up;
  const int64_t in_cell = x + fit.origin;
  if (in_cell < 0 || in_cell > fit.cell.width - 1 || y < 0 || y > fit.cell.height - 1) return false;
  column = static_cast<int>(in_cell);
  row = static_cast<int>(y);
  return true;
}

void NoteOutside(CellFit& fit, int64_t code) {
  if (fit.first_outside < 0) fit.first_outside = code;
  if (code >= 0 && code < kTwoSheetCodes) fit.cut.set(static_cast<size_t>(code));
  if (fit.cut_codes.empty() || fit.cut_codes.back() != code) fit.cut_codes.push_back(code);
}

int PlacedAscent(const CellFit& fit) {
  return fit.place == CellPlace::kTop ? static_cast<int>(fit.ascent) : BaselineAscent(fit.cell.height);
}

std::string GlyphCodeWords(int64_t code) {
  return code < 0 ? "the glyph without a code" : "the glyph of code " + GlyphNumber(code);
}

std::string CutGlyphs(const CodeSet& cut) {
  std::string list;
  for (int code = 0; code < kTwoSheetCodes; ++code)
    if (cut[static_cast<size_t>(code)]) list += (list.empty() ? "" : ", ") + GlyphNumber(code);
  return list;
}

std::string ClippedWords(CellPlace place, const CodeSet& cut) {
  return "clipped to the 8 x 8 cell placed " + CellPlaceWords(place) + ", ink cut from " + CutGlyphs(cut);
}

std::string ClippedWords(const CellFit& fit) {
  // A few codes name the cut; a whole font's list would fill the screen.
  constexpr size_t kShown = 8;
  std::vector<int64_t> codes = fit.cut_codes;
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::string list;
  for (size_t i = 0; i < codes.size() && i < kShown; ++i) list += (list.empty() ? "" : ", ") + GlyphNumber(codes[i]);
  if (codes.size() > kShown) list += " and " + std::to_string(codes.size() - kShown) + " more";
  return "clipped to the " + CellWords(fit.cell) + " cell placed " + CellPlaceWords(fit.place, fit.cell) +
         ", ink cut from " + list;
}

std::string CellPlaceWords(CellPlace place) {
  return place == CellPlace::kBaseline ? "with its baseline under row 6" : "at the top";
}

std::string CellPlaceWords(CellPlace place, CellSize cell) {
  return place == CellPlace::kBaseline ? "with its baseline under row " + std::to_string(BaselineAscent(cell.height) - 1)
                                       : "at the top";
}

Font PlaceFont(const Font& from, CellFit& fit) {
  Font placed = FontLike(from);
  placed.cell = fit.cell;
  fit.ascent = from.ascent;
  placed.ascent = PlacedAscent(fit);
  placed.glyphs.reserve(from.glyphs.size());
  for (const Glyph& glyph : from.glyphs) {
    Glyph moved = EmptyGlyph(fit.cell, glyph.code);
    moved.characters = glyph.characters;
    moved.advance = from.own_advances ? glyph.advance : fit.cell.width;
    for (int y = 0; y < from.cell.height; ++y)
      for (int x = 0; x < from.cell.width; ++x) {
        if (!GlyphPixel(from, glyph, x, y)) continue;
        int column = 0, row = 0;
        if (CellPixel(fit, x, from.ascent - 1 - y, column, row))
          SetGlyphPixel(placed, moved, column, row, true);
        else
          NoteOutside(fit, glyph.code);
      }
    placed.glyphs.push_back(std::move(moved));
  }
  return placed;
}
