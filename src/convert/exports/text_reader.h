// What the readers of every text format share: a cursor that knows its line
// and column, hexadecimal values in the dialects' spellings, identifiers, the
// glyph comments, and the errors they report.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "convert/glyphs/code_table.h"
#include "convert/glyphs/font.h"
#include "convert/glyphs/two_sheets.h"
#include "editor/glyph_sheet.h"

enum class ExportError {
  kNone,
  kBadPrefix,          // a line that does not start as the format's lines do
  kExpectedHexPrefix,  // no "0x" (or "$", or "0") where a value starts
  kLowerCaseDigit,     // a hexadecimal digit a..f
  kExpectedDigit,      // anything else where a hexadecimal digit belongs
  kExpectedHexSuffix,  // no "H" where an Intel-style value ends
  kExpectedSeparator,  // no ", " between two values
  kMissingValue,       // the line ends before its last value
  kExpectedLineEnd,    // something after the last value that is not a comment
  kBadComment,         // a C comment that does not end with " */" at the line's end
  kCarriageReturn,     // a CR anywhere
  kEndInsideLine,      // the text stops in the middle of a line
  kTooFewLines,        // the text stops before its last line
  kTooManyLines,       // anything after the last line
  kExpectedText,       // the fixed text of a C file differs from what export writes
  kBadName,            // an array name that is no identifier
  kKeywordName,        // an array name or a label that is a C keyword, as export refuses for --name
  kWrongSize,          // a raw binary of the wrong length
  kNoGlyphs,           // a format of declarations only, which holds no glyphs to read
  kOwnWords,           // a format's own reader's words, in `expected`
  kBitOutsideCell,     // a glyph's bytes with a bit on beyond its cell; expected: the cell's words
  kBadFont,            // a font's tables that do not hold together: `expected` says how (a
                       // binary one at byte `size`, a text one at its line and column)
};

struct ExportParseError {
  ExportError kind = ExportError::kNone;
  int line = 0;    // counted from 1; 0 for a binary file
  int column = 0;  // counted from 1, in bytes
  int found = -1;  // the byte found there, -1 for the end of the text
  int values = 0;  // whole values on the line before the error
  int line_values = 0;  // the values a data line holds; 0 on other lines
  int lines = 0;        // the lines of the whole text
  size_t size = 0;           // kWrongSize: the file's bytes
  size_t expected_size = 0;  // kWrongSize: the bytes of such an export
  std::string expected;  // the text that belongs there; kKeywordName: the name
};

// "LINE:COLUMN: what is wrong" (or "what is wrong" for a binary file), to be
// put after the file's name.
std::string DescribeExportError(const ExportParseError& error);

// How a dialect spells the byte 0x7C.
enum class HexStyle {
  kC,       // 0x7C
  kDollar,  // $7C
  kIntel,   // 07CH
};

void AppendHexValue(std::string& text, uint8_t value, HexStyle style);

// The comment text that ends glyph n when comments are asked for: "0x41 'A'"
// (or "0xC1 'а'", the character the code page gives the code), or "0x07"
// for a code of no character that a terminal shows.
std::string GlyphComment(int glyph, const CodeTable& characters);

// A C identifier: a letter or '_', then letters, digits and '_'.
bool IsIdentifier(std::string_view text);

// A keyword of C99, which no array can be named: export takes none as --name,
// and import takes none as an array's name or a label.
bool IsCKeyword(std::string_view word);

// Walks a text and remembers where the current line began.
class TextReader {
 public:
  explicit TextReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return next_ == text_.size(); }
  int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(text_[next_]); }
  bool Next(std::string_view literal) const { return text_.substr(next_).starts_with(literal); }
  void Take();
  // Takes as much of `literal` as matches, so a failure stands where the text departs from it.
  bool TakeLiteral(std::string_view literal);
  // The rest of the current line, without its LF.
  std::string_view RestOfLine() const;
  std::string_view TakeIdentifier();  // empty when none starts here
  // What errors say about the line being read and the whole text.
  void SetLineValues(int values) { line_values_ = values; }
  void SetLines(int lines) { lines_ = lines; }

  // The error at the current place. A CR, a line that ends early and a text
  // that ends early are the same fault wherever they happen, so they are
  // named as such rather than by what was expected there.
  ExportParseError Fail(ExportError kind, int values = 0, std::string_view expected = {}) const;

 private:
  std::string_view text_;
  size_t next_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;
  int line_values_ = 0;
  int lines_ = 0;
};

// A comment from `open` to the end of the line, which must end in `close`,
// the first close there, unless `close` is empty. Only the delimiters are
// checked: what a comment says is the reader's own affair.
bool ReadComment(TextReader& reader, std::string_view open, std::string_view close,
                 ExportParseError& error);

// The end of a text whose glyphs are all read into `read`: anything after them
// is an error; otherwise `read` becomes `font` and `error` is cleared.
bool FinishReading(const TextReader& reader, Font& read, Font& font, ExportParseError& error);

// Takes `expected` from the reader; false at the first byte that differs,
// with the rest of that line of `expected` as what belongs there. `values`
// counts the values of the line before it, for the message.
bool ReadFixedText(TextReader& reader, std::string_view expected, ExportParseError& error,
                   int values = 0);

// The reader of a format whose whole text follows from its glyphs: `text`
// must equal one of `written`, what the writer writes from the glyphs read
// out of `text` (with and without comments, say). On failure `error` is that
// of the text it follows furthest, at its line and column.
bool MatchesWritten(std::string_view text, std::initializer_list<std::string> written,
                    ExportParseError& error);

// One value in `style`; false with `error` set when it is not there. `values`
// counts the values of the line before it, for the message.
bool ReadHexValue(TextReader& reader, HexStyle style, int values, uint8_t& value,
                  ExportParseError& error);

// A text whose opening comment ("/* NAME: ...") names a C keyword, which
// export refuses for --name: false with `error` at the name.
bool OpeningNameIsNoKeyword(std::string_view text, const std::string& name, ExportParseError& error);

// ", pen at column 2": the words of a header line for a font whose pen is
// not at column 0 of its cell (none for 0), and the column such a line says.
std::string PenColumnWords(int origin);
int PenColumnOf(std::string_view line);

// The whole number 0..most right after `key` in `line`, from `from` on, in
// `base`: a header's code, side of a cell, ascent and the like; none where it
// is not.
std::optional<int> NumberAfter(std::string_view line, std::string_view key, int most, size_t from = 0, int base = 10);
