// ReadFontFaces and RenderFontGlyphs of font_faces.h through FreeType, in
// FreeType's library module.
#include "convert/edges/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <memory>
#include <type_traits>

#include "convert/edges/library_module.h"

GLIMMERDOT_MODULE_FUNCTION bool glimmerdot_read_font_faces(std::string_view bytes, int64_t first, int64_t most,
                                                           std::vector<FontFaceFacts>& faces, int64_t& count,
                                                           std::string& problem);
static_assert(std::is_same_v<decltype(glimmerdot_read_font_faces), decltype(ReadFontFaces)>);
GLIMMERDOT_MODULE_FUNCTION bool glimmerdot_render_font_glyphs(std::string_view bytes, int face, int strike,
                                                              int ppem, const FontCell& cell,
                                                              const CodeTable& characters, int count,
                                                              FontGlyphs& glyphs, std::string& problem);
static_assert(std::is_same_v<decltype(glimmerdot_render_font_glyphs), decltype(RenderFontGlyphs)>);
GLIMMERDOT_MODULE_FUNCTION bool glimmerdot_render_whole_font(std::string_view bytes, int face, int strike, int ppem,
                                                             const FontCell& cell, const std::vector<uint32_t>* only,
                                                             int64_t most_pixels, int64_t most_glyphs,
                                                             FontWholeGlyphs& glyphs, std::string& problem);
static_assert(std::is_same_v<decltype(glimmerdot_render_whole_font), decltype(RenderWholeFont)>);

