#include "files/file_dialogs_gtk.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include "common/glib_ptr.h"
#include "files/file_extension.h"
#include "files/filter_spec.h"

namespace {

constexpr char kFilterNumberKey[] = "glimmerdot-filter-number";

int32_t g_selected_filter = 0;

void ProcessPendingEvents() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Adds the filters of `filter_spec` in their order; returns the one to preselect, or nullptr.
GtkFileFilter* AddFilters(GtkFileChooser* chooser, std::string_view filter_spec,
                          int32_t preselect) {
  GtkFileFilter* preselected = nullptr;
  int32_t number = 0;
  for (const FileFilter& filter : ScanFilterSpec(filter_spec)) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    // The number is stored +1 so that a filter without it reads back as none.
    g_object_set_data(G_OBJECT(gtk_filter), kFilterNumberKey, GINT_TO_POINTER(number + 1));
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& pattern : filter.patterns)
      gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    if (number == preselect) preselected = gtk_filter;
    gtk_file_chooser_add_filter(chooser, gtk_filter);
    ++number;
  }
  return preselected;
}

// With no path given the chooser shows the working folder, so that a bare
// name typed in it is saved there and a typed path arrives whole (GTK would
// otherwise start in "Recently Used").
void ShowDefaultPath(GtkFileChooser* chooser, GtkFileChooserAction action,
                     const std::string& path) {
  if (path.empty()) {
    const GCharPtr working_folder(g_get_current_dir());
    gtk_file_chooser_set_current_folder(chooser, working_folder.get());
    return;
  }
  if (path.back() == '/') {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  gtk_file_chooser_set_filename(chooser, path.c_str());
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    // The name field shows text, so the last component goes in as UTF-8.
    const GCharPtr name(g_filename_display_name(path.substr(path.rfind('/') + 1).c_str()));
    gtk_file_chooser_set_current_name(chooser, name.get());
  }
}

// A chooser follows its folder's changes, querying every new name on GIO's
// threads. When another process replaces files faster than those queries end
// (tens of thousands a second), they queue without limit and the chooser's
// memory grows by hundreds of MB a second. So a folder that changes more often
// than anyone could watch is no longer followed: its monitor is cancelled and
// the chooser keeps the listing it has (opening the folder again reads it anew).
// Replacing a file gives about 7 events; 10,000 a second (some 1,400
// replacements) is well below what a chooser was measured to keep up with
// (70,000) and far above what a person can follow.
constexpr int kMaxFolderEventsPerSecond = 10000;

// A monitor's events in the current second, kept on the monitor itself.
struct FolderEvents {
  gint64 second = 0;
  int count = 0;
};

GQuark g_folder_events = 0;  // the key of each monitor's FolderEvents

gboolean CountFolderEvent(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* monitor = G_OBJECT(g_value_get_object(&values[0]));
  auto* events = static_cast<FolderEvents*>(g_object_get_qdata(monitor, g_folder_events));
  if (events == nullptr) {
    events = g_new0(FolderEvents, 1);
    g_object_set_qdata_full(monitor, g_folder_events, events, g_free);
  }
  const gint64 second = g_get_monotonic_time() / G_USEC_PER_SEC;
  events->count = second == events->second ? events->count + 1 : 1;
  events->second = second;
  if (events->count > kMaxFolderEventsPerSecond) g_file_monitor_cancel(G_FILE_MONITOR(monitor));
  return TRUE;  // stays for every later event
}

void LimitFolderEvents() {
  if (g_folder_events != 0) return;
  g_folder_events = g_quark_from_static_string("glimmerdot-folder-events");
  g_type_class_unref(g_type_class_ref(G_TYPE_FILE_MONITOR));  // registers its signals
  g_signal_add_emission_hook(g_signal_lookup("changed", G_TYPE_FILE_MONITOR), 0, CountFolderEvent,
                             nullptr, nullptr);
}

std::string FirstChosenPath(GtkFileChooser* chooser) {
  GSList* paths = gtk_file_chooser_get_filenames(chooser);
  std::string first = paths != nullptr ? static_cast<const char*>(paths->data) : "";
  g_slist_free_full(paths, g_free);
  return first;
}

