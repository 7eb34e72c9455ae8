// u8g2 fonts of real fonts, drawn by the tests' own decoder of the format
// (written from its description) pixel for pixel as their sources draw them:
// X11's 6x13 and 9x15 and GNU Unifont's Basic Multilingual Plane through
// pcf2bdf, DejaVu Sans at 12 px through FreeType, and an 8 x 8 console font
// through the converter's export, compiled by gcc for its bytes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "convert/exports/u8g2_font.h"
#include "convert_run.h"
#include "run_tool.h"
#include "temp_dir.h"
#include "u8g2_decoder.h"

namespace {

const std::string kMiscFonts = "/usr/share/fonts/X11/misc/";

// A glyph as its source draws it: its bitmap, where its top left stands from
// the pen on the baseline (`top` rows above it), and the pen's move.
struct SourceGlyph {
  uint32_t code = 0;
  int advance = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x height, rows from the top
};

// Every glyph of a BDF font, as BDF 2.1 says: ENCODING, DWIDTH, BBX and the
// BITMAP's rows of hex digits, most significant bit leftmost.
std::vector<SourceGlyph> BdfGlyphs(const std::string& bdf) {
  std::vector<SourceGlyph> glyphs;
  std::istringstream in(bdf);
  std::string line;
  SourceGlyph glyph;
  bool bitmap = false;
  int row = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "ENCODING") {
      long code = 0;
      words >> code;
      glyph = {};
      glyph.code = static_cast<uint32_t>(code);
    } else if (key == "DWIDTH") {
      words >> glyph.advance;
    } else if (key == "BBX") {
      int y = 0;
      words >> glyph.width >> glyph.height >> glyph.left >> y;
      glyph.top = y + glyph.height;
      glyph.pixels.assign(static_cast<size_t>(glyph.width * glyph.height), 0);
    } else if (key == "BITMAP") {
      bitmap = true;
      row = 0;
    } else if (key == "ENDCHAR") {
      bitmap = false;
      glyphs.push_back(glyph);
    } else if (bitmap && row < glyph.height) {
      for (int x = 0; x < glyph.width; ++x) {
        const int digit = std::stoi(key.substr(static_cast<size_t>(x / 4), 1), nullptr, 16);
        glyph.pixels[static_cast<size_t>(row * glyph.width + x)] = (digit >> (3 - x % 4) & 1) != 0;
      }
      ++row;
    }
  }
  return glyphs;
}

std::vector<SourceGlyph> PcfGlyphs(const std::string& pcf) {
  TempDir dir;
  EXPECT_EQ(RunTool({"pcf2bdf", "-o", dir / "font.bdf", pcf}).status, 0) << pcf;
  return BdfGlyphs(ReadWholeFile(dir / "font.bdf"));
}

// FreeType's monochrome glyphs of printable ASCII at `pixels` per em, with its hinted advances.
std::vector<SourceGlyph> FreeTypeGlyphs(const std::string& path, int pixels) {
  std::vector<SourceGlyph> glyphs;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return glyphs;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0)
    for (uint32_t code = 0x20; code <= 0x7E; ++code) {
      if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      SourceGlyph glyph;
      glyph.code = code;
      glyph.advance = static_cast<int>(slot->advance.x >> 6);
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      glyph.width = static_cast<int>(slot->bitmap.width);
      glyph.height = static_cast<int>(slot->bitmap.rows);
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
          glyph.pixels.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] >> (7 - x % 8) & 1);
      glyphs.push_back(glyph);
    }
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return glyphs;
}

// The glyphs of codes up to U+FFFF in one cell from the leftmost ink (or the
// pen) to the rightmost, the highest row to the lowest: the font a source
// reader gives. `shift`: the pen's column in the cell.
Font FontOf(const std::vector<SourceGlyph>& glyphs, int& shift) {
  int left = 0, right = 1, top = 1, bottom = 0;
  for (const SourceGlyph& glyph : glyphs) {
    if (glyph.width == 0 || glyph.height == 0) continue;
    left = std::min(left, glyph.left);
    right = std::max(right, glyph.left + glyph.width);
    top = std::max(top, glyph.top);
    bottom = std::min(bottom, glyph.top - glyph.height);
  }
  shift = -left;
  Font font;
  font.cell = {right - left, top - bottom};
  font.ascent = top;
  font.own_advances = true;
  for (const SourceGlyph& source : glyphs) {
    if (source.code > 0xFFFF) continue;
    Glyph glyph = EmptyGlyph(font.cell, source.code);
    glyph.characters = {source.code};
    glyph.advance = source.advance;
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        if (source.pixels[static_cast<size_t>(y * source.width + x)])
          SetGlyphPixel(font, glyph, source.left + shift + x, top - source.top + y, true);
    font.glyphs.push_back(glyph);
  }
  SortByCode(font);
  return font;
}

