// A TrueType font exported as a GFXfont at 12 and 16 px and drawn by drawing
// code written here from the GFXfont description (the cursor on the
// baseline, each glyph's box at xOffset, yOffset from it, its bits MSB first
// across rows, the cursor moving on by xAdvance): pixel for pixel what
// FreeType draws monochrome and hinted at that size, each glyph at FreeType's
// pen position.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/exports/export_formats.h"
#include "convert_run.h"
#include "run_tool.h"
#include "temp_dir.h"

namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const std::string kText = "Hello, World! gjpqy {AV} 0123";
// The pen starts a little right of the canvas's edge, for ink left of it.
constexpr int kCanvasWidth = 400, kCanvasHeight = 64, kBaseline = 40, kPen = 8;

// The text as FreeType lays it out: each glyph's bitmap at the pen plus its
// bitmap_left, bitmap_top above the baseline, the pen moving on by the hinted
// advance. Rows of '#' and '.', then the pen's last position.
std::string FreeTypeDraws(FT_Face face, const std::string& text) {
  std::vector<std::string> canvas(kCanvasHeight, std::string(kCanvasWidth, '.'));
  long pen = kPen;
  for (unsigned char c : text) {
    EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned column = 0; column < bitmap.width; ++column)
        if ((bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column / 8] >> (7 - column % 8) & 1) != 0)
          canvas[static_cast<size_t>(kBaseline - face->glyph->bitmap_top + static_cast<long>(row))]
                [static_cast<size_t>(pen + face->glyph->bitmap_left + static_cast<long>(column))] = '#';
    pen += face->glyph->advance.x >> 6;
  }
  std::string out;
  for (const std::string& row : canvas) out += row + "\n";
  return out + std::to_string(pen) + "\n";
}

// The font as a FreeType source gives it: a cell that holds every glyph's
// ink, the pen at the column that leaves room for the ink left of it, the
// baseline under the highest ink, each glyph with its hinted advance.
Font FontOfFace(FT_Face face) {
  int left = 0, right = 1, top = 1, bottom = 0;
  for (int c = 32; c < 127; ++c) {
    EXPECT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    const FT_GlyphSlot slot = face->glyph;
    left = std::min(left, slot->bitmap_left);
    right = std::max(right, slot->bitmap_left + static_cast<int>(slot->bitmap.width));
    top = std::max(top, slot->bitmap_top);
    bottom = std::max(bottom, static_cast<int>(slot->bitmap.rows) - slot->bitmap_top);
  }
  Font font = EmptyFont({right - left, top + bottom}, 32, 126);
  font.ascent = top;
  font.origin = -left;
  font.own_advances = true;
  for (Glyph& glyph : font.glyphs) {
    EXPECT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(glyph.code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    glyph.advance = static_cast<int>(face->glyph->advance.x >> 6);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned column = 0; column < bitmap.width; ++column)
        if ((bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column / 8] >> (7 - column % 8) & 1) != 0)
          SetGlyphPixel(font, glyph, font.origin + face->glyph->bitmap_left + static_cast<int>(column),
                        top - face->glyph->bitmap_top + static_cast<int>(row), true);
  }
  return font;
}

const char kGfxDrawing[] = R"(#include <stdint.h>
#include <stdio.h>
typedef struct {
  uint16_t bitmapOffset;
  uint8_t width, height, xAdvance;
  int8_t xOffset, yOffset;
} GFXglyph;
typedef struct {
  uint8_t *bitmap;
  GFXglyph *glyph;
  uint16_t first, last;
  uint8_t yAdvance;
} GFXfont;
#include "font.h"
enum { WIDTH = CANVAS_WIDTH, HEIGHT = CANVAS_HEIGHT };
static char canvas[HEIGHT][WIDTH];
static int draw(const GFXfont* f, int x, int y, unsigned char c) {
  const GFXglyph* g = &f->glyph[c - f->first];
  uint16_t bo = g->bitmapOffset;
  uint8_t bits = 0, bit = 0;
  for (int yy = 0; yy < g->height; ++yy)
    for (int xx = 0; xx < g->width; ++xx) {
      if (!(bit++ & 7)) bits = f->bitmap[bo++];
      if (bits & 0x80) canvas[y + g->yOffset + yy][x + g->xOffset + xx] = '#';
      bits = (uint8_t)(bits << 1);
    }
  return x + g->xAdvance;
}
int main(int argc, char** argv) {
  int x = CANVAS_PEN;
  for (int y = 0; y < HEIGHT; ++y)
    for (int i = 0; i < WIDTH; ++i) canvas[y][i] = '.';
  for (const char* c = argc > 1 ? argv[1] : ""; *c; ++c) x = draw(&font, x, CANVAS_BASELINE, (unsigned char)*c);

  for (int y = 0; y < HEIGHT; ++y) printf("%.*s\n", WIDTH, canvas[y]);
  printf("%d\n%d\n", x, font.yAdvance);
  return 0;
}
)";

