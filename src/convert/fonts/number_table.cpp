#include "convert/fonts/number_table.h"

#include <algorithm>

#include "common/hex_digit.h"
#include "common/message_words.h"

namespace {

constexpr uint64_t kValueCap = uint64_t{1} << 40;  // far over a byte; no overflow below it
constexpr size_t kMaxWordShown = 32;
constexpr size_t kMaxArraysShown = 16;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ParseDigits(std::string_view digits, int base, uint64_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) return false;
    value = std::min(value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit), kValueCap);
  }
  return true;
}

// C's integer suffixes (u, l, ul, ull...) taken off.
std::string_view WithoutCSuffix(std::string_view word) {
  while (!word.empty() && (Lower(word.back()) == 'u' || Lower(word.back()) == 'l')) word.remove_suffix(1);
  return word;
}

class TableReader {
 public:
  TableReader(std::string_view text, const TableOptions& options, TableFacts& facts)
      : text_(text), options_(options), facts_(facts),
        select_(options.array.empty() ? Select::kAll : Select::kSeeking),
        bytes_(std::max(BitmapBytes(options.layout, options.cell.width, options.cell.height),
                        static_cast<size_t>(std::max(options.glyph_bytes, 1))), 0),
        font_(EmptyFont(options.cell, 0, std::clamp(options.codes, 1, kTwoSheetCodes) - 1)) {}

  bool Read() {
    while (next_ < text_.size()) {
      const char c = text_[next_];
      if (c == '\n') {
        ++next_;
        ++line_;
        line_start_ = next_;
      } else if (Next("/*")) {
        if (!SkipBlockComment()) return false;
      } else if (Next("//")) {
        SkipToLineEnd();
      } else if (c == ';') {
        // It ends a C statement and starts an assembler's comment: a table
        // goes on on the next line in either.
        Punctuation(c);
        SkipToLineEnd();
      } else if (c == '"' || c == '\'') {
        SkipString(c);
      } else if (IsLetter(c) || c == '.') {
        Identifier();
      } else if (IsDigit(c) || ((c == '$' || c == '%') && next_ + 1 < text_.size() &&
                                HexDigitValue(text_[next_ + 1]) >= 0)) {
        if (!Number()) return false;
      } else {
        Punctuation(c);
      }
    }
    return Finish();
  }

  Font& font() { return font_; }

 private:
  // Where the values taken lie: the whole file, or one array's braces or a label's lines.
  enum class Select { kAll, kSeeking, kName, kAfterEquals, kInBraces, kAfterLabel, kDone };
  enum class Token { kOther, kIdentifier, kEquals };

  bool Next(std::string_view literal) const { return text_.substr(next_).starts_with(literal); }
  int Column(size_t at) const { return static_cast<int>(at - line_start_) + 1; }

  bool Fail(TableError error, int line, int column) {
    facts_.error = error;
    facts_.line = line;
    facts_.column = column;
    return false;
  }

  void SkipToLineEnd() {
    while (next_ < text_.size() && text_[next_] != '\n') ++next_;
  }

  bool SkipBlockComment() {
    const size_t start = next_;
    const size_t end = text_.find("*/", next_ + 2);
    if (end == std::string_view::npos) return Fail(TableError::kOpenComment, line_, Column(start));
    for (; next_ < end + 2; ++next_)
      if (text_[next_] == '\n') {
        ++line_;
        line_start_ = next_ + 1;
      }
    return true;
  }

  // A string or character literal, to its closing quote or its line's end.
  void SkipString(char quote) {
    ++next_;
    while (next_ < text_.size() && text_[next_] != quote && text_[next_] != '\n')
      next_ += text_[next_] == '\\' && next_ + 1 < text_.size() && text_[next_ + 1] != '\n' ? 2 : 1;
    if (next_ < text_.size() && text_[next_] == quote) ++next_;
    last_ = Token::kOther;
  }

  void Identifier() {
    const size_t start = next_;
    ++next_;
    while (next_ < text_.size() && IsWordChar(text_[next_])) ++next_;
    identifier_ = text_.substr(start, next_ - start);
    if (select_ == Select::kSeeking && identifier_ == options_.array) select_ = Select::kName;
    last_ = Token::kIdentifier;
  }

