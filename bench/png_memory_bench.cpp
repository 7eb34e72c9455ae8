// The peak memory of from-png on the pictures that cost the most to read: the
// largest render picture it takes (8576 x 4352) as 16-bit RGBA, and a plain
// sheet of 128 x 64 with a 60 MB text chunk; beside them, the peak of the
// same program printing its version, what the process costs by itself.
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/fonts/sheet_image.h"
#include "run_tool.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

namespace {

// Writes `image` as a PNG file of 16-bit RGBA, opaque, with a tEXt chunk of
// `text_bytes` bytes when that is not 0.
bool WritePng16(const std::string& path, const RgbImage& image, size_t text_bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
               16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::string words(text_bytes, 'x');
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = const_cast<char*>("Comment");
  text.text = words.data();
  text.text_length = words.size();
  if (text_bytes > 0) png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 8);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* from = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
      png_byte* to = &row[static_cast<size_t>(x) * 8];
      for (int c = 0; c < 3; ++c) to[2 * c] = to[2 * c + 1] = from[c];
      to[6] = to[7] = 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// The peak resident memory of a run of `args`, in MB; negative when it failed.
double PeakMegabytes(const std::vector<std::string>& args) {
  const pid_t pid = SpawnProgram(args, {}, {"/dev/null", "/dev/null", "/dev/null", ""});
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

bool MakeFiles(const TempDir& dir) {
  // An empty font's plain sheet: all light.
  const RgbImage plain{kPlainSheetWidth, kPlainSheetHeight,
                       std::vector<uint8_t>(size_t{kPlainSheetWidth} * kPlainSheetHeight * 3, 0xFF)};
  return !dir.path.empty() &&
         WritePng16(dir / "large.png", RenderSheetImage(RandomSheet(3), kMaxRenderScale), 0) &&
         WritePng16(dir / "text.png", plain, 60'000'000);
}

}  // namespace

int main() {
  TempDir dir;
  // The files are made by a child process: a run's peak counts the memory of
  // the process that started it, which must stay small.
  const pid_t maker = fork();
  if (maker == 0) _exit(MakeFiles(dir) ? 0 : 1);
  int status = 0;
  if (maker < 0 || waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return 1;
  std::printf("peak resident memory of from-png, in MB (goal: under 64):\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
  } runs[] = {
      {"--version, the process alone", {GLIMMERDOT_CONVERT, "--version"}},
      {"8576 x 4352 16-bit RGBA render picture", {GLIMMERDOT_CONVERT, "from-png", dir / "large.png", "-o", dir / "a.chr"}},
      {"128 x 64 plain sheet, 60 MB text chunk", {GLIMMERDOT_CONVERT, "from-png", dir / "text.png", "-o", dir / "b.chr"}},
  };
  for (const auto& run : runs) {
    const double peak = PeakMegabytes(run.args);
    if (peak < 0) {
      std::fprintf(stderr, "%s failed\n", run.what);
      return 1;
    }
    std::printf("  %-42s %7.1f\n", run.what, peak);
  }
  std::printf("  (the files: %ju and %ju bytes)\n", std::uintmax_t{std::filesystem::file_size(dir / "large.png")},
              std::uintmax_t{std::filesystem::file_size(dir / "text.png")});
  return 0;
}
