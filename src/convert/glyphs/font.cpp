#include "convert/glyphs/font.h"

#include <algorithm>

std::string CellWords(CellSize cell) {
  return std::to_string(cell.width) + " x " + std::to_string(cell.height);
}

std::string FontTooLargeWords(int64_t glyphs, CellSize cell) {
  return "its " + std::to_string(glyphs) + " glyphs of " + CellWords(cell) + " would take more than " +
         std::to_string(kMaxFontPixels) + " pixels (or " + std::to_string(kMaxFontGlyphs) + " glyphs) in all";
}

void AddCodeCharacters(Font& font, const CodeTable& characters) {
  for (Glyph& glyph : font.glyphs)
    if (glyph.characters.empty() && glyph.code >= 0 && glyph.code < kTwoSheetCodes &&
        characters[static_cast<size_t>(glyph.code)] != kNoCharacter)
      glyph.characters.push_back(static_cast<uint32_t>(characters[static_cast<size_t>(glyph.code)]));
}

Font FontLike(const Font& font) {
  Font like;
  like.cell = font.cell;
  like.ascent = font.ascent;
  like.own_advances = font.own_advances;
  like.origin = font.origin;
  return like;
}

Font AtPenColumn(const Font& font, int origin, std::vector<int64_t>& unmoved) {
  if (font.origin == origin) return font;
  Font moved = FontLike(font);
  moved.origin = origin;
  const int by = origin - font.origin;
  for (const Glyph& glyph : font.glyphs) {
    Glyph shifted = glyph;
    std::fill(shifted.pixels.begin(), shifted.pixels.end(), 0);
    bool inside = true;
    for (int y = 0; y < font.cell.height; ++y)
      for (int x = 0; x < font.cell.width; ++x)
        if (GlyphPixel(font, glyph, x, y)) {
          if (x + by < 0 || x + by >= font.cell.width)
            inside = false;
          else
            SetGlyphPixel(font, shifted, x + by, y, true);
        }
    if (!inside) unmoved.push_back(glyph.code);
    moved.glyphs.push_back(inside ? std::move(shifted) : glyph);
  }
  return moved;
}

Glyph EmptyGlyph(CellSize cell, int64_t code) {
  Glyph glyph;
  glyph.code = code;
  glyph.advance = cell.width;
  glyph.pixels.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height), 0);
  return glyph;
}

namespace {

// Codes of -1 sort after every code.
bool CodeBefore(int64_t a, int64_t b) {
  if (a < 0 || b < 0) return a >= 0 && b < 0;
  return a < b;
}

}  // namespace

const Glyph* GlyphOfCode(const Font& font, int64_t code) {
  if (code < 0) return nullptr;
  const auto at = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                                   [](const Glyph& glyph, int64_t wanted) { return CodeBefore(glyph.code, wanted); });
  return at != font.glyphs.end() && at->code == code ? &*at : nullptr;
}

Glyph* GlyphOfCode(Font& font, int64_t code) {
  return const_cast<Glyph*>(GlyphOfCode(static_cast<const Font&>(font), code));
}

void SortByCode(Font& font) {
  std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                   [](const Glyph& a, const Glyph& b) { return CodeBefore(a.code, b.code); });
  const auto twice = std::unique(font.glyphs.begin(), font.glyphs.end(),
                                 [](const Glyph& a, const Glyph& b) { return a.code >= 0 && a.code == b.code; });
  font.glyphs.erase(twice, font.glyphs.end());
}

std::vector<CharacterGlyph> CharacterIndex(const Font& font) {
  std::vector<CharacterGlyph> index;
  for (const Glyph& glyph : font.glyphs)
    for (uint32_t character : glyph.characters) index.push_back({character, &glyph});
  std::stable_sort(index.begin(), index.end(),
                   [](const CharacterGlyph& a, const CharacterGlyph& b) { return a.character < b.character; });
  const auto twice = std::unique(index.begin(), index.end(), [](const CharacterGlyph& a, const CharacterGlyph& b) {
    return a.character == b.character;
  });
  index.erase(twice, index.end());
  return index;
}

