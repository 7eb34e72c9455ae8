// The file choosers and the message window inside a GTK process: what they
// are made of, what they return on each way out, and the messages of the font
// commands on real failing files. A timer running in the dialogs' own nested
// main loops plays the user.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/glib_ptr.h"
#include "files/file_dialogs_gtk.h"
#include "files/filter_spec.h"
#include "files/font_commands_gtk.h"
#include "files/font_file.h"
#include "x_harness.h"

namespace {

// One X server and GTK for the whole process, started by the first test that
// needs them; the server ends after the last test.
class GtkEnvironment : public testing::Environment {
 public:
  bool Start() {
    if (server_ == nullptr) {
      server_ = std::make_unique<XServer>();
      if (server_->display() == nullptr) return false;
      setenv("DISPLAY", server_->name().c_str(), 1);
      setenv("HOME", home_.path.c_str(), 1);
      setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
      mkdir((home_ / "data").c_str(), 0700);
      started_ = gtk_init_check(nullptr, nullptr);
    }
    return started_;
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<XServer> server_;
  TempDir home_;
  bool started_ = false;
};

GtkEnvironment* const g_gtk =
    static_cast<GtkEnvironment*>(testing::AddGlobalTestEnvironment(new GtkEnvironment));

bool StartGtk() { return g_gtk->Start(); }

// The user's side: each step is tried every 10 ms from inside the running
// dialog until it returns true; then the next one starts.
class Script {
 public:
  explicit Script(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
    source_ = g_timeout_add(10, &Script::Tick, this);
  }
  ~Script() { g_source_remove(source_); }
  bool Finished() const { return next_ == steps_.size(); }

 private:
  static gboolean Tick(gpointer data) {
    auto* script = static_cast<Script*>(data);
    if (!script->Finished() && script->steps_[script->next_]()) ++script->next_;
    return TRUE;
  }
  std::vector<std::function<bool()>> steps_;
  size_t next_ = 0;
  guint source_ = 0;
};

// The mapped toplevel of that kind, or nullptr.
GtkWidget* Shown(bool chooser) {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    if (GTK_IS_DIALOG(w) && gtk_widget_get_mapped(w) && GTK_IS_FILE_CHOOSER(w) == chooser)
      found = w;
  }
  g_list_free(toplevels);
  return found;
}
GtkWidget* ShownChooser() { return Shown(true); }
GtkWidget* ShownMessage() { return Shown(false); }

// The items of a GList or GSList, which is then freed.
template <typename Item, typename List>
std::vector<Item*> TakeItems(List* list, void (*free_list)(List*)) {
  std::vector<Item*> items;
  for (List* l = list; l; l = l->next) items.push_back(static_cast<Item*>(l->data));
  free_list(list);
  return items;
}

std::vector<GtkWidget*> Children(GtkWidget* container) {
  return TakeItems<GtkWidget>(gtk_container_get_children(GTK_CONTAINER(container)), g_list_free);
}

bool Matches(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info = {};
  info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
  info.display_name = name;
  info.filename = name;
  return gtk_file_filter_filter(filter, &info);
}

std::vector<GtkFileFilter*> Filters(GtkWidget* chooser) {
  return TakeItems<GtkFileFilter>(gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser)),
                                  g_slist_free);
}

// Checks what every chooser of the program is made of.
void ExpectChooserLayout(GtkWidget* dialog, GtkFileChooserAction action, const char* accept) {
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "");
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), action);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(chooser));
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), nullptr);

  // In the order shown, left to right.
  auto buttons = Children(gtk_dialog_get_action_area(GTK_DIALOG(dialog)));
  ASSERT_EQ(buttons.size(), 2u);
  std::sort(buttons.begin(), buttons.end(), [](GtkWidget* a, GtkWidget* b) {
    GtkAllocation left, right;
    gtk_widget_get_allocation(a, &left);
    gtk_widget_get_allocation(b, &right);
    return left.x < right.x;
  });
  const char* stock[] = {GTK_STOCK_CANCEL, accept};
  const gint responses[] = {GTK_RESPONSE_CANCEL, GTK_RESPONSE_ACCEPT};
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(buttons[i])), stock[i]);
    EXPECT_TRUE(gtk_button_get_use_stock(GTK_BUTTON(buttons[i])));
    EXPECT_EQ(gtk_dialog_get_response_for_widget(GTK_DIALOG(dialog), buttons[i]), responses[i]);
  }
  // Enter accepts: the accept button is the default.
  EXPECT_EQ(gtk_window_get_default_widget(GTK_WINDOW(dialog)), buttons[1]);

  const auto filters = Filters(dialog);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_STREQ(gtk_file_filter_get_name(filters[0]), "Font Files (*.chr)");
  EXPECT_STREQ(gtk_file_filter_get_name(filters[1]), "Все файлы");
  EXPECT_EQ(gtk_file_chooser_get_filter(chooser), filters[0]);  // preselected
  EXPECT_TRUE(Matches(filters[0], "font.chr"));
  EXPECT_FALSE(Matches(filters[0], "font"));
  EXPECT_FALSE(Matches(filters[0], "font.txt"));
  for (const char* name : {"font.chr", "font", "a.b.c", ".hidden"})
    EXPECT_TRUE(Matches(filters[1], name)) << name << ": all files, with or without a dot";
  EXPECT_EQ(SelectedFilterIndex(), 0);
}

