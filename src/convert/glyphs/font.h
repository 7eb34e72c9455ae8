// A font as the converter holds it, whatever its source: glyphs in a common
// cell of W x H pixels, each with its pixels, the pixels its pen moves on,
// and what it stands for (a code, the characters the source says), on the
// font's baseline. The editor's 8 x 8 sheets are one such font (FontOfSheets).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/glyphs/code_table.h"
#include "convert/glyphs/two_sheets.h"

inline constexpr int kMaxCellPixels = 255;  // a cell's width and height, each

struct CellSize {
  int width = kGlyphPixels;
  int height = kGlyphPixels;
  bool operator==(const CellSize&) const = default;
};

// "8 x 16".
std::string CellWords(CellSize cell);

// Whether a cell is one the converter holds: 1 to kMaxCellPixels each way.
inline bool IsCellSize(CellSize cell) {
  return cell.width >= 1 && cell.width <= kMaxCellPixels && cell.height >= 1 && cell.height <= kMaxCellPixels;
}

struct Glyph {
  int64_t code = -1;  // its number in the source: a position, an ENCODING, a byte; -1: none
  std::vector<uint32_t> characters;  // the Unicode characters it draws, where the source says
  int advance = 0;    // the pixels the pen moves on after it
  std::vector<uint8_t> pixels;  // cell width x height, row after row from the top; 1 on
};

struct Font {
  CellSize cell;
  int ascent = kGlyphPixels;  // cell rows above the baseline: the baseline lies under row ascent - 1
  bool own_advances = false;  // the advances are the source's (DWIDTH, FreeType's), not the cell's width
  // The pen's column in the cell: ink left of a glyph's pen (a negative left
  // bearing, FreeType's 'j') lies in the columns before it. 0 for most sources.
  int origin = 0;
  std::vector<Glyph> glyphs;  // in rising code order, no code twice (codes of -1 last)
  int Descent() const { return cell.height - ascent; }
};

// Whether a source's code can stand for a Unicode character: 0..U+10FFFF
// but the surrogates, which a PSF's UTF-8 table cannot hold.
inline bool IsUnicodeCharacter(int64_t code) { return code >= 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

// The most pixels (a byte each) of all glyphs of a font held at once, and the
// most glyphs: far beyond Unifont's 57,000 glyphs of 16 x 16, and a bound on
// what a hostile file (a million tiny BDF glyphs in a box of 255 x 255) costs.
inline constexpr int64_t kMaxFontPixels = int64_t{1} << 27;
inline constexpr int64_t kMaxFontGlyphs = int64_t{1} << 20;
inline bool FontFits(int64_t glyphs, CellSize cell) {
  return glyphs <= kMaxFontGlyphs && glyphs * cell.width * cell.height <= kMaxFontPixels;
}
// "more than 134217728 pixels in all (the font's 300000 glyphs of 20 x 30)".
std::string FontTooLargeWords(int64_t glyphs, CellSize cell);

// Gives each glyph that says no character its code's character in
// `characters` (codes 0..255), where the code has one.
void AddCodeCharacters(Font& font, const CodeTable& characters);

// A font of the same cell, baseline, pen column and advances as `font`, with no glyphs.
Font FontLike(const Font& font);

// The glyphs of `font` moved so that its pen lies at column `origin` of the
// same cell: an export holds offsets from the pen, and those of LVGL and
// MicroPython no pen column, so their readers put the pen where the ink needs
// it, not always where the font had it. The codes of the glyphs whose ink
// would leave the cell, left where they were, go into `unmoved`.
Font AtPenColumn(const Font& font, int origin, std::vector<int64_t>& unmoved);

// A glyph of the cell with no pixel on, advancing the cell's width.
Glyph EmptyGlyph(CellSize cell, int64_t code);

// Where pixel (x, y) of a glyph of `cell` lies in its pixels: row by row.
inline size_t PixelIndex(CellSize cell, int x, int y) {
  return static_cast<size_t>(y) * static_cast<size_t>(cell.width) + static_cast<size_t>(x);
}
inline bool GlyphPixel(const Font& font, const Glyph& glyph, int x, int y) {
  return glyph.pixels[PixelIndex(font.cell, x, y)] != 0;
}
inline void SetGlyphPixel(const Font& font, Glyph& glyph, int x, int y, bool on) {
  glyph.pixels[PixelIndex(font.cell, x, y)] = on ? 1 : 0;
}

// The glyph of `code`, found by halving (the glyphs are in code order); null
// when the font has none.
const Glyph* GlyphOfCode(const Font& font, int64_t code);
Glyph* GlyphOfCode(Font& font, int64_t code);

// Puts the glyphs in code order; of two glyphs of one code the first stays.
void SortByCode(Font& font);

// Every character the glyphs draw, each with the glyph that draws it (the
// first glyph where several do), in rising character order: the lookup by
// character for the outputs indexed by it.
struct CharacterGlyph {
  uint32_t character;
  const Glyph* glyph;
};
std::vector<CharacterGlyph> CharacterIndex(const Font& font);
// The glyph of `character` in such an index, or null.
const Glyph* GlyphOfCharacter(std::span<const CharacterGlyph> index, uint32_t character);

// Codes 0..count-1 of the editor's sheets (128 or 256) as an 8 x 8 font, code n
// standing for the character `characters` gives it.
Font FontOfSheets(const TwoSheets& sheets, int count, const CodeTable& characters);
// The glyphs of codes 0..255 of an 8 x 8 font into the sheets; other codes
// are left out, and of a smaller cell's glyphs the sheet's rest is off (the
// caller checks that the cell is no larger).
void SheetsOfFont(const Font& font, TwoSheets& sheets);

// A glyph's pixels as BitmapBytes(layout, W, H) bytes, and back; `bytes`
// holds at least that many.
std::vector<uint8_t> GlyphToBytes(const Font& font, const Glyph& glyph, GlyphLayout layout);
void GlyphFromBytes(const Font& font, Glyph& glyph, GlyphLayout layout, std::span<const uint8_t> bytes);

// The outputs indexed by code see a font as its glyphs of codes first..last,
// a code the font lacks as an empty glyph.
// The bytes of code's glyph, all 0 when the font has none.
std::vector<uint8_t> CodeBytes(const Font& font, int64_t code, GlyphLayout layout);
// Whether pixel (x, y) of code's glyph is on; off when the font has none.
bool CodePixel(const Font& font, int64_t code, int x, int y);
// A font of `cell` holding an empty glyph for each code first..last: what a
// reader of such an output fills in.
Font EmptyFont(CellSize cell, int64_t first, int64_t last);
