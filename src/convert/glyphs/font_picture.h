// Pictures of a font of any cell: its sheet, 16 glyphs across in glyph
// order as the editor draws its own (each font pixel a square, glyphs a
// background pixel apart), or plain (black on white, no margins); and text
// drawn with it, each character's glyph at the pen, the pen moving on by the
// glyph's advance, each line as tall as the cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/glyphs/font.h"
#include "convert/glyphs/rgb_image.h"
#include "convert/glyphs/text_preview.h"

inline constexpr int kFontSheetColumns = 16;

// The sheet of every glyph; kTooLarge or kTooWide (with the size in `facts`)
// for a picture beyond the limits of text_preview.h. `image` is changed only on kNone.
TextPreviewError RenderFontSheet(const Font& font, int scale, bool plain, RgbImage& image,
                                 TextPreviewFacts& facts);

// The lines of UTF-8 `text` (split at '\n'), each character drawn by the glyph
// the font has for it at its pen (ink left of the first pen or right of the
// last advance falls outside), the picture as wide as the longest line's advances.
// kNotUtf8, kNothing, kTooLarge, kTooWide as RenderCodeLines; kMissingGlyph for a
// character the font lacks (in facts.code, at facts.offset).
TextPreviewError RenderFontText(const Font& font, std::string_view text, int scale, RgbImage& image,
                                TextPreviewFacts& facts);
