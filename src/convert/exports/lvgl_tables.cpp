#include "convert/exports/lvgl_tables.h"

#include <algorithm>
#include <limits>

#include "convert/glyphs/ink_box.h"

namespace {

constexpr uint32_t kMaxBitmapIndex = (1u << 20) - 1;
constexpr int kMaxAdvance = ((1 << 12) - 1) / 16;  // whole pixels in 12 bits of 1/16 pixel
constexpr uint32_t kMaxGlyphId = 0xFFFF;
constexpr uint32_t kMaxRange = 0xFFFF;       // range_length is 16 bits
constexpr size_t kMaxFullFormat0 = 255;      // lv_binfont_create reads that list's length as a byte
constexpr size_t kPiecesLooked = 64;         // how far back a map may reach, in pieces: linear time
constexpr size_t kMaxMaps = (1u << 9) - 1;   // cmap_num is 9 bits

// The ink box's bits, MSB first, packed across rows, padded to a byte.
void AppendInk(const Font& font, const Glyph& glyph, const InkBox& box, std::vector<uint8_t>& bitmap) {
  int bit = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.Right(); ++x, ++bit) {
      if (bit % 8 == 0) bitmap.push_back(0);
      if (GlyphPixel(font, glyph, x, y)) bitmap.back() = static_cast<uint8_t>(bitmap.back() | 0x80 >> bit % 8);
    }
}

// A run of characters of consecutive codes drawn by glyphs of consecutive ids:
// the smallest thing a map holds.
struct Piece {
  size_t first;  // its first entry in the sorted mappings
  size_t count;
};

size_t Align4(size_t bytes) { return (bytes + 3) / 4 * 4; }

// A map's kind and its bytes (a 16-byte header and its lists).
struct MapChoice {
  LvglMapKind kind = LvglMapKind::kFormat0Tiny;
  size_t bytes = 0;
};

}  // namespace

std::string DescribeLvglBeyond(const LvglBeyond& beyond) {
  const std::string glyph = QuotedCharacter(beyond.character) + ": ";
  const std::string value = std::to_string(beyond.value);
  switch (beyond.field) {
    case LvglBeyond::kNone: return "nothing";
    case LvglBeyond::kNoCharacters:
      return "no glyph stands for a character, and LVGL finds glyphs by character only (--charset or --map say which)";
    case LvglBeyond::kGlyphCount:
      return value + " glyphs, beyond the 65535 that 16-bit glyph ids number";
    case LvglBeyond::kMapCount:
      return "characters scattered over " + value + " runs, beyond the 511 character maps of cmap_num's 9 bits";
    case LvglBeyond::kBitmapIndex:
      return glyph + "its bitmap starts at byte " + value +
             ", beyond the 20 bits of bitmap_index (1048575): take fewer characters (--codes, --chars-from)";
    case LvglBeyond::kOffsetX:
      return glyph + "an x offset of " + value + " pixels, beyond the signed byte of ofs_x (-128 to 127)";
    case LvglBeyond::kOffsetY:
      return glyph + "a y offset of " + value + " pixels, beyond the signed byte of ofs_y (-128 to 127)";
    case LvglBeyond::kAdvance:
      return glyph + "an advance of " + value + " pixels, beyond the 12 bits of adv_w in 1/16 pixel (0 to " +
             std::to_string(kMaxAdvance) + ")";
  }
  return "nothing";
}

std::vector<LvglMapping> LvglMappings(const LvglMap& map) {
  std::vector<LvglMapping> mappings;
  const bool sparse = IsSparse(map.kind), full = IsFull(map.kind);
  const size_t count = sparse ? map.code_offsets.size() : map.range_length;
  mappings.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    const uint32_t offset = sparse ? map.code_offsets[k] : static_cast<uint32_t>(k);
    const uint32_t id_offset = full ? (k < map.id_offsets.size() ? map.id_offsets[k] : 0) : static_cast<uint32_t>(k);
    mappings.push_back({map.range_start + offset, map.glyph_id_start + id_offset});
  }
  return mappings;
}

