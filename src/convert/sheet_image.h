// The whole sheet as the editor's canvas draws it with no glyph highlighted,
// every canvas pixel enlarged to a square of `scale` x `scale`.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/glyph_sheet.h"

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // R, G, B; rows of 3 * width bytes, top row first
};

RgbImage RenderSheetImage(const GlyphSheet& sheet, int scale);
