// Small console fonts made by the tests: PSF1 and PSF2 files of any glyph
// size, with rows drawn from a seed so that no two glyphs look alike.
#pragma once

#include <cstdint>
#include <random>
#include <string>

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
