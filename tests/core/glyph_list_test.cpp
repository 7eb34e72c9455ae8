// Glyph numbers, ranges and lists as typed on the command line, and the part
// of the text each fault is found in.
#include "convert/glyphs/glyph_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Members(const GlyphSet& set) {
  std::vector<int> numbers;
  for (int n = 0; n < kGlyphCount; ++n)
    if (set[n]) numbers.push_back(n);
  return numbers;
}

std::vector<int> Span(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

TEST(GlyphList, ReadsNumbersInEveryFormRangesAndLists) {
  const std::pair<std::string, std::vector<int>> cases[] = {
      {"0", {0}},
      {"127", {127}},
      {"0x7F", {127}},
      {"0X7f", {127}},
      {"007", {7}},
      {"'A'", {65}},
      {"' '", {32}},
      {"','", {44}},
      {"'-'", {45}},
      {"'''", {39}},
      {"'0'-'9'", Span(48, 57)},
      {"'-'-'/'", Span(45, 47)},
      {"0x41-0x43,'?',48-50", {48, 49, 50, 63, 65, 66, 67}},
      {"5-5", {5}},
      {"3,1,2,3,1-2", {1, 2, 3}},  // a number given twice counts once
      {" 1 , 2 - 4 ,\t'x' ", {1, 2, 3, 4, 120}},
      {"0-127", Span(0, 127)},
  };
  for (const auto& [text, numbers] : cases) {
    GlyphSet set;
    const GlyphListError error = ParseGlyphList(text, set);
    EXPECT_EQ(error.problem, GlyphListProblem::kNone) << text;
    EXPECT_EQ(Members(set), numbers) << text;
  }
}

struct BadCase {
  std::string text;
  GlyphListProblem problem;
  std::string piece;  // the part of the text the error names
};

TEST(GlyphList, NamesTheFaultyPartOfAList) {
  using P = GlyphListProblem;
  const BadCase cases[] = {
      {"", P::kEmpty, ""},
      {"1,,2", P::kEmpty, ""},
      {"65,", P::kEmpty, ""},
      {"-5", P::kEmpty, ""},
      {"5-", P::kEmpty, ""},
      {"0x41-0x5Z", P::kNotANumber, "0x5Z"},
      {"0x", P::kNotANumber, "0x"},
      {"12a,3", P::kNotANumber, "12a"},
      {"A", P::kNotANumber, "A"},
      {"'ab'", P::kNotANumber, "'ab'"},
      {"''", P::kNotANumber, "''"},
      {"'a", P::kNotANumber, "'a"},
      {"128", P::kOutOfRange, "128"},
      {"0x80", P::kOutOfRange, "0x80"},
      {"99999999999999999999", P::kOutOfRange, "99999999999999999999"},
      {"1,'\xC3\xA9'", P::kOutOfRange, "'\xC3\xA9'"},
      {"'\x80'", P::kOutOfRange, "'\x80'"},
      {"1,90-65,3", P::kBackwardRange, "90-65"},
      {"1 2,3", P::kTrailingText, "2"},
      {"1-2-3", P::kTrailingText, "-3"},
      {"'a'b", P::kTrailingText, "b"},
  };
  for (const BadCase& c : cases) {
    GlyphSet set;
    set.set(3);
    const GlyphListError error = ParseGlyphList(c.text, set);
    EXPECT_EQ(error.problem, c.problem) << c.text;
    EXPECT_EQ(c.text.substr(error.at, error.length), c.piece) << c.text;
    EXPECT_TRUE(set.none()) << c.text;
  }
  // The place of a missing number: at the second comma, at the end.
  GlyphSet set;
  EXPECT_EQ(ParseGlyphList("1,,2", set).at, 2u);
  EXPECT_EQ(ParseGlyphList("65,", set).at, 3u);
}

TEST(GlyphList, ANumberOrARangeAlone) {
  int number = -1;
  EXPECT_EQ(ParseGlyphNumber(" 'a' ", number).problem, GlyphListProblem::kNone);
  EXPECT_EQ(number, 97);
  EXPECT_EQ(ParseGlyphNumber("1-2", number).problem, GlyphListProblem::kTrailingText);
  EXPECT_EQ(ParseGlyphNumber("1,2", number).problem, GlyphListProblem::kTrailingText);
  EXPECT_EQ(ParseGlyphNumber("0x80", number).problem, GlyphListProblem::kOutOfRange);

  GlyphRange range;
  EXPECT_EQ(ParseGlyphRange("0x41-'Z'", range).problem, GlyphListProblem::kNone);
  EXPECT_EQ(range.first, 65);
  EXPECT_EQ(range.last, 90);
  EXPECT_EQ(ParseGlyphRange("7", range).problem, GlyphListProblem::kNone);
  EXPECT_EQ(range.first, 7);
  EXPECT_EQ(range.last, 7);
  EXPECT_EQ(ParseGlyphRange("1-2,5", range).problem, GlyphListProblem::kTrailingText);
  EXPECT_EQ(ParseGlyphRange("'z'-'a'", range).problem, GlyphListProblem::kBackwardRange);
}

}  // namespace
