// A font of 256 glyphs as the converter holds it: two of the editor's sheets,
// the lower one for codes 0..127 and the upper one for codes 128..255. The
// editor edits each of them as the ordinary font file it is.
#pragma once

#include "convert/glyphs/glyph_layout.h"
#include "editor/glyph_sheet.h"

inline constexpr int kTwoSheetCodes = 2 * kGlyphCount;  // 256

struct TwoSheets {
  GlyphSheet lower;
  GlyphSheet upper;
};

// The sheet that holds code 0..255, and the glyph number within it.
inline const GlyphSheet& SheetOfCode(const TwoSheets& font, int code) {
  return code < kGlyphCount ? font.lower : font.upper;
}
inline GlyphSheet& SheetOfCode(TwoSheets& font, int code) {
  return code < kGlyphCount ? font.lower : font.upper;
}

inline bool CodePixel(const TwoSheets& font, int code, int x, int y) {
  return GlyphPixel(SheetOfCode(font, code), code % kGlyphCount, x, y);
}
inline void SetCodePixel(TwoSheets& font, int code, int x, int y, bool on) {
  SetGlyphPixel(SheetOfCode(font, code), code % kGlyphCount, x, y, on);
}

inline GlyphBytes CodeToBytes(const TwoSheets& font, int code, GlyphLayout layout) {
  return GlyphToBytes(SheetOfCode(font, code), code % kGlyphCount, layout);
}
inline void CodeFromBytes(TwoSheets& font, int code, GlyphLayout layout, const GlyphBytes& bytes) {
  GlyphFromBytes(SheetOfCode(font, code), code % kGlyphCount, layout, bytes);
}

// Codes 0..count-1 of `from` into `to`; its other codes stay as they are.
inline void CopyCodes(const TwoSheets& from, int count, TwoSheets& to) {
  for (int code = 0; code < count; ++code) {
    CodeFromBytes(to, code, GlyphLayout::kColumns, CodeToBytes(from, code, GlyphLayout::kColumns));
  }
}
