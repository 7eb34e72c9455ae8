// Real fonts exported for LVGL and drawn by the test's stand-in for LVGL
// (tests/support/lvgl, written from LVGL's published format descriptions),
// both forms, for LVGL 8 and 9: every character, pixel for pixel, advance and
// box included, against FreeType drawing the same font.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert_run.h"
#include "file_helpers.h"
#include "freetype_font.h"
#include "lvgl_draw.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const std::string kMiscFonts = "/usr/share/fonts/X11/misc/";


// The line LVGL draws: `height` rows, the baseline under row `ascent` - 1,
// the pen at column `pen`.
struct Line {
  int width = 0, height = 0, ascent = 0, pen = 0;
};

// The line the C text states: its cell ("in W x H cells") and base line.
Line LineOf(const std::string& text) {
  Line line;
  const size_t in = text.find(" in ");
  std::sscanf(text.c_str() + in, " in %d x %d cells", &line.width, &line.height);
  int base = 0;
  const size_t at = text.find(".base_line = ");
  if (at != std::string::npos) std::sscanf(text.c_str() + at, ".base_line = %d", &base);
  line.ascent = line.height - base;
  return line;
}

// What the stand-in prints for each character: FreeType's ink and advance,
// or none where FreeType has no glyph.
std::string FreeTypeDrawing(const FreeTypeFont& font, const std::vector<uint32_t>& characters, const Line& line) {
  std::string expected;
  for (uint32_t character : characters) {
    std::set<std::pair<int, int>> ink;
    int advance = 0;
    if (!font.Ink(character, ink, advance)) {
      expected += LvglAbsent(character);
      continue;
    }
    // FreeType's rows below its ascent, the line's rows below its own.
    const int shift = font.Ascent() - line.ascent;
    expected += LvglExpected(character, advance, line.width, line.height, line.ascent,
                             [&](int x, int y) { return ink.count({x - line.pen, y + shift}) != 0; }, line.pen);
  }
  return expected;
}

struct RealFont {
  const char* what;
  std::string path;
  int ppem;                          // 0: its only strike
  std::vector<std::string> options;  // of the export
  std::vector<uint32_t> characters;  // empty: every character FreeType finds
};

std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
  std::vector<uint32_t> characters;
  for (uint32_t c = first; c <= last; ++c) characters.push_back(c);
  return characters;
}

void ExpectDrawnAsFreeTypeDraws(const RealFont& font) {
  SCOPED_TRACE(font.what);
  ASSERT_TRUE(Exists(font.path)) << font.path << " is not installed";
  const FreeTypeFont oracle(font.path, font.ppem);
  ASSERT_TRUE(oracle.Opened());
  std::vector<uint32_t> characters = font.characters.empty() ? oracle.Characters() : font.characters;
  std::erase(characters, 0u);  // LVGL never draws U+0000
  TempDir dir;
  for (int version : {8, 9}) {
    SCOPED_TRACE("LVGL " + std::to_string(version));
    std::vector<std::string> words = {"export", font.path, "--format", "lvgl", "--lvgl", std::to_string(version),
                                      "--name", "real_font", "-o", dir / "font.c"};
    words.insert(words.end(), font.options.begin(), font.options.end());
    const RunResult exported = Convert(words);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = ReadWholeFile(dir / "font.c");
    Line line = LineOf(text);
    ASSERT_GT(line.height, 0) << text.substr(0, 200);
    // The pen far enough right for the ink FreeType puts left of it.
    for (uint32_t character : characters) {
      std::set<std::pair<int, int>> ink;
      int advance = 0;
      if (oracle.Ink(character, ink, advance) && !ink.empty()) line.pen = std::max(line.pen, -ink.begin()->first);
    }
    const std::string expected = FreeTypeDrawing(oracle, characters, line);
    const LvglDrawn drawn = DrawLvglC(text, "real_font", version, line.width, characters, line.pen);
    ASSERT_TRUE(drawn.built) << drawn.problem;
    EXPECT_EQ(drawn.output, expected) << drawn.problem;
    if (version == 9) {
      words[3] = "lvgl-bin";
      words.erase(words.begin() + 4, words.begin() + 8);  // --lvgl N --name ID
      words[5] = dir / "font.bin";
      const RunResult binary = Convert(words);
      ASSERT_EQ(binary.status, 0) << binary.err;
      for (int loader : {8, 9}) {
        const LvglDrawn loaded =
            DrawLvglBin(ReadWholeFile(dir / "font.bin"), loader, line.width, characters, line.pen);
        ASSERT_TRUE(loaded.built) << loaded.problem;
        EXPECT_EQ(loaded.output, expected) << loaded.problem;
      }
      // check reads it back against the whole font (it takes no --codes).
      if (font.options.empty()) {
        const RunResult checked = Convert({"check", font.path, dir / "font.bin", "--format", "lvgl-bin"});
        EXPECT_EQ(checked.status, 0) << checked.err;
      }
    }
  }
}

