// The exports at any cell W x H: every format that holds the cell reads back
// what it wrote in every layout, each glyph is the codec's bytes in the shape
// the consumers take (a C array of [COUNT][BYTES], assembler lines of 16
// values at most, u8x8's tiles, gfx on the font's baseline), and what a cell
// cannot hold is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/cli/convert_args.h"
#include "convert/exports/export_formats.h"
#include "convert/exports/export_hints.h"
#include "convert/exports/screen_image.h"
#include "font_fixture.h"

namespace {

ExportOptions OptionsOf(const FormatInfo& format, GlyphLayout layout, CellSize cell) {
  ExportOptions options;
  options.layout = TakesLayout(format, layout) ? layout : DefaultLayout(format);
  options.first = 32;
  options.last = 127;
  if (!format.fixed_range.empty()) {
    options.first = 0;
    options.last = 255;
  }
  options.cell = cell;
  return options;
}

// Whether code n has the same pixels in both, the rest of `read`'s cell off.
bool SameGlyph(const Font& font, const Font& read, int n) {
  for (int y = 0; y < read.cell.height; ++y)
    for (int x = 0; x < read.cell.width; ++x) {
      const bool inside = x < font.cell.width && y < font.cell.height;
      if (CodePixel(read, n, x, y) != (inside && CodePixel(font, n, x, y))) return false;
    }
  return true;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// A glyph's pixels from rows of '#' and '.'.
Font PictureFont(CellSize cell, int code, const std::vector<std::string>& rows) {
  Font font = EmptyFont(cell, code, code);
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
      SetGlyphPixel(font, font.glyphs[0], x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#');
  return font;
}

}  // namespace

TEST(AnyCellExport, EveryFormatReadsBackWhatItWroteAtEveryCellAndLayout) {
  const CellSize cells[] = {{8, 16}, {12, 24}, {16, 32}, {5, 7}, {1, 1}, {9, 15}, {8, 8}};
  unsigned seed = 1;
  for (const CellSize cell : cells)
    for (const FormatInfo& format : ExportFormats()) {
      if (!format.glyphs) continue;
      for (const LayoutInfo& layout : GlyphLayouts()) {
        if (!TakesLayout(format, layout.layout) || !HoldsCell(format, cell, layout.layout)) continue;
        SCOPED_TRACE(std::string(format.name) + " " + std::string(layout.name) + " " + CellWords(cell));
        ExportOptions options = OptionsOf(format, layout.layout, cell);
        Font font = RandomCellFont(cell, options.first, options.last, seed++);
        if (format.name == "glcdfont")  // five columns of ink
          for (Glyph& glyph : font.glyphs)
            for (int y = 0; y < cell.height; ++y)
              for (int x = 5; x < cell.width; ++x) SetGlyphPixel(font, glyph, x, y, false);
        for (const bool named : {false, true}) {
          options.name = named ? "glyphs" : "";
          options.comments = named;
          ASSERT_TRUE(UnwritableGlyphs(format, font, options).empty());
          const std::string text = WriteExport(format, font, options);
          Font read;
          ExportParseError error;
          ASSERT_TRUE(ReadExport(format, text, options, read, error)) << DescribeExportError(error);
          for (int n = options.first; n <= options.last; ++n) ASSERT_TRUE(SameGlyph(font, read, n)) << n;
          // The cell the text states is the one it was written in: a C or
          // gfx text always, an assembler table with its name.
          const std::optional<CellSize> stated = StatedCell(text);
          const bool states = format.text && (format.dialect.directive.empty() || named) && cell != CellSize{};
          // lvgl's first line states it in that format's own words.
          if (states && format.name != "glcdfont" && format.name != "lvgl") {
            ASSERT_TRUE(stated.has_value());
            EXPECT_EQ(stated->width, cell.width);
            EXPECT_EQ(stated->height, cell.height);
          }
        }
      }
    }
}

// The codec's byte order at 8 x 16, as the manual draws it: a pixel at the
// top left, one at (3, 9) and one at the bottom right.
TEST(AnyCellExport, An8x16GlyphIsTheCodecsBytesInTheCArray) {
  const Font font = PictureFont({8, 16}, 65, {"#.......", "", "", "", "", "", "", "", "", "...#....", "", "", "", "",
                                               "", ".......#"});
  struct Case {
    GlyphLayout layout;
    const char* row;
  };
  const Case cases[] = {
      {GlyphLayout::kColumns, "  { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
                              "0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x80 },\n"},
      {GlyphLayout::kColumnsMsb, "  { 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
                                 "0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x01 },\n"},
      {GlyphLayout::kRows, "  { 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
                           "0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01 },\n"},
      {GlyphLayout::kRowsLsb, "  { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
                              "0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80 },\n"},
  };
  for (const Case& c : cases) {
    ExportOptions options;
    options.layout = c.layout;
    options.first = options.last = 65;
    const std::string text = WriteExport(*FindFormat("c"), font, options);
    EXPECT_TRUE(text.starts_with("/* font: 8 x 16 pixel glyphs 65 to 65, 16 bytes each, layout " +
                                 std::string(LayoutName(c.layout)) + ";"))
        << text;
    EXPECT_NE(text.find("#define FONT_FIRST 65\n#define FONT_COUNT 1\n#define FONT_WIDTH 8\n#define FONT_HEIGHT 16\n"),
              std::string::npos);
    EXPECT_NE(text.find("const uint8_t FONT_STORAGE font[1][16] = {\n" + std::string(c.row) + "};\n"),
              std::string::npos)
        << text;
  }
}

TEST(AnyCellExport, TheShapeOfEachFormatFollowsTheCell) {
  struct Case {
    const char* format;
    GlyphLayout layout;
    CellSize cell;
    std::vector<std::string> holds;  // substrings of the export of glyphs 32..127
  };
  const Case cases[] = {
      {"c", GlyphLayout::kColumns, {12, 24}, {"font[96][36] = {", "12 x 24 pixel glyphs 32 to 127, 36 bytes each"}},
      {"c", GlyphLayout::kRows, {12, 24}, {"font[96][48] = {", "#define FONT_WIDTH 12\n#define FONT_HEIGHT 24\n"}},
      {"h", GlyphLayout::kRows, {12, 24},
       {"extern const uint8_t FONT_STORAGE font[96][48];", "#define FONT_HEIGHT 24\n",
        "C array of 12 x 24 pixel glyphs 32 to 127"}},
      {"u8x8", GlyphLayout::kColumns, {8, 16},
       {"font[1540] = {\n  0x20, 0x7F, 0x01, 0x02, /* first code, last code, tile width, tile height */\n",
        "then 8 bytes a tile, layout columns, 1 x 2 tiles a glyph;"}},
      {"u8x8", GlyphLayout::kColumns, {12, 24}, {"0x20, 0x7F, 0x02, 0x03, /*", "font[4612]"}},
      {"gfx", GlyphLayout::kRows, {12, 24}, {"Glyphs, 32, 127, 24};\n", "12 x 24 pixel glyphs 32 to 127 as a GFXfont"}},
      {"dt", GlyphLayout::kRows, {16, 32}, {}},
      {"bin", GlyphLayout::kColumns, {12, 24}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + CellWords(c.cell));
    const FormatInfo& format = *FindFormat(c.format);
    ExportOptions options;
    options.layout = c.layout;
    options.first = 32;
    options.last = 127;
    options.name = format.text ? "font" : "";
    const Font font = RandomCellFont(c.cell, 32, 127, 7);
    const std::string text = WriteExport(format, font, options);
    for (const std::string& part : c.holds) EXPECT_NE(text.find(part), std::string::npos) << part;
    if (!format.text) {
      EXPECT_EQ(text.size(), 96u * BitmapBytes(c.layout, c.cell.width, c.cell.height));
      EXPECT_EQ(std::vector<uint8_t>(text.begin() + 36, text.begin() + 72), GlyphToBytes(font, font.glyphs[1], c.layout));
    }
  }
}

// 64 bytes a glyph: four lines of 16 values for each directive of several
// values, 64 one-value lines for retlw, the comment on the glyph's last line,
// and the cell's constants beside the others.
TEST(AnyCellExport, AnAssemblerGlyphOfMoreThan16BytesTakesSeveralLines) {
  const Font font = RandomCellFont({16, 32}, 65, 66, 3);
  ExportOptions options;
  options.layout = GlyphLayout::kRows;
  options.first = 65;
  options.last = 66;
  options.name = "big";
  options.comments = true;
  for (const char* name : {"dt", "db", "gas", "avra", "ca65", "intel", "retlw"}) {
    SCOPED_TRACE(name);
    const FormatInfo& format = *FindFormat(name);
    const std::string text = WriteExport(format, font, options);
    const size_t per_line = format.name == "retlw" ? 1 : 16;
    EXPECT_EQ(Count(text, std::string(format.dialect.directive)), 2 * 64 / per_line);
    // Glyph 65's comment ends its last line.
    const std::string before_comment = text.substr(0, text.find("0x41 'A'"));
    EXPECT_EQ(Count(before_comment, std::string(format.dialect.directive)), 64 / per_line);
    for (size_t at = text.find(format.dialect.directive); at != std::string::npos;
         at = text.find(format.dialect.directive, at + 1)) {
      const std::string line = text.substr(at, text.find('\n', at) - at);
      const std::string values = line.substr(0, line.find(format.dialect.comment_open));
      EXPECT_EQ(static_cast<size_t>(std::count(values.begin(), values.end(), ',')), per_line - 1) << line;
    }
    EXPECT_NE(text.find("BIG_WIDTH"), std::string::npos);
    EXPECT_NE(text.find("BIG_HEIGHT"), std::string::npos);
    EXPECT_NE(text.find("BIG_COUNT"), std::string::npos);
  }
}

TEST(AnyCellExport, BytesWithABitBeyondTheCellAreRefused) {
  ExportOptions options;
  options.layout = GlyphLayout::kRows;
  options.first = options.last = 65;
  options.cell = {12, 2};
  // Row 0's second byte holds pixels 8 to 11 in its bits 7 to 4; bit 0 is pixel 15.
  Font read;
  ExportParseError error;
  EXPECT_TRUE(ReadExport(*FindFormat("bin"), std::string("\x00\xF0\x00\x00", 4), options, read, error));
  EXPECT_FALSE(ReadExport(*FindFormat("bin"), std::string("\x00\x01\x00\x00", 4), options, read, error));
  EXPECT_EQ(error.kind, ExportError::kBitOutsideCell);
  EXPECT_EQ(DescribeExportError(error),
            "the glyph at byte 0 has a bit on outside its 12 x 2 cell, which export never sets (is --cell right?)");
  const std::string dt = "  dt  0x00, 0x01, 0x00, 0x00\n";
  EXPECT_FALSE(ReadExport(*FindFormat("dt"), dt, options, read, error));
  EXPECT_EQ(DescribeExportError(error), "1:1: the glyph that starts here has a bit on outside its 12 x 2 cell, "
                                        "which export never sets (is --cell right?)");
}

TEST(AnyCellExport, GfxStandsOnTheFontsBaselineAndAdvancesByItsOwnAdvances) {
  // A 12 x 24 cell whose baseline lies under row 17; the glyph's ink is
  // rows 3..20, columns 2..5, and it advances 11.
  Font font = PictureFont({12, 24}, 65, {"", "", "", "..#.........", "", "", "", "", "", "", "", "", "", "", "", "",
                                          "", "", "", "", ".....#"});
  font.ascent = 18;
  font.own_advances = true;
  font.glyphs[0].advance = 11;
  const FormatInfo& gfx = *FindFormat("gfx");
  ExportOptions options;
  options.layout = GlyphLayout::kRows;
  options.first = options.last = 65;
  options.cell = font.cell;
  const std::string text = WriteExport(gfx, font, options);
  EXPECT_TRUE(text.starts_with("/* font: 12 x 24 pixel glyphs 65 to 65 as a GFXfont, each cut to its ink, ascent 18, "
                               "the font's own advances;"))
      << text;
  EXPECT_NE(text.find("  { 0, 4, 18, 11, 2, -15 },\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Glyphs, 65, 65, 24};\n"), std::string::npos);
  Font read;
  ExportParseError error;
  ASSERT_TRUE(ReadExport(gfx, text, options, read, error)) << DescribeExportError(error);
  EXPECT_EQ(read.ascent, 18);
  EXPECT_TRUE(read.own_advances);
  EXPECT_EQ(read.glyphs[0].advance, 11);
  EXPECT_EQ(read.glyphs[0].pixels, font.glyphs[0].pixels);
  // --spacing (or --space-width) and --monospace override the font's advances.
  options.ink_advances = true;
  options.spacing = 2;
  EXPECT_NE(WriteExport(gfx, font, options).find("  { 0, 4, 18, 8, 2, -15 },\n"), std::string::npos);
  options.ink_advances = false;
  options.monospace = true;
  const std::string monospaced = WriteExport(gfx, font, options);
  EXPECT_NE(monospaced.find("  { 0, 4, 18, 12, 2, -15 },\n"), std::string::npos);
  EXPECT_NE(monospaced.find("every advance 12;"), std::string::npos);
  // With the pen at column 3 (ink left of it, as FreeType's 'j' has), the
  // x offset is from the pen, and the text says where the pen stands.
  options.monospace = false;
  font.origin = 3;
  const std::string left = WriteExport(gfx, font, options);
  EXPECT_NE(left.find(", ascent 18, pen at column 3, the font's own advances;"), std::string::npos) << left;
  EXPECT_NE(left.find("  { 0, 4, 18, 11, -1, -15 },\n"), std::string::npos) << left;
  ASSERT_TRUE(ReadExport(gfx, left, options, read, error)) << DescribeExportError(error);
  EXPECT_EQ(read.origin, 3);
  EXPECT_EQ(read.glyphs[0].pixels, font.glyphs[0].pixels);
  EXPECT_TRUE(HeaderOptions(gfx, left, options).has_value());
  // A pen column far beyond any cell, with an x offset that would take it past an int, is no export.
  std::string beyond = left;
  beyond.replace(beyond.find("pen at column 3"), 15, "pen at column 2147483647");
  beyond.replace(beyond.find("  { 0, 4, 18, 11, -1, -15 },"), 28, "  { 0, 4, 18, 11, 1, -15 },");
  EXPECT_FALSE(ReadExport(gfx, beyond, options, read, error));
}

// A MicroPython font has no offsets: a glyph is drawn at its pen and moves
// it on by its width. Ink left of the pen or right of the advance widens the
// glyph instead of being lost.
TEST(AnyCellExport, AMicroPythonGlyphHoldsInkLeftOfItsPenAndRightOfItsAdvance) {
  // The pen at column 1; 'A' advances 2 with ink at columns 0, 1 and 3, 'B' within its advance.
  Font font = PictureFont({5, 3}, 65, {"#....", ".#...", "...#."});
  font.glyphs.push_back(PictureFont({5, 3}, 66, {"", ".##", ""}).glyphs[0]);
  font.origin = 1;
  font.own_advances = true;
  font.glyphs[0].advance = font.glyphs[1].advance = 2;
  const FormatInfo& micropython = *FindFormat("micropython");
  ExportOptions options;
  options.layout = GlyphLayout::kRows;
  options.first = 65;
  options.last = 66;
  options.cell = font.cell;
  Font read;
  ExportParseError error;
  ASSERT_TRUE(ReadExport(micropython, WriteExport(micropython, font, options), options, read, error))
      << DescribeExportError(error);
  ASSERT_EQ(read.glyphs.size(), 2u);
  EXPECT_EQ(read.glyphs[0].advance, 4);  // columns 0..3
  EXPECT_EQ(read.glyphs[1].advance, 2);  // the pen's two columns
  const auto ink = [&](const Glyph& glyph) {
    std::vector<std::pair<int, int>> on;
    for (int y = 0; y < read.cell.height; ++y)
      for (int x = 0; x < read.cell.width; ++x)
        if (GlyphPixel(read, glyph, x, y)) on.emplace_back(x, y);
    return on;
  };
  EXPECT_EQ(ink(read.glyphs[0]), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {3, 2}}));
  EXPECT_EQ(ink(read.glyphs[1]), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
}

TEST(AnyCellExport, WhatAFormatCannotHoldIsRefused) {
  // gfx: xOffset and yOffset are int8_t, xAdvance uint8_t.
  const FormatInfo& gfx = *FindFormat("gfx");
  ExportOptions options;
  options.first = 65;
  options.last = 67;
  Font font = EmptyFont({200, 200}, 65, 67);
  font.ascent = 10;
  SetGlyphPixel(font, font.glyphs[0], 127, 10, true);  // xOffset 127: fits
  SetGlyphPixel(font, font.glyphs[1], 128, 10, true);  // xOffset 128
  SetGlyphPixel(font, font.glyphs[2], 0, 150, true);   // yOffset 140
  EXPECT_EQ(UnwritableGlyphs(gfx, font, options), (std::vector<int>{66, 67}));
  // glcdfont is 5 x 8: a larger cell is refused whole; a micropython module takes any cell.
  EXPECT_FALSE(HoldsCell(*FindFormat("glcdfont"), {8, 16}, GlyphLayout::kColumns));
  EXPECT_FALSE(HoldsCell(*FindFormat("glcdfont"), {9, 8}, GlyphLayout::kColumns));
  EXPECT_TRUE(HoldsCell(*FindFormat("glcdfont"), {5, 8}, GlyphLayout::kColumns));
  EXPECT_TRUE(HoldsCell(*FindFormat("micropython"), {255, 255}, GlyphLayout::kRows));
  EXPECT_TRUE(HoldsCell(*FindFormat("c"), {255, 255}, GlyphLayout::kRows));
  // avra and gpasm's db pad a line of an odd count of bytes: a 5 x 7 glyph
  // is 7 bytes in rows, 5 in columns, 10 in rows at 9 x 5.
  for (const char* name : {"avra", "db"}) {
    EXPECT_FALSE(HoldsCell(*FindFormat(name), {5, 7}, GlyphLayout::kRows)) << name;
    EXPECT_FALSE(HoldsCell(*FindFormat(name), {5, 7}, GlyphLayout::kColumns)) << name;
    EXPECT_TRUE(HoldsCell(*FindFormat(name), {9, 5}, GlyphLayout::kRows)) << name;
  }
  EXPECT_TRUE(HoldsCell(*FindFormat("dt"), {5, 7}, GlyphLayout::kRows));
}

TEST(AnyCellExport, TheScreenImageDrawsAnyFontLineByLine) {
  // An 8 x 16 font whose 'A' is a dot at (1, 2) advancing 5, and whose 'B' is
  // a dot at (0, 15) advancing the cell's width.
  Font font = EmptyFont({8, 16}, 65, 66);
  SetGlyphPixel(font, font.glyphs[0], 1, 2, true);
  font.glyphs[0].advance = 5;
  SetGlyphPixel(font, font.glyphs[1], 0, 15, true);
  const std::vector<std::vector<uint8_t>> lines = {{'A', 'B', 'A'}, {'B'}};
  const ScreenSize size{16, 32};
  const std::string image = DrawScreen(font, lines, size, GlyphLayout::kRows);
  std::vector<std::pair<int, int>> on;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      const BitPlace place = PixelPlace(GlyphLayout::kRows, size.width, x, y);
      if ((static_cast<uint8_t>(image[place.byte]) >> place.bit & 1) != 0) on.emplace_back(x, y);
    }
  EXPECT_EQ(on, (std::vector<std::pair<int, int>>{{1, 2}, {14, 2}, {5, 15}, {0, 31}}));
}

