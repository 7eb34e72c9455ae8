/*
 * Reads BDF bitmap fonts into pixel cells, writes such cells back as BDF text, and words the
 * errors and notes of a reading. Reading is a single pass: Reader hands each line to the handler
 * of its current state, the handler moves the state on, and the first failure is stored in the
 * caller's BdfFacts and ends the pass. FONTBOUNDINGBOX has to come before the first glyph, and
 * ENCODING and BBX before BITMAP, because pixels are placed in the cell as soon as their row is
 * read. They land either in two sheets at the codes that BdfCodes selects or, after ReadWhole, in
 * one Font with a glyph per encoding. The WriteBdfFont overloads for sheets build a Font first, so
 * a single function produces the BDF text.
 */
#include "convert/fonts/bdf_font.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/hex_digit.h"
#include "common/message_words.h"
#include "convert/glyphs/glyph_layout.h"
#include "convert/glyphs/ink_box.h"

namespace {

// Metrics of one glyph or of the whole font, y upwards from the baseline.
struct Box {
  // Sizes are read as 0 or more, while offsets may be negative: y = -2 puts the box's bottom row
  // two rows below the baseline. The 64-bit type leaves room for sums such as y + height.
  int64_t width = 0, height = 0, x = 0, y = 0;
};

constexpr int64_t kMetricLimit = 32767;  // metrics are 16-bit in the X fonts' binary form
// Also bounds ENCODING, so a code that passed Number survives the later casts to int.
constexpr int64_t kCountLimit = INT32_MAX;

// Dropping '\r' lets files with CRLF line ends read like those with LF, and dropping blanks keeps
// them from counting as hex digits of a bitmap row.
std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Splits off the next word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  rest = TrimLeft(rest);
  size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  // Empty when nothing but blanks was left, which Number reports as a missing field. The blank
  // behind the word stays in `rest`: "BBX 8 16" gives "BBX" and leaves " 8 16", which the next
  // call trims.
  return word;
}

// Serves one text: the counters and flags are never reset as a whole, so another text needs
// another Reader. It keeps references to `codes` and `facts`, so both must outlive it.
class Reader {
 public:
  Reader(CellPlace place, bool clip, const BdfCodes& codes, BdfFacts& facts)
      : codes_(codes), facts_(facts) {
    fit_.place = place;
    fit_.clip = clip;
  }

  // Every glyph into `whole` instead of codes 0..255 into sheets: in the
  // font's own FONTBOUNDINGBOX cell, or in `cell` when it has a width.
  void ReadWhole(Font& whole, CellSize cell) {
    // Has to be called before Read, since the FONTBOUNDINGBOX line already sizes `whole`. The
    // glyphs are added while reading, so a failed reading leaves `whole` half filled;
    // ReadBdfWholeFont therefore passes a local font.
    whole_ = &whole;
    wanted_cell_ = cell;
  }

