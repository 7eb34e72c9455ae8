#include "editor/sheet_render.h"

#include <algorithm>
#include <cstring>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb ToRgb(uint32_t colour) {
  return {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
          static_cast<uint8_t>(colour >> 16)};
}

inline uint8_t* Put(uint8_t* p, Rgb c, int count) {
  for (int i = 0; i < count; ++i, p += 3) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  return p;
}

bool IsHighlighted(int column, int row, int32_t highlight_column, int32_t highlight_row) {
  return column == highlight_column && row == highlight_row;
}

// One pixel square's width of canvas line in each colour, copied as a block.
struct SquareLines {
  uint8_t on[kPixelBoxSize * 3], off[kPixelBoxSize * 3], lit[kPixelBoxSize * 3];
};

const SquareLines& Squares() {
  static const SquareLines squares = [] {
    SquareLines s;
    Put(s.on, ToRgb(kPixelOnColour), kPixelBoxSize);
    Put(s.off, ToRgb(kPixelOffColour), kPixelBoxSize);
    Put(s.lit, ToRgb(kHighlightColour), kPixelBoxSize);
    return s;
  }();
  return squares;
}

// One canvas line through pixel row `bit` of glyph (column, row): 32 pixels.
uint8_t* PutGlyphLine(uint8_t* p, const GlyphSheet& sheet, int column, int row, int bit,
                      bool highlighted) {
  const SquareLines& squares = Squares();
  const uint8_t* off = highlighted ? squares.lit : squares.off;
  for (int k = 0; k <= SheetBound(sheet, 3); ++k, p += sizeof squares.on)
    std::memcpy(p, (sheet.bytes[column][row][k] >> bit) & 1 ? squares.on : off, sizeof squares.on);
  return p;
}

// Writes the 4 canvas lines of each pixel row of one glyph.
void PaintGlyph(const GlyphSheet& sheet, int column, int row, bool highlighted,
                const PixelImage& image) {
  for (int bit = 0; bit < 8; ++bit) {
    const int y = GlyphTop(row) + kPixelBoxSize * bit;
    uint8_t* first = image.pixels + static_cast<size_t>(y) * image.rowstride + GlyphLeft(column) * 3;
    PutGlyphLine(first, sheet, column, row, bit, highlighted);
    for (int i = 1; i < kPixelBoxSize; ++i)
      std::memcpy(first + static_cast<size_t>(i) * image.rowstride, first, kGlyphSide * 3);
  }
}

void RememberSheet(const GlyphSheet& sheet, int32_t hc, int32_t hr, SheetPaintState& state) {
  state.valid = true;
  state.drawn = sheet;
  for (int c = 0; c < kSheetColumns; ++c)
    for (int r = 0; r < kSheetRows; ++r) state.highlighted[c][r] = IsHighlighted(c, r, hc, hr);
}

}  // namespace

void RenderSheet(const GlyphSheet& sheet, int32_t hc, int32_t hr, const PixelImage& image,
                 SheetPaintState& state) {
  const Rgb background = ToRgb(kBackgroundColour);
  const size_t line_bytes = static_cast<size_t>(kCanvasWidth) * 3;
  uint8_t* background_line = image.pixels;  // row 0 lies in the top margin
  Put(background_line, background, kCanvasWidth);
  auto line = [&](int y) { return image.pixels + static_cast<size_t>(y) * image.rowstride; };

  int y = 1;
  for (int row = 0; row <= SheetBound(sheet, 2); ++row) {
    for (; y < GlyphTop(row); ++y) std::memcpy(line(y), background_line, line_bytes);
    for (int bit = 0; bit < 8; ++bit) {
      // Compose one full canvas line, then repeat it for the square's height.
      uint8_t* p = line(y);
      p = Put(p, background, kSheetMargin);
      for (int column = 0; column <= SheetBound(sheet, 1); ++column) {
        p = PutGlyphLine(p, sheet, column, row, bit, IsHighlighted(column, row, hc, hr));
        if (column < SheetBound(sheet, 1)) p = Put(p, background, kGlyphPitch - kGlyphSide);
      }
      Put(p, background, static_cast<int>(line(y) + line_bytes - p) / 3);
      for (int i = 1; i < kPixelBoxSize; ++i) std::memcpy(line(y + i), line(y), line_bytes);
      y += kPixelBoxSize;
    }
  }
  for (; y < kCanvasHeight; ++y) std::memcpy(line(y), background_line, line_bytes);
  RememberSheet(sheet, hc, hr, state);
}

std::vector<uint8_t> RenderCanvasImage(const GlyphSheet& sheet, int32_t hc, int32_t hr) {
  std::vector<uint8_t> pixels(size_t{kCanvasWidth} * kCanvasHeight * 3);
  SheetPaintState state;
  RenderSheet(sheet, hc, hr, {pixels.data(), kCanvasWidth, kCanvasHeight, kCanvasWidth * 3}, state);
  return pixels;
}

PixelRect RenderSheetChanges(const GlyphSheet& sheet, int32_t hc, int32_t hr,
                             const PixelImage& image, SheetPaintState& state) {
  if (!state.valid) {
    RenderSheet(sheet, hc, hr, image, state);
    return {0, 0, kCanvasWidth, kCanvasHeight};
  }
  int left = kCanvasWidth, top = kCanvasHeight, right = 0, bottom = 0;
  for (int c = 0; c <= SheetBound(sheet, 1); ++c) {
    for (int r = 0; r <= SheetBound(sheet, 2); ++r) {
      const bool highlighted = IsHighlighted(c, r, hc, hr);
      if (highlighted == state.highlighted[c][r] &&
          std::memcmp(sheet.bytes[c][r], state.drawn.bytes[c][r], kGlyphBytes) == 0)
        continue;
      PaintGlyph(sheet, c, r, highlighted, image);
      state.highlighted[c][r] = highlighted;
      std::memcpy(state.drawn.bytes[c][r], sheet.bytes[c][r], kGlyphBytes);
      left = std::min(left, GlyphLeft(c));
      top = std::min(top, GlyphTop(r));
      right = std::max(right, GlyphLeft(c) + kGlyphSide);
      bottom = std::max(bottom, GlyphTop(r) + kGlyphSide);
    }
  }
  if (right == 0) return {};
  return {left, top, right - left, bottom - top};
}
