// Rendering of the glyph sheet into an RGB pixel buffer: every glyph pixel a
// 4 x 4 square, glyphs 33 pixels apart, at most one glyph highlighted.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/glyph_sheet.h"

inline constexpr int kCanvasWidth = 536;
inline constexpr int kCanvasHeight = 272;
inline constexpr int kSheetMargin = 4;   // x and y of glyph (0, 0)
inline constexpr int kPixelBoxSize = 4;  // side of one glyph pixel's square
inline constexpr int kGlyphPitch = 33;   // 32 pixels of glyph, 1 of background
inline constexpr int kGlyphSide = kGlyphBytes * kPixelBoxSize;

// Colours as R + 256 G + 65536 B.
inline constexpr uint32_t kBackgroundColour = 0xF2F2F2;
inline constexpr uint32_t kPixelOffColour = 0x288720;
inline constexpr uint32_t kHighlightColour = 0xA7E7A2;
inline constexpr uint32_t kPixelOnColour = 0x000000;

// An RGB image, 3 bytes a pixel (R, G, B), rows `rowstride` bytes apart.
struct PixelImage {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int rowstride = 0;
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// What each glyph looked like when it was last painted into the image, so that
// a later paint can skip the glyphs whose appearance did not change.
struct SheetPaintState {
  bool valid = false;
  GlyphSheet drawn;
  bool highlighted[kSheetColumns][kSheetRows] = {};
};

// The top-left corner of glyph (column, row) on the canvas.
inline int GlyphLeft(int column) { return kSheetMargin + kGlyphPitch * column; }
inline int GlyphTop(int row) { return kSheetMargin + kGlyphPitch * row; }

// Repaints the whole image (kCanvasWidth x kCanvasHeight) from the sheet.
// A highlight that names no glyph highlights nothing.
void RenderSheet(const GlyphSheet& sheet, int32_t highlight_column, int32_t highlight_row,
                 const PixelImage& image, SheetPaintState& state);

// The whole canvas image for the sheet in a buffer of its own, rows packed
// (3 * kCanvasWidth bytes each): what the canvas shows.
std::vector<uint8_t> RenderCanvasImage(const GlyphSheet& sheet, int32_t highlight_column,
                                       int32_t highlight_row);

// Paints only the glyphs whose appearance differs from `state` (everything
// when the state is not valid) and returns the bounding box of what changed.
// The image ends up exactly as RenderSheet would leave it.
PixelRect RenderSheetChanges(const GlyphSheet& sheet, int32_t highlight_column,
                             int32_t highlight_row, const PixelImage& image,
                             SheetPaintState& state);
