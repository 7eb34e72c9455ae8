// The program's file choosers and message windows driven from outside as a
// user does: found among the top-level windows, started from a toolbar
// button, answered with typed keys (xdotool or XTest) and waited for until
// they go; their window properties read with Xlib or xprop.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "x_harness.h"

// A window's area in root coordinates.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};
Rect RootRect(Display* d, Window w);

// An 8-bit text property of a window (WM_NAME, WM_WINDOW_ROLE) read with
// Xlib; "" when it has none.
std::string TextProperty(Display* d, Window w, const char* name);
// What xprop prints for one property of a window (its first line).
std::string Xprop(const App& app, Window w, const std::string& property);

// Without a window manager the program's other top-level windows are the
// root's viewable children other than the main window. Popups count here,
// tooltips do not.
std::vector<Window> OtherToplevels(const App& app);
// Those of them that are no popups: the choosers and the message windows.
std::vector<Window> Dialogs(const App& app);
// The first chooser among them (`chooser`), or the first other dialog; 0 when none shows.
Window FindDialog(const App& app, bool chooser);
bool WaitUntilGone(const App& app, bool chooser);

// A point of `dialog` (inside `area`, in fractions of its size) that the main
// window does not lie under, so that nothing happens there when the dialog goes.
bool PointClearOfMainWindow(const App& app, Window dialog, int& x, int& y, double left = 0.0,
                            double top = 0.0, double right = 1.0, double bottom = 1.0);

// Clicks the toolbar button under the pointer and waits for its chooser, then
// rests the pointer on the chooser, clear of the main window: without a
// window manager the keys go to the window under the pointer. 0 when no
// chooser came.
Window ClickForChooser(const App& app);

// Keys reach the window under the pointer either from xdotool, a client of
// its own, or from this process through XTest.
enum class Typing { kXdotool, kXTest };
// Runs xdotool on the test's display; true when it succeeded.
bool Xdotool(const App& app, const std::vector<std::string>& args);
// Presses `keys` in turn, named as xdotool names them ("Return", "alt+n",
// "shift+Tab"); false when one could not be sent.
bool PressKeys(const App& app, Typing typing, const std::vector<std::string>& keys);
// Types ASCII `text`.
bool TypeText(const App& app, Typing typing, const std::string& text);

// In an open chooser a typed "/" opens the location field; once it shows,
// its text is replaced by `path`. Accepting is left to the caller.
bool TypeIntoOpenChooser(const App& app, Window chooser, Typing typing, const std::string& path);

// Answers an open save chooser: optionally the filter after the first one
// chosen in the filter combo, then `path` typed into the name field and
// Return; true once the chooser has gone.
bool AnswerSaveChooser(const App& app, Typing typing, bool next_filter, const std::string& path);
