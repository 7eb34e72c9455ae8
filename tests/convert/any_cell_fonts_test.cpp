// Fonts of every cell through the built converter, against the real tools:
// Debian's console fonts of every size to BDF and PSF and back (FreeType
// draws the BDF, bdftopcf compiles it, kbd's psfgettable reads the tables),
// X11's 6x13 and 9x15 read straight from their PCF, and DejaVu Sans Mono at
// 16 pixels as FreeType itself draws it, advances included.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert_run.h"
#include "file_helpers.h"
#include "freetype_font.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const std::string kConsoleFonts = "/usr/share/consolefonts/";
const std::string kMiscFonts = "/usr/share/fonts/X11/misc/";
const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A console font decoded here from the PSF header's published layout (PSF1:
// magic 36 04, mode, height, 8 wide; PSF2: magic, then version, header size,
// flags, glyphs, bytes per glyph, height, width, little-endian), its rows of
// ceil(W/8) bytes, the top bit the leftmost pixel.
struct ConsoleFont {
  int width = 0, height = 0;
  std::vector<std::string> glyphs;  // each glyph's rows
  bool On(size_t glyph, int x, int y) const {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>((width + 7) / 8);
    return (static_cast<uint8_t>(glyphs[glyph][row + static_cast<size_t>(x / 8)]) & (0x80 >> (x % 8))) != 0;
  }
};

uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

ConsoleFont DecodePsf(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  if (bytes.starts_with("\x1f\x8b")) bytes = Gunzipped(path);
  ConsoleFont font;
  size_t offset = 0, count = 0;
  if (bytes.starts_with("\x36\x04")) {
    font.width = 8;
    font.height = static_cast<uint8_t>(bytes[3]);
    count = (bytes[2] & 1) != 0 ? 512 : 256;
    offset = 4;
  } else {
    EXPECT_TRUE(bytes.starts_with("\x72\xb5\x4a\x86")) << path;
    offset = Little32(bytes, 8);
    count = Little32(bytes, 16);
    font.height = static_cast<int>(Little32(bytes, 24));
    font.width = static_cast<int>(Little32(bytes, 28));
  }
  const size_t size = static_cast<size_t>((font.width + 7) / 8 * font.height);
  for (size_t n = 0; n < count; ++n) font.glyphs.push_back(bytes.substr(offset + n * size, size));
  return font;
}

// kbd's psfgettable: the characters of each glyph of the font's table.
std::map<size_t, std::vector<uint32_t>> PsfTable(const std::string& path) {
  const RunResult run = RunTool({"psfgettable", path});
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<size_t, std::vector<uint32_t>> table;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("0x")) continue;
    std::istringstream words(line);
    std::string glyph, character;
    words >> glyph;
    std::vector<uint32_t>& characters = table[std::stoul(glyph, nullptr, 16)];
    while (words >> character)
      if (character.starts_with("U+")) characters.push_back(static_cast<uint32_t>(std::stoul(character.substr(2), nullptr, 16)));
  }
  return table;
}

// The first glyph of each character of a table.
std::map<uint32_t, size_t> GlyphOfCharacter(const std::map<size_t, std::vector<uint32_t>>& table) {
  std::map<uint32_t, size_t> glyph_of;
  for (const auto& [glyph, characters] : table)
    for (uint32_t character : characters) glyph_of.try_emplace(character, glyph);
  return glyph_of;
}


std::set<std::pair<int, int>> InkOf(const ConsoleFont& font, size_t glyph) {
  std::set<std::pair<int, int>> ink;
  for (int y = 0; y < font.height; ++y)
    for (int x = 0; x < font.width; ++x)
      if (font.On(glyph, x, y)) ink.emplace(x, y);
  return ink;
}

