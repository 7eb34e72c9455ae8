// Painting and erasing with a real pointer (XTest) in a real X server; every
// result is read back from the screen.
// gtest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

#include <utility>

#include "canvas_input.h"
#include "x_harness.h"

namespace {

using Point = CanvasPoint;

void SetPixel(GlyphSheet& sheet, int column, int row, int byte, int bit, bool on) {
  uint8_t& b = sheet.bytes[column][row][byte];
  b = on ? b | (1u << bit) : b & ~(1u << bit);
}

class PointerEditing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.WaitUntilShown()) << app_.log(); }

  Display* display() const { return app_.display(); }
  void MoveTo(Point p) const { PointAtCanvas(app_, p); }
  void Click(Point p, unsigned button = 1) const { ClickCanvas(app_, p, button); }
  // Far away from the window, to the right and below or to the left and above.
  void MoveFarAway(bool right_and_below) const {
    MovePointer(display(), right_and_below ? 1270 : 5, right_and_below ? 1010 : 5);
  }
  bool Shows(const GlyphSheet& sheet, int hc = -1, int hr = -1) const {
    return app_.WaitForCanvas(ExpectedCanvas(sheet, hc, hr));
  }
  // The pointer in canvas coordinates.
  Point PointerOnCanvas() const {
    Window root, child;
    int rx, ry, x = -1, y = -1;
    unsigned mask;
    XQueryPointer(display(), app_.canvas(), &root, &child, &rx, &ry, &x, &y, &mask);
    return {x, y};
  }

  XServer server_;
  App app_{server_};
  GlyphSheet sheet_;
};

bool OnCanvas(Point p) { return p.x >= 0 && p.x < 536 && p.y >= 0 && p.y < 272; }

TEST_F(PointerEditing, HoverHighlightsTheGlyphUnderThePointer) {
  const struct {
    Point at;
    int hc, hr;
  } stops[] = {
      {{4, 4}, 0, 0},       // the first glyph the pointer rests on, at its corner
      {{20, 30}, 0, 0},     // within it
      {{36, 20}, -1, -1},   // the background line after it
      {{37, 35}, 1, 0},     // the next glyph's bottom-left corner
      {{2, 100}, -1, -1},   // left margin
      {{530, 266}, 15, 7},  // the last glyph's bottom-right corner
      {{531, 266}, -1, -1}, // right margin
      {{100, 36}, -1, -1},  // the background line below row 0
      {{290, 150}, 8, 4},
  };
  for (const auto& stop : stops) {
    SCOPED_TRACE(testing::Message() << "at (" << stop.at.x << ", " << stop.at.y << ")");
    MoveTo(stop.at);
    EXPECT_TRUE(Shows(sheet_, stop.hc, stop.hr));
  }
  MoveFarAway(true);  // leaving the canvas removes the highlight
  EXPECT_TRUE(Shows(sheet_));
}

TEST_F(PointerEditing, APressPaintsOrErasesAtOnceAndTheReleaseChangesNothing) {
  const Point a = PixelPoint(3, 2, 5, 6);
  MoveTo(a);
  ASSERT_TRUE(Shows(sheet_, 3, 2));

  PressButton(display(), 1);  // held: the press alone paints
  SetPixel(sheet_, 3, 2, 5, 6, true);
  EXPECT_TRUE(Shows(sheet_, 3, 2));
  ReleaseButton(display(), 1);
  MoveTo(PixelPoint(3, 2, 0, 0));  // a later move in the same glyph draws nothing new
  EXPECT_TRUE(Shows(sheet_, 3, 2));

  MoveTo(a);
  PressButton(display(), 3);
  SetPixel(sheet_, 3, 2, 5, 6, false);
  EXPECT_TRUE(Shows(sheet_, 3, 2));
  // With the right button still held, the left one wins.
  PressButton(display(), 1);
  SetPixel(sheet_, 3, 2, 5, 6, true);
  EXPECT_TRUE(Shows(sheet_, 3, 2));
  MoveTo(PixelPoint(3, 2, 6, 6));
  SetPixel(sheet_, 3, 2, 6, 6, true);
  EXPECT_TRUE(Shows(sheet_, 3, 2));
  ReleaseButton(display(), 1);
  MoveTo(PixelPoint(3, 2, 5, 6));  // right alone again: erases
  SetPixel(sheet_, 3, 2, 5, 6, false);
  EXPECT_TRUE(Shows(sheet_, 3, 2));
  ReleaseButton(display(), 3);

  // Glyph (0, 0), top-left pixel, clicked on its very corner.
  Click({4, 4});
  SetPixel(sheet_, 0, 0, 0, 0, true);
  EXPECT_TRUE(Shows(sheet_, 0, 0));
}