  // Stops at ENDFONT, so whatever follows it is not looked at. A last line without a newline
  // counts too: in "STARTFONT 2.1\nENDFONT" the second search finds nothing, `end` becomes the
  // text's size, and `start` steps past it to end the loop.
  bool Read(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && state_ != State::kDone) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++line_;
      if (!Line(TrimRight(text.substr(start, end - start)))) return false;
      start = end + 1;
    }
    if (state_ == State::kDone) return Finish();
    // The text ran out inside a glyph, which says more than a missing ENDFONT would.
    if (state_ == State::kGlyph || state_ == State::kBitmap || state_ == State::kAfterRows)
      return Fail(BdfError::kMissingEndChar);
    if (text.empty()) {
      // The loop never ran, so the line number is still 0; messages count from 1.
      line_ = 1;
      return Fail(BdfError::kEmpty);
    }
    return Fail(state_ == State::kStart ? BdfError::kNoStartFont : BdfError::kMissingEndFont);
  }

  const TwoSheets& font() const { return font_; }
  const CellFit& fit() const { return fit_; }

 private:
  enum class State { kStart, kHeader, kProperties, kGlyph, kBitmap, kAfterRows, kDone };

  // Returns false so that a handler can end with `return Fail(...)`. Whether the message names a
  // glyph depends on the state at this moment, so a handler must not move the state before its
  // checks are done: a STARTCHAR that exceeds CHARS is still reported as a header error.
  bool Fail(BdfError error) {
    facts_.error = error;
    facts_.line = line_;
    if (state_ == State::kGlyph || state_ == State::kBitmap || state_ == State::kAfterRows) {
      facts_.in_glyph = true;
      facts_.code = code_;
      facts_.glyph_name = name_;
    }
    return false;
  }

  bool OutOfPlace(std::string_view keyword, std::string_view wanted) {
    facts_.keyword = keyword;
    facts_.wanted = wanted;
    return Fail(BdfError::kOutOfPlace);
  }

  bool GivenTwice(std::string_view keyword) {
    facts_.keyword = keyword;
    return Fail(BdfError::kGivenTwice);
  }

  // The next whole number after the keyword, within [low, high]; `value` is
  // changed only when there is one.
  bool Number(std::string_view& rest, std::string_view keyword, int64_t low, int64_t high,
              int64_t& value) {
    const std::string_view word = NextWord(rest);
    // Stored ahead of the checks because the messages for a missing and for a bad number both name
    // the keyword.
    facts_.keyword = keyword;
    if (word.empty()) return Fail(BdfError::kMissingField);
    const char* first = word.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    int64_t number = 0;
    const auto [end, error] = std::from_chars(first, word.data() + word.size(), number);
    // The whole word has to be the number: "12a" stops at the 'a' and "8.5" at the point, so both
    // are refused. A number too big for 64 bits comes back as an error code, and one that parses
    // is still held to the range.
    if (error != std::errc() || end != word.data() + word.size() || first == end || number < low ||
        number > high) {
      facts_.field = word.substr(0, kMaxNameShown);
      facts_.low = low;
      facts_.high = high;
      return Fail(BdfError::kBadNumber);
    }
    value = number;
    return true;
  }

  // Reads width, height, x and y in that order; && stops at the first bad field, so the error
  // names the leftmost one. A failure can leave the earlier fields of `box` changed, which does no
  // harm because it also ends the reading.
  bool ReadBox(std::string_view rest, std::string_view keyword, Box& box) {
    return Number(rest, keyword, 0, kMetricLimit, box.width) &&
           Number(rest, keyword, 0, kMetricLimit, box.height) &&
           Number(rest, keyword, -kMetricLimit, kMetricLimit, box.x) &&
           Number(rest, keyword, -kMetricLimit, kMetricLimit, box.y);
  }

  bool Line(std::string_view line) {
    switch (state_) {
      case State::kStart: return StartLine(line);
      case State::kHeader: return HeaderLine(line);
      case State::kProperties: return PropertyLine(line);
      case State::kGlyph: return GlyphLine(line);
      case State::kBitmap: return RowLine(TrimLeft(line));
      case State::kAfterRows:
        // A bitmap row too many ends up here, as does a blank line: once BBX's rows are read, the
        // next line has to be ENDCHAR alone.
        if (TrimLeft(line) != "ENDCHAR") return Fail(BdfError::kMissingEndChar);
        state_ = State::kHeader;
        return true;
      case State::kDone: return true;
    }
    return true;
  }

  bool StartLine(std::string_view line) {
    std::string_view rest = line;
    // STARTFONT has to be on the very first line; a blank line or a COMMENT above it already
    // fails.
    if (NextWord(rest) != "STARTFONT") return Fail(BdfError::kNoStartFont);
    const std::string_view version = NextWord(rest);
    if (version != "2.1" && version != "2.2") {
      // Text copied from the file is cut before it goes into a message, so an endless word cannot
      // swell it.
      facts_.version = version.substr(0, kMaxNameShown);
      return Fail(BdfError::kVersion);
    }
    state_ = State::kHeader;
    return true;
  }

  // ENDCHAR returns to this state, so the lines between glyphs and after the last one pass through
  // here as well as the header itself.
  bool HeaderLine(std::string_view line) {
    std::string_view rest = line;
    const std::string_view keyword = NextWord(rest);
    if (keyword == "FONTBOUNDINGBOX") {
      // One box for all glyphs: a second would move the baseline under some of them.
      if (have_box_) return GivenTwice(keyword);
      if (!ReadBox(rest, keyword, font_box_)) return false;
      have_box_ = true;
      // The box's top edge above the baseline: FONTBOUNDINGBOX 8 16 -1 -4 gives an ascent of -4 +
      // 16 = 12, and an origin of 1, so the pen stands at column 1 and the box's left edge at
      // column 0.
      fit_.ascent = font_box_.y + font_box_.height;
      fit_.origin = static_cast<int>(-font_box_.x);  // the box's left edge at column 0
      if (whole_ != nullptr) {
        fit_.cell = wanted_cell_.width > 0 ? wanted_cell_
                                           : CellSize{static_cast<int>(font_box_.width), static_cast<int>(font_box_.height)};
        // Both a requested cell and the font's own box are checked. A box of width 0 passes
        // ReadBox but cannot be a cell.
        if (!IsCellSize(fit_.cell)) {
          // Finish normally fills these, but a failure here never gets that far, and the message
          // needs them.
          facts_.box_width = static_cast<int>(font_box_.width);
          facts_.box_height = static_cast<int>(font_box_.height);
          facts_.box_x = static_cast<int>(font_box_.x);
          facts_.box_y = static_cast<int>(font_box_.y);
          return Fail(BdfError::kCellTooLarge);
        }
        whole_->cell = fit_.cell;  // the glyphs' pixels are laid out by it from the first on
        whole_->origin = fit_.origin;
      }
    } else if (keyword == "STARTPROPERTIES") {
      if (!Number(rest, keyword, 0, kCountLimit, properties_declared_)) return false;
      // Counts afresh for each block, so a second STARTPROPERTIES is measured against its own
      // number.
      properties_ = 0;
      state_ = State::kProperties;
    } else if (keyword == "CHARS") {
      if (chars_declared_ >= 0) return GivenTwice(keyword);
      if (!Number(rest, keyword, 0, kCountLimit, chars_declared_)) return false;
    } else if (keyword == "STARTCHAR") {
      if (!have_box_) return Fail(BdfError::kNoBoundingBox);
      if (chars_declared_ < 0) return OutOfPlace(keyword, "CHARS");
      // The count includes the glyph that starts here, so with CHARS 2 the third STARTCHAR fails
      // on its own line, with 2 expected and 3 found. Too few glyphs can only be noticed at
      // ENDFONT.
      if (++chars_ > chars_declared_) {
        facts_.expected = chars_declared_;
        facts_.found = chars_;
        return Fail(BdfError::kCharsCount);
      }
      state_ = State::kGlyph;
      // The rest of the line rather than one word, so a name with spaces stays whole in messages.
      name_ = TrimLeft(rest).substr(0, kMaxNameShown);
      glyph_line_ = line_;
      // Clears what the previous glyph left. The box needs no clearing, since have_bbx_ forces a
      // new BBX before BITMAP.
      code_ = -1;
      advance_ = -1;
      have_encoding_ = have_bbx_ = false;
    } else if (keyword == "FONT" && facts_.registry.empty()) {
      // The font name is just a fallback: a CHARSET_REGISTRY property replaces what was found
      // here, and a FONT line after that property changes nothing.
      facts_.registry = XlfdRegistry(TrimLeft(rest));
    } else if (keyword == "ENDFONT") {
      // A font without CHARS may still end here: it has no glyphs, as STARTCHAR is refused until
      // CHARS was given.
      if (chars_declared_ >= 0 && chars_ != chars_declared_) {
        facts_.expected = chars_declared_;
        facts_.found = chars_;
        return Fail(BdfError::kCharsCount);
      }
      state_ = State::kDone;
    } else if (keyword == "ENDPROPERTIES" || keyword == "ENCODING" || keyword == "BBX" ||
               keyword == "BITMAP" || keyword == "ENDCHAR") {
      return OutOfPlace(keyword, keyword == "ENDPROPERTIES" ? "STARTPROPERTIES" : "STARTCHAR");
    }
    // Anything else of the header (FONT, SIZE, COMMENT, METRICSSET, ...) says nothing
    // about the pixels.
    return true;
  }

  bool PropertyLine(std::string_view line) {
    std::string_view rest = line;
    const std::string_view keyword = NextWord(rest);
    if (keyword.empty() || keyword == "COMMENT") return true;  // no property
    const bool is_end = keyword == "ENDPROPERTIES";
    // These end the header or start a glyph, so the properties ended before them.
    const bool past_end = keyword == "ENDFONT" || keyword == "STARTCHAR" || keyword == "CHARS";
    // With the count already reached, the properties are complete and what is lacking is
    // ENDPROPERTIES, so this has to be tested before the count error below.
    if (past_end && properties_ == properties_declared_) return OutOfPlace(keyword, "ENDPROPERTIES");
    if (is_end || past_end || properties_ == properties_declared_) {
      // ENDPROPERTIES at exactly the declared count is the one way through. With 3 declared,
      // ENDPROPERTIES after two gives found = 2, and a fourth property gives found = 3 + 1 = 4;
      // the message tells the two apart by whether found exceeds expected.
      if (!is_end || properties_ != properties_declared_) {
        facts_.expected = properties_declared_;
        facts_.found = is_end || past_end ? properties_ : properties_ + 1;
        facts_.keyword = keyword.substr(0, kMaxNameShown);
        return Fail(BdfError::kPropertyCount);
      }
      state_ = State::kHeader;
      return true;
    }
    ++properties_;
    if (keyword == "CHARSET_REGISTRY") {
      std::string_view value = TrimLeft(rest);
      // The size test keeps a lone quote from being taken for both the opening and the closing
      // one.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      facts_.registry = value;
    }
    return true;
  }

  // The registry field of an XLFD name: the second-last of its 14 fields.
  static std::string XlfdRegistry(std::string_view name) {
    int dashes = 0;
    for (char c : name) dashes += c == '-';
    // A full name has one dash before each field:
    // "-misc-fixed-medium-r-normal--13-120-75-75-c-80-iso10646-1" has 14, and the text between the
    // last two is "iso10646". A short alias such as "fixed" gives an empty registry.
    if (name.empty() || name.front() != '-' || dashes != 14) return "";
    const size_t last = name.rfind('-');
    const size_t before = name.rfind('-', last - 1);
    return std::string(name.substr(before + 1, last - before - 1));
  }

  // The codes that take the glyph of ENCODING `encoding`.
  void TargetsOf(int64_t encoding) {
    // Without a character table a glyph goes to the code equal to its ENCODING, if that is below
    // the count. With one, each code whose character matches takes it, so a glyph can fill several
    // codes. The list stays empty for ENCODING -1 and when reading a whole font, whose glyphs are
    // kept by code_ instead.
    targets_.clear();
    if (encoding < 0) return;
    if (whole_ != nullptr) return;
    if (codes_.characters == nullptr) {
      if (encoding < codes_.count) targets_.push_back(static_cast<int>(encoding));
      return;
    }
    for (int code = 0; code < codes_.count; ++code)
      if ((*codes_.characters)[static_cast<size_t>(code)] == encoding) targets_.push_back(code);
  }

  bool GlyphLine(std::string_view line) {
    std::string_view rest = line;
    const std::string_view keyword = NextWord(rest);
    if (keyword == "ENCODING") {
      if (have_encoding_) return GivenTwice(keyword);
      // Just the first number is read, so in "ENCODING -1 200" the 200 is ignored and the glyph
      // counts as unencoded.
      if (!Number(rest, keyword, -1, kCountLimit, code_)) return false;
      have_encoding_ = true;
      TargetsOf(code_);
      if (whole_ != nullptr && code_ >= 0) {
        // try_emplace leaves an existing entry alone, so on a repeated code `first` still holds
        // the earlier glyph's line for the message. A map is used because encodings here reach far
        // past the fixed array that serves the sheets.
        const auto [first, fresh] = whole_lines_.try_emplace(code_, glyph_line_);
        if (!fresh) {
          facts_.first_line = first->second;
          return Fail(BdfError::kDuplicate);
        }
      }
      for (int code : targets_) {
        int& first = first_line_[static_cast<size_t>(code)];
        // 0 means that no glyph took the code yet; line numbers start at 1, so it cannot be
        // mistaken for one.
        if (first != 0) {
          facts_.first_line = first;
          return Fail(BdfError::kDuplicate);
        }
        first = glyph_line_;
      }
    } else if (keyword == "DWIDTH") {
      if (!Number(rest, keyword, -kMetricLimit, kMetricLimit, advance_)) return false;
    } else if (keyword == "BBX") {
      if (have_bbx_) return GivenTwice(keyword);
      if (!ReadBox(rest, keyword, glyph_box_)) return false;
      have_bbx_ = true;
    } else if (keyword == "BITMAP") {
      if (!have_encoding_) return Fail(BdfError::kNoEncoding);
      if (!have_bbx_) return Fail(BdfError::kNoBbx);
      // Runs at BITMAP because the encoding is known by now and Ink needs the new glyph at the end
      // of the list before the first row arrives.
      if (!Taken()) return false;
      row_ = 0;
      // A glyph of height 0, such as a space may be, has no rows, so waiting for one would take
      // its ENDCHAR for a missing row.
      state_ = glyph_box_.height == 0 ? State::kAfterRows : State::kBitmap;
    } else if (keyword == "ENDCHAR") {
      return OutOfPlace(keyword, "BITMAP");
    } else if (keyword == "STARTCHAR" || keyword == "ENDFONT" || keyword == "CHARS" ||
               keyword == "STARTPROPERTIES" || keyword == "FONTBOUNDINGBOX") {
      return Fail(BdfError::kMissingEndChar);
    }
    // SWIDTH, SWIDTH1, DWIDTH1, VVECTOR, COMMENT: widths for layout, not pixels.
    return true;
  }

  // Books the glyph before its pixels are read, so one without ink counts as taken as well.
  bool Taken() {
    if (whole_ != nullptr && code_ >= 0) {
      // Asks for one glyph more than there are, so an oversized font is refused before memory for
      // the next glyph is claimed.
      if (!FontFits(static_cast<int64_t>(whole_->glyphs.size()) + 1, fit_.cell)) {
        facts_.cell = fit_.cell;
        return Fail(BdfError::kFontTooLarge);
      }
      ++facts_.glyphs_taken;
      Glyph glyph = EmptyGlyph(fit_.cell, code_);
      // advance_ is negative until a DWIDTH of 0 or more is read; the cell's width stands in until
      // then.
      glyph.advance = advance_ >= 0 ? static_cast<int>(advance_) : fit_.cell.width;
      whole_->glyphs.push_back(std::move(glyph));
    } else if (!targets_.empty()) {
      ++facts_.glyphs_taken;
      for (int code : targets_) facts_.codes_found[static_cast<size_t>(code)] = true;
    } else {
      ++facts_.skipped;
      // A part of `skipped`, not an addition to it: the rest of the skipped glyphs have a code
      // that nothing asked for.
      if (code_ == -1) ++facts_.unencoded;
    }
    return true;
  }

  bool RowLine(std::string_view row) {
    // Tested ahead of the digits, or a glyph with too few rows would be reported as having a bad
    // hex digit.
    if (row == "ENDCHAR") {
      facts_.expected = glyph_box_.height;
      facts_.found = row_;
      return Fail(BdfError::kFewRows);
    }
    // Rows are padded to whole bytes: width 9 gives (9 + 7) / 8 * 2 = 4 digits. Width 0 gives
    // none, so each of its rows has to be a blank line.
    const int64_t digits = (glyph_box_.width + 7) / 8 * 2;
    for (char c : row)
      if (HexDigitValue(c) < 0) return Fail(BdfError::kBadHexDigit);
    // Set before the checks below because their messages use both numbers. For ink in the padding
    // they are equal, which is how DescribeBdfError tells that case from a row with too many
    // digits.
    facts_.expected = digits;
    facts_.found = static_cast<int64_t>(row.size());
    if (facts_.found < digits) return Fail(BdfError::kShortRow);
    if (facts_.found > digits) return Fail(BdfError::kWideRow);
    for (int64_t i = 0; i < digits; ++i) {
      const int value = HexDigitValue(row[i]);
      for (int bit = 0; bit < 4; ++bit) {
        // The highest bit of a digit is its leftmost pixel: digit 2 with value 4 sets bit 1, which
        // is column 4 * 2 + 1 = 9.
        if ((value >> (3 - bit) & 1) == 0) continue;
        const int64_t column = 4 * i + bit;
        // Padding bits have to be 0: at width 6 the row "FC" fills columns 0 to 5, while "FE" also
        // sets column 6 and is refused.
        if (column >= glyph_box_.width) return Fail(BdfError::kWideRow);
        Ink(column, row_);
      }
    }
    // Cleared so that a later error of another kind does not carry this row's numbers.
    facts_.expected = facts_.found = 0;
    if (++row_ == glyph_box_.height) state_ = State::kAfterRows;
    return true;
  }

  // One set pixel of the current glyph's bitmap, at its column and row from the top.
  void Ink(int64_t column, int64_t row) {
    const bool whole_glyph = whole_ != nullptr && code_ >= 0;
    if (targets_.empty() && !whole_glyph) return;
    const int64_t x = glyph_box_.x + column;  // right of the pen
    // Row 0 is the top of the box: with BBX 8 12 0 -2 it lies at -2 + 12 - 1 - 0 = 9, and the last
    // row, 11, at -2.
    const int64_t up = glyph_box_.y + glyph_box_.height - 1 - row;  // rows above the baseline
    int column_in_cell = 0, row_in_cell = 0;
    if (!CellPixel(fit_, x, up, column_in_cell, row_in_cell)) {
      // Keeps the first glyph with ink outside the cell. Codes that get this far are 0 or more, so
      // a negative value can mean that there is none yet.
      if (facts_.outside_code < 0) {
        facts_.outside_code = code_;
        outside_line_ = glyph_line_;
      }
      // Reading goes on after a lost pixel; whether it is an error or a clipping is decided in
      // Finish, once all lost codes are known.
      for (int code : targets_) NoteOutside(fit_, code);
      if (whole_glyph) NoteOutside(fit_, code_);
      return;
    }
    for (int code : targets_) SetCodePixel(font_, code, column_in_cell, row_in_cell, true);
    // back() is the current glyph, because Taken appended it at BITMAP and nothing is appended
    // until the next one.
    if (whole_glyph) SetGlyphPixel(*whole_, whole_->glyphs.back(), column_in_cell, row_in_cell, true);
  }

  // Runs after ENDFONT and fills the facts ahead of its own checks, so that messages about a
  // failure found here have them too.
  bool Finish() {
    facts_.box_width = static_cast<int>(font_box_.width);
    facts_.box_height = static_cast<int>(font_box_.height);
    facts_.box_x = static_cast<int>(font_box_.x);
    facts_.box_y = static_cast<int>(font_box_.y);
    const int ascent = BaselineAscent(fit_.cell.height);
    // At the top placement the box's height alone has to fit; otherwise both edges are measured
    // from the baseline. With a 16-row cell and an ascent of 12, the box may reach from -4 to 12.
    // A box that does not fit is no error in itself, since ink decides that.
    facts_.box_fits = font_box_.width <= fit_.cell.width &&
                      (fit_.place == CellPlace::kTop
                           ? font_box_.height <= fit_.cell.height
                           : font_box_.y >= ascent - fit_.cell.height && font_box_.y + font_box_.height <= ascent);
    facts_.cut = fit_.cut;
    facts_.cut_codes = fit_.cut_codes;
    facts_.cell = fit_.cell;
    facts_.whole = whole_ != nullptr;
    // Set directly and not through Fail, which would report the line of ENDFONT instead of the
    // STARTCHAR line of the glyph with the lost ink.
    if (facts_.outside_code >= 0 && !fit_.clip) {
      facts_.error = BdfError::kTooLarge;
      facts_.line = outside_line_;
      return false;
    }
    // The table was matched against ENCODING values, which are characters only in a font of
    // Unicode encodings. In a font of another registry the matches would pick wrong glyphs.
    if (codes_.characters != nullptr && !IsUnicodeBdfRegistry(facts_.registry)) {
      facts_.error = BdfError::kNotUnicode;
      return false;
    }
    return true;
  }

  const BdfCodes& codes_;
  BdfFacts& facts_;
  Font* whole_ = nullptr;
  // Width 0 means the font's own bounding box.
  CellSize wanted_cell_{0, 0};
  std::unordered_map<int64_t, int> whole_lines_;  // the STARTCHAR line of each code's glyph
  int64_t advance_ = -1;  // the glyph's DWIDTH, -1 before it
  CellFit fit_;
  TwoSheets font_;
  std::vector<int> targets_;  // the codes that take the current glyph
  State state_ = State::kStart;
  int line_ = 0;
  Box font_box_, glyph_box_;
  bool have_box_ = false;
  int64_t properties_declared_ = 0, properties_ = 0;
  // -1 tells a missing CHARS from CHARS 0.
  int64_t chars_declared_ = -1, chars_ = 0;
  int glyph_line_ = 0, outside_line_ = 0;
  // -1 both before ENCODING and for ENCODING -1; have_encoding_ tells the two apart.
  int64_t code_ = -1;
  std::string name_;
  bool have_encoding_ = false, have_bbx_ = false;
  int64_t row_ = 0;
  std::array<int, kTwoSheetCodes> first_line_{};  // STARTCHAR line of each code's glyph
};

