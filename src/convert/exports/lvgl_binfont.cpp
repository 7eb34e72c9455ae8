#include "convert/exports/lvgl_binfont.h"

#include <algorithm>
#include <cstdio>

#include "common/message_words.h"
#include "convert/exports/lvgl_font.h"

namespace {

constexpr size_t kHeadBytes = 48;
constexpr int kMaxFieldBits = 16;  // wider bit fields than any font of 255-pixel cells needs

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void Pad4(std::string& out) {
  while (out.size() % 4 != 0) out += '\0';
}
// A table's size and tag, its size filled in by Close.
size_t Open(std::string& out, const char* tag) {
  const size_t start = out.size();
  Put32(out, 0);
  out += tag;
  return start;
}
void Close(std::string& out, size_t start) {
  const uint32_t size = static_cast<uint32_t>(out.size() - start);
  for (int k = 0; k < 4; ++k) out[start + static_cast<size_t>(k)] = static_cast<char>(size >> 8 * k & 0xFF);
}

int UnsignedBits(uint32_t value) {
  int bits = 1;
  while (bits < 32 && value >> bits != 0) ++bits;
  return bits;
}
int SignedBits(int low, int high) {
  int bits = 1;
  while (low < -(1 << (bits - 1)) || high > (1 << (bits - 1)) - 1) ++bits;
  return bits;
}

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(uint32_t value, int bits) {
    for (int k = bits - 1; k >= 0; --k) {
      if (used_ % 8 == 0) out_ += '\0';
      if ((value >> k & 1) != 0) out_.back() = static_cast<char>(static_cast<uint8_t>(out_.back()) | 0x80 >> used_ % 8);
      ++used_;
    }
  }

 private:
  std::string& out_;
  int used_ = 0;
};

struct FieldBits {
  int adv = 1, xy = 1, wh = 1;
  int Header() const { return adv + 2 * xy + 2 * wh; }
};

}  // namespace

