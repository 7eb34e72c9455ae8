// Every character through the built converter: subsets chosen by --codes,
// --chars and --chars-from, checked against the real tools that read the
// outputs (bdftopcf and pcf2bdf, kbd's psfgettable), and their refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "convert/glyphs/font.h"
#include "convert_run.h"
#include "editor/sheet_render.h"
#include "file_helpers.h"
#include "micropython_run.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

// The ENCODING of every glyph of a BDF font.
std::set<long> BdfEncodings(const std::string& bdf) {
  std::set<long> encodings;
  std::istringstream lines(bdf);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("ENCODING ")) encodings.insert(std::stol(line.substr(9)));
  return encodings;
}

TEST(ConvertCharacters, AFirmwaresStringsFileCutsABdfToItsCharactersAndNamesTheMissing) {
  if (!ToolExists("bdftopcf") || !ToolExists("pcf2bdf")) GTEST_SKIP() << "bdftopcf or pcf2bdf is missing";
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "low.chr", RandomFont(71)) && WriteWholeFile(dir / "up.chr", RandomFont(72)));
  ASSERT_TRUE(WriteWholeFile(dir / "strings.txt", "Привет, мир\r\nЖ 5€\n"));
  const RunResult subset = Convert({"to-bdf", dir / "low.chr", "--upper", dir / "up.chr", "-o", dir / "s.bdf",
                                    "--charset", "KOI8-R", "--chars-from", dir / "strings.txt"});
  ASSERT_EQ(subset.status, 0) << subset.err;
  EXPECT_EQ(subset.err, "note: " + dir / "low.chr" + ": missing: U+20AC\n");
  const RunResult whole = Convert({"to-bdf", dir / "low.chr", "--upper", dir / "up.chr", "-o", dir / "w.bdf",
                                   "--charset", "KOI8-R"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  // Through bdftopcf and back by pcf2bdf: exactly the text's characters, each glyph as in the whole font.
  for (const char* name : {"s", "w"}) {
    const std::string n(name);
    ASSERT_EQ(RunTool({"bdftopcf", "-o", dir / (n + ".pcf"), dir / (n + ".bdf")}).status, 0);
    ASSERT_EQ(RunTool({"pcf2bdf", "-o", dir / (n + ".back"), dir / (n + ".pcf")}).status, 0);
  }
  const std::string back = ReadWholeFile(dir / "s.back"), whole_back = ReadWholeFile(dir / "w.back");
  EXPECT_EQ(BdfEncodings(back), (std::set<long>{0x20, 0x2C, 0x35, 0x41F, 0x440, 0x438, 0x432, 0x435, 0x442, 0x43C,
                                                0x416}));
  for (long encoding : BdfEncodings(back)) {
    const std::string head = "\nENCODING " + std::to_string(encoding) + "\n";
    const size_t in_subset = back.find(head), in_whole = whole_back.find(head);
    ASSERT_NE(in_whole, std::string::npos);
    EXPECT_EQ(back.substr(in_subset, back.find("ENDCHAR", in_subset) - in_subset),
              whole_back.substr(in_whole, whole_back.find("ENDCHAR", in_whole) - in_whole))
        << encoding;
  }
}

TEST(ConvertCharacters, CodesAndCharsKeepTheirGlyphsOfAConsoleFontAndEmptyTheRest) {
  TempDir dir;
  const std::string psf = "/usr/share/consolefonts/Lat15-VGA8.psf.gz";
  ASSERT_EQ(Convert({"from-psf", psf, "-o", dir / "all.chr"}).status, 0);
  const std::string all = ReadWholeFile(dir / "all.chr");
  const std::string empty(8, '\0');
  // The same glyphs by both options, and an export holds just their span.
  for (const std::vector<std::string>& choice : {std::vector<std::string>{"--codes", "0x30-0x39,U+0041"},
                                                 std::vector<std::string>{"--chars", "0123456789A"}}) {
    std::vector<std::string> words = {"from-psf", psf, "-o", dir / "some.chr"};
    words.insert(words.end(), choice.begin(), choice.end());
    const RunResult run = Convert(words);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string some = ReadWholeFile(dir / "some.chr");
    ASSERT_EQ(some.size(), 1024u);
    for (size_t n = 0; n < 128; ++n) {
      const bool kept = (n >= 0x30 && n <= 0x39) || n == 0x41;
      EXPECT_EQ(some.substr(8 * n, 8), kept ? all.substr(8 * n, 8) : empty) << choice[1] << ": glyph " << n;
    }
  }
  const RunResult exported = Convert({"export", dir / "all.chr", "--format", "c", "--codes", "0x30-0x39,0x41"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("#define FONT_FIRST 48\n#define FONT_COUNT 18\n"), std::string::npos) << exported.out;
}

TEST(ConvertCharacters, AFaultySelectionIsRefusedAndNothingIsWritten) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "f.chr", RandomFont(73)));
  ASSERT_TRUE(WriteWholeFile(dir / "latin1.txt", "caf\xE9\n"));
  const std::string font = dir / "f.chr", out = dir / "out.chr";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--codes", "32-126,x7"}, "--codes '32-126,x7': item 2, 'x7' (at byte 7), is neither a code nor a range"},
      {{"--codes", "0x7E-0x20"}, "item 1, '0x7E-0x20', runs backwards"},
      {{"--codes", "U+110000"}, "is beyond U+10FFFF"},
      {{"--chars-from", dir / "latin1.txt"}, "latin1.txt is not UTF-8 from byte 3 on"},
      {{"--chars", "Ж"}, "the selection holds U+0416, past 127: an output indexed by a byte gives it a code only "
                         "through --charset NAME"},
      {{"--codes", "0x80-0xFF", "--charset", "KOI8-R"}, "f.chr: the selection leaves no glyph: the font has none "
                                                        "of U+0080-U+00FF"},
  };
  for (const auto& [options, message] : cases) {
    std::vector<std::string> words = {"transform", font, "-o", out, "flip-h"};
    words.insert(words.end(), options.begin(), options.end());
    if (options[0] == "--codes" && options.size() > 2) words = {"to-bdf", font, "-o", out, options[0], options[1],
                                                                options[2], options[3]};
    const RunResult run = Convert(words);
    EXPECT_EQ(run.status, 2) << options[1];
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_FALSE(Exists(out)) << options[1];
  }
}