// Indexed by character - 0x20, so the order matters: 'A' is 0x41, entry 33. The assertion below
// checks the number of names, 95, but would not notice two of them swapped.
constexpr const char* kAsciiNames[] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde",
};
static_assert(std::size(kAsciiNames) == 0x7F - 0x20);

// The family as the XLFD can hold it: printable ASCII without its field
// separator and the characters that its patterns and properties reserve.
std::string XlfdFamily(std::string_view family) {
  std::string name;
  for (char c : family) {
    // Bytes above 0x7E are replaced whether char is signed (they are negative, below 0x20) or not,
    // so a two-byte UTF-8 letter becomes "__". "My-Font" becomes "My_Font"; its dash would add a
    // field and shift the ones after it.
    const bool reserved = c < 0x20 || c > 0x7E || c == '-' || c == '?' || c == '*' || c == ',' ||
                          c == '"';
    name += reserved ? '_' : c;
  }
  return name.empty() ? "Glimmerdot" : name;
}

}  // namespace

// The sheets are filled inside the Reader and copied after success, so on failure `font` keeps
// what it had while `facts` says why.
bool ReadBdfFont(std::string_view text, CellPlace place, const BdfCodes& codes, TwoSheets& font,
                 BdfFacts& facts, bool clip) {
  facts = {};
  facts.codes = codes.count;
  facts.by_character = codes.characters != nullptr;
  Reader reader(place, clip, codes, facts);
  if (!reader.Read(text)) return false;
  CopyCodes(reader.font(), codes.count, font);
  return true;
}