  void Punctuation(char c) {
    const Token before = last_;
    ++next_;
    if (c == ' ' || c == '\t' || c == '\r') {
      last_ = before;
      return;
    }
    last_ = Token::kOther;
    if (c == ':' && next_ < text_.size() && text_[next_] == ':') {  // C++'s std::
      ++next_;
    } else if (c == ':' && before == Token::kIdentifier) {
      Label();
    } else if (c == '[' && before == Token::kIdentifier) {
      declared_ = identifier_;
    } else if (c == '=') {
      if (before == Token::kIdentifier && declared_.empty()) declared_ = identifier_;
      if (select_ == Select::kName) select_ = Select::kAfterEquals;
      last_ = Token::kEquals;
    } else if (c == '{') {
      if (before == Token::kEquals) Declared();
      if (select_ == Select::kAfterEquals) {
        select_ = Select::kInBraces;
        brace_line_ = line_;
        brace_column_ = Column(next_ - 1);
      } else if (select_ == Select::kInBraces) {
        ++depth_;
      } else if (select_ == Select::kName) {
        select_ = Select::kSeeking;
      }
    } else if (c == '}') {
      if (select_ == Select::kInBraces && depth_-- == 0) select_ = Select::kDone;
      declared_.clear();
    } else if (c == ';' || c == ',') {
      if (select_ == Select::kName || select_ == Select::kAfterEquals) select_ = Select::kSeeking;
      if (c == ';') declared_.clear();
    } else if (select_ == Select::kAfterEquals) {
      select_ = Select::kSeeking;  // "= something" that is no brace: not the table
    }
  }

  void Label() {
    const std::string label(identifier_);
    if (select_ == Select::kAfterLabel) select_ = Select::kDone;  // the next label ends the table
    if (select_ == Select::kName && label == options_.array) select_ = Select::kAfterLabel;
    declared_ = label;
    Declared();
  }

  void Declared() {
    if (!declared_.empty() && facts_.arrays.size() < kMaxArraysShown &&
        std::find(facts_.arrays.begin(), facts_.arrays.end(), declared_) == facts_.arrays.end())
      facts_.arrays.push_back(declared_);
    declared_.clear();
  }

  bool Taking() const {
    return select_ == Select::kAll || select_ == Select::kInBraces || select_ == Select::kAfterLabel;
  }

  bool Number() {
    const size_t start = next_;
    ++next_;
    while (next_ < text_.size() && IsWordChar(text_[next_])) ++next_;
    last_ = Token::kOther;
    if (!Taking()) return true;  // numbers elsewhere (sizes, other arrays) are no values
    const std::string_view word = text_.substr(start, next_ - start);
    facts_.word = word.substr(0, kMaxWordShown);
    uint64_t value = 0;
    if (!ParseNumberLiteral(word, value)) return Fail(TableError::kNotANumber, line_, Column(start));
    if (facts_.skipped_values < options_.skip) {
      ++facts_.skipped_values;
      return true;
    }
    if (value > 255 && options_.bytes_only) return Fail(TableError::kTooLarge, line_, Column(start));
    facts_.word.clear();
    facts_.largest = std::max(facts_.largest, value);
    Take(static_cast<uint8_t>(value & 0xFF));
    return true;
  }

  void Take(uint8_t value) {
    const int64_t byte = facts_.values % options_.glyph_bytes;
    bytes_[static_cast<size_t>(byte)] = value;
    ++facts_.values;
    if (byte + 1 < options_.glyph_bytes) return;
    const int64_t code = options_.first + facts_.values / options_.glyph_bytes - 1;
    if (code >= 0 && code < static_cast<int64_t>(font_.glyphs.size())) {
      GlyphFromBytes(font_, font_.glyphs[static_cast<size_t>(code)], options_.layout, bytes_);
      ++facts_.glyphs_taken;
    } else {
      ++facts_.glyphs_skipped;
    }
    std::fill(bytes_.begin(), bytes_.end(), 0);
  }

  bool Finish() {
    if (select_ == Select::kSeeking || select_ == Select::kName || select_ == Select::kAfterEquals)
      return Fail(TableError::kNoArray, 0, 0);
    if (select_ == Select::kInBraces) return Fail(TableError::kOpenArray, brace_line_, brace_column_);
    if (facts_.values == 0) return Fail(TableError::kNoValues, 0, 0);
    if (facts_.values % options_.glyph_bytes != 0) return Fail(TableError::kPartialGlyph, 0, 0);
    return true;
  }

  std::string_view text_;
  const TableOptions& options_;
  TableFacts& facts_;
  size_t next_ = 0, line_start_ = 0;
  int line_ = 1;
  Select select_;
  Token last_ = Token::kOther;
  std::string_view identifier_;  // the last identifier read
  std::string declared_;         // the name a declaration or label gives, for kNoArray
  int depth_ = 0;                // braces open inside the array's own
  int brace_line_ = 0, brace_column_ = 0;
  std::vector<uint8_t> bytes_;  // a glyph's, the values past glyph_bytes 0
  Font font_;
};

}  // namespace

