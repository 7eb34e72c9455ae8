#include "convert/exports/lvgl_font.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "common/message_words.h"
#include "convert/exports/c_table.h"

namespace {

constexpr size_t kValuesALine = 16;

const char* KindName(LvglMapKind kind) {
  switch (kind) {
    case LvglMapKind::kFormat0Full: return "FORMAT0_FULL";
    case LvglMapKind::kSparseFull: return "SPARSE_FULL";
    case LvglMapKind::kFormat0Tiny: return "FORMAT0_TINY";
    case LvglMapKind::kSparseTiny: return "SPARSE_TINY";
  }
  return "FORMAT0_TINY";
}

// Values a line, each followed by a comma.
template <typename Append>
void AppendLines(std::string& text, size_t count, Append append) {
  for (size_t k = 0; k < count; ++k) {
    text += k % kValuesALine == 0 ? "    " : " ";
    append(k);
    text += k % kValuesALine == kValuesALine - 1 || k + 1 == count ? ",\n" : ",";
  }
}

void AppendList(std::string& text, const std::string& type, const std::string& name,
                const std::vector<uint16_t>& values) {
  text += "static const " + type + " " + name + "[] = {\n";
  AppendLines(text, values.size(), [&](size_t k) { text += std::to_string(values[k]); });
  text += "};\n\n";
}

std::string ListName(const std::string& name, const char* list, size_t map) {
  return name + "_" + list + "_" + std::to_string(map);
}

std::string Hex4(uint32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "0x%04X", value);
  return digits;
}

// The first line, which the reader takes the name, the version and the cell from.
bool ReadHead(std::string_view text, std::string& name, int& version, CellSize& cell) {
  const std::string head(text.substr(0, text.find('\n')));
  char read_name[64] = {};
  const size_t in = head.find(" in ");
  if (std::sscanf(head.c_str(), "/* %63[A-Za-z0-9_]: a font for LVGL %d, ", read_name, &version) != 2 ||
      in == std::string::npos || std::sscanf(head.c_str() + in, " in %d x %d cells", &cell.width, &cell.height) != 2)
    return false;
  name = read_name;
  return (version == 8 || version == 9) && cell.width >= 1 && cell.width <= kMaxCellPixels;
}

}  // namespace

