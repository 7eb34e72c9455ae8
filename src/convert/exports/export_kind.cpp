#include "convert/exports/export_kind.h"

#include <charconv>

#include "convert/fonts/number_table.h"

namespace {

// The number after `label` in `text`; false without one.
bool NumberAfter(std::string_view text, std::string_view label, int base, int& number) {
  const size_t at = text.find(label);
  if (at == std::string_view::npos) return false;
  const char* start = text.data() + at + label.size();
  // A code of the two sheets, or no range a text of ours could hold.
  return std::from_chars(start, text.data() + text.size(), number, base).ec == std::errc() && number >= 0 &&
         number < kTwoSheetCodes;
}

// A C text's first line: "/* font: 8 x 8 pixel glyphs 65 to 90, ..., layout rows; written by ...".
bool ReadCHeader(std::string_view text, ExportKind& kind) {
  const std::string_view line = text.substr(0, text.find('\n'));
  if (!line.starts_with("/* ") || !NumberAfter(line, " pixel glyphs ", 10, kind.options.first) ||
      !NumberAfter(line, " to ", 10, kind.options.last) || kind.options.last < kind.options.first)
    return false;
  const size_t at = line.find(", layout ");
  if (at == std::string_view::npos) return false;
  const std::string_view rest = line.substr(at + 9);
  const LayoutInfo* layout = FindLayout(rest.substr(0, rest.find(';')));
  if (layout == nullptr) return false;
  kind.options.layout = layout->layout;
  kind.layout_shown = kind.codes_shown = true;
  return true;
}

// An assembler text: 8 values a glyph, the first glyph's code in its comment
// ("; 0x41 'A'" or "/* 0x41 'A' */") when it has comments.
bool CountAssemblerGlyphs(std::string_view text, ExportKind& kind) {
  TableFacts facts;
  if (!CountNumberValues(text, facts) || facts.values % kGlyphBytes != 0 ||
      facts.values / kGlyphBytes > kGlyphCount)
    return false;
  const int count = static_cast<int>(facts.values / kGlyphBytes);
  kind.codes_shown = NumberAfter(text, "; 0x", 16, kind.options.first) ||
                     NumberAfter(text, "/* 0x", 16, kind.options.first);
  if (!kind.codes_shown) kind.options.first = 0;
  kind.codes_shown = kind.codes_shown || count == kGlyphCount;
  kind.options.last = kind.options.first + count - 1;
  return kind.options.last < kGlyphCount;
}

}  // namespace

bool IdentifyExport(std::string_view text, ExportKind& kind) {
  ExportKind c_kind, asm_kind;
  const bool c_text = ReadCHeader(text, c_kind);
  if (!c_text && !CountAssemblerGlyphs(text, asm_kind)) return false;
  const ExportKind& guess = c_text ? c_kind : asm_kind;
  for (const FormatInfo& format : ExportFormats()) {
    if (!format.text || (format.shape != CShape::kNone) != c_text) continue;
    GlyphSheet sheet;
    ExportParseError error;
    if (!ReadExport(format, text, guess.options, sheet, error)) continue;
    kind = guess;
    kind.format = &format;
    return true;
  }
  return false;
}
