#include "convert/psf_font.h"

#include <vector>

#include "files/font_file.h"

namespace {

constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr size_t kPsf1HeaderSize = 4;
constexpr size_t kPsf2HeaderSize = 32;
constexpr uint32_t kGlyphsNeeded = kSheetColumns * kSheetRows;

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> magic) {
  if (bytes.size() < magic.size()) return false;
  for (size_t i = 0; i < magic.size(); ++i)
    if (bytes[i] != magic[i]) return false;
  return true;
}

uint32_t LittleEndian32(std::span<const uint8_t> bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Where the glyph table starts and how many bytes one glyph takes.
struct GlyphTable {
  uint64_t offset = 0;
  uint64_t glyph_bytes = 0;
};

PsfError ReadPsf1Header(std::span<const uint8_t> bytes, PsfFacts& facts, GlyphTable& table) {
  facts.version = 1;
  if (bytes.size() < kPsf1HeaderSize) return PsfError::kTruncated;
  const uint8_t mode = bytes[2];
  facts.glyphs = mode & 0x01 ? 512 : 256;
  facts.width = 8;  // always, in this version
  facts.height = bytes[3];
  table = {kPsf1HeaderSize, facts.height};
  return PsfError::kNone;
}

PsfError ReadPsf2Header(std::span<const uint8_t> bytes, PsfFacts& facts, GlyphTable& table) {
  facts.version = 2;
  if (bytes.size() < kPsf2HeaderSize) return PsfError::kTruncated;
  facts.psf2_version = LittleEndian32(bytes, 4);
  const uint32_t header_size = LittleEndian32(bytes, 8);
  facts.glyphs = LittleEndian32(bytes, 16);
  const uint32_t glyph_bytes = LittleEndian32(bytes, 20);
  facts.height = LittleEndian32(bytes, 24);
  facts.width = LittleEndian32(bytes, 28);
  if (facts.psf2_version != 0) return PsfError::kUnknownVersion;
  // Every pixel row takes whole bytes.
  const uint64_t row_bytes = (static_cast<uint64_t>(facts.width) + 7) / 8;
  if (header_size < kPsf2HeaderSize || glyph_bytes != row_bytes * facts.height)
    return PsfError::kBadHeader;
  table = {header_size, glyph_bytes};
  return PsfError::kNone;
}

// The 8 column bytes of one 8 x 8 glyph from its 8 row bytes: pixel (x, y) is
// bit 7 - x of row y and becomes bit y of column x.
void RowsToColumns(const uint8_t* rows, uint8_t* columns) {
  for (int x = 0; x < 8; ++x) {
    uint8_t column = 0;
    for (int y = 0; y < 8; ++y) column |= static_cast<uint8_t>(((rows[y] >> (7 - x)) & 1) << y);
    columns[x] = column;
  }
}

}  // namespace

bool IsGzipped(std::span<const uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

PsfError ReadPsfFont(std::span<const uint8_t> bytes, GlyphSheet& sheet, PsfFacts& facts) {
  facts = {};
  GlyphTable table;
  PsfError error = PsfError::kNotPsf;
  if (StartsWith(bytes, kPsf1Magic))
    error = ReadPsf1Header(bytes, facts, table);
  else if (StartsWith(bytes, kPsf2Magic))
    error = ReadPsf2Header(bytes, facts, table);
  if (error != PsfError::kNone) return error;
  if (facts.width != 8 || facts.height != 8) return PsfError::kWrongSize;
  if (facts.glyphs < kGlyphsNeeded) return PsfError::kTooFewGlyphs;
  // The whole table must be there, not only the glyphs taken: a short file is damaged.
  if (table.offset + table.glyph_bytes * facts.glyphs > bytes.size()) return PsfError::kTruncated;

  std::vector<uint8_t> font(kSheetSize);  // file order: glyph n at 8n
  for (uint32_t n = 0; n < kGlyphsNeeded; ++n)
    RowsToColumns(&bytes[table.offset + table.glyph_bytes * n], &font[kGlyphBytes * n]);
  DecodeFont(font, sheet);
  return PsfError::kNone;
}

std::string DescribePsfError(PsfError error, const PsfFacts& facts) {
  const std::string psf = "PSF" + std::to_string(facts.version);
  switch (error) {
    case PsfError::kNone: return "no error";
    case PsfError::kNotPsf:
      return "not a console font: no PSF1 or PSF2 header (a gzip file is uncompressed first)";
    case PsfError::kUnknownVersion:
      return "PSF2 header of version " + std::to_string(facts.psf2_version) +
             ", only version 0 is known";
    case PsfError::kBadHeader:
      return "damaged PSF2 header: its header size or bytes per glyph do not fit " +
             std::to_string(facts.width) + " x " + std::to_string(facts.height) + " glyphs";
    case PsfError::kWrongSize:
      return "the font's glyphs are " + std::to_string(facts.width) + " x " +
             std::to_string(facts.height) + " pixels (width x height); only 8 x 8 fonts convert";
    case PsfError::kTooFewGlyphs:
      return "the font has " + std::to_string(facts.glyphs) + " glyphs; 128 are needed";
    case PsfError::kTruncated:
      if (facts.glyphs == 0) return "the " + psf + " file ends inside its header";
      return "the " + psf + " file ends inside its table of " + std::to_string(facts.glyphs) +
             " glyphs";
  }
  return "unknown error";
}