bool ReadBdfFont(std::string_view text, CellPlace place, GlyphSheet& sheet, BdfFacts& facts, bool clip) {
  TwoSheets font;
  // The BdfCodes temporary lives until the call returns, which is as long as the Reader inside
  // refers to it.
  if (!ReadBdfFont(text, place, BdfCodes{}, font, facts, clip)) return false;
  sheet = font.lower;
  return true;
}

// Works on a local font and moves it out at the end, so a failure leaves `font` unchanged. `codes`
// is a named local because the Reader keeps a reference to it.
bool ReadBdfWholeFont(std::string_view text, const BdfWhole& whole, Font& font, BdfFacts& facts) {
  facts = {};
  facts.codes = kTwoSheetCodes;
  Font read;
  const BdfCodes codes{};
  Reader reader(whole.place, whole.clip, codes, facts);
  reader.ReadWhole(read, whole.cell);
  if (!reader.Read(text)) return false;
  read.cell = reader.fit().cell;
  read.ascent = PlacedAscent(reader.fit());
  read.own_advances = true;
  // In a font of another registry the encodings are not characters, so its glyphs keep just their
  // codes.
  const bool unicode = IsUnicodeBdfRegistry(facts.registry);
  for (Glyph& glyph : read.glyphs)
    if (unicode && IsUnicodeCharacter(glyph.code)) glyph.characters.push_back(static_cast<uint32_t>(glyph.code));
  // A file may list its glyphs in any order; Reader keeps them as they come.
  SortByCode(read);
  font = std::move(read);
  return true;
}

