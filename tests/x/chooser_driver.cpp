#include "chooser_driver.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <fstream>

namespace {

// The viewable children of the root other than the main window that `keep` accepts.
template <typename Keep>
std::vector<Window> Toplevels(const App& app, Keep keep) {
  std::vector<Window> found;
  Display* d = app.display();
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (children[i] != app.main_window() && XGetWindowAttributes(d, children[i], &a) &&
        a.map_state == IsViewable && keep(children[i], a))
      found.push_back(children[i]);
  }
  if (children) XFree(children);
  return found;
}

bool IsChooser(Display* d, Window w) {
  return TextProperty(d, w, "WM_WINDOW_ROLE") == "GtkFileChooserDialog";
}

// One key name as xdotool reads it, "shift+Tab", sent through XTest: the
// modifiers held around the key.
bool PressKeyByName(Display* d, const std::string& name) {
  std::vector<KeySym> modifiers;
  size_t start = 0;
  for (size_t plus; (plus = name.find('+', start)) != std::string::npos; start = plus + 1) {
    const std::string modifier = name.substr(start, plus - start);
    if (modifier == "shift")
      modifiers.push_back(XK_Shift_L);
    else if (modifier == "ctrl")
      modifiers.push_back(XK_Control_L);
    else if (modifier == "alt")
      modifiers.push_back(XK_Alt_L);
    else
      return false;
  }
  const KeySym key = XStringToKeysym(name.substr(start).c_str());
  if (key == NoSymbol) return false;
  for (KeySym m : modifiers) PressKey(d, m);
  TypeKey(d, key);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) ReleaseKey(d, *m);
  return true;
}

}  // namespace

Rect RootRect(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return {};
  Rect r{0, 0, a.width, a.height};
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &r.x, &r.y, &child);
  return r;
}

std::string TextProperty(Display* d, Window w, const char* name) { return ReadWindowProperty(d, w, name).bytes; }

std::string Xprop(const App& app, Window w, const std::string& property) {
  const std::string out = (app.home() / "xprop.txt");
  std::remove(out.c_str());
  const pid_t pid = Spawn({"xprop", "-id", std::to_string(w), property},
                          {std::string("DISPLAY=") + DisplayString(app.display())}, out);
  if (pid <= 0 || WaitForExit(pid, 10) != 0) return "(xprop failed)";
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  return line;
}

std::vector<Window> OtherToplevels(const App& app) {
  return Toplevels(app, [&](Window w, const XWindowAttributes&) {
    return TextProperty(app.display(), w, "WM_NAME") != "gtk-tooltip";
  });
}

std::vector<Window> Dialogs(const App& app) {
  return Toplevels(app, [](Window, const XWindowAttributes& a) { return !a.override_redirect; });
}

Window FindDialog(const App& app, bool chooser) {
  for (Window w : Dialogs(app))
    if (IsChooser(app.display(), w) == chooser) return w;
  return 0;
}

bool WaitUntilGone(const App& app, bool chooser) {
  return WaitUntil([&] { return FindDialog(app, chooser) == 0; }, 10);
}

bool PointClearOfMainWindow(const App& app, Window dialog, int& x, int& y, double left,
                            double top, double right, double bottom) {
  const Rect d = RootRect(app.display(), dialog), main = RootRect(app.display(), app.main_window());
  for (double fy = top + 0.02; fy < bottom; fy += 0.05)
    for (double fx = left + 0.02; fx < right; fx += 0.05) {
      x = d.x + static_cast<int>(fx * d.width);
      y = d.y + static_cast<int>(fy * d.height);
      if (!main.Contains(x, y)) return true;
    }
  return false;
}

Window ClickForChooser(const App& app) {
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

bool Xdotool(const App& app, const std::vector<std::string>& args) {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  const char* display = DisplayString(app.display());
  const pid_t pid = Spawn(command, {std::string("DISPLAY=") + (display != nullptr ? display : "")});
  return pid > 0 && WaitForExit(pid, 10) == 0;
}

bool PressKeys(const App& app, Typing typing, const std::vector<std::string>& keys) {
  if (typing == Typing::kXdotool) {
    std::vector<std::string> args = {"key", "--delay", "20"};
    args.insert(args.end(), keys.begin(), keys.end());
    return Xdotool(app, args);
  }
  for (const std::string& key : keys)
    if (!PressKeyByName(app.display(), key)) return false;
  return true;
}

bool TypeText(const App& app, Typing typing, const std::string& text) {
  if (typing == Typing::kXdotool) return Xdotool(app, {"type", "--delay", "5", text});
  Display* d = app.display();
  for (char c : text) {
    const KeySym keysym = static_cast<unsigned char>(c);
    const bool shifted = XkbKeycodeToKeysym(d, XKeysymToKeycode(d, keysym), 0, 0) != keysym;
    if (shifted) PressKey(d, XK_Shift_L);
    TypeKey(d, keysym);
    if (shifted) ReleaseKey(d, XK_Shift_L);
  }
  return true;
}

bool TypeIntoOpenChooser(const App& app, Window chooser, Typing typing, const std::string& path) {
  int x, y;
  if (!PointClearOfMainWindow(app, chooser, x, y, 0.3, 0.3, 0.9, 0.7)) return false;
  MovePointer(app.display(), x, y);
  const Rect r = RootRect(app.display(), chooser);
  const auto top = ReadPixels(app.display(), chooser, 0, 0, r.width, r.height / 8);
  if (!PressKeys(app, typing, {"slash"})) return false;
  const bool location_shown = WaitUntil(
      [&] { return ReadPixels(app.display(), chooser, 0, 0, r.width, r.height / 8) != top; }, 5);
  return location_shown && PressKeys(app, typing, {"ctrl+a"}) && TypeText(app, typing, path);
}

bool AnswerSaveChooser(const App& app, Typing typing, bool next_filter, const std::string& path) {
  // Alt+N: the focus to the name field.
  if (!PressKeys(app, typing, {"alt+n"})) return false;
  // Backwards from the name field: Save, Cancel, then the filter combo,
  // where Down selects the next filter without opening the list.
  if (next_filter &&
      !PressKeys(app, typing, {"shift+Tab", "shift+Tab", "shift+Tab", "Down", "alt+n"}))
    return false;
  // Accepting takes a quarter second: GTK checks the folder first.
  return TypeText(app, typing, path) && PressKeys(app, typing, {"Return"}) &&
         WaitUntilGone(app, true);
}
