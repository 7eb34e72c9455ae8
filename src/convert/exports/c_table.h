// A font as C99 source: a const uint8_t array with a storage macro between
// the type and the name, so that a build can put it in flash without editing
// the file, and #defines of the first glyph and the count (and of the cell's
// width and height, for a cell other than 8 x 8). Three shapes share the
// frame: the codec's bytes of a glyph in any layout, u8x8's tiles of 8 x 8
// behind their 4-byte header, and the 5-byte glyphs of the classic 5 x 8
// display fonts. The
// libraries behind the last two read their fonts with pgm_read_byte, so on
// AVR their storage macro is PROGMEM unless the build defines it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/exports/export_options.h"
#include "convert/exports/text_reader.h"

enum class CShape {
  kNone,       // not a C text
  kGlyphArray, // name[COUNT][BYTES], a glyph a row
  kU8x8,       // name[4 + 8 TILES COUNT]: first code, last code, tile width, tile height, tiles
  kGlcdfont,   // name[1280]: pixel columns 0 to 4 of all 256 codes, 128..255 the upper sheet's
};

// The glyphs a glcdfont table holds, whatever the range: its readers index
// font[c * 5] for every byte c of a text and know no first code.
inline constexpr int kGlcdfontGlyphs = 256;

// "font" when no name is given.
std::string ArrayName(const ExportOptions& options);
// "; code page KOI8-R" for a header comment, or nothing without --charset.
inline constexpr std::string_view kCodePageWord = "; code page ";
std::string CodePageWords(const ExportOptions& options);

// The prefix of the array's macros: its name in upper case.
std::string MacroPrefix(const std::string& name);

// The first line of every text export but the assembler tables, which says
// what the file holds: "OPEN NAME: LEADW x H pixel glyphs FIRST to LAST
// WHAT; written by glimmerdot-convert.CLOSE". Each format's row reaches its
// own through `header`, by which info and the hints recognise its texts.
std::string ExportHeaderLine(std::string_view open, const std::string& name, std::string_view lead, CellSize cell,
                             const ExportOptions& options, const std::string& what, std::string_view close);

// A C text's first line, of the table of `shape` of the font's glyphs.
std::string CArrayHeaderLine(const Font& font, const ExportOptions& options, CShape shape);
// The same for one shape, as a format's row takes it.
template <CShape kShape>
std::string CArrayHeader(const Font& font, const ExportOptions& options) {
  return CArrayHeaderLine(font, options, kShape);
}

// "#ifndef PREFIX_STORAGE ... #endif": the storage macro's default, nothing
// or, with `flash_on_avr`, PROGMEM when the compiler targets AVR.
std::string StorageMacro(const std::string& prefix, bool flash_on_avr);

// "#define PREFIX_WIDTH 8\n#define PREFIX_HEIGHT 16\n", nothing for 8 x 8.
std::string CellDefines(const std::string& prefix, CellSize cell);

std::string WriteCArray(const Font& font, const ExportOptions& options, CShape shape);

// Reads exactly what WriteCArray writes with these options, glyphs of
// options.cell, any array name and comments allowed. On success `font` holds
// the glyphs of the range and nothing else; on failure it is unchanged.
bool ReadCArray(std::string_view text, const ExportOptions& options, CShape shape, Font& font,
                ExportParseError& error);

// The glyphs of the table with ink in pixel columns 5 to 7, which a 5-byte
// glyph cannot hold: those of the range, for glcdfont all 256.
std::vector<int> GlyphsWiderThanFive(const Font& font, const ExportOptions& options);

// u8x8's tiles of 8 x 8 a glyph of `cell` takes, across and down.
CellSize U8x8Tiles(CellSize cell);
