// A glyph's ink put into its cell (8 x 8 unless --cell says) on the font's
// common baseline, the same way for every font read (BDF, the fonts read
// through FreeType, any font put into another cell): which row a pixel lands
// on, and what happens to ink that leaves the cell.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/glyphs/font.h"
#include "convert/glyphs/two_sheets.h"

enum class CellPlace {
  kTop,       // the font's ascent at row 0: the top of its bounding box on the top row
  kBaseline,  // the baseline under pixel row 6 of 8 (BaselineAscent): row 7 is the one descender row
};

// The rows above the baseline of a cell `height` high placed kBaseline: all
// but one row in eight (7 of 8, 14 of 16), the rest for descenders.
inline int BaselineAscent(int height) { return height - height / 8; }

using CodeSet = std::bitset<kTwoSheetCodes>;

// Where ink leaves the cell; a clipped font keeps what falls inside.
struct CellFit {
  CellPlace place = CellPlace::kTop;
  bool clip = false;
  CellSize cell;               // the cell the ink goes into
  int origin = 0;              // the pen's column in it
  int64_t ascent = 0;          // the font's rows above its baseline (kTop)
  int64_t first_outside = -1;  // the first code placed with ink outside the cell
  CodeSet cut;                 // every code 0..255 with ink outside the cell
  std::vector<int64_t> cut_codes;  // every code with ink outside the cell, in the order met
};

// The cell column and row of ink `x` pixels right of the glyph's pen and
// `up` rows above the baseline (0: the row just above it); false when it
// falls outside the cell.
bool CellPixel(const CellFit& fit, int64_t x, int64_t up, int& column, int& row);

// Records that `code` has ink outside the cell.
void NoteOutside(CellFit& fit, int64_t code);

// The ascent of the font that `fit` fills: the source's for kTop, the cell's
// BaselineAscent for kBaseline.
int PlacedAscent(const CellFit& fit);

// The codes cut, as "103 (0x67 'g'), 106 (0x6A 'j')", for the note of a clipped font.
std::string CutGlyphs(const CodeSet& cut);

// "with its baseline under row 6" or "at the top", for the messages.
std::string CellPlaceWords(CellPlace place);
// The same in a cell of any height: "with its baseline under row 13".
std::string CellPlaceWords(CellPlace place, CellSize cell);

// The note of a font taken with --clip: "clipped to the 8 x 8 cell placed ...,
// ink cut from ...".
std::string ClippedWords(CellPlace place, const CodeSet& cut);
// The same for any cell and any codes (the first few of fit.cut_codes named).
std::string ClippedWords(const CellFit& fit);

// "the glyph of code 66 (0x42 'B')", or of "the glyph without a code".
std::string GlyphCodeWords(int64_t code);

// Every glyph of `from` put into `fit.cell` by `fit.place` (kTop: row for
// row; kBaseline: its baseline onto the cell's), ink outside the cell noted
// in `fit` and left out; advances and characters kept.
Font PlaceFont(const Font& from, CellFit& fit);
