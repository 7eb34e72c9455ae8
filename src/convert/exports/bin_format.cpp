#include <algorithm>

#include "convert/exports/bin_format.h"

std::string WriteBin(const GlyphSheet& sheet, const ExportOptions& options) {
  std::string bytes;
  for (int n = options.first; n <= options.last; ++n) {
    const GlyphBytes glyph = GlyphToBytes(sheet, n, options.layout);
    bytes.append(glyph.begin(), glyph.end());
  }
  return bytes;
}

bool ReadBin(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
             ExportParseError& error) {
  const size_t size = static_cast<size_t>(options.Count()) * kGlyphBytes;
  if (file.size() != size) {
    error = {};
    error.kind = ExportError::kWrongSize;
    error.size = file.size();
    error.expected_size = size;
    return false;
  }
  GlyphSheet read;
  for (int n = options.first; n <= options.last; ++n) {
    GlyphBytes glyph;
    std::copy_n(file.begin() + (n - options.first) * kGlyphBytes, kGlyphBytes, glyph.begin());
    GlyphFromBytes(read, n, options.layout, glyph);
  }
  sheet = read;
  error = {};
  return true;
}
