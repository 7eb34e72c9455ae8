// Painting with the pointer under Xvfb, real input through XTest, results read
// back from the screen:
// - the time from one painting event (a press, or a motion with the button
//   held) leaving this client to its pixel showing on the screen; before each
//   press the program has sat idle for a few milliseconds, as between a
//   user's clicks, while the held motions follow each other at once;
// - drags over 4,000 distinct pixels paced at 1000, 2000 and 4000 motions a
//   second: how many positions were not painted and how far the screen lags.
// No window manager: it would grab and replay every press.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "editor/sheet_render.h"
#include "x_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Point {
  int x, y;
};

// Glyph pixels numbered 0..8191 on a 128 x 64 grid (column-major glyph bytes
// across, bits down); the point is inside the pixel's drawn square.
Point GridPoint(int px, int py) {
  return {4 + 33 * (px / 8) + 4 * (px % 8) + 1, 4 + 33 * (py / 8) + 4 * (py % 8) + 2};
}

class Bench {
 public:
  explicit Bench(App& app) : app_(app), d_(app.display()) {}

  // The pixel of the canvas at (x, y) as the screen shows it, 0xRRGGBB.
  unsigned long Pixel(Point p) const {
    XImage* image = XGetImage(d_, app_.canvas(), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0ul;
    const unsigned long v = XGetPixel(image, 0, 0) & 0xFFFFFF;  // depth 24: 0xRRGGBB
    XDestroyImage(image);
    return v;
  }
  bool WaitForPixel(Point p, unsigned long colour, double seconds = 5) const {
    return WaitUntil([&] { return Pixel(p) == colour; }, seconds);
  }
  // Spins on the pixel, without sleeping, until it shows `colour`.
  Clock::time_point SpinForPixel(Point p, unsigned long colour) const {
    const auto end = Clock::now() + std::chrono::seconds(5);
    for (;;) {
      const auto now = Clock::now();
      if (Pixel(p) == colour || now > end) return Clock::now();
    }
  }

  void MoveTo(Point p) const {
    int rx, ry;
    app_.CanvasToRoot(p.x, p.y, rx, ry);
    XTestFakeMotionEvent(d_, -1, rx, ry, CurrentTime);
    XFlush(d_);
  }
  void Button(unsigned button, bool down) const {
    XTestFakeButtonEvent(d_, button, down, CurrentTime);
    XFlush(d_);
  }

  // Press the New button and wait for the empty sheet; the pointer must be free.
  bool ClearSheet() const {
    int bx, by;
    if (!app_.ToolbarButtonCentre(0, bx, by)) return false;
    MovePointer(d_, bx, by);
    PressButton(d_, 1);
    ReleaseButton(d_, 1);
    return app_.WaitForCanvas(ExpectedCanvas(GlyphSheet{}));
  }

 private:
  App& app_;
  Display* d_;
};

constexpr unsigned long kBlack = 0x000000, kLit = 0xA2E7A7;  // R G B as the screen holds them

void Report(const char* what, std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  const size_t n = micros.size();
  const size_t p99 = std::min(n - 1, (n * 99 + 99) / 100 - 1);
  std::printf("%-46s median %7.0f us   p99 %7.0f us   max %7.0f us   (%zu samples)\n", what,
              micros[n / 2], micros[p99], micros.back(), n);
}

// One event at a time: the press, then the held motion, each timed from the
// moment its request leaves this client to its pixel turning black.
bool MeasureLatency(const Bench& bench) {
  constexpr int kSamples = 200;
  std::vector<double> press, motion;
  for (int i = 0; i < kSamples; ++i) {
    // Every sample on a pixel of its own, in another glyph than the last.
    const Point p = GridPoint(8 * (i % 16) + (i / 16) % 8, 8 * ((i / 2) % 8) + i / 128);
    bench.MoveTo(p);
    if (!bench.WaitForPixel(p, kLit)) return false;  // the hover redraw is done
    const auto sent = Clock::now();
    bench.Button(1, true);
    press.push_back(Micros(bench.SpinForPixel(p, kBlack) - sent));
    bench.Button(1, false);
  }
  bench.MoveTo(GridPoint(0, 63));
  if (!bench.WaitForPixel(GridPoint(0, 63), kLit)) return false;
  bench.Button(1, true);
  if (!bench.WaitForPixel(GridPoint(0, 63), kBlack)) return false;
  for (int i = 0; i < kSamples; ++i) {
    const Point p = GridPoint(8 * (i % 16) + 4 + i / 128, 8 * ((i / 16) % 8) + 4);
    const auto sent = Clock::now();
    bench.MoveTo(p);
    motion.push_back(Micros(bench.SpinForPixel(p, kBlack) - sent));
  }
  bench.Button(1, false);
  Report("press to pixel on the screen", press);
  Report("held motion to pixel on the screen", motion);
  return true;
}

// A drag over `path` at `rate` motions a second. Between sends one sent
// position at a time is watched until it shows: that is the lag.
bool PacedDrag(const Bench& bench, App& app, const std::vector<Point>& path, double rate) {
  if (!bench.ClearSheet()) return false;
  bench.MoveTo(path[0]);
  if (!bench.WaitForPixel(path[0], kLit)) return false;
  bench.Button(1, true);
  if (!bench.WaitForPixel(path[0], kBlack)) return false;

  std::vector<double> lags;
  int watched = -1;
  Clock::time_point watched_sent;
  const auto start = Clock::now();
  Clock::time_point last_sent = start;
  for (size_t i = 1; i < path.size(); ++i) {
    const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(static_cast<double>(i) / rate));
    while (Clock::now() < due) {
      if (watched >= 0 && bench.Pixel(path[watched]) == kBlack) {
        lags.push_back(Micros(Clock::now() - watched_sent));
        watched = -1;
      }
    }
    bench.MoveTo(path[i]);
    last_sent = Clock::now();
    if (watched < 0) {
      watched = static_cast<int>(i);
      watched_sent = last_sent;
    }
  }
  const double sent_rate = static_cast<double>(path.size() - 1) / (Micros(last_sent - start) / 1e6);
  const auto drained = bench.SpinForPixel(path.back(), kBlack);
  const double drain = Micros(drained - last_sent);
  bench.Button(1, false);