bool ParseNumberLiteral(std::string_view word, uint64_t& value) {
  if (word.empty()) return false;
  if (word[0] == '$') return ParseDigits(word.substr(1), 16, value);
  if (word[0] == '%') return ParseDigits(word.substr(1), 2, value);
  if (!IsDigit(word[0])) return false;
  const char last = Lower(word.back());
  const std::string_view body = word.substr(0, word.size() - 1);
  if (word.size() > 1 && last == 'h') return ParseDigits(body, 16, value);  // 07CH
  if (word.size() > 1 && (last == 'q' || last == 'o')) return ParseDigits(body, 8, value);  // 174Q
  const bool prefixed = word.size() > 2 && word[0] == '0';
  if (prefixed && Lower(word[1]) == 'x') return ParseDigits(WithoutCSuffix(word.substr(2)), 16, value);
  if (prefixed && Lower(word[1]) == 'b' && ParseDigits(WithoutCSuffix(word.substr(2)), 2, value))
    return true;
  if (word.size() > 1 && last == 'b') return ParseDigits(body, 2, value);  // 01111100B
  const std::string_view digits = WithoutCSuffix(word);
  if (digits.size() > 1 && digits[0] == '0') return ParseDigits(digits.substr(1), 8, value);
  return ParseDigits(digits, 10, value);
}

bool ReadNumberTable(std::string_view text, const TableOptions& options, Font& font, TableFacts& facts) {
  facts = {};
  TableReader reader(text, options, facts);
  if (!reader.Read()) return false;
  font = std::move(reader.font());
  return true;
}

bool ReadNumberTable(std::string_view text, const TableOptions& options, GlyphSheet& sheet,
                     TableFacts& facts) {
  TableOptions in_sheet = options;
  in_sheet.cell = CellSize{};
  in_sheet.codes = kGlyphCount;
  Font font;
  if (!ReadNumberTable(text, in_sheet, font, facts)) return false;
  TwoSheets sheets;
  SheetsOfFont(font, sheets);
  sheet = sheets.lower;
  return true;
}

bool CountNumberValues(std::string_view text, TableFacts& facts) {
  TableOptions every_value;
  every_value.glyph_bytes = 1;
  every_value.bytes_only = false;
  GlyphSheet ignored;
  return ReadNumberTable(text, every_value, ignored, facts);
}

std::string ReadableArray(std::string_view text, const TableFacts& counted) {
  for (const std::string& name : counted.arrays) {
    TableOptions options;
    options.array = name;
    GlyphSheet sheet;
    TableFacts facts;
    if (ReadNumberTable(text, options, sheet, facts)) return name;
  }
  return {};
}

std::string DescribeTableError(const TableFacts& facts, const TableOptions& options) {
  const std::string at = std::to_string(facts.line) + ":" + std::to_string(facts.column) + ": ";
  const std::string skip =
      options.skip > 0 ? " after --skip " + std::to_string(options.skip) : std::string();
  switch (facts.error) {
    case TableError::kNone: return "no error";
    case TableError::kNotANumber: return at + Quoted(facts.word) + " starts as a number but is none";
    case TableError::kTooLarge: return at + "the value " + QuoteInput(facts.word) + " is over 255, more than a byte";
    case TableError::kOpenComment: return at + "the comment that starts here never ends";
    case TableError::kNoArray:
      return "no array or label named " + QuoteInput(options.array) +
             (facts.arrays.empty() ? std::string(" (none found)") : "; there are: " + ArrayNames(facts.arrays));
    case TableError::kOpenArray: return at + "the braces of " + QuoteInput(options.array) + " never close";
    case TableError::kNoValues:
      if (facts.skipped_values > 0)
        return "no value left" + skip + ": the table holds " +
               Plural(facts.skipped_values, "value", "values");
      return options.array.empty() ? "no number values outside comments and strings"
                                   : QuoteInput(options.array) + " holds no number values";
    case TableError::kPartialGlyph: {
      const int64_t size = options.glyph_bytes;
      const int64_t whole = facts.values / size;
      return Plural(facts.values, "value", "values") + skip + (facts.values == 1 ? " is" : " are") +
             " not a whole number of glyphs of " + Plural(size, "byte", "bytes") + ": " +
             Plural(whole, "glyph takes", "glyphs take") + " " + std::to_string(whole * size) + ", " +
             Plural(whole + 1, "glyph takes", "glyphs take") + " " + std::to_string((whole + 1) * size);
    }
  }
  return "unknown error";
}

std::string ArrayNames(const std::vector<std::string>& arrays) {
  std::string names;
  for (const std::string& name : arrays) names += (names.empty() ? "" : ", ") + QuoteInput(name);
  return names;
}