bool WriteLvglBin(const Font& font, const ExportOptions& options, std::string& bytes, LvglBeyond& beyond) {
  LvglTables tables;
  if (!LvglTablesOf(font, options, tables, beyond)) return false;
  FieldBits bits;
  int low = 0, high = 0, min_y = 0, max_y = 0;
  uint32_t widest = 0, advance = 0;
  bool boxed = false;
  for (const LvglGlyph& glyph : tables.glyphs) {
    advance = std::max(advance, static_cast<uint32_t>(glyph.adv_w));
    widest = std::max({widest, static_cast<uint32_t>(glyph.box_w), static_cast<uint32_t>(glyph.box_h)});
    low = std::min({low, glyph.ofs_x, glyph.ofs_y});
    high = std::max({high, glyph.ofs_x, glyph.ofs_y});
    if (glyph.box_w > 0) {
      min_y = boxed ? std::min(min_y, glyph.ofs_y) : glyph.ofs_y;
      max_y = boxed ? std::max(max_y, glyph.ofs_y + glyph.box_h) : glyph.ofs_y + glyph.box_h;
      boxed = true;
    }
  }
  bits.adv = UnsignedBits(advance);
  bits.xy = SignedBits(low, high);
  bits.wh = UnsignedBits(widest);

  // The glyph records first, for loca's offsets.
  std::string records;
  std::vector<uint32_t> offsets;
  for (size_t id = 0; id < tables.glyphs.size(); ++id) {
    const LvglGlyph& glyph = tables.glyphs[id];
    offsets.push_back(static_cast<uint32_t>(8 + records.size()));
    std::string record;
    BitWriter writer(record);
    writer.Put(static_cast<uint32_t>(glyph.adv_w), bits.adv);
    writer.Put(static_cast<uint32_t>(glyph.ofs_x), bits.xy);
    writer.Put(static_cast<uint32_t>(glyph.ofs_y), bits.xy);
    writer.Put(static_cast<uint32_t>(glyph.box_w), bits.wh);
    writer.Put(static_cast<uint32_t>(glyph.box_h), bits.wh);
    const size_t pixels = static_cast<size_t>(glyph.box_w) * static_cast<size_t>(glyph.box_h);
    for (size_t k = 0; k < pixels; ++k)
      writer.Put(tables.bitmap[glyph.bitmap_index + k / 8] >> (7 - k % 8) & 1, 1);
    records += record;
  }
  const bool long_offsets = 8 + records.size() > 0xFFFF;

  std::string out;
  const size_t head = Open(out, "head");
  Put32(out, 1);  // version
  Put16(out, 3);  // tables after head: cmap, loca, glyf
  Put16(out, static_cast<uint32_t>(tables.line_height));
  const int ascent = tables.line_height - tables.base_line;
  Put16(out, static_cast<uint32_t>(ascent));
  Put16(out, static_cast<uint32_t>(-tables.base_line) & 0xFFFF);
  Put16(out, static_cast<uint32_t>(ascent));
  Put16(out, static_cast<uint32_t>(-tables.base_line) & 0xFFFF);
  Put16(out, 0);  // line gap
  Put16(out, static_cast<uint32_t>(min_y) & 0xFFFF);
  Put16(out, static_cast<uint32_t>(max_y) & 0xFFFF);
  Put16(out, 0);  // no default advance: every glyph has its own
  Put16(out, 0);  // no kerning
  out += static_cast<char>(long_offsets ? 1 : 0);
  out += static_cast<char>(tables.glyphs.size() > 256 ? 1 : 0);
  out += static_cast<char>(1);  // advances in 1/16 pixel
  out += static_cast<char>(1);  // bits a pixel
  out += static_cast<char>(bits.xy);
  out += static_cast<char>(bits.wh);
  out += static_cast<char>(bits.adv);
  out += static_cast<char>(0);  // not compressed
  out += static_cast<char>(0);  // no subpixels
  out += static_cast<char>(0);
  Put16(out, 0);  // underline position: the row under the baseline
  Put16(out, 1);  // underline thickness
  Close(out, head);

  const size_t cmap = Open(out, "cmap");
  Put32(out, static_cast<uint32_t>(tables.maps.size()));
  std::string lists;
  const size_t lists_start = 12 + 16 * tables.maps.size();
  for (const LvglMap& map : tables.maps) {
    const bool listed = map.kind != LvglMapKind::kFormat0Tiny;
    Put32(out, listed ? static_cast<uint32_t>(lists_start + lists.size()) : 0);
    Put32(out, map.range_start);
    Put16(out, map.range_length);
    Put16(out, map.glyph_id_start);
    Put16(out, static_cast<uint32_t>(map.ListLength()));
    out += static_cast<char>(map.kind);
    out += '\0';
    if (IsSparse(map.kind))
      for (uint16_t offset : map.code_offsets) Put16(lists, offset);
    if (map.kind == LvglMapKind::kFormat0Full)
      for (uint16_t offset : map.id_offsets) lists += static_cast<char>(offset);
    if (map.kind == LvglMapKind::kSparseFull)
      for (uint16_t offset : map.id_offsets) Put16(lists, offset);
    Pad4(lists);
  }
  out += lists;
  Close(out, cmap);

  const size_t loca = Open(out, "loca");
  Put32(out, static_cast<uint32_t>(offsets.size()));
  for (uint32_t offset : offsets) {
    if (long_offsets)
      Put32(out, offset);
    else
      Put16(out, offset);
  }
  Pad4(out);
  Close(out, loca);

  const size_t glyf = Open(out, "glyf");
  out += records;
  Close(out, glyf);
  bytes = std::move(out);
  return true;
}

namespace {

// Reads little-endian numbers and names the first byte that is wrong.
class ByteReader {
 public:
  ByteReader(std::string_view file, ExportParseError& error) : file_(file), error_(error) {}

