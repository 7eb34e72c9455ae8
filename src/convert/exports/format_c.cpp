// The c format: a C99 array font[COUNT][8], a glyph a row, in any layout.
#include "convert/exports/c_table.h"
#include "convert/exports/format_files.h"

std::string WriteC(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteCArray(sheet, options, CShape::kGlyphRows);
}

bool ReadC(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
           ExportParseError& error) {
  return ReadCArray(file, options, CShape::kGlyphRows, sheet, error);
}