TEST(ConvertAnyCell, ConsoleFontsOfEverySizeToBdfAndPsfAndBackKeepEveryCharacter) {
  TempDir dir;
  for (const char* name : {"Lat15-Terminus12x6", "Lat15-Terminus14", "Lat15-Terminus16", "Lat15-Terminus20x10",
                           "Lat15-Terminus24x12", "Lat15-Terminus28x14", "Lat15-Terminus32x16", "Lat15-VGA16",
                           "Lat15-Fixed13"}) {
    SCOPED_TRACE(name);
    const std::string source = kConsoleFonts + name + ".psf.gz";
    ASSERT_TRUE(Exists(source)) << "console-setup-linux is not installed";
    const ConsoleFont console = DecodePsf(source);
    ASSERT_EQ(RunTool({"sh", "-c", "gunzip -c " + source + " >" + (dir / "source.psf")}).status, 0);
    const auto table = PsfTable(dir / "source.psf");
    const auto glyph_of = GlyphOfCharacter(table);
    ASSERT_GT(glyph_of.size(), 256u);

    const std::vector<std::vector<std::string>> commands = {
        {"to-bdf", source, "-o", dir / "font.bdf"},
        {"to-psf", source, "-o", dir / "font.psf"},
        {"to-psf", dir / "font.bdf", "-o", dir / "back.psf.gz"},
    };
    for (const std::vector<std::string>& command : commands) {
      const RunResult run = Convert(command);
      ASSERT_EQ(run.status, 0) << command[1] << ": " << run.err;
      EXPECT_EQ(run.err, "");
    }
    // The BDF: FreeType draws every character as the console font has it, in its cell.
    EXPECT_EQ(RunTool({"bdftopcf", "-o", dir / "font.pcf", dir / "font.bdf"}).status, 0);
    const FreeTypeFont bdf(dir / "font.bdf");
    ASSERT_TRUE(bdf.Opened());
    EXPECT_EQ(bdf.Characters().size(), glyph_of.size());
    for (const auto& [character, glyph] : glyph_of) {
      std::set<std::pair<int, int>> ink;
      int advance = 0;
      ASSERT_TRUE(bdf.Ink(character, ink, advance)) << std::hex << character;
      EXPECT_EQ(ink, InkOf(console, glyph)) << std::hex << "U+" << character;
      EXPECT_EQ(advance, console.width);
    }
    // The PSF of the console font: its glyphs and its table as they were.
    const ConsoleFont copy = DecodePsf(dir / "font.psf");
    EXPECT_EQ(copy.width, console.width);
    EXPECT_EQ(copy.height, console.height);
    EXPECT_EQ(copy.glyphs, console.glyphs);
    EXPECT_EQ(PsfTable(dir / "font.psf"), table);
    // Back from the BDF, and through it again: every character's pixels kept.
    const ConsoleFont back = DecodePsf(dir / "back.psf.gz");
    ASSERT_EQ(RunTool({"sh", "-c", "gunzip -c " + (dir / "back.psf.gz") + " >" + (dir / "back.psf")}).status, 0);
    const auto back_glyph_of = GlyphOfCharacter(PsfTable(dir / "back.psf"));
    EXPECT_EQ(back_glyph_of.size(), glyph_of.size());
    for (const auto& [character, glyph] : glyph_of) {
      ASSERT_TRUE(back_glyph_of.contains(character)) << std::hex << character;
      EXPECT_EQ(InkOf(back, back_glyph_of.at(character)), InkOf(console, glyph)) << std::hex << "U+" << character;
    }
  }
}

