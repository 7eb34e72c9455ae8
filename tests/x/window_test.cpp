// The main window as a user meets it, in a real X server.
// gtest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "canvas_input.h"
#include "x_harness.h"

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

std::vector<long> LongProperty(Display* d, Window w, const char* name) { return ReadWindowProperty(d, w, name).longs; }

struct Geometry {
  int x, y, width, height;
};

Geometry ClientGeometry(const App& app) {
  XWindowAttributes a;
  XGetWindowAttributes(app.display(), app.main_window(), &a);
  Geometry g{0, 0, a.width, a.height};
  app.ClientOrigin(g.x, g.y);
  return g;
}

// Paints the top-left pixel of glyphs (0, 0) and (1, 0) and waits for the screen.
GlyphSheet PaintTwoPixels(const App& app) {
  GlyphSheet sheet;
  ClickCanvas(app, {5, 5});
  ClickCanvas(app, {38, 5});
  sheet.bytes[0][0][0] = 0x01;
  sheet.bytes[1][0][0] = 0x01;
  EXPECT_TRUE(app.WaitForCanvas(ExpectedCanvas(sheet, 1, 0)));
  return sheet;
}

TEST(MainWindow, IsFixedInSizeAndCentredWithTheEmptySheetShown) {
  XServer server;
  App app(server);
  ASSERT_TRUE(app.WaitUntilShown()) << app.log();
  const Geometry g = ClientGeometry(app);
  const int toolbar = app.ToolbarHeight();
  EXPECT_GT(toolbar, 10);
  EXPECT_EQ(g.width, 540);
  EXPECT_EQ(g.height, toolbar + 280);
  EXPECT_EQ(g.x, (kScreenWidth - g.width) / 2);
  EXPECT_EQ(g.y, (kScreenHeight - g.height) / 2);

  // The canvas: 2 pixels from the left, right and toolbar, 6 above the bottom.
  int cx, cy;
  app.CanvasToRoot(0, 0, cx, cy);
  EXPECT_EQ(cx - g.x, 2);
  EXPECT_EQ(cy - g.y, toolbar + 2);
  EXPECT_EQ(g.height - (cy - g.y) - 272, 6);

  XSizeHints hints;
  long supplied;
  ASSERT_TRUE(XGetWMNormalHints(app.display(), app.main_window(), &hints, &supplied));
  ASSERT_TRUE(hints.flags & PMinSize);
  ASSERT_TRUE(hints.flags & PMaxSize);
  EXPECT_EQ(hints.min_width, 540);
  EXPECT_EQ(hints.max_width, 540);
  EXPECT_EQ(hints.min_height, g.height);
  EXPECT_EQ(hints.max_height, g.height);

  char* name = nullptr;
  ASSERT_TRUE(XFetchName(app.display(), app.main_window(), &name));
  EXPECT_STREQ(name, "Glimmerdot");
  XFree(name);
}

TEST(MainWindow, AsksTheWindowManagerForTitleMinimiseAndCloseOnly) {
  XServer server(/*window_manager=*/true);
  App app(server);
  ASSERT_TRUE(app.WaitUntilShown()) << app.log();
  // _MOTIF_WM_HINTS: flags, functions, decorations.
  const auto motif = LongProperty(app.display(), app.main_window(), "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[1], 0x04 | 0x08 | 0x20);  // move, minimise, close
  EXPECT_EQ(motif[2], 0x02 | 0x08 | 0x20);  // border, title, minimise
  // The window manager offers no maximise and no resize.
  const auto actions = LongProperty(app.display(), app.main_window(), "_NET_WM_ALLOWED_ACTIONS");
  for (const char* absent : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                             "_NET_WM_ACTION_RESIZE"}) {
    const long atom = static_cast<long>(XInternAtom(app.display(), absent, False));
    EXPECT_EQ(std::count(actions.begin(), actions.end(), atom), 0) << absent;
  }
  // Still centred on the screen, frame and all.
  const auto frame = LongProperty(app.display(), app.main_window(), "_NET_FRAME_EXTENTS");
  ASSERT_EQ(frame.size(), 4u);  // left, right, top, bottom
  const Geometry g = ClientGeometry(app);
  const long outer_width = g.width + frame[0] + frame[1];
  const long outer_height = g.height + frame[2] + frame[3];
  EXPECT_LE(std::labs(g.x - frame[0] - (kScreenWidth - outer_width) / 2), 1);
  EXPECT_LE(std::labs(g.y - frame[2] - (kScreenHeight - outer_height) / 2), frame[2]);
}

