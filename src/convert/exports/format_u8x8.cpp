// The u8x8 format: u8g2's 8 x 8 font format as a C99 array, a 4-byte header
// (first code, last code, tile width 1, tile height 1) and then 8 bytes a
// tile in columns layout.
#include "convert/exports/c_table.h"
#include "convert/exports/format_files.h"

std::string WriteU8x8(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteCArray(sheet, options, CShape::kU8x8);
}

bool ReadU8x8(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
              ExportParseError& error) {
  return ReadCArray(file, options, CShape::kU8x8, sheet, error);
}
