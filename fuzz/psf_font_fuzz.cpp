// Reading any bytes as a console font: either a refusal with words for it, or
// a sheet whose pixels are the font's rows turned into columns; and a font of
// two sheets written as a console font and read back.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <span>

#include "convert/fonts/psf_font.h"

// By character: a refusal with words, or a sheet whose characters without a
// glyph are empty.
void ReadByCharacter(const uint8_t* data, size_t size) {
  GlyphSheet sheet;
  PsfFacts facts;
  std::bitset<128> found;
  const PsfError error =
      ReadPsfFontByCharacter(std::span<const uint8_t>(data, size), sheet, facts, found);
  if (error != PsfError::kNone) {
    if (DescribePsfError(error, facts).empty()) std::abort();
    return;
  }
  for (int code = 0; code < 128; ++code)
    for (int x = 0; !found[code] && x < 8; ++x)
      if (sheet.bytes[code % 16][code / 16][x] != 0) std::abort();
}

// Both sheets by position, written as a console font and read back unchanged.
void ReadBothSheetsAndWriteThem(const uint8_t* data, size_t size) {
  TwoSheets font;
  PsfFacts facts;
  if (ReadPsfFont(std::span<const uint8_t>(data, size), 256, font, facts) != PsfError::kNone) return;
  for (PsfVersion version : {PsfVersion::kPsf1, PsfVersion::kPsf2}) {
    std::string file;
    int unheld = 0;
    if (!WritePsfFont(font, Latin1Codes(), version, file, unheld)) std::abort();
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    TwoSheets back;
    std::bitset<256> found;
    if (ReadPsfFontByCharacter(bytes, Latin1Codes(), 256, back, facts, found) != PsfError::kNone || !found.all())
      std::abort();
    if (std::memcmp(&back, &font, sizeof font) != 0) std::abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadByCharacter(data, size);
  ReadBothSheetsAndWriteThem(data, size);
  GlyphSheet sheet;
  PsfFacts facts;
  const PsfError error = ReadPsfFont(std::span<const uint8_t>(data, size), sheet, facts);
  if (error != PsfError::kNone) {
    if (DescribePsfError(error, facts).empty()) std::abort();
    return 0;
  }
  if (facts.width != 8 || facts.height != 8 || facts.glyphs < 128) std::abort();
  // Glyph 0's rows sit right after the header: 4 bytes for PSF1, the stated size for PSF2.
  size_t header = 4;
  if (facts.version == 2) header = data[8] | data[9] << 8 | data[10] << 16 | size_t{data[11]} << 24;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const bool in_font = (data[header + row] >> (7 - column)) & 1;
      const bool in_sheet = (sheet.bytes[0][0][column] >> row) & 1;
      if (in_font != in_sheet) std::abort();
    }
  return 0;
}
