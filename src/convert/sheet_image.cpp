#include "convert/sheet_image.h"

#include <cstring>

#include "editor/sheet_render.h"

RgbImage RenderSheetImage(const GlyphSheet& sheet, int scale) {
  const size_t canvas_line = static_cast<size_t>(kCanvasWidth) * 3;
  std::vector<uint8_t> canvas = RenderCanvasImage(sheet, -1, -1);
  if (scale == 1) return {kCanvasWidth, kCanvasHeight, std::move(canvas)};

  RgbImage image{kCanvasWidth * scale, kCanvasHeight * scale, {}};
  const size_t line = static_cast<size_t>(image.width) * 3;
  image.pixels.resize(line * image.height);
  for (int y = 0; y < kCanvasHeight; ++y) {
    // Widen one canvas line, then repeat it `scale` times.
    const uint8_t* from = &canvas[canvas_line * y];
    uint8_t* first = &image.pixels[line * y * scale];
    for (int x = 0; x < kCanvasWidth; ++x)
      for (int i = 0; i < scale; ++i) std::memcpy(first + 3 * (x * scale + i), from + 3 * x, 3);
    for (int i = 1; i < scale; ++i) std::memcpy(first + line * i, first, line);
  }
  return image;
}