// CP437 as the IBM PC has it: to-psf's table, read by kbd's psfgettable, puts
// the pictures at 0x01..0x1F and the house at 0x7F, and render draws them.
TEST(ConvertCharacters, Cp437sPicturesGoIntoAConsoleFontsTableAndAreDrawnFromTheirCodes) {
  if (!ToolExists("psfgettable")) GTEST_SKIP() << "psfgettable is missing (kbd)";
  TempDir dir;
  const std::string font = RandomFont(74);
  ASSERT_TRUE(WriteWholeFile(dir / "f.chr", font));
  ASSERT_EQ(Convert({"to-psf", dir / "f.chr", "-o", dir / "f.psf", "--charset", "IBM437"}).status, 0);
  const RunResult table = RunTool({"psfgettable", dir / "f.psf", "-"});
  ASSERT_EQ(table.status, 0) << table.err;
  for (const char* line : {"\n0x001\tU+263a\n", "\n0x003\tU+2665\n", "\n0x01f\tU+25bc\n", "\n0x07f\tU+2302\n",
                           "\n0x041\tU+0041\n"})
    EXPECT_NE(table.out.find(line), std::string::npos) << line << " in\n" << table.out;

  const RunResult run = Convert({"render", dir / "f.chr", "-o", dir / "t.png", "--charset", "CP437", "--text", "☺♥⌂"});
  ASSERT_EQ(run.status, 0) << run.err;
  RgbImage image;
  ASSERT_TRUE(LoadPng(dir / "t.png", image));
  ASSERT_EQ(image.width, 24);
  int wrong = 0;
  const int codes[] = {0x01, 0x03, 0x7F};
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + 8 * i + x) * 3];
        const bool on = (p[0] | p[1] << 8 | p[2] << 16) == kPixelOnColour;
        wrong += on != ((static_cast<unsigned char>(font[8 * codes[i] + x]) >> y & 1) != 0);
      }
  EXPECT_EQ(wrong, 0);
}

