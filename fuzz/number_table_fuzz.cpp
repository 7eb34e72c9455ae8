// Reading any text as another tool's table, with options taken from its first
// bytes: either a refusal that says what and where, or a sheet that an export
// of it, read back the same way, gives again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "convert/exports/export_formats.h"
#include "convert/fonts/number_table.h"

namespace {

int LineCount(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  TableOptions options;
  options.glyph_bytes = 1 + data[0] % 8;
  options.skip = data[1] % 16;
  options.first = data[2] % kGlyphCount;
  options.layout = GlyphLayouts()[data[3] % GlyphLayouts().size()].layout;
  if (data[3] & 0x80) options.array = "font";
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
  GlyphSheet sheet;
  SetGlyphPixel(sheet, 0, 0, 0, true);
  const GlyphSheet before = sheet;
  TableFacts facts;
  if (!ReadNumberTable(text, options, sheet, facts)) {
    if (facts.error == TableError::kNone || facts.line < 0 || facts.line > LineCount(text)) std::abort();
    if (facts.line > 0 && facts.column < 1) std::abort();
    if (DescribeTableError(facts, options).empty()) std::abort();
    if (GlyphToBytes(sheet, 0, GlyphLayout::kColumns) != GlyphToBytes(before, 0, GlyphLayout::kColumns))
      std::abort();
    return 0;
  }
  if (facts.values <= 0 || facts.values % options.glyph_bytes != 0) std::abort();
  if (facts.glyphs_taken + facts.glyphs_skipped != facts.values / options.glyph_bytes) std::abort();
  // The sheet's own export in its layout reads back to the same sheet.
  ExportOptions written;
  written.layout = options.layout;
  const std::string exported = WriteExport(*FindFormat("dt"), sheet, written);
  TableOptions again;
  again.layout = options.layout;
  GlyphSheet back;
  TableFacts back_facts;
  if (!ReadNumberTable(exported, again, back, back_facts)) std::abort();
  for (int n = 0; n < kGlyphCount; ++n)
    if (GlyphToBytes(back, n, GlyphLayout::kColumns) != GlyphToBytes(sheet, n, GlyphLayout::kColumns))
      std::abort();
  return 0;
}