  // Every position that does not show black was lost.
  const auto screen = app.CanvasPixels();
  int missed = 0;
  for (const Point& p : path) {
    const uint8_t* rgb = &screen[(static_cast<size_t>(p.y) * kCanvasWidth + p.x) * 3];
    if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0) ++missed;
  }
  std::sort(lags.begin(), lags.end());
  std::printf(
      "drag at %4.0f motions/s (sent %5.0f/s): %d of %zu positions not painted; screen lag "
      "median %.0f us, p99 %.0f us, max %.0f us (%zu probes); last position shown %.0f us "
      "after it was sent\n",
      rate, sent_rate, missed, path.size(), lags[lags.size() / 2], lags[lags.size() * 99 / 100],
      lags.back(), lags.size(), drain);

  // Let go of the pointer: once a move inside the canvas shows, the release is handled.
  bench.MoveTo(GridPoint(127, 63));
  return bench.WaitForPixel(GridPoint(127, 63), kLit);
}

}  // namespace

int main() {
  XServer server;
  if (server.display() == nullptr) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  App app(server);
  if (!app.WaitUntilShown()) {
    std::fprintf(stderr, "the window did not show\n%s", app.log().c_str());
    return 1;
  }
  Bench bench(app);
  if (!MeasureLatency(bench)) {
    std::fprintf(stderr, "the latency samples did not show\n");
    return 1;
  }
  // 4,000 distinct pixels, row after row of the pixel grid, back and forth.
  std::vector<Point> path;
  for (int py = 0; path.size() < 4000; ++py)
    for (int i = 0; i < 128 && path.size() < 4000; ++i)
      path.push_back(GridPoint(py % 2 == 0 ? i : 127 - i, py));
  for (double rate : {1000.0, 2000.0, 4000.0})
    if (!PacedDrag(bench, app, path, rate)) {
      std::fprintf(stderr, "the drag at %.0f motions a second did not finish\n", rate);
      return 1;
    }
  return 0;
}