// kMicroPythonWriter's screen (MONO_HLSB) in hexadecimal, then single glyphs' cells.
const std::string kWriterScript = std::string(kMicroPythonWriter) +
    "import binascii, font\n"
    "def shown(text, width):\n"
    "    pixels = bytearray((width + 7) // 8 * font.height())\n"
    "    Writer(framebuf.FrameBuffer(pixels, width, font.height(), framebuf.MONO_HLSB), font).printstring(text)\n"
    "    return binascii.hexlify(pixels).decode()\n"
    "print(shown(TEXT, WIDTH))\n"
    "for ch in ('Ж', '€', '?'):\n"
    "    print(shown(ch, font.get_ch(ch)[2]))\n"
    "print(font.min_ch(), font.max_ch(), font.height(), font.max_width(), font.monospaced())\n";

// The bytes in lower-case hexadecimal, as binascii.hexlify gives them.
std::string Hex(const std::string& bytes) {
  std::string hex;
  for (char c : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
    hex += two;
  }
  return hex;
}

// `text` drawn by the pen as kWriterScript's screen is, from 8 x 8 glyphs of
// two font files by the codes each character has.
std::string ShownText(const std::string& lower, const std::string& upper, const std::string& codes) {
  const size_t width = 8 * codes.size(), row = (width + 7) / 8;
  std::string pixels(row * 8, '\0');
  for (size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<unsigned char>(codes[i]);
    const std::string& sheet = code < 128 ? lower : upper;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (static_cast<unsigned char>(sheet[8 * (code % 128) + static_cast<size_t>(x)]) >> y & 1)
          pixels[static_cast<size_t>(y) * row + i] = static_cast<char>(pixels[static_cast<size_t>(y) * row + i] | 0x80 >> x);
  }
  return Hex(pixels);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ConvertCharacters, AKoi8rModuleGivesGetChOfZheTheGlyphOfItsCodeAndWriterPrintsRussian) {
  const std::string psf = "/usr/share/consolefonts/CyrKoi-VGA8.psf.gz";
  if (!std::filesystem::exists(psf)) GTEST_SKIP() << psf << " is missing (console-setup-linux)";
  if (!MicroPythonInstalled()) GTEST_SKIP() << "MicroPython is not installed: make test installs it";
  TempDir dir;
  ASSERT_EQ(Convert({"from-psf", psf, "-o", dir / "low.chr", "--upper-out", dir / "up.chr", "--by-character",
                     "--charset", "KOI8-R"}).status, 0);
  const std::string lower = ReadWholeFile(dir / "low.chr"), upper = ReadWholeFile(dir / "up.chr");
  const std::string text = "Привет, мир";
  const std::string codes = RunTool({"iconv", "-f", "UTF-8", "-t", "KOI8-R"}, text).out;
  ASSERT_EQ(codes.size(), 11u);
  std::string script = kWriterScript;
  script.replace(script.find("TEXT"), 4, "'" + text + "'");
  script.replace(script.find("WIDTH"), 5, std::to_string(8 * codes.size()));
  ASSERT_TRUE(WriteWholeFile(dir / "writer.py", script));
  for (const char* layout : {"columns", "rows", "rows-lsb"}) {
    SCOPED_TRACE(layout);
    const RunResult exported = Convert({"export", dir / "low.chr", "--upper", dir / "up.chr", "--charset", "KOI8-R",
                                        "--format", "micropython", "--layout", layout, "-o", dir / "font.py"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string header = " by character, ascent 7, layout " + std::string(layout) + "; code page KOI8-R; written";
    EXPECT_NE(ReadWholeFile(dir / "font.py").find(header), std::string::npos);
    const RunResult run = RunMicroPython(dir / "font.py", dir / "writer.py");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], ShownText(lower, upper, codes));
    EXPECT_EQ(lines[1], ShownText(lower, upper, "\xF6"));  // Ж is KOI8-R's 0xF6
    EXPECT_EQ(lines[2], ShownText(lower, upper, "?"));      // € is not in KOI8-R: the glyph of '?'
    EXPECT_EQ(lines[3], ShownText(lower, upper, "?"));
    EXPECT_EQ(lines[4], "0 9632 8 8 True");  // U+0000 to U+25A0, KOI8-R's highest
    // info names the options that read it, and import and check read it back with them.
    const RunResult info = Convert({"info", dir / "font.py"});
    EXPECT_NE(info.out.find("--format micropython --range 0-255"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find(" --charset KOI8-R --upper-out UP.chr"), std::string::npos) << info.out;
    ASSERT_EQ(Convert({"import", dir / "font.py", "-o", dir / "l.chr", "--upper-out", dir / "u.chr", "--charset",
                       "KOI8-R", "--format", "micropython", "--layout", layout}).status, 0);
    EXPECT_EQ(ReadWholeFile(dir / "u.chr"), upper);
    EXPECT_EQ(ReadWholeFile(dir / "l.chr"), lower);
  }
}

TEST(ConvertCharacters, CAndGfxExportsNameTheirCodePageAndReadBack) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "low.chr", RandomFont(75)) && WriteWholeFile(dir / "up.chr", RandomFont(76)));
  for (const char* format : {"c", "gfx", "h", "u8x8"}) {
    const RunResult exported = Convert({"export", dir / "low.chr", "--upper", dir / "up.chr", "--charset", "CP1251",
                                        "--format", format, "--range", "0xC0-0xFF", "-o", dir / "f.h"});
    ASSERT_EQ(exported.status, 0) << format << ": " << exported.err;
    const std::string text = ReadWholeFile(dir / "f.h");
    EXPECT_NE(text.substr(0, text.find('\n')).find("; code page CP1251; written by glimmerdot-convert. */"),
              std::string::npos) << format << ": " << text.substr(0, 200);
    if (std::string(format) == "h") continue;
    EXPECT_EQ(Convert({"check", dir / "low.chr", dir / "f.h", "--upper", dir / "up.chr", "--charset", "CP1251",
                       "--format", format, "--range", "0xC0-0xFF"}).status, 0) << format;
  }
  // Without --charset the header is as ever.
  const RunResult plain = Convert({"export", dir / "low.chr", "--format", "c"});
  EXPECT_TRUE(plain.out.starts_with("/* font: 8 x 8 pixel glyphs 0 to 127, 8 bytes each, layout columns; written by "
                                    "glimmerdot-convert. */\n")) << plain.out.substr(0, 120);
}

