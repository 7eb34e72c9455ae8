// A font as LVGL's own font format holds it, in both its forms (the C file of
// lv_font_fmt_txt_dsc_t and the binary font of lv_binfont_create): glyph
// descriptions (id 0 reserved), one bitmap of every glyph's ink box at 1 bit a
// pixel (rows top to bottom, most significant bit first, packed across rows,
// each glyph from a new byte, not compressed), and character maps from Unicode
// characters to glyph ids. A glyph drawing several characters is described
// once; the glyphs are numbered in the order of their first characters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/exports/export_options.h"
#include "convert/glyphs/font.h"

// LVGL's lv_font_fmt_txt_glyph_dsc_t: offsets from the pen on the baseline, y up.
struct LvglGlyph {
  uint32_t bitmap_index = 0;  // the glyph's first byte in the bitmap
  int adv_w = 0;              // in 1/16 pixel
  int box_w = 0, box_h = 0;
  int ofs_x = 0, ofs_y = 0;   // the ink box's left edge from the pen, its bottom edge
  bool operator==(const LvglGlyph&) const = default;
};

// LVGL's lv_font_fmt_txt_cmap_type_t, by its values (the binary form's too).
enum class LvglMapKind : uint8_t {
  kFormat0Full = 0,  // consecutive characters, an 8-bit glyph id offset each
  kSparseFull = 1,   // a 16-bit code offset and a 16-bit glyph id offset each
  kFormat0Tiny = 2,  // consecutive characters of consecutive glyphs: no list
  kSparseTiny = 3,   // a 16-bit code offset each, of consecutive glyphs
};

// Whether a map kind lists code offsets (the sparse kinds), and glyph id offsets (the full kinds).
inline bool IsSparse(LvglMapKind kind) { return kind == LvglMapKind::kSparseFull || kind == LvglMapKind::kSparseTiny; }
inline bool IsFull(LvglMapKind kind) { return kind == LvglMapKind::kSparseFull || kind == LvglMapKind::kFormat0Full; }

// LVGL's lv_font_fmt_txt_cmap_t.
struct LvglMap {
  uint32_t range_start = 0;
  uint32_t range_length = 0;   // 16 bits
  uint32_t glyph_id_start = 0;  // 16 bits
  LvglMapKind kind = LvglMapKind::kFormat0Tiny;
  std::vector<uint16_t> code_offsets;  // the sparse kinds: character - range_start, rising
  std::vector<uint16_t> id_offsets;    // the full kinds: glyph id - glyph_id_start
  bool operator==(const LvglMap&) const = default;
  // list_length: the entries of its lists, none for the kind without one.
  size_t ListLength() const {
    return kind == LvglMapKind::kFormat0Tiny ? 0 : std::max(code_offsets.size(), id_offsets.size());
  }
};

struct LvglTables {
  int line_height = 0;  // the font's ascent + descent
  int base_line = 0;    // its descent
  std::vector<uint8_t> bitmap;
  std::vector<LvglGlyph> glyphs;  // glyphs[0] is the reserved id 0
  std::vector<LvglMap> maps;      // in rising character order, not overlapping
};

// What a field of the format cannot hold, for the message that refuses it.
struct LvglBeyond {
  enum Field {
    kNone,
    kNoCharacters,  // no glyph stands for a character: nothing to map
    kGlyphCount,    // more glyphs than 16-bit glyph ids number
    kMapCount,      // characters in more runs than 9 bits of cmap_num count
    kBitmapIndex,   // a glyph's first byte past 20 bits
    kOffsetX,       // an x offset beyond a signed byte
    kOffsetY,       // a y offset beyond a signed byte
    kAdvance,       // an advance beyond 12 bits of 1/16 pixel (255 whole pixels)
  } field = kNone;
  uint32_t character = 0;  // the first character of the glyph
  int64_t value = 0;
};

// "U+0041 'A': an x offset of 130 pixels, beyond the signed byte of ofs_x
// (-128 to 127)".
std::string DescribeLvglBeyond(const LvglBeyond& beyond);

// The tables of every glyph of `font` that stands for a character, each
// advancing its own advance: the cell's width with options.monospace, its
// ink plus options.spacing (options.space_width when empty) with
// options.ink_advances. Fails, with `beyond` set, on the first thing the
// format's fields cannot hold.
bool LvglTablesOf(const Font& font, const ExportOptions& options, LvglTables& tables, LvglBeyond& beyond);

// Every (character, glyph id) the maps hold, in rising character order.
struct LvglMapping {
  uint32_t character;
  uint32_t glyph_id;
};
std::vector<LvglMapping> LvglMappings(const LvglMap& map);

// The font the tables describe, in `cell` (width 0: the narrowest that holds
// every glyph's box and advance) of line_height rows: each glyph standing for
// the characters mapped to it, its code its first character. False with
// `problem` set when a box leaves the cell, a glyph has no character or a map
// names a glyph past the table.
bool FontOfLvglTables(const LvglTables& tables, CellSize cell, Font& font, std::string& problem);
