// Glyph numbers as a user types them: decimal (65), hexadecimal (0x41) or a
// quoted character ('A'); ranges of them (0x41-0x5A); and comma-separated
// lists of numbers and ranges ("0x41-0x5A,'?',48-57"). Blanks may stand
// around each number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/glyphs/glyph_layout.h"

enum class GlyphListProblem {
  kNone,
  kEmpty,          // nothing where a number belongs
  kNotANumber,     // a word in none of the three forms
  kOutOfRange,     // a number beyond 127, or a character outside ASCII
  kBackwardRange,  // a range whose second number is below its first
  kTrailingText,   // something after a number that is not '-' or ','
};

// Which part of the text is wrong: `length` characters from `at`.
struct GlyphListError {
  GlyphListProblem problem = GlyphListProblem::kNone;
  size_t at = 0;
  size_t length = 0;
};

struct GlyphRange {
  int first = 0;
  int last = 0;
};

// "U+0000-U+001F, U+007F": the codes of 0..127 not in `found`, runs joined.
std::string CodeRuns(const GlyphSet& found);

// A word of decimal or 0x hex digits (no blanks, no quoted character) from 0
// to `highest`: kNone, kNotANumber or kOutOfRange; `number` is set on kNone.
GlyphListProblem ReadDecimalOrHex(std::string_view word, int highest, int& number);

// One number, the whole of `text`.
GlyphListError ParseGlyphNumber(std::string_view text, int& number);

// One number or a range A-B, the whole of `text`; a number alone is A-A.
// Numbers run to `highest`: 255 for a font of two sheets.
GlyphListError ParseGlyphRange(std::string_view text, GlyphRange& range, int highest = kGlyphCount - 1);

// A list; `glyphs` holds every number in it (a number given twice counts once).
// On an error `glyphs` is empty.
GlyphListError ParseGlyphList(std::string_view text, GlyphSet& glyphs);

// What is wrong with `text`, a list, a range or a glyph number, in words.
// `highest` is the last number the text could take.
std::string DescribeGlyphListError(std::string_view text, const GlyphListError& error,
                                   int highest = kGlyphCount - 1);