// 256 glyphs from every source. from-font of an X11 font through FreeType,
// codes 128..255 by KOI8-R, gives what from-bdf gives of the BDF that
// pcf2bdf makes of the same file.
TEST(ConvertCharacters, FromFontOfAPcfInKoi8rEqualsFromBdfOfPcf2bdfsBdf) {
  const std::string pcf = "/usr/share/fonts/X11/misc/5x8.pcf.gz";
  if (!std::filesystem::exists(pcf) || !ToolExists("pcf2bdf")) GTEST_SKIP() << "xfonts-base or pcf2bdf is missing";
  TempDir dir;
  ASSERT_EQ(RunTool({"pcf2bdf", "-o", dir / "5x8.bdf", pcf}).status, 0);
  for (const char* place : {"top", "baseline"}) {
    const RunResult font = Convert({"from-font", pcf, "-o", dir / "f.chr", "--upper-out", dir / "fu.chr", "--charset",
                                    "KOI8-R", "--place", place});
    ASSERT_EQ(font.status, 0) << font.err;
    EXPECT_EQ(font.err, "note: " + pcf + ": missing: 0x01-0x1F (U+0001-U+001F), 0x7F (U+007F) (left empty)\n");
    const RunResult bdf = Convert({"from-bdf", dir / "5x8.bdf", "-o", dir / "b.chr", "--upper-out", dir / "bu.chr",
                                   "--charset", "KOI8-R", "--place", place});
    ASSERT_EQ(bdf.status, 0) << bdf.err;
    EXPECT_EQ(ReadWholeFile(dir / "f.chr"), ReadWholeFile(dir / "b.chr")) << place;
    EXPECT_EQ(ReadWholeFile(dir / "fu.chr"), ReadWholeFile(dir / "bu.chr")) << place;
    EXPECT_NE(ReadWholeFile(dir / "fu.chr"), std::string(1024, '\0'));
  }
}

// SDL2_gfx draws each of the 256 glyphs of its own font with its own
// character drawing; each is printed as 8 rows of '#' and '.'.
const char kSdlGfxGlyphs[] = R"(#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>
#include <stdio.h>
int main(void) {
  SDL_Surface* cell = SDL_CreateRGBSurface(0, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_Renderer* pen = cell ? SDL_CreateSoftwareRenderer(cell) : NULL;
  if (!pen) return 1;
  for (int code = 0; code < 256; ++code) {
    SDL_SetRenderDrawColor(pen, 255, 255, 255, 255);
    SDL_RenderClear(pen);
    characterRGBA(pen, 0, 0, (char)code, 0, 0, 0, 255);
    SDL_RenderPresent(pen);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        putchar((((const Uint32*)((const Uint8*)cell->pixels + y * cell->pitch))[x] & 0xFFFFFF) ? '.' : '#');
  }
  return 0;
})";

