// Glimmerdot: an editor for 8 x 8 bitmap fonts of 128 glyphs.
#include <gtk/gtk.h>

#include <cstdlib>

#include "app/event_loop_gtk.h"
#include "app/event_queue.h"
#include "app/main_window_gtk.h"
#include "app/sheet_canvas_gtk.h"
#include "editor/draw_sheet.h"
#include "editor/pointer_editing.h"

namespace {

GlyphSheet g_sheet;

}  // namespace

int main(int argc, char** argv) {
  HoverGlyph() = kNoGlyph;
  gtk_init(&argc, &argv);  // takes GTK's own options; the program reads none

  GtkWidget* window = CreateMainWindow();
  DrawSheet(g_sheet, kSheetCanvasId, -1, -1);
  FitMainWindow(window);
  gtk_widget_show(window);

  RunEventLoop(g_sheet);

  DiscardEvents();
  gtk_widget_destroy(window);
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  ReleaseSheetCanvas();
  return EXIT_SUCCESS;
}