std::string Picture(const U8g2Canvas& canvas) {
  std::string picture = "\n";
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) picture += canvas.At(x, y) == U8g2Ink::kOn ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

// Every `step`th glyph drawn by the decoder from `bytes` is its source's
// bitmap where the source puts it, nothing else, advancing by the source's
// advance (by whole tiles with kTiles). The exported font's pen stands
// `shift` columns left of the source's, at the cell's left edge.
void ExpectDrawsSource(const std::vector<uint8_t>& bytes, const std::vector<SourceGlyph>& glyphs, int shift,
                       U8g2Box box, CellSize cell, size_t step = 1) {
  const U8g2TestDecoder decoder(bytes);
  constexpr int kMargin = 4;
  const int width = std::max(cell.width, (cell.width + 7) / 8 * 8) + 2 * kMargin, height = 2 * cell.height + 2 * kMargin;
  const int pen = kMargin + shift, baseline = kMargin + cell.height;
  int wrong = 0;
  for (size_t n = 0; n < glyphs.size(); n += step) {
    const SourceGlyph& glyph = glyphs[n];
    if (glyph.code > 0xFFFF) continue;
    U8g2Canvas canvas(width, height), expected(width, height);
    const std::optional<int> advance = decoder.DrawGlyph(canvas, kMargin, baseline, glyph.code);
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x)
        if (glyph.pixels[static_cast<size_t>(y * glyph.width + x)])
          expected.Set(pen + glyph.left + x, baseline - glyph.top + y, U8g2Ink::kOn);
    const int want = box == U8g2Box::kTiles ? (cell.width + 7) / 8 * 8 : glyph.advance;
    if (!advance || *advance != want || canvas.pixels != expected.pixels || canvas.outside != 0) {
      if (++wrong <= 3)
        ADD_FAILURE() << "U+" << std::hex << glyph.code << std::dec << " drawn otherwise: advance "
                      << advance.value_or(-999) << " for " << want << ", " << canvas.outside << " outside"
                      << Picture(canvas) << "\nexpected\n" << Picture(expected);
    }
  }
  EXPECT_EQ(wrong, 0);
}

std::vector<uint8_t> U8g2Bytes(const Font& font, U8g2Box box) {
  std::vector<uint8_t> bytes;
  U8g2Facts facts;
  U8g2Unwritable problem;
  EXPECT_TRUE(U8g2FontBytes(font, box, bytes, facts, problem)) << DescribeU8g2Unwritable(problem);
  return bytes;
}

TEST(U8g2RealFonts, X11FontsDrawAsTheirBdfInEveryBox) {
  if (!ToolExists("pcf2bdf")) GTEST_SKIP() << "pcf2bdf is not installed";
  for (const char* name : {"6x13", "9x15"}) {
    SCOPED_TRACE(name);
    const std::vector<SourceGlyph> glyphs = PcfGlyphs(kMiscFonts + name + ".pcf.gz");
    ASSERT_GT(glyphs.size(), 1000u);
    int shift = 0;
    const Font font = FontOf(glyphs, shift);
    for (const U8g2BoxInfo& box : U8g2Boxes()) {
      SCOPED_TRACE(std::string(box.name));
      ExpectDrawsSource(U8g2Bytes(font, box.box), glyphs, shift, box.box, font.cell);
    }
  }
}

