#include "convert/exports/gfx_font.h"

#include <cstdio>

#include "convert/exports/c_table.h"
#include "convert/glyphs/glyph_layout.h"
#include "convert/glyphs/ink_box.h"

namespace {

// A .chr's baseline, which its exports have never named.
constexpr int kSheetAscent = kGlyphPixels - 1;
constexpr std::string_view kAscentWord = ", ascent ";
constexpr std::string_view kOwnAdvances = "the font's own advances";

// One GFXglyph, as written.
struct GfxGlyph {
  InkBox box;
  size_t offset = 0;
  int advance = 0;
  int x_offset = 0;  // from the pen
  int y_offset = 0;
};

size_t BitmapSize(const InkBox& box) {
  return (static_cast<size_t>(box.width) * static_cast<size_t>(box.height) + 7) / 8;
}

// The glyphs of the range in order, their bitmap offsets running on.
std::vector<GfxGlyph> GfxGlyphs(const Font& font, const ExportOptions& options) {
  std::vector<GfxGlyph> glyphs;
  size_t offset = 0;
  for (int n = options.first; n <= options.last; ++n) {
    const Glyph* glyph = GlyphOfCode(font, n);
    GfxGlyph row;
    if (glyph != nullptr) row.box = InkBoxOf(font, *glyph);
    row.offset = offset;
    const InkBox from_pen = FromPen(font, row.box);
    row.x_offset = row.box.empty ? 0 : from_pen.left;
    if (options.monospace)
      row.advance = font.cell.width;
    else if (font.own_advances && !options.ink_advances && glyph != nullptr)
      row.advance = glyph->advance;
    else  // the ink's right edge from the pen, plus the spacing
      row.advance = ProportionalAdvance(from_pen, options.spacing, options.space_width);
    row.y_offset = row.box.empty ? 0 : row.box.top - font.ascent;
    offset += BitmapSize(row.box);
    glyphs.push_back(row);
  }
  return glyphs;
}

// The glyph's ink box as a bit stream, MSB first, padded to a byte.
std::vector<uint8_t> InkBits(const Font& font, int code, const InkBox& box) {
  std::vector<uint8_t> bytes;
  const Glyph* glyph = GlyphOfCode(font, code);
  int bit = 0;
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.Right(); ++x, ++bit) {
      if (bit % 8 == 0) bytes.push_back(0);
      if (GlyphPixel(font, *glyph, x, y)) bytes.back() = static_cast<uint8_t>(bytes.back() | 0x80 >> bit % 8);
    }
  return bytes;
}

std::string Comment(const ExportOptions& options, int code) {
  return options.comments ? " /* " + GlyphComment(code, options.characters) + " */" : "";
}

// How the glyphs advance, in the opening comment.
std::string AdvanceWords(const Font& font, const ExportOptions& options) {
  if (options.monospace) return "every advance " + std::to_string(font.cell.width);
  if (font.own_advances && !options.ink_advances) return std::string(kOwnAdvances);
  return "spacing " + std::to_string(options.spacing) + ", space width " + std::to_string(options.space_width);
}

// The name in the opening comment, "" when there is none.
std::string NameIn(std::string_view text) {
  if (!text.starts_with("/* ")) return "";
  TextReader reader(text.substr(3));
  return std::string(reader.TakeIdentifier());
}

}  // namespace

std::string GfxHeaderLine(const Font& font, const ExportOptions& options) {
  // The 8 x 8 cell of a .chr on its baseline says neither, as ever.
  const bool sheet_like = font.cell == CellSize{} && font.ascent == kSheetAscent;
  const std::string ascent = (sheet_like ? "" : std::string(kAscentWord) + std::to_string(font.ascent)) +
                             PenColumnWords(font.origin);
  return ExportHeaderLine("/* ", ArrayName(options), "", font.cell, options,
                          " as a GFXfont, each cut to its ink" + ascent + ", " + AdvanceWords(font, options), " */");
}

std::string WriteGfx(const Font& font, const ExportOptions& options) {
  const std::string name = ArrayName(options);
  std::string text = GfxHeaderLine(font, options) + "\n"
                     "#if defined(__AVR__)\n"
                     "#include <avr/pgmspace.h>\n"
                     "#elif !defined(PROGMEM)\n"
                     "#define PROGMEM\n"
                     "#endif\n"
                     "\n"
                     "const uint8_t " + name + "Bitmaps[] PROGMEM = {\n";
  std::string glyphs = "const GFXglyph " + name + "Glyphs[] PROGMEM = {\n";
  const std::vector<GfxGlyph> rows = GfxGlyphs(font, options);
  for (int n = options.first; n <= options.last; ++n) {
    const GfxGlyph& row = rows[static_cast<size_t>(n - options.first)];
    const std::vector<uint8_t> bits = InkBits(font, n, row.box);
    if (!bits.empty()) {
      text += " ";
      for (uint8_t byte : bits) {
        text += " ";
        AppendHexValue(text, byte, HexStyle::kC);
        text += ",";
      }
      text += Comment(options, n) + "\n";
    }
    char line[96];
    std::snprintf(line, sizeof line, "  { %zu, %d, %d, %d, %d, %d },", row.offset, row.box.width, row.box.height,
                  row.advance, row.x_offset, row.y_offset);
    glyphs += line + Comment(options, n) + "\n";
  }
  // A C array cannot be empty: a font without ink still has one byte.
  if (rows.empty() || rows.back().offset + BitmapSize(rows.back().box) == 0) text += "  0x00\n";
  text += "};\n\n" + glyphs + "};\n\n";
  text += "const GFXfont " + name + " PROGMEM = {(uint8_t *)" + name + "Bitmaps, (GFXglyph *)" + name + "Glyphs, " +
          std::to_string(options.first) + ", " + std::to_string(options.last) + ", " +
          std::to_string(font.cell.height) + "};\n";
  return text;
}