TEST_F(PointerEditing, ADragPaintsThePixelsUnderTheReportedPositions) {
  MoveTo(PixelPoint(1, 1, 6, 3));
  PressButton(display(), 1);
  SetPixel(sheet_, 1, 1, 6, 3, true);
  ASSERT_TRUE(Shows(sheet_, 1, 1));
  // Sent without waiting: a drag across two glyph borders, a background line
  // and a jump over one pixel, which stays off.
  const struct {
    Point at;
    bool paints;
    int column, row, byte, bit;
  } path[] = {
      {PixelPoint(1, 1, 7, 3), true, 1, 1, 7, 3},
      {{69, 49}, false, 0, 0, 0, 0},  // background line between columns 1 and 2
      {PixelPoint(2, 1, 0, 3), true, 2, 1, 0, 3},
      {PixelPoint(2, 1, 2, 3), true, 2, 1, 2, 3},  // byte 1 is jumped over
      {PixelPoint(2, 1, 3, 4, 3, 0), true, 2, 1, 3, 4},
      {PixelPoint(2, 1, 3, 7, 0, 3), true, 2, 1, 3, 7},
      {PixelPoint(2, 2, 3, 0, 0, 0), true, 2, 2, 3, 0},
  };
  for (const auto& step : path) {
    MoveTo(step.at);
    if (step.paints) SetPixel(sheet_, step.column, step.row, step.byte, step.bit, true);
  }
  EXPECT_TRUE(Shows(sheet_, 2, 2));
  ReleaseButton(display(), 1);

  // A right drag back over them erases.
  MoveTo(PixelPoint(2, 1, 3, 7));
  PressButton(display(), 3);
  MoveTo(PixelPoint(2, 1, 3, 4));
  MoveTo(PixelPoint(2, 1, 0, 3));
  for (const auto& [byte, bit] : {std::pair{3, 7}, {3, 4}, {0, 3}}) SetPixel(sheet_, 2, 1, byte, bit, false);
  EXPECT_TRUE(Shows(sheet_, 2, 1));
  ReleaseButton(display(), 3);
  EXPECT_TRUE(Shows(sheet_, 2, 1));
}

TEST_F(PointerEditing, AHeldButtonKeepsThePointerOnTheCanvasUntilTheLastIsReleased) {
  // A move onto glyph (column, 3) with `held` down, waited for on the screen:
  // the program has then handled every earlier press and release.
  auto move_and_wait = [&](int column, unsigned held) {
    MoveTo(PixelPoint(column, 3, 2, 2));
    if (held == 1 || held == 3) SetPixel(sheet_, column, 3, 2, 2, held == 1);
    return Shows(sheet_, column, 3);
  };
  for (unsigned button : {1u, 3u, 2u}) {
    SCOPED_TRACE(testing::Message() << "button " << button);
    MoveTo(PixelPoint(4, 3, 2, 2));
    PressButton(display(), button);
    if (button != 2) SetPixel(sheet_, 4, 3, 2, 2, button == 1);
    ASSERT_TRUE(move_and_wait(5, button));  // the pointer is confined from here on

    MoveFarAway(true);
    const Point corner = PointerOnCanvas();
    EXPECT_EQ(corner.x, 535);
    EXPECT_EQ(corner.y, 271);
    EXPECT_TRUE(Shows(sheet_));  // the margin: no highlight, no paint
    MoveFarAway(false);
    const Point other = PointerOnCanvas();
    EXPECT_EQ(other.x, 0);
    EXPECT_EQ(other.y, 0);

    // A second button pressed and released meanwhile keeps the pointer confined.
    const unsigned second = button == 1 ? 3 : 1;
    PressButton(display(), second);
    ReleaseButton(display(), second);
    ASSERT_TRUE(move_and_wait(6, button));
    MoveFarAway(true);
    EXPECT_TRUE(OnCanvas(PointerOnCanvas()));

    ReleaseButton(display(), button);
    ASSERT_TRUE(move_and_wait(7, 0));
    MoveFarAway(true);
    EXPECT_FALSE(OnCanvas(PointerOnCanvas()));
    EXPECT_TRUE(Shows(sheet_));
  }
}

TEST_F(PointerEditing, AGrabLostWhileHeldIsTakenAgainAtTheNextPress) {
  // The window vanishes under a held button (a window manager's key can
  // minimise it): the server ends the grab, and the release goes elsewhere.
  MoveTo(PixelPoint(4, 3, 2, 2));
  PressButton(display(), 1);
  SetPixel(sheet_, 4, 3, 2, 2, true);
  ASSERT_TRUE(Shows(sheet_, 4, 3));
  XUnmapWindow(display(), app_.main_window());
  XSync(display(), False);
  MoveFarAway(true);
  ReleaseButton(display(), 1);
  XMapWindow(display(), app_.main_window());
  XSync(display(), False);
  ASSERT_TRUE(Shows(sheet_));

  MoveTo(PixelPoint(6, 3, 2, 2));
  PressButton(display(), 1);
  MoveTo(PixelPoint(7, 3, 2, 2));
  SetPixel(sheet_, 6, 3, 2, 2, true);
  SetPixel(sheet_, 7, 3, 2, 2, true);
  ASSERT_TRUE(Shows(sheet_, 7, 3));
  MoveFarAway(true);
  EXPECT_TRUE(OnCanvas(PointerOnCanvas()));
  ReleaseButton(display(), 1);
}