TEST(AnyCellExport, TheCellOfACommandLineIsWxHOfOneTo255) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"import", "a.c", "-o", "a.chr", "--cell", "8"},
       "--cell takes WxH, a glyph's width and height in pixels, each from 1 to 255 (8x16), not '8'"},
      {{"check", "a.chr", "a.c", "--cell", "0x16"},
       "--cell takes WxH, a glyph's width and height in pixels, each from 1 to 255 (8x16), not '0x16'"},
      {{"check", "a.chr", "a.c", "--cell", "8x256"},
       "--cell takes WxH, a glyph's width and height in pixels, each from 1 to 255 (8x16), not '8x256'"},
      {{"from-table", "a.h", "-o", "a.chr", "--layout", "rows", "--cell", "12x24", "--glyph-bytes", "5"},
       "--glyph-bytes does not go with --cell: a glyph of 12 x 24 is the 48 bytes of its layout"},
  };
  for (const auto& [words, message] : cases) {
    ConvertArgs args;
    std::string problem;
    EXPECT_FALSE(ParseConvertArgs(words, args, problem)) << testing::PrintToString(words);
    EXPECT_EQ(problem, message) << testing::PrintToString(words);
  }
  ConvertArgs args;
  std::string problem;
  ASSERT_TRUE(ParseConvertArgs(std::vector<std::string>{"from-table", "a.h", "-o", "a.chr", "--layout", "columns",
                                                        "--cell", "12x24"},
                               args, problem))
      << problem;
  EXPECT_EQ(args.table.cell, (CellSize{12, 24}));
  EXPECT_EQ(args.table.glyph_bytes, 36);
}