bool WriteLvglC(const Font& font, const ExportOptions& options, std::string& text, LvglBeyond& beyond) {
  LvglTables tables;
  if (!LvglTablesOf(font, options, tables, beyond)) return false;
  const std::string name = ArrayName(options);
  const bool v8 = options.lvgl == 8;
  // The first character of each glyph, for the comments.
  std::vector<uint32_t> first(tables.glyphs.size(), 0);
  size_t characters = 0;
  for (const LvglMap& map : tables.maps)
    for (const LvglMapping& mapping : LvglMappings(map)) {
      ++characters;
      if (first[mapping.glyph_id] == 0 || mapping.character < first[mapping.glyph_id])
        first[mapping.glyph_id] = mapping.character;
    }
  auto comment = [&](size_t id) { return options.comments ? " /* " + QuotedCharacter(first[id]) + " */" : ""; };

  std::string out = "/* " + name + ": a font for LVGL " + (v8 ? "8" : "9") + ", " +
                    Plural(static_cast<int64_t>(characters), "character", "characters") + " in " +
                    CellWords(font.cell) + " cells, 1 bit a pixel, uncompressed; written by glimmerdot-convert. */\n"
                    "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n"
                    "#include \"lvgl.h\"\n"
                    "#else\n"
                    "#include \"lvgl/lvgl.h\"\n"
                    "#endif\n\n"
                    "/* Each glyph's ink box: rows top to bottom, the most significant bit first, packed across rows. */\n"
                    "static LV_ATTRIBUTE_LARGE_CONST const uint8_t " + name + "_bitmap[] = {\n";
  for (size_t id = 1; id < tables.glyphs.size(); ++id) {
    const size_t start = tables.glyphs[id].bitmap_index;
    const size_t end = id + 1 < tables.glyphs.size() ? tables.glyphs[id + 1].bitmap_index : tables.bitmap.size();
    if (options.comments) out += "   " + comment(id) + "\n";
    AppendLines(out, end - start, [&](size_t k) { AppendHexValue(out, tables.bitmap[start + k], HexStyle::kC); });
  }
  // A C array cannot be empty: a font without ink still has one byte.
  if (tables.bitmap.empty()) out += "    0x00,\n";
  out += "};\n\n"
         "/* Glyph id 0 is reserved. adv_w is in 1/16 pixel; the offsets are the box's from the pen on the baseline, y up. */\n"
         "static const lv_font_fmt_txt_glyph_dsc_t " + name + "_glyph_dsc[] = {\n";
  for (size_t id = 0; id < tables.glyphs.size(); ++id) {
    const LvglGlyph& glyph = tables.glyphs[id];
    out += "    {.bitmap_index = " + std::to_string(glyph.bitmap_index) + ", .adv_w = " + std::to_string(glyph.adv_w) +
           ", .box_w = " + std::to_string(glyph.box_w) + ", .box_h = " + std::to_string(glyph.box_h) +
           ", .ofs_x = " + std::to_string(glyph.ofs_x) + ", .ofs_y = " + std::to_string(glyph.ofs_y) + "},";
    out += (id == 0 ? std::string() : comment(id)) + "\n";
  }
  out += "};\n\n";
  for (size_t m = 0; m < tables.maps.size(); ++m) {
    const LvglMap& map = tables.maps[m];
    if (IsSparse(map.kind)) AppendList(out, "uint16_t", ListName(name, "unicode_list", m), map.code_offsets);
    if (IsFull(map.kind))
      AppendList(out, map.kind == LvglMapKind::kFormat0Full ? "uint8_t" : "uint16_t",
                 ListName(name, "glyph_id_ofs_list", m), map.id_offsets);
  }
  out += "/* Characters to glyph ids, in rising character order. */\n"
         "static const lv_font_fmt_txt_cmap_t " + name + "_cmaps[] = {\n";
  for (size_t m = 0; m < tables.maps.size(); ++m) {
    const LvglMap& map = tables.maps[m];
    const size_t listed = map.ListLength();
    out += "    {.range_start = " + Hex4(map.range_start) + ", .range_length = " + std::to_string(map.range_length) +
           ", .glyph_id_start = " + std::to_string(map.glyph_id_start) +
           ", .unicode_list = " + (IsSparse(map.kind) ? ListName(name, "unicode_list", m) : "NULL") +
           ", .glyph_id_ofs_list = " + (IsFull(map.kind) ? ListName(name, "glyph_id_ofs_list", m) : "NULL") +
           ", .list_length = " + std::to_string(listed) + ", .type = LV_FONT_FMT_TXT_CMAP_" + KindName(map.kind) +
           "},\n";
  }
  out += "};\n\n";
  if (v8)
    out += "/* Where LVGL 8 keeps the last character it looked up. */\n"
           "static lv_font_fmt_txt_glyph_cache_t " + name + "_cache;\n\n";
  out += "static const lv_font_fmt_txt_dsc_t " + name + "_dsc = {\n"
         "    .glyph_bitmap = " + name + "_bitmap,\n"
         "    .glyph_dsc = " + name + "_glyph_dsc,\n"
         "    .cmaps = " + name + "_cmaps,\n"
         "    .kern_dsc = NULL,\n"
         "    .kern_scale = 0,\n"
         "    .cmap_num = " + std::to_string(tables.maps.size()) + ",\n"
         "    .bpp = 1,\n"
         "    .kern_classes = 0,\n"
         "    .bitmap_format = LV_FONT_FMT_TXT_PLAIN,\n";
  if (v8) out += "    .cache = &" + name + "_cache,\n";
  out += "};\n\n"
         "const lv_font_t " + name + " = {\n"
         "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n"
         "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n"
         "    .line_height = " + std::to_string(tables.line_height) + ",\n"
         "    .base_line = " + std::to_string(tables.base_line) + ",\n"
         "    .subpx = LV_FONT_SUBPX_NONE,\n"
         "    .underline_position = 0,\n"
         "    .underline_thickness = 1,\n"
         "    .dsc = &" + name + "_dsc,\n"
         "};\n";
  text = std::move(out);
  return true;
}