std::string RunChooser(GtkFileChooserAction action, const char* accept_button,
                       const std::string& title, const std::string& default_path,
                       std::string_view filter_spec, int32_t preselect) {
  g_selected_filter = 0;
  LimitFolderEvents();
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), nullptr, action,
                                                  GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL,
                                                  accept_button, GTK_RESPONSE_ACCEPT, nullptr);
  if (dialog == nullptr) return "";
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  ShowDefaultPath(chooser, action, default_path);
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  GtkFileFilter* preselected = AddFilters(chooser, filter_spec, preselect);
  ProcessPendingEvents();
  if (preselected != nullptr) gtk_file_chooser_set_filter(chooser, preselected);

  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  const std::string chosen = response == GTK_RESPONSE_ACCEPT ? FirstChosenPath(chooser) : "";
  if (GtkFileFilter* active = gtk_file_chooser_get_filter(chooser)) {
    const int32_t stored = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(active), kFilterNumberKey));
    if (stored > 0) g_selected_filter = stored - 1;
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

struct MessageWait {
  int result = 0;
  bool ended = false;
};

void OnMessageOk(GtkButton*, gpointer data) {
  auto* wait = static_cast<MessageWait*>(data);
  wait->result = 1;
  wait->ended = true;
}

void OnMessageDestroyed(GtkWidget*, gpointer data) { static_cast<MessageWait*>(data)->ended = true; }

}  // namespace

std::string ChooseOpenFile(const std::string& title, const std::string& default_path,
                           std::string_view filter_spec, int32_t preselect) {
  return RunChooser(GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_OPEN, title, default_path,
                    filter_spec, preselect);
}

std::string ChooseSaveFile(const std::string& title, const std::string& default_path,
                           std::string_view filter_spec, int32_t preselect) {
  return RunChooser(GTK_FILE_CHOOSER_ACTION_SAVE, GTK_STOCK_SAVE, title, default_path,
                    filter_spec, preselect);
}

int32_t SelectedFilterIndex() { return g_selected_filter; }

std::string ApplyDefaultExtension(const std::string& path, std::string_view extension) {
  return WithDefaultExtension(path, extension, SelectedFilterIndex());
}

int ShowMessage(const std::string& title, const std::string& text) {
  MessageWait wait;
  GtkWidget* dialog = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());

  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_misc_set_padding(GTK_MISC(label), 10, 10);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), label);

  GtkWidget* ok = gtk_button_new_from_stock(GTK_STOCK_OK);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))), ok);
  g_signal_connect(ok, "clicked", G_CALLBACK(OnMessageOk), &wait);
  g_signal_connect(dialog, "destroy", G_CALLBACK(OnMessageDestroyed), &wait);
  gtk_widget_grab_focus(ok);  // Enter or Space closes the message

  gtk_window_set_default_size(GTK_WINDOW(dialog), 100, 50);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_widget_realize(dialog);
  // No close, resize or maximize through the window manager.
  GdkWindow* window = gtk_widget_get_window(dialog);
  gdk_window_set_decorations(window, GdkWMDecoration(GDK_DECOR_BORDER | GDK_DECOR_TITLE |
                                                     GDK_DECOR_MENU | GDK_DECOR_MINIMIZE));
  gdk_window_set_functions(window, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE));
  gtk_widget_show_all(dialog);

  while (!wait.ended) gtk_main_iteration();
  if (wait.result == 1) gtk_widget_destroy(dialog);
  ProcessPendingEvents();
  return wait.result;
}

void ReportWriteResult(WriteResult result) {
  switch (result) {
    case WriteResult::kOk:
      break;
    case WriteResult::kCreateFailed:
      ShowMessage("", "Ошибка при создании файла");
      break;
    case WriteResult::kNoTemporary:
    case WriteResult::kWriteFailed:
    case WriteResult::kNotKept:
      ShowMessage("", "Ошибка при записи файла");
      break;
  }
}
