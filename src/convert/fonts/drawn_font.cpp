#include "convert/fonts/drawn_font.h"

#include "common/message_words.h"
#include "convert/glyphs/glyph_list.h"

FontSizeError ChooseFontSize(const FontFaceFacts& face, int wanted, FontSize& size) {
  size = {};
  if (wanted > 0) {
    size.ppem = wanted;
    // Of two strikes with the same ppem the later one is taken. Without a match strike stays -1,
    // which a scalable face accepts as its outline.
    for (size_t i = 0; i < face.strikes.size(); ++i)
      if (face.strikes[i].ppem == wanted) size.strike = static_cast<int>(i);
    return size.strike >= 0 || face.scalable ? FontSizeError::kNone : FontSizeError::kNoSuchStrike;
  }
  // With no size asked for, a lone strike is taken even if the face also has an outline; several
  // strikes are an error even then.
  if (face.strikes.size() == 1) {
    size.strike = 0;
    size.ppem = face.strikes[0].ppem;
    return FontSizeError::kNone;
  }
  return face.strikes.empty() ? FontSizeError::kNeedsSize : FontSizeError::kSeveralStrikes;
}

std::string StrikeSizes(const FontFaceFacts& face) {
  std::string list;
  for (const FontStrike& strike : face.strikes) {
    list += (list.empty() ? "" : ", ") + std::to_string(strike.ppem);
    if (strike.height != strike.ppem) list += " (cell " + std::to_string(strike.height) + ")";
  }
  return list;
}

std::string DescribeFontSizeError(FontSizeError error, const FontFaceFacts& face, int wanted) {
  switch (error) {
    case FontSizeError::kNone: return "no error";
    case FontSizeError::kNeedsSize:
      return "an outline font needs --size PX, its size in pixels per em (8 for an 8-pixel cell)";
    case FontSizeError::kSeveralStrikes:
      return "the font has several sizes; --size PX picks one: sizes: " + StrikeSizes(face);
    case FontSizeError::kNoSuchStrike:
      return "the font has no size of " + std::to_string(wanted) + " pixels and no outline: sizes: " +
             StrikeSizes(face);
  }
  return "unknown error";
}

namespace {

// Each pixel of ink of the bitmap put into the cell by `put(column, row)`,
// or noted outside it for `code`.
template <typename Put>
void PlaceBitmap(const FontBitmap& bitmap, CellFit& fit, int64_t code, Put put) {
  for (int y = 0; y < bitmap.rows; ++y)
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.ink[static_cast<size_t>(y * bitmap.width + x)] == 0) continue;
      int column = 0, row = 0;
      if (CellPixel(fit, bitmap.left + x, bitmap.top - 1 - y, column, row))
        put(column, row);
      else
        NoteOutside(fit, code);
    }
  if (bitmap.cut) NoteOutside(fit, code);
}

}  // namespace

void PlaceFontGlyphs(const FontGlyphs& glyphs, CellFit& fit, TwoSheets& sheets) {
  for (int code = 0; code < kFontCodes; ++code) {
    if (!glyphs.found[static_cast<size_t>(code)]) continue;
    PlaceBitmap(glyphs.glyphs[static_cast<size_t>(code)], fit, code,
                [&](int column, int row) { SetCodePixel(sheets, code, column, row, true); });
  }
}

bool FitAt(std::string_view bytes, int face, const FontSize& size, const FontCodes& codes, CellPlace place,
           CellFit& fit, std::string& problem) {
  FontGlyphs glyphs;
  if (!RenderFontGlyphs(bytes, face, size.strike, size.ppem, CellOf(place), codes.characters, codes.count, glyphs,
                        problem))
    return false;
  fit = {};
  fit.place = place;
  fit.ascent = glyphs.ascent;
  TwoSheets sheets;
  PlaceFontGlyphs(glyphs, fit, sheets);
  return true;
}

std::string OtherPlaceWords(std::string_view bytes, int face, const FontSize& size, const FontCodes& codes,
                            const CellFit& fit) {
  const CellPlace other = fit.place == CellPlace::kTop ? CellPlace::kBaseline : CellPlace::kTop;
  CellFit other_fit;
  std::string problem;
  if (!FitAt(bytes, face, size, codes, other, other_fit, problem) || other_fit.cut.count() >= fit.cut.count()) return {};
  const std::string option = other == CellPlace::kTop ? "--place top" : PlaceOption(other);
  if (other_fit.cut.none()) return "; placed " + CellPlaceWords(other) + " (" + option + ") every glyph fits";
  return "; placed " + CellPlaceWords(other) + " (" + option + ") only " +
         Plural(static_cast<int64_t>(other_fit.cut.count()), "glyph loses", "glyphs lose") + " ink: " +
         CutGlyphs(other_fit.cut);
}

