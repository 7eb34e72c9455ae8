// Reading any bytes as a font through FreeType's module, as from-font and
// info do: the faces' facts, then one face's glyphs at a size drawn and kept
// as their pieces in the cell, and placed by the cell check. The first byte
// picks the size and placement, the second the face. Either a refusal with
// FreeType's words, or every glyph's piece inside the cell, its ink as large
// as the piece, and the cut glyphs exactly those the cell check names; and
// the whole face at its own cell (CheckWholeFont).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "convert/edges/font_faces.h"
#include "convert/fonts/drawn_font.h"

// The module's functions, declared as font_faces.h declares what forwards to them.
extern "C" decltype(ReadFontFaces) glimmerdot_read_font_faces;
extern "C" decltype(RenderFontGlyphs) glimmerdot_render_font_glyphs;
extern "C" decltype(RenderWholeFont) glimmerdot_render_whole_font;

namespace {

// The whole face at its own cell, as export and to-bdf read it: each glyph
// kept as its box, and the cell (when it is one) holds the ink of every
// glyph drawn whole from the pen's column on.
void CheckWholeFont(std::string_view bytes, int face_index, const FontSize& size, CellPlace place) {
  FontWholeGlyphs whole;
  std::string problem;
  if (!glimmerdot_render_whole_font(bytes, face_index, size.strike, size.ppem, CellOf(place, {0, 0}), nullptr,
                                    int64_t{1} << 22, int64_t{1} << 14, whole, problem)) {
    if (problem.empty()) std::abort();
    return;
  }
  if (whole.origin < 0 || (whole.too_many_pixels && !whole.glyphs.empty())) std::abort();
  const bool cell = IsCellSize({whole.cell_width, whole.cell_height});
  for (const FontCodeGlyph& glyph : whole.glyphs) {
    const FontBitmap& bitmap = glyph.bitmap;
    if (bitmap.width < 0 || bitmap.rows < 0 ||
        bitmap.ink.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.rows))
      std::abort();
    if (!cell || bitmap.cut) continue;
    for (int y = 0; y < bitmap.rows; ++y)
      for (int x = 0; x < bitmap.width; ++x) {
        const int64_t column = int64_t{whole.origin} + bitmap.left + x;
        if (bitmap.ink[static_cast<size_t>(y * bitmap.width + x)] != 0 && (column < 0 || column >= whole.cell_width))
          std::abort();
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int ppem = 1 + data[0] % 24;
  const CellPlace place = data[0] & 0x80 ? CellPlace::kBaseline : CellPlace::kTop;
  const int face_index = data[1] % 4;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  std::vector<FontFaceFacts> faces;
  int64_t count = 0;
  std::string problem;
  if (!glimmerdot_read_font_faces(bytes, face_index, 1, faces, count, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  if (count < 1 || faces.size() > 1 || (faces.empty() != (face_index >= count))) std::abort();
  if (faces.empty() || faces[0].glyph_count == 0) return 0;
  FontSize font_size;
  if (ChooseFontSize(faces[0], ppem, font_size) != FontSizeError::kNone) return 0;

  CheckWholeFont(bytes, face_index, font_size, place);

  FontGlyphs glyphs;
  // Every code 0..255 by its ISO-8859-1 character, as from-font --upper-out takes them.
  if (!glimmerdot_render_font_glyphs(bytes, face_index, font_size.strike, font_size.ppem, CellOf(place),
                                     Latin1Codes(), kFontCodes, glyphs, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  CellFit fit;
  fit.place = place;
  fit.ascent = glyphs.ascent;
  CodeSet cut;
  for (int code = 0; code < kFontCodes; ++code) {
    if (!glyphs.found[static_cast<size_t>(code)]) continue;
    const FontBitmap& bitmap = glyphs.glyphs[static_cast<size_t>(code)];
    if (bitmap.width != kFontCellPixels || bitmap.rows != kFontCellPixels || bitmap.ink.size() != 64) std::abort();
    if (bitmap.box_width < 0 || bitmap.box_rows < 0) std::abort();
    // Every pixel of the piece lies in the cell.
    for (int y = 0; y < bitmap.rows; ++y)
      for (int x = 0; x < bitmap.width; ++x) {
        int column = 0, row = 0;
        if (!CellPixel(fit, bitmap.left + x, bitmap.top - 1 - y, column, row)) std::abort();
      }
    if (bitmap.cut) cut.set(static_cast<size_t>(code));
  }
  TwoSheets sheets;
  PlaceFontGlyphs(glyphs, fit, sheets);
  if (fit.cut != cut || (fit.first_outside >= 0) != cut.any()) std::abort();
  if (cut.any() && DescribeFontOutside(glyphs, fit, font_size).empty()) std::abort();
  return 0;
}