// A console font's codes 0..255 for the outputs indexed by code: by position
// (a raw rows export is its glyph table as it stands), or with --by-character
// the glyph of each code's character in a code page, as iconv (beyond CP437's
// pictures) and kbd's psfgettable say.
TEST(ConvertAnyCell, AConsoleFontExportsItsCodesByPositionOrByCharacter) {
  TempDir dir;
  const std::string source = kConsoleFonts + "Lat15-Terminus16.psf.gz";
  const ConsoleFont console = DecodePsf(source);
  const RunResult raw = Convert({"export", source, "--format", "bin", "--layout", "rows", "-o", dir / "rows.bin"});
  ASSERT_EQ(raw.status, 0) << raw.err;
  std::string table;
  for (size_t n = 0; n < 256; ++n) table += console.glyphs[n];
  EXPECT_EQ(ReadWholeFile(dir / "rows.bin"), table);

  const RunResult coded = Convert({"export", source, "--format", "bin", "--layout", "rows", "--by-character",
                                   "--charset", "CP437", "-o", dir / "cp437.bin"});
  ASSERT_EQ(coded.status, 0) << coded.err;
  EXPECT_NE(coded.err.find(", 0xA9 (U+2310), "), std::string::npos) << coded.err;
  std::string codes;
  for (int code = 0; code < 256; ++code) codes += static_cast<char>(code);
  const std::string characters = RunTool({"iconv", "-f", "CP437", "-t", "UTF-32LE"}, codes).out;
  ASSERT_EQ(characters.size(), 1024u);
  ASSERT_EQ(RunTool({"sh", "-c", "gunzip -c " + source + " >" + (dir / "source.psf")}).status, 0);
  const auto glyph_of = GlyphOfCharacter(PsfTable(dir / "source.psf"));
  const std::string exported = ReadWholeFile(dir / "cp437.bin");
  ASSERT_EQ(exported.size(), 256u * 16);
  int found = 0;
  // Codes 0x00..0x1F and 0x7F are CP437's pictures to the converter, controls to iconv.
  for (size_t code = 0x20; code < 256; ++code) {
    if (code == 0x7F) continue;
    const uint32_t character = Little32(characters, 4 * code);
    const std::string want = glyph_of.contains(character) ? console.glyphs[glyph_of.at(character)] : std::string(16, '\0');
    EXPECT_EQ(exported.substr(16 * code, 16), want) << code;
    found += glyph_of.contains(character);
  }
  EXPECT_GT(found, 200);
  // check reads it back the same way, and names the glyphs that differ by position.
  EXPECT_EQ(Convert({"check", source, dir / "cp437.bin", "--format", "bin", "--layout", "rows", "--by-character",
                     "--charset", "CP437"}).status, 0);
  EXPECT_EQ(Convert({"check", source, dir / "cp437.bin", "--format", "bin", "--layout", "rows"}).status, 1);
}

