// Reading the code export text back. Strict: the only text accepted is one the
// export itself writes, so anything else is reported at the line and column
// where it first departs from that format.
#pragma once

#include <string>
#include <string_view>

#include "editor/glyph_sheet.h"

// 128 lines of 53 bytes.
inline constexpr size_t kExportSize = 6784;

enum class ExportError {
  kNone,
  kBadPrefix,          // a line that does not start with "  dt  "
  kExpectedHexPrefix,  // no "0x" where a value starts
  kLowerCaseDigit,     // a hexadecimal digit a..f
  kExpectedDigit,      // anything else where a hexadecimal digit belongs
  kExpectedSeparator,  // no ", " between two values
  kMissingValue,       // the line ends before its eighth value
  kExpectedLineEnd,    // something after the eighth value
  kCarriageReturn,     // a CR anywhere
  kEndInsideLine,      // the text stops in the middle of a line
  kTooFewLines,        // the text stops after fewer than 128 lines
  kTooManyLines,       // anything after the 128th line
};

struct ExportParseError {
  ExportError kind = ExportError::kNone;
  int line = 0;    // counted from 1
  int column = 0;  // counted from 1, in bytes
  int found = -1;  // the byte found there, -1 for the end of the text
  int values = 0;  // whole values on the line before the error
};

// Fills `sheet` from an export text. On failure returns false with `error`
// set and leaves `sheet` as it was.
bool ParseCodeExport(std::string_view text, GlyphSheet& sheet, ExportParseError& error);

// "LINE:COLUMN: what is wrong", to be put after the file's name.
std::string DescribeExportError(const ExportParseError& error);
