// Small console fonts made by the tests: PSF1 and PSF2 files of any glyph
// size, with rows drawn from a seed so that no two glyphs look alike.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "convert/glyphs/code_table.h"

// The rows of all glyphs, each glyph `height` rows of (width + 7) / 8 bytes.
inline std::string PsfRows(uint32_t glyphs, uint32_t width, uint32_t height, unsigned seed) {
  std::mt19937 random(seed);
  std::string rows(static_cast<size_t>(glyphs) * height * ((width + 7) / 8), '\0');
  for (char& byte : rows) byte = static_cast<char>(random());
  return rows;
}

// A PSF1 file: the header (magic, mode, height) and the glyph rows as given.
inline std::string Psf1File(uint8_t mode, uint8_t height, const std::string& rows) {
  return std::string("\x36\x04", 2) + static_cast<char>(mode) + static_cast<char>(height) + rows;
}

inline void PutLittleEndian32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
}

struct Psf2Header {
  uint32_t version = 0;
  uint32_t header_size = 32;
  uint32_t flags = 0;
  uint32_t glyphs = 256;
  uint32_t glyph_bytes = 8;
  uint32_t height = 8;
  uint32_t width = 8;
};

// A PSF2 file: the header, padding up to its header size, then the rows.
inline std::string Psf2File(const Psf2Header& header, const std::string& rows) {
  std::string bytes("\x72\xB5\x4A\x86", 4);
  for (uint32_t field : {header.version, header.header_size, header.flags, header.glyphs,
                         header.glyph_bytes, header.height, header.width})
    PutLittleEndian32(bytes, field);
  if (header.header_size > bytes.size()) bytes.resize(header.header_size, '\x55');
  return bytes + rows;
}

// Pixel (x, y) of glyph n of an 8-pixel-wide font, read straight from its
// rows: row y is one byte, its top bit the leftmost pixel.
inline bool PsfPixel(const std::string& rows, uint32_t height, int n, int x, int y) {
  const auto row = static_cast<uint8_t>(rows[static_cast<size_t>(n) * height + y]);
  return (row & (0x80 >> x)) != 0;
}

// One glyph's entry of a Unicode table: the characters it stands for alone,
// then the sequences (each several characters) it also draws.
struct PsfEntry {
  std::vector<char32_t> characters;
  std::vector<std::u32string> sequences;
};

// The Unicode table of a PSF2 font: UTF-8, 0xFE before each sequence, 0xFF
// after each glyph's entry.
inline std::string Psf2Table(const std::vector<PsfEntry>& entries) {
  std::string table;
  for (const PsfEntry& entry : entries) {
    for (char32_t c : entry.characters) table += Utf8Of(c);
    for (const std::u32string& sequence : entry.sequences) {
      table += '\xFE';
      for (char32_t c : sequence) table += Utf8Of(c);
    }
    table += '\xFF';
  }
  return table;
}

// The Unicode table of a PSF1 font: 16-bit little-endian codes, 0xFFFE before
// each sequence, 0xFFFF after each glyph's entry.
inline std::string Psf1Table(const std::vector<PsfEntry>& entries) {
  std::string table;
  auto put = [&](char32_t c) {
    table += static_cast<char>(c & 0xFF);
    table += static_cast<char>(c >> 8 & 0xFF);
  };
  for (const PsfEntry& entry : entries) {
    for (char32_t c : entry.characters) put(c);
    for (const std::u32string& sequence : entry.sequences) {
      put(0xFFFE);
      for (char32_t c : sequence) put(c);
    }
    put(0xFFFF);
  }
  return table;
}

// A PSF2 font whose glyphs draw the ASCII characters in another order than
// theirs, rows drawn from a seed: 'Q' has no glyph, and the glyph before 'A''s
// draws only the sequence A + U+0301, a trap for a reader that takes a
// sequence's first character for the glyph's own.
// `glyph_of[c]` is the glyph that draws character c, -1 for none.
struct ShuffledPsf2 {
  std::string file;
  std::string rows;
  int glyph_of[128];
};

inline ShuffledPsf2 ShuffledPsf2Font(unsigned seed) {
  ShuffledPsf2 font;
  for (int& g : font.glyph_of) g = -1;
  std::vector<PsfEntry> entries;
  for (uint32_t i = 0; i < 128; ++i) {
    const char32_t c = (i * 37 + 11) % 128;  // 37 is odd: every character once
    if (c == 'Q') continue;
    if (c == 'A') entries.push_back({{}, {U"A\u0301"}});
    font.glyph_of[c] = static_cast<int>(entries.size());
    entries.push_back({{c}, {}});
  }
  entries.push_back({{0x00E9, 0x2592}, {}});  // beyond ASCII: no place in the sheet
  const auto glyphs = static_cast<uint32_t>(entries.size());
  font.rows = PsfRows(glyphs, 8, 8, seed);
  Psf2Header header;
  header.flags = 1;
  header.glyphs = glyphs;
  font.file = Psf2File(header, font.rows + Psf2Table(entries));
  return font;
}