std::string PlaceOption(CellPlace place) { return place == CellPlace::kBaseline ? "--place baseline" : ""; }

FontCell CellOf(CellPlace place) {
  // CellPixel's rows: row 0 is the ascent's last row, or 6 rows above the baseline.
  return place == CellPlace::kTop ? FontCell{true, 0} : FontCell{false, 6};
}

FontCell CellOf(CellPlace place, CellSize cell) {
  FontCell kept{place == CellPlace::kTop, BaselineAscent(cell.height) - 1};
  kept.width = cell.width;
  kept.height = cell.height;
  return kept;
}

std::string SizeWords(const FontSize& size) {
  return std::to_string(size.ppem) + " pixels per em" + (size.strike >= 0 ? " (its strike)" : " (its outline)");
}

std::string DescribeFontOutside(const FontGlyphs& glyphs, const CellFit& fit, const FontSize& size) {
  const int64_t code = fit.first_outside;
  const FontBitmap& bitmap = glyphs.glyphs[static_cast<size_t>(code)];
  return "glyph " + GlyphNumber(code) + ", " + std::to_string(bitmap.box_width) + " x " +
         std::to_string(bitmap.box_rows) + " pixels at " + SizeWords(size) +
         ", has ink outside the 8 x 8 cell placed " + CellPlaceWords(fit.place) + " (" +
         Plural(static_cast<int64_t>(fit.cut.count()), "glyph does", "glyphs do") +
         "); --clip keeps what falls inside";
}

std::vector<std::string> FontNotes(const FontGlyphs& glyphs, const CellFit& fit, int count,
                                   const std::string& missing) {
  std::vector<std::string> notes;
  if (!glyphs.charmap.empty())
    notes.push_back("no Unicode charmap: codes 0.." + std::to_string(count - 1) + " taken through its charmap, " +
                    glyphs.charmap);
  if (!missing.empty()) notes.push_back("missing: " + missing + " (left empty)");
  if (fit.cut.any())
    notes.push_back(ClippedWords(fit.place, fit.cut));
  return notes;
}

Font PlaceWholeFont(const FontWholeGlyphs& glyphs, CellFit& fit) {
  Font font;
  font.cell = fit.cell;
  font.origin = fit.origin = glyphs.origin;
  fit.ascent = glyphs.ascent;
  font.ascent = PlacedAscent(fit);
  font.own_advances = true;
  font.glyphs.reserve(glyphs.glyphs.size());
  for (const FontCodeGlyph& drawn : glyphs.glyphs) {
    Glyph glyph = EmptyGlyph(fit.cell, drawn.code);
    glyph.advance = drawn.advance;
    if (glyphs.charmap.empty() && IsUnicodeCharacter(drawn.code)) glyph.characters.push_back(drawn.code);
    PlaceBitmap(drawn.bitmap, fit, drawn.code,
                [&](int column, int row) { SetGlyphPixel(font, glyph, column, row, true); });
    font.glyphs.push_back(std::move(glyph));
  }
  return font;
}

std::string DescribeWholeFontOutside(const CellFit& fit, const FontSize& size) {
  return GlyphCodeWords(fit.first_outside) + " has ink outside the " + CellWords(fit.cell) + " cell at " +
         SizeWords(size) + ", placed " + CellPlaceWords(fit.place, fit.cell) + " (" +
         Plural(static_cast<int64_t>(fit.cut_codes.size()), "glyph does", "glyphs do") +
         "); --cell WxH gives a larger cell, and --clip keeps what falls inside";
}

// "0: DejaVu Sans Mono Book (sizes: 8, 10); 1: ...", the first faces of
// `count` that --face picks from.
std::string FaceList(const std::vector<FontFaceFacts>& faces, int64_t count) {
  std::string list;
  for (size_t i = 0; i < faces.size(); ++i) {
    const FontFaceFacts& face = faces[i];
    list += (i > 0 ? "; " : "") + std::to_string(i) + ": " + face.family + " " + face.style;
    if (!face.strikes.empty()) list += " (sizes: " + StrikeSizes(face) + ")";
  }
  const int64_t more = count - static_cast<int64_t>(faces.size());
  if (more > 0) list += "; and " + std::to_string(more) + " more";
  return list;
}