namespace {

// The cheapest kind for `n` characters spanning `code_span` codes and glyph
// ids `id_span` apart; bytes 0 when no kind holds them.
MapChoice ChooseKind(size_t n, bool codes_consecutive, bool ids_consecutive, bool one_piece, uint32_t id_span,
                     uint32_t code_span, size_t header_bytes) {
  MapChoice best;
  auto consider = [&](LvglMapKind kind, size_t list_bytes) {
    const size_t bytes = header_bytes + Align4(list_bytes);
    if (best.bytes == 0 || bytes < best.bytes) best = {kind, bytes};
  };
  if (one_piece && n <= kMaxRange) consider(LvglMapKind::kFormat0Tiny, 0);
  if (codes_consecutive && n <= kMaxFullFormat0 && id_span <= 0xFF) consider(LvglMapKind::kFormat0Full, n);
  if (code_span <= kMaxRange) {
    if (ids_consecutive) consider(LvglMapKind::kSparseTiny, 2 * n);
    consider(LvglMapKind::kSparseFull, 4 * n);
  }
  return best;
}

LvglMap MakeMap(const std::vector<LvglMapping>& entries, size_t first, size_t count, LvglMapKind kind) {
  LvglMap map;
  map.kind = kind;
  map.range_start = entries[first].character;
  map.range_length = entries[first + count - 1].character - map.range_start + 1;
  uint32_t lowest = entries[first].glyph_id;
  for (size_t k = first; k < first + count; ++k) lowest = std::min(lowest, entries[k].glyph_id);
  const bool full = IsFull(kind);
  map.glyph_id_start = full ? lowest : entries[first].glyph_id;
  for (size_t k = first; k < first + count; ++k) {
    if (IsSparse(kind))
      map.code_offsets.push_back(static_cast<uint16_t>(entries[k].character - map.range_start));
    if (full) map.id_offsets.push_back(static_cast<uint16_t>(entries[k].glyph_id - map.glyph_id_start));
  }
  return map;
}

// The maps of the sorted entries that take the fewest bytes, over every way
// of cutting them into maps at piece boundaries reaching kPiecesLooked back,
// each map's header counted as `header_bytes`.
std::vector<LvglMap> ChooseMaps(const std::vector<LvglMapping>& entries, size_t header_bytes) {
  std::vector<Piece> pieces;
  for (size_t k = 0; k < entries.size(); ++k) {
    const bool joins = k > 0 && entries[k].character == entries[k - 1].character + 1 &&
                       entries[k].glyph_id == entries[k - 1].glyph_id + 1;
    if (joins)
      ++pieces[pieces.size() - 1].count;
    else
      pieces.push_back({k, 1});
  }
  struct Step {
    size_t bytes = std::numeric_limits<size_t>::max();
    size_t from = 0;  // the first piece of the last map
    LvglMapKind kind = LvglMapKind::kFormat0Tiny;
  };
  std::vector<Step> best;
  best.push_back({0, 0, LvglMapKind::kFormat0Tiny});
  best.resize(pieces.size() + 1);
  for (size_t last = 0; last < pieces.size(); ++last) {
    const size_t end = pieces[last].first + pieces[last].count;  // one past the last entry
    bool codes_consecutive = true, ids_consecutive = true;
    uint32_t low_id = std::numeric_limits<uint32_t>::max(), high_id = 0;
    for (size_t from = last + 1; from-- > 0 && last - from < kPiecesLooked;) {
      const Piece& piece = pieces[from];
      if (from < last) {
        const LvglMapping& tail = entries[piece.first + piece.count - 1];
        const LvglMapping& head = entries[piece.first + piece.count];
        codes_consecutive = codes_consecutive && head.character == tail.character + 1;
        ids_consecutive = ids_consecutive && head.glyph_id == tail.glyph_id + 1;
      }
      // A piece's ids rise by one from its first.
      low_id = std::min(low_id, entries[piece.first].glyph_id);
      high_id = std::max(high_id, entries[piece.first + piece.count - 1].glyph_id);
      const uint32_t code_span = entries[end - 1].character - entries[piece.first].character + 1;
      const MapChoice choice = ChooseKind(end - piece.first, codes_consecutive, ids_consecutive,
                                          from == last, high_id - low_id, code_span, header_bytes);
      if (choice.bytes == 0) {
        if (code_span > kMaxRange) break;  // reaching further back only widens the span
        continue;
      }
      if (best[from].bytes + choice.bytes < best[last + 1].bytes)
        best[last + 1] = {best[from].bytes + choice.bytes, from, choice.kind};
    }
  }
  std::vector<LvglMap> maps;
  for (size_t end = pieces.size(); end > 0; end = best[end].from) {
    const Piece& from = pieces[best[end].from];
    const Piece& last = pieces[end - 1];
    maps.push_back(MakeMap(entries, from.first, last.first + last.count - from.first, best[end].kind));
  }
  std::reverse(maps.begin(), maps.end());
  return maps;
}

}  // namespace

