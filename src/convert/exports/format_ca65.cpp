// The ca65 format: one ".byte" line a glyph of $HH values for cc65's ca65.
#include "convert/exports/asm_table.h"
#include "convert/exports/format_files.h"

namespace {

constexpr AsmDialect kDialect = {"  .byte ", HexStyle::kDollar, 8, " ; ", ""};

}  // namespace

std::string WriteCa65(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteAsmTable(sheet, options, kDialect);
}

bool ReadCa65(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
              ExportParseError& error) {
  return ReadAsmTable(file, options, kDialect, sheet, error);
}
