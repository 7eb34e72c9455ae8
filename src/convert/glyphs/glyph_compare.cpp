#include "convert/glyphs/glyph_compare.h"

#include <string>

#include "convert/glyphs/glyph_layout.h"
#include "files/font_file.h"

std::vector<int> DifferingGlyphs(const GlyphSheet& a, const GlyphSheet& b) {
  // In file order glyph number n is simply bytes 8n..8n+7.
  const std::string file_a = EncodeFont(a);
  const std::string file_b = EncodeFont(b);
  std::vector<int> differing;
  for (int n = 0; n < kGlyphCount; ++n)
    if (file_a.compare(static_cast<size_t>(n) * kGlyphBytes, kGlyphBytes, file_b,
                       static_cast<size_t>(n) * kGlyphBytes, kGlyphBytes) != 0)
      differing.push_back(n);
  return differing;
}
