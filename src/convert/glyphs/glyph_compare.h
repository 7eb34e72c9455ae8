// Comparing two fonts glyph by glyph, for the check that an export still
// matches its font.
#pragma once

#include <vector>

#include "editor/glyph_sheet.h"

// The numbers (0..127, ascending) of the glyphs whose bytes differ.
std::vector<int> DifferingGlyphs(const GlyphSheet& a, const GlyphSheet& b);
