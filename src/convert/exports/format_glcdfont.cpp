// The glcdfont format: the classic 5 x 8 display font as a C99 array of 5
// bytes a glyph, pixel columns 0 to 4 in columns layout. A glyph with ink in
// columns 5 to 7 cannot be written.
#include "convert/exports/c_table.h"
#include "convert/exports/format_files.h"

std::string WriteGlcdfont(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteCArray(sheet, options, CShape::kGlcdfont);
}

bool ReadGlcdfont(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
                  ExportParseError& error) {
  return ReadCArray(file, options, CShape::kGlcdfont, sheet, error);
}

std::vector<int> GlcdfontUnwritable(const GlyphSheet& sheet, const ExportOptions& options) {
  return GlyphsWiderThanFive(sheet, options);
}
