// One glyph as 8 bytes in the byte layouts of displays and toolchains, and
// its pixels by position. Glyph n is the sheet's glyph at column n mod 16,
// row n div 16, as in the font file.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "editor/glyph_sheet.h"

inline constexpr int kGlyphCount = kSheetColumns * kSheetRows;  // 128
inline constexpr int kGlyphPixels = 8;  // a glyph's width and height

// A set of glyph numbers.
using GlyphSet = std::bitset<kGlyphCount>;

enum class GlyphLayout {
  kColumns,     // byte k is pixel column k, bit 0 the top pixel (the font file's own)
  kColumnsMsb,  // byte k is pixel column k, bit 7 the top pixel
  kRows,        // byte k is pixel row k, bit 7 the leftmost pixel
  kRowsLsb,     // byte k is pixel row k, bit 0 the leftmost pixel
};

using GlyphBytes = std::array<uint8_t, kGlyphBytes>;

// Pixel x (column, 0 left) and y (row, 0 top) of glyph n; all three 0..7 / 0..127.
bool GlyphPixel(const GlyphSheet& sheet, int glyph, int x, int y);
void SetGlyphPixel(GlyphSheet& sheet, int glyph, int x, int y, bool on);

GlyphBytes GlyphToBytes(const GlyphSheet& sheet, int glyph, GlyphLayout layout);
void GlyphFromBytes(GlyphSheet& sheet, int glyph, GlyphLayout layout, const GlyphBytes& bytes);

// The layouts by name, one row each; the first is the default.
struct LayoutInfo {
  std::string_view name;
  GlyphLayout layout;
  std::string_view meaning;  // for --help and the manual
};

std::span<const LayoutInfo> GlyphLayouts();

// Null for an unknown name.
const LayoutInfo* FindLayout(std::string_view name);
std::string_view LayoutName(GlyphLayout layout);

// "a, b, c": every name of the table, for messages.
std::string LayoutNames();
