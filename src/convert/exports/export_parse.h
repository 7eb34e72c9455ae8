// Reading the editor's code export text back: the dt format with its
// defaults. Strict: the only text accepted is one the export writes, with or
// without a label line and comments, so anything else is reported at the line
// and column where it first departs from that format.
#pragma once

#include <string_view>

#include "convert/exports/text_reader.h"
#include "editor/glyph_sheet.h"

// Fills `sheet` from an export text. On failure returns false with `error`
// set and leaves `sheet` as it was.
bool ParseCodeExport(std::string_view text, GlyphSheet& sheet, ExportParseError& error);
