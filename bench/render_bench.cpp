// Rendering the whole sheet against a plain copy of the canvas image.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <random>
#include <vector>

#include "editor/sheet_render.h"

namespace {

// Two benchmarks handle the same number of image bytes, one with memcpy and one with RenderSheet.
// RatioReporter picks their times out of the results by benchmark name, so a renamed benchmark
// must be renamed there too. main prints the quotient after the runs have ended.
constexpr size_t kImageBytes = size_t{kCanvasWidth} * kCanvasHeight * 3;

GlyphSheet RandomSheet() {
  GlyphSheet sheet;
  // The fixed seed gives the same sheet on every run, so timings stay comparable.
  std::mt19937 random(7);
  for (auto& column : sheet.bytes)
    for (auto& glyph : column)
      for (auto& byte : glyph) byte = static_cast<uint8_t>(random());
  return sheet;
}

void BM_ImageMemcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kImageBytes, 1), to(kImageBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kImageBytes);
    // Without these two barriers the compiler could drop copies whose result is not read.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_ImageMemcpy);

void BM_DrawSheet(benchmark::State& state) {
  std::vector<uint8_t> pixels(kImageBytes);
  const PixelImage image{pixels.data(), kCanvasWidth, kCanvasHeight, kCanvasWidth * 3};
  const GlyphSheet sheet = RandomSheet();
  // Set up outside the loop, so that its construction is not timed.
  SheetPaintState painted;
  for (auto _ : state) {
    RenderSheet(sheet, 3, 2, image, painted);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kImageBytes);
}
BENCHMARK(BM_DrawSheet);

// The console report, followed by the ratio of rendering to copying.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal; redirected output stays free of escape codes.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Skips aggregates such as means, which repetitions add.
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      if (name == "BM_ImageMemcpy") copy_ns_ = run.GetAdjustedRealTime();
      if (name == "BM_DrawSheet") draw_ns_ = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Gives 0 when a filter left the copy out; 200 ns against 50 ns gives 4.
  double Ratio() const { return copy_ns_ > 0 ? draw_ns_ / copy_ns_ : 0; }

 private:
  double copy_ns_ = 0, draw_ns_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("DrawSheet / memcpy of the %zu-byte image: %.2f\n", kImageBytes, reporter.Ratio());
  benchmark::Shutdown();
  return 0;
}
