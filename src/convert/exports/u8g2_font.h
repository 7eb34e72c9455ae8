// u8g2's compressed font format, the one u8g2_SetFont, u8g2_DrawStr and
// u8g2_DrawUTF8 draw with, as its published description gives it: a 23-byte
// header; a record a glyph (its code, the jump to the next record, and a bit
// stream, least significant bit first, of its box, its advance and its pixels
// as runs of zeros and ones across the box, row after row); codes 0..255
// first, ended by [0, 0]; then the codes past 255 behind a lookup table of
// (offset, last code) pairs, ended by code 0. Its C text is one string literal
// shaped as u8g2's own font files are. Writer and reader of both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/glyphs/font.h"

inline constexpr size_t kU8g2HeaderBytes = 23;
inline constexpr int kU8g2MaxRecord = 254;      // a glyph's record, its code and jump included
inline constexpr uint32_t kU8g2LastCode = 0xFFFF;  // codes are 16 bits
inline constexpr int kU8g2TableBlock = 101;     // glyphs past 255 between two lookup table entries

// Each glyph's box, the header's "bounding box mode" 0..3.
enum class U8g2Box : uint8_t {
  kInk,        // t: its ink
  kHeight,     // h: the cell's rows, columns 0 to its advance (or its ink, if wider)
  kMonospace,  // m: the cell
  kTiles,      // 8: the cell widened to whole 8 x 8 tiles, advancing by them
};

struct U8g2BoxInfo {
  std::string_view name;  // --box's letter, u8g2's own
  U8g2Box box;
  std::string_view meaning;  // for --help and the manual
};

std::span<const U8g2BoxInfo> U8g2Boxes();  // the first is the default
const U8g2BoxInfo* FindU8g2Box(std::string_view name);  // null for an unknown letter
const U8g2BoxInfo& U8g2BoxRow(U8g2Box box);

// A glyph as the format holds it: a box of pixels placed from the pen, the
// box's bottom row `y` rows above the baseline (its top row at baseline -
// (height + y)), and the pen's move after it.
struct U8g2Glyph {
  uint32_t code = 0;
  int width = 0, height = 0, x = 0, y = 0, advance = 0;
  std::vector<uint8_t> pixels;  // width x height, rows from the top; 1 on
};

// The first thing of a font that the format cannot hold.
enum class U8g2Limit {
  kNone,
  kPastLastCode,  // a character past U+FFFF
  kRecordSize,    // a glyph whose record needs more than 254 bytes whatever the widths
  kField,         // a box field or an advance outside what 8 bits hold
  kFontBox,       // the font's box outside what its 8-bit fields hold
};

struct U8g2Unwritable {
  U8g2Limit limit = U8g2Limit::kNone;
  uint32_t character = 0;   // the glyph's
  std::string_view field;   // kField, kFontBox: "x offset", "advance", "width", ...
  int value = 0;            // kRecordSize: the record's bytes; else the field's value
  int low = 0, high = 0;    // kField, kFontBox: the values the field holds
};

// "U+0041 'A' needs a record of 300 bytes ...", to follow "FILE: ".
std::string DescribeU8g2Unwritable(const U8g2Unwritable& problem);

// The header's and the glyphs' numbers, as written and as read.
struct U8g2Facts {
  U8g2Box box = U8g2Box::kInk;
  int zero_bits = 0, one_bits = 0;  // the widths of the runs
  int width_bits = 0, height_bits = 0, x_bits = 0, y_bits = 0, advance_bits = 0;
  int box_width = 0, box_height = 0, box_x = 0, box_y = 0;  // the font's box
  size_t glyphs = 0;
  uint32_t first = 0, last = 0;  // the lowest and highest code; 0 and 0 without glyphs
  size_t bytes = 0;              // the whole font, its last 0 included
};

// The box of a font of `cell` in `box` mode: the cell, or in kTiles the cell
// in whole tiles of 8 x 8.
CellSize U8g2BoxCell(CellSize cell, U8g2Box box);

// The font's bytes, glyphs in rising code order, with the run widths (1..8
// each, every pair tried) and field widths that make it the smallest; the
// font's box is the cell's. On failure `problem` says what does not fit.
// `runs` other than 0, 0 sets the run widths instead (for the tests).
struct U8g2RunBits {
  int zeros = 0, ones = 0;
};
bool U8g2FontBytes(const Font& font, U8g2Box box, std::vector<uint8_t>& bytes, U8g2Facts& facts,
                   U8g2Unwritable& problem, U8g2RunBits runs = {});

// The C text: `comments` (whole lines of C comments), the default of
// U8G2_FONT_SECTION (flash on AVR, nothing elsewhere) and `const uint8_t
// NAME[SIZE] U8G2_FONT_SECTION("NAME") = "...";` in escaped pieces of at most
// 100 characters, SIZE counting the string's closing NUL as the font's last 0
// byte.
inline constexpr size_t kU8g2PieceCharacters = 100;
std::string U8g2FontText(std::span<const uint8_t> bytes, std::string_view name, std::string_view comments);