bool LvglTablesOf(const Font& font, const ExportOptions& options, LvglTables& tables, LvglBeyond& beyond) {
  beyond = {};
  const std::vector<CharacterGlyph> index = CharacterIndex(font);
  if (index.empty()) {
    beyond.field = LvglBeyond::kNoCharacters;
    return false;
  }
  // Ids in the order of each glyph's first character.
  std::vector<const Glyph*> order;
  std::vector<LvglMapping> entries;
  entries.reserve(index.size());
  std::vector<uint32_t> id_of(font.glyphs.size(), 0);
  for (const CharacterGlyph& entry : index) {
    uint32_t& id = id_of[static_cast<size_t>(entry.glyph - font.glyphs.data())];
    if (id == 0) {
      order.push_back(entry.glyph);
      id = static_cast<uint32_t>(order.size());
    }
    entries.push_back({entry.character, id});
  }
  if (order.size() > kMaxGlyphId) {
    beyond = {LvglBeyond::kGlyphCount, 0, static_cast<int64_t>(order.size())};
    return false;
  }
  LvglTables made;
  made.line_height = font.cell.height;
  made.base_line = font.Descent();
  made.glyphs.reserve(order.size() + 1);
  made.glyphs.push_back({});
  for (const Glyph* glyph : order) {
    const uint32_t character = glyph->characters.empty() ? 0 : *std::min_element(glyph->characters.begin(),
                                                                                   glyph->characters.end());
    const InkBox box = InkBoxOf(font, *glyph);
    const InkBox from_pen = FromPen(font, box);
    const int advance = options.monospace      ? font.cell.width
                        : options.ink_advances ? ProportionalAdvance(from_pen, options.spacing, options.space_width)
                                               : glyph->advance;
    LvglGlyph described;
    described.bitmap_index = static_cast<uint32_t>(made.bitmap.size());
    described.adv_w = 16 * advance;
    if (!box.empty) {
      described.box_w = box.width;
      described.box_h = box.height;
      described.ofs_x = from_pen.left;
      described.ofs_y = font.ascent - (box.top + box.height);
    }
    if (advance < 0 || advance > kMaxAdvance) beyond = {LvglBeyond::kAdvance, character, advance};
    if (described.ofs_y < -128 || described.ofs_y > 127) beyond = {LvglBeyond::kOffsetY, character, described.ofs_y};
    if (described.ofs_x < -128 || described.ofs_x > 127) beyond = {LvglBeyond::kOffsetX, character, described.ofs_x};
    if (made.bitmap.size() > kMaxBitmapIndex)
      beyond = {LvglBeyond::kBitmapIndex, character, static_cast<int64_t>(made.bitmap.size())};
    if (beyond.field != LvglBeyond::kNone) return false;
    AppendInk(font, *glyph, box, made.bitmap);
    made.glyphs.push_back(described);
  }
  // The fewest bytes, unless that takes more maps than cmap_num counts:
  // then maps are made dearer until fewer do.
  for (size_t header_bytes = 16;; header_bytes *= 4) {
    made.maps = ChooseMaps(entries, header_bytes);
    if (made.maps.size() <= kMaxMaps) break;
    if (header_bytes > (1u << 24)) {
      beyond = {LvglBeyond::kMapCount, entries.front().character, static_cast<int64_t>(made.maps.size())};
      return false;
    }
  }
  tables = std::move(made);
  return true;
}

