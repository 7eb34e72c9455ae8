// The Export code command: the sheet written as assembler data lines to a
// text file that the user names.
#pragma once

#include "editor/glyph_sheet.h"

// Asks for a file name (".txt" added under the text filter when the name has
// no extension) and writes the export there. Only reads the sheet and draws
// nothing; a cancelled chooser does nothing.
void ExportCode(const GlyphSheet& sheet);
