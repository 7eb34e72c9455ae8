// The intel format: one "DB" line a glyph of 0HHH values (a leading digit, an H suffix) for
// Intel-syntax Z80 and 8080 assemblers.
#include "convert/exports/asm_table.h"
#include "convert/exports/format_files.h"

namespace {

constexpr AsmDialect kDialect = {"  DB ", HexStyle::kIntel, 8, " ; ", ""};

}  // namespace

std::string WriteIntel(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteAsmTable(sheet, options, kDialect);
}

bool ReadIntel(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
               ExportParseError& error) {
  return ReadAsmTable(file, options, kDialect, sheet, error);
}
