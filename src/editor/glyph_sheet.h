// The font being edited: 16 x 8 glyphs of 8 x 8 pixels, one byte per pixel
// column, bit 0 the top pixel.
#pragma once

#include <cstdint>

inline constexpr int kSheetColumns = 16;
inline constexpr int kSheetRows = 8;
inline constexpr int kGlyphBytes = 8;
inline constexpr int kSheetSize = kSheetColumns * kSheetRows * kGlyphBytes;  // 1024

// Indexed [glyph column][glyph row][byte]; the byte index varies fastest.
struct GlyphSheet {
  uint8_t bytes[kSheetColumns][kSheetRows][kGlyphBytes] = {};
};

// (-1, -1) names no glyph.
struct GlyphCoord {
  int16_t column = -1;
  int16_t row = -1;
  bool operator==(const GlyphCoord&) const = default;
};

struct PixelCoord {
  int16_t byte = 0;
  int16_t bit = 0;
  bool operator==(const PixelCoord&) const = default;
};

inline constexpr GlyphCoord kNoGlyph{-1, -1};

// Highest index of dimension 1 (column), 2 (row) or 3 (byte): 15, 7, 7.
// Any other dimension gives -1. Inline: the drawing loops ask it often.
inline int32_t SheetBound(const GlyphSheet&, int dimension) {
  switch (dimension) {
    case 1: return kSheetColumns - 1;
    case 2: return kSheetRows - 1;
    case 3: return kGlyphBytes - 1;
    default: return -1;
  }
}

// Sets (set == 1) or clears (any other value) one pixel. False, with nothing
// changed, when a coordinate lies outside the sheet.
bool SetSheetPixel(GlyphSheet& sheet, uint8_t set, const GlyphCoord& glyph,
                   const PixelCoord& pixel);

// Every byte 0, without drawing.
void ZeroSheet(GlyphSheet& sheet);
