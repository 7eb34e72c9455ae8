#include "files/code_export.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendGlyphLine(std::string& text, const GlyphSheet& sheet, int column, int row) {
  const int last_byte = SheetBound(sheet, 3);
  text += "  dt  ";
  for (int k = 0; k <= last_byte; ++k) {
    const uint8_t value = sheet.bytes[column][row][k];
    text += "0x";
    text += kHexDigits[value >> 4];
    text += kHexDigits[value & 0x0F];
    if (k < last_byte) text += ", ";
  }
  text += '\n';
}

}  // namespace

std::string FormatCodeExport(const GlyphSheet& sheet) {
  std::string text;
  text.reserve(6784);
  // Glyph number n is column n mod 16, row n div 16: rows outermost.
  for (int row = 0; row <= SheetBound(sheet, 2); ++row)
    for (int column = 0; column <= SheetBound(sheet, 1); ++column)
      AppendGlyphLine(text, sheet, column, row);
  return text;
}
