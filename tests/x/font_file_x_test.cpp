// Open and Save as a user meets them: the toolbar buttons clicked with the
// real pointer, the choosers answered with typed names through xdotool, the
// message window read back with xprop, files read from disk and the canvas
// read back from the screen.
// gtest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../core/file_helpers.h"
#include "files/font_file.h"
#include "x_harness.h"

namespace {

constexpr int kOpenButton = 1, kSaveButton = 2;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

Rect RootRect(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return {};
  Rect r{0, 0, a.width, a.height};
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &r.x, &r.y, &child);
  return r;
}

bool IsChooser(Display* d, Window w) {
  XTextProperty role;
  if (!XGetTextProperty(d, w, &role, XInternAtom(d, "WM_WINDOW_ROLE", False))) return false;
  const std::string text(reinterpret_cast<const char*>(role.value), role.nitems);
  XFree(role.value);
  return text == "GtkFileChooserDialog";
}

// The program's viewable, managed toplevels other than its main window:
// without a window manager, the root's children that are not popups.
std::vector<Window> Dialogs(const App& app) {
  std::vector<Window> found;
  Display* d = app.display();
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (children[i] != app.main_window() && XGetWindowAttributes(d, children[i], &a) &&
        a.map_state == IsViewable && !a.override_redirect)
      found.push_back(children[i]);
  }
  if (children) XFree(children);
  return found;
}

Window FindDialog(const App& app, bool chooser) {
  for (Window w : Dialogs(app))
    if (IsChooser(app.display(), w) == chooser)
      return w;
  return 0;
}

// Runs xdotool on the test's display; true when it succeeded.
bool Xdotool(const App& app, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const pid_t pid = Spawn(args, {std::string("DISPLAY=") + DisplayString(app.display())});
  return pid > 0 && WaitForExit(pid, 10) == 0;
}

// What xprop prints for one property of a window.
std::string Xprop(const App& app, Window w, const std::string& property) {
  const std::string out = app.home().File("xprop.txt");
  std::remove(out.c_str());
  const pid_t pid = Spawn({"xprop", "-id", std::to_string(w), property},
                          {std::string("DISPLAY=") + DisplayString(app.display())}, out);
  if (pid <= 0 || WaitForExit(pid, 10) != 0) return "(xprop failed)";
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  return line;
}

// A point of `dialog` (inside `area`, in fractions of its size) that the main
// window does not lie under, so that nothing happens there when the dialog goes.
bool PointClearOfMainWindow(const App& app, Window dialog, int& x, int& y, double left = 0.0,
                            double top = 0.0, double right = 1.0, double bottom = 1.0) {
  const Rect d = RootRect(app.display(), dialog), main = RootRect(app.display(), app.main_window());
  for (double fy = top + 0.02; fy < bottom; fy += 0.05)
    for (double fx = left + 0.02; fx < right; fx += 0.05) {
      x = d.x + static_cast<int>(fx * d.width);
      y = d.y + static_cast<int>(fy * d.height);
      if (!main.Contains(x, y)) return true;
    }
  return false;
}

struct Point {
  int x = -1, y = -1;
};

// The Open and Save buttons, found on the screen once at start-up: later a
// chooser that has just gone may leave the toolbar unpainted for a moment.
Point g_buttons[3];

bool FindButtons(const App& app) {
  for (int button : {kOpenButton, kSaveButton})
    if (!app.ToolbarButtonCentre(button, g_buttons[button].x, g_buttons[button].y)) return false;
  return true;
}

// Clicks a toolbar button with the real pointer and waits for its chooser,
// then rests the pointer on it: without a window manager the keys go to the
// window under the pointer.
Window StartChooser(const App& app, int button) {
  MovePointer(app.display(), g_buttons[button].x, g_buttons[button].y);
  PressButton(app.display(), 1);
  ReleaseButton(app.display(), 1);
  // Just mapped, the chooser may still have its first small size.
  Window chooser = 0;
  int x, y;
  if (!WaitUntil([&] {
        chooser = FindDialog(app, true);
        return chooser != 0 && PointClearOfMainWindow(app, chooser, x, y);
      }, 10))
    return 0;
  MovePointer(app.display(), x, y);
  return chooser;
}