// Ignores case, as files write both "ISO10646" and "iso10646". Comparing the sizes first keeps the
// index inside kUnicode, and the cast matters because toupper is undefined for negative values
// other than EOF.
bool IsUnicodeBdfRegistry(std::string_view registry) {
  constexpr std::string_view kUnicode = "ISO10646";
  if (registry.size() != kUnicode.size()) return false;
  for (size_t i = 0; i < registry.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(registry[i])) != kUnicode[i]) return false;
  return true;
}

std::string BdfGlyphName(uint32_t character) {
  if (character >= 0x20 && character < 0x7F) return kAsciiNames[character - 0x20];
  char name[16];
  // U+00E9 becomes "uni00E9" and U+1F600 "u1F600". The longest result, 'u' with eight digits and
  // the NUL, takes 10 of the 16 bytes.
  std::snprintf(name, sizeof name, character > 0xFFFF ? "u%05X" : "uni%04X", character);
  return name;
}

std::string WriteBdfFont(const GlyphSheet& sheet, std::string_view family) {
  TwoSheets font;
  font.lower = sheet;
  return WriteBdfFont(font, kGlyphCount, Latin1Codes(), family);
}

std::string WriteBdfFont(const TwoSheets& font, int count, const CodeTable& characters,
                         std::string_view family, const BdfProportional* proportional) {
  // The sheets become a Font with `characters` saying what each code stands for, which decides
  // between ENCODINGs by character and by code.
  Font model = FontOfSheets(font, count, characters);
  return WriteBdfFont(model, family, proportional);
}