// An 8 x 16 console font: its glyphs decoded here from the PSF1 header's
// published layout, its characters by kbd's psfgettable.
TEST(LvglFonts, AConsoleFontOfEightBySixteenIsDrawnAsItsGlyphsAre) {
  const std::string path = "/usr/share/consolefonts/Lat15-Terminus16.psf.gz";
  ASSERT_TRUE(Exists(path)) << "console-setup-linux is not installed";
  if (!ToolExists("psfgettable")) GTEST_SKIP() << "psfgettable is not installed (package kbd)";
  // PSF1: magic 36 04, mode, height; each glyph `height` rows of one byte.
  const std::string bytes = Gunzipped(path);
  ASSERT_TRUE(bytes.starts_with("\x36\x04"));
  ASSERT_EQ(static_cast<uint8_t>(bytes[3]), 16);
  const size_t header = 4, glyph_bytes = 16;
  TempDir dir;
  // psfgettable's lines: "0x041 U+0041 U+0410 ...".
  std::map<uint32_t, size_t> glyph_of;
  WriteWholeFile(dir / "font.psf", bytes);
  std::istringstream lines(RunTool({"psfgettable", dir / "font.psf"}).out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("0x")) continue;
    std::istringstream words(line);
    std::string glyph, character;
    words >> glyph;
    while (words >> character)
      if (character.starts_with("U+"))
        glyph_of.try_emplace(static_cast<uint32_t>(std::stoul(character.substr(2), nullptr, 16)),
                             std::stoul(glyph, nullptr, 16));
  }
  ASSERT_GT(glyph_of.size(), 200u);
  std::vector<uint32_t> characters;
  for (const auto& [character, glyph] : glyph_of)
    if (character != 0) characters.push_back(character);  // LVGL never draws 0
  for (int version : {8, 9}) {
    SCOPED_TRACE("LVGL " + std::to_string(version));
    const RunResult exported = Convert({"export", path, "--format", "lvgl", "--lvgl", std::to_string(version),
                                        "--name", "terminus16", "-o", dir / "font.c"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = ReadWholeFile(dir / "font.c");
    const Line line = LineOf(text);
    ASSERT_EQ(line.width, 8);
    ASSERT_EQ(line.height, 16);
    std::string expected;
    for (uint32_t character : characters) {
      const size_t glyph = glyph_of[character];
      const std::string rows = bytes.substr(header + glyph * glyph_bytes, glyph_bytes);
      expected += LvglExpected(character, 8, 8, 16, line.ascent, [&](int x, int y) {
        return (static_cast<uint8_t>(rows[static_cast<size_t>(y)]) >> (7 - x) & 1) != 0;
      });
    }
    const LvglDrawn drawn = DrawLvglC(text, "terminus16", version, 8, characters);
    ASSERT_TRUE(drawn.built) << drawn.problem;
    EXPECT_EQ(drawn.output, expected) << drawn.problem;
    ASSERT_EQ(Convert({"export", path, "--format", "lvgl-bin", "-o", dir / "font.bin"}).status, 0);
    const LvglDrawn loaded = DrawLvglBin(ReadWholeFile(dir / "font.bin"), version, 8, characters);
    ASSERT_TRUE(loaded.built) << loaded.problem;
    EXPECT_EQ(loaded.output, expected) << loaded.problem;
  }
}

TEST(LvglFonts, X11FontsAreDrawnAsFreeTypeDrawsThem) {
  for (const char* name : {"5x8", "6x13", "9x15"})
    ExpectDrawnAsFreeTypeDraws({name, kMiscFonts + name + ".pcf.gz", 0, {}, {}});
}

TEST(LvglFonts, UnifontsCyrillicAndCjkAreDrawnAsFreeTypeDrawsThem) {
  std::vector<uint32_t> characters = Range(0x400, 0x4FF);
  for (uint32_t c : {0x4E00u, 0x4E8Cu, 0x4E09u, 0x56DBu, 0x4E94u, 0x6587u, 0x5B57u}) characters.push_back(c);
  ExpectDrawnAsFreeTypeDraws({"Unifont", kMiscFonts + "unifont.pcf.gz", 0,
                              {"--codes", "U+0400-U+04FF,U+4E00,U+4E8C,U+4E09,U+56DB,U+4E94,U+6587,U+5B57"},
                              characters});
}

TEST(LvglFonts, DejaVuSansAtTwelvePixelsIsDrawnAsFreeTypeDrawsIt) {
  ExpectDrawnAsFreeTypeDraws({"DejaVu Sans 12 px", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12,
                              {"--size", "12", "--codes", "32-126"}, Range(0x20, 0x7E)});
}

}  // namespace
