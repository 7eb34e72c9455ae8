// The smallest box around a glyph's ink, which the proportional outputs
// (gfx, to-bdf --proportional) cut each glyph to.
#pragma once

#include "editor/glyph_sheet.h"

struct Font;
struct Glyph;

struct InkBox {
  bool empty = true;  // no pixel on: the other fields are 0
  int left = 0, top = 0;     // the first column and row with ink
  int width = 0, height = 0;
  int Right() const { return left + width; }  // one past the last column with ink
};

InkBox InkBoxOf(const GlyphSheet& sheet, int glyph);
InkBox InkBoxOf(const Font& font, const Glyph& glyph);
// The same box with its left edge counted from the glyph's pen, not the cell's edge.
InkBox FromPen(const Font& font, InkBox box);

// The pixels a proportional font moves on after the glyph: its ink's right
// edge plus `spacing`, `space_width` for an empty glyph.
int ProportionalAdvance(const InkBox& box, int spacing, int space_width);