// X11's fonts read straight from their PCF: every character, its pixels
// and its advance as FreeType draws the PCF, in the font's own cell.
TEST(ConvertAnyCell, X11FontsReadStraightFromPcfKeepEveryCharacter) {
  TempDir dir;
  for (const char* name : {"6x13", "9x15"}) {
    SCOPED_TRACE(name);
    const std::string pcf = kMiscFonts + name + ".pcf.gz";
    const RunResult run = Convert({"to-bdf", pcf, "-o", dir / "font.bdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadWholeFile(dir / "font.bdf").find("FONTBOUNDINGBOX " + std::string(name).replace(1, 1, " ")),
              std::string::npos);
    // As a console font: every glyph, more than a console loads, which is said.
    const RunResult psf = Convert({"to-psf", pcf, "-o", dir / "font.psf"});
    EXPECT_EQ(psf.status, 0);
    EXPECT_NE(psf.err.find(" glyphs: the Linux console loads at most 512\n"), std::string::npos) << psf.err;
    const FreeTypeFont original(pcf), written(dir / "font.bdf");
    ASSERT_TRUE(original.Opened() && written.Opened());
    const std::vector<uint32_t> characters = original.Characters();
    EXPECT_GT(characters.size(), 1000u);
    EXPECT_EQ(written.Characters(), characters);
    for (uint32_t character : characters) {
      std::set<std::pair<int, int>> want, got;
      int want_advance = 0, got_advance = 0;
      ASSERT_TRUE(original.Ink(character, want, want_advance));
      ASSERT_TRUE(written.Ink(character, got, got_advance)) << std::hex << character;
      EXPECT_EQ(got, want) << std::hex << "U+" << character;
      EXPECT_EQ(got_advance, want_advance) << std::hex << "U+" << character;
    }
  }
}

// render at any cell: the sheet 16 glyphs across as the editor draws its own
// (each font pixel a 4 x 4 square, glyphs a pixel apart, a margin of 4), and
// text with each glyph's own advance, pixel for pixel what FreeType draws of
// X11's 6x13 at each pen position.
TEST(ConvertAnyCell, RenderDrawsTheSheetAndTextOfAnyCellWithTheGlyphsAdvances) {
  TempDir dir;
  const std::string terminus = kConsoleFonts + "Lat15-Terminus16.psf.gz";
  const ConsoleFont console = DecodePsf(terminus);
  ASSERT_EQ(Convert({"render", terminus, "-o", dir / "sheet.png"}).status, 0);
  RgbImage sheet;
  ASSERT_TRUE(LoadPng(dir / "sheet.png", sheet));
  EXPECT_EQ(sheet.width, 8 + 16 * 33 - 1);
  EXPECT_EQ(sheet.height, 8 + 16 * 65 - 1);
  const auto black = [](const RgbImage& image, int x, int y) {
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  for (size_t glyph : {size_t{'A'}, size_t{'g'}, size_t{200}})
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(black(sheet, 4 + static_cast<int>(glyph % 16) * 33 + 4 * x + 1, 4 + static_cast<int>(glyph / 16) * 65 + 4 * y + 1),
                  console.On(glyph, x, y))
            << glyph << " " << x << "," << y;

  // The text, and a second line of its first two characters; a TrueType
  // font's 'j' has ink left of its pen, over the space before it.
  const std::string text = "Hi, gj\xC3\xA9";  // UTF-8: "Hi, gjé"
  const struct {
    std::string path;
    int ppem;  // 0: its only strike
  } fonts[] = {{kMiscFonts + "6x13.pcf.gz", 0}, {kDejaVuSans, 12}, {kDejaVuSans, 16}};
  for (const auto& [path, ppem] : fonts) {
    SCOPED_TRACE(path + " " + std::to_string(ppem));
    std::vector<std::string> words = {"render", path, "-o", dir / "text.png", "--text", text + "\n" + text.substr(0, 2)};
    if (ppem > 0) words.insert(words.end(), {"--size", std::to_string(ppem)});
    const RunResult run = Convert(words);
    ASSERT_EQ(run.status, 0) << run.err;
    RgbImage image;
    ASSERT_TRUE(LoadPng(dir / "text.png", image));
    const FreeTypeFont font(path, ppem);
    std::set<std::pair<int, int>> want;
    int pen = 0;
    for (uint32_t character : {U'H', U'i', U',', U' ', U'g', U'j', U'\u00E9'}) {
      std::set<std::pair<int, int>> ink;
      int advance = 0;
      ASSERT_TRUE(font.Ink(character, ink, advance));
      for (const auto& [x, y] : ink) want.emplace(pen + x, y);
      pen += advance;
    }
    EXPECT_EQ(image.width, pen);
    EXPECT_EQ(image.height % 2, 0);
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < image.height / 2; ++y)
      for (int x = 0; x < image.width; ++x)
        if (black(image, x, y)) drawn.emplace(x, y);
    EXPECT_EQ(drawn, want);
  }
  // A display's memory image drawn with the console font: 'A' at the top left, rows of 2 bytes.
  const RunResult screen = Convert({"render", terminus, "--screen", "16x16", "--text", "A", "--format", "bin",
                                    "--layout", "rows", "-o", dir / "screen.bin"});
  ASSERT_EQ(screen.status, 0) << screen.err;
  std::string rows;
  for (int y = 0; y < 16; ++y) rows += std::string{console.glyphs['A'][static_cast<size_t>(y)], '\0'};
  EXPECT_EQ(ReadWholeFile(dir / "screen.bin"), rows);
  // A character the font lacks is named; nothing is written.
  const RunResult lacks = Convert({"render", terminus, "-o", dir / "lacks.png", "--text", "\xE2\x9C\x93"});
  EXPECT_EQ(lacks.status, 2);
  EXPECT_EQ(lacks.err, "glimmerdot-convert: --text: character 1, U+2713 '\xE2\x9C\x93', has no glyph in the font\n");
  EXPECT_FALSE(Exists(dir / "lacks.png"));
}

// A TrueType font at 16 pixels: each glyph as FreeType draws it monochrome
// and hinted, at its pen, advancing its hinted advance; the cell is as wide
// as the ink left of a pen and right of it needs, and the glyphs whose ink
// leaves the font's ascent and descent are named, and cut with --clip.
TEST(ConvertAnyCell, ATrueTypeFontAtSixteenPixelsIsWhatFreeTypeDraws) {
  ASSERT_TRUE(Exists(kDejaVuMono)) << "fonts-dejavu-core is not installed";
  const FreeTypeFont outline(kDejaVuMono, 16);
  int left = 0, right = 0;
  for (uint32_t character : outline.Characters()) {
    std::set<std::pair<int, int>> ink;
    int advance = 0;
    ASSERT_TRUE(outline.Ink(character, ink, advance));
    right = std::max(right, advance);
    for (const auto& [x, y] : ink) {
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  }
  ASSERT_LT(left, 0);  // combining marks lie left of their pen
  const std::string cell = std::to_string(right - left) + " x 19 cell";
  TempDir dir;
  const RunResult refused = Convert({"to-bdf", kDejaVuMono, "--size", "16", "-o", dir / "mono.bdf"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("has ink outside the " + cell + " at 16 pixels per em (its outline)"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("--clip keeps what falls inside"), std::string::npos);
  EXPECT_FALSE(Exists(dir / "mono.bdf"));
  const RunResult clipped = Convert({"to-bdf", kDejaVuMono, "--size", "16", "--clip", "-o", dir / "mono.bdf"});
  ASSERT_EQ(clipped.status, 0) << clipped.err;
  EXPECT_NE(clipped.err.find("clipped to the " + cell + " placed at the top, ink cut from "), std::string::npos)
      << clipped.err;

  const FreeTypeFont written(dir / "mono.bdf");
  ASSERT_TRUE(written.Opened());
  int whole = 0;
  for (uint32_t character = 0x20; character < 0x250; ++character) {
    std::set<std::pair<int, int>> want, got;
    int want_advance = 0, got_advance = 0;
    if (!outline.Ink(character, want, want_advance)) continue;
    ASSERT_TRUE(written.Ink(character, got, got_advance)) << std::hex << character;
    EXPECT_EQ(got_advance, want_advance);
    bool inside = true;
    for (const auto& [x, y] : want) inside = inside && y >= 0 && y < 19;
    if (!inside) continue;
    EXPECT_EQ(got, want) << std::hex << "U+" << character;
    ++whole;
  }
  EXPECT_GT(whole, 400);
  // The printable ASCII characters all fit: a text of them needs no --clip.
  const RunResult text = Convert({"render", kDejaVuMono, "--size", "16", "-o", dir / "text.png", "--text", "Hello, World!"});
  EXPECT_EQ(text.status, 0) << text.err;
  RgbImage image;
  ASSERT_TRUE(LoadPng(dir / "text.png", image));
  EXPECT_EQ(image.width, 13 * 10);
  EXPECT_EQ(image.height, 19);
}

// In a --cell of the user's, the pen goes right only as far as leaves room
// for the ink right of a pen: DejaVu Sans has combining marks far left of
// their pens, which put the pen at column 12 of 14 and cut every letter.
TEST(ConvertAnyCell, ATrueTypeFontInAGivenCellKeepsTheLettersThatFitFromThePen) {
  ASSERT_TRUE(Exists(kDejaVuSans)) << "fonts-dejavu-core is not installed";
  TempDir dir;
  const RunResult run =
      Convert({"to-bdf", kDejaVuSans, "--size", "12", "--cell", "14x16", "--clip", "-o", dir / "cell.bdf"});
  ASSERT_EQ(run.status, 0) << run.err;
  const FreeTypeFont outline(kDejaVuSans, 12), written(dir / "cell.bdf");
  ASSERT_TRUE(written.Opened());
  int whole = 0;
  for (uint32_t character = '!'; character <= '~'; ++character) {
    std::set<std::pair<int, int>> want, got;
    int want_advance = 0, got_advance = 0;
    ASSERT_TRUE(outline.Ink(character, want, want_advance));
    ASSERT_TRUE(written.Ink(character, got, got_advance));
    EXPECT_EQ(got_advance, want_advance);
    bool fits = true;  // within the cell with the pen at its left edge
    for (const auto& [x, y] : want) fits = fits && x >= 0 && x < 14 && y >= 0 && y < 16;
    if (!fits) continue;
    EXPECT_EQ(got, want) << static_cast<char>(character);
    ++whole;
  }
  EXPECT_GT(whole, 80);
}

// check of each export of a font whose pen is at column 1 of its cell (DejaVu
// Sans's, for the ink of 'j' left of its pen) when none of the exported
// glyphs has ink left of its pen: LVGL's offsets and a MicroPython module
// hold no pen column, so their reader puts the pen at column 0, and check
// compares each glyph from its pen.
TEST(ConvertAnyCell, CheckPassesOnEachExportOfAFontWithThePenInsideItsCell) {
  ASSERT_TRUE(Exists(kDejaVuSans)) << "fonts-dejavu-core is not installed";
  TempDir dir;
  ASSERT_EQ(Convert({"to-bdf", kDejaVuSans, "--size", "16", "--codes", "32-126", "-o", dir / "ascii.bdf"}).status, 0);
  const RunResult cut = Convert({"to-bdf", dir / "ascii.bdf", "--codes", "65-73", "-o", dir / "a-i.bdf"});
  ASSERT_EQ(cut.status, 0) << cut.err;
  ASSERT_NE(ReadWholeFile(dir / "a-i.bdf").find("\nFONTBOUNDINGBOX 18 19 -1 -4\n"), std::string::npos);
  for (const char* format : {"gfx", "u8g2", "lvgl", "lvgl-bin", "micropython"}) {
    SCOPED_TRACE(format);
    const std::vector<std::string> options = {"--format", format, "--layout", "rows", "--range", "65-73"};
    std::vector<std::string> words = {"export", dir / "a-i.bdf", "-o", dir / "export"};
    words.insert(words.end(), options.begin(), options.end());
    const RunResult exported = Convert(words);
    ASSERT_EQ(exported.status, 0) << exported.err;
    words = {"check", dir / "a-i.bdf", dir / "export"};
    words.insert(words.end(), options.begin(), options.end());
    const RunResult checked = Convert(words);
    EXPECT_EQ(checked.status, 0) << checked.err << checked.out.substr(0, 600);
  }
}

// check of an export against the X11 font it came from, in the formats that
// take a source's own glyphs by character: the font as export takes it
// (u8g2's codes 32..255, every character for the others), and a bolder font
// differs.
TEST(ConvertAnyCell, CheckComparesAnExportByCharacterWithItsOwnSource) {
  const std::string font = kMiscFonts + "6x13.pcf.gz", bold = kMiscFonts + "6x13B.pcf.gz";
  ASSERT_TRUE(Exists(font) && Exists(bold)) << "xfonts-base is not installed";
  TempDir dir;
  for (const char* format : {"u8g2", "micropython", "lvgl"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(Convert({"export", font, "--format", format, "-o", dir / "export"}).status, 0);
    const RunResult same = Convert({"check", font, dir / "export", "--format", format});
    EXPECT_EQ(same.status, 0) << same.err;
    const RunResult differs = Convert({"check", bold, dir / "export", "--format", format});
    EXPECT_EQ(differs.status, 1) << differs.err;
    EXPECT_NE(differs.err.find("glyphs differ"), std::string::npos) << differs.err;
  }
}

// transform of a chosen part of a TrueType font draws only what it needs:
// the chosen characters and those a copy reads (the whole of DejaVu Sans
// has accents above its ascent, which would refuse it).
TEST(ConvertAnyCell, TransformOfChosenCharactersOfATrueTypeFontDrawsOnlyThoseAndWhatItCopies) {
  TempDir dir;
  const RunResult run = Convert({"transform", kDejaVuSans, "--size", "12", "--codes", "97-99", "-o",
                                 dir / "copied.bdf", "copy", "65-67", "97"});
  ASSERT_EQ(run.status, 0) << run.err;
  const FreeTypeFont source(kDejaVuSans, 12), written(dir / "copied.bdf");
  ASSERT_TRUE(written.Opened());
  EXPECT_EQ(written.Characters(), (std::vector<uint32_t>{'a', 'b', 'c'}));
  for (uint32_t c = 0; c < 3; ++c) {
    std::set<std::pair<int, int>> want, got;
    int advance = 0;
    ASSERT_TRUE(source.Ink('A' + c, want, advance));
    ASSERT_TRUE(written.Ink('a' + c, got, advance));
    EXPECT_EQ(got, want) << static_cast<char>('a' + c);
  }
}

// The refusals of a cell that an output cannot hold: exit 2, nothing
// written, the sizes named and the way forward.
TEST(ConvertAnyCell, AnOutputThatCannotHoldTheCellIsRefusedNamingTheWayForward) {
  TempDir dir;
  const std::string terminus = kConsoleFonts + "Lat15-Terminus16.psf.gz";
  const struct {
    std::vector<std::string> words;
    std::string output, message;
  } cases[] = {
      {{"from-psf", terminus, "-o", dir / "out.chr"}, dir / "out.chr",
       "the font's glyphs are 8 x 16 pixels (width x height); a .chr holds 8 x 8 only: name a .psf or .bdf output, or give --cell 8x8 --clip"},
      {{"transform", terminus, "-o", dir / "out.chr", "invert"}, dir / "out.chr",
       "a .chr holds 8 x 8 glyphs, and the font's are 8 x 16: name a .psf or .bdf output, or put them into the cell with --cell 8x8 --clip"},
      {{"to-psf", kConsoleFonts + "Lat15-Terminus20x10.psf.gz", "--psf1", "-o", dir / "out.psf"}, dir / "out.psf",
       "--psf1: PSF1 holds glyphs 8 pixels wide, and these are 10 x 20: write PSF2 (without --psf1), or --cell 8x20 --clip"},
      {{"from-psf", terminus, "--cell", "8x8", "-o", dir / "out.psf"}, dir / "out.psf",
       "has ink outside the 8 x 8 cell placed at the top"},
      {{"transform", terminus, "-o", dir / "out.psf", "--glyphs", "65", "rotate", "90"}, dir / "out.psf",
       "rotate 90 makes the 8 x 16 cell 16 x 8, so it turns every glyph: leave out --glyphs"},
      {{"to-bdf", kDejaVuMono, "--size", "255", "-o", dir / "out.bdf"}, dir / "out.bdf",
       "at 255 pixels per em (its outline) its cell would be 154 x 298 pixels: a cell is 1 to 255 each way; "
       "a smaller --size, or --cell WxH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.output);
    const RunResult run = Convert(c.words);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(Exists(c.output));
  }
  // The ways forward work.
  EXPECT_EQ(Convert({"from-psf", terminus, "--cell", "8x8", "--clip", "-o", dir / "out.chr"}).status, 0);
  EXPECT_EQ(Convert({"transform", terminus, "-o", dir / "turned.psf", "rotate", "90"}).status, 0);
  EXPECT_EQ(DecodePsf(dir / "turned.psf").width, 16);
  EXPECT_EQ(DecodePsf(dir / "turned.psf").height, 8);
  // info names the font's own cell and the command that takes it whole.
  const RunResult info = Convert({"info", terminus});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("\n  in its own cell of 8 x 16 pixels: 256 glyphs, "), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("take it with: glimmerdot-convert to-bdf " + terminus + " -o FONT.bdf\n"), std::string::npos);
}

}  // namespace