// A comment line of what a font holds: the source and its cell, the box
// mode, the glyph count and code range, the size. `source` is quoted and kept
// clear of "*/".
std::string U8g2Comment(std::string_view source, CellSize cell, const U8g2Facts& facts);

// Reading. Errors of the C text stand at a line and column; errors of a
// font's bytes at a byte of the font.
enum class U8g2ReadProblem {
  kNone,
  // The C text.
  kSyntax,          // not what a u8g2 font file holds there (`expected` says what does)
  kBadString,       // a string literal's byte or escape that no font of u8g2 holds
  kSizeMismatch,    // the declared size is not the string's bytes and its NUL
  kNoFont,          // no u8g2 font declared
  kSeveralFonts,    // more than one and none chosen (`names`)
  kNoSuchFont,      // none of the chosen name (`names`)
  // The font's bytes.
  kShort,           // fewer bytes than the header and the end of both parts
  kBadMode,         // a box mode past 3
  kBadWidth,        // a bit width of 0 or past 8 (`field`)
  kJumpPastEnd,     // a record whose jump leaves the font
  kShortJump,       // a jump shorter than the record's own code and jump
  kTruncated,       // a glyph's bit stream runs past its record
  kRunsPastBox,     // a glyph's runs draw past its box
  kCodeOrder,       // a code not above the one before it, or below 256 in the Unicode part
  kWrongStart,      // the offset of 'A', of 'a' or of the Unicode part misses its glyphs (`field`)
  kTableBackwards,  // a Unicode table entry pointing into the table or no further than the entry before
  kTableMisses,     // a Unicode table entry pointing to no record's start
  kTableOrder,      // last codes not rising, or a glyph its entry does not reach
  kTableEnd,        // the table runs out before its last code 0xFFFF
  kTrailing,        // bytes after the font's end
  kCellTooLarge,    // the glyphs' boxes span more than 255 pixels
};

struct U8g2ReadError {
  U8g2ReadProblem problem = U8g2ReadProblem::kNone;
  int line = 0, column = 0;     // the C text's, counted from 1
  size_t offset = 0;            // the font's byte
  int64_t value = 0;            // what was found: a width, a jump, a code, a size
  int64_t limit = 0;            // what it meets: the font's size, the code before, ...
  std::string_view field;       // which header field
  std::string expected;         // kSyntax: what belongs there
  std::string found;            // kSyntax, kBadString: what stands there, quoted
  std::string font;             // the font's name, once known
  std::vector<std::string> names;  // kSeveralFonts, kNoSuchFont: the fonts the file holds
};

// "3:14: ..." or "byte 200 of u8g2 font 'name': ..." (after its line and
// column where it is located in the text), to follow "FILE: ".
std::string DescribeU8g2ReadError(const U8g2ReadError& error);

// One font of a C file.
struct U8g2Array {
  std::string name;
  std::vector<uint8_t> bytes;  // the string's bytes and its NUL
  std::vector<size_t> places;  // where each byte stands in the text (the NUL: the closing quote)
};

// The line and column of the error's byte of `array` in `text`.
void LocateInText(std::string_view text, const U8g2Array& array, U8g2ReadError& error);

// Every font a C file declares as u8g2's font files and ours do, between
// comments and preprocessor lines; anything else is an error.
bool ReadU8g2Arrays(std::string_view text, std::vector<U8g2Array>& arrays, U8g2ReadError& error);

// The one font of the file, or the one named `wanted` (when not empty).
bool ReadU8g2Array(std::string_view text, std::string_view wanted, U8g2Array& array, U8g2ReadError& error);

// The font's glyphs in the order they stand, every record checked as u8g2's
// lookups walk them.
bool ReadU8g2Glyphs(std::span<const uint8_t> bytes, std::vector<U8g2Glyph>& glyphs, U8g2Facts& facts,
                    U8g2ReadError& error);

// The glyphs as a Font: a cell holding the font's box, every box and the
// pen's column and baseline; each glyph of its code and that character, with
// its advance.
bool FontOfU8g2Glyphs(const std::vector<U8g2Glyph>& glyphs, const U8g2Facts& facts, Font& font,
                      U8g2ReadError& error);

// Both steps, from the bytes.
bool ReadU8g2Font(std::span<const uint8_t> bytes, Font& font, U8g2Facts& facts, U8g2ReadError& error);

// A C file of u8g2 fonts as a font source: its one font, or the one named
// `wanted`, at its own cell. On failure `problem` follows the file's name:
// ":LINE:COLUMN: ..." or ": ...".
bool ReadU8g2Source(std::string_view text, std::string_view wanted, Font& font, U8g2Facts& facts,
                    std::string& name, std::string& problem);

// "u8g2 font 'NAME': 95 glyphs, U+0020 to U+007E, box mode t (0), 1234 bytes", for info.
std::string U8g2SourceWords(std::string_view name, const U8g2Facts& facts);

// Whether a text declares a u8g2 font: what tells the font source apart.
bool DeclaresU8g2Font(std::string_view text);
