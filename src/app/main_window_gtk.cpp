#include "app/main_window_gtk.h"

#include "app/event_queue.h"
#include "app/sheet_canvas_gtk.h"
#include "editor/sheet_render.h"

namespace {

constexpr int kWindowWidth = 540;
constexpr int kInitialHeight = 310;
constexpr int kCanvasStrip = kCanvasHeight + 8;  // 2 above the canvas, 6 below

GtkWidget* g_toolbar = nullptr;

struct ToolbarCommand {
  int32_t id;
  const char* stock_icon;
  const char* tooltip;
};

constexpr ToolbarCommand kCommands[] = {
    {kCmdNew, GTK_STOCK_NEW, "Новый"},
    {kCmdOpen, GTK_STOCK_OPEN, "Открыть файл"},
    {kCmdSave, GTK_STOCK_SAVE, "Сохранить файл"},
    {kCmdExport, GTK_STOCK_PROPERTIES, "Экспорт кода"},
};

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  PostEvent(kCloseRequest, 0, kMainWindowId, 0);
  return TRUE;  // the loop decides when the window goes
}

void OnToolClicked(GtkToolButton*, gpointer command) {
  PostEvent(kCommandEvent, GPOINTER_TO_INT(command), kMainWindowId, 0);
}

GtkWidget* CreateToolbar() {
  GtkWidget* toolbar = gtk_toolbar_new();
  gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_ICONS);
  gtk_toolbar_set_icon_size(GTK_TOOLBAR(toolbar), GTK_ICON_SIZE_SMALL_TOOLBAR);
  for (const ToolbarCommand& command : kCommands) {
    GtkWidget* icon = gtk_image_new_from_stock(command.stock_icon, GTK_ICON_SIZE_SMALL_TOOLBAR);
    // No button may take the keyboard focus: a stray Space would run New.
    GtkToolItem* item = gtk_tool_button_new(icon, nullptr);
    gtk_widget_set_can_focus(gtk_bin_get_child(GTK_BIN(item)), FALSE);
    gtk_tool_item_set_tooltip_text(item, command.tooltip);
    g_signal_connect(item, "clicked", G_CALLBACK(OnToolClicked), GINT_TO_POINTER(command.id));
    gtk_toolbar_insert(GTK_TOOLBAR(toolbar), item, -1);
  }
  return toolbar;
}

}  // namespace

GtkWidget* CreateMainWindow() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Glimmerdot");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_widget_set_size_request(window, kWindowWidth, kInitialHeight);
  gtk_widget_realize(window);
  GdkWindow* gdk_window = gtk_widget_get_window(window);
  gdk_window_set_decorations(gdk_window,
                             GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MINIMIZE));
  gdk_window_set_functions(gdk_window,
                           GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);

  GtkWidget* box = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_has_window(fixed, TRUE);
  gtk_box_pack_start(GTK_BOX(box), fixed, TRUE, TRUE, 0);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), nullptr);

  g_toolbar = CreateToolbar();
  gtk_box_pack_start(GTK_BOX(box), g_toolbar, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(box), g_toolbar, 0);

  CreateSheetCanvas(GTK_FIXED(fixed));
  gtk_widget_show_all(box);
  return window;
}

void FitMainWindow(GtkWidget* window) {
  GtkRequisition toolbar_size;
  gtk_widget_size_request(g_toolbar, &toolbar_size);
  // The window is not shown yet, so it is still placed centred at its final size.
  gtk_widget_set_size_request(window, kWindowWidth, toolbar_size.height + kCanvasStrip);
}
