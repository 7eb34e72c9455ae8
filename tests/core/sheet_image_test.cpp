// The converter's picture of the sheet: the canvas image, enlarged; and
// pictures of a sheet read back, square by square.
#include <gtest/gtest.h>

#include <cstring>

#include "convert/glyphs/glyph_layout.h"
#include "convert/fonts/sheet_image.h"
#include "editor/sheet_render.h"
#include "sheet_fixture.h"

namespace {

// Checks the sheet picture in both directions. A RandomSheet is drawn as an enlarged canvas by
// RenderSheetImage, or as bare font pixels by PlainSheet, and ReadSheetImage turns the picture
// back into a sheet for SameSheet to compare. ClassifySheetImage is checked on sizes alone. The
// refusal tests spoil one square of a good picture through PutColour and expect an error, with the
// place of the bad pixel in SheetImageFacts.
TEST(SheetImage, IsTheCanvasWithoutHighlightEnlargedPixelForPixel) {
  GlyphSheet sheet = RandomSheet(3);
  const std::vector<uint8_t> canvas = RenderCanvasImage(sheet, -1, -1);

  for (int scale : {1, 3}) {
    const RgbImage image = RenderSheetImage(sheet, scale);
    ASSERT_EQ(image.width, kCanvasWidth * scale);
    ASSERT_EQ(image.height, kCanvasHeight * scale);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height * 3);
    int wrong = 0;
    // Integer division sends each scale x scale block to one canvas pixel: at scale 3, x = 7
    // compares with canvas x = 2. Counting gives one failure instead of one per pixel.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        wrong += std::memcmp(&image.pixels[(static_cast<size_t>(y) * image.width + x) * 3],
                             &canvas[(static_cast<size_t>(y / scale) * kCanvasWidth + x / scale) * 3],
                             3) != 0;
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
  // Glyph (0, 0), pixel (0, 0) on: black at the sheet's margin; the background before it.
  sheet.bytes[0][0][0] = 0x01;
  const RgbImage image = RenderSheetImage(sheet, 2);
  // At scale 2 the margin is doubled too. Three bytes back is the pixel to the left, still in the
  // margin, hence the background's 0xF2.
  const uint8_t* corner = &image.pixels[(static_cast<size_t>(2 * kSheetMargin) * image.width + 2 * kSheetMargin) * 3];
  EXPECT_EQ(corner[0] | corner[1] | corner[2], 0);
  EXPECT_EQ(corner[-3], 0xF2);
}

// The low byte of colour goes to the first channel, so 0x0000FF writes FF 00 00. Nothing is
// bounds-checked: pixels must already be sized and (x, y) inside the image.
void PutColour(RgbImage& image, int x, int y, uint32_t colour) {
  uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  p[0] = static_cast<uint8_t>(colour);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour >> 16);
}

// A plain sheet: 128 x 64 times k, each font pixel a k x k square of the
// given dark or light colour.
RgbImage PlainSheet(const GlyphSheet& sheet, int k, uint32_t dark, uint32_t light) {
  RgbImage image{128 * k, 64 * k, {}};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Glyphs are numbered along the rows, 16 to a row. With k = 2, x = 70 and y = 20 give glyph
      // 1 * 16 + 4 = 20, and the next line takes its pixel (3, 2).
      const int glyph = y / (8 * k) * 16 + x / (8 * k);
      const bool on = GlyphPixel(sheet, glyph, x / k % 8, y / k % 8);
      PutColour(image, x, y, on ? dark : light);
    }
  return image;
}

TEST(SheetImageRead, TellsTheKindsApartBySize) {
  // Width and height must give the same whole factor: 256 x 64 is 2 across but 1 down, so it fits
  // no kind. A render is accepted at 16 and refused at 17.
  const std::pair<std::pair<int, int>, SheetImageSize> cases[] = {
      {{536, 272}, {SheetImageKind::kRender, 1}},  {{536 * 16, 272 * 16}, {SheetImageKind::kRender, 16}},
      {{536 * 17, 272 * 17}, {}},                  {{537, 272}, {}},
      {{536, 273}, {}},                            {{128, 64}, {SheetImageKind::kPlain, 1}},
      {{256, 128}, {SheetImageKind::kPlain, 2}},   {{128 * 64, 64 * 64}, {SheetImageKind::kPlain, 64}},
      {{256, 64}, {}},                             {{0, 0}, {}},
      {{64, 32}, {}},
  };
  for (const auto& [size, expected] : cases) {
    const SheetImageSize found = ClassifySheetImage(size.first, size.second);
    EXPECT_EQ(found.kind, expected.kind) << size.first << " x " << size.second;
    EXPECT_EQ(found.factor, expected.factor) << size.first << " x " << size.second;
  }
}