TEST(U8g2RealFonts, UnifontsWholeBasicPlaneDrawsAsItsBdf) {
  const std::string unifont = kMiscFonts + "unifont.pcf.gz";
  if (!ToolExists("pcf2bdf") || !Exists(unifont)) GTEST_SKIP() << "pcf2bdf or xfonts-unifont is not installed";
  const std::vector<SourceGlyph> glyphs = PcfGlyphs(unifont);
  ASSERT_GT(glyphs.size(), 50000u);
  int shift = 0;
  const Font font = FontOf(glyphs, shift);
  EXPECT_EQ(font.cell, (CellSize{16, 16}));
  // Every glyph in its ink box; every 97th in the others.
  for (const U8g2BoxInfo& box : U8g2Boxes()) {
    SCOPED_TRACE(std::string(box.name));
    ExpectDrawsSource(U8g2Bytes(font, box.box), glyphs, shift, box.box, font.cell,
                      box.box == U8g2Box::kInk ? 1 : 97);
  }
}

TEST(U8g2RealFonts, ATrueTypeFontAt12PixelsDrawsAsFreeTypeDoes) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!Exists(dejavu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::vector<SourceGlyph> glyphs = FreeTypeGlyphs(dejavu, 12);
  ASSERT_EQ(glyphs.size(), 95u);
  int shift = 0;
  const Font font = FontOf(glyphs, shift);
  // Proportional: the advances differ.
  EXPECT_NE(GlyphOfCode(font, 'i')->advance, GlyphOfCode(font, 'W')->advance);
  for (const U8g2BoxInfo& box : U8g2Boxes()) {
    SCOPED_TRACE(std::string(box.name));
    ExpectDrawsSource(U8g2Bytes(font, box.box), glyphs, shift, box.box, font.cell);
  }
}

// An 8 x 8 console font through from-psf and export --format u8g2, compiled
// by gcc: each glyph as the .chr has it, column bytes with bit 0 on top.
TEST(U8g2RealFonts, AnEightByEightFontExportsAsItsChr) {
  const std::string console = "/usr/share/consolefonts/Lat15-VGA8.psf.gz";
  if (!Exists(console) || !ToolExists("gcc")) GTEST_SKIP() << "console-setup-linux or gcc is not installed";
  TempDir dir;
  ASSERT_EQ(Convert({"from-psf", console, "-o", dir / "font.chr", "--by-character"}).status, 0);
  for (const U8g2BoxInfo& box : U8g2Boxes()) {
    SCOPED_TRACE(std::string(box.name));
    const RunResult exported =
        Convert({"export", dir / "font.chr", "--format", "u8g2", "--box", std::string(box.name), "-o", dir / "font.c"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_TRUE(WriteWholeFile(dir / "main.c",
                               "#include <stdio.h>\n#include \"font.c\"\n"
                               "int main(void) { fwrite(font, 1, sizeof font, stdout); return 0; }\n"));
    const RunResult built = RunTool({"gcc", "-Wall", "-Wextra", "-Werror", "-o", "main", "main.c"}, "", dir.path);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string bytes = RunTool({dir / "main"}, "", dir.path).out;
    const std::string chr = ReadWholeFile(dir / "font.chr");
    ASSERT_EQ(chr.size(), 1024u);
    // The baseline as the export's first line says it.
    const size_t said = exported.out.empty() ? ReadWholeFile(dir / "font.c").find(", ascent ") : 0;
    const int ascent = std::stoi(ReadWholeFile(dir / "font.c").substr(said + 9, 2));
    std::vector<SourceGlyph> glyphs;
    for (uint32_t code = 32; code < 128; ++code) {
      SourceGlyph glyph{code, 8, 0, ascent, 8, 8, std::vector<uint8_t>(64)};
      for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) glyph.pixels[static_cast<size_t>(y * 8 + x)] = chr[code * 8 + static_cast<uint32_t>(x)] >> y & 1;
      glyphs.push_back(glyph);
    }
    ExpectDrawsSource(std::vector<uint8_t>(bytes.begin(), bytes.end()), glyphs, 0, box.box, {8, 8});
  }
}

}  // namespace