  bool Has(size_t at, size_t count) const { return at <= file_.size() && count <= file_.size() - at; }
  uint32_t U8(size_t at) const { return static_cast<uint8_t>(file_[at]); }
  uint32_t U16(size_t at) const { return U8(at) | U8(at + 1) << 8; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
  int S16(size_t at) const { return static_cast<int16_t>(static_cast<uint16_t>(U16(at))); }

  bool Fail(size_t at, std::string words) const {
    error_ = {};
    error_.kind = ExportError::kBadFont;
    error_.size = at;
    error_.expected = std::move(words);
    return false;
  }

  // The table `tag` at `at`: its size, which must hold `least` bytes and end
  // inside the file.
  bool Table(size_t at, const char* tag, size_t least, size_t& size) const {
    if (!Has(at, 8)) return Fail(at, std::string("the file ends where the ") + tag + " table belongs");
    if (file_.substr(at + 4, 4) != tag)
      return Fail(at + 4, std::string("expected the table '") + tag + "', found " + Quoted(file_.substr(at + 4, 4)));
    size = U32(at);
    if (!Has(at, size))
      return Fail(at, std::string("the ") + tag + " table's size of " + std::to_string(size) +
                          " bytes runs past the end of the file (" + std::to_string(file_.size()) + " bytes)");
    if (size < least)
      return Fail(at, std::string("the ") + tag + " table's size of " + std::to_string(size) +
                          " bytes is shorter than its " + std::to_string(least) + " bytes of fields");
    return true;
  }

 private:
  std::string_view file_;
  ExportParseError& error_;
};

// Reads a glyph record's bits, most significant first, never past `end`.
class BitReader {
 public:
  BitReader(const ByteReader& bytes, size_t at, size_t end) : bytes_(bytes), at_(at), end_(end) {}
  bool Get(int bits, uint32_t& value) {
    value = 0;
    for (int k = 0; k < bits; ++k, ++used_) {
      const size_t byte = at_ + used_ / 8;
      if (byte >= end_) return false;
      value = value << 1 | (bytes_.U8(byte) >> (7 - used_ % 8) & 1);
    }
    return true;
  }
  bool GetSigned(int bits, int& value) {
    uint32_t raw = 0;
    if (!Get(bits, raw)) return false;
    value = (raw >> (bits - 1) & 1) != 0 ? static_cast<int>(raw) - (1 << bits) : static_cast<int>(raw);
    return true;
  }