const Glyph* GlyphOfCharacter(std::span<const CharacterGlyph> index, uint32_t character) {
  const auto at = std::lower_bound(index.begin(), index.end(), character,
                                   [](const CharacterGlyph& entry, uint32_t wanted) { return entry.character < wanted; });
  return at != index.end() && at->character == character ? at->glyph : nullptr;
}

Font FontOfSheets(const TwoSheets& sheets, int count, const CodeTable& characters) {
  Font font;
  font.ascent = kGlyphPixels - 1;  // a .chr's baseline lies under row 6, row 7 its descender row
  font.glyphs.reserve(static_cast<size_t>(count));
  for (int code = 0; code < count; ++code) {
    Glyph glyph = EmptyGlyph(font.cell, code);
    if (characters[static_cast<size_t>(code)] != kNoCharacter)
      glyph.characters.push_back(static_cast<uint32_t>(characters[static_cast<size_t>(code)]));
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) SetGlyphPixel(font, glyph, x, y, CodePixel(sheets, code, x, y));
    font.glyphs.push_back(std::move(glyph));
  }
  return font;
}

void SheetsOfFont(const Font& font, TwoSheets& sheets) {
  for (const Glyph& glyph : font.glyphs) {
    if (glyph.code < 0 || glyph.code >= kTwoSheetCodes) continue;
    const int code = static_cast<int>(glyph.code);
    // A smaller cell fills the sheet's glyph from its top-left corner.
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x)
        SetCodePixel(sheets, code, x, y, x < font.cell.width && y < font.cell.height && GlyphPixel(font, glyph, x, y));
  }
}

std::vector<uint8_t> GlyphToBytes(const Font& font, const Glyph& glyph, GlyphLayout layout) {
  const int width = font.cell.width;
  std::vector<uint8_t> bytes(BitmapBytes(layout, width, font.cell.height), 0);
  for (int y = 0; y < font.cell.height; ++y)
    for (int x = 0; x < width; ++x)
      if (GlyphPixel(font, glyph, x, y)) {
        const BitPlace place = PixelPlace(layout, width, x, y);
        bytes[place.byte] = static_cast<uint8_t>(bytes[place.byte] | 1 << place.bit);
      }
  return bytes;
}

void GlyphFromBytes(const Font& font, Glyph& glyph, GlyphLayout layout, std::span<const uint8_t> bytes) {
  const int width = font.cell.width;
  // Row after row, as the pixels lie: a font of thousands of glyphs (a
  // console font, Unifont) is read through here.
  uint8_t* pixel = glyph.pixels.data();
  for (int y = 0; y < font.cell.height; ++y)
    for (int x = 0; x < width; ++x) {
      const BitPlace place = PixelPlace(layout, width, x, y);
      *pixel++ = static_cast<uint8_t>(bytes[place.byte] >> place.bit & 1);
    }
}

std::vector<uint8_t> CodeBytes(const Font& font, int64_t code, GlyphLayout layout) {
  if (const Glyph* glyph = GlyphOfCode(font, code)) return GlyphToBytes(font, *glyph, layout);
  return std::vector<uint8_t>(BitmapBytes(layout, font.cell.width, font.cell.height), 0);
}

bool CodePixel(const Font& font, int64_t code, int x, int y) {
  const Glyph* glyph = GlyphOfCode(font, code);
  return glyph != nullptr && GlyphPixel(font, *glyph, x, y);
}

Font EmptyFont(CellSize cell, int64_t first, int64_t last) {
  Font font;
  font.cell = cell;
  font.ascent = cell.height - 1;  // one descender row, as a .chr's; a reader that knows the baseline sets it
  for (int64_t code = first; code <= last; ++code) font.glyphs.push_back(EmptyGlyph(cell, code));
  return font;
}
