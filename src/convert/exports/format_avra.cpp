// The avra format: one ".db" line a glyph for AVR assemblers of the avrasm2 dialect.
#include "convert/exports/asm_table.h"
#include "convert/exports/format_files.h"

namespace {

constexpr AsmDialect kDialect = {"  .db ", HexStyle::kC, 8, " ; ", ""};

}  // namespace

std::string WriteAvra(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteAsmTable(sheet, options, kDialect);
}

bool ReadAvra(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
              ExportParseError& error) {
  return ReadAsmTable(file, options, kDialect, sheet, error);
}