TEST(SheetImageRead, TakesTheRenderedPictureBackAtAnyScale) {
  const GlyphSheet sheet = RandomSheet(8);
  for (int scale : {1, 2, 5}) {
    GlyphSheet back;
    SheetImageFacts facts;
    EXPECT_EQ(ReadSheetImage(RenderSheetImage(sheet, scale), back, facts), SheetImageError::kNone);
    EXPECT_TRUE(SameSheet(back, sheet)) << "scale " << scale;
  }
  // The editor's own screen with glyph (3, 2) highlighted reads the same.
  RgbImage screen{kCanvasWidth, kCanvasHeight, RenderCanvasImage(sheet, 3, 2)};
  GlyphSheet back;
  SheetImageFacts facts;
  // The highlight recolours that glyph's off pixels, so its colour has to read as off when it
  // fills a whole square.
  EXPECT_EQ(ReadSheetImage(screen, back, facts), SheetImageError::kNone);
  EXPECT_TRUE(SameSheet(back, sheet));
}

TEST(SheetImageRead, RefusesASquareNotWhollyOneSheetColourNamingGlyphAndPixel) {
  const GlyphSheet sheet = RandomSheet(9);
  struct Case {
    const char* what;
    uint32_t colour;
    int offset;  // from the square's corner, in image pixels
  };
  const Case cases[] = {
      {"a third colour over the whole square", 0x0000FF, -1},
      {"one pixel of the highlight in a plain square", kHighlightColour, 5},
      {"one black pixel", kPixelOnColour, 3},
  };
  for (const Case& c : cases) {
    // Glyph 37 (column 5, row 2), pixel (6, 1), off, so that a black pixel is wrong.
    GlyphSheet off_sheet = sheet;
    SetGlyphPixel(off_sheet, 37, 6, 1, false);
    RgbImage image = RenderSheetImage(off_sheet, 2);
    // A canvas square is 4 pixels wide, so at scale 2 it covers 8 x 8 image pixels. The offset
    // counts through them row by row: 5 is (5, 0), and -1 repaints all 64.
    const int left = (GlyphLeft(5) + 4 * 6) * 2, top = (GlyphTop(2) + 4 * 1) * 2;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (c.offset < 0 || x + 8 * y == c.offset) PutColour(image, left + x, top + y, c.colour);
    GlyphSheet back = sheet;
    SheetImageFacts facts;
    EXPECT_EQ(ReadSheetImage(image, back, facts), SheetImageError::kMixedSquare) << c.what;
    EXPECT_EQ(facts.glyph, 37) << c.what;
    EXPECT_EQ(facts.x, 6) << c.what;
    EXPECT_EQ(facts.y, 1) << c.what;
    const int at = c.offset < 0 ? 0 : c.offset;
    EXPECT_EQ(facts.image_x, left + at % 8) << c.what;
    EXPECT_EQ(facts.image_y, top + at / 8) << c.what;
    EXPECT_EQ(facts.colour, c.colour) << c.what;
    EXPECT_TRUE(SameSheet(back, sheet)) << c.what << ": the sheet changed";
  }
}

TEST(SheetImageRead, TakesAPlainSheetByLumaAndRefusesAMixedSquare) {
  const GlyphSheet sheet = RandomSheet(10);
  // Any dark colour is on, any light one off: luma below half is dark.
  const std::pair<uint32_t, uint32_t> colours[] = {
      {0x000000, 0xFFFFFF}, {0x7F7F7F, 0x808080}, {0x0000FF, 0x00FF00}};
  for (int k : {1, 2, 3}) {
    // The second pair sits right at the threshold, 127 against 128. In the third, a full first
    // channel alone weighs less than half in luma, a full green more.
    for (const auto& [dark, light] : colours) {
      GlyphSheet back;
      SheetImageFacts facts;
      EXPECT_EQ(ReadSheetImage(PlainSheet(sheet, k, dark, light), back, facts), SheetImageError::kNone);
      EXPECT_TRUE(SameSheet(back, sheet)) << "k " << k << " dark " << std::hex << dark;
    }
  }
  // Glyph 100 (column 4, row 6), pixel (2, 7): its right half dark, its left half light.
  GlyphSheet off_sheet = sheet;
  SetGlyphPixel(off_sheet, 100, 2, 7, false);
  RgbImage image = PlainSheet(off_sheet, 2, 0x000000, 0xFFFFFF);
  const int left = (4 * 8 + 2) * 2, top = (6 * 8 + 7) * 2;
  PutColour(image, left + 1, top, 0x000000);
  PutColour(image, left + 1, top + 1, 0x000000);
  GlyphSheet back;
  SheetImageFacts facts;
  EXPECT_EQ(ReadSheetImage(image, back, facts), SheetImageError::kMixedSquare);
  EXPECT_EQ(facts.glyph, 100);
  EXPECT_EQ(facts.x, 2);
  EXPECT_EQ(facts.y, 7);
  // The square starts at (68, 110), which is light. The pixel reported is the first that differs
  // from that corner, (69, 110), not the dark one below it.
  EXPECT_EQ(facts.image_x, left + 1);
  EXPECT_EQ(facts.image_y, top);
}

}  // namespace
