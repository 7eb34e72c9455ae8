/*
 * Hands the text to ReadDt with default options: columns, full sheet.
 */
#include "convert/exports/export_parse.h"

#include "convert/exports/format_files.h"

bool ParseCodeExport(std::string_view text, GlyphSheet& sheet, ExportParseError& error) {
  return ReadDt(text, ExportOptions{}, sheet, error);
}