namespace {

// One glyph's STARTCHAR..ENDCHAR appended to `text`: the whole cell, or cut
// to its ink where each glyph has an advance of its own (a font's own, or
// made proportional).
void AppendBdfGlyph(const Font& font, const Glyph& glyph, uint32_t character, const BdfProportional* proportional,
                    int& advance, std::string& text) {
  const int width = font.cell.width, height = font.cell.height;
  // Starts as the whole cell and marked as not empty, so in a monospace font a blank glyph is
  // still written with full rows.
  InkBox box{false, 0, 0, width, height};
  advance = font.own_advances ? glyph.advance : width;
  if (proportional != nullptr || font.own_advances) box = InkBoxOf(font, glyph);
  if (proportional != nullptr)
    advance = ProportionalAdvance(FromPen(font, box), proportional->spacing, proportional->space_width);
  // The baseline is under row ascent - 1: the bottom row of the box is that row minus y.
  const int y_offset = box.empty ? 0 : font.ascent - box.top - box.height;
  // SWIDTH is in thousandths of the point size: an advance of 8 in a 16-row cell gives 8 * 72000 /
  // (75 * 16) = 480. BBX's x is the box's column less the origin, which turns a cell column back
  // into an offset from the pen, the reverse of what the reader does.
  text += "STARTCHAR " + BdfGlyphName(character) + "\nENCODING " + std::to_string(character) + "\nSWIDTH " +
          std::to_string(advance * 72000 / (75 * height)) + " 0\nDWIDTH " + std::to_string(advance) + " 0\nBBX " +
          std::to_string(box.width) + " " + std::to_string(box.height) + " " + std::to_string(box.left - font.origin) +
          " " + std::to_string(y_offset) + "\nBITMAP\n";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Each row as hex digits of four pixels, padded to whole bytes.
  const int digits = (box.width + 7) / 8 * 2;
  for (int y = box.top; y < box.top + box.height; ++y) {
    const uint8_t* pixels = glyph.pixels.data() + PixelIndex(font.cell, box.left, y);
    for (int digit = 0; digit < digits; ++digit) {
      int value = 0;
      // Stops at the box's right edge, so padding bits stay 0: at width 6 the second digit covers
      // columns 4 and 5 and its two low bits are empty. RowLine refuses ink there.
      for (int bit = 0, x = digit * 4; bit < 4 && x < box.width; ++bit, ++x)
        if (pixels[x] != 0) value |= 8 >> bit;
      text += kHex[value];
    }
    text += '\n';
  }
  text += "ENDCHAR\n";
}

}  // namespace

