/*
 * Starts a private X server, runs the editor in it as a child process, feeds it synthetic input
 * and reads back its pixels and window properties. A test builds an XServer first and an App on it
 * second; the App keeps a reference, so the server must outlive it. WaitUntilShown has to succeed
 * before the geometry, pixel and toolbar methods are used, because it finds the two window ids
 * they work on. Waiting goes through WaitUntil, which polls, since the editor reacts in its own
 * time. Constructors report no errors: a failed start leaves a null display or a pid of -1 behind.
 */
#include "x_harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "editor/sheet_render.h"
#include "run_tool.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the zero bits below the lowest set bit, so 0xFF0000 gives 16 and 0xFF gives 0. The test
// for zero keeps an empty mask from looping forever.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Ignore X errors of windows that vanish while a test walks the tree.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Depth-first search that knows the canvas only by its exact size and by being viewable. The
// starting window itself is not tested, and 0 means that no descendant fits.
Window FindCanvasBelow(Display* display, Window window) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes a;
    // A child that vanished since the query fails here and goes to the recursive call, whose own
    // XQueryTree then fails and yields 0.
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
        a.width == kCanvasWidth && a.height == kCanvasHeight)
      found = children[i];
    else
      found = FindCanvasBelow(display, children[i]);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // The condition is tested before the clock, so it runs at least once even with zero seconds,
    // and a success during the last sleep still counts.
    if (condition()) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& log_path, const std::string& working_folder) {
  SpawnFiles files;
  if (!log_path.empty()) files.out = log_path;
  files.cwd = working_folder;
  return SpawnProgram(argv, env, files);
}

// Reaps the child, so the status can be had only once: a second call for the same pid returns -1.
int WaitForExit(pid_t pid, double seconds) {
  int status = 0;
  int result = -1;
  WaitUntil(
      [&] {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
          // A program ended by SIGTERM, signal 15, is reported as 143, which keeps it apart from
          // the -1 for no result.
          result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          return true;
        }
        // Zero means that the child still runs. A negative value, such as for a pid that is no
        // child, ends the wait at once with -1.
        return r < 0;
      },
      seconds);
  return result;
}

XServer::XServer(bool window_manager) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // With -displayfd, Xvfb picks a free display number itself and writes it to the pipe once it is
  // ready, so servers running side by side don't collide.
  std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp", "-noreset"};
  xvfb_ = Spawn(argv, {});
  // Our copy of the write end must go before the read loop: if Xvfb dies without writing, the loop
  // sees end of file only when no writer is left.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) return;
  XSetErrorHandler(IgnoreXError);
  // The pointer starts in the top-left corner, clear of where the windows will be.
  MovePointer(display_, 0, 0);
  if (window_manager) {
    window_manager_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + name_});
    // The window manager sets this root property once it has taken over. Waiting for it keeps a
    // window from being mapped before there is anyone to manage it.
    WaitUntil([&] { return !ReadWindowProperty(display_, root(), "_NET_SUPPORTING_WM_CHECK").longs.empty(); });
  }
}

XServer::~XServer() {
  if (display_) XCloseDisplay(display_);
  // The window manager is stopped before the server it is connected to. Each gets five seconds to
  // end on SIGTERM before SIGKILL.
  for (pid_t pid : {window_manager_, xvfb_}) {
    if (pid <= 0) continue;
    kill(pid, SIGTERM);
    if (WaitForExit(pid, 5) < 0) {
      kill(pid, SIGKILL);
      WaitForExit(pid, 5);
    }
  }
}

