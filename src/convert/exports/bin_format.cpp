#include <algorithm>

#include "convert/exports/bin_format.h"

std::string WriteBin(const TwoSheets& font, const ExportOptions& options) {
  std::string bytes;
  for (int n = options.first; n <= options.last; ++n) {
    const GlyphBytes glyph = CodeToBytes(font, n, options.layout);
    bytes.append(glyph.begin(), glyph.end());
  }
  return bytes;
}

bool ReadBin(std::string_view file, const ExportOptions& options, TwoSheets& font,
             ExportParseError& error) {
  const size_t size = static_cast<size_t>(options.Count()) * kGlyphBytes;
  if (file.size() != size) {
    error = {};
    error.kind = ExportError::kWrongSize;
    error.size = file.size();
    error.expected_size = size;
    return false;
  }
  TwoSheets read;
  for (int n = options.first; n <= options.last; ++n) {
    GlyphBytes glyph;
    std::copy_n(file.begin() + (n - options.first) * kGlyphBytes, kGlyphBytes, glyph.begin());
    CodeFromBytes(read, n, options.layout, glyph);
  }
  font = read;
  error = {};
  return true;
}