namespace {

// The numbers of a list's lines, up to its "};", comments left out.
std::vector<long> ListValues(std::string_view text, size_t from) {
  std::vector<long> values;
  const size_t end = text.find("\n};", from);
  std::string_view body = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
  for (size_t at = 0; at < body.size();) {
    if (body.substr(at, 2) == "/*") {
      const size_t close = body.find("*/", at + 2);
      at = close == std::string_view::npos ? body.size() : close + 2;
      continue;
    }
    const char c = body[at];
    if (c >= '0' && c <= '9') {
      const std::string number(body.substr(at, std::min<size_t>(12, body.size() - at)));
      char* stop = nullptr;
      values.push_back(std::strtol(number.c_str(), &stop, 0));
      at += static_cast<size_t>(stop - number.c_str());
      continue;
    }
    ++at;
  }
  return values;
}

// The list `list_name` of the text, empty when it has none.
std::vector<uint16_t> NamedList(std::string_view text, const std::string& list_name) {
  std::vector<uint16_t> values;
  const size_t at = text.find(" " + list_name + "[] = {\n");
  if (at == std::string_view::npos) return values;
  for (long value : ListValues(text, text.find('\n', at) + 1)) values.push_back(static_cast<uint16_t>(value));
  return values;
}

// The tables as the text gives them, as far as it does.
LvglTables TablesIn(std::string_view text, const std::string& name) {
  LvglTables tables;
  const size_t bitmap = text.find(" " + name + "_bitmap[] = {\n");
  if (bitmap != std::string_view::npos)
    for (long value : ListValues(text, text.find('\n', bitmap) + 1)) tables.bitmap.push_back(static_cast<uint8_t>(value));
  size_t line = text.find(" " + name + "_glyph_dsc[] = {\n");
  for (line = line == std::string_view::npos ? text.size() : text.find('\n', line) + 1; line < text.size();) {
    const size_t end = text.find('\n', line);
    const std::string row(text.substr(line, end - line));
    line = end == std::string_view::npos ? text.size() : end + 1;
    unsigned index = 0;
    LvglGlyph glyph;
    if (std::sscanf(row.c_str(), "    {.bitmap_index = %u, .adv_w = %d, .box_w = %d, .box_h = %d, .ofs_x = %d, .ofs_y = %d},",
                    &index, &glyph.adv_w, &glyph.box_w, &glyph.box_h, &glyph.ofs_x, &glyph.ofs_y) != 6)
      break;
    glyph.bitmap_index = index;
    tables.glyphs.push_back(glyph);
  }
  line = text.find(" " + name + "_cmaps[] = {\n");
  for (line = line == std::string_view::npos ? text.size() : text.find('\n', line) + 1; line < text.size();) {
    const size_t end = text.find('\n', line);
    const std::string row(text.substr(line, end - line));
    line = end == std::string_view::npos ? text.size() : end + 1;
    unsigned start = 0, length = 0, id_start = 0, listed = 0;
    char kind[16] = {};
    if (std::sscanf(row.c_str(), "    {.range_start = 0x%X, .range_length = %u, .glyph_id_start = %u, .unicode_list = %*s "
                    ".glyph_id_ofs_list = %*s .list_length = %u, .type = LV_FONT_FMT_TXT_CMAP_%15[A-Z0-9_]}",
                    &start, &length, &id_start, &listed, kind) != 5)
      break;
    LvglMap map;
    map.range_start = start;
    map.range_length = length;
    map.glyph_id_start = id_start;
    for (LvglMapKind each : {LvglMapKind::kFormat0Full, LvglMapKind::kSparseFull, LvglMapKind::kFormat0Tiny,
                             LvglMapKind::kSparseTiny})
      if (std::strcmp(kind, KindName(each)) == 0) map.kind = each;
    const size_t m = tables.maps.size();
    if (IsSparse(map.kind)) map.code_offsets = NamedList(text, ListName(name, "unicode_list", m));
    if (IsFull(map.kind)) map.id_offsets = NamedList(text, ListName(name, "glyph_id_ofs_list", m));
    tables.maps.push_back(std::move(map));
  }
  const size_t height = text.find("\n    .line_height = ");
  const size_t base = text.find("\n    .base_line = ");
  if (height != std::string_view::npos)
    std::sscanf(std::string(text.substr(height, 32)).c_str(), "\n    .line_height = %d", &tables.line_height);
  if (base != std::string_view::npos)
    std::sscanf(std::string(text.substr(base, 32)).c_str(), "\n    .base_line = %d", &tables.base_line);
  return tables;
}

}  // namespace

