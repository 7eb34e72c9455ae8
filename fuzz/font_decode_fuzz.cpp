// Decoding any bytes as a font: the sheet holds the first 1024 bytes in file
// order and zeros after them, which encoding gives back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "files/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlyphSheet sheet;
  std::memset(sheet.bytes, 0xA5, sizeof sheet.bytes);  // anything left over would show
  DecodeFont(std::span<const uint8_t>(data, size), sheet);

  std::string expected(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
  expected.resize(1024, '\0');
  const std::string encoded = EncodeFont(sheet);
  if (encoded != expected) std::abort();

  // Glyph n at offsets 8n..8n+7, n = 16 row + column.
  for (size_t offset = 0; offset < 1024; offset += 37) {
    const size_t glyph = offset / 8;
    if (sheet.bytes[glyph % 16][glyph / 16][offset % 8] != static_cast<uint8_t>(expected[offset]))
      std::abort();
  }
  return 0;
}
