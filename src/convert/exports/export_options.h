// What an export is asked for besides its format: the layout of a glyph's
// bytes, the glyphs it holds, a name and comments.
#pragma once

#include <string>

#include "convert/glyphs/glyph_layout.h"

struct ExportOptions {
  GlyphLayout layout = GlyphLayout::kColumns;
  int first = 0;               // the glyphs first..last, both included
  int last = kGlyphCount - 1;
  std::string name;            // the label or array name; empty: none (C: "font")
  bool comments = false;       // each glyph ends with its number and character
  int Count() const { return last - first + 1; }
};
