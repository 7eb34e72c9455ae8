#include "convert/glyphs/ink_box.h"

#include <algorithm>

#include "convert/glyphs/font.h"
#include "convert/glyphs/glyph_layout.h"

namespace {

template <typename Pixel>
InkBox InkBoxOfPixels(int width, int height, Pixel on) {
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (on(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {false, left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

InkBox InkBoxOf(const GlyphSheet& sheet, int glyph) {
  return InkBoxOfPixels(kGlyphPixels, kGlyphPixels, [&](int x, int y) { return GlyphPixel(sheet, glyph, x, y); });
}

InkBox InkBoxOf(const Font& font, const Glyph& glyph) {
  return InkBoxOfPixels(font.cell.width, font.cell.height,
                        [&](int x, int y) { return GlyphPixel(font, glyph, x, y); });
}

int ProportionalAdvance(const InkBox& box, int spacing, int space_width) {
  return box.empty ? space_width : box.Right() + spacing;
}

InkBox FromPen(const Font& font, InkBox box) {
  box.left -= font.origin;
  return box;
}
