// Modules of fonts beyond 8 x 8 printed by MicroPython's framebuf through a
// Writer (tests/support/micropython_run.h): TrueType fonts at 16 px and a
// console font of 8 x 16, pixel for pixel what the source itself draws
// (FreeType's bitmaps, the PSF's own bytes), each glyph at the source's pen
// position, but for a glyph widened to hold ink left of its pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "convert_run.h"
#include "file_helpers.h"
#include "freetype_font.h"
#include "micropython_run.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string kTerminus16 = "/usr/share/consolefonts/Lat15-Terminus16.psf.gz";
// DejaVu Sans's 'j' has ink left of its pen at 16 px.
const std::u32string kAscii = U"Hello, World! gjpqy {AV} 0123 @#%&";
// Room on the screen past the text, where a glyph drawn too wide would show.
constexpr int kMargin = 8;

// The Writer prints TEXT on a screen WIDTH wide and the module's height, then
// the screen's rows of '#' and '.', and what the Writer and module report.
const std::string kPrintScript = std::string(kMicroPythonWriter) +
                                 "import font\n"
                                 "screen = framebuf.FrameBuffer(bytearray((WIDTH + 7) // 8 * font.height()), WIDTH,\n"
                                 "                              font.height(), framebuf.MONO_HLSB)\n"
                                 "writer = Writer(screen, font)\n"
                                 "writer.printstring(TEXT)\n"
                                 "for y in range(font.height()):\n"
                                 "    print(''.join('#' if screen.pixel(x, y) else '.' for x in range(WIDTH)))\n"
                                 "print(writer.stringlen(TEXT), writer.height(), writer.col, font.baseline())\n";

// `text` as a Python string of \U escapes.
std::string PythonText(const std::u32string& text) {
  std::string literal = "'";
  for (char32_t c : text) {
    char escaped[16];
    std::snprintf(escaped, sizeof escaped, "\\U%08X", static_cast<unsigned>(c));
    literal += escaped;
  }
  return literal + "'";
}

// A line of text as its source draws it: rows of '.', ink '#', the pen
// starting at column 0 and moving on by each advance; the pen's end.
struct Line {
  std::vector<std::string> rows;
  int pen = 0;
  int outside = 0;  // ink off the line, which no module of its height holds

  Line(int width, int height) : rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')) {}
  void Ink(int x, int y) {
    if (y < 0 || y >= static_cast<int>(rows.size()) || x < 0 || x >= static_cast<int>(rows[0].size()))
      ++outside;
    else
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
  }
};

// FreeType's glyphs of `text` at the face's size, each bitmap at the pen on
// the baseline under row baseline - 1. A module has no offsets, so a glyph
// with ink left of its pen or past its advance is widened to hold it: drawn
// that much further right, it moves the pen on by all its columns.
Line FreeTypeLine(const FreeTypeFont& face, const std::u32string& text, int width, int height, int baseline) {
  Line line(width, height);
  for (char32_t c : text) {
    std::set<std::pair<int, int>> ink;
    int advance = 0;
    EXPECT_TRUE(face.Ink(c, ink, advance)) << static_cast<unsigned>(c);
    int left = 0, right = advance;
    for (const auto& [x, y] : ink) left = std::min(left, x), right = std::max(right, x + 1);
    for (const auto& [x, y] : ink) line.Ink(line.pen - left + x, baseline - face.Ascent() + y);
    line.pen += right - left;
  }
  return line;
}

