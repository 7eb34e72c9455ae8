// The dt format, the default: the editor's own Export, "  dt  " and a glyph's
// eight values a line, which gpasm and MPASM turn into RETLW words. Its lines
// are the editor's, taken from a sheet that holds the bytes in the layout
// asked for, so the plain export stays the editor's byte for byte.
#include <algorithm>

#include "convert/exports/asm_table.h"
#include "convert/exports/format_files.h"
#include "files/code_export.h"

namespace {

constexpr AsmDialect kDialect = {"  dt  ", HexStyle::kC, 8, " ; ", ""};

// Every glyph's bytes in `layout`, stored as if they were its pixel columns.
GlyphSheet InLayout(const GlyphSheet& sheet, GlyphLayout layout) {
  GlyphSheet bytes;
  for (int n = 0; n < kGlyphCount; ++n) {
    const GlyphBytes glyph = GlyphToBytes(sheet, n, layout);
    std::copy(glyph.begin(), glyph.end(), bytes.bytes[n % kSheetColumns][n / kSheetColumns]);
  }
  return bytes;
}

}  // namespace

std::string WriteDt(const GlyphSheet& sheet, const ExportOptions& options) {
  const std::string all = FormatCodeExport(InLayout(sheet, options.layout));
  // The editor's export is one line of 52 characters and an LF a glyph.
  constexpr size_t kLine = 53;
  std::vector<std::string> glyph_lines;
  for (int n = options.first; n <= options.last; ++n)
    glyph_lines.push_back(all.substr(n * kLine, kLine - 1));
  return AsmTable(options, kDialect, glyph_lines);
}

bool ReadDt(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
            ExportParseError& error) {
  return ReadAsmTable(file, options, kDialect, sheet, error);
}
