// The rendered image, checked against the layout of the sheet view: 4 x 4
// squares, glyphs 33 pixels apart, 4-pixel margins at the top and left.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "editor/sheet_render.h"
#include "sheet_fixture.h"

namespace {

// Checks the sheet renderer against a second drawing made from the layout numbers alone. Image
// holds a pixel buffer and the PixelImage view the renderer writes through. Render draws a whole
// sheet with a fresh SheetPaintState; the tests then look at single pixels through At or compare
// the buffer with ReferenceDrawing. The last test instead keeps one Image and one state across
// many RenderSheetChanges calls, whose results depend on what earlier calls left there.
struct Image {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t{kCanvasWidth} * kCanvasHeight * 3);
  // Points into pixels, which must stay declared first because members are initialised in
  // declaration order. Moving an Image keeps the pointer valid, but a copy's view would still
  // point at the original's buffer.
  PixelImage view{pixels.data(), kCanvasWidth, kCanvasHeight, kCanvasWidth * 3};
  // Packs the first channel into the low byte, the order the colour constants use: bytes 20 87 28
  // read as 0x288720.
  uint32_t At(int x, int y) const {
    const uint8_t* p = &pixels[(size_t{static_cast<size_t>(y)} * kCanvasWidth + x) * 3];
    return p[0] | p[1] << 8 | p[2] << 16;
  }
};

constexpr uint32_t kBack = 0xF2F2F2, kOff = 0x288720, kLit = 0xA7E7A2, kOn = 0x000000;

// The drawing as the view is described: one background fill, then one 4 x 4
// fill for every pixel of every glyph.
Image ReferenceDrawing(const GlyphSheet& sheet, int hc, int hr) {
  Image image;
  auto fill = [&](int x0, int y0, int w, int h, uint32_t colour) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        uint8_t* p = &image.pixels[(size_t{static_cast<size_t>(y)} * kCanvasWidth + x) * 3];
        p[0] = colour & 0xFF;
        p[1] = (colour >> 8) & 0xFF;
        p[2] = (colour >> 16) & 0xFF;
      }
  };
  // The background has to come first, as the squares are painted over it; what they leave
  // uncovered forms the margins and lines.
  fill(0, 0, 536, 272, kBack);
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k)
        for (int b = 0; b < 8; ++b) {
          // Byte k is a pixel column and bit b a row, bit 0 at the top. On is tested before the
          // highlight, so on pixels stay black in a highlighted glyph.
          const bool on = (sheet.bytes[c][r][k] >> b) & 1;
          fill(4 + 33 * c + 4 * k, 4 + 33 * r + 4 * b, 4, 4,
               on ? kOn : (c == hc && r == hr ? kLit : kOff));
        }
  return image;
}

Image Render(const GlyphSheet& sheet, int hc, int hr) {
  Image image;
  SheetPaintState state;
  RenderSheet(sheet, hc, hr, image.view, state);
  return image;
}

struct Spot {
  const char* what;
  int x, y;
  uint32_t colour;
};

TEST(SheetRender, EmptySheetLayout) {
  // A glyph covers 32 pixels and the next starts 33 further on: glyph 14 spans 466 to 497, its
  // line is 498, and glyph 15 begins at 499.
  const Spot spots[] = {
      {"top-left corner, margin", 0, 0, kBack},
      {"left margin", 3, 100, kBack},
      {"top margin", 100, 3, kBack},
      {"first square of glyph (0, 0)", 4, 4, kOff},
      {"last pixel of glyph (0, 0)", 35, 35, kOff},
      {"line right of glyph (0, 0)", 36, 10, kBack},
      {"line below glyph (0, 0)", 10, 36, kBack},
      {"glyph (1, 0) starts", 37, 4, kOff},
      {"glyph (0, 1) starts", 4, 37, kOff},
      {"column line between glyphs 14 and 15", 36 + 33 * 14, 50, kBack},
      {"row line between glyph rows 6 and 7", 50, 36 + 33 * 6, kBack},
      {"glyph (15, 7) first pixel", 499, 235, kOff},
      {"glyph (15, 7) last pixel", 530, 266, kOff},
      {"right margin", 531, 100, kBack},
      {"right margin, last column", 535, 100, kBack},
      {"bottom margin", 100, 267, kBack},
      {"bottom-right corner", 535, 271, kBack},
  };
  const Image image = Render(GlyphSheet{}, -1, -1);
  for (const Spot& s : spots) EXPECT_EQ(image.At(s.x, s.y), s.colour) << s.what;
}

TEST(SheetRender, CornerSquaresOfFirstAndLastGlyph) {
  GlyphSheet sheet;
  sheet.bytes[0][0][0] = 0x01;   // glyph (0, 0): top-left pixel
  sheet.bytes[15][7][7] = 0x80;  // glyph (15, 7): bottom-right pixel
  const Image image = Render(sheet, -1, -1);
  for (int d = 0; d < 4; ++d) {
    for (int e = 0; e < 4; ++e) {
      EXPECT_EQ(image.At(4 + d, 4 + e), kOn);
      EXPECT_EQ(image.At(527 + d, 263 + e), kOn);
    }
  }
  EXPECT_EQ(image.At(8, 4), kOff);
  EXPECT_EQ(image.At(4, 8), kOff);
  EXPECT_EQ(image.At(526, 266), kOff);
  EXPECT_EQ(image.At(530, 262), kOff);
}

