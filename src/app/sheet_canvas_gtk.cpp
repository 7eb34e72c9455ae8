#include "app/sheet_canvas_gtk.h"

#include "app/glib_ptr.h"
#include "editor/draw_sheet.h"

namespace {

GtkWidget* g_canvas = nullptr;
GObjectPtr<GdkPixbuf> g_image;

void CopyImageToWindow(const PixelRect& area) {
  GdkWindow* window = gtk_widget_get_window(g_canvas);
  if (window == nullptr) return;
  // Only the changed part is converted and sent to the server.
  GObjectPtr<GdkPixbuf> part(
      gdk_pixbuf_new_subpixbuf(g_image.get(), area.x, area.y, area.width, area.height));
  cairo_t* cr = gdk_cairo_create(window);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  gdk_cairo_set_source_pixbuf(cr, part.get(), area.x, area.y);
  cairo_rectangle(cr, area.x, area.y, area.width, area.height);
  cairo_fill(cr);
  cairo_destroy(cr);
}

gboolean OnExpose(GtkWidget*, GdkEventExpose*, gpointer) {
  CopyImageToWindow({0, 0, kCanvasWidth, kCanvasHeight});
  return TRUE;
}

}  // namespace

GtkWidget* CreateSheetCanvas(GtkFixed* fixed) {
  g_canvas = gtk_drawing_area_new();
  gtk_widget_set_size_request(g_canvas, kCanvasWidth, kCanvasHeight);
  gtk_widget_set_can_focus(g_canvas, FALSE);
  gtk_widget_add_events(g_canvas, GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK |
                                      GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                      GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                      GDK_FOCUS_CHANGE_MASK | GDK_SCROLL_MASK);
  gtk_fixed_put(fixed, g_canvas, 2, 2);

  g_image.reset(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kCanvasWidth, kCanvasHeight));
  gdk_pixbuf_fill(g_image.get(), 0xFFFFFFFFu);

  g_signal_connect(g_canvas, "expose-event", G_CALLBACK(OnExpose), nullptr);
  gtk_widget_realize(g_canvas);
  // A client-side window would be made native by the first pointer grab, in
  // the middle of a press, with a stray leave notification; make it native now.
  gdk_window_ensure_native(gtk_widget_get_window(g_canvas));

  CanvasTarget& target = SheetCanvasTarget();
  target.image = {gdk_pixbuf_get_pixels(g_image.get()), gdk_pixbuf_get_width(g_image.get()),
                  gdk_pixbuf_get_height(g_image.get()), gdk_pixbuf_get_rowstride(g_image.get())};
  target.painted = {};
  target.show = CopyImageToWindow;
  return g_canvas;
}

void ReleaseSheetCanvas() {
  SheetCanvasTarget() = {};
  g_image.reset();
  g_canvas = nullptr;
}
