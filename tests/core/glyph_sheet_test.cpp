#include <gtest/gtest.h>

#include "editor/glyph_sheet.h"
#include "sheet_fixture.h"

namespace {

TEST(GlyphSheet, StartsEmptyWithItsBounds) {
  const GlyphSheet sheet;
  EXPECT_EQ(sizeof(sheet.bytes), 1024u);
  for (int i = 0; i < 1024; ++i) EXPECT_EQ((&sheet.bytes[0][0][0])[i], 0);
  EXPECT_EQ(SheetBound(sheet, 1), 15);
  EXPECT_EQ(SheetBound(sheet, 2), 7);
  EXPECT_EQ(SheetBound(sheet, 3), 7);
  // Element (column, row, byte) lies at 64 column + 8 row + byte.
  EXPECT_EQ(&sheet.bytes[3][5][2] - &sheet.bytes[0][0][0], 64 * 3 + 8 * 5 + 2);
}

TEST(GlyphSheet, OutOfRangeCoordinatesChangeNothing) {
  struct Case {
    int16_t column, row, byte, bit;
  };
  const Case cases[] = {{16, 0, 0, 0}, {0, 8, 0, 0}, {0, 0, 8, 0}, {0, 0, 0, 8},
                        {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1},
                        {-32768, 0, 0, 0}, {32767, 7, 7, 7}};
  for (const Case& c : cases) {
    for (uint8_t set : {uint8_t{0}, uint8_t{1}}) {
      GlyphSheet sheet = RandomSheet(9);
      const GlyphSheet before = sheet;
      EXPECT_FALSE(SetSheetPixel(sheet, set, {c.column, c.row}, {c.byte, c.bit}))
          << c.column << " " << c.row << " " << c.byte << " " << c.bit;
      EXPECT_TRUE(SameSheet(sheet, before));
    }
  }
}

TEST(GlyphSheet, SetAndClearTouchOneBitOfOneByte) {
  struct Case {
    GlyphCoord glyph;
    PixelCoord pixel;
    uint8_t set;
    uint8_t before, after;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, 1, 0x00, 0x01},   {{15, 7}, {7, 7}, 1, 0x00, 0x80},
      {{3, 2}, {4, 5}, 0, 0xFF, 0xDF},   {{3, 2}, {4, 5}, 1, 0x20, 0x20},  // already on
      {{9, 1}, {1, 0}, 0, 0xFE, 0xFE},   // already off
      {{9, 1}, {1, 3}, 2, 0xFF, 0xF7},   // any flag other than 1 clears
  };
  for (const Case& c : cases) {
    GlyphSheet sheet = RandomSheet(4);
    sheet.bytes[c.glyph.column][c.glyph.row][c.pixel.byte] = c.before;
    GlyphSheet expected = sheet;
    expected.bytes[c.glyph.column][c.glyph.row][c.pixel.byte] = c.after;
    EXPECT_TRUE(SetSheetPixel(sheet, c.set, c.glyph, c.pixel));
    EXPECT_TRUE(SameSheet(sheet, expected))
        << c.glyph.column << "," << c.glyph.row << " " << c.pixel.byte << "," << c.pixel.bit;
  }
}

TEST(GlyphSheet, ZeroSheetClearsEveryByte) {
  GlyphSheet sheet = RandomSheet(5);
  ZeroSheet(sheet);
  EXPECT_TRUE(SameSheet(sheet, GlyphSheet{}));
}

}  // namespace
