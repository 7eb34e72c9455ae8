// The toolbar inside the program's own GTK process: icon-only buttons whose
// tooltips pop up under a real pointer.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <string>

#include "app/main_window_gtk.h"
#include "x_harness.h"

namespace {

void Pump() {
  gdk_flush();
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

bool PumpUntil(const std::function<bool()>& condition) {
  return WaitUntil([&] {
    Pump();
    return condition();
  });
}

// The text of the tooltip window that is on the screen, or "".
std::string ShownTooltip() {
  std::string text;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l; l = l->next) {
    GtkWidget* window = GTK_WIDGET(l->data);
    if (g_strcmp0(gtk_widget_get_name(window), "gtk-tooltip") != 0 ||
        !gtk_widget_get_mapped(window))
      continue;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));  // an alignment, a box, a label
    GList* stack = g_list_prepend(nullptr, child);
    while (stack) {
      GtkWidget* w = GTK_WIDGET(stack->data);
      stack = g_list_delete_link(stack, stack);
      if (GTK_IS_LABEL(w) && gtk_widget_get_visible(w)) text = gtk_label_get_text(GTK_LABEL(w));
      if (GTK_IS_CONTAINER(w)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(w));
        stack = g_list_concat(stack, children);
      }
    }
  }
  g_list_free(toplevels);
  return text;
}

GtkWidget* FindToolbar(GtkWidget* window) {
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(window));
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  GtkWidget* first = children ? GTK_WIDGET(children->data) : nullptr;
  g_list_free(children);
  return first;
}

TEST(Toolbar, FourIconButtonsWithTheirTooltips) {
  XServer server;
  ASSERT_NE(server.display(), nullptr);
  setenv("DISPLAY", server.name().c_str(), 1);
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  g_object_set(gtk_settings_get_default(), "gtk-tooltip-timeout", 20, nullptr);

  GtkWidget* window = CreateMainWindow();
  FitMainWindow(window);
  gtk_widget_show(window);
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(window); }));

  GtkWidget* toolbar = FindToolbar(window);
  ASSERT_TRUE(GTK_IS_TOOLBAR(toolbar));  // the box's first child
  EXPECT_EQ(gtk_toolbar_get_style(GTK_TOOLBAR(toolbar)), GTK_TOOLBAR_ICONS);
  ASSERT_EQ(gtk_toolbar_get_n_items(GTK_TOOLBAR(toolbar)), 4);

  struct Expected {
    const char* stock;
    const char* tooltip;
  };
  const Expected expected[] = {{"gtk-new", "Новый"},
                               {"gtk-open", "Открыть файл"},
                               {"gtk-save", "Сохранить файл"},
                               {"gtk-properties", "Экспорт кода"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].tooltip);
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), i);
    ASSERT_TRUE(GTK_IS_TOOL_BUTTON(item));
    EXPECT_EQ(gtk_tool_button_get_label(GTK_TOOL_BUTTON(item)), nullptr);
    GtkWidget* icon = gtk_tool_button_get_icon_widget(GTK_TOOL_BUTTON(item));
    ASSERT_TRUE(GTK_IS_IMAGE(icon));
    gchar* stock = nullptr;
    GtkIconSize size;
    gtk_image_get_stock(GTK_IMAGE(icon), &stock, &size);
    EXPECT_STREQ(stock, expected[i].stock);
    EXPECT_EQ(size, GTK_ICON_SIZE_SMALL_TOOLBAR);
    GtkWidget* button = gtk_bin_get_child(GTK_BIN(item));
    EXPECT_FALSE(gtk_widget_get_can_focus(button));

    // Rest the real pointer on the button and wait for its tooltip.
    GtkAllocation a;
    gtk_widget_get_allocation(button, &a);
    int ox, oy;
    gdk_window_get_origin(gtk_widget_get_window(button), &ox, &oy);
    MovePointer(server.display(), ox + a.x + a.width / 2, oy + a.y + a.height / 2);
    EXPECT_TRUE(PumpUntil([&] { return ShownTooltip() == expected[i].tooltip; }))
        << "shown: \"" << ShownTooltip() << "\"";
  }
  gtk_widget_destroy(window);
  Pump();
}

}  // namespace
