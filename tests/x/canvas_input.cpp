#include "canvas_input.h"

CanvasPoint PixelPoint(int column, int row, int byte, int bit, int dx, int dy) {
  return {4 + 33 * column + 4 * byte + dx, 4 + 33 * row + 4 * bit + dy};
}

void PointAtCanvas(const App& app, CanvasPoint p) {
  int rx, ry;
  app.CanvasToRoot(p.x, p.y, rx, ry);
  MovePointer(app.display(), rx, ry);
}

void ClickCanvas(const App& app, CanvasPoint p, unsigned button) {
  PointAtCanvas(app, p);
  PressButton(app.display(), button);
  ReleaseButton(app.display(), button);
}