App::App(XServer& server, std::vector<std::string> args, std::vector<std::string> env,
         bool unprivileged)
    : server_(server) {
  const bool as_nobody = unprivileged && geteuid() == 0;
  std::vector<std::string> argv = {GLIMMERDOT_BINARY};
  // The wrapping is done before the caller's arguments are appended, so these still end up behind
  // the editor's path.
  if (as_nobody) argv = AsUnprivileged(argv);
  argv.insert(argv.end(), args.begin(), args.end());
  // The caller's variables come first, so that they win over these.
  std::vector<std::string> environment = env;
  // A cache folder shared by the test run (its font cache is built once,
  // before the first test) or else one of its own.
  const char* shared_cache = std::getenv("XDG_CACHE_HOME");
  const std::string cache = shared_cache != nullptr ? shared_cache : (home_ / "cache");
  for (std::string entry :
       {"DISPLAY=" + server.name(), "HOME=" + home_.path, "XDG_DATA_HOME=" + (home_ / "data"),
        "XDG_CONFIG_HOME=" + (home_ / "config"), "XDG_CACHE_HOME=" + cache,
        std::string("NO_AT_BRIDGE=1")})
    environment.push_back(entry);
  for (const char* folder : {"data", "config", "cache"})
    std::filesystem::create_directories((home_ / folder));
  if (as_nobody) {
    // Its own folders become its own; a shared cache is left to the others.
    const passwd* nobody = getpwnam("nobody");
    // If a folder can't be handed over, the program isn't started and pid_ stays -1.
    for (const std::string& path : {home_.path, home_ / "data", home_ / "config", home_ / "cache"})
      if (nobody == nullptr || chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
  }
  pid_ = Spawn(argv, environment, (home_ / "log.txt"), home_.path);
}

App::~App() {
  // A pid of -1 must not reach kill, where it would address every process we may signal. A known
  // exit status means that the child is reaped and its pid may belong to another process by now.
  if (pid_ > 0 && exit_status_ < 0) {
    kill(pid_, SIGTERM);
    if (::WaitForExit(pid_, 5) < 0) {
      kill(pid_, SIGKILL);
      ::WaitForExit(pid_, 5);
    }
  }
}

bool App::WaitUntilShown(double seconds) {
  Display* d = display();
  bool ended = false;
  const bool found = WaitUntil(
      [&] {
        int status = 0;
        if (exit_status_ < 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
          // This waitpid has reaped the child, so the status is kept for a later WaitForExit,
          // which could no longer get it from the system.
          exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          ended = true;  // no window will come
          return true;
        }
        const auto windows = FindWindowsByName(d, server_.root(), "Glimmerdot");
        if (windows.empty()) return false;
        main_window_ = windows.front();
        canvas_ = FindCanvasBelow(d, main_window_);
        // The main window can be viewable before its canvas is, so both are looked up afresh on
        // each poll until the canvas turns up.
        return canvas_ != 0;
      },
      seconds);
  // A viewable canvas may not be painted yet, hence the second wait. It has its own time limit, so
  // the default of 60 seconds can add up to 120.
  return found && !ended && WaitForCanvas(ExpectedCanvas(GlyphSheet{}), seconds);
}

std::string App::log() const {
  std::ifstream in((home_ / "log.txt"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void App::CanvasToRoot(int x, int y, int& root_x, int& root_y) const {
  Window child;
  XTranslateCoordinates(display(), canvas_, server_.root(), x, y, &root_x, &root_y, &child);
}

// The server does the translation because a window manager may put the window inside a frame, and
// the position in its attributes would then be relative to that frame.
void App::ClientOrigin(int& root_x, int& root_y) const {
  Window child;
  XTranslateCoordinates(display(), main_window_, server_.root(), 0, 0, &root_x, &root_y, &child);
}

int App::ToolbarHeight() const {
  int cx, cy, wx, wy;
  CanvasToRoot(0, 0, cx, cy);
  ClientOrigin(wx, wy);
  return cy - wy - 2;
}

bool App::ToolbarButtonCentre(int index, int& root_x, int& root_y) const {
  XWindowAttributes a;
  XGetWindowAttributes(display(), main_window_, &a);
  const int height = ToolbarHeight();
  // Twelve rows around the toolbar's middle are enough to meet the icons. A height of 38 gives
  // rows 13 to 24.
  const int band_top = height / 2 - 6, band = 12;
  const auto strip = ReadPixels(display(), main_window_, 0, band_top, a.width, band);
  if (strip.empty()) return false;
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &strip[(static_cast<size_t>(y) * a.width + x) * 3];
    return p[0] << 16 | p[1] << 8 | p[2];
  };
  // The background colour is sampled near the right end, so that spot must stay free of icons.
  const int background = pixel(a.width - 8, band / 2);
  // Columns in which an icon shows, grouped into runs, one run per button;
  // the toolbar's own shadow at its ends is no icon.
  std::vector<std::pair<int, int>> runs;
  for (int x = 4; x < a.width - 4; ++x) {
    bool icon = false;
    for (int y = 0; y < band && !icon; ++y) icon = pixel(x, y) != background;
    if (!icon) continue;
    // Up to two blank columns inside an icon are bridged: after column 20, column 23 extends the
    // run, while column 24 starts a new button.
    if (!runs.empty() && x - runs.back().second <= 3)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  if (index < 0 || index >= static_cast<int>(runs.size())) return false;
  int wx, wy;
  ClientOrigin(wx, wy);
  root_x = wx + (runs[index].first + runs[index].second) / 2;
  root_y = wy + height / 2;
  return true;
}

std::vector<uint8_t> App::CanvasPixels() const {
  return ReadPixels(display(), canvas_, 0, 0, kCanvasWidth, kCanvasHeight);
}

// The match is exact, byte for byte. A failed read gives an empty vector, which differs from a
// real image and is simply tried again.
bool App::WaitForCanvas(const std::vector<uint8_t>& expected, double seconds) const {
  return WaitUntil([&] { return CanvasPixels() == expected; }, seconds);
}

int App::WaitForExit(double seconds) {
  // A timeout leaves the status at -1, so the call can be repeated; once known, the status is
  // returned without waiting.
  if (exit_status_ < 0) exit_status_ = ::WaitForExit(pid_, seconds);
  return exit_status_;
}

// Uses the editor's own renderer, so a comparison shows that the screen matches its output, not
// that the renderer draws correctly.
std::vector<uint8_t> ExpectedCanvas(const GlyphSheet& sheet, int hc, int hr) {
  return RenderCanvasImage(sheet, hc, hr);
}

std::vector<uint8_t> ReadPixels(Display* display, Window window, int x, int y, int width,
                                int height) {
  // The call fails when the window isn't viewable or the area reaches beyond it. The installed
  // error handler swallows the X error and the caller gets an empty result.
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(width) * height * 3);
  const int rs = ShiftOf(image->red_mask), gs = ShiftOf(image->green_mask),
            bs = ShiftOf(image->blue_mask);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const unsigned long p = XGetPixel(image, col, row);
      // With a red mask of 0xFF0000, the pixel 0x123456 yields 0x12. The cast expects channels of
      // at most 8 bits.
      rgb.push_back(static_cast<uint8_t>((p & image->red_mask) >> rs));
      rgb.push_back(static_cast<uint8_t>((p & image->green_mask) >> gs));
      rgb.push_back(static_cast<uint8_t>((p & image->blue_mask) >> bs));
    }
  XDestroyImage(image);
  return rgb;
}

std::vector<Window> FindWindowsByName(Display* display, Window from, const std::string& name) {
  std::vector<Window> found;
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, from, &a)) return found;
  char* window_name = nullptr;
  // A window that isn't viewable or has another name is still searched below. A match comes before
  // those among its descendants.
  if (a.map_state == IsViewable && XFetchName(display, from, &window_name) && window_name &&
      name == window_name)
    found.push_back(from);
  if (window_name) XFree(window_name);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, from, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      auto below = FindWindowsByName(display, children[i], name);
      found.insert(found.end(), below.begin(), below.end());
    }
    if (children) XFree(children);
  }
  return found;
}

