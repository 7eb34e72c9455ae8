// A glyph's ink put into its 8 x 8 cell on the font's common baseline, the
// same way for every font read (BDF, and the fonts read through FreeType):
// which row a pixel lands on, and what happens to ink that leaves the cell.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "convert/glyphs/glyph_layout.h"

enum class CellPlace {
  kTop,       // the font's ascent at row 0: its highest ink on the top row
  kBaseline,  // the baseline under pixel row 6: row 7 is the one descender row
};

// Where ink leaves the cell; a clipped font keeps what falls inside.
struct CellFit {
  CellPlace place = CellPlace::kTop;
  bool clip = false;
  int64_t ascent = 0;          // the font's rows above its baseline (kTop)
  int64_t first_outside = -1;  // the first glyph placed with ink outside the cell
  std::bitset<kGlyphCount> cut;  // every glyph with ink outside the cell
};

// The cell row of a pixel `up` rows above the baseline (0: the row just
// above it); outside 0..7 when it leaves the cell.
int64_t CellRow(const CellFit& fit, int64_t up);

// Sets pixel `x` (from the glyph origin) `up` rows above the baseline of glyph
// `code` (0..127) when it falls inside the cell; otherwise records the glyph.
// True when the pixel was inside.
bool PlaceInk(GlyphSheet& sheet, CellFit& fit, int code, int64_t x, int64_t up);

// The glyphs cut, as "103 (0x67 'g'), 106 (0x6A 'j')", for the note of a clipped font.
std::string CutGlyphs(const std::bitset<kGlyphCount>& cut);

// "with its baseline under row 6" or "at the top", for the messages.
std::string CellPlaceWords(CellPlace place);
