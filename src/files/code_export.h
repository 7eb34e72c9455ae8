// The code export text: one assembler data line per glyph, "  dt  " and the
// glyph's eight bytes as 0xHH, in glyph-number order (glyph row outermost).
#pragma once

#include <string>

#include "editor/glyph_sheet.h"

// The whole export: 128 lines of 52 characters, each ending in one LF, nothing
// before or after; 6784 bytes.
std::string FormatCodeExport(const GlyphSheet& sheet);
