#include "convert/exports/text_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/message_words.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsIdentifierStart(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentifierChar(int c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// The text that belongs where a file departs from its format, in double
// quotes (it may hold a single one). It is the writer's own text, which can
// hold the name read from the file: the longest line of that text, not
// counting the name, fits whole.
constexpr size_t kMaxExpectedShown = 160;
std::string QuotedExpected(std::string_view text) { return "\"" + QuoteInput(text, kMaxExpectedShown) + "\""; }

// 1st, 2nd, 3rd, 4th, ... 11th, 12th, 13th, ... 21st.
std::string Ordinal(int n) {
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

// What was found, in words.
std::string FoundText(int found) {
  if (found == -1) return "the end of the file";
  if (found == '\n') return "the end of the line";
  if (found == ' ') return "a space";
  char text[16];
  if (found > ' ' && found < 0x7F)
    std::snprintf(text, sizeof text, "'%c'", found);
  else
    std::snprintf(text, sizeof text, "byte 0x%02X", found);
  return text;
}

}  // namespace

void AppendHexValue(std::string& text, uint8_t value, HexStyle style) {
  switch (style) {
    case HexStyle::kC: text += "0x"; break;
    case HexStyle::kDollar: text += '$'; break;
    case HexStyle::kIntel: text += '0'; break;  // a number starts with a digit
  }
  text += kHexDigits[value >> 4];
  text += kHexDigits[value & 0x0F];
  if (style == HexStyle::kIntel) text += 'H';
}

std::string GlyphComment(int glyph, const CodeTable& characters) {
  char number[8];
  std::snprintf(number, sizeof number, "0x%02X", glyph);
  const int32_t character = characters[static_cast<size_t>(glyph)];
  // Control and direction characters would act on an editor, a compiler's
  // warnings or a terminal instead of showing: the rule of every message.
  const bool shown = character >= 0 && ShownAsIs(static_cast<uint32_t>(character));
  if (!shown) return number;
  return std::string(number) + " '" + Utf8Of(static_cast<uint32_t>(character)) + "'";
}