namespace {

// export --format u8g2 in every box, import and check: the glyphs of codes
// 32 to 127 come back, the rest empty; a changed glyph makes check fail.
TEST(U8g2Export, ImportAndCheckReadItBackInEveryBox) {
  TempDir dir;
  std::string font = RandomBytes(1024, 26);
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
  std::string expected = font;
  std::fill(expected.begin(), expected.begin() + 8 * 32, '\0');
  for (const U8g2BoxInfo& box : U8g2Boxes()) {
    SCOPED_TRACE(std::string(box.name));
    const std::string name = "u8g2_" + std::string(box.name == "8" ? "tiles" : box.name);
    ASSERT_EQ(Convert({"export", dir / "font.chr", "--format", "u8g2", "--box", std::string(box.name), "--name", name,
                       "-o", dir / "font.c"})
                  .status,
              0);
    const RunResult imported = Convert({"import", dir / "font.c", "--format", "u8g2", "-o", dir / "back.chr"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(DifferingGlyphs(ReadWholeFile(dir / "back.chr"), expected), "");
    EXPECT_EQ(Convert({"check", dir / "font.chr", dir / "font.c", "--format", "u8g2"}).status, 0);
    std::string changed = font;
    changed[8 * 'A'] = static_cast<char>(changed[8 * 'A'] ^ 1);
    ASSERT_TRUE(WriteWholeFile(dir / "changed.chr", changed));
    const RunResult differs = Convert({"check", dir / "changed.chr", dir / "font.c", "--format", "u8g2"});
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.err.find("1 glyph differs"), std::string::npos) << differs.err;
  }
}

// The u8g2 export of a random .chr of `seed`: its text and its font.
struct Exported {
  RunResult run;
  U8g2Array array;
};
Exported ExportOfRandomFont(const TempDir& dir, unsigned seed) {
  Exported exported;
  EXPECT_TRUE(WriteWholeFile(dir / "font.chr", RandomBytes(1024, seed)));
  exported.run = Convert({"export", dir / "font.chr", "--format", "u8g2"});
  EXPECT_EQ(exported.run.status, 0);
  U8g2ReadError error;
  EXPECT_TRUE(ReadU8g2Array(exported.run.out, "", exported.array, error)) << DescribeU8g2ReadError(error);
  return exported;
}

// A spoiled export is refused at its file, line, column and byte; nothing is written.
TEST(U8g2Export, ASpoiledFileIsRefusedAtItsByte) {
  TempDir dir;
  const auto [exported, array] = ExportOfRandomFont(dir, 27);
  const std::string head = exported.out.substr(0, exported.out.find("#include"));
  // The last record, DEL's, is 8 bytes from the end: a jump of 255 leaves the font.
  const size_t last = *U8g2TestDecoder(array.bytes).GlyphData(0x7F) - 2;
  const std::string at_last = "byte " + std::to_string(last) + " of u8g2 font 'font': the glyph's record jumps 255 bytes, past";
  struct Case {
    const char* name;
    size_t byte;
    uint8_t value;
    const char* words;
  };
  const Case cases[] = {
      {"a jump past the end", last + 1, 255, at_last.c_str()},
      {"a run width of 9", 3, 9, "byte 3 of u8g2 font 'font': the one run bits are 9"},
      {"a jump into its own record", 24, 3, "byte 23 of u8g2 font 'font': the glyph's bit stream runs past"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = array.bytes;
    bytes[c.byte] = c.value;
    ASSERT_TRUE(WriteWholeFile(dir / "bad.c", U8g2FontText(bytes, "font", head)));
    const RunResult imported = Convert({"import", dir / "bad.c", "--format", "u8g2", "-o", dir / "out.chr"});
    EXPECT_EQ(imported.status, 2);
    EXPECT_FALSE(Exists(dir / "out.chr"));
    EXPECT_NE(imported.err.find("bad.c:"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find(c.words), std::string::npos) << imported.err;
  }
  // A size that leaves the NUL out.
  std::string text = exported.out;
  const size_t size = text.find("font[") + 5;
  text.replace(size, text.find(']', size) - size, std::to_string(array.bytes.size() - 1));
  ASSERT_TRUE(WriteWholeFile(dir / "bad.c", text));
  const RunResult imported = Convert({"import", dir / "bad.c", "--format", "u8g2", "-o", dir / "out.chr"});
  EXPECT_EQ(imported.status, 2);
  EXPECT_NE(imported.err.find("the array is declared of " + std::to_string(array.bytes.size() - 1) +
                              " bytes, but its string and closing NUL make " + std::to_string(array.bytes.size())),
            std::string::npos)
      << imported.err;
}

TEST(U8g2Export, BoxGoesWithU8g2Alone) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", RandomBytes(1024, 28)));
  const RunResult other = Convert({"export", dir / "font.chr", "--format", "gfx", "--box", "h"});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("--box goes only with --format u8g2"), std::string::npos) << other.err;
  const RunResult letter = Convert({"export", dir / "font.chr", "--format", "u8g2", "--box", "x"});
  EXPECT_EQ(letter.status, 2);
  EXPECT_NE(letter.err.find("--box takes u8g2's letters t, h, m or 8, not 'x'"), std::string::npos) << letter.err;
}

}  // namespace

namespace {

// --chars, --codes and --chars-from choose the glyphs: exactly those, each
// at its character (Cyrillic through a code page).
TEST(U8g2Export, TheSelectionOptionsChooseItsGlyphs) {
  TempDir dir;
  const std::string font = RandomBytes(1024, 29);
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
  ASSERT_TRUE(WriteWholeFile(dir / "strings.txt", "Привет\n"));
  struct Case {
    std::vector<std::string> options;
    std::vector<uint32_t> characters;
  };
  const Case cases[] = {
      {{"--chars", "Hello"}, {'H', 'e', 'l', 'o'}},
      {{"--codes", "0x41-0x43,126"}, {'A', 'B', 'C', '~'}},
      {{"--upper", dir / "font.chr", "--charset", "KOI8-R", "--chars-from", dir / "strings.txt"},
       {0x41F, 0x432, 0x435, 0x438, 0x440, 0x442}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> words = {"export", dir / "font.chr", "--format", "u8g2"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const RunResult exported = Convert(words);
    ASSERT_EQ(exported.status, 0) << exported.err;
    U8g2Array array;
    U8g2ReadError error;
    ASSERT_TRUE(ReadU8g2Array(exported.out, "", array, error)) << DescribeU8g2ReadError(error);
    std::vector<U8g2Glyph> glyphs;
    U8g2Facts facts;
    ASSERT_TRUE(ReadU8g2Glyphs(array.bytes, glyphs, facts, error)) << DescribeU8g2ReadError(error);
    std::vector<uint32_t> held;
    for (const U8g2Glyph& glyph : glyphs) held.push_back(glyph.code);
    std::vector<uint32_t> wanted = c.characters;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(held, wanted);
    // Each drawn as its code's glyph of the .chr (KOI8-R: П is 0xF0).
    const U8g2TestDecoder decoder(array.bytes);
    const uint32_t character = c.characters.front();
    const size_t code = character == 0x41F ? 0xF0 % 128 : character;
    U8g2Canvas canvas(8, 8);
    ASSERT_TRUE(decoder.DrawGlyph(canvas, 0, 7, character).has_value());
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y)
        EXPECT_EQ(canvas.At(x, y) == U8g2Ink::kOn, (font[code * 8 + static_cast<size_t>(x)] >> y & 1) != 0);
  }
}

}  // namespace

namespace {

// The BDF's lines but its name, family and comments: the glyphs, their
// advances and the font's box.
std::string BdfBody(const std::string& bdf) {
  std::istringstream in(bdf);
  std::string body, line;
  while (std::getline(in, line))
    if (!line.starts_with("FONT ") && !line.starts_with("FAMILY_NAME") && !line.starts_with("COMMENT"))
      body += line + "\n";
  return body;
}

// export --format u8g2 of every glyph, then the u8g2 file as a font source:
// to-bdf of it is to-bdf of the source, in every box but the tiles (which
// widen the cell); info names it; render and gfx take it.
TEST(U8g2Source, AnExportReadBackIsItsSource) {
  if (!Exists(kMiscFonts + "9x15.pcf.gz")) GTEST_SKIP() << "xfonts-base is not installed";
  TempDir dir;
  for (const char* name : {"6x13", "9x15"}) {
    SCOPED_TRACE(name);
    const std::string pcf = kMiscFonts + name + ".pcf.gz";
    ASSERT_EQ(Convert({"to-bdf", pcf, "-o", dir / "source.bdf"}).status, 0);
    for (const char* box : {"t", "h", "m"}) {
      SCOPED_TRACE(box);
      const RunResult exported =
          Convert({"export", pcf, "--format", "u8g2", "--box", box, "--codes", "0-0xFFFF", "-o", dir / "font.c"});
      ASSERT_EQ(exported.status, 0) << exported.err;
      const RunResult back = Convert({"to-bdf", dir / "font.c", "-o", dir / "back.bdf"});
      ASSERT_EQ(back.status, 0) << back.err;
      EXPECT_EQ(BdfBody(ReadWholeFile(dir / "back.bdf")), BdfBody(ReadWholeFile(dir / "source.bdf")));
    }
  }
  const RunResult info = Convert({"info", dir / "font.c"});
  EXPECT_NE(info.out.find(": a C file of u8g2 fonts\n  u8g2 font 'font': "), std::string::npos) << info.out;
  EXPECT_NE(info.out.find(", box mode m (2), "), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("glyphs of 9 x 15\n  take it with: glimmerdot-convert to-bdf "), std::string::npos) << info.out;
  EXPECT_EQ(Convert({"export", dir / "font.c", "--format", "gfx", "-o", dir / "font.h"}).status, 0);
  EXPECT_EQ(Convert({"render", dir / "font.c", "--text", "Hello", "-o", dir / "hello.png"}).status, 0);
}

// A BDF whose FONTBOUNDINGBOX puts the pen outside the cell, left of it (x
// offset 3) or right of it (-10, a font of marks drawn left of their pens):
// its u8g2 export in each box passes check, and read back is the BDF.
TEST(U8g2Source, AFontWhosePenLiesOutsideItsCellReadsBackAsItIs) {
  TempDir dir;
  for (const auto& [what, box, bbx] : {std::tuple{"pen left of the cell", "6 8 3 -1", "4 4 3 0"},
                                       std::tuple{"pen right of the cell", "4 8 -10 -1", "4 4 -10 0"}}) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(WriteWholeFile(dir / "pen.bdf", std::string("STARTFONT 2.1\nFONT pen\nSIZE 8 75 75\nFONTBOUNDINGBOX ") +
                                                    box + "\nSTARTPROPERTIES 2\nCHARSET_REGISTRY \"ISO10646\"\n"
                                                    "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\n"
                                                    "DWIDTH 6 0\nBBX " + bbx + "\nBITMAP\nF0\n90\n90\nF0\nENDCHAR\nENDFONT\n"));
    ASSERT_EQ(Convert({"to-bdf", dir / "pen.bdf", "-o", dir / "source.bdf"}).status, 0);
    for (const char* mode : {"t", "h", "m"}) {
      SCOPED_TRACE(mode);
      const RunResult exported =
          Convert({"export", dir / "pen.bdf", "--format", "u8g2", "--box", mode, "-o", dir / "font.c"});
      ASSERT_EQ(exported.status, 0) << exported.err;
      const RunResult checked = Convert({"check", dir / "pen.bdf", dir / "font.c", "--format", "u8g2"});
      EXPECT_EQ(checked.status, 0) << checked.err;
      const RunResult back = Convert({"to-bdf", dir / "font.c", "-o", dir / "back.bdf"});
      ASSERT_EQ(back.status, 0) << back.err;
      EXPECT_EQ(BdfBody(ReadWholeFile(dir / "back.bdf")), BdfBody(ReadWholeFile(dir / "source.bdf")));
    }
  }
}

// A hostile u8g2 file as a source is refused at its file, line, column and byte.
TEST(U8g2Source, AHostileFileIsRefusedAtItsByte) {
  TempDir dir;
  const auto [exported, array] = ExportOfRandomFont(dir, 30);
  std::vector<uint8_t> bytes = array.bytes;
  bytes[6] = 0;  // an x offset of 0 bits
  ASSERT_TRUE(WriteWholeFile(dir / "bad.c", U8g2FontText(bytes, "font", "/* spoiled */\n")));
  const RunResult read = Convert({"to-bdf", dir / "bad.c", "-o", dir / "bad.bdf"});
  EXPECT_EQ(read.status, 2);
  EXPECT_NE(read.err.find("bad.c:14:"), std::string::npos) << read.err;  // the string's first line
  EXPECT_NE(read.err.find(": byte 6 of u8g2 font 'font': the x offset bits are 0"), std::string::npos) << read.err;
  EXPECT_FALSE(Exists(dir / "bad.bdf"));
  // Two fonts in one file: named, none taken.
  ASSERT_TRUE(WriteWholeFile(dir / "two.c", exported.out + U8g2FontText(array.bytes, "other", "")));
  const RunResult two = Convert({"to-bdf", dir / "two.c", "-o", dir / "two.bdf"});
  EXPECT_EQ(two.status, 2);
  EXPECT_NE(two.err.find("it declares 2 u8g2 fonts ('font', 'other')"), std::string::npos) << two.err;
}

}  // namespace
