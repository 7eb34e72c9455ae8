// A real X server for one test process, the editor running in it, real input
// through XTest and the screen's pixels read back.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/glyph_sheet.h"
#include "temp_dir.h"

// Polls `condition` (flushing nothing of its own) until it holds or `seconds` pass.
bool WaitUntil(const std::function<bool()>& condition, double seconds = 5.0);

// Runs a program (argv[0] is the path) with extra environment variables (the
// first of a name wins, over the inherited one too) and returns its pid; its output goes to `log_path` when that is given.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& log_path = "", const std::string& working_folder = "");
// Waits for `pid` to end: its exit status, 128 + signal, or -1 on timeout.
int WaitForExit(pid_t pid, double seconds);

// Xvfb on a free display, 1280 x 1024 at depth 24, optionally with openbox.
class XServer {
 public:
  explicit XServer(bool window_manager = false);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  Display* display() const { return display_; }
  const std::string& name() const { return name_; }
  Window root() const { return DefaultRootWindow(display_); }

 private:
  pid_t xvfb_ = -1;
  pid_t window_manager_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// The editor in that server, with its own HOME and XDG folders; HOME is its
// working folder too. `unprivileged` runs it as the user "nobody" when the
// tests run as root, so that file permissions hold for it.
class App {
 public:
  explicit App(XServer& server, std::vector<std::string> args = {},
               std::vector<std::string> env = {}, bool unprivileged = false);
  ~App();  // ends the program if it still runs

  // Waits until the main window is viewable and its canvas shows the empty
  // sheet; false at once when the program ends first. `seconds` only guards
  // against a program that hangs: a slow start (fonts being scanned) is waited for.
  bool WaitUntilShown(double seconds = 60.0);

  Display* display() const { return server_.display(); }
  pid_t pid() const { return pid_; }
  const TempDir& home() const { return home_; }
  Window main_window() const { return main_window_; }
  Window canvas() const { return canvas_; }
  std::string log() const;

  // Root coordinates of canvas point (x, y) and of the main window's client origin.
  void CanvasToRoot(int x, int y, int& root_x, int& root_y) const;
  void ClientOrigin(int& root_x, int& root_y) const;
  int ToolbarHeight() const;  // the canvas sits 2 pixels below the toolbar
  // Centre of toolbar button 0..3 in root coordinates, found from the icons on the screen.
  bool ToolbarButtonCentre(int index, int& root_x, int& root_y) const;

  std::vector<uint8_t> CanvasPixels() const;  // R, G, B rows of 536 x 272
  // Waits until the canvas on the screen equals `expected`.
  bool WaitForCanvas(const std::vector<uint8_t>& expected, double seconds = 5.0) const;

  int WaitForExit(double seconds);

 private:
  XServer& server_;
  TempDir home_;
  pid_t pid_ = -1;
  int exit_status_ = -1;
  Window main_window_ = 0;
  Window canvas_ = 0;
};

// The canvas image the editor draws for `sheet` with glyph (hc, hr) highlighted.
std::vector<uint8_t> ExpectedCanvas(const GlyphSheet& sheet, int hc = -1, int hr = -1);

// R, G, B rows of a window's area (x, y, width, height), read from the screen.
std::vector<uint8_t> ReadPixels(Display* display, Window window, int x, int y, int width,
                                int height);

// A window's property as its items: bytes for format 8, longs for format 32;
// both empty when the window has no such property.
struct WindowProperty {
  std::string bytes;
  std::vector<long> longs;
};
WindowProperty ReadWindowProperty(Display* display, Window window, const char* name);

// All viewable windows below `from` (itself included) whose WM_NAME is `name`.
std::vector<Window> FindWindowsByName(Display* display, Window from, const std::string& name);

// Real input through XTest; each call ends with XSync.
void MovePointer(Display* display, int root_x, int root_y);
void PressButton(Display* display, unsigned button);
void ReleaseButton(Display* display, unsigned button);
void PressKey(Display* display, unsigned long keysym);
void ReleaseKey(Display* display, unsigned long keysym);
void TypeKey(Display* display, unsigned long keysym);

// Sends the window manager's close request (WM_PROTOCOLS / WM_DELETE_WINDOW).
void SendDeleteWindow(Display* display, Window window);