namespace {

// FreeType's own words for each of its errors, from its error list.
struct ErrorWords {
  int code;
  const char* words;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST constexpr ErrorWords kErrorWords[] = {
#define FT_ERROR_END_LIST {0, nullptr}};
#include FT_ERRORS_H

std::string Words(FT_Error error) {
  for (const ErrorWords& entry : kErrorWords)
    if (entry.words != nullptr && entry.code == error) return entry.words;
  return "FreeType error " + std::to_string(error);
}

struct LibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDone>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDone>;

bool Start(Library& library, std::string& problem) {
  FT_Library raw_library = nullptr;
  const FT_Error error = FT_Init_FreeType(&raw_library);
  library.reset(raw_library);
  if (error != 0) problem = "FreeType cannot start: " + Words(error);
  return error == 0;
}

bool Open(std::string_view bytes, int index, const Library& library, Face& face, std::string& problem) {
  FT_Face raw_face = nullptr;
  const FT_Error error = FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                             static_cast<FT_Long>(bytes.size()), index, &raw_face);
  face.reset(raw_face);
  if (error != 0) problem = "FreeType cannot read it: " + Words(error);
  return error == 0;
}

std::string CharmapName(const FT_CharMap charmap) {
  switch (charmap->encoding) {
    case FT_ENCODING_UNICODE: return "Unicode";
    case FT_ENCODING_MS_SYMBOL: return "symbol";
    case FT_ENCODING_APPLE_ROMAN: return "Apple Roman";
    case FT_ENCODING_SJIS: return "Shift JIS";
    case FT_ENCODING_PRC: return "GB 2312";
    case FT_ENCODING_BIG5: return "Big5";
    case FT_ENCODING_WANSUNG: return "Wansung";
    case FT_ENCODING_JOHAB: return "Johab";
    case FT_ENCODING_ADOBE_STANDARD: return "Adobe standard";
    case FT_ENCODING_ADOBE_EXPERT: return "Adobe expert";
    case FT_ENCODING_ADOBE_CUSTOM: return "Adobe custom";
    case FT_ENCODING_ADOBE_LATIN_1: return "Latin-1";
    case FT_ENCODING_OLD_LATIN_2: return "Latin-2";
    default: break;
  }
  return "the font's own codes (platform " + std::to_string(charmap->platform_id) + ", encoding " +
         std::to_string(charmap->encoding_id) + ")";
}

FontFaceFacts FactsOf(FT_Face face) {
  FontFaceFacts facts;
  const char* format = FT_Get_Font_Format(face);
  facts.format = format != nullptr ? format : "";
  facts.family = face->family_name != nullptr ? face->family_name : "";
  facts.style = face->style_name != nullptr ? face->style_name : "";
  facts.glyph_count = face->num_glyphs;
  facts.scalable = FT_IS_SCALABLE(face);
  for (FT_Int i = 0; i < face->num_fixed_sizes; ++i) {
    const FT_Bitmap_Size& size = face->available_sizes[i];
    facts.strikes.push_back({static_cast<int>((size.y_ppem + 32) >> 6), size.height});
  }
  for (FT_Int i = 0; i < face->num_charmaps; ++i) {
    const std::string name = CharmapName(face->charmaps[i]);
    if (std::find(facts.charmaps.begin(), facts.charmaps.end(), name) == facts.charmaps.end())
      facts.charmaps.push_back(name);
    facts.unicode = facts.unicode || face->charmaps[i]->encoding == FT_ENCODING_UNICODE;
  }
  return facts;
}

bool DrawFailed(int code, FT_Error error, std::string& problem) {
  problem = "FreeType cannot draw the glyph of code " + std::to_string(code) + ": " + Words(error);
  return false;
}

// A glyph whose box is wider or taller than this many pixels is drawn into
// the cell alone: drawn whole, it could take gigabytes (a 30000-unit square
// of a font of 16 units per em is 15000 pixels a side at 8 pixels per em).
constexpr int64_t kMaxWholeSide = 256;

// The piece of a glyph in the cell of `width` x `height` whose top row is
// `top_up` rows above the baseline, with nothing in it yet.
void StartPiece(int64_t top_up, int width, int height, FontBitmap& bitmap) {
  bitmap = {};
  bitmap.top = static_cast<int>(top_up + 1);
  bitmap.width = width;
  bitmap.rows = height;
  bitmap.ink.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

// Ink `x` pixels right of the origin and `up` rows above the baseline, set in
// the piece, or counted as cut when it falls outside it.
void SetInk(int64_t x, int64_t up, FontBitmap& bitmap) {
  const int64_t column = x - bitmap.left, row = bitmap.top - 1 - up;
  if (column < 0 || column >= bitmap.width || row < 0 || row >= bitmap.rows)
    bitmap.cut = true;
  else
    bitmap.ink[static_cast<size_t>(row * bitmap.width + column)] = 1;
}

// The rendered glyph's ink put into the piece; any grey counts as ink from
// half up. A slot without pixels (a BDF glyph with a box and no BITMAP) is an
// empty glyph.
bool CopyBitmap(FT_Library library, const FT_GlyphSlot slot, FontBitmap& bitmap, std::string& problem) {
  const FT_Bitmap& source = slot->bitmap;
  bitmap.box_width = source.width;
  bitmap.box_rows = source.rows;
  if (source.buffer == nullptr) return true;
  const auto each_ink = [&](const unsigned char* pixels, int pitch, auto is_ink) {
    for (int64_t y = 0; y < source.rows; ++y) {
      const unsigned char* row = pixels + y * pitch;
      for (int64_t x = 0; x < source.width; ++x)
        if (is_ink(row, x)) SetInk(slot->bitmap_left + x, slot->bitmap_top - 1 - y, bitmap);
    }
  };
  if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
    each_ink(source.buffer, source.pitch, [](const unsigned char* row, int64_t x) { return (row[x / 8] >> (7 - x % 8) & 1) != 0; });
    return true;
  }
  FT_Bitmap grey;
  FT_Bitmap_Init(&grey);
  const FT_Error error = FT_Bitmap_Convert(library, &source, &grey, 1);
  if (error != 0) {
    problem = "FreeType cannot convert a glyph's bitmap: " + Words(error);
    return false;
  }
  const int half = grey.num_grays / 2;
  if (half > 0 && grey.buffer != nullptr)
    each_ink(grey.buffer, grey.pitch, [half](const unsigned char* row, int64_t x) { return row[x] >= half; });
  FT_Bitmap_Done(library, &grey);
  return true;
}

// The box of the loaded outline in whole pixels, before it is drawn.
void OutlineBox(const FT_Outline& outline, int64_t& width, int64_t& rows) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  width = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
  rows = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
}

// The loaded outline drawn into the piece alone, monochrome as FT_Render_Glyph
// draws it; the rest of the glyph is cut.
bool DrawIntoPiece(FT_Library library, FT_GlyphSlot slot, int code, FontBitmap& bitmap, std::string& problem) {
  const int pitch = (bitmap.width + 7) / 8;
  std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(bitmap.rows), 0);
  FT_Bitmap target;
  FT_Bitmap_Init(&target);
  target.rows = static_cast<unsigned>(bitmap.rows);
  target.width = static_cast<unsigned>(bitmap.width);
  target.pitch = pitch;
  target.pixel_mode = FT_PIXEL_MODE_MONO;
  target.num_grays = 2;
  target.buffer = pixels.data();
  // The piece's bottom row at FreeType's y = 0.
  FT_Outline_Translate(&slot->outline, 0, -(bitmap.top - bitmap.rows) * 64);
  const FT_Error error = FT_Outline_Get_Bitmap(library, &slot->outline, &target);
  if (error != 0) return DrawFailed(code, error, problem);
  for (int row = 0; row < bitmap.rows; ++row)
    for (int x = 0; x < bitmap.width; ++x)
      bitmap.ink[static_cast<size_t>(row * bitmap.width + x)] =
          pixels[static_cast<size_t>(row * pitch + x / 8)] >> (7 - x % 8) & 1;
  bitmap.cut = true;
  return true;
}

