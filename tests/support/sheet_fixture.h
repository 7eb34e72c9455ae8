// Sheets and font files for tests: random bytes from a seed, and comparing
// two sheets.
#pragma once

#include <cstring>
#include <random>
#include <string>

#include "editor/glyph_sheet.h"

inline GlyphSheet RandomSheet(unsigned seed) {
  GlyphSheet sheet;
  std::mt19937 random(seed);
  for (auto& column : sheet.bytes)
    for (auto& glyph : column)
      for (uint8_t& byte : glyph) byte = static_cast<uint8_t>(random());
  return sheet;
}

// `size` random bytes, as a font file of any length.
inline std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

inline bool SameSheet(const GlyphSheet& a, const GlyphSheet& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}