std::string WriteBdfFont(const Font& font, std::string_view family, const BdfProportional* proportional) {
  // Each character once, at the first glyph that draws it, in glyph order;
  // a font that says no character has its glyphs at their codes.
  bool has_characters = false;
  // A single glyph with a character switches the whole font to characters; glyphs that have none
  // are then left out.
  for (const Glyph& glyph : font.glyphs) has_characters = has_characters || !glyph.characters.empty();
  std::unordered_set<uint32_t> seen;
  // Collected apart from the header, which comes first in the file but needs the count, the
  // average width and the spacing that are known only after the last glyph.
  std::string glyphs;
  // About what each glyph takes: its lines of keywords and its rows of hex digits.
  glyphs.reserve(font.glyphs.size() *
                 (128 + static_cast<size_t>(font.cell.height) * static_cast<size_t>((font.cell.width + 7) / 8 * 2 + 1)));
  int64_t advances = 0, count = 0;
  bool monospace = proportional == nullptr;
  for (const Glyph& glyph : font.glyphs) {
    // Holds this glyph's new characters. `seen` covers earlier glyphs, and the search in `written`
    // catches a character listed twice in the same one.
    std::vector<uint32_t> written;
    if (has_characters) {
      for (uint32_t character : glyph.characters)
        if (!seen.contains(character) &&
            std::find(written.begin(), written.end(), character) == written.end())
          written.push_back(character);
    } else if (glyph.code >= 0 && glyph.code <= UINT32_MAX) {
      // Codes that do not fit 32 bits are left out, and CHARS does not count them.
      written.push_back(static_cast<uint32_t>(glyph.code));
    }
    for (uint32_t character : written) {
      int advance = 0;
      AppendBdfGlyph(font, glyph, character, proportional, advance, glyphs);
      // One advance other than the cell's width makes the font "P". Proportional output starts as
      // "P", even if its advances happen to be equal.
      monospace = monospace && advance == font.cell.width;
      advances += advance;
      ++count;
      seen.insert(character);
    }
  }
  // The average width in tenths of a pixel, as the XLFD and AVERAGE_WIDTH give it.
  const int64_t glyph_count = count == 0 ? 1 : count;
  // Rounded to the nearest tenth: advances 7, 8 and 8 give (230 + 1) / 3 = 77, or 7.7 pixels. The
  // divisor is 1 for a font without glyphs, which avoids a division by zero.
  const std::string average = std::to_string((advances * 10 + glyph_count / 2) / glyph_count);
  const std::string spacing = monospace ? "C" : "P";
  const std::string name = XlfdFamily(family);
  const std::string pixels = std::to_string(font.cell.height);
  const std::string points = std::to_string(font.cell.height * 10);
  // Has to agree with what ENCODING holds: ReadBdfWholeFont gives glyphs their characters back
  // only under ISO10646.
  const std::string registry = has_characters ? "ISO10646" : "FontSpecific";
  const std::string encoding = has_characters ? "1" : "0";
  // `points` tenths of a point at 75 dpi.
  std::string bdf =
      "STARTFONT 2.1\n"
      "FONT -Glimmerdot-" + name + "-Medium-R-Normal--" + pixels + "-" + points + "-75-75-" + spacing + "-" + average +
      "-" + registry + "-" + encoding + "\n"
      "SIZE " + pixels + " 75 75\n"
      "FONTBOUNDINGBOX " + std::to_string(font.cell.width) + " " + pixels + " " + std::to_string(-font.origin) + " " +
      std::to_string(-font.Descent()) + "\n"
      "STARTPROPERTIES 17\n"
      "FOUNDRY \"Glimmerdot\"\n"
      "FAMILY_NAME \"" + name + "\"\n"
      "WEIGHT_NAME \"Medium\"\n"
      "SLANT \"R\"\n"
      "SETWIDTH_NAME \"Normal\"\n"
      "ADD_STYLE_NAME \"\"\n"
      "PIXEL_SIZE " + pixels + "\n"
      "POINT_SIZE " + points + "\n"
      "RESOLUTION_X 75\n"
      "RESOLUTION_Y 75\n"
      "SPACING \"" + spacing + "\"\n"
      "AVERAGE_WIDTH " + average + "\n"
      "CHARSET_REGISTRY \"" + registry + "\"\n"
      "CHARSET_ENCODING \"" + encoding + "\"\n"
      "FONT_ASCENT " + std::to_string(font.ascent) + "\n"
      "FONT_DESCENT " + std::to_string(font.Descent()) + "\n"
      "DEFAULT_CHAR 32\n"
      "ENDPROPERTIES\n"
      "CHARS " + std::to_string(count) + "\n";
  // The 17 after STARTPROPERTIES has to change with the property lines above, or Reader refuses
  // the file with a property count error.
  return bdf + glyphs + "ENDFONT\n";
}

namespace {

// Where the placement puts the font, for the messages.

std::string BoxSize(const BdfFacts& facts) {
  return std::to_string(facts.box_width) + " x " + std::to_string(facts.box_height) +
         " pixels (FONTBOUNDINGBOX " + std::to_string(facts.box_width) + " " +
         std::to_string(facts.box_height) + " " + std::to_string(facts.box_x) + " " +
         std::to_string(facts.box_y) + ")";
}

// The font's box and a glyph's ink do not fit the cell.
std::string DescribeBdfTooLarge(const BdfFacts& facts, CellPlace place) {
  // The line is where the glyph starts, not the row with the ink; Finish put it there.
  const std::string glyph = "glyph " + GlyphNumber(facts.outside_code) + " (line " + std::to_string(facts.line) + ")";
  const std::string cell = CellWords(facts.cell);
  const std::string placed = facts.whole ? CellPlaceWords(place, facts.cell) : CellPlaceWords(place);
  // If the box fits, the glyph draws outside its own font's box or cell, so the glyph is named
  // alone; otherwise the box is given as the likelier cause, with the glyph as proof.
  if (facts.box_fits) return glyph + " has ink outside the " + cell + " cell, placed " + placed;
  return "the font's bounding box is " + BoxSize(facts) + " and does not fit " + cell + " placed " + placed +
         ", nor does the ink of " + glyph;
}

}  // namespace

