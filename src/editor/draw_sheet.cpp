#include "editor/draw_sheet.h"

CanvasTarget& SheetCanvasTarget() {
  static CanvasTarget canvas;
  return canvas;
}

void DrawSheet(const GlyphSheet& sheet, int canvas, int32_t highlight_column,
               int32_t highlight_row) {
  if (canvas != kSheetCanvasId) return;
  CanvasTarget& target = SheetCanvasTarget();
  if (target.image.pixels == nullptr || target.image.width < kCanvasWidth ||
      target.image.height < kCanvasHeight)
    return;
  ++target.draw_calls;
  const PixelRect changed =
      RenderSheetChanges(sheet, highlight_column, highlight_row, target.image, target.painted);
  if (!changed.Empty() && target.show != nullptr) target.show(changed);
}

void ClearSheet(GlyphSheet& sheet) {
  ZeroSheet(sheet);
  DrawSheet(sheet, kSheetCanvasId, -1, -1);
}