bool ReadGfx(std::string_view text, const ExportOptions& options, Font& font, ExportParseError& error) {
  // The glyphs as the text's own tables give them, then the whole text
  // against what export writes from them.
  std::vector<uint8_t> bitmap;
  const size_t bitmap_start = text.find("Bitmaps[] PROGMEM = {\n");
  const size_t glyphs_start = text.find("Glyphs[] PROGMEM = {\n");
  // No glyph holds more bytes than its whole cell's bits take: a bitmap of
  // more values is no export of the range, whatever its length, and is not
  // scanned further.
  const size_t cell_bytes = (static_cast<size_t>(options.cell.width) * static_cast<size_t>(options.cell.height) + 7) / 8;
  const size_t most = static_cast<size_t>(options.Count()) * cell_bytes;
  if (bitmap_start != std::string_view::npos && glyphs_start != std::string_view::npos) {
    // Each line's values, up to its comment.
    for (size_t line = text.find('\n', bitmap_start) + 1; line < glyphs_start && bitmap.size() <= most;) {
      const size_t end = text.find('\n', line);
      std::string_view values = text.substr(line, end - line);
      values = values.substr(0, values.find("/*"));
      for (size_t at = values.find("0x"); at != std::string_view::npos; at = values.find("0x", at + 2)) {
        unsigned value = 0;
        if (std::sscanf(std::string(values.substr(at, 4)).c_str(), "0x%2X", &value) == 1)
          bitmap.push_back(static_cast<uint8_t>(value));
      }
      line = end == std::string_view::npos ? glyphs_start : end + 1;
    }
  }
  const CellSize cell = options.cell;
  // Without a glyph table the text is no gfx export, and its glyphs need not be made.
  Font read = glyphs_start == std::string_view::npos ? EmptyFont(cell, 0, -1)
                                                     : EmptyFont(cell, options.first, options.last);
  const std::string_view opening = text.substr(0, text.find('\n'));
  read.ascent = NumberAfter(opening, kAscentWord, cell.height).value_or(kSheetAscent);
  read.origin = PenColumnOf(opening);
  read.own_advances = opening.find(kOwnAdvances) != std::string_view::npos;
  size_t line = glyphs_start == std::string_view::npos ? text.size() : text.find('\n', glyphs_start) + 1;
  for (Glyph& glyph : read.glyphs) {
    if (line >= text.size()) break;
    const size_t end = text.find('\n', line);
    const std::string row(text.substr(line, end - line));
    line = end == std::string_view::npos ? text.size() : end + 1;
    unsigned offset = 0;
    int width = 0, height = 0, advance = 0, x_offset = 0, y_offset = 0;
    if (std::sscanf(row.c_str(), "  { %u, %d, %d, %d, %d, %d },", &offset, &width, &height, &advance, &x_offset,
                    &y_offset) != 6)
      break;
    glyph.advance = advance;
    // A box that does not lie in the cell cannot be what export wrote: the
    // comparison below says where.
    const int64_t left = int64_t{x_offset} + read.origin;
    if (width < 0 || width > cell.width || height < 0 || height > cell.height || left < 0 ||
        left > cell.width - width || y_offset < -read.ascent || y_offset > cell.height - read.ascent - height)
      continue;
    for (int i = 0; i < width * height; ++i) {
      const size_t byte = offset + static_cast<size_t>(i / 8);
      if (byte < bitmap.size() && (bitmap[byte] & 0x80 >> i % 8) != 0)
        SetGlyphPixel(read, glyph, static_cast<int>(left) + i % width, read.ascent + y_offset + i / width, true);
    }
  }
  ExportOptions as_read = options;
  as_read.name = NameIn(text);
  if (!OpeningNameIsNoKeyword(text, as_read.name, error)) return false;
  as_read.comments = false;
  ExportOptions commented = as_read;
  commented.comments = true;
  if (!MatchesWritten(text, {WriteGfx(read, as_read), WriteGfx(read, commented)}, error)) return false;
  font = std::move(read);
  return true;
}

std::vector<int> GfxGlyphsBeyondFields(const Font& font, const ExportOptions& options) {
  std::vector<int> beyond;
  const std::vector<GfxGlyph> rows = GfxGlyphs(font, options);
  for (size_t i = 0; i < rows.size(); ++i) {
    const GfxGlyph& row = rows[i];
    if (row.x_offset < -128 || row.x_offset > 127 || row.y_offset < -128 || row.y_offset > 127 || row.advance > 255 ||
        row.offset > 65535)
      beyond.push_back(options.first + static_cast<int>(i));
  }
  return beyond;
}