TEST(FileDialogs, ChoosersOfferTheStockButtonsAndTheFontFilters) {
  ASSERT_TRUE(StartGtk());
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    bool checked = false;
    Script script({[&] {
      GtkWidget* dialog = ShownChooser();
      if (dialog == nullptr) return false;
      ExpectChooserLayout(dialog, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                          save ? GTK_STOCK_SAVE : GTK_STOCK_OPEN);
      checked = true;
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      return true;
    }});
    const std::string chosen = save ? ChooseSaveFile("", "", kFontFilterSpec, 0)
                                    : ChooseOpenFile("", "", kFontFilterSpec, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(ShownChooser(), nullptr) << "the chooser is gone when its call returns";
  }
}

TEST(FileDialogs, TheActiveFilterIsReadBackOnEveryWayOut) {
  ASSERT_TRUE(StartGtk());
  TempDir dir;
  const std::string typed = (dir / "typed");
  struct Case {
    int filter;
    gint response;
    const char* expected_path;  // nullptr: the typed path
  };
  const Case cases[] = {
      {1, GTK_RESPONSE_CANCEL, ""},
      {1, GTK_RESPONSE_DELETE_EVENT, ""},  // closed by the window manager
      {1, GTK_RESPONSE_ACCEPT, nullptr},
      {0, GTK_RESPONSE_ACCEPT, nullptr},
      {0, GTK_RESPONSE_CANCEL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << c.filter << " response " << c.response);
    int filter_at_start = -1;
    GtkFileFilter* active_at_start = nullptr;
    GtkFileFilter* first = nullptr;
    Script script({[&] {
      GtkWidget* dialog = ShownChooser();
      if (dialog == nullptr) return false;
      filter_at_start = SelectedFilterIndex();
      active_at_start = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
      first = Filters(dialog)[0];
      gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(dialog), Filters(dialog)[c.filter]);
      gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), typed.c_str());
      gtk_dialog_response(GTK_DIALOG(dialog), c.response);
      return true;
    }});
    const std::string chosen = ChooseSaveFile("", "", kFontFilterSpec, 0);
    EXPECT_EQ(filter_at_start, 0) << "every chooser starts at 0";
    EXPECT_EQ(active_at_start, first) << "nothing is remembered from the last chooser";
    EXPECT_EQ(SelectedFilterIndex(), c.filter);
    EXPECT_EQ(chosen, c.expected_path ? c.expected_path : typed);
    EXPECT_EQ(ApplyDefaultExtension(typed, ".chr"), c.filter == 0 ? typed + ".chr" : typed);
  }
}

TEST(FileDialogs, AChosenPathComesBackByteForByte) {
  ASSERT_TRUE(StartGtk());
  TempDir dir;
  const std::string path = (dir / "f\xE9\xFF.chr");  // Latin-1 bytes, not UTF-8
  std::ofstream(path) << "x";
  int ticks = 0;
  Script script({[&] {
                   GtkWidget* dialog = ShownChooser();
                   if (dialog == nullptr) return false;
                   gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), path.c_str());
                   return true;
                 },
                 [&] {
                   // The folder loads before the file can be selected; the working
                   // folder the chooser opened in may still be loading and drop it.
                   GtkWidget* dialog = ShownChooser();
                   GCharPtr selected(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
                   if (!selected || path != selected.get()) {
                     if (++ticks % 50 == 0) gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), path.c_str());
                     return false;
                   }
                   gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
                   return true;
                 }});
  EXPECT_EQ(ChooseOpenFile("", "", kFontFilterSpec, 0), path);
  EXPECT_TRUE(script.Finished());
}

// Checks the message window that is shown: no title, not modal, `text` in a
// padded label, one focused OK button, its size, hints and place. It leaves
// the window open.
void ExpectMessage(GtkWidget* dialog, const char* text) {
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "");
  EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(dialog)));
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)), nullptr);
  const auto content = Children(gtk_dialog_get_content_area(GTK_DIALOG(dialog)));
  GtkWidget* label = nullptr;
  for (GtkWidget* w : content)
    if (GTK_IS_LABEL(w)) label = w;
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), text);
  gint xpad = 0, ypad = 0;
  gtk_misc_get_padding(GTK_MISC(label), &xpad, &ypad);
  EXPECT_EQ(xpad, 10);
  EXPECT_EQ(ypad, 10);

  const auto buttons = Children(gtk_dialog_get_action_area(GTK_DIALOG(dialog)));
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(buttons[0])), GTK_STOCK_OK);
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(dialog)), buttons[0]);

  gint width = 0, height = 0;
  gtk_window_get_default_size(GTK_WINDOW(dialog), &width, &height);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 50);
  GdkWindow* window = gtk_widget_get_window(dialog);
  GdkWMDecoration decorations = GdkWMDecoration(0);
  ASSERT_TRUE(gdk_window_get_decorations(window, &decorations));
  EXPECT_EQ(decorations, 0x3A);
  // Centred on the screen.
  gint x, y;
  gdk_window_get_origin(window, &x, &y);
  GtkAllocation a;
  gtk_widget_get_allocation(dialog, &a);
  EXPECT_NEAR(x + a.width / 2.0, gdk_screen_width() / 2.0, 1.0);
  EXPECT_NEAR(y + a.height / 2.0, gdk_screen_height() / 2.0, 1.0);
}

