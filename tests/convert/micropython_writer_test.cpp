// Modules of fonts beyond 8 x 8 printed by MicroPython's framebuf through a
// Writer (tests/support/micropython_run.h): a TrueType font at 16 px and a
// console font of 8 x 16, pixel for pixel what the source itself draws (FreeType's
// bitmaps, the PSF's own bytes), each glyph at the source's pen position.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "convert/exports/export_formats.h"
#include "convert/glyphs/code_table.h"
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
// Printable ASCII but 'j', which DejaVu Sans draws left of its pen at 16 px.
const std::u32string kAscii = U"Hello, World! gpqy {AV} 0123 @#%&";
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

std::string Utf8Text(const std::u32string& text) {
  std::string utf8;
  for (char32_t c : text) utf8 += Utf8Of(c);
  return utf8;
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
// the baseline under row baseline - 1.
Line FreeTypeLine(const FreeTypeFont& face, const std::u32string& text, int width, int height, int baseline) {
  Line line(width, height);
  for (char32_t c : text) {
    std::set<std::pair<int, int>> ink;
    int advance = 0;
    EXPECT_TRUE(face.Ink(c, ink, advance)) << static_cast<unsigned>(c);
    for (const auto& [x, y] : ink) line.Ink(line.pen + x, baseline - face.Ascent() + y);
    line.pen += advance;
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
      {kDejaVuSansMono, {"--size", "16", "--codes", "32-126"}, 16, kAscii + U"j"},
      {kDejaVuSans, {"--size", "16", "--chars", Utf8Text(kAscii)}, 16, kAscii},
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

// The printable ASCII glyphs of a face as FreeType draws them, in a cell that
// holds all their ink, the pen at the column that leaves room for the ink
// left of it: the font a source reads, written here without one.
Font FontOfInk(const FreeTypeFont& face) {
  std::vector<std::set<std::pair<int, int>>> inks(95);
  std::vector<int> advances(95);
  int left = 0, right = 1, top = 0, bottom = 1;
  for (size_t i = 0; i < inks.size(); ++i) {
    EXPECT_TRUE(face.Ink(static_cast<uint32_t>(32 + i), inks[i], advances[i]));
    right = std::max(right, advances[i]);
    for (const auto& [x, y] : inks[i]) {
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  Font font = EmptyFont({right - left, bottom - top}, 32, 126);
  font.ascent = face.Ascent() - top;
  font.origin = -left;
  font.own_advances = true;
  for (size_t i = 0; i < inks.size(); ++i) {
    font.glyphs[i].advance = advances[i];
    for (const auto& [x, y] : inks[i]) SetGlyphPixel(font, font.glyphs[i], font.origin + x, y - top, true);
  }
  return font;
}

// Get_ch's glyph starts at the pen and is as wide as its advance: ink left of
// the pen or past the advance is refused, never cut, and a font whose pen
// lies inside its cell is written from the pen's column.
TEST(MicroPythonWriter, InkOutsideTheAdvanceIsRefusedAndTheGlyphsStartAtThePen) {
  TempDir dir;
  // A BDF 'A' of 6 columns that advances 4.
  ASSERT_TRUE(WriteWholeFile(dir / "wide.bdf", "STARTFONT 2.1\nFONT -t-t-medium-r-normal--8-80-75-75-p-40-iso10646-1\n"
                                               "SIZE 8 75 75\nFONTBOUNDINGBOX 6 8 0 -2\nCHARS 2\n"
                                               "STARTCHAR A\nENCODING 65\nDWIDTH 4 0\nBBX 6 2 0 0\nBITMAP\nFC\n84\nENDCHAR\n"
                                               "STARTCHAR B\nENCODING 66\nDWIDTH 6 0\nBBX 6 1 0 0\nBITMAP\nFC\nENDCHAR\n"
                                               "ENDFONT\n"));
  const RunResult refused = Convert({"export", dir / "wide.bdf", "--format", "micropython", "-o", dir / "wide.py"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "glimmerdot-convert: --format micropython holds the ink from a glyph's pen to its "
                         "advance only; glyph 65 (0x41 'A') of " + dir / "wide.bdf" + " has ink left of the pen "
                         "or past the advance\n");
  EXPECT_FALSE(Exists(dir / "wide.py"));
  EXPECT_EQ(Convert({"export", dir / "wide.bdf", "--format", "micropython", "--chars", "B", "-o", dir / "b.py"}).status,
            0);

  if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << kDejaVuSans << " is missing (fonts-dejavu-core)";
  if (!MicroPythonInstalled()) GTEST_SKIP() << "MicroPython is not installed: make test installs it";
  const FreeTypeFont face(kDejaVuSans, 16);
  Font font = FontOfInk(face);
  ASSERT_EQ(font.origin, 1);  // 'j' reaches a column left of its pen
  ExportOptions options;
  options.first = 32;
  options.last = 126;
  options.layout = GlyphLayout::kRows;
  const FormatInfo& micropython = *FindFormat("micropython");
  EXPECT_EQ(UnwritableGlyphs(micropython, font, options), std::vector<int>{'j'});
  std::erase_if(font.glyphs, [](const Glyph& glyph) { return glyph.code == 'j'; });
  ASSERT_TRUE(UnwritableGlyphs(micropython, font, options).empty());
  ASSERT_TRUE(WriteWholeFile(dir / "font.py", WriteExport(micropython, font, options)));
  const int width = FreeTypeLine(face, kAscii, 0, 0, 0).pen + kMargin;
  const Printed printed = PrintedByMicroPython(dir, kAscii, width);
  EXPECT_EQ(printed.height, font.cell.height);
  EXPECT_EQ(printed.baseline, font.ascent);
  const Line expected = FreeTypeLine(face, kAscii, width, font.cell.height, font.ascent);
  EXPECT_EQ(expected.outside, 0);
  EXPECT_EQ(printed.rows, expected.rows);
  EXPECT_EQ(printed.column, expected.pen);
}

}  // namespace