bool IsIdentifier(std::string_view text) {
  if (text.empty() || !IsIdentifierStart(static_cast<unsigned char>(text[0]))) return false;
  for (char c : text)
    if (!IsIdentifierChar(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsCKeyword(std::string_view word) {
  for (std::string_view keyword :
       {"auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
        "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
        "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef",
        "union", "unsigned", "void", "volatile", "while", "_Bool", "_Complex", "_Imaginary"})
    if (word == keyword) return true;
  return false;
}

void TextReader::Take() {
  if (text_[next_++] == '\n') {
    ++line_;
    line_start_ = next_;
  }
}

bool TextReader::TakeLiteral(std::string_view literal) {
  for (char c : literal) {
    if (Peek() != static_cast<unsigned char>(c)) return false;
    Take();
  }
  return true;
}

std::string_view TextReader::RestOfLine() const {
  const std::string_view rest = text_.substr(next_);
  return rest.substr(0, rest.find('\n'));
}

std::string_view TextReader::TakeIdentifier() {
  const size_t start = next_;
  if (!IsIdentifierStart(Peek())) return {};
  while (IsIdentifierChar(Peek())) Take();
  return text_.substr(start, next_ - start);
}

ExportParseError TextReader::Fail(ExportError kind, int values, std::string_view expected) const {
  ExportParseError error;
  error.line = line_;
  error.column = static_cast<int>(next_ - line_start_) + 1;
  error.found = Peek();
  error.values = values;
  error.line_values = line_values_;
  error.lines = lines_;
  error.expected = expected;
  const bool in_values = kind == ExportError::kExpectedHexPrefix ||
                         kind == ExportError::kExpectedDigit ||
                         kind == ExportError::kLowerCaseDigit ||
                         kind == ExportError::kExpectedHexSuffix ||
                         kind == ExportError::kExpectedSeparator;
  if (error.found == '\r')
    kind = ExportError::kCarriageReturn;
  else if (error.found == -1)
    kind = error.column == 1 ? ExportError::kTooFewLines : ExportError::kEndInsideLine;
  else if (error.found == '\n' && in_values)
    kind = ExportError::kMissingValue;
  error.kind = kind;
  return error;
}

bool ReadHexValue(TextReader& reader, HexStyle style, int values, uint8_t& value,
                  ExportParseError& error) {
  const std::string_view prefix = style == HexStyle::kC ? "0x" : style == HexStyle::kDollar ? "$" : "0";
  if (!reader.TakeLiteral(prefix)) {
    error = reader.Fail(ExportError::kExpectedHexPrefix, values, prefix);
    return false;
  }
  value = 0;
  for (int i = 0; i < 2; ++i) {
    const int c = reader.Peek();
    const int digit = HexValue(c);
    if (digit < 0) {
      const bool lower = c >= 'a' && c <= 'f';
      error = reader.Fail(lower ? ExportError::kLowerCaseDigit : ExportError::kExpectedDigit, values);
      return false;
    }
    value = static_cast<uint8_t>(value * 16 + digit);
    reader.Take();
  }
  if (style == HexStyle::kIntel && !reader.TakeLiteral("H")) {
    error = reader.Fail(ExportError::kExpectedHexSuffix, values, "H");
    return false;
  }
  return true;
}

std::string DescribeExportError(const ExportParseError& error) {
  const std::string found = FoundText(error.found);
  std::string what;
  switch (error.kind) {
    case ExportError::kNone: what = "no error"; break;
    case ExportError::kBadPrefix:
      what = "expected the line to start with " + QuotedExpected(error.expected) + ", found " + found;
      break;
    case ExportError::kExpectedHexPrefix:
      what = "expected " + QuotedExpected(error.expected) + " to start value " +
             std::to_string(error.values + 1) + ", found " + found;
      break;
    case ExportError::kLowerCaseDigit:
      what = "lower-case hexadecimal digit " + found + ": digits A to F are written in upper case";
      break;
    case ExportError::kExpectedDigit:
      what = "expected an upper-case hexadecimal digit (0-9, A-F), found " + found;
      break;
    case ExportError::kExpectedHexSuffix:
      what = "expected " + QuotedExpected(error.expected) + " to end value " +
             std::to_string(error.values + 1) + ", found " + found;
      break;
    case ExportError::kExpectedSeparator:
      what = "expected \", \" after value " + std::to_string(error.values) + ", found " + found;
      break;
    case ExportError::kMissingValue:
      what = "the line ends after " + std::to_string(error.values) + " of its " +
             Plural(error.line_values, "value", "values");
      break;
    case ExportError::kExpectedLineEnd:
      what = "expected the end of the line after the " + Ordinal(error.line_values) +
             " value, found " + found;
      break;
    case ExportError::kBadComment:
      what = "a comment must end with \" */\" at the end of its line";
      break;
    case ExportError::kCarriageReturn:
      what = "a carriage return (CR): every line ends in a single LF";
      break;
    case ExportError::kEndInsideLine:
      if (error.line_values == 0 && !error.expected.empty())
        what = "the file ends inside the line, before " + QuotedExpected(error.expected);
      else if (error.values == error.line_values && !error.expected.empty())
        what = "the file ends inside the line, after its " + Plural(error.values, "value", "values") +
               ", before " + QuotedExpected(error.expected);
      else if (error.values == error.line_values || error.line_values == 0)
        what = "the file ends without the LF that ends every line";
      else
        what = "the file ends inside the line, after " + std::to_string(error.values) + " of its " +
               Plural(error.line_values, "value", "values");
      break;
    case ExportError::kTooFewLines:
      if (error.line == 1) {
        what = "the file is empty";
        if (error.lines > 0) what += "; an export has " + Plural(error.lines, "line", "lines");
        break;
      }
      what = "the file ends after " + Plural(error.line - 1, "line", "lines") + "; an export has " +
             std::to_string(error.lines);
      break;
    case ExportError::kTooManyLines:
      what = "a line after the " + Ordinal(error.lines) + ": an export has exactly " +
             Plural(error.lines, "line", "lines");
      break;
    case ExportError::kExpectedText:
      what = "expected " +
             (error.expected.empty() ? std::string("the end of the line")
                                     : QuotedExpected(error.expected) + " (as export writes it with these options)") +
             ", found " + found;
      break;
    case ExportError::kBadName:
      what = "expected a name (a letter or _, then letters, digits and _), found " + found;
      break;
    case ExportError::kKeywordName:
      what = "the name " + Quoted(error.expected) + " is a C keyword, which export does not take as --name";
      break;
    case ExportError::kNoGlyphs: return "this format holds declarations only, no glyphs to read";
    case ExportError::kOwnWords: what = error.expected; break;
    case ExportError::kBitOutsideCell: {
      const std::string outside = " has a bit on outside its " + error.expected +
                                  " cell, which export never sets (is --cell right?)";
      if (error.line == 0) return "the glyph at byte " + std::to_string(error.size) + outside;
      what = "the glyph that starts here" + outside;
      break;
    }
    case ExportError::kWrongSize:
      return Plural(static_cast<int64_t>(error.size), "byte", "bytes") + ", where this export is " +
             Plural(static_cast<int64_t>(error.expected_size), "byte", "bytes");
    case ExportError::kBadFont:
      if (error.line == 0) return "at byte " + std::to_string(error.size) + ": " + error.expected;
      what = error.expected;
      break;
  }
  return std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + what;
}

bool FinishReading(const TextReader& reader, Font& read, Font& font, ExportParseError& error) {
  if (!reader.AtEnd()) {
    error = reader.Fail(ExportError::kTooManyLines);
    return false;
  }
  font = std::move(read);
  error = {};
  return true;
}

bool ReadComment(TextReader& reader, std::string_view open, std::string_view close,
                 ExportParseError& error) {
  const ExportParseError at_start = reader.Fail(ExportError::kBadComment);
  reader.TakeLiteral(open);
  const std::string_view rest = reader.RestOfLine();
  const std::string_view body = rest.substr(0, rest.find('\r'));
  if (!close.empty()) {
    const std::string_view mark = close.substr(close.find_first_not_of(' '));
    const size_t end = body.find(mark);
    if (end == std::string_view::npos || end + mark.size() != body.size() || !body.ends_with(close)) {
      error = at_start;
      return false;
    }
  }
  for (size_t i = 0; i < body.size(); ++i) reader.Take();
  return true;
}

bool ReadFixedText(TextReader& reader, std::string_view expected, ExportParseError& error, int values) {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (reader.Peek() != static_cast<unsigned char>(expected[i])) {
      const std::string_view rest = expected.substr(i);
      // An empty expected text is the end of the line.
      error = reader.Fail(ExportError::kExpectedText, values, rest.substr(0, rest.find('\n')));
      return false;
    }
    reader.Take();
  }
  return true;
}

bool MatchesWritten(std::string_view text, std::initializer_list<std::string> written,
                    ExportParseError& error) {
  bool first = true;
  for (const std::string& candidate : written) {
    TextReader reader(text);
    reader.SetLines(static_cast<int>(std::count(candidate.begin(), candidate.end(), '\n')));
    ExportParseError failed;
    if (ReadFixedText(reader, candidate, failed)) {
      if (reader.AtEnd()) {
        error = {};
        return true;
      }
      failed = reader.Fail(ExportError::kTooManyLines);
    }
    const bool further = failed.line > error.line || (failed.line == error.line && failed.column > error.column);
    if (first || further) error = failed;
    first = false;
  }
  return false;
}

bool OpeningNameIsNoKeyword(std::string_view text, const std::string& name, ExportParseError& error) {
  if (!IsCKeyword(name)) return true;
  TextReader reader(text);
  reader.TakeLiteral("/* ");
  error = reader.Fail(ExportError::kKeywordName);
  error.expected = name;
  return false;
}

namespace {
constexpr std::string_view kPenColumnWord = ", pen at column ";
constexpr int kMaxPenColumn = 1 << 16;
}  // namespace

std::string PenColumnWords(int origin) {
  return origin == 0 ? std::string() : std::string(kPenColumnWord) + std::to_string(origin);
}

int PenColumnOf(std::string_view line) {
  const size_t at = line.find(kPenColumnWord);
  if (at == std::string_view::npos) return 0;
  const char* start = line.data() + at + kPenColumnWord.size();
  int column = 0;
  const auto [end, error] = std::from_chars(start, line.data() + line.size(), column);
  // A column far beyond any cell is no export's: such a line says none.
  return error == std::errc() && end != start && column >= -kMaxPenColumn && column <= kMaxPenColumn ? column : 0;
}

std::optional<int> NumberAfter(std::string_view line, std::string_view key, int most, size_t from, int base) {
  const size_t at = line.find(key, from);
  if (at == std::string_view::npos) return std::nullopt;
  const char* start = line.data() + at + key.size();
  int number = 0;
  const auto [end, error] = std::from_chars(start, line.data() + line.size(), number, base);
  if (error != std::errc() || end == start || number < 0 || number > most) return std::nullopt;
  return number;
}
