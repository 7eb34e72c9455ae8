// Start-up time: from starting the process to the window's first expose,
// seen as the empty sheet on the screen. Median of several runs under Xvfb.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "x_harness.h"

int main() {
  constexpr int kRuns = 11;
  XServer server;
  if (server.display() == nullptr) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  std::vector<double> millis;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    App app(server);
    if (!app.WaitUntilShown()) {
      std::fprintf(stderr, "the window did not show\n%s", app.log().c_str());
      return 1;
    }
    millis.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    SendDeleteWindow(app.display(), app.main_window());
    app.WaitForExit(10);
  }
  std::sort(millis.begin(), millis.end());
  std::printf("startup: process start to first expose, median %.1f ms (min %.1f, max %.1f, %d runs)\n",
              millis[kRuns / 2], millis.front(), millis.back(), kRuns);
  return 0;
}
