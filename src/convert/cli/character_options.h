// The glyphs chosen by what they stand for on the command line: --codes,
// --chars and --chars-from, on every command that writes a font or an export.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "convert/cli/convert_args.h"
#include "convert/fonts/font_source_table.h"
#include "convert/glyphs/character_selection.h"
#include "convert/glyphs/font.h"
#include "convert/glyphs/two_sheets.h"

// The options' rows apply these.
bool ApplyCodes(std::string_view value, ConvertArgs& args, std::string& problem);
bool ApplyChars(std::string_view value, ConvertArgs& args, std::string& problem);
bool ApplyCharsFrom(std::string_view value, ConvertArgs& args, std::string& problem);

// Whether the command line chooses glyphs so.
bool Selects(const ConvertArgs& args);

// An output indexed by a byte gives a character past 127 a code only through
// a code page: without --charset (or --map) such a selection is refused.
bool FinishSelection(const ConvertArgs& args, std::string& problem);

// The selection of the command line with --chars-from's file read into it;
// false once the message is out.
bool ReadSelection(const ConvertArgs& args, CharacterSelection& selection);

// Every member of the selection, rising: the characters a reader need draw alone.
std::vector<uint32_t> SelectionMembers(const CharacterSelection& selection);

// ReadInputFont for a command that cuts the font to the selection: a font
// drawn through FreeType draws its members alone (and the codes of `also`,
// which the command reads on the way), so a glyph not chosen can neither fail
// nor cost. The font is not yet cut. False once the message is out.
bool ReadFontToSelect(const ConvertArgs& args, Font& font, const FontSourceInfo** source,
                      const std::vector<CodeSpan>& also = {});
bool FontToSelectOfBytes(const ConvertArgs& args, std::string bytes, Font& font, const FontSourceInfo** source,
                         const std::vector<CodeSpan>& also = {});

// Cuts `font` to the selection; the members it lacks go into one note on
// `source`. False once the message is out, when nothing is left.
bool SelectInFont(const ConvertArgs& args, const std::string& source, Font& font);
bool SelectInFont(const CharacterSelection& selection, const std::string& source, Font& font);

// The same for codes 0..CodeCount-1 of the two sheets, each standing for the
// character args.characters gives it: the codes left out are emptied in
// `sheets`, have no character in `characters` and are not in `kept`. Without
// a selection nothing changes.
bool SelectInSheets(const ConvertArgs& args, const std::string& source, TwoSheets& sheets,
                    CodeTable& characters, std::bitset<256>& kept);
