// BDF bitmap fonts (version 2.1 and 2.2), read and written. Reading takes
// the glyphs of codes 0..127 and places each glyph's BBX bitmap in its 8 x 8
// cell relative to the font's origin, so that all glyphs keep the font's
// common baseline. Writing gives a BDF 2.1 font of the 128 glyphs.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/fonts/cell_placement.h"
#include "editor/glyph_sheet.h"


enum class BdfError {
  kNone,
  kNoStartFont,      // the first line is not STARTFONT
  kVersion,          // STARTFONT of a version other than 2.1 or 2.2
  kBadNumber,        // a field that is not a whole number, or out of range
  kMissingField,     // a keyword with too few numbers after it
  kOutOfPlace,       // a keyword where it cannot stand (e.g. BITMAP outside a glyph)
  kNoBoundingBox,    // a glyph before FONTBOUNDINGBOX
  kPropertyCount,    // STARTPROPERTIES n does not match the properties that follow
  kCharsCount,       // CHARS n does not match the glyphs that follow
  kNoEncoding,       // a glyph's BITMAP before its ENCODING
  kNoBbx,            // a glyph's BITMAP before its BBX
  kFewRows,          // ENDCHAR before the rows its BBX height declares
  kShortRow,         // a BITMAP row with fewer hex digits than its BBX width needs
  kWideRow,          // a BITMAP row with more hex digits, or ink right of its BBX width
  kBadHexDigit,      // a BITMAP row with a character that is not a hex digit
  kMissingEndChar,   // a glyph's declared rows are over and ENDCHAR does not follow
  kDuplicate,        // a second glyph for a code 0..127
  kMissingEndFont,   // the text ends before ENDFONT
  kTooLarge,         // the bounding box does not fit 8 x 8 once placed, nor does a glyph's ink
};

// What the reader found, for the messages and the note.
struct BdfFacts {
  BdfError error = BdfError::kNone;
  int line = 0;            // 1-based line of a malformed input, 0 otherwise
  int64_t expected = 0;    // the count or digits the file declared or needed
  int64_t found = 0;       // the count or digits it has
  bool in_glyph = false;   // the line lies between a glyph's STARTCHAR and ENDCHAR
  int64_t code = -1;       // in a glyph: its ENCODING, -1 for none (yet)
  std::string glyph_name;  // in a glyph: its STARTCHAR name, cut to kMaxNameShown bytes
  int first_line = 0;      // kDuplicate: where the code's first glyph started
  std::string keyword;     // kOutOfPlace, kMissingField, kBadNumber: the keyword
  std::string wanted;      // kOutOfPlace: what should have come first
  std::string version;     // kVersion: what STARTFONT says
  // FONTBOUNDINGBOX width, height, x and y offsets.
  int box_width = 0, box_height = 0, box_x = 0, box_y = 0;
  bool box_fits = true;    // the placed bounding box lies within the 8 x 8 cell
  int64_t outside_code = -1;  // kTooLarge: a glyph whose ink falls outside the cell
  std::bitset<kGlyphCount> cut;  // with clip: the glyphs that lost ink outside the cell
  int glyphs_taken = 0;    // glyphs of codes 0..127
  std::bitset<kGlyphCount> codes;  // the codes 0..127 that have a glyph
  int skipped = 0;         // glyphs of other codes, ENCODING -1 among them
  int unencoded = 0;       // of the skipped: ENCODING -1
};

inline constexpr size_t kMaxNameShown = 64;

// Reads the BDF text into `sheet`, changed only on success (kNone in
// facts.error). Codes 0..127 without a glyph stay empty. Ink outside the cell
// is an error (kTooLarge), or with `clip` left out and its glyphs named in
// facts.cut. Memory beyond the text and the sheet stays constant whatever the input.
bool ReadBdfFont(std::string_view text, CellPlace place, GlyphSheet& sheet, BdfFacts& facts,
                 bool clip = false);

// The whole BDF 2.1 file of the sheet. `family` goes into the XLFD name and
// FAMILY_NAME; characters the XLFD reserves become '_'.
std::string WriteBdfFont(const GlyphSheet& sheet, std::string_view family);

// The name STARTCHAR gives glyph `code` (0..127): the Adobe Glyph List name of
// printable ASCII, uniXXXX for the control codes.
std::string BdfGlyphName(int code);

// What is wrong with the font, in words: at facts.line for a malformed input
// (the caller puts FILE:LINE: before it), or why it does not fit the cell.
std::string DescribeBdfError(const BdfFacts& facts, CellPlace place);

// The remark on a font that was read: a box taken for its ink, glyphs
// skipped; empty when there is none.
std::string DescribeBdfNote(const BdfFacts& facts, CellPlace place);
