// The pointer on the editor's canvas: a point of it, or a pixel of a glyph,
// pointed at or clicked with real input (XTest).
#pragma once

#include "x_harness.h"

struct CanvasPoint {
  int x, y;
};

// A canvas point inside the drawn square of pixel (byte, bit) of glyph
// (column, row), `dx`, `dy` (0..3) into the square.
CanvasPoint PixelPoint(int column, int row, int byte, int bit, int dx = 1, int dy = 2);

void PointAtCanvas(const App& app, CanvasPoint p);
// Presses and releases `button` at `p`.
void ClickCanvas(const App& app, CanvasPoint p, unsigned button = 1);
