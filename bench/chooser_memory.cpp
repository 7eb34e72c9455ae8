// The memory of an open file chooser while another process replaces a file in
// its folder as fast as it can (write a temporary file, rename it over the
// old one). Prints the resident size once a second.
//
//   chooser_memory [chooser|monitor|none] [seconds] [renames-per-second] [parent folder]
//
// "chooser" opens the editor's Open chooser on the folder; "monitor" only
// watches the folder with GIO's directory monitor and does nothing with its
// events but count them; "none" runs an idle main loop. A rate of 0 renames without pause.
// Run it under Xvfb (DISPLAY set) for "chooser".
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "files/file_dialogs_gtk.h"

namespace {

long ResidentKilobytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmRSS: %ld", &kilobytes) == 1) break;
  std::fclose(status);
  return kilobytes;
}

// The other process: replaces folder/font.chr again and again.
[[noreturn]] void Replace(const std::string& folder, long per_second) {
  const std::string target = folder + "/font.chr", temporary = folder + "/.font.chr.new";
  const auto start = std::chrono::steady_clock::now();
  for (long count = 0;; ++count) {
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      if (write(fd, "x", 1) != 1) _exit(1);
      close(fd);
    }
    rename(temporary.c_str(), target.c_str());
    if (per_second > 0)
      std::this_thread::sleep_until(start + std::chrono::microseconds(count * 1000000 / per_second));
  }
}

long g_events = 0;  // of the monitor in "monitor" mode, this second

struct Run {
  int seconds_left;
  GMainLoop* loop;
  bool chooser;
};

gboolean Sample(gpointer data) {
  auto* run = static_cast<Run*>(data);
  if (run->chooser || run->loop == nullptr || g_events == 0)
    std::printf("%ld\n", ResidentKilobytes() / 1024);
  else
    std::printf("%ld (%ld events)\n", ResidentKilobytes() / 1024, std::exchange(g_events, 0));
  std::fflush(stdout);
  if (--run->seconds_left > 0) return TRUE;
  if (run->chooser) {
    // Ends the chooser's dialog run.
    for (GList* w = gtk_window_list_toplevels(); w != nullptr; w = w->next)
      if (GTK_IS_DIALOG(w->data)) gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
  } else {
    g_main_loop_quit(run->loop);
  }
  return FALSE;
}

void OnEvent(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer) { ++g_events; }

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "chooser";
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  const long per_second = argc > 3 ? std::atol(argv[3]) : 0;
  // On a disk, creating files is slow: a tmpfs gives the rates that matter.
  std::string folder_template = std::string(argc > 4 ? argv[4] : "/tmp") + "/chooser-memory-XXXXXX";
  const std::string folder = mkdtemp(folder_template.data());
  const pid_t replacer = fork();
  if (replacer == 0) Replace(folder, per_second);

  Run run{seconds, nullptr, mode == "chooser"};
  std::printf("mode %s, %ld renames/s (0: no pause); resident MB once a second:\n", mode.c_str(),
              per_second);
  if (run.chooser) {
    gtk_init(&argc, &argv);
    g_timeout_add(1000, Sample, &run);
    ChooseOpenFile("Open", folder + "/", "Fonts (*.chr)|*.chr", 0);
  } else {
    run.loop = g_main_loop_new(nullptr, FALSE);
    GFile* dir = g_file_new_for_path(folder.c_str());
    GFileMonitor* monitor =
        mode == "monitor" ? g_file_monitor_directory(dir, G_FILE_MONITOR_NONE, nullptr, nullptr) : nullptr;
    if (monitor != nullptr) g_signal_connect(monitor, "changed", G_CALLBACK(OnEvent), nullptr);
    g_timeout_add(1000, Sample, &run);
    g_main_loop_run(run.loop);
  }
  kill(replacer, SIGKILL);
  waitpid(replacer, nullptr, 0);
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return error ? 1 : 0;
}
