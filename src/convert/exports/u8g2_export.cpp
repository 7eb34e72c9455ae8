#include "convert/exports/u8g2_export.h"

#include <algorithm>

#include "convert/exports/c_table.h"
#include "convert/exports/u8g2_font.h"

namespace {

// The character a code of the code-indexed font stands for in the code page
// (ASCII alone without --charset, as in every export's comments): the
// character import maps it back by.
int64_t CharacterOf(const Glyph& glyph, const ExportOptions& options) {
  if (glyph.code < 0 || glyph.code > 255) return kNoCharacter;
  return options.characters[static_cast<size_t>(glyph.code)];
}

// The glyphs of the range that stand for a character, each for that one;
// with options.by_character the source's own font, every glyph for every
// character it draws.
Font ChosenFont(const Font& font, const ExportOptions& options) {
  if (options.by_character) return font;
  Font chosen = font;
  chosen.glyphs.clear();
  for (const Glyph& glyph : font.glyphs) {
    const int64_t character = CharacterOf(glyph, options);
    if (glyph.code < options.first || glyph.code > options.last || character == kNoCharacter) continue;
    chosen.glyphs.push_back(glyph);
    chosen.glyphs.back().characters = {static_cast<uint32_t>(character)};
  }
  return chosen;
}

ExportParseError InWords(std::string words, int line = 1, int column = 1) {
  ExportParseError error;
  error.kind = ExportError::kOwnWords;
  error.line = line;
  error.column = column;
  error.expected = std::move(words);
  return error;
}

// The error of the C text or of the font's bytes at its place in the text.
ExportParseError ReadError(U8g2ReadError read) {
  const int line = std::max(read.line, 1), column = std::max(read.column, 1);
  read.line = read.column = 0;  // the place goes before the words
  return InWords(DescribeU8g2ReadError(read), line, column);
}

// The text's second line with its end, when it is a comment: what it says of its source.
std::string_view SourceComment(std::string_view text) {
  const size_t start = text.find('\n') + 1, end = text.find('\n', start);
  if (start == 0 || end == std::string_view::npos) return {};
  const std::string_view line = text.substr(start, end - start);
  return line.starts_with("/* ") && line.ends_with(" */") ? text.substr(start, end + 1 - start) : std::string_view();
}

CellSize CellOf(const Font& font, const ExportOptions& options) { return U8g2BoxCell(font.cell, options.box); }

}  // namespace

std::string WriteU8g2Export(const Font& font, const ExportOptions& options) {
  const Font chosen = ChosenFont(font, options);
  std::vector<uint8_t> bytes;
  U8g2Facts facts;
  U8g2Unwritable problem;
  if (!U8g2FontBytes(chosen, options.box, bytes, facts, problem)) return "";
  return U8g2FontText(bytes, ArrayName(options),
                      U8g2HeaderLine(font, options) + "\n" + U8g2Comment(options.source, font.cell, facts));
}

std::string U8g2HeaderLine(const Font& font, const ExportOptions& options) {
  return ExportHeaderLine("/* ", ArrayName(options), "", CellOf(font, options), options,
                          " as a u8g2 font, ascent " + std::to_string(font.ascent), " */");
}

std::string U8g2ExportRefusal(const Font& font, const ExportOptions& options) {
  std::vector<uint8_t> bytes;
  U8g2Facts facts;
  U8g2Unwritable problem;
  if (U8g2FontBytes(ChosenFont(font, options), options.box, bytes, facts, problem)) return "";
  return DescribeU8g2Unwritable(problem);
}

bool ReadU8g2Export(std::string_view text, const ExportOptions& options, Font& font, ExportParseError& error) {
  U8g2Array array;
  U8g2ReadError read_error;
  Font read;
  U8g2Facts facts;
  // A carriage return, or a text cut short, is the same fault in every export.
  if (const size_t cr = text.find('\r'); cr != std::string_view::npos) {
    TextReader reader(text);
    while (reader.Peek() != '\r') reader.Take();
    error = reader.Fail(ExportError::kCarriageReturn);
    return false;
  }
  if (!ReadU8g2Array(text, "", array, read_error)) {
    if (read_error.found == "the end of the text") {
      TextReader reader(text);
      while (!reader.AtEnd()) reader.Take();
      std::string_view expected = read_error.expected;  // "';'" or words
      if (expected.size() == 3 && expected.front() == '\'') expected = expected.substr(1, 1);
      error = reader.Fail(ExportError::kEndInsideLine, 0, expected);
      return false;
    }
    error = ReadError(read_error);
    return false;
  }
  if (!ReadU8g2Font(array.bytes, read, facts, read_error)) {
    read_error.font = array.name;
    LocateInText(text, array, read_error);
    error = ReadError(read_error);
    return false;
  }
  // Its bytes are what export makes of its glyphs, and its text what export writes of them.
  std::vector<uint8_t> again;
  U8g2Facts again_facts;
  U8g2Unwritable problem;
  if (!U8g2FontBytes(read, facts.box, again, again_facts, problem) || again != array.bytes) {
    const size_t differs =
        static_cast<size_t>(std::mismatch(again.begin(), again.end(), array.bytes.begin(), array.bytes.end()).first -
                            again.begin());
    read_error = {};
    read_error.offset = differs;
    LocateInText(text, array, read_error);
    error = InWords("byte " + std::to_string(differs) + " of u8g2 font '" + array.name +
                        "' is not what export writes of its glyphs: the file was made otherwise",
                    std::max(read_error.line, 1), std::max(read_error.column, 1));
    return false;
  }
  ExportOptions as_read = options;
  as_read.name = array.name;
  as_read.box = facts.box;
  const std::string head = U8g2HeaderLine(read, as_read) + "\n" + std::string(SourceComment(text));
  if (!MatchesWritten(text, {U8g2FontText(array.bytes, array.name, head)}, error)) return false;
  if (read.cell != options.cell) {
    error = InWords("its glyphs are " + CellWords(read.cell) + ": give --cell " + std::to_string(read.cell.width) +
                    "x" + std::to_string(read.cell.height));
    return false;
  }
  if (options.by_character) {
    font = std::move(read);
    return true;
  }
  // Each code of the range by its character; a character of no such code was not exported so.
  const std::vector<CharacterGlyph> index = CharacterIndex(read);
  Font coded = FontLike(read);
  size_t taken = 0;
  for (int code = options.first; code <= options.last; ++code) {
    Glyph glyph = EmptyGlyph(coded.cell, code);
    const int32_t character = options.characters[static_cast<size_t>(code)];
    if (character != kNoCharacter) {
      if (const Glyph* found = GlyphOfCharacter(index, static_cast<uint32_t>(character))) {
        glyph = *found;
        glyph.code = code;
        ++taken;
      }
      glyph.characters = {static_cast<uint32_t>(character)};
    }
    coded.glyphs.push_back(std::move(glyph));
  }
  if (taken != read.glyphs.size()) {
    error = InWords("it holds characters that no code " + std::to_string(options.first) + " to " +
                    std::to_string(options.last) + " stands for (--range, --charset)");
    return false;
  }
  font = std::move(coded);
  return true;
}