TEST(MainWindow, NewClearsAPaintedSheet) {
  XServer server;
  App app(server);
  ASSERT_TRUE(app.WaitUntilShown()) << app.log();
  PaintTwoPixels(app);
  int bx, by;
  ASSERT_TRUE(app.ToolbarButtonCentre(0, bx, by));
  MovePointer(app.display(), bx, by);
  PressButton(app.display(), 1);
  ReleaseButton(app.display(), 1);
  EXPECT_TRUE(app.WaitForCanvas(ExpectedCanvas(GlyphSheet{})));
}

TEST(MainWindow, ACoveredCanvasIsRepaintedFromItsImage) {
  XServer server;
  App app(server);
  ASSERT_TRUE(app.WaitUntilShown()) << app.log();
  const GlyphSheet sheet = PaintTwoPixels(app);
  // Leave the canvas so that nothing is highlighted.
  const Geometry g = ClientGeometry(app);
  MovePointer(app.display(), g.x + g.width + 50, g.y);
  const auto expected = ExpectedCanvas(sheet);
  ASSERT_TRUE(app.WaitForCanvas(expected));

  Display* d = app.display();
  int cx, cy;
  app.CanvasToRoot(0, 0, cx, cy);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
  const Window cover = XCreateWindow(d, server.root(), cx + 20, cy + 20, 300, 200, 0,
                                     CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(d, cover);
  XSync(d, False);
  ASSERT_TRUE(WaitUntil([&] { return app.CanvasPixels() != expected; }));
  XMoveWindow(d, cover, cx + 600, cy);  // dragged off the canvas
  XSync(d, False);
  EXPECT_TRUE(app.WaitForCanvas(expected));
  XDestroyWindow(d, cover);
}

TEST(MainWindow, NoKeyChangesTheSheet) {
  XServer server;
  App app(server);
  ASSERT_TRUE(app.WaitUntilShown()) << app.log();
  GlyphSheet sheet = PaintTwoPixels(app);
  // Without a window manager the keyboard focus follows the pointer.
  PointAtCanvas(app, {200, 100});
  for (unsigned long key : {XK_space, XK_Return, XK_KP_Enter, XK_Tab, XK_space, XK_Return})
    TypeKey(app.display(), key);
  // A later move into another glyph is handled after the keys: by the time
  // the screen shows it, a key that cleared the sheet would show too.
  PointAtCanvas(app, {5, 40});
  EXPECT_TRUE(app.WaitForCanvas(ExpectedCanvas(sheet, 0, 1)));
}

TEST(MainWindow, CloseRequestEndsTheProgramWithStatusZero) {
  for (bool window_manager : {false, true}) {
    SCOPED_TRACE(window_manager ? "with a window manager" : "without a window manager");
    XServer server(window_manager);
    App app(server);
    ASSERT_TRUE(app.WaitUntilShown()) << app.log();
    PaintTwoPixels(app);  // unsaved edits ask nothing
    SendDeleteWindow(app.display(), app.main_window());
    EXPECT_EQ(app.WaitForExit(10), 0) << app.log();
  }
}

TEST(MainWindow, TakesGtkOptionsAndIgnoresOtherArguments) {
  XServer server;
  // The display comes only from GTK's own --display option.
  App app(server, {"--display", server.name(), "--no-such-option", "font.chr"},
          {"DISPLAY=:999"});
  ASSERT_TRUE(app.WaitUntilShown()) << app.log();
  SendDeleteWindow(app.display(), app.main_window());
  EXPECT_EQ(app.WaitForExit(10), 0) << app.log();
}

TEST(MainWindow, WithoutADisplayItSaysWhichAndExitsWithOne) {
  struct Case {
    std::vector<std::string> args, env;
    std::string says;
  };
  const Case cases[] = {
      {{}, {"DISPLAY="}, "glimmerdot: cannot open the X display: DISPLAY is not set.\n"},
      {{}, {"DISPLAY=:999"}, "glimmerdot: cannot open the X display \":999\".\n"},
      {{"--display", ":998"}, {"DISPLAY=:999"}, "glimmerdot: cannot open the X display \":998\".\n"},
      // A name that would clear the terminal reaches it escaped.
      {{}, {"DISPLAY=:997\x1B[2J\x07"}, "glimmerdot: cannot open the X display \":997\\x1B[2J\\x07\".\n"},
  };
  for (const Case& c : cases) {
    TempDir home;
    std::vector<std::string> argv = {GLIMMERDOT_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = c.env;
    env.push_back("HOME=" + home.path);
    const pid_t pid = Spawn(argv, env, (home / "log.txt"));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid, 30), 1);
    std::ifstream in((home / "log.txt"));
    std::string first_line;
    std::getline(in, first_line);
    EXPECT_EQ(first_line + "\n", c.says);  // its own words come first, not GTK's
  }
}

}  // namespace
