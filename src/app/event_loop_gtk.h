// Waiting for application events inside GTK, and the loop that dispatches them.
#pragma once

#include <cstdint>

#include "editor/glyph_sheet.h"

// Makes the next application event current and returns its kind; runs one
// blocking GTK iteration when none is queued, and returns -1 when that
// iteration posted nothing.
int32_t WaitEvent();

// Dispatches events until the window manager asks to close the window.
void RunEventLoop(GlyphSheet& sheet);
