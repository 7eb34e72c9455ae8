// Fonts read through FreeType: TrueType, OpenType (CFF and bitmap-only), PCF
// (gzip-compressed too), BDF, Windows .fon and .fnt, WOFF. What each face of
// a file holds, and the glyphs of codes 0..127 of one face at one size as
// 1-bit bitmaps. The work is done by FreeType in its own library module
// (library_module.h, edges/freetype_module), which only from-font and info load.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/glyphs/code_table.h"
#include "convert/glyphs/font.h"

struct FontStrike {
  int ppem = 0;    // pixels per em, what --size picks
  int height = 0;  // the cell's height, which a Windows font's may exceed
};

struct FontFaceFacts {
  std::string format;  // FreeType's name of it: TrueType, CFF, PCF, BDF, Windows FNT
  std::string family, style;
  int64_t glyph_count = 0;
  bool scalable = false;
  std::vector<FontStrike> strikes;
  std::vector<std::string> charmaps;  // "Unicode", "Apple Roman", ..., each once
  bool unicode = false;               // one of them is Unicode
};

// One glyph as FreeType renders it, kept only where it can meet the cell: the
// piece `left` pixels right of the origin, its top row `top` rows above the
// baseline, ink row by row (1 for a set pixel). The whole glyph's bitmap is
// `box_width` x `box_rows`; `cut` says it has ink beyond the piece.
struct FontBitmap {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> ink;
  int64_t box_width = 0, box_rows = 0;
  bool cut = false;
};

inline constexpr int kFontCodes = 256;
inline constexpr int kFontCellPixels = 8;

// The cell a glyph is kept in: columns 0..width-1 right of the origin and
// `height` rows, the top one `top_up` rows above the baseline (0: the row
// just above it), or the face's ascent less one at the size drawn when
// `from_ascent`. A whole font's cell of width 0 is the face's own at the size.
struct FontCell {
  bool from_ascent = true;
  int top_up = 0;
  int width = kFontCellPixels, height = kFontCellPixels;
};

struct FontGlyphs {
  int64_t ascent = 0;           // rows above the baseline at this size
  std::string charmap;          // the charmap the codes went through when none is Unicode
  std::bitset<kFontCodes> found;  // the code has a glyph
  std::array<FontBitmap, kFontCodes> glyphs;
};

// How many faces info and --face's message list at the most.
inline constexpr int64_t kFacesListed = 16;

// The facts of faces `first` to `first + most - 1` of the font, those it has,
// and how many faces it has, as its header says: only the faces asked for are
// opened, since each open of a collection's face costs more the more faces it
// lists. False with `problem` holding FreeType's reason in words.
bool ReadFontFaces(std::string_view bytes, int64_t first, int64_t most, std::vector<FontFaceFacts>& faces,
                   int64_t& count, std::string& problem);

// Face `face`'s glyphs of codes 0..count-1, each the glyph of the code's
// character in `characters` through its Unicode charmap (or of the code
// itself through its first charmap when it has none): strike number `strike` when it is 0 or
// more, or else the outline at `ppem` pixels per em, rendered monochrome and
// hinted as a display shows it, each kept as its piece in `cell`. A glyph
// whose box, read from its outline before it is drawn, is far larger than
// the cell is drawn into the cell alone and counted as cut.
bool RenderFontGlyphs(std::string_view bytes, int face, int strike, int ppem, const FontCell& cell,
                      const CodeTable& characters, int count, FontGlyphs& glyphs, std::string& problem);

// One glyph of a whole face: its code in the charmap taken, the pixels its
// pen moves on (hinted), and its piece in the cell.
struct FontCodeGlyph {
  uint32_t code = 0;
  int advance = 0;
  FontBitmap bitmap;
};

// Every glyph that the face's charmap reaches, at one size.
struct FontWholeGlyphs {
  int ascent = 0;       // rows above the baseline at this size
  int cell_width = 0, cell_height = 0;  // the cell to keep the glyphs in
  int origin = 0;       // the pen's column in it, right of the ink furthest left of a pen
  int64_t codes = 0;    // the glyphs there are to draw; none was drawn when there are more than `most`
  bool too_many_pixels = false;  // the glyphs' boxes passed `most_pixels`: none was kept
  std::string charmap;  // the charmap the codes went through when none is Unicode
  std::vector<FontCodeGlyph> glyphs;  // in rising code order
};

// RenderFontGlyphs of every code of the charmap (or only those of `only`, in
// rising order, when it is not null), each kept as its own box (a piece
// `left` pixels right of its pen), with advances and the size's metrics, and
// the cell to put them in: `cell` with the pen as far right as ink left of
// a pen needs (at most its last column), or of width 0, the face's own at
// the size: its ascent + descent high, and wide enough from that pen column
// for the widest advance and the ink furthest right. A cell beyond
// kMaxCellPixels draws nothing: the caller refuses it.
// More glyphs than `most_pixels` pixels of the cell in all, or more than
// `most_glyphs`, draws nothing, as do boxes of more than `most_pixels`
// pixels in all: the caller refuses it.
bool RenderWholeFont(std::string_view bytes, int face, int strike, int ppem, const FontCell& cell,
                     const std::vector<uint32_t>* only, int64_t most_pixels, int64_t most_glyphs,
                     FontWholeGlyphs& glyphs, std::string& problem);
