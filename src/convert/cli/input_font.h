// The font a command reads, whatever its source (a .chr and --upper, BDF,
// PSF, any FreeType font, our exports), told by its content through the
// font source table; the view of it by code that the byte-indexed outputs
// take; and fonts written by the output's name (.chr, .psf, .psf.gz, .bdf).
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "convert/cli/convert_args.h"
#include "convert/fonts/font_source_table.h"
#include "convert/glyphs/font.h"
#include "convert/glyphs/two_sheets.h"

// The input's font in its own cell, or in --cell's; `source` is the row it
// was read by. False once the message is out. A .chr is read as ReadFont
// reads it (with --upper, codes 128..255 from UP.chr), each code standing for
// the character of args.characters.
// With `only`, a font drawn by FreeType holds only the glyphs of those codes
// (rising): the ones a text or an output indexed by code takes.
bool ReadInputFont(const ConvertArgs& args, Font& font, const FontSourceInfo** source = nullptr,
                   const std::vector<uint32_t>* only = nullptr);

// The whole input as ReadInputFont reads it, for a command that looks at the
// bytes first; false once the message is out.
bool ReadInputBytes(const std::string& path, std::string& bytes);
// ReadInputFont of those bytes.
bool InputFontOfBytes(const ConvertArgs& args, std::string bytes, Font& font, const FontSourceInfo** source = nullptr,
                      const std::vector<uint32_t>* only = nullptr);

// The characters of a text, each once in rising order, for ReadInputFont's `only`.
std::vector<uint32_t> CharactersOfText(std::string_view text);

// Codes 0..count-1 of the font for the outputs indexed by code: a console
// font, a .chr and an export by position (a console font with --by-character
// by the character of each code); a BDF or FreeType font by its codes, or
// with --charset or --map by the character each code stands for. `found`
// tells which codes have a glyph.
Font CodeIndexedFont(const ConvertArgs& args, const Font& font, const FontSourceInfo& source, int count,
                     std::bitset<256>& found);

// A .chr read as the font of codes 0..127 (no --upper) made the font of all
// 256 codes, the upper ones empty, each standing for its character, as a
// .chr's outputs of 256 codes have always had it.
void PadChrCodes(const ConvertArgs& args, Font& font);

// ReadInputFont, then CodeIndexedFont of codes 0..255 (a .chr's 0..127, or
// 0..255 with --upper), a font FreeType draws drawn in those codes alone; the
// characters a code page names and the font lacks are noted. False once the
// message is out.
bool ReadCodeIndexedInput(const ConvertArgs& args, Font& font);
// The same of the input's bytes, already read.
bool CodeIndexedInputOfBytes(const ConvertArgs& args, std::string bytes, Font& font);

// The family of a BDF written: --family, or the input's name without its
// extensions (.psf.gz: both).
std::string FamilyOf(const ConvertArgs& args);

// -o as a PSF2 of the font's cell (PSF1 with --psf1), gzip-compressed when
// its name ends in .gz. The exit status.
int WritePsfOutput(const ConvertArgs& args, const Font& font);

// Whether -o names a font that is no .chr: .psf, .psf.gz or .bdf.
bool WritesFontByName(const ConvertArgs& args);

// The sheets by -o's name: a .chr as ever (and --upper-out's), or the 8 x 8
// font of codes 0..127 (0..255 with --upper-out) as WriteFontByName writes it.
int WriteSheetsByName(const ConvertArgs& args, const TwoSheets& sheets);

// A from-* command: where -o names a .psf or .bdf, or --cell is given, the
// whole font of the input (by code for a .chr), told by its content, in its
// own cell (or --cell's), written by name; else, and for input of another
// kind than `kind` (and, for from-font, a BDF), `run_sheets` (the command's
// way to a .chr), so that its messages stay.
int FontOutByName(const ConvertArgs& args, FontSourceKind kind, int (*run_sheets)(const ConvertArgs& args));

// The font of codes 0..255 read from a table or an export, each glyph without
// characters standing for its code's in args.characters, as a .psf or .bdf
// carries them.
Font WithCharacters(const ConvertArgs& args, Font font);

// -o by its name: .psf and .psf.gz a PSF2 of the font's cell (PSF1 with
// --psf1), .bdf a BDF 2.1 with each glyph's advance, anything else the .chr
// of an 8 x 8 font (and --upper-out's), each cut to --codes, --chars and
// --chars-from. The exit status.
int WriteFontByName(const ConvertArgs& args, Font font);
