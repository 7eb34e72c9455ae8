#include "convert/export_parse.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/font_file.h"

namespace {

constexpr std::string_view kLinePrefix = "  dt  ";
constexpr int kLineCount = kSheetColumns * kSheetRows;

// Walks the text and remembers where the current line began.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return next_ == text_.size(); }
  int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(text_[next_]); }
  void Take() {
    if (text_[next_++] == '\n') {
      ++line_;
      line_start_ = next_;
    }
  }
  bool TakeLiteral(std::string_view literal) {
    for (char c : literal) {
      if (Peek() != static_cast<unsigned char>(c)) return false;
      Take();
    }
    return true;
  }

  // The error at the current place. A CR, a line that ends early and a text
  // that ends early are the same fault wherever they happen, so they are
  // named as such rather than by what was expected there.
  ExportParseError Fail(ExportError kind, int values) const {
    ExportParseError error;
    error.line = line_;
    error.column = static_cast<int>(next_ - line_start_) + 1;
    error.found = Peek();
    error.values = values;
    const bool in_values = kind == ExportError::kExpectedHexPrefix ||
                           kind == ExportError::kExpectedDigit ||
                           kind == ExportError::kLowerCaseDigit ||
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

 private:
  std::string_view text_;
  size_t next_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;
};

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One "0xHH" value; false with `error` set when it is not there.
bool ReadValue(Reader& reader, int values, uint8_t& value, ExportParseError& error) {
  if (!reader.TakeLiteral("0x")) {
    error = reader.Fail(ExportError::kExpectedHexPrefix, values);
    return false;
  }
  value = 0;
  for (int i = 0; i < 2; ++i) {
    const int digit = HexValue(reader.Peek());
    if (digit < 0) {
      const int c = reader.Peek();
      const bool lower = c >= 'a' && c <= 'f';
      error = reader.Fail(lower ? ExportError::kLowerCaseDigit : ExportError::kExpectedDigit,
                          values);
      return false;
    }
    value = static_cast<uint8_t>(value * 16 + digit);
    reader.Take();
  }
  return true;
}

bool ReadLine(Reader& reader, uint8_t* glyph, ExportParseError& error) {
  if (!reader.TakeLiteral(kLinePrefix)) {
    error = reader.Fail(ExportError::kBadPrefix, 0);
    return false;
  }
  for (int k = 0; k < kGlyphBytes; ++k) {
    if (k > 0 && !reader.TakeLiteral(", ")) {
      error = reader.Fail(ExportError::kExpectedSeparator, k);
      return false;
    }
    if (!ReadValue(reader, k, glyph[k], error)) return false;
  }
  if (!reader.TakeLiteral("\n")) {
    error = reader.Fail(ExportError::kExpectedLineEnd, kGlyphBytes);
    return false;
  }
  return true;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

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

bool ParseCodeExport(std::string_view text, GlyphSheet& sheet, ExportParseError& error) {
  // The values in file order: line n holds the bytes at offsets 8n..8n+7.
  std::vector<uint8_t> bytes(kSheetSize);
  Reader reader(text);
  for (int n = 0; n < kLineCount; ++n)
    if (!ReadLine(reader, &bytes[static_cast<size_t>(n) * kGlyphBytes], error)) return false;
  if (!reader.AtEnd()) {
    error = reader.Fail(ExportError::kTooManyLines, 0);
    return false;
  }
  DecodeFont(bytes, sheet);
  error = {};
  return true;
}

std::string DescribeExportError(const ExportParseError& error) {
  const std::string found = FoundText(error.found);
  std::string what;
  switch (error.kind) {
    case ExportError::kNone: what = "no error"; break;
    case ExportError::kBadPrefix:
      what = "expected the line to start with " + Quoted(kLinePrefix) + ", found " + found;
      break;
    case ExportError::kExpectedHexPrefix:
      what = "expected \"0x\" to start value " + std::to_string(error.values + 1) + ", found " +
             found;
      break;
    case ExportError::kLowerCaseDigit:
      what = "lower-case hexadecimal digit " + found + ": digits A to F are written in upper case";
      break;
    case ExportError::kExpectedDigit:
      what = "expected an upper-case hexadecimal digit (0-9, A-F), found " + found;
      break;
    case ExportError::kExpectedSeparator:
      what = "expected \", \" after value " + std::to_string(error.values) + ", found " + found;
      break;
    case ExportError::kMissingValue:
      what = "the line ends after " + std::to_string(error.values) + " of its 8 values";
      break;
    case ExportError::kExpectedLineEnd:
      what = "expected the end of the line after the 8th value, found " + found;
      break;
    case ExportError::kCarriageReturn:
      what = "a carriage return (CR): every line ends in a single LF";
      break;
    case ExportError::kEndInsideLine:
      what = error.values == kGlyphBytes
                 ? std::string("the file ends without the LF that ends every line")
                 : "the file ends inside the line, after " + std::to_string(error.values) +
                       " of its 8 values";
      break;
    case ExportError::kTooFewLines:
      what = "the file ends after " + std::to_string(error.line - 1) + " lines; an export has " +
             std::to_string(kLineCount);
      break;
    case ExportError::kTooManyLines:
      what = "a line after the " + std::to_string(kLineCount) + "th: an export has exactly " +
             std::to_string(kLineCount) + " lines";
      break;
  }
  return std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + what;
}
