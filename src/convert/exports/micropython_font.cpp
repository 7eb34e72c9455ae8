#include "convert/exports/micropython_font.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "convert/exports/c_table.h"
#include "convert/glyphs/glyph_layout.h"
#include "convert/glyphs/ink_box.h"

namespace {

constexpr std::string_view kDataStart = "_GLYPHS = (\n";
constexpr std::string_view kIndexStart = "_INDEX = (\n";
constexpr std::string_view kLineStart = "    b'";
// An index entry: the character (3 bytes), the width, the offset of the glyph's bytes (4), little-endian.
constexpr size_t kEntryBytes = 8;

std::string_view PythonBool(bool value) { return value ? "True" : "False"; }

std::string Function(std::string_view name, const std::string& value) {
  return "def " + std::string(name) + "():\n    return " + value + "\n\n";
}

// "    b'\x7C\x7E'" of the bytes, without its line end.
std::string BytesLine(const std::vector<uint8_t>& bytes) {
  std::string line(kLineStart);
  for (uint8_t byte : bytes) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    line += escaped;
  }
  return line + "'";
}

// The bytes of a line that BytesLine wrote, from `at`; `at` moves past the
// closing quote, or stays where a byte is not as written.
std::vector<uint8_t> LineBytes(std::string_view text, size_t& at) {
  std::vector<uint8_t> bytes;
  while (at + 4 <= text.size() && text.substr(at, 2) == "\\x") {
    unsigned value = 0;
    if (std::sscanf(std::string(text.substr(at, 4)).c_str(), "\\x%2X", &value) != 1) break;
    bytes.push_back(static_cast<uint8_t>(value));
    at += 4;
  }
  return bytes;
}