TEST_F(PointerEditing, TheMiddleButtonAloneIsNoButton) {
  MoveTo(PixelPoint(6, 5, 1, 1));
  PressButton(display(), 2);
  ASSERT_TRUE(Shows(sheet_, 6, 5));
  MoveTo(PixelPoint(6, 5, 4, 4));
  MoveTo(PixelPoint(7, 5, 0, 0));  // the highlight follows, nothing is painted
  EXPECT_TRUE(Shows(sheet_, 7, 5));
  // With the middle button still held, the left one paints.
  PressButton(display(), 1);
  SetPixel(sheet_, 7, 5, 0, 0, true);
  EXPECT_TRUE(Shows(sheet_, 7, 5));
  ReleaseButton(display(), 1);
  MoveTo(PixelPoint(7, 5, 1, 0));
  MoveTo(PixelPoint(8, 5, 0, 0));
  EXPECT_TRUE(Shows(sheet_, 8, 5));
  ReleaseButton(display(), 2);
}

TEST_F(PointerEditing, ADoubleClickPaintsOrErasesLikeAClick) {
  const Point a = PixelPoint(9, 6, 7, 0);
  for (unsigned button : {1u, 3u}) {
    SCOPED_TRACE(testing::Message() << "button " << button);
    Click(a, button);
    PressButton(display(), button);
    ReleaseButton(display(), button);
    SetPixel(sheet_, 9, 6, 7, 0, button == 1);
    EXPECT_TRUE(Shows(sheet_, 9, 6));
  }
  // A double click across two pixels paints both.
  Click(PixelPoint(10, 6, 0, 0));
  Click(PixelPoint(10, 6, 0, 1));
  SetPixel(sheet_, 10, 6, 0, 0, true);
  SetPixel(sheet_, 10, 6, 0, 1, true);
  EXPECT_TRUE(Shows(sheet_, 10, 6));
}

TEST_F(PointerEditing, ShiftControlAndAltChangeNothing) {
  int byte = 0;
  for (unsigned long key : {XK_Shift_L, XK_Control_L, XK_Alt_L}) {
    SCOPED_TRACE(XKeysymToString(key));
    MoveTo(PixelPoint(11, 1, byte, 0));  // the keyboard goes where the pointer is
    PressKey(display(), key);
    MoveTo(PixelPoint(11, 2, byte, 0));
    EXPECT_TRUE(Shows(sheet_, 11, 2));
    Click(PixelPoint(11, 2, byte, 0));
    SetPixel(sheet_, 11, 2, byte, 0, true);
    EXPECT_TRUE(Shows(sheet_, 11, 2));
    // A drag paints; a right click erases.
    PressButton(display(), 1);
    MoveTo(PixelPoint(11, 2, byte, 5));
    ReleaseButton(display(), 1);
    SetPixel(sheet_, 11, 2, byte, 5, true);
    Click(PixelPoint(11, 2, byte, 0), 3);
    SetPixel(sheet_, 11, 2, byte, 0, false);
    EXPECT_TRUE(Shows(sheet_, 11, 2));
    // The pointer is free again once the release has been handled.
    MoveTo(PixelPoint(11, 3, byte, 0));
    EXPECT_TRUE(Shows(sheet_, 11, 3));
    MoveFarAway(true);
    EXPECT_FALSE(OnCanvas(PointerOnCanvas()));
    EXPECT_TRUE(Shows(sheet_));
    ReleaseKey(display(), key);
    ++byte;
  }
}

TEST_F(PointerEditing, APressAndReleaseSentTogetherPaints) {
  // A touchpad tap: the release reaches the server before the program has
  // seen the press. Several taps, each sent in one go, none waited for.
  auto tap = [&](Point p, unsigned button) {
    int rx, ry;
    app_.CanvasToRoot(p.x, p.y, rx, ry);
    XTestFakeMotionEvent(display(), -1, rx, ry, CurrentTime);
    XTestFakeButtonEvent(display(), button, True, CurrentTime);
    XTestFakeButtonEvent(display(), button, False, CurrentTime);
    XFlush(display());
  };
  for (int byte = 0; byte < 8; ++byte) {
    tap(PixelPoint(12, 7, byte, byte), 1);
    SetPixel(sheet_, 12, 7, byte, byte, true);
  }
  tap(PixelPoint(12, 7, 3, 3), 3);
  SetPixel(sheet_, 12, 7, 3, 3, false);
  XSync(display(), False);
  EXPECT_TRUE(Shows(sheet_, 12, 7));
}

}  // namespace
