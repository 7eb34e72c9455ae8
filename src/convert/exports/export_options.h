// What an export is asked for besides its format: the layout of a glyph's
// bytes, the glyphs it holds, a name and comments, and the spacing of the
// proportional formats.
#pragma once

#include <string>

#include "convert/glyphs/glyph_layout.h"

struct ExportOptions {
  GlyphLayout layout = GlyphLayout::kColumns;
  int first = 0;               // the glyphs first..last, both included
  int last = kGlyphCount - 1;
  std::string name;            // the label or array name; empty: none (C: "font")
  bool comments = false;       // each glyph ends with its number and character
  // The glyphs of codes 128..255, for the formats whose table always holds
  // 256 (glcdfont); null: those glyphs are empty.
  const GlyphSheet* upper = nullptr;
  // gfx: the pixels after a glyph's ink, the advance of an empty glyph, and
  // every advance 8 with `monospace`.
  int spacing = 1;
  int space_width = 3;
  bool monospace = false;
  int Count() const { return last - first + 1; }
};