void MovePointer(Display* display, int root_x, int root_y) {
  // Screen -1 means the one the pointer is on. XSync ensures that the server has taken the event,
  // not that the editor has handled it.
  XTestFakeMotionEvent(display, -1, root_x, root_y, CurrentTime);
  XSync(display, False);
}

void PressButton(Display* display, unsigned button) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XSync(display, False);
}

void ReleaseButton(Display* display, unsigned button) {
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

void PressKey(Display* display, unsigned long keysym) {
  // The keysym becomes a bare keycode and no modifier is pressed, so a symbol that needs Shift
  // would arrive as the unshifted one.
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, CurrentTime);
  XSync(display, False);
}

void ReleaseKey(Display* display, unsigned long keysym) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), False, CurrentTime);
  XSync(display, False);
}

void TypeKey(Display* display, unsigned long keysym) {
  PressKey(display, keysym);
  ReleaseKey(display, keysym);
}

void SendDeleteWindow(Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes straight to the client that created the window, so
  // closing works without a window manager too.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

WindowProperty ReadWindowProperty(Display* display, Window window, const char* name) {
  Atom type;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  WindowProperty property;
  // The length counts 32-bit units, so at most 1024 longs or 4096 bytes are read and anything
  // longer is cut off.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) property.bytes.assign(reinterpret_cast<const char*>(data), items);
    // Xlib hands format 32 items over as longs.
    if (format == 32) property.longs.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + items);
  }
  if (data != nullptr) XFree(data);
  return property;
}
