/*
 * Writes a range of glyphs as assembler data lines and reads them back, both directed by the same
 * AsmDialect. Writing turns each glyph into bytes in the chosen layout, formats its lines, then
 * puts the label and comments around them. Reading takes the same pieces in the same order from a
 * TextReader and collects the glyphs in a local font, so an error on the way leaves the caller's
 * font untouched.
 */
#include "convert/exports/asm_table.h"

namespace {

// `values` must have room for values_per_line bytes; on failure some may already be written.
bool ReadDataLine(TextReader& reader, const AsmDialect& dialect, uint8_t* values,
                  ExportParseError& error) {
  if (!reader.TakeLiteral(dialect.directive)) {
    error = reader.Fail(ExportError::kBadPrefix, 0, dialect.directive);
    return false;
  }
  for (int k = 0; k < dialect.values_per_line; ++k) {
    if (k > 0 && !reader.TakeLiteral(", ")) {
      error = reader.Fail(ExportError::kExpectedSeparator, k);
      return false;
    }
    if (!ReadHexValue(reader, dialect.hex, k, values[k], error)) return false;
  }
  // A comment is optional on each data line, but once opened it must read correctly.
  if (reader.Next(dialect.comment_open) && !ReadComment(reader, dialect.comment_open, dialect.comment_close, error)) return false;
  if (!reader.TakeLiteral("\n")) {
    error = reader.Fail(ExportError::kExpectedLineEnd, dialect.values_per_line);
    return false;
  }
  return true;
}

}  // namespace

std::string AsmGlyphLines(const GlyphBytes& bytes, const AsmDialect& dialect) {
  std::string text;
  for (int k = 0; k < kGlyphBytes; ++k) {
    // With 8 values per line this starts one line; with 1 it starts a line for every byte, and no
    // comma is written.
    if (k % dialect.values_per_line == 0) {
      if (k > 0) text += '\n';
      text += dialect.directive;
    } else {
      text += ", ";
    }
    AppendHexValue(text, bytes[k], dialect.hex);
  }
  return text;
}

std::string AsmTable(const ExportOptions& options, const AsmDialect& dialect,
                     const std::vector<std::string>& glyph_lines) {
  std::string text;
  if (!options.name.empty()) text += options.name + ":\n";
  // `glyph_lines` needs at least Count() entries.
  for (int i = 0; i < options.Count(); ++i) {
    text += glyph_lines[i];
    if (options.comments) {
      text += dialect.comment_open;
      text += GlyphComment(options.first + i, options.characters);
      text += dialect.comment_close;
    }
    text += '\n';
  }
  return text;
}

std::string WriteAsmTable(const TwoSheets& font, const ExportOptions& options,
                          const AsmDialect& dialect) {
  std::vector<std::string> glyph_lines;
  for (int n = options.first; n <= options.last; ++n)
    glyph_lines.push_back(AsmGlyphLines(CodeToBytes(font, n, options.layout), dialect));
  return AsmTable(options, dialect, glyph_lines);
}

bool ReadAsmTable(std::string_view text, const ExportOptions& options, const AsmDialect& dialect,
                  TwoSheets& font, ExportParseError& error) {
  TextReader reader(text);
  const int lines_per_glyph = kGlyphBytes / dialect.values_per_line;
  // Three glyphs at one value per line make 24 lines; a label raises that to 25 below.
  int lines = options.Count() * lines_per_glyph;
  reader.SetLines(lines);
  // A label line, whether or not --name asked for one.
  if (reader.Peek() != ' ' && reader.Peek() != -1 && reader.Peek() != '\n') {
    // Taken before the identifier is consumed, so that a keyword used as label is reported where
    // it starts.
    const ExportParseError at_label = reader.Fail(ExportError::kKeywordName);
    const std::string_view label = reader.TakeIdentifier();
    if (label.empty()) {
      error = reader.Fail(ExportError::kBadPrefix, 0, dialect.directive);
      return false;
    }
    if (IsCKeyword(label)) {
      error = at_label;
      error.expected = label;
      return false;
    }
    if (!reader.TakeLiteral(":\n")) {
      error = reader.Fail(ExportError::kExpectedText, 0, ":");
      return false;
    }
    reader.SetLines(++lines);
  }
  reader.SetLineValues(dialect.values_per_line);
  TwoSheets read;
  for (int n = options.first; n <= options.last; ++n) {
    GlyphBytes bytes{};
    // Each data line fills the next values_per_line bytes of the glyph.
    for (int k = 0; k < kGlyphBytes; k += dialect.values_per_line)
      if (!ReadDataLine(reader, dialect, &bytes[k], error)) return false;
    CodeFromBytes(read, n, options.layout, bytes);
  }
  return FinishReading(reader, read, font, error);
}
