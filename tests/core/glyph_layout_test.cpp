#include "convert/glyphs/glyph_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "sheet_fixture.h"

namespace {

// The letter A, rows top to bottom.
constexpr const char* kLetterA[8] = {"..##....", ".####...", "##..##..", "##..##..",
                                     "######..", "##..##..", "##..##..", "........"};

GlyphSheet SheetWithA(int glyph) {
  GlyphSheet sheet;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetGlyphPixel(sheet, glyph, x, y, kLetterA[y][x] == '#');
  return sheet;
}

struct LayoutCase {
  GlyphLayout layout;
  GlyphBytes bytes;
};

TEST(GlyphLayout, TheLetterAInEveryLayout) {
  const LayoutCase cases[] = {
      {GlyphLayout::kColumns, {0x7C, 0x7E, 0x13, 0x13, 0x7E, 0x7C, 0x00, 0x00}},
      {GlyphLayout::kColumnsMsb, {0x3E, 0x7E, 0xC8, 0xC8, 0x7E, 0x3E, 0x00, 0x00}},
      {GlyphLayout::kRows, {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
      {GlyphLayout::kRowsLsb, {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00}},
  };
  const GlyphSheet sheet = SheetWithA(0x41);
  // Glyph 0x41 sits at sheet column 1, row 4: the font file's own bytes.
  EXPECT_EQ(sheet.bytes[1][4][0], 0x7C);
  EXPECT_EQ(sheet.bytes[1][4][2], 0x13);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    EXPECT_EQ(GlyphToBytes(sheet, 0x41, c.layout), c.bytes);
    GlyphSheet back;
    GlyphFromBytes(back, 0x41, c.layout, c.bytes);
    EXPECT_TRUE(SameSheet(back, sheet));
  }
}

TEST(GlyphLayout, RoundTripsRandomGlyphsAndTouchesOnlyItsOwn) {
  const GlyphSheet random = RandomSheet(7);
  for (GlyphLayout layout : {GlyphLayout::kColumns, GlyphLayout::kColumnsMsb, GlyphLayout::kRows,
                             GlyphLayout::kRowsLsb}) {
    GlyphSheet back = RandomSheet(8);
    for (int n = 0; n < kGlyphCount; ++n) GlyphFromBytes(back, n, layout, GlyphToBytes(random, n, layout));
    EXPECT_TRUE(SameSheet(back, random)) << static_cast<int>(layout);
  }
  GlyphSheet one;
  GlyphFromBytes(one, 127, GlyphLayout::kRows, GlyphBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  for (int n = 0; n < 127; ++n) EXPECT_EQ(GlyphToBytes(one, n, GlyphLayout::kColumns), GlyphBytes{}) << n;
  EXPECT_EQ(one.bytes[15][7][7], 0xFF);
}

}  // namespace