TEST(ConvertCharacters, SdlGfxsTwoHundredFiftySixGlyphsComeThroughFromTableWithTheUpperSheet) {
  const std::string header = "/usr/include/SDL2/SDL2_gfxPrimitives_font.h";
  if (!std::filesystem::exists(header) || !ToolExists("cc")) GTEST_SKIP() << "libsdl2-gfx-dev or cc is missing";
  TempDir dir;
  const RunResult read = Convert({"from-table", header, "-o", dir / "l.chr", "--upper-out", dir / "u.chr", "--layout",
                                  "rows", "--array", "gfxPrimitivesFontdata"});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.err, "");
  ASSERT_TRUE(WriteWholeFile(dir / "draw.c", kSdlGfxGlyphs));
  ASSERT_EQ(RunTool({"sh", "-c", "cc \"$0\" -o \"$1\" $(pkg-config --cflags --libs SDL2_gfx)", dir / "draw.c",
                     dir / "draw"}).status, 0);
  const RunResult drawn = RunTool({dir / "draw"}, "", "", {"SDL_VIDEODRIVER=dummy"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  ASSERT_EQ(drawn.out.size(), 256u * 64u);
  const std::string lower = ReadWholeFile(dir / "l.chr"), upper = ReadWholeFile(dir / "u.chr");
  int wrong = 0, upper_ink = 0;
  for (size_t code = 0; code < 256; ++code) {
    const std::string& sheet = code < 128 ? lower : upper;
    for (size_t y = 0; y < 8; ++y)
      for (size_t x = 0; x < 8; ++x) {
        const bool on = static_cast<unsigned char>(sheet[8 * (code % 128) + x]) >> y & 1;
        wrong += on != (drawn.out[64 * code + 8 * y + x] == '#');
        upper_ink += code >= 128 && on;
      }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(upper_ink, 500);
  // --first 128 puts a table's glyphs in the upper sheet alone.
  const RunResult upper_only = Convert({"from-table", header, "-o", dir / "l2.chr", "--upper-out", dir / "u2.chr",
                                        "--layout", "rows", "--array", "gfxPrimitivesFontdata", "--skip", "1024",
                                        "--first", "128"});
  ASSERT_EQ(upper_only.status, 0) << upper_only.err;
  EXPECT_EQ(ReadWholeFile(dir / "u2.chr"), upper);
  EXPECT_EQ(ReadWholeFile(dir / "l2.chr"), std::string(1024, '\0'));
}

// The glyphs of `wanted` characters of a BDF of one FONTBOUNDINGBOX (pcf2bdf's
// of Unifont), each its DWIDTH and its BBX placed on the box's baseline: the
// oracle's own pixels.
Font BdfGlyphsOf(const std::string& bdf, const std::set<long>& wanted) {
  std::istringstream lines(bdf);
  Font font;
  int box_y = 0;
  font.own_advances = true;
  Glyph glyph;
  int box[4] = {0, 0, 0, 0}, row = -1;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "FONTBOUNDINGBOX") {
      words >> font.cell.width >> font.cell.height >> box[0] >> box_y;
      font.ascent = font.cell.height + box_y;
    } else if (key == "ENCODING") {
      long encoding = 0;
      words >> encoding;
      glyph = EmptyGlyph(font.cell, static_cast<int64_t>(font.glyphs.size()));
      if (wanted.count(encoding) != 0) glyph.characters = {static_cast<uint32_t>(encoding)};
    } else if (key == "DWIDTH") {
      words >> glyph.advance;
    } else if (key == "BBX") {
      words >> box[0] >> box[1] >> box[2] >> box[3];
    } else if (key == "BITMAP") {
      row = 0;
    } else if (key == "ENDCHAR") {
      if (!glyph.characters.empty()) font.glyphs.push_back(glyph);
      row = -1;
    } else if (row >= 0 && !glyph.characters.empty()) {
      const unsigned long bits = std::stoul(key, nullptr, 16);
      const int y = font.ascent - (box[3] + box[1]) + row++, digits = static_cast<int>(key.size()) * 4;
      for (int x = 0; x < box[0]; ++x)
        if (bits >> (digits - 1 - x) & 1) SetGlyphPixel(font, glyph, box[2] + x, y, true);
    }
  }
  return font;
}

