#include "editor/glyph_sheet.h"

#include <cstring>

bool SetSheetPixel(GlyphSheet& sheet, uint8_t set, const GlyphCoord& glyph,
                   const PixelCoord& pixel) {
  if (glyph.column < 0 || glyph.row < 0 || pixel.byte < 0 || pixel.bit < 0) return false;
  if (glyph.column > SheetBound(sheet, 1) || glyph.row > SheetBound(sheet, 2) ||
      pixel.byte > SheetBound(sheet, 3) || pixel.bit > 7)
    return false;
  const auto mask = static_cast<uint8_t>(1u << pixel.bit);
  uint8_t& value = sheet.bytes[glyph.column][glyph.row][pixel.byte];
  value = set == 1 ? static_cast<uint8_t>(value | mask) : static_cast<uint8_t>(value & ~mask);
  return true;
}

void ZeroSheet(GlyphSheet& sheet) {
  const int n = (SheetBound(sheet, 1) + 1) * (SheetBound(sheet, 2) + 1) * (SheetBound(sheet, 3) + 1);
  std::memset(sheet.bytes, 0, static_cast<size_t>(n));
}