bool WaitUntilGone(const App& app, bool chooser) {
  return WaitUntil([&] { return FindDialog(app, chooser) == 0; }, 10);
}

// The open chooser starts in "Recently Used", where a typed "/" does nothing
// until the file list has been clicked; then "/" opens the location field.
bool TypeIntoOpenChooser(const App& app, Window chooser, const std::string& path) {
  int x, y;
  if (!PointClearOfMainWindow(app, chooser, x, y, 0.3, 0.3, 0.9, 0.7)) return false;
  MovePointer(app.display(), x, y);
  PressButton(app.display(), 1);
  ReleaseButton(app.display(), 1);
  const Rect r = RootRect(app.display(), chooser);
  const auto top = ReadPixels(app.display(), chooser, 0, 0, r.width, r.height / 8);
  if (!Xdotool(app, {"key", "slash"})) return false;
  const bool location_shown = WaitUntil(
      [&] { return ReadPixels(app.display(), chooser, 0, 0, r.width, r.height / 8) != top; }, 5);
  return location_shown && Xdotool(app, {"key", "ctrl+a"}) &&
         Xdotool(app, {"type", "--delay", "5", path});
}

// Open: the path typed into the location field and Return.
bool OpenThroughChooser(const App& app, const std::string& path) {
  const Window chooser = StartChooser(app, kOpenButton);
  return chooser != 0 && TypeIntoOpenChooser(app, chooser, path) &&
         Xdotool(app, {"key", "Return"}) && WaitUntilGone(app, true);
}

enum class Filter { kFont, kAllFiles };

// Save: optionally "Все файлы" chosen in the filter combo (from the name
// field, back past Save and Cancel to the combo, and Down), then the path
// typed into the name field and Return. Accepting takes a quarter second:
// GTK checks the folder first.
bool SaveThroughChooser(const App& app, Filter filter, const std::string& path) {
  if (StartChooser(app, kSaveButton) == 0) return false;
  if (filter == Filter::kAllFiles &&
      !Xdotool(app, {"key", "--delay", "20", "shift+Tab", "shift+Tab", "shift+Tab", "Down",
                     "alt+n"}))
    return false;
  return Xdotool(app, {"key", "ctrl+a"}) && Xdotool(app, {"type", "--delay", "5", path}) &&
         Xdotool(app, {"key", "Return"}) && WaitUntilGone(app, true);
}

// Waits for the message window, checks what the window manager is told of
// it, and closes it with `key`, the pointer resting on it (without a window
// manager keys go to the window under the pointer); then the pointer leaves
// the canvas, which the message lay over. The message's width, or -1.
int CheckAndCloseMessage(const App& app, const char* key) {
  Window message = 0;
  if (!WaitUntil([&] { return (message = FindDialog(app, false)) != 0; })) return -1;
  EXPECT_EQ(Xprop(app, message, "WM_NAME"), "WM_NAME(STRING) = ");
  EXPECT_EQ(Xprop(app, message, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = ");
  // Flags (functions and decorations given), functions MOVE | MINIMIZE,
  // decorations BORDER | TITLE | MENU | MINIMIZE.
  EXPECT_EQ(Xprop(app, message, "_MOTIF_WM_HINTS"),
            "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0xc, 0x3a, 0x0, 0x0");
  const Rect r = RootRect(app.display(), message);
  EXPECT_NEAR(r.x + r.width / 2.0, 640, 1.0) << "centred";
  EXPECT_NEAR(r.y + r.height / 2.0, 512, 1.0) << "centred";
  MovePointer(app.display(), r.x + 5, r.y + 5);
  if (!Xdotool(app, {"key", key}) || !WaitUntilGone(app, false)) return -1;
  MovePointer(app.display(), 1270, 1010);
  return r.width;
}

// A font whose every glyph differs from its neighbours.
std::string FontBytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + seed * 11 + i / 8) & 0xFF);
  return bytes;
}