// What kWriterScript's screen shows of `text` in that font: each glyph
// at the pen, which moves on by its advance.
std::string ShownInFont(const Font& font, const std::vector<uint32_t>& text) {
  const std::vector<CharacterGlyph> index = CharacterIndex(font);
  int width = 0;
  for (uint32_t c : text) width += GlyphOfCharacter(index, c)->advance;
  const size_t row = static_cast<size_t>(width + 7) / 8;
  std::string pixels(row * static_cast<size_t>(font.cell.height), '\0');
  int pen = 0;
  for (uint32_t c : text) {
    const Glyph& glyph = *GlyphOfCharacter(index, c);
    for (int y = 0; y < font.cell.height; ++y)
      for (int x = 0; x < std::min(glyph.advance, font.cell.width); ++x)
        if (GlyphPixel(font, glyph, x, y)) {
          char& byte = pixels[static_cast<size_t>(y) * row + static_cast<size_t>(pen + x) / 8];
          byte = static_cast<char>(byte | 0x80 >> ((pen + x) % 8));
        }
    pen += glyph.advance;
  }
  return Hex(pixels);
}

// Unifont's glyphs are 8 or 16 wide in one 16 x 16 cell: a module of a few
// characters beyond 255 gives each its own glyph and width, and Writer
// prints mixed Cyrillic and CJK text by those widths, pcf2bdf's pixels.
TEST(ConvertCharacters, AUnifontSubsetModuleDrawsEachCharacterAtItsOwnWidthInMicroPython) {
  const std::string pcf = "/usr/share/fonts/X11/misc/unifont.pcf.gz";
  if (!std::filesystem::exists(pcf) || !ToolExists("pcf2bdf")) GTEST_SKIP() << "xfonts-unifont or pcf2bdf is missing";
  if (!MicroPythonInstalled()) GTEST_SKIP() << "MicroPython is not installed: make test installs it";
  TempDir dir;
  const RunResult bdf = RunTool({"pcf2bdf", pcf});
  ASSERT_EQ(bdf.status, 0);
  const std::vector<uint32_t> text = {0x41F, 0x440, 0x438, 0x432, 0x435, 0x442, ',', ' ', 0x4F60, 0x597D};
  std::set<long> wanted(text.begin(), text.end());
  wanted.insert('?');
  const Font font = BdfGlyphsOf(bdf.out, wanted);
  ASSERT_EQ(font.glyphs.size(), wanted.size());
  ASSERT_EQ(font.cell, (CellSize{16, 16}));
  std::string script = kWriterScript;
  script.replace(script.find("TEXT"), 4, "'Привет, 你好'");
  script.replace(script.find("WIDTH"), 5, "96");  // six letters, a comma and a space of 8, two of 16
  ASSERT_TRUE(WriteWholeFile(dir / "writer.py", script));
  for (const char* layout : {"columns", "rows", "rows-lsb"}) {
    SCOPED_TRACE(layout);
    const RunResult exported = Convert({"export", pcf, "--format", "micropython", "--layout", layout, "--chars",
                                        "Привет, 你好?", "-o", dir / "font.py"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const RunResult run = RunMicroPython(dir / "font.py", dir / "writer.py");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], ShownInFont(font, text));
    EXPECT_EQ(lines[1], ShownInFont(font, {'?'}));  // Ж is not in the subset: the glyph of '?'
    EXPECT_EQ(lines[2], ShownInFont(font, {'?'}));
    EXPECT_EQ(lines[4], "32 22909 16 16 False");  // ' ' to 好 (U+597D), 16 high, 8 and 16 wide
  }
}

