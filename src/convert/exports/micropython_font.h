// The micropython format: a Python module with the interface MicroPython's
// display drivers and Writer classes take of a font: height(), baseline(),
// max_width(), hmap(), reverse(), monospaced(), min_ch(), max_ch() and
// get_ch(ch) -> (memoryview, height, width). The glyphs are one bytes object,
// so the module can be frozen into flash. columns is the vertical mapping
// (framebuf MONO_VLSB), rows horizontal with bit 7 leftmost (MONO_HLSB),
// rows-lsb horizontal reversed (MONO_HMSB).
//
// An 8 x 8 font whose codes are their own characters is a run of glyphs
// that get_ch indexes by ord(ch). Any other font (a code page's, a few chosen
// characters, a Unicode font, any cell) holds each glyph at its width with an
// index by character that get_ch halves: get_ch('Ж') is the glyph of Ж.
#pragma once

#include <string>
#include <string_view>

#include "convert/exports/export_options.h"
#include "convert/exports/text_reader.h"
#include "convert/glyphs/font.h"

// Its first line, of the font's cell.
std::string MicroPythonHeaderLine(const Font& font, const ExportOptions& options);

// The glyphs of codes first..last of a code-indexed font; with
// options.by_character, each by the characters the glyph stands for.
std::string WriteMicroPython(const Font& font, const ExportOptions& options);

// Exactly what WriteMicroPython writes with these options, any name and
// comments allowed: a module by character gives each code of the range the
// glyph of its character in options.characters.
bool ReadMicroPython(std::string_view text, const ExportOptions& options, Font& font, ExportParseError& error);

// The module of every glyph of `font` that stands for a character, each
// `width` pixels wide (its advance where the font has its own, else the
// cell's) and the cell's height, found by character; a character it lacks
// gets the glyph of '?', or of its lowest character without one. Empty when
// no glyph stands for a character.
std::string WriteMicroPythonByCharacter(const Font& font, const ExportOptions& options);
