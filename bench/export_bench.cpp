// The whole export process, as a build runs it, for every format of the
// table, against cat of a file of the same size: both write the same number
// of bytes to a file through standard output, so what differs is the work of
// the process, most of it starting up. Then what process start costs with
// GIO and GdkPixbuf linked in: an empty program with and without them.
// Medians of interleaved runs.
#include <cstdio>
#include <string>
#include <vector>

#include "convert/exports/export_formats.h"
#include "files/font_file.h"
#include "process_timing.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

int main() {
  TempDir dir;
  if (dir.path.empty() || !WriteWholeFile(dir / "font.chr", EncodeFont(RandomSheet(1)))) return 1;
  std::printf("export of a 1024-byte font to a file through standard output, against cat of a\n"
              "file of the export's size; medians of %d runs each, interleaved:\n", kRuns);
  std::printf("  %-9s %7s %10s %8s %6s\n", "format", "bytes", "export ms", "cat ms", "ratio");
  for (const FormatInfo& format : ExportFormats()) {
    const std::vector<std::string> exporter = {GLIMMERDOT_CONVERT, "export", dir / "font.chr",
                                               "--format", std::string(format.name)};
    std::vector<std::string> narrow = exporter;
    // glcdfont holds 5 pixel columns; its font has none in columns 5 to 7.
    if (format.name == "glcdfont") {
      std::string font = EncodeFont(RandomSheet(1));
      for (size_t n = 0; n < 128; ++n) font.replace(8 * n + 5, 3, 3, '\0');
      WriteWholeFile(dir / "narrow.chr", font);
      narrow[2] = dir / "narrow.chr";
    }
    const RunResult once = RunTool(narrow);
    if (once.status != 0) {
      std::fprintf(stderr, "export --format %s failed: %s", std::string(format.name).c_str(), once.err.c_str());
      return 1;
    }
    WriteWholeFile(dir / "same-size", std::string(once.out.size(), 'x'));
    const auto [exported, cat] = Compare({narrow}, {{"cat", dir / "same-size"}}, dir / "out");
    std::printf("  %-9s %7zu %10.3f %8.3f %6.2f\n", std::string(format.name).c_str(), once.out.size(),
                exported, cat, exported / cat);
  }
  const auto [version, cat] = Compare({{GLIMMERDOT_CONVERT, "--version"}}, {{"cat", "/dev/null"}}, dir / "out");
  std::printf("glimmerdot-convert --version against cat /dev/null: %.3f / %.3f ms, ratio %.2f\n", version,
              cat, version / cat);
  const auto [linked, plain] = Compare({{GLIMMERDOT_EMPTY_LINKED}}, {{GLIMMERDOT_EMPTY_PLAIN}}, dir / "out");
  std::printf("an empty C++ program linked with GIO and GdkPixbuf against the same without them:\n"
              "  %.3f / %.3f ms, ratio %.2f\n", linked, plain, linked / plain);
  return 0;
}
