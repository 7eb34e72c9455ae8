// The Open and Save commands for font files.
#pragma once

#include "editor/glyph_sheet.h"

// Asks for a font file and loads its first 1024 bytes (all of a shorter one)
// into the sheet, which is redrawn without a highlight. A file that cannot be
// opened or read, or that is not a regular file, shows "Ошибка при открытии
// файла" and leaves the sheet as it was.
void LoadFont(GlyphSheet& sheet);

// Asks for a file name and writes the sheet there as a font file.
void SaveFont(const GlyphSheet& sheet);