// The loaded glyph kept as its piece in the cell: drawn whole and copied when
// its box is small, drawn into the piece alone when it is not.
bool KeepGlyph(FT_Library library, FT_GlyphSlot slot, int code, FontBitmap& bitmap, std::string& problem) {
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    int64_t width = 0, rows = 0;
    OutlineBox(slot->outline, width, rows);
    if (width > kMaxWholeSide || rows > kMaxWholeSide) {
      bitmap.box_width = width;
      bitmap.box_rows = rows;
      return DrawIntoPiece(library, slot, code, bitmap, problem);
    }
  }
  const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
  if (error != 0) return DrawFailed(code, error, problem);
  return CopyBitmap(library, slot, bitmap, problem);
}

// The loaded glyph of a whole font kept as its own box, so that the cell can
// be made to hold it; a glyph whose box is larger than kMaxWholeSide either
// way is kept only where it meets `piece` (the pen's columns of the cell).
bool KeepWholeGlyph(FT_Library library, FT_GlyphSlot slot, int code, const FontBitmap& piece, FontBitmap& bitmap,
                    std::string& problem) {
  int64_t width = 0, rows = 0;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) OutlineBox(slot->outline, width, rows);
  if (width > kMaxWholeSide || rows > kMaxWholeSide) {
    bitmap = piece;
    return KeepGlyph(library, slot, code, bitmap, problem);
  }
  const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
  if (error != 0) return DrawFailed(code, error, problem);
  const FT_Bitmap& source = slot->bitmap;
  if (source.width > kMaxWholeSide || source.rows > kMaxWholeSide) {
    bitmap = piece;
  } else {
    StartPiece(slot->bitmap_top - 1, static_cast<int>(source.width), static_cast<int>(source.rows), bitmap);
    bitmap.left = slot->bitmap_left;
  }
  return CopyBitmap(library, slot, bitmap, problem);
}

// The pen's column in a cell that holds the ink of every glyph left of its
// pen: as far right as the ink furthest left, at most `most`; in a cell of
// `width` (0: the cell is made to fit), no further than leaves room for the
// ink furthest right of a pen, which most glyphs have (a combining mark far
// left of its pen would push every letter out). Also the furthest right any
// ink reaches from the pen.
int PenColumn(const std::vector<FontCodeGlyph>& glyphs, int most, int width, int64_t& rightmost) {
  int64_t leftmost = 0;
  rightmost = 0;
  for (const FontCodeGlyph& glyph : glyphs) {
    const FontBitmap& bitmap = glyph.bitmap;
    for (int row = 0; row < bitmap.rows; ++row)
      for (int x = 0; x < bitmap.width; ++x)
        if (bitmap.ink[static_cast<size_t>(row * bitmap.width + x)] != 0) {
          leftmost = std::min<int64_t>(leftmost, bitmap.left + x);
          rightmost = std::max<int64_t>(rightmost, bitmap.left + x + 1);
        }
  }
  if (width > 0) most = static_cast<int>(std::min<int64_t>(most, std::max<int64_t>(0, width - rightmost)));
  return static_cast<int>(std::min<int64_t>(-leftmost, most));
}

