#include "app/sheet_canvas_gtk.h"

#include <cmath>

#include "app/event_queue.h"
#include "common/glib_ptr.h"
#include "editor/draw_sheet.h"
#include "editor/pointer_editing.h"

namespace {

GtkWidget* g_canvas = nullptr;
GObjectPtr<GdkPixbuf> g_image;
bool g_holds_grab = false;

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
  // Send it now rather than when the loop next asks the server for events.
  gdk_display_flush(gdk_window_get_display(window));
}

gboolean OnExpose(GtkWidget*, GdkEventExpose*, gpointer) {
  CopyImageToWindow({0, 0, kCanvasWidth, kCanvasHeight});
  return TRUE;
}

guint ButtonMask(guint button) {
  switch (button) {
    case 1: return GDK_BUTTON1_MASK;
    case 2: return GDK_BUTTON2_MASK;
    case 3: return GDK_BUTTON3_MASK;
    case 4: return GDK_BUTTON4_MASK;
    case 5: return GDK_BUTTON5_MASK;
    default: return 0;
  }
}

// The snapshot comes from the event itself, not from a later query of the
// server: a quick click's release may already have happened by then.
void PostCanvasEvent(int32_t type, gdouble x, gdouble y, guint state) {
  auto pointer = std::make_unique<PointerSnapshot>();
  pointer->x = static_cast<int32_t>(std::floor(x));
  pointer->y = static_cast<int32_t>(std::floor(y));
  pointer->buttons = (state & GDK_BUTTON1_MASK ? kLeftButton : 0) |
                     (state & GDK_BUTTON3_MASK ? kRightButton : 0) |
                     (state & GDK_BUTTON2_MASK ? kMiddleButton : 0);
  PostEvent(kCanvasEvent, kSheetCanvasId, kMainWindowId, type, std::move(pointer));
}

gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer) {
  PostCanvasEvent(event->type == GDK_ENTER_NOTIFY ? kPointerEnter : kPointerLeave, event->x,
                  event->y, event->state);
  return FALSE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer) {
  PostCanvasEvent(kPointerMove, event->x, event->y, event->state);
  return FALSE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  PostCanvasEvent(kWheelTurn, event->x, event->y, event->state);
  return FALSE;
}

gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer) {
  if (event->type == GDK_2BUTTON_PRESS) {
    if (event->button == 1) PostCanvasEvent(kLeftDoubleClick, event->x, event->y, event->state);
    if (event->button == 3) PostCanvasEvent(kRightDoubleClick, event->x, event->y, event->state);
    return FALSE;
  }
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  // X reports the state from before the press.
  const guint state = event->state | ButtonMask(event->button);
  if (event->button == 1) {
    PostCanvasEvent(kLeftButtonDown, event->x, event->y, state);
    PostCanvasEvent(kLeftClick, event->x, event->y, state);
  } else if (event->button == 3) {
    PostCanvasEvent(kRightButtonDown, event->x, event->y, state);
    PostCanvasEvent(kRightClick, event->x, event->y, state);
  } else if (event->button == 2) {
    PostCanvasEvent(kMiddleButtonDown, event->x, event->y, state);
  }
  // Keep the pointer on the canvas while a button is held.
  if (!g_holds_grab) {
    GdkWindow* window = gtk_widget_get_window(widget);
    g_holds_grab = gdk_pointer_grab(window, TRUE, GdkEventMask(0), window, nullptr,
                                    event->time) == GDK_GRAB_SUCCESS;
  }
  return FALSE;
}

gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer) {
  const guint state = event->state & ~ButtonMask(event->button);
  if (event->button == 1) PostCanvasEvent(kLeftButtonUp, event->x, event->y, state);
  if (event->button == 3) PostCanvasEvent(kRightButtonUp, event->x, event->y, state);
  if (event->button == 2) PostCanvasEvent(kMiddleButtonUp, event->x, event->y, state);
  const guint any_button = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK |
                           GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;
  if (g_holds_grab && (state & any_button) == 0) {
    gdk_pointer_ungrab(event->time);
    g_holds_grab = false;
  }
  return FALSE;
}

// The server ends a grab whose window stops being viewable; the release of
// the button then goes elsewhere, so the next press must grab again.
gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer) {
  g_holds_grab = false;
  return FALSE;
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
  g_signal_connect(g_canvas, "enter-notify-event", G_CALLBACK(OnCrossing), nullptr);
  g_signal_connect(g_canvas, "leave-notify-event", G_CALLBACK(OnCrossing), nullptr);
  g_signal_connect(g_canvas, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
  g_signal_connect(g_canvas, "button-press-event", G_CALLBACK(OnButtonPress), nullptr);
  g_signal_connect(g_canvas, "button-release-event", G_CALLBACK(OnButtonRelease), nullptr);
  g_signal_connect(g_canvas, "scroll-event", G_CALLBACK(OnScroll), nullptr);
  g_signal_connect(g_canvas, "grab-broken-event", G_CALLBACK(OnGrabBroken), nullptr);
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