TEST(SheetRender, RowLineAndColumnLine) {
  GlyphSheet sheet;
  for (int k = 0; k < 8; ++k) sheet.bytes[2][1][k] = 0x01;  // top pixel row of glyph (2, 1)
  sheet.bytes[5][3][0] = 0xFF;                              // left pixel column of glyph (5, 3)
  const Image image = Render(sheet, -1, -1);
  const int left21 = 4 + 33 * 2, top21 = 4 + 33;
  for (int x = left21; x < left21 + 32; ++x) {
    EXPECT_EQ(image.At(x, top21), kOn) << x;
    EXPECT_EQ(image.At(x, top21 + 3), kOn) << x;
    EXPECT_EQ(image.At(x, top21 + 4), kOff) << x;
  }
  const int left53 = 4 + 33 * 5, top53 = 4 + 33 * 3;
  for (int y = top53; y < top53 + 32; ++y) {
    EXPECT_EQ(image.At(left53 + 3, y), kOn) << y;
    EXPECT_EQ(image.At(left53 + 4, y), kOff) << y;
  }
}

TEST(SheetRender, HighlightColoursOnlyTheOffPixelsOfItsGlyph) {
  GlyphSheet sheet;
  sheet.bytes[3][2][4] = 0x10;  // pixel (4, 4) of glyph (3, 2) is on
  const Image image = Render(sheet, 3, 2);
  const int left = 4 + 33 * 3, top = 4 + 33 * 2;
  EXPECT_EQ(image.At(left, top), kLit);
  EXPECT_EQ(image.At(left + 31, top + 31), kLit);
  EXPECT_EQ(image.At(left + 16, top + 16), kOn);
  // Here left is 103, so 102 is the line between the glyphs and 101 the last column of glyph (2,
  // 2).
  EXPECT_EQ(image.At(left - 1, top), kBack);
  EXPECT_EQ(image.At(left - 2, top), kOff);  // glyph (2, 2) is not highlighted
  EXPECT_EQ(image.At(left, top + 33), kOff); // glyph (3, 3) neither
}

TEST(SheetRender, HighlightsThatNameNoGlyphHighlightNothing) {
  // Each coordinate has to be in range by itself: joined as c + 16 * r, (16, 0) would name glyph
  // (0, 1).
  const std::pair<int, int> none[] = {{-1, -1}, {16, 0}, {2, -1}, {-1, 3}, {0, 8}, {1000, 1000}};
  const Image plain = ReferenceDrawing(GlyphSheet{}, -1, -1);
  for (auto [c, r] : none) EXPECT_EQ(Render(GlyphSheet{}, c, r).pixels, plain.pixels) << c << "," << r;
}

TEST(SheetRender, RandomSheetsMatchTheReferenceDrawingByteForByte) {
  std::mt19937 random(1);
  for (int round = 0; round < 20; ++round) {
    const GlyphSheet sheet = RandomSheet(100 + round);
    // Columns run from -1 to 16 and rows from -1 to 8, so a round can fall outside the sheet on
    // either side. The fixed seed repeats the same choices on every run.
    const int hc = static_cast<int>(random() % 18) - 1, hr = static_cast<int>(random() % 10) - 1;
    ASSERT_EQ(Render(sheet, hc, hr).pixels, ReferenceDrawing(sheet, hc, hr).pixels)
        << "round " << round;
  }
}

TEST(SheetRender, ChangesRepaintOnlyWhatDiffersAndEndLikeAFullRender) {
  Image image;
  SheetPaintState state;
  GlyphSheet sheet;
  // A fresh state yields the full canvas even for a blank sheet, and the repeated call yields
  // nothing. The later rectangles rely on this order of calls.
  EXPECT_EQ(RenderSheetChanges(sheet, -1, -1, image.view, state), (PixelRect{0, 0, 536, 272}));
  EXPECT_TRUE(RenderSheetChanges(sheet, -1, -1, image.view, state).Empty());

  sheet.bytes[1][0][2] = 0x04;
  // One changed pixel repaints its whole glyph, which starts at x = 4 + 33 = 37.
  EXPECT_EQ(RenderSheetChanges(sheet, -1, -1, image.view, state), (PixelRect{37, 4, 32, 32}));
  // The highlight moving from nothing to (2, 1) repaints that glyph alone.
  EXPECT_EQ(RenderSheetChanges(sheet, 2, 1, image.view, state), (PixelRect{70, 37, 32, 32}));
  // Moving it from (2, 1) to (3, 1) repaints both.
  EXPECT_EQ(RenderSheetChanges(sheet, 3, 1, image.view, state), (PixelRect{70, 37, 65, 32}));
  // The joint rectangle above runs from x = 70 to the end of glyph (3, 1) at 103 + 32 = 135, hence
  // 65 wide, line included.
  EXPECT_EQ(image.pixels, ReferenceDrawing(sheet, 3, 1).pixels);

  std::mt19937 random(3);
  for (int step = 0; step < 200; ++step) {
    // The flip turns pixels off as well as on. Neither image nor state is reset between steps, so
    // a glyph left stale would differ from the reference.
    sheet.bytes[random() % 16][random() % 8][random() % 8] ^= static_cast<uint8_t>(1u << (random() % 8));
    const int hc = static_cast<int>(random() % 17) - 1, hr = static_cast<int>(random() % 9) - 1;
    RenderSheetChanges(sheet, hc, hr, image.view, state);
    ASSERT_EQ(image.pixels, ReferenceDrawing(sheet, hc, hr).pixels) << "step " << step;
  }
}

}  // namespace
