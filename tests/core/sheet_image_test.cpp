// The converter's picture of the sheet: the canvas image, enlarged.
#include <gtest/gtest.h>

#include <cstring>

#include "convert/sheet_image.h"
#include "editor/sheet_render.h"
#include "sheet_fixture.h"

namespace {

TEST(SheetImage, IsTheCanvasWithoutHighlightEnlargedPixelForPixel) {
  GlyphSheet sheet = RandomSheet(3);
  const std::vector<uint8_t> canvas = RenderCanvasImage(sheet, -1, -1);

  for (int scale : {1, 3}) {
    const RgbImage image = RenderSheetImage(sheet, scale);
    ASSERT_EQ(image.width, kCanvasWidth * scale);
    ASSERT_EQ(image.height, kCanvasHeight * scale);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height * 3);
    int wrong = 0;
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
  const uint8_t* corner = &image.pixels[(static_cast<size_t>(2 * kSheetMargin) * image.width + 2 * kSheetMargin) * 3];
  EXPECT_EQ(corner[0] | corner[1] | corner[2], 0);
  EXPECT_EQ(corner[-3], 0xF2);
}

}  // namespace