// g++ builds the drawing code on the export in `dir`/font.h; its output, or
// why it failed.
std::string DrawnByGfxCode(const TempDir& dir, const std::string& text) {
  if (!WriteWholeFile(dir / "main.cpp", kGfxDrawing)) return "cannot write main.cpp";
  const RunResult built = RunTool({"g++", "-std=c++17", "-Wall", "-Wextra", "-pedantic", "-Werror",
                                   "-DCANVAS_WIDTH=" + std::to_string(kCanvasWidth),
                                   "-DCANVAS_HEIGHT=" + std::to_string(kCanvasHeight),
                                   "-DCANVAS_BASELINE=" + std::to_string(kBaseline),
                                   "-DCANVAS_PEN=" + std::to_string(kPen), "-o", dir / "main", dir / "main.cpp"});
  if (built.status != 0) return "g++: " + built.err;
  return RunTool({dir / "main", text}).out;
}

}  // namespace

// The font as the test makes it from FreeType's glyphs, through the writer.
TEST(AnyCellGfx, AFontOfFreeTypesGlyphsDrawsAsFreeTypeLaysItOut) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, kDejaVuSans.c_str(), 0, &face), 0);
  for (const int px : {12, 16}) {
    SCOPED_TRACE(std::to_string(px) + " px");
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)), 0);
    const Font font = FontOfFace(face);
    ExportOptions options;
    options.layout = GlyphLayout::kRows;
    options.first = 32;
    options.last = 126;
    ASSERT_TRUE(UnwritableGlyphs(*FindFormat("gfx"), font, options).empty());
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "font.h", WriteExport(*FindFormat("gfx"), font, options)));
    EXPECT_EQ(DrawnByGfxCode(dir, kText), FreeTypeDraws(face, kText) + std::to_string(font.cell.height) + "\n");
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// The converter reading the TrueType font itself (export FONT.ttf --size PX
// --format gfx), and the same font gone through a BDF and a u8g2 font on the
// way, which keep each glyph's pen: every route draws as FreeType does.
TEST(AnyCellGfx, ATrueTypeFontExportedAt12And16PixelsDrawsAsFreeTypeLaysItOut) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // The command line that writes the file on the way (after FONT --size PX
  // --codes 32-126 -o FILE), none for the straight one.
  struct Route {
    std::vector<std::string> words;
    std::string file;
  };
  const Route routes[] = {{{}, ""},
                          {{"to-bdf"}, "font.bdf"},
                          {{"from-font"}, "font.bdf"},
                          {{"export", "--format", "u8g2"}, "font.c"}};
  for (const std::string& path : {kDejaVuSans, kDejaVuSansMono, kDejaVuSerif})
    for (const int px : {12, 16}) {
      SCOPED_TRACE(path + " at " + std::to_string(px) + " px");
      FT_Face face;
      ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
      ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)), 0);
      const std::string expected = FreeTypeDraws(face, kText);
      // yAdvance: the face's ascent and descent at the size.
      const FT_Size_Metrics& metrics = face->size->metrics;
      const long line = ((metrics.ascender + 63) >> 6) + ((-metrics.descender + 63) >> 6);
      for (const Route& route : routes) {
        SCOPED_TRACE(route.words.empty() ? "straight" : "through " + route.words[0] + " to " + route.file);
        TempDir dir;
        std::string source = path;
        if (!route.words.empty()) {
          std::vector<std::string> words = route.words;
          words.insert(words.begin() + 1, {path, "--size", std::to_string(px), "--codes", "32-126", "-o", dir / route.file});
          const RunResult run = Convert(words);
          ASSERT_EQ(run.status, 0) << run.err;
          source = dir / route.file;
        }
        std::vector<std::string> words = {"export", source, "--format", "gfx", "-o", dir / "font.h"};
        if (route.words.empty()) words.insert(words.begin() + 2, {"--size", std::to_string(px)});
        const RunResult run = Convert(words);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(DrawnByGfxCode(dir, kText), expected + std::to_string(line) + "\n");
      }
      FT_Done_Face(face);
    }
  FT_Done_FreeType(library);
}