GlyphSheet Decoded(const std::string& bytes) {
  GlyphSheet sheet;
  DecodeFont({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, sheet);
  return sheet;
}

// The program running, with a folder for its files.
struct Session {
  XServer server;
  App app{server};
  TempDir files;
  bool Start() { return app.WaitUntilShown() && FindButtons(app); }
  // Starts, then opens a new font file `name` through the chooser and waits
  // for the screen to show it; `bytes` is what the file holds.
  bool StartWithFont(const std::string& name, unsigned seed, std::string& bytes) {
    bytes = FontBytes(1024, seed);
    return Start() && WriteWholeFile(files.File(name), bytes) &&
           OpenThroughChooser(app, files.File(name)) &&
           app.WaitForCanvas(ExpectedCanvas(Decoded(bytes)));
  }
};

TEST(FontFileX, OpenShowsTheLoadedFontAtOnceWithNoGlyphHighlighted) {
  Session s;
  ASSERT_TRUE(s.Start()) << s.app.log();
  struct Case {
    const char* name;
    size_t size;
  };
  // Each file replaces all of the last one: 10 bytes leave only two glyphs.
  const Case cases[] = {{"full.chr", 1024}, {"short.chr", 10}, {"long.chr", 2000},
                        {"no-dot", 1024}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = FontBytes(c.size, seed++);
    ASSERT_TRUE(WriteWholeFile(s.files.File(c.name), bytes));
    ASSERT_TRUE(OpenThroughChooser(s.app, s.files.File(c.name))) << s.app.log();
    // The pointer never came near the canvas: the font shows by itself.
    EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(Decoded(bytes))));
    EXPECT_TRUE(Dialogs(s.app).empty()) << "no message after a good file";
  }
}

TEST(FontFileX, AFileThatCannotBeReadShowsTheMessageAndKeepsTheSheet) {
  Session s;
  std::string font;
  ASSERT_TRUE(s.StartWithFont("font.chr", 7, font)) << s.app.log();
  const std::vector<uint8_t> screen = ExpectedCanvas(Decoded(font));

  const std::string fifo = s.files.File("pipe.chr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* close_key;
  };
  // A FIFO without a writer would block a plain open; the device never ends.
  const Case cases[] = {{fifo, "Return"}, {"/dev/zero", "Escape"}, {fifo, "space"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + ", closed with " + c.close_key);
    ASSERT_TRUE(OpenThroughChooser(s.app, c.path)) << s.app.log();
    ASSERT_GT(CheckAndCloseMessage(s.app, c.close_key), 0) << s.app.log();
    // What the message window uncovers is the sheet as it was.
    EXPECT_TRUE(s.app.WaitForCanvas(screen)) << "the sheet and the canvas as they were";
  }
  // The program goes on: the next good file opens.
  const std::string other = FontBytes(1024, 8);
  ASSERT_TRUE(WriteWholeFile(s.files.File("other.chr"), other));
  ASSERT_TRUE(OpenThroughChooser(s.app, s.files.File("other.chr"))) << s.app.log();
  EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(Decoded(other))));
}

