#include "convert/glyphs/font_picture.h"

#include <algorithm>
#include <vector>

#include "common/utf8_decode.h"
#include "editor/sheet_render.h"

namespace {

// The picture's size checked against the limits before any pixel is drawn.
TextPreviewError CheckSize(int64_t width, int64_t height, TextPreviewFacts& facts) {
  facts.width = width;
  facts.height = height;
  if (width * height > kMaxPreviewPixels) return TextPreviewError::kTooLarge;
  if (width > kMaxPreviewSide || height > kMaxPreviewSide) return TextPreviewError::kTooWide;
  return TextPreviewError::kNone;
}

RgbImage Filled(int64_t width, int64_t height, uint32_t colour) {
  RgbImage image{static_cast<int>(width), static_cast<int>(height), {}};
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t i = 0; i < image.pixels.size(); i += 3) {
    image.pixels[i] = static_cast<uint8_t>(colour);
    image.pixels[i + 1] = static_cast<uint8_t>(colour >> 8);
    image.pixels[i + 2] = static_cast<uint8_t>(colour >> 16);
  }
  return image;
}

// A square of `side` pixels at (left, top), cut to the picture.
void Square(RgbImage& image, int64_t left, int64_t top, int side, uint32_t colour) {
  for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(top + side, image.height); ++y)
    for (int64_t x = std::max<int64_t>(left, 0); x < std::min<int64_t>(left + side, image.width); ++x) {
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
      p[0] = static_cast<uint8_t>(colour);
      p[1] = static_cast<uint8_t>(colour >> 8);
      p[2] = static_cast<uint8_t>(colour >> 16);
    }
}

}  // namespace

TextPreviewError RenderFontSheet(const Font& font, int scale, bool plain, RgbImage& image, TextPreviewFacts& facts) {
  const int64_t count = std::max<int64_t>(static_cast<int64_t>(font.glyphs.size()), 1);
  const int64_t rows = (count + kFontSheetColumns - 1) / kFontSheetColumns;
  // As the editor draws: a margin, each pixel a box, glyphs a pixel apart; plain: pixels side by side.
  const int64_t box = plain ? scale : int64_t{kPixelBoxSize} * scale;
  const int64_t margin = plain ? 0 : int64_t{kSheetMargin} * scale;
  const int64_t gap = plain ? 0 : scale;
  const int64_t pitch_x = font.cell.width * box + gap, pitch_y = font.cell.height * box + gap;
  const int64_t width = 2 * margin + kFontSheetColumns * pitch_x - gap;
  const int64_t height = 2 * margin + rows * pitch_y - gap;
  const TextPreviewError error = CheckSize(width, height, facts);
  if (error != TextPreviewError::kNone) return error;
  RgbImage drawn = Filled(width, height, plain ? 0xFFFFFF : kBackgroundColour);
  for (size_t n = 0; n < font.glyphs.size(); ++n) {
    const int64_t left = margin + static_cast<int64_t>(n % kFontSheetColumns) * pitch_x;
    const int64_t top = margin + static_cast<int64_t>(n / kFontSheetColumns) * pitch_y;
    for (int y = 0; y < font.cell.height; ++y)
      for (int x = 0; x < font.cell.width; ++x) {
        const bool on = GlyphPixel(font, font.glyphs[n], x, y);
        if (plain && !on) continue;
        Square(drawn, left + x * box, top + y * box, static_cast<int>(box),
               on ? (plain ? 0x000000 : kPixelOnColour) : kPixelOffColour);
      }
  }
  image = std::move(drawn);
  return TextPreviewError::kNone;
}

TextPreviewError RenderFontText(const Font& font, std::string_view text, int scale, RgbImage& image,
                                TextPreviewFacts& facts) {
  facts = {};
  const std::vector<CharacterGlyph> index = CharacterIndex(font);
  // Each line's glyphs, all of them found before any pixel is drawn.
  std::vector<std::vector<const Glyph*>> lines(1);
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    uint32_t character = 0;
    if (!DecodeUtf8(text, at, character)) {
      facts.offset = start;
      return TextPreviewError::kNotUtf8;
    }
    if (character == '\n') {
      lines.emplace_back();
      continue;
    }
    const Glyph* glyph = GlyphOfCharacter(index, character);
    if (glyph == nullptr) {
      facts.code = character;
      facts.offset = start;
      return TextPreviewError::kMissingGlyph;
    }
    lines.back().push_back(glyph);
  }
  const auto advance = [&](const Glyph* glyph) { return font.own_advances ? glyph->advance : font.cell.width; };
  int64_t widest = 0;
  bool any = false;
  for (const std::vector<const Glyph*>& line : lines) {
    int64_t pen = 0;
    for (const Glyph* glyph : line) pen += advance(glyph);
    widest = std::max(widest, pen);
    any = any || !line.empty();
  }
  facts.width = widest * scale;
  facts.height = static_cast<int64_t>(lines.size()) * font.cell.height * scale;
  if (!any || widest <= 0) return TextPreviewError::kNothing;
  const TextPreviewError error = CheckSize(facts.width, facts.height, facts);
  if (error != TextPreviewError::kNone) return error;
  RgbImage drawn = Filled(facts.width, facts.height, kPixelOffColour);
  for (size_t line = 0; line < lines.size(); ++line) {
    int64_t pen = 0;
    const int64_t top = static_cast<int64_t>(line) * font.cell.height;
    for (const Glyph* glyph : lines[line]) {
      for (int y = 0; y < font.cell.height; ++y)
        for (int x = 0; x < font.cell.width; ++x)
          if (GlyphPixel(font, *glyph, x, y))
            Square(drawn, (pen - font.origin + x) * scale, (top + y) * scale, scale, kPixelOnColour);
      pen += advance(glyph);
    }
  }
  image = std::move(drawn);
  return TextPreviewError::kNone;
}