// Face `face_index` at strike `strike` (or the outline at `ppem`), through
// its Unicode charmap, or else its first, whose name goes into `charmap`.
bool OpenAtSize(std::string_view bytes, int face_index, int strike, int ppem, Library& library, Face& face,
                std::string& charmap, std::string& problem) {
  if (!Start(library, problem) || !Open(bytes, face_index, library, face, problem)) return false;
  const FT_Error error = strike >= 0 ? FT_Select_Size(face.get(), strike)
                                     : FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(ppem));
  if (error != 0) {
    problem = "FreeType cannot set the size: " + Words(error);
    return false;
  }
  charmap.clear();
  if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) {
    if (face->num_charmaps == 0) {
      problem = "the font has no charmap: no glyph has a code";
      return false;
    }
    FT_Set_Charmap(face.get(), face->charmaps[0]);
    charmap = CharmapName(face->charmaps[0]);
  }
  return true;
}

}  // namespace

bool glimmerdot_read_font_faces(std::string_view bytes, int64_t first, int64_t most,
                                std::vector<FontFaceFacts>& faces, int64_t& count, std::string& problem) {
  Library library;
  Face face;
  if (!Start(library, problem) || !Open(bytes, 0, library, face, problem)) return false;
  const int64_t in_file = face->num_faces;
  std::vector<FontFaceFacts> read;
  for (int64_t index = std::max<int64_t>(first, 0); index < in_file && index - first < most; ++index) {
    // FreeType takes the bits above the lowest 16 of an index as a variation's number.
    if (index > 0xFFFF) {
      problem = "FreeType opens faces 0 to 65535 of a collection only";
      return false;
    }
    Face other;
    if (index > 0 && !Open(bytes, static_cast<int>(index), library, other, problem)) return false;
    read.push_back(FactsOf(index > 0 ? other.get() : face.get()));
  }
  faces = std::move(read);
  count = in_file;
  return true;
}

bool glimmerdot_render_font_glyphs(std::string_view bytes, int face_index, int strike, int ppem,
                                   const FontCell& cell, const CodeTable& characters, int count,
                                   FontGlyphs& glyphs, std::string& problem) {
  Library library;
  Face face;
  std::string charmap;
  if (!OpenAtSize(bytes, face_index, strike, ppem, library, face, charmap, problem)) return false;
  glyphs = {};
  glyphs.charmap = charmap;
  glyphs.ascent = (face->size->metrics.ascender + 63) >> 6;
  const int64_t top_up = cell.from_ascent ? glyphs.ascent - 1 : cell.top_up;
  if (top_up < -(1 << 30) || top_up > 1 << 30) {
    problem = "the font's ascent of " + std::to_string(glyphs.ascent) + " pixels at this size is beyond any cell";
    return false;
  }
  const FT_Int32 load = FT_LOAD_TARGET_MONO | (strike >= 0 ? 0 : FT_LOAD_NO_BITMAP);
  for (int code = 0; code < std::min(count, kFontCodes); ++code) {
    // Through another charmap a code is the font's own.
    const int32_t wanted = glyphs.charmap.empty() ? characters[static_cast<size_t>(code)] : code;
    if (wanted == kNoCharacter) continue;
    const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(wanted));
    if (index == 0) continue;
    const FT_Error error = FT_Load_Glyph(face.get(), index, load);
    if (error != 0) return DrawFailed(code, error, problem);
    FontBitmap& bitmap = glyphs.glyphs[static_cast<size_t>(code)];
    StartPiece(top_up, cell.width, cell.height, bitmap);
    if (!KeepGlyph(library.get(), face->glyph, code, bitmap, problem)) return false;
    glyphs.found.set(static_cast<size_t>(code));
  }
  return true;
}