 private:
  const ByteReader& bytes_;
  size_t at_, end_;
  size_t used_ = 0;
};

}  // namespace

bool ReadLvglBin(std::string_view file, CellSize cell, Font& font, ExportParseError& error) {
  ByteReader in(file, error);
  size_t size = 0;
  if (!in.Table(0, "head", kHeadBytes, size)) return false;
  if (size != kHeadBytes)
    return in.Fail(0, "a head of " + std::to_string(size) + " bytes, where lvgl-bin's is " + std::to_string(kHeadBytes));
  if (in.U16(12) != 3) return in.Fail(12, "a font of " + std::to_string(in.U16(12)) + " tables after head, where lvgl-bin has 3 (no kerning)");
  if (in.U8(34) > 1) return in.Fail(34, "an offset format of " + std::to_string(in.U8(34)) + " in loca (0 or 1)");
  if (in.U8(36) != 1) return in.Fail(36, "advances in whole pixels, where lvgl-bin writes them in 1/16 pixel");
  if (in.U8(37) != 1) return in.Fail(37, std::to_string(in.U8(37)) + " bits a pixel, where lvgl-bin has 1");
  if (in.U8(41) != 0) return in.Fail(41, "a compressed font, where lvgl-bin's are not");
  FieldBits bits;
  bits.xy = static_cast<int>(in.U8(38));
  bits.wh = static_cast<int>(in.U8(39));
  bits.adv = static_cast<int>(in.U8(40));
  for (int field = 0; field < 3; ++field) {
    const int width = field == 0 ? bits.xy : field == 1 ? bits.wh : bits.adv;
    if (width < 1 || width > kMaxFieldBits)
      return in.Fail(38 + static_cast<size_t>(field), "a bit field " + std::to_string(width) + " bits wide (1 to 16)");
  }
  LvglTables tables;
  const int ascent = static_cast<int>(in.U16(16));
  tables.base_line = -in.S16(18);
  tables.line_height = ascent + tables.base_line;

  const size_t cmap = kHeadBytes;
  size_t cmap_size = 0;
  if (!in.Table(cmap, "cmap", 12, cmap_size)) return false;
  const uint32_t map_count = in.U32(cmap + 8);
  if (map_count > (cmap_size - 12) / 16)
    return in.Fail(cmap + 8, std::to_string(map_count) + " character maps, more than the cmap table's " +
                                 std::to_string(cmap_size) + " bytes hold");
  std::vector<size_t> header_at;
  uint64_t next_free = 0;  // the first character after the map before
  for (uint32_t m = 0; m < map_count; ++m) {
    const size_t at = cmap + 12 + 16 * static_cast<size_t>(m);
    header_at.push_back(at);
    LvglMap map;
    const uint32_t data = in.U32(at);
    map.range_start = in.U32(at + 4);
    map.range_length = in.U16(at + 8);
    map.glyph_id_start = in.U16(at + 10);
    const uint32_t entries = in.U16(at + 12);
    const uint32_t kind = in.U8(at + 14);
    if (kind > 3) return in.Fail(at + 14, "a character map of kind " + std::to_string(kind) + " (0 to 3)");
    map.kind = static_cast<LvglMapKind>(kind);
    if (map.range_length == 0) return in.Fail(at + 8, "a character map of no characters");
    if (map.range_start < next_free)
      return in.Fail(at + 4, "a character map from " + CharacterName(map.range_start) +
                                 ", out of order: the map before it reaches " +
                                 CharacterName(static_cast<uint32_t>(next_free - 1)));
    next_free = static_cast<uint64_t>(map.range_start) + map.range_length;
    if (next_free > 0x110000) return in.Fail(at + 4, "a character map reaching past U+10FFFF");
    const size_t element = (IsSparse(map.kind) ? 2 : 0) + (map.kind == LvglMapKind::kFormat0Full ? 1 : 0) +
                           (map.kind == LvglMapKind::kSparseFull ? 2 : 0);
    if (map.kind == LvglMapKind::kFormat0Tiny) {
      if (data != 0 || entries != 0) return in.Fail(at, "lists for a character map of the kind that has none");
      tables.maps.push_back(std::move(map));
      continue;
    }
    if (map.kind == LvglMapKind::kFormat0Full ? entries != map.range_length : entries == 0 || entries > map.range_length)
      return in.Fail(at + 12, std::to_string(entries) + " list entries for a character map of " +
                                  std::to_string(map.range_length) + " characters");
    if (data < 12 + 16 * static_cast<size_t>(map_count) || data > cmap_size || element * entries > cmap_size - data)
      return in.Fail(at, "a character map's lists at byte " + std::to_string(data) + " of the cmap table, outside its " +
                             std::to_string(cmap_size) + " bytes");
    const size_t list = cmap + data;
    for (uint32_t k = 0; k < entries; ++k) {
      if (IsSparse(map.kind)) {
        const uint32_t offset = in.U16(list + 2 * k);
        if (offset >= map.range_length || (k > 0 && offset <= map.code_offsets.back()))
          return in.Fail(list + 2 * k, "a code offset of " + std::to_string(offset) +
                                           " out of rising order or past the map's " +
                                           std::to_string(map.range_length) + " characters");
        map.code_offsets.push_back(static_cast<uint16_t>(offset));
      }
      if (map.kind == LvglMapKind::kFormat0Full) map.id_offsets.push_back(static_cast<uint16_t>(in.U8(list + k)));
      if (map.kind == LvglMapKind::kSparseFull)
        map.id_offsets.push_back(static_cast<uint16_t>(in.U16(list + 2 * static_cast<size_t>(entries) + 2 * k)));
    }
    tables.maps.push_back(std::move(map));
  }

  const size_t loca = cmap + cmap_size;
  size_t loca_size = 0;
  if (!in.Table(loca, "loca", 12, loca_size)) return false;
  const uint32_t glyph_count = in.U32(loca + 8);
  const size_t offset_bytes = in.U8(34) == 1 ? 4 : 2;
  if (glyph_count == 0 || glyph_count > (loca_size - 12) / offset_bytes)
    return in.Fail(loca + 8, std::to_string(glyph_count) + " glyphs, which the loca table's " +
                                 std::to_string(loca_size) + " bytes do not hold (one offset each, id 0 included)");
  for (size_t m = 0; m < tables.maps.size(); ++m)
    for (const LvglMapping& mapping : LvglMappings(tables.maps[m]))
      if (mapping.glyph_id == 0 || mapping.glyph_id >= glyph_count)
        return in.Fail(header_at[m], QuotedCharacter(mapping.character) + " maps to glyph id " +
                                         std::to_string(mapping.glyph_id) + ", past loca's " +
                                         std::to_string(glyph_count) + " glyphs (or the reserved id 0)");

  const size_t glyf = loca + loca_size;
  size_t glyf_size = 0;
  if (!in.Table(glyf, "glyf", 8, glyf_size)) return false;
  if (glyf + glyf_size != file.size())
    return in.Fail(glyf + glyf_size,
                   Plural(static_cast<int64_t>(file.size() - glyf - glyf_size), "byte", "bytes") + " after the glyf table");
  std::vector<uint32_t> offsets;
  for (uint32_t id = 0; id < glyph_count; ++id) {
    const size_t at = loca + 12 + offset_bytes * id;
    const uint32_t offset = offset_bytes == 4 ? in.U32(at) : in.U16(at);
    if (offset < 8 || offset >= glyf_size || (id > 0 && offset <= offsets.back()))
      return in.Fail(at, "glyph " + std::to_string(id) + " at byte " + std::to_string(offset) +
                             " of the glyf table: out of order or outside its " + std::to_string(glyf_size) + " bytes");
    offsets.push_back(offset);
  }
  for (uint32_t id = 0; id < glyph_count; ++id) {
    const size_t at = glyf + offsets[id];
    const size_t end = glyf + (id + 1 < glyph_count ? offsets[id + 1] : glyf_size);
    BitReader reader(in, at, end);
    uint32_t advance = 0, width = 0, height = 0;
    LvglGlyph glyph;
    bool whole = reader.Get(bits.adv, advance) && reader.GetSigned(bits.xy, glyph.ofs_x) &&
                 reader.GetSigned(bits.xy, glyph.ofs_y) && reader.Get(bits.wh, width) && reader.Get(bits.wh, height);
    glyph.adv_w = static_cast<int>(advance);
    glyph.box_w = static_cast<int>(width);
    glyph.box_h = static_cast<int>(height);
    glyph.bitmap_index = static_cast<uint32_t>(tables.bitmap.size());
    const size_t pixels = static_cast<size_t>(width) * height;
    if (whole && pixels > 8 * (end - at)) whole = false;
    for (size_t k = 0; whole && k < pixels; ++k) {
      uint32_t bit = 0;
      whole = reader.Get(1, bit);
      if (k % 8 == 0) tables.bitmap.push_back(0);
      if (bit != 0) tables.bitmap.back() = static_cast<uint8_t>(tables.bitmap.back() | 0x80 >> k % 8);
    }
    if (!whole)
      return in.Fail(at, "glyph " + std::to_string(id) + "'s box of " + std::to_string(width) + " x " +
                             std::to_string(height) + " runs past its record of " + std::to_string(end - at) + " bytes");
    tables.glyphs.push_back(glyph);
  }

  Font read;
  std::string problem;
  if (!FontOfLvglTables(tables, cell, read, problem)) return in.Fail(glyf, problem);
  std::string written;
  LvglBeyond beyond;
  if (!WriteLvglBin(read, ExportOptions{}, written, beyond))
    return in.Fail(glyf, "glyphs that lvgl-bin cannot hold: " + DescribeLvglBeyond(beyond));
  if (written != file) {
    size_t at = 0;
    while (at < file.size() && at < written.size() && file[at] == written[at]) ++at;
    char words[128];
    if (at < file.size() && at < written.size())
      std::snprintf(words, sizeof words, "0x%02X, where export writes 0x%02X for the glyphs this file holds",
                    static_cast<uint8_t>(file[at]), static_cast<uint8_t>(written[at]));
    else
      std::snprintf(words, sizeof words, "%zu bytes, where export writes %zu for the glyphs this file holds",
                    file.size(), written.size());
    return in.Fail(at, words);
  }
  font = std::move(read);
  error = {};
  return true;
}

std::string WriteLvglBinExport(const Font& font, const ExportOptions& options) {
  std::string bytes;
  LvglBeyond beyond;
  return WriteLvglBin(LvglGlyphsOf(font, options), options, bytes, beyond) ? bytes : "";
}

bool ReadLvglBinExport(std::string_view file, const ExportOptions& options, Font& font, ExportParseError& error) {
  // The line's height is the file's own: a cell of it is taken as given.
  CellSize cell = options.cell;
  const bool high_as_line = file.size() >= kHeadBytes &&
                            static_cast<int>(static_cast<uint8_t>(file[16]) | static_cast<uint8_t>(file[17]) << 8) -
                                    static_cast<int16_t>(static_cast<uint8_t>(file[18]) | static_cast<uint8_t>(file[19]) << 8) ==
                                cell.height;
  if (!high_as_line) cell = {0, 0};
  Font read;
  if (!ReadLvglBin(file, cell, read, error)) return false;
  CodesOfCharacters(read, options);
  font = std::move(read);
  return true;
}