TEST(FontFileX, SaveWritesTheSheetWithTheExtensionOfTheActiveFilter) {
  Session s;
  std::string font;
  ASSERT_TRUE(s.StartWithFont("source.chr", 3, font)) << s.app.log();
  ASSERT_TRUE(WriteWholeFile(s.files.File("old.chr"), std::string(5000, 'o')));

  struct Case {
    Filter filter;
    const char* typed;
    const char* written;
  };
  const Case cases[] = {
      {Filter::kFont, "myfont", "myfont.chr"},
      {Filter::kAllFiles, "myfont", "myfont"},       // "Все файлы": as typed
      {Filter::kFont, "font.bin", "font.bin"},       // an extension of its own
      {Filter::kFont, "font.", "font..chr"},
      {Filter::kFont, "old.chr", "old.chr"},         // over a longer file, without a question
      {Filter::kFont, "myfont", "myfont.chr"},       // the filter is not remembered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::remove(s.files.File(c.written).c_str());
    ASSERT_TRUE(SaveThroughChooser(s.app, c.filter, s.files.File(c.typed))) << s.app.log();
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(s.files.File(c.written)).size() == 1024; }))
        << c.written << " not written";
    EXPECT_EQ(ReadWholeFile(s.files.File(c.written)), font) << "the file is the loaded one again";
    EXPECT_TRUE(Dialogs(s.app).empty()) << "no message after a good save";
  }
  EXPECT_EQ(NamesIn(s.files.path), (std::vector<std::string>{"font..chr", "font.bin", "myfont",
                                                             "myfont.chr", "old.chr",
                                                             "source.chr"}));
  EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(Decoded(font)))) << "Save changes no pixel";
}

TEST(FontFileX, SavesThatFailShowTheirMessage) {
  Session s;
  ASSERT_TRUE(s.Start()) << s.app.log();
  struct Case {
    Filter filter;
    std::string typed;
  };
  // /proc takes no new file; /dev/full takes none of the bytes.
  const Case cases[] = {{Filter::kFont, "/proc/font"}, {Filter::kAllFiles, "/dev/full"}};
  std::vector<int> widths;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(SaveThroughChooser(s.app, c.filter, c.typed)) << s.app.log();
    const int width = CheckAndCloseMessage(s.app, "Return");
    ASSERT_GT(width, 0) << s.app.log();
    widths.push_back(width);
  }
  // Two different texts: "Ошибка при создании файла" is the longer one.
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_GT(widths[0], widths[1]);
  struct stat full {};
  ASSERT_EQ(stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode)) << "a device is written in place, never replaced";
  EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(GlyphSheet{})));
}

TEST(FontFileX, CancelAndEscapeLeaveEverythingAsItWas) {
  Session s;
  std::string font;
  ASSERT_TRUE(s.StartWithFont("font.chr", 5, font)) << s.app.log();
  const std::vector<uint8_t> screen = ExpectedCanvas(Decoded(font));
  ASSERT_TRUE(WriteWholeFile(s.files.File("other.chr"), FontBytes(1024, 6)));

  // The Cancel button by its mnemonic, and Escape, with a name already typed.
  for (const char* key : {"alt+c", "Escape"}) {
    SCOPED_TRACE(key);
    const Window open = StartChooser(s.app, kOpenButton);
    ASSERT_NE(open, 0u);
    ASSERT_TRUE(TypeIntoOpenChooser(s.app, open, s.files.File("other.chr")));
    ASSERT_TRUE(Xdotool(s.app, {"key", key}));
    ASSERT_TRUE(WaitUntilGone(s.app, true));

    ASSERT_NE(StartChooser(s.app, kSaveButton), 0u);
    ASSERT_TRUE(Xdotool(s.app, {"type", "--delay", "5", s.files.File("cancelled")}));
    ASSERT_TRUE(Xdotool(s.app, {"key", key}));
    ASSERT_TRUE(WaitUntilGone(s.app, true));
  }
  // A save after them is handled after anything they could have caused.
  ASSERT_TRUE(SaveThroughChooser(s.app, Filter::kFont, s.files.File("after"))) << s.app.log();
  ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(s.files.File("after.chr")).size() == 1024; }));
  EXPECT_EQ(ReadWholeFile(s.files.File("after.chr")), font);
  EXPECT_EQ(NamesIn(s.files.path), (std::vector<std::string>{"after.chr", "font.chr", "other.chr"}));
  EXPECT_TRUE(s.app.WaitForCanvas(screen));
  EXPECT_TRUE(Dialogs(s.app).empty());
}

}  // namespace