bool glimmerdot_render_whole_font(std::string_view bytes, int face_index, int strike, int ppem, const FontCell& cell,
                                  const std::vector<uint32_t>* only, int64_t most_pixels, int64_t most_glyphs,
                                  FontWholeGlyphs& glyphs, std::string& problem) {
  Library library;
  Face face;
  FontWholeGlyphs read;
  if (!OpenAtSize(bytes, face_index, strike, ppem, library, face, read.charmap, problem)) return false;
  const FT_Size_Metrics& metrics = face->size->metrics;
  // FreeType's metrics are 26.6 fixed point of a size FreeType accepted: far within an int.
  read.ascent = static_cast<int>((metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>((-metrics.descender + 63) >> 6);
  const int max_advance = static_cast<int>((metrics.max_advance + 63) >> 6);
  const bool own_cell = cell.width <= 0;
  // The own cell is at least the widest advance wide; how much more is known once the glyphs are drawn.
  read.cell_width = own_cell ? max_advance : cell.width;
  read.cell_height = own_cell ? read.ascent + descent : cell.height;
  if (!IsCellSize({read.cell_width, read.cell_height})) {
    glyphs = std::move(read);
    return true;
  }
  const int64_t top_up = cell.from_ascent ? read.ascent - 1 : cell.top_up;
  // The codes to draw: the charmap's, or those asked for that it has.
  std::vector<std::pair<FT_ULong, FT_UInt>> codes;
  if (only != nullptr) {
    for (uint32_t code : *only)
      if (const FT_UInt index = FT_Get_Char_Index(face.get(), code); index != 0) codes.emplace_back(code, index);
  } else {
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face.get(), &index); index != 0;
         code = FT_Get_Next_Char(face.get(), code, &index))
      codes.emplace_back(code, index);
  }
  read.codes = static_cast<int64_t>(codes.size());
  if (read.codes > most_glyphs || read.codes * read.cell_width * read.cell_height > most_pixels) {
    glyphs = std::move(read);
    return true;
  }
  FontBitmap piece;
  StartPiece(top_up, read.cell_width, read.cell_height, piece);
  const FT_Int32 load = FT_LOAD_TARGET_MONO | (strike >= 0 ? 0 : FT_LOAD_NO_BITMAP);
  read.glyphs.reserve(codes.size());
  int64_t pixels = 0;
  int widest = 1;
  for (const auto& [code, index] : codes) {
    const int shown = static_cast<int>(std::min<FT_ULong>(code, INT32_MAX));
    const FT_Error error = FT_Load_Glyph(face.get(), index, load);
    if (error != 0) return DrawFailed(shown, error, problem);
    FontCodeGlyph glyph;
    glyph.code = static_cast<uint32_t>(code);
    glyph.advance = static_cast<int>(std::clamp<FT_Pos>((face->glyph->advance.x + 32) >> 6, -32767, 32767));
    widest = std::max(widest, glyph.advance);
    if (!KeepWholeGlyph(library.get(), face->glyph, shown, piece, glyph.bitmap, problem)) return false;
    // Glyphs whose boxes are far larger than their cell would be refused: none is kept past the bound.
    pixels += static_cast<int64_t>(glyph.bitmap.width) * glyph.bitmap.rows;
    if (pixels > most_pixels) {
      read.too_many_pixels = true;
      read.glyphs.clear();
      glyphs = std::move(read);
      return true;
    }
    read.glyphs.push_back(std::move(glyph));
  }
  int64_t rightmost = 0;
  read.origin = PenColumn(read.glyphs, own_cell ? kMaxCellPixels : read.cell_width - 1,
                          own_cell ? 0 : read.cell_width, rightmost);
  if (own_cell)
    read.cell_width = static_cast<int>(std::min<int64_t>(std::max<int64_t>(widest, rightmost) + read.origin, 1 << 20));
  glyphs = std::move(read);
  return true;
}
