// The font file: the 1024 glyph bytes and nothing else, glyph number n
// (= 16 row + column) at offsets 8n..8n+7, so the file runs through the sheet
// glyph row outermost, then glyph column, then byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/glyph_sheet.h"

// The sheet's bytes in file order; always kSheetSize bytes.
std::string EncodeFont(const GlyphSheet& sheet);

// Makes the sheet all zero, then stores the first kSheetSize bytes (or as
// many as there are) in file order; the rest stays 0.
void DecodeFont(std::span<const uint8_t> bytes, GlyphSheet& sheet);

enum class ReadResult {
  kOk,
  kOpenFailed,  // no such file, no permission, ...
  kNotAFile,    // a folder, a FIFO, a device: anything but a regular file
  kReadFailed,  // an I/O error while reading
};

// Reads the first kSheetSize bytes of the file (all of it when it is shorter)
// into `bytes`. Never blocks on a FIFO or a device: they are refused.
// `bytes` is changed only on kOk.
ReadResult ReadFontFile(const std::string& path, std::vector<uint8_t>& bytes);