GtkWidget* OkButtonOf(GtkWidget* dialog) {
  return Children(gtk_dialog_get_action_area(GTK_DIALOG(dialog)))[0];
}

TEST(FileDialogs, MessageEndsWithOneOnOkAndZeroWhenDestroyedOtherwise) {
  ASSERT_TRUE(StartGtk());
  struct Case {
    const char* how;
    std::function<void(GtkWidget*)> close;
    int result;
  };
  const Case cases[] = {
      {"OK clicked", [](GtkWidget* d) { gtk_button_clicked(GTK_BUTTON(OkButtonOf(d))); }, 1},
      {"OK activated (Enter)", [](GtkWidget* d) { gtk_widget_activate(OkButtonOf(d)); }, 1},
      {"destroyed", [](GtkWidget* d) { gtk_widget_destroy(d); }, 0},
      {"closed (Escape)", [](GtkWidget* d) { g_signal_emit_by_name(d, "close"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    bool shown = false;
    Script script({[&] {
      GtkWidget* dialog = ShownMessage();
      if (dialog == nullptr) return false;
      ExpectMessage(dialog, "Сообщение\nв две строки");
      shown = true;
      c.close(dialog);
      return true;
    }});
    EXPECT_EQ(ShowMessage("", "Сообщение\nв две строки"), c.result);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ShownMessage(), nullptr);
  }
}

// Runs a font command whose chooser is answered with `path` (typed into the
// name field) and records the message it shows, if any.
std::string MessageOfCommand(const std::function<void()>& command, const std::string& path,
                             int filter = 0) {
  std::string message = "(none)";
  int ticks = 0;
  Script script({[&] {
                   GtkWidget* dialog = ShownChooser();
                   if (dialog == nullptr) return false;
                   GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
                   gtk_file_chooser_set_filter(chooser, Filters(dialog)[filter]);
                   if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE)
                     gtk_file_chooser_set_current_name(chooser, path.c_str());
                   else
                     gtk_file_chooser_select_filename(chooser, path.c_str());
                   return true;
                 },
                 [&] {
                   GtkWidget* dialog = ShownChooser();
                   GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
                   if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_OPEN) {
                     GCharPtr selected(gtk_file_chooser_get_filename(chooser));
                     if (!selected || path != selected.get()) {
                       // The chooser may still be loading the working folder it
                       // opened in, which drops a selection made meanwhile: ask
                       // again now and then (a tick is 10 ms).
                       if (++ticks % 50 == 0) gtk_file_chooser_select_filename(chooser, path.c_str());
                       return false;
                     }
                   }
                   gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
                   return true;
                 },
                 [&] {
                   GtkWidget* dialog = ShownMessage();
                   if (dialog == nullptr) return false;
                   for (GtkWidget* w : Children(gtk_dialog_get_content_area(GTK_DIALOG(dialog))))
                     if (GTK_IS_LABEL(w)) message = gtk_label_get_text(GTK_LABEL(w));
                   EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "");
                   gtk_button_clicked(GTK_BUTTON(OkButtonOf(dialog)));
                   return true;
                 }});
  command();
  return message;
}

GlyphSheet PatternSheet() {
  GlyphSheet sheet;
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) sheet.bytes[c][r][k] = static_cast<uint8_t>(c * 16 + r * 3 + k);
  return sheet;
}

TEST(FileDialogs, FontCommandsReportFilesThatCannotBeReadOrWritten) {
  ASSERT_TRUE(StartGtk());
  TempDir dir;
  const std::string fifo = (dir / "pipe.chr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const GlyphSheet pattern = PatternSheet();

  GlyphSheet sheet = pattern;
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    EXPECT_EQ(MessageOfCommand([&] { LoadFont(sheet); }, path), "Ошибка при открытии файла")
        << path;
    EXPECT_EQ(std::memcmp(sheet.bytes, pattern.bytes, sizeof sheet.bytes), 0)
        << path << " changed the sheet";
  }

  struct Case {
    std::string path;
    int filter;
    const char* message;
  };
  const Case cases[] = {
      {"/dev/full", 1, "Ошибка при записи файла"},
      {"/proc/font", 0, "Ошибка при создании файла"},  // /proc takes no new file
      {(dir / "font"), 0, "(none)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageOfCommand([&] { SaveFont(sheet); }, c.path, c.filter), c.message) << c.path;

  // The one that worked loads back as the same sheet, without a message.
  GlyphSheet loaded;
  EXPECT_EQ(MessageOfCommand([&] { LoadFont(loaded); }, (dir / "font.chr")), "(none)");
  EXPECT_EQ(std::memcmp(loaded.bytes, pattern.bytes, sizeof loaded.bytes), 0);
}

}  // namespace
