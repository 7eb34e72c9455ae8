// Text drawn with the font as an 8-pixel-high display shows it.
#include <gtest/gtest.h>

#include "convert/glyphs/glyph_layout.h"
#include "convert/glyphs/text_preview.h"
#include "editor/sheet_render.h"
#include "sheet_fixture.h"

namespace {

uint32_t ColourAt(const RgbImage& image, int x, int y) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  return p[0] | p[1] << 8 | p[2] << 16;
}

TEST(TextPreview, DrawsEachCharactersGlyphSideBySideLineUnderLine) {
  const GlyphSheet sheet = RandomSheet(12);
  const std::string text = "Hi!\n\n\x01longer";
  const std::vector<std::string> lines = {"Hi!", "", "\x01longer"};
  for (int scale : {1, 3}) {
    RgbImage image;
    TextPreviewFacts facts;
    ASSERT_EQ(RenderTextPreview(sheet, text, scale, image, facts), TextPreviewError::kNone);
    ASSERT_EQ(image.width, 7 * 8 * scale);
    ASSERT_EQ(image.height, 3 * 8 * scale);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height * 3);
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::string& line = lines[y / (8 * scale)];
        const size_t column = x / (8 * scale);
        const bool on = column < line.size() &&
                        GlyphPixel(sheet, line[column], x / scale % 8, y / scale % 8);
        wrong += ColourAt(image, x, y) != (on ? kPixelOnColour : kPixelOffColour);
      }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}

TEST(TextPreview, DrawsCodesFrom128OnFromTheUpperSheet) {
  const TwoSheets font{RandomSheet(13), RandomSheet(14)};
  const std::vector<std::vector<uint8_t>> lines = {{'A', 0xC1, 0xFF}, {0x80}};
  RgbImage image;
  TextPreviewFacts facts;
  ASSERT_EQ(RenderCodeLines(font, lines, 1, image, facts), TextPreviewError::kNone);
  ASSERT_EQ(image.width, 24);
  ASSERT_EQ(image.height, 16);
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const std::vector<uint8_t>& line = lines[static_cast<size_t>(y / 8)];
      const size_t column = static_cast<size_t>(x / 8);
      bool on = false;
      if (column < line.size()) {
        const int code = line[column];
        on = GlyphPixel(code < 128 ? font.lower : font.upper, code % 128, x % 8, y % 8);
      }
      wrong += ColourAt(image, x, y) != (on ? kPixelOnColour : kPixelOffColour);
    }
  EXPECT_EQ(wrong, 0);
}

TEST(TextPreview, RefusesWhatTheFontCannotDrawAndLeavesTheImage) {
  struct Case {
    std::string text;
    TextPreviewError error;
    uint32_t code;
    size_t offset;
  };
  const Case cases[] = {
      {"caf\xC3\xA9", TextPreviewError::kNotAscii, 0xE9, 3},
      {"A\xE2\x82\xAC", TextPreviewError::kNotAscii, 0x20AC, 1},
      {"ab\xF0\x9F\x98\x80", TextPreviewError::kNotAscii, 0x1F600, 2},
      {"ab\xFF", TextPreviewError::kNotUtf8, 0, 2},
      {"a\xC0\x81", TextPreviewError::kNotUtf8, 0, 1},  // an overlong 'A'
      {"", TextPreviewError::kNothing, 0, 0},
      {"\n\n", TextPreviewError::kNothing, 0, 0},
      {std::string((1 << 20) + 1, 'x'), TextPreviewError::kTooLarge, 0, 0},  // 2^26 pixels and 64 more
  };
  const GlyphSheet sheet = RandomSheet(13);
  for (const Case& c : cases) {
    RgbImage image{1, 1, {1, 2, 3}};
    TextPreviewFacts facts;
    EXPECT_EQ(RenderTextPreview(sheet, c.text, 1, image, facts), c.error) << c.text.size();
    EXPECT_EQ(facts.code, c.code);
    EXPECT_EQ(facts.offset, c.offset);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{1, 2, 3}));
  }
}

}  // namespace
