/*
 * Parses a code export as dt text with default options.
 */
#include "convert/export_parse.h"

#include "convert/format_files.h"

bool ParseCodeExport(std::string_view text, GlyphSheet& sheet, ExportParseError& error) {
  return ReadDt(text, ExportOptions{}, sheet, error);
}
