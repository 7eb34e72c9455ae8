// The db format: one "  db" line a glyph, for PIC18 table reads (one byte of flash a byte).
#include "convert/exports/asm_table.h"
#include "convert/exports/format_files.h"

namespace {

constexpr AsmDialect kDialect = {"  db  ", HexStyle::kC, 8, " ; ", ""};

}  // namespace

std::string WriteDb(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteAsmTable(sheet, options, kDialect);
}

bool ReadDb(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
            ExportParseError& error) {
  return ReadAsmTable(file, options, kDialect, sheet, error);
}