// Every line of a bytes tuple that starts at `start`, as one run of bytes, and
// the bytes of each line in `lines`.
std::vector<std::vector<uint8_t>> TupleLines(std::string_view text, std::string_view start) {
  std::vector<std::vector<uint8_t>> lines;
  const size_t found = text.find(start);
  if (found == std::string_view::npos) return lines;
  for (size_t line = found + start.size(); text.substr(line).starts_with(kLineStart);) {
    size_t at = line + kLineStart.size();
    lines.push_back(LineBytes(text, at));
    const size_t end = text.find('\n', line);
    line = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string HeaderName(std::string_view text) {
  if (!text.starts_with("# ")) return {};
  TextReader reader(text.substr(2));
  return std::string(reader.TakeIdentifier());
}

// Codes that are their own characters: get_ch takes ord(ch) as the code.
std::string WriteByCode(const Font& font, const ExportOptions& options) {
  const bool hmap = options.layout != GlyphLayout::kColumns;
  const std::string first = std::to_string(options.first), last = std::to_string(options.last);
  std::string text = MicroPythonHeaderLine(font, options) + "\n"
                     "# A font module for MicroPython's display drivers and Writer; a character\n"
                     "# outside " + first + " to " + last + " gets the glyph of " + first + ".\n\n" +
                     std::string(kDataStart);
  for (int n = options.first; n <= options.last; ++n) {
    text += BytesLine(CodeBytes(font, n, options.layout));
    if (options.comments) text += "  # " + GlyphComment(n, options.characters);
    text += "\n";
  }
  text += ")\n_VIEW = memoryview(_GLYPHS)\n\n";
  text += Function("height", "8") + Function("baseline", "7") + Function("max_width", "8") +
          Function("hmap", std::string(PythonBool(hmap))) +
          Function("reverse", std::string(PythonBool(options.layout == GlyphLayout::kRowsLsb))) +
          Function("monospaced", "True") + Function("min_ch", first) + Function("max_ch", last);
  text += "def get_ch(ch):\n"
          "    n = ord(ch)\n"
          "    if n < " + first + " or n > " + last + ":\n"
          "        n = " + first + "\n"
          "    at = (n - " + first + ") * 8\n"
          "    return _VIEW[at:at + 8], 8, 8\n";
  return text;
}

// Whether the module is the run indexed by ord(ch).
bool ByCode(const ExportOptions& options, CellSize cell) {
  return !options.by_character && !options.by_code_character && cell == CellSize{};
}

// The source's own font (by_character), or the range's glyphs, each standing
// for the characters its code does (by_code_character) or for its code.
Font RangeFont(const Font& font, const ExportOptions& options) {
  if (options.by_character) return font;
  Font range = font;
  std::erase_if(range.glyphs, [&](const Glyph& glyph) { return glyph.code < options.first || glyph.code > options.last; });
  if (!options.by_code_character)
    for (Glyph& glyph : range.glyphs) glyph.characters = {static_cast<uint32_t>(glyph.code)};
  return range;
}

// The cell's columns a glyph's bytes hold. A MicroPython font has no
// offsets: a writer draws the glyph at its pen and moves on by its width. So
// they run from the pen to its advance, or further either way to hold all of
// its ink (ink left of the pen, right of the advance), which shifts such a
// glyph by a pixel rather than cutting it.
struct Columns {
  int first = 0, width = 1;
};

Columns ColumnsOf(const Font& font, const Glyph& glyph) {
  const int advance = font.own_advances ? std::clamp(glyph.advance, 1, kMaxCellPixels) : font.cell.width;
  int first = font.origin, end = font.origin + advance;
  if (const InkBox box = InkBoxOf(font, glyph); !box.empty) {
    first = std::min(first, box.left);
    end = std::max(end, box.Right());
  }
  return {first, std::clamp(end - first, 1, kMaxCellPixels)};
}

// The glyph's pixels in its columns, in the layout at their width.
std::vector<uint8_t> GlyphBytesAt(const Font& font, const Glyph& glyph, Columns columns, GlyphLayout layout) {
  std::vector<uint8_t> bytes(BitmapBytes(layout, columns.width, font.cell.height), 0);
  for (int y = 0; y < font.cell.height; ++y)
    for (int x = 0; x < columns.width; ++x) {
      const int column = columns.first + x;
      if (column >= 0 && column < font.cell.width && GlyphPixel(font, glyph, column, y)) {
        const BitPlace place = PixelPlace(layout, columns.width, x, y);
        bytes[place.byte] = static_cast<uint8_t>(bytes[place.byte] | 1 << place.bit);
      }
    }
  return bytes;
}

struct IndexEntry {
  uint32_t character;
  int width;
  uint32_t offset;
};

void PutLittle(std::vector<uint8_t>& bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t TakeLittle(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
  return value;
}

// get_ch's Python: the index halved for the character, the fallback's entry otherwise.
std::string Lookup(const Font& font, GlyphLayout layout, size_t count, size_t fallback) {
  const std::string height = std::to_string(font.cell.height);
  const std::string size = layout == GlyphLayout::kColumns
                               ? std::to_string((font.cell.height + 7) / 8) + " * width"
                               : height + " * ((width + 7) // 8)";
  return "def _entry(c):\n"
         "    low = 0\n"
         "    high = " + std::to_string(count) + "\n"
         "    while low < high:\n"
         "        middle = (low + high) // 2\n"
         "        at = middle * 8\n"
         "        found = _INDEX[at] | _INDEX[at + 1] << 8 | _INDEX[at + 2] << 16\n"
         "        if found < c:\n"
         "            low = middle + 1\n"
         "        elif found > c:\n"
         "            high = middle\n"
         "        else:\n"
         "            return at\n"
         "    return " + std::to_string(fallback * kEntryBytes) + "\n\n"
         "def get_ch(ch):\n"
         "    at = _entry(ord(ch))\n"
         "    width = _INDEX[at + 3]\n"
         "    start = _INDEX[at + 4] | _INDEX[at + 5] << 8 | _INDEX[at + 6] << 16 | _INDEX[at + 7] << 24\n"
         "    return _VIEW[start:start + " + size + "], " + height + ", width\n";
}

}  // namespace

std::string WriteMicroPythonByCharacter(const Font& font, const ExportOptions& options) {
  const GlyphLayout layout = options.layout;
  const std::vector<CharacterGlyph> characters = CharacterIndex(font);
  if (characters.empty()) return {};
  // Each glyph's bytes once, however many characters it stands for.
  std::unordered_map<const Glyph*, IndexEntry> placed;
  std::vector<IndexEntry> entries;
  uint32_t offset = 0;
  int widest = 0;
  bool monospaced = true;
  std::string glyph_lines;
  for (const CharacterGlyph& entry : characters) {
    const Glyph* glyph = entry.glyph;
    auto same = placed.find(glyph);
    if (same == placed.end()) {
      const Columns columns = ColumnsOf(font, *glyph);
      const int width = columns.width;
      const std::vector<uint8_t> bytes = GlyphBytesAt(font, *glyph, columns, layout);
      glyph_lines += BytesLine(bytes);
      if (options.comments) glyph_lines += "  # " + QuotedCharacter(entry.character);
      glyph_lines += "\n";
      same = placed.emplace(glyph, IndexEntry{entry.character, width, offset}).first;
      offset += static_cast<uint32_t>(bytes.size());
      monospaced = monospaced && (widest == 0 || widest == width);
      widest = std::max(widest, width);
    }
    entries.push_back({entry.character, same->second.width, same->second.offset});
  }
  std::string index_lines;
  size_t fallback = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<uint8_t> bytes;
    PutLittle(bytes, entries[i].character, 3);
    bytes.push_back(static_cast<uint8_t>(entries[i].width));
    PutLittle(bytes, entries[i].offset, 4);
    index_lines += BytesLine(bytes) + "\n";
    if (entries[i].character == '?') fallback = i;
  }
  const std::string lowest = std::to_string(entries.front().character);
  const std::string highest = std::to_string(entries.back().character);
  const std::string fallback_words =
      entries[fallback].character == '?' ? "'?'" : CharacterName(entries[fallback].character);
  std::string text = MicroPythonHeaderLine(font, options) + "\n# " + std::to_string(entries.size()) +
                     " characters, " + CharacterName(entries.front().character) + " to " +
                     CharacterName(entries.back().character) +
                     ". A font module for MicroPython's display drivers and Writer;\n"
                     "# get_ch finds a character in the index, and one the font lacks gets the glyph of " +
                     fallback_words + ".\n\n" +
          std::string(kDataStart) + glyph_lines + ")\n" +
          "# 8 bytes a character, rising: the character (3), the width, the glyph's offset (4).\n" +
          std::string(kIndexStart) + index_lines + ")\n_VIEW = memoryview(_GLYPHS)\n\n";
  text += Function("height", std::to_string(font.cell.height)) + Function("baseline", std::to_string(font.ascent)) +
          Function("max_width", std::to_string(widest)) +
          Function("hmap", std::string(PythonBool(layout != GlyphLayout::kColumns))) +
          Function("reverse", std::string(PythonBool(layout == GlyphLayout::kRowsLsb))) +
          Function("monospaced", std::string(PythonBool(monospaced))) + Function("min_ch", lowest) +
          Function("max_ch", highest);
  return text + Lookup(font, layout, entries.size(), fallback);
}

std::string MicroPythonHeaderLine(const Font& font, const ExportOptions& options) {
  const std::string layout = ", layout " + std::string(LayoutName(options.layout));
  if (ByCode(options, font.cell)) return ExportHeaderLine("# ", ArrayName(options), "", CellSize{}, options, ", 8 bytes each" + layout, "");
  // The ascent too, which HeaderOptions reads as a gfx header's.
  return ExportHeaderLine("# ", ArrayName(options), "", font.cell, options,
                          " by character, ascent " + std::to_string(font.ascent) + layout, "");
}

std::string WriteMicroPython(const Font& font, const ExportOptions& options) {
  if (ByCode(options, font.cell)) return WriteByCode(font, options);
  return WriteMicroPythonByCharacter(RangeFont(font, options), options);
}

namespace {

// The number `name`() returns in the module, or `otherwise`.
int ReturnedNumber(std::string_view text, std::string_view name, int otherwise) {
  const std::string head = "def " + std::string(name) + "():\n    return ";
  const size_t at = text.find(head);
  int number = 0;
  if (at == std::string_view::npos ||
      std::sscanf(std::string(text.substr(at + head.size(), 8)).c_str(), "%d", &number) != 1)
    return otherwise;
  return number;
}

// The glyphs of a module by character back at the codes of the range whose
// characters they are (the code itself without by_code_character), in `read`'s cell.
void ReadByCharacter(std::string_view text, const ExportOptions& options, Font& read) {
  // The codes of a range stand for their code page's characters; a source's own font's glyphs are their characters.
  const bool code_characters = options.by_code_character && !options.by_character;
  std::vector<uint8_t> data;
  for (const std::vector<uint8_t>& line : TupleLines(text, kDataStart)) data.insert(data.end(), line.begin(), line.end());
  read.ascent = std::clamp(ReturnedNumber(text, "baseline", read.ascent), 0, read.cell.height);
  for (const std::vector<uint8_t>& entry : TupleLines(text, kIndexStart)) {
    if (entry.size() != kEntryBytes || entry[3] == 0) return;
    const uint32_t character = TakeLittle(entry, 0, 3), offset = TakeLittle(entry, 4, 4);
    const int width = entry[3];
    const size_t size = BitmapBytes(options.layout, width, read.cell.height);
    if (offset > data.size() || data.size() - offset < size) return;
    // A source's own font holds a glyph for each character of the index.
    if (options.by_character) {
      read.glyphs.push_back(EmptyGlyph(read.cell, character));
      read.glyphs.back().characters = {character};
    }
    for (Glyph& glyph : read.glyphs) {
      const int32_t wanted = code_characters ? options.characters[static_cast<size_t>(glyph.code)]
                                                  : static_cast<int32_t>(glyph.code);
      if (wanted != static_cast<int32_t>(character)) continue;
      for (int y = 0; y < read.cell.height; ++y)
        for (int x = 0; x < std::min(width, read.cell.width); ++x) {
          const BitPlace place = PixelPlace(options.layout, width, x, y);
          SetGlyphPixel(read, glyph, x, y, (data[offset + place.byte] >> place.bit & 1) != 0);
        }
      glyph.advance = width;
      read.own_advances = read.own_advances || width != read.cell.width;
    }
  }
  // A code of no character has no glyph in the module.
  std::erase_if(read.glyphs, [&](const Glyph& glyph) {
    return code_characters && options.characters[static_cast<size_t>(glyph.code)] == kNoCharacter;
  });
  for (Glyph& glyph : read.glyphs)
    if (code_characters)
      glyph.characters = {static_cast<uint32_t>(options.characters[static_cast<size_t>(glyph.code)])};
}

}  // namespace

bool ReadMicroPython(std::string_view text, const ExportOptions& options, Font& font, ExportParseError& error) {
  Font read = options.by_character ? EmptyFont(options.cell, 0, -1) : EmptyFont(options.cell, options.first, options.last);
  if (ByCode(options, options.cell)) {
    const std::vector<std::vector<uint8_t>> lines = TupleLines(text, kDataStart);
    for (size_t i = 0; i < read.glyphs.size() && i < lines.size(); ++i) {
      std::vector<uint8_t> bytes(kGlyphBytes, 0);
      std::copy_n(lines[i].begin(), std::min(lines[i].size(), bytes.size()), bytes.begin());
      GlyphFromBytes(read, read.glyphs[i], options.layout, bytes);
    }
  } else {
    ReadByCharacter(text, options, read);
  }
  ExportOptions as_read = options;
  as_read.name = HeaderName(text);
  as_read.comments = false;
  // A source's own font is written without a code page: a module naming one was written by code.
  if (options.by_character) as_read.charset.clear();
  ExportOptions commented = as_read;
  commented.comments = true;
  if (!MatchesWritten(text, {WriteMicroPython(read, as_read), WriteMicroPython(read, commented)}, error))
    return false;
  font = std::move(read);
  return true;
}
