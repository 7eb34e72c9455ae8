#include "convert/glyphs/ink_box.h"

#include <algorithm>

#include "convert/glyphs/glyph_layout.h"

InkBox InkBoxOf(const GlyphSheet& sheet, int glyph) {
  int left = kGlyphPixels, right = -1, top = kGlyphPixels, bottom = -1;
  for (int x = 0; x < kGlyphPixels; ++x)
    for (int y = 0; y < kGlyphPixels; ++y)
      if (GlyphPixel(sheet, glyph, x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {false, left, top, right - left + 1, bottom - top + 1};
}

int ProportionalAdvance(const InkBox& box, int spacing, int space_width) {
  return box.empty ? space_width : box.Right() + spacing;
}