bool ReadLvglC(std::string_view text, Font& font, ExportParseError& error) {
  // The glyphs as the text's own tables give them, then the whole text
  // against what export writes from them.
  ExportOptions options;
  CellSize cell;
  if (!ReadHead(text, options.name, options.lvgl, cell)) {
    error = TextReader(text).Fail(ExportError::kExpectedText, 0, "/* NAME: a font for LVGL 9, ");
    return false;
  }
  if (!OpeningNameIsNoKeyword(text, options.name, error)) return false;
  Font read;
  std::string problem;
  if (!FontOfLvglTables(TablesIn(text, options.name), cell, read, problem)) {
    error = {};
    error.kind = ExportError::kBadFont;
    error.line = 1;
    error.column = 1;
    error.expected = problem;
    return false;
  }
  std::string plain, commented;
  LvglBeyond beyond;
  if (!WriteLvglC(read, options, plain, beyond)) plain = "/* ";
  options.comments = true;
  if (!WriteLvglC(read, options, commented, beyond)) commented = plain;
  if (!MatchesWritten(text, {plain, commented}, error)) return false;
  font = std::move(read);
  return true;
}

Font LvglGlyphsOf(const Font& font, const ExportOptions& options) {
  if (options.by_character) return font;
  Font kept = font;
  std::erase_if(kept.glyphs, [&](const Glyph& glyph) { return glyph.code < options.first || glyph.code > options.last; });
  // A code stands for the character its code page gives it.
  for (Glyph& glyph : kept.glyphs)
    if (glyph.characters.empty() && glyph.code >= 0 && glyph.code < 256 &&
        options.characters[static_cast<size_t>(glyph.code)] != kNoCharacter)
      glyph.characters = {static_cast<uint32_t>(options.characters[static_cast<size_t>(glyph.code)])};
  return kept;
}

void CodesOfCharacters(Font& font, const ExportOptions& options) {
  if (options.by_character) return;
  for (Glyph& glyph : font.glyphs) {
    glyph.code = -1;
    for (size_t code = 0; code < options.characters.size() && glyph.code < 0; ++code)
      if (std::find(glyph.characters.begin(), glyph.characters.end(),
                    static_cast<uint32_t>(options.characters[code])) != glyph.characters.end())
        glyph.code = static_cast<int64_t>(code);
  }
  SortByCode(font);
}

std::string WriteLvgl(const Font& font, const ExportOptions& options) {
  std::string text;
  LvglBeyond beyond;
  return WriteLvglC(LvglGlyphsOf(font, options), options, text, beyond) ? text : "";
}

std::string LvglRefusal(const Font& font, const ExportOptions& options) {
  LvglTables tables;
  LvglBeyond beyond;
  return LvglTablesOf(LvglGlyphsOf(font, options), options, tables, beyond) ? "" : DescribeLvglBeyond(beyond);
}

bool ReadLvgl(std::string_view text, const ExportOptions& options, Font& font, ExportParseError& error) {
  Font read;
  if (!ReadLvglC(text, read, error)) return false;
  CodesOfCharacters(read, options);
  font = std::move(read);
  return true;
}