// A PSF1 console font's own bytes: the glyph its Unicode table gives each
// character (the glyph of '?' for one it lacks), 8 pixels wide, at the pen.
Line ConsoleLine(const std::string& psf, const std::u32string& text, int width) {
  const int height = static_cast<unsigned char>(psf[3]);
  const size_t glyphs = (psf[2] & 1) != 0 ? 512 : 256, rows_end = 4 + glyphs * static_cast<size_t>(height);
  std::map<char32_t, size_t> glyph_of;
  bool in_sequence = false;
  for (size_t at = rows_end, glyph = 0; at + 1 < psf.size() && glyph < glyphs; at += 2) {
    const unsigned value = static_cast<unsigned char>(psf[at]) | static_cast<unsigned char>(psf[at + 1]) << 8;
    if (value == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (value == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      glyph_of.emplace(value, glyph);
    }
  }
  Line line(width, height);
  for (char32_t c : text) {
    const size_t glyph = glyph_of.count(c) != 0 ? glyph_of[c] : glyph_of.at(U'?');
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 8; ++x)
        if (static_cast<unsigned char>(psf[4 + glyph * static_cast<size_t>(height) + static_cast<size_t>(y)]) &
            (0x80 >> x))
          line.Ink(line.pen + x, y);
    line.pen += 8;
  }
  return line;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the Writer printed: the screen's rows, and what it reports.
struct Printed {
  std::vector<std::string> rows;
  int length = 0, height = 0, column = 0, baseline = 0;  // stringlen, height, col after it, baseline()
};

// `text` printed by the module `dir`/font.py on a screen `width` wide.
Printed PrintedByMicroPython(const TempDir& dir, const std::u32string& text, int width) {
  std::string script = kPrintScript;
  for (size_t at; (at = script.find("TEXT")) != std::string::npos;) script.replace(at, 4, PythonText(text));
  for (size_t at; (at = script.find("WIDTH")) != std::string::npos;) script.replace(at, 5, std::to_string(width));
  Printed printed;
  EXPECT_TRUE(WriteWholeFile(dir / "print.py", script));
  const RunResult run = RunMicroPython(dir / "font.py", dir / "print.py");
  EXPECT_EQ(run.status, 0) << run.err;
  printed.rows = Lines(run.out);
  if (printed.rows.empty()) return printed;
  std::istringstream reported(printed.rows.back());
  printed.rows.pop_back();
  EXPECT_TRUE(reported >> printed.length >> printed.height >> printed.column >> printed.baseline) << run.out;
  return printed;
}

struct PrintCase {
  std::string font;
  std::vector<std::string> options;
  int ppem;  // FreeType's picture at this size; 0: a console font, its own bytes
  std::u32string text;
};

// export FONT --format micropython, printed by the Writer in MicroPython.
TEST(MicroPythonWriter, ModulesOf16PixelFontsPrintWhatTheSourceDrawsAtItsPenPositions) {
  if (!MicroPythonInstalled()) GTEST_SKIP() << "MicroPython is not installed: make test installs it";
  for (const std::string& path : {kDejaVuSans, kDejaVuSansMono, kTerminus16})
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing (fonts-dejavu-core, console-setup-linux)";
  const PrintCase cases[] = {
      {kDejaVuSansMono, {"--size", "16", "--codes", "32-126"}, 16, kAscii},
      {kDejaVuSans, {"--size", "16", "--codes", "32-126"}, 16, kAscii},
      // Ж is not in the font: the glyph of '?'.
      {kTerminus16, {}, 0, U"Grüße, Zoë! ½ § € Ж"},
  };
  TempDir dir;
  for (const PrintCase& each : cases) {
    const bool console = each.ppem == 0;
    std::optional<FreeTypeFont> face;
    if (!console) face.emplace(each.font, each.ppem);
    const std::string psf = console ? RunTool({"gzip", "-dc", each.font}).out : "";
    const int width = (console ? ConsoleLine(psf, each.text, 0) : FreeTypeLine(*face, each.text, 0, 0, 0)).pen + kMargin;
    for (const char* layout : {"columns", "rows", "rows-lsb"}) {
      SCOPED_TRACE(each.font + " " + layout);
      std::vector<std::string> words = {"export", each.font, "--format", "micropython", "--layout", layout,
                                        "-o", dir / "font.py"};
      words.insert(words.end(), each.options.begin(), each.options.end());
      const RunResult exported = Convert(words);
      ASSERT_EQ(exported.status, 0) << exported.err;
      const Printed printed = PrintedByMicroPython(dir, each.text, width);
      ASSERT_EQ(printed.rows.size(), static_cast<size_t>(printed.height));
      const Line expected = console ? ConsoleLine(psf, each.text, width)
                                    : FreeTypeLine(*face, each.text, width, printed.height, printed.baseline);
      EXPECT_EQ(expected.outside, 0) << "the module's " << printed.height << " rows, baseline " << printed.baseline
                                     << ", do not hold the source's ink";
      EXPECT_EQ(printed.rows, expected.rows);
      EXPECT_EQ(printed.length, expected.pen);
      EXPECT_EQ(printed.column, expected.pen);
    }
  }
}

}  // namespace
