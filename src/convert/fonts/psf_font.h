// Linux console fonts (PSF version 1 and 2, already uncompressed): glyphs
// 0..127 of an 8 x 8 font, turned from the font's rows (one byte a pixel row,
// the top bit the leftmost pixel) into the font file's columns; taken by their
// position in the font, or by the character the font's Unicode table says
// each glyph draws.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "convert/glyphs/glyph_layout.h"
#include "editor/glyph_sheet.h"

enum class PsfError {
  kNone,
  kNotPsf,          // neither header's magic number
  kUnknownVersion,  // a PSF2 header of a later version
  kBadHeader,       // header fields that contradict each other
  kWrongSize,       // glyphs that are not 8 x 8
  kTooFewGlyphs,    // fewer than 128 glyphs
  kTruncated,       // the file ends inside the header or the glyph table
  kNoUnicodeTable,  // by character: the font says no character of any glyph
  kBadUnicodeTable, // by character: the table ends early or holds bytes that are no character
};

// What the header said, for the messages.
struct PsfFacts {
  int version = 0;  // 1 or 2 once the magic number is known
  uint32_t psf2_version = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t glyphs = 0;
  uint32_t table_glyph = 0;  // kBadUnicodeTable: the glyph whose entry is damaged
};

// Fills `sheet` with glyphs 0..127, glyph n at column n mod 16, row n div 16.
// `sheet` is changed only on kNone.
PsfError ReadPsfFont(std::span<const uint8_t> bytes, GlyphSheet& sheet, PsfFacts& facts);

// Fills `sheet` with the glyph of each character U+0000..U+007F that the
// font's Unicode table names as a character of its own (a combining sequence
// does not count), the font's first such glyph when several name it;
// `found[c]` tells whether character c had one; the others stay empty. Any
// number of glyphs will do. `sheet` and `found` are changed only on kNone.
PsfError ReadPsfFontByCharacter(std::span<const uint8_t> bytes, GlyphSheet& sheet,
                                PsfFacts& facts, GlyphSet& found);

std::string DescribePsfError(PsfError error, const PsfFacts& facts);