// What is wrong at facts.line of a BDF font.
std::string DescribeBdfError(const BdfFacts& facts, CellPlace place) {
  // Inside a glyph the message names it: by code, or by name before its ENCODING
  // and for ENCODING -1.
  std::string glyph;
  // At most one of the two conditions holds. Outside a glyph the prefix stays empty and the
  // messages start with the keyword.
  if (facts.in_glyph && facts.code >= 0) glyph = "glyph " + GlyphNumber(facts.code) + ": ";
  if (facts.in_glyph && facts.code < 0)
    glyph = facts.glyph_name.empty() ? "a glyph without a name: " : "glyph " + Quoted(facts.glyph_name) + ": ";
  switch (facts.error) {
    case BdfError::kNone: return "no error";
    case BdfError::kEmpty: return "the file is empty, not a BDF font";
    case BdfError::kNoStartFont: return "not a BDF font: the first line is not STARTFONT";
    case BdfError::kVersion:
      return "STARTFONT " + QuoteInput(facts.version) + ": only BDF versions 2.1 and 2.2 are read";
    case BdfError::kBadNumber:
      return glyph + QuoteInput(facts.keyword) + ": the field " + Quoted(facts.field) +
             " is not a whole number from " + std::to_string(facts.low) + " to " + std::to_string(facts.high) +
             " (written in decimal)";
    case BdfError::kMissingField: return glyph + QuoteInput(facts.keyword) + " has too few numbers";
    case BdfError::kOutOfPlace:
      return glyph + QuoteInput(facts.keyword) + " cannot stand here: " + facts.wanted + " must come first";
    case BdfError::kGivenTwice: return glyph + QuoteInput(facts.keyword) + " given twice";
    case BdfError::kNoBoundingBox: return "STARTCHAR before the font's FONTBOUNDINGBOX";
    case BdfError::kPropertyCount:
      // A property too many is stored as a count above the declared one, so the comparison alone
      // chooses the wording; otherwise the keyword that came too early is named.
      return "STARTPROPERTIES says " + Plural(facts.expected, "property", "properties") + ", but " +
             (facts.found > facts.expected ? "more follow before ENDPROPERTIES"
                                           : QuoteInput(facts.keyword) + " comes after " +
                                                 std::to_string(facts.found));
    case BdfError::kCharsCount:
      return "CHARS says " + Plural(facts.expected, "glyph", "glyphs") + ", but " +
             (facts.found > facts.expected ? "more follow"
                                           : "ENDFONT comes after " + std::to_string(facts.found));
    case BdfError::kNoEncoding: return glyph + "BITMAP of a glyph without ENCODING";
    case BdfError::kNoBbx: return glyph + "BITMAP of a glyph without BBX";
    case BdfError::kFewRows:
      return glyph + "ENDCHAR after " + Plural(facts.found, "BITMAP row", "BITMAP rows") +
             "; its BBX declares " + std::to_string(facts.expected);
    case BdfError::kShortRow:
      return glyph + "BITMAP row of " + Plural(facts.found, "hex digit", "hex digits") +
             "; its BBX width needs " + std::to_string(facts.expected);
    case BdfError::kWideRow:
      if (facts.found > facts.expected)
        return glyph + "BITMAP row of " + std::to_string(facts.found) +
               " hex digits is wider than its BBX: the width needs " +
               std::to_string(facts.expected);
      return glyph + "BITMAP row has ink right of its BBX width";
    case BdfError::kBadHexDigit: return glyph + "BITMAP row with a character that is not a hex digit";
    case BdfError::kMissingEndChar:
      return glyph + "ENDCHAR missing: the glyph goes on past its BBX's rows, into the next "
                     "glyph or to the end of the file";
    case BdfError::kDuplicate:
      // facts.code is the ENCODING that Fail copied, so with a character table it is itself the
      // character.
      return "a second glyph for " +
             (facts.by_character ? "character " + CharacterName(static_cast<uint32_t>(facts.code))
                                 : "code " + GlyphNumber(facts.code)) +
             " (the first starts at line " + std::to_string(facts.first_line) + ")";
    case BdfError::kMissingEndFont: return "the file ends before ENDFONT";
    case BdfError::kTooLarge: return DescribeBdfTooLarge(facts, place);
    case BdfError::kFontTooLarge:
      // Taken fails before it counts the refused glyph, hence the + 1.
      return "the font is too large to hold: " + FontTooLargeWords(facts.glyphs_taken + 1, facts.cell) +
             "; --cell WxH gives a smaller cell";
    case BdfError::kCellTooLarge:
      return "the font's bounding box is " + BoxSize(facts) + ": a cell is 1 to " + std::to_string(kMaxCellPixels) +
             " pixels each way; --cell WxH puts the glyphs into another";
    case BdfError::kNotUnicode:
      return "glyphs are taken by character only from a font of Unicode encodings, and this one's "
             "CHARSET_REGISTRY is " + (facts.registry.empty() ? std::string("not given") : Quoted(facts.registry)) +
             ", not ISO10646";
  }
  return "unknown error";
}

// For a reading that succeeded: gathers what the user should still know, joined by "; ", and
// returns an empty string when there is nothing to say.
std::string DescribeBdfNote(const BdfFacts& facts, CellPlace place) {
  std::string note;
  if (!facts.box_fits)
    note = "the bounding box " + BoxSize(facts) + " does not fit " + CellWords(facts.cell) + " placed " +
           (facts.whole ? CellPlaceWords(place, facts.cell) : CellPlaceWords(place)) +
           ", but every glyph's ink does: taken";
  if (facts.skipped > 0) {
    if (!note.empty()) note += "; ";
    if (facts.whole) {
      note += Plural(facts.skipped, "glyph", "glyphs") + " of ENCODING -1 skipped";
    } else {
      // Without a table the range ends at the last code taken, so 256 codes read "outside codes
      // 0..255".
      note += Plural(facts.skipped, "glyph", "glyphs") +
              (facts.by_character ? std::string(" of characters that no code") +
                                        (facts.codes == kGlyphCount ? " 0..127" : "") + " stands for skipped"
                                  : " outside codes 0.." + std::to_string(facts.codes - 1) + " skipped");
      if (facts.unencoded > 0) note += " (" + std::to_string(facts.unencoded) + " with ENCODING -1)";
      // Half a code page taken is said, with what takes the other half.
      if (facts.by_character && facts.codes == kGlyphCount)
        note += ": codes 128 to 255, the rest of the code page, need the upper sheet (--upper-out UP.chr)";
    }
  }
  if (facts.whole && !facts.cut_codes.empty()) {
    if (!note.empty()) note += "; ";
    // ClippedWords for a whole font works from a CellFit, and the Reader that had one is gone, so
    // the placement, the cell and the cut codes are put back together from the facts.
    CellFit fit;
    fit.place = place;
    fit.cell = facts.cell;
    fit.cut_codes = facts.cut_codes;
    note += ClippedWords(fit);
  } else if (facts.cut.any()) {
    if (!note.empty()) note += "; ";
    note += ClippedWords(place, facts.cut);
  }
  return note;
}
