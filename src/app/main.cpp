// Glimmerdot: an editor for 8 x 8 bitmap fonts of 128 glyphs.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "app/event_loop_gtk.h"
#include "app/event_queue.h"
#include "app/main_window_gtk.h"
#include "app/sheet_canvas_gtk.h"
#include "common/message_words.h"
#include "editor/draw_sheet.h"
#include "editor/pointer_editing.h"

namespace {

GlyphSheet g_sheet;

// Said before anything else when there is no display to show the window on.
int CannotOpenDisplay() {
  const char* named = gdk_get_display_arg_name();  // --display, when given
  if (named == nullptr) named = std::getenv("DISPLAY");
  if (named == nullptr || *named == '\0')
    std::fprintf(stderr,
                 "glimmerdot: cannot open the X display: DISPLAY is not set.\n"
                 "Start it inside an X session, or name a running X server with DISPLAY=:0 or "
                 "--display :0.\n");
  else
    std::fprintf(stderr,
                 "glimmerdot: cannot open the X display \"%s\".\n"
                 "Check that this X server runs and lets you in, or name another with DISPLAY "
                 "or --display.\n",
                 QuoteInput(named, kMaxQuotedPath).c_str());  // a display may name a socket path
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  HoverGlyph() = kNoGlyph;
  // Takes GTK's own options; the program reads none.
  if (!gtk_init_check(&argc, &argv)) return CannotOpenDisplay();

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
