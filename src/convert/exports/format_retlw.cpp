// The retlw format: a RETLW table for the PIC assemblers that have no dt: one "  retlw" line a byte.
#include "convert/exports/asm_table.h"
#include "convert/exports/format_files.h"

namespace {

constexpr AsmDialect kDialect = {"  retlw ", HexStyle::kC, 1, " ; ", ""};

}  // namespace

std::string WriteRetlw(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteAsmTable(sheet, options, kDialect);
}

bool ReadRetlw(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
               ExportParseError& error) {
  return ReadAsmTable(file, options, kDialect, sheet, error);
}