bool FontOfLvglTables(const LvglTables& tables, CellSize cell, Font& font, std::string& problem) {
  const size_t count = tables.glyphs.size();
  if (count < 1) {
    problem = "no glyph descriptions, not even the reserved id 0";
    return false;
  }
  std::vector<std::vector<uint32_t>> characters(count);
  for (const LvglMap& map : tables.maps) {
    // range_length is a 16-bit field: a larger one (of a hostile text) would
    // have the format 0 kinds map billions of characters.
    if (map.range_length > 0xFFFF) {
      problem = "a character map of " + std::to_string(map.range_length) +
                " characters, beyond the 16 bits of range_length";
      return false;
    }
    for (const LvglMapping& mapping : LvglMappings(map)) {
      if (mapping.glyph_id == 0 || mapping.glyph_id >= count) {
        problem = QuotedCharacter(mapping.character) + " maps to glyph id " + std::to_string(mapping.glyph_id) +
                  ", past the " + std::to_string(count) + " glyph descriptions";
        return false;
      }
      characters[mapping.glyph_id].push_back(mapping.character);
    }
  }
  const int ascent = tables.line_height - tables.base_line;
  // The pen as far right in the cell as a box left of it needs.
  int origin = 0;
  for (size_t id = 1; id < count; ++id)
    if (tables.glyphs[id].box_w > 0)
      origin = static_cast<int>(std::clamp<int64_t>(-int64_t{tables.glyphs[id].ofs_x}, origin, kMaxCellPixels));
  if (cell.width == 0) {
    int64_t width = 1;
    for (size_t id = 1; id < count; ++id)
      width = std::max({width, int64_t{tables.glyphs[id].adv_w / 16} + origin,
                        int64_t{tables.glyphs[id].ofs_x} + tables.glyphs[id].box_w + origin});
    cell.width = static_cast<int>(std::min<int64_t>(width, kMaxCellPixels));
  }
  cell.height = tables.line_height;
  if (cell.height < 1 || cell.height > kMaxCellPixels || ascent < 0 || ascent > cell.height) {
    problem = "a line height of " + std::to_string(tables.line_height) + " and a base line of " +
              std::to_string(tables.base_line) + ", which no cell of 1 to 255 rows holds";
    return false;
  }
  Font read;
  read.cell = cell;
  read.ascent = ascent;
  read.own_advances = true;
  read.origin = origin;
  for (size_t id = 1; id < count; ++id) {
    const LvglGlyph& described = tables.glyphs[id];
    const int left = described.ofs_x + origin;
    if (characters[id].empty()) {
      problem = "glyph id " + std::to_string(id) + " stands for no character";
      return false;
    }
    std::sort(characters[id].begin(), characters[id].end());
    Glyph glyph = EmptyGlyph(cell, characters[id].front());
    glyph.characters = characters[id];
    glyph.advance = described.adv_w / 16;
    const int top = ascent - described.box_h - described.ofs_y;
    const size_t bits = static_cast<size_t>(described.box_w) * static_cast<size_t>(described.box_h);
    if (described.box_w < 0 || described.box_h < 0 || left < 0 || left + described.box_w > cell.width || top < 0 ||
        top + described.box_h > cell.height ||
        described.bitmap_index + (bits + 7) / 8 > tables.bitmap.size()) {
      problem = QuotedCharacter(characters[id].front()) + ": a box of " + std::to_string(described.box_w) + " x " +
                std::to_string(described.box_h) + " at " + std::to_string(described.ofs_x) + ", " +
                std::to_string(described.ofs_y) + " that leaves the " + CellWords(cell) + " cell or the bitmap";
      return false;
    }
    for (size_t bit = 0; bit < bits; ++bit)
      if ((tables.bitmap[described.bitmap_index + bit / 8] & 0x80 >> bit % 8) != 0)
        SetGlyphPixel(read, glyph, left + static_cast<int>(bit % static_cast<size_t>(described.box_w)),
                      top + static_cast<int>(bit / static_cast<size_t>(described.box_w)), true);
    read.glyphs.push_back(std::move(glyph));
  }
  SortByCode(read);
  font = std::move(read);
  return true;
}
