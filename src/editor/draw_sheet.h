// DrawSheet and ClearSheet: the only code that paints on the sheet canvas.
// The canvas itself is the shell's; it hands over its image and a way to show
// part of it on the screen.
#pragma once

#include "editor/glyph_sheet.h"
#include "editor/sheet_render.h"

inline constexpr int kSheetCanvasId = 0;

struct CanvasTarget {
  PixelImage image;                               // no pixels: drawing cannot begin
  void (*show)(const PixelRect& area) = nullptr;  // copies that part of the image to the window
  SheetPaintState painted;
  long draw_calls = 0;  // DrawSheet calls that drew, for tests and benchmarks
};

// The canvas with identifier 0.
CanvasTarget& SheetCanvasTarget();

// Repaints the canvas image from the sheet with glyph (column, row)
// highlighted, (-1, -1) for none, and shows what changed at once.
void DrawSheet(const GlyphSheet& sheet, int canvas, int32_t highlight_column,
               int32_t highlight_row);

// The New command: every byte 0, drawn without a highlight.
void ClearSheet(GlyphSheet& sheet);