// Subsets of all of Unifont by each option hold exactly the chosen characters
// with Unifont's pixels and advances (pcf2bdf's BDF the oracle, the subset
// back through bdftopcf and pcf2bdf); a console font of U+0400..U+04FF's
// table as psfgettable reads it; mixed widths drawn by render by advance.
TEST(ConvertCharacters, UnifontSubsetsByEveryOptionHoldTheChosenCharactersAsPcf2bdfHasThem) {
  const std::string pcf = "/usr/share/fonts/X11/misc/unifont.pcf.gz";
  if (!std::filesystem::exists(pcf) || !ToolExists("pcf2bdf") || !ToolExists("bdftopcf"))
    GTEST_SKIP() << "xfonts-unifont, pcf2bdf or bdftopcf is missing";
  TempDir dir;
  const RunResult oracle = RunTool({"pcf2bdf", pcf});
  ASSERT_EQ(oracle.status, 0);
  ASSERT_TRUE(WriteWholeFile(dir / "strings.txt", "Привет, 你好\n"));
  const std::set<long> wanted = {0x41F, 0x440, 0x438, 0x432, 0x435, 0x442, ',', ' ', 0x4F60, 0x597D};
  const std::vector<std::vector<std::string>> choices = {
      {"--chars", "Привет, 你好"},
      {"--chars-from", dir / "strings.txt"},
      {"--codes", "0x20,44,U+041F,U+0440,U+0438,U+0432,U+0435,U+0442,U+4F60,U+597D,U+10FFFF"}};
  const Font expected = BdfGlyphsOf(oracle.out, wanted);
  for (const std::vector<std::string>& choice : choices) {
    SCOPED_TRACE(choice[0]);
    std::vector<std::string> words = {"to-bdf", pcf, "-o", dir / "s.bdf"};
    words.insert(words.end(), choice.begin(), choice.end());
    const RunResult run = Convert(words);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, choice[0] == "--codes" ? "note: " + pcf + ": missing: U+10FFFF\n" : "");
    ASSERT_EQ(RunTool({"bdftopcf", "-o", dir / "s.pcf", dir / "s.bdf"}).status, 0);
    const RunResult back = RunTool({"pcf2bdf", dir / "s.pcf"});
    ASSERT_EQ(back.status, 0);
    EXPECT_EQ(BdfEncodings(back.out), wanted);
    const Font got = BdfGlyphsOf(back.out, wanted);
    ASSERT_EQ(got.glyphs.size(), expected.glyphs.size());
    const std::vector<CharacterGlyph> index = CharacterIndex(got);
    for (const CharacterGlyph& entry : CharacterIndex(expected)) {
      const Glyph* glyph = GlyphOfCharacter(index, entry.character);
      ASSERT_NE(glyph, nullptr) << entry.character;
      EXPECT_EQ(glyph->advance, entry.glyph->advance) << entry.character;
      EXPECT_EQ(ShownInFont(got, {entry.character}), ShownInFont(expected, {entry.character})) << entry.character;
    }
  }
  // A console font of the Cyrillic block: its table is the block's characters Unifont has.
  if (ToolExists("psfgettable")) {
    const RunResult psf = Convert({"to-psf", pcf, "-o", dir / "cyr.psf", "--codes", "U+0400-U+04FF"});
    ASSERT_EQ(psf.status, 0) << psf.err;
    const RunResult table = RunTool({"psfgettable", dir / "cyr.psf", "-"});
    ASSERT_EQ(table.status, 0) << table.err;
    std::set<long> listed;
    std::istringstream lines(table.out);
    for (std::string line; std::getline(lines, line);)
      for (size_t at = line.find("U+"); at != std::string::npos; at = line.find("U+", at + 2))
        listed.insert(std::stol(line.substr(at + 2, 4), nullptr, 16));
    std::set<long> block;
    for (long c = 0x400; c <= 0x4FF; ++c) block.insert(c);
    EXPECT_EQ(listed, block);
  }
  // render draws each glyph by its advance: 8 for the Cyrillic, 16 for the CJK.
  ASSERT_EQ(Convert({"render", pcf, "-o", dir / "t.png", "--text", "Привет, 你好"}).status, 0);
  RgbImage image;
  ASSERT_TRUE(LoadPng(dir / "t.png", image));
  ASSERT_EQ(image.width, 96);
  ASSERT_EQ(image.height, 16);
  const std::vector<uint32_t> text = {0x41F, 0x440, 0x438, 0x432, 0x435, 0x442, ',', ' ', 0x4F60, 0x597D};
  std::string rendered(12 * 16, '\0');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 3];
      if ((p[0] | p[1] << 8 | p[2] << 16) == kPixelOnColour)
        rendered[static_cast<size_t>(y) * 12 + static_cast<size_t>(x) / 8] =
            static_cast<char>(rendered[static_cast<size_t>(y) * 12 + static_cast<size_t>(x) / 8] | 0x80 >> (x % 8));
    }
  EXPECT_EQ(Hex(rendered), ShownInFont(expected, text));
}

}  // namespace
