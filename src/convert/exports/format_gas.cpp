// The gas format: one ".byte" line a glyph for GNU as; its comments are /* */, since ';' separates
// statements in GNU as on some hosts.
#include "convert/exports/asm_table.h"
#include "convert/exports/format_files.h"

namespace {

constexpr AsmDialect kDialect = {"  .byte ", HexStyle::kC, 8, " /* ", " */"};

}  // namespace

std::string WriteGas(const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteAsmTable(sheet, options, kDialect);
}

bool ReadGas(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
             ExportParseError& error) {
  return ReadAsmTable(file, options, kDialect, sheet, error);
}
