// glimmerdot-convert as a build script meets it: the built binary run on real
// files, standard input and output, its exit status and its messages.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "convert/fonts/sheet_image.h"
#include "editor/sheet_render.h"
#include "files/code_export.h"
#include "files/font_file.h"
#include "psf_fixture.h"
#include "convert_run.h"
#include "file_helpers.h"
#include "run_tool.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

namespace {

// The lines of a check's output that name a glyph, not its pictures.
std::string GlyphNumbersIn(const std::string& out) {
  std::string numbers;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    if (out.find('(', start) < end) numbers += out.substr(start, end + 1 - start);
  return numbers;
}


// Every pixel of glyphs 0..127 of a font file against an 8 x 8 font's rows.
int WrongPixels(const std::string& font, const std::string& rows) {
  int wrong = 0;
  for (int n = 0; n < 128; ++n)
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y)
        wrong += ((static_cast<uint8_t>(font[8 * n + x]) >> y & 1) != 0) != PsfPixel(rows, 8, n, x, y);
  return wrong;
}

TEST(ConvertExport, WritesWhatTheEditorsExportWritesForTheSameFile) {
  TempDir dir;
  // Shorter and longer files load as in the editor: as far as they go, or 1024 bytes.
  for (size_t size : {1024u, 10u, 0u, 2000u}) {
    const std::string font = PatternBytes(size);
    ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
    const std::string expected = FormatCodeExport(SheetOf(font));

    const RunResult to_stdout = Convert({"export", dir / "font.chr"});
    EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, expected) << size << " bytes";
    // Any other size than 1024 says so in one note.
    const std::map<size_t, std::string> notes = {
        {1024u, ""},
        {10u, " is 10 bytes, not 1024: glyph 1 is cut short, glyphs 2..127 are empty"},
        {0u, " is 0 bytes, not 1024: glyphs 0..127 are empty"},
        {2000u, " is 2000 bytes, not 1024: only its first 1024 are read"}};
    EXPECT_EQ(to_stdout.err, notes.at(size).empty() ? "" : "note: " + (dir / "font.chr") + notes.at(size) + "\n");

    ASSERT_TRUE(WriteWholeFile(dir / "font.txt", std::string(9000, 'x')));  // longer, replaced
    const RunResult to_file = Convert({"export", dir / "font.chr", "-o", dir / "font.txt"});
    EXPECT_EQ(to_file.status, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(ReadWholeFile(dir / "font.txt"), expected) << size << " bytes";

    const RunResult from_stdin = Convert({"export", "-"}, font);
    EXPECT_EQ(from_stdin.status, 0) << from_stdin.err;
    EXPECT_EQ(from_stdin.out, expected) << size << " bytes from standard input";
  }
  // The text itself, independent of the code that formats it: bytes 0, 7, 14, ... at the start.
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", PatternBytes(1024)));
  const RunResult result = Convert({"export", dir / "font.chr"});
  ASSERT_EQ(result.out.size(), 6784u);
  EXPECT_EQ(result.out.substr(0, 53), "  dt  0x00, 0x07, 0x0E, 0x15, 0x1C, 0x23, 0x2A, 0x31\n");
}

TEST(ConvertImport, GivesBackTheIdenticalFont) {
  TempDir dir;
  for (unsigned seed : {1u, 2u, 3u}) {
    const std::string font = RandomFont(seed);
    ASSERT_TRUE(WriteWholeFile(dir / "a.chr", font));
    ASSERT_EQ(Convert({"export", dir / "a.chr", "-o", dir / "a.txt"}).status, 0);
    const RunResult imported = Convert({"import", dir / "a.txt", "-o", dir / "b.chr"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(ReadWholeFile(dir / "b.chr"), font) << "seed " << seed;
  }
  // Standard input to standard output, as in a pipe.
  const RunResult piped = Convert({"import", "-", "-o", "-"}, ReadWholeFile(dir / "a.txt"));
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, RandomFont(3));
}

TEST(ConvertImport, RejectsTextOutOfFormatNamingFileLineAndColumnAndWritesNothing) {
  TempDir dir;
  const std::string good = FormatCodeExport(SheetOf(RandomFont(4)));
  struct Case {
    const char* what;
    size_t at, erase;
    const char* insert;
    const char* where;  // file:line:column
    const char* says;
  };
  const Case cases[] = {
      {"wrong prefix", 53 * 9 + 2, 2, "db", ":10:4:", "expected the line to start with"},
      {"lower-case digit", 53 * 2 + 9, 1, "f", ":3:10:", "lower-case hexadecimal digit 'f'"},
      {"missing value", 53 * 127 + 46, 6, "", ":128:47:", "the line ends after 7 of its 8 values"},
      {"CR", 53 * 0 + 52, 0, "\r", ":1:53:", "carriage return"},
      {"129th line", 6784, 0, "  dt  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00\n", ":129:1:",
       "exactly 128 lines"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    text.replace(c.at, c.erase, c.insert);
    ASSERT_TRUE(WriteWholeFile(dir / "bad.txt", text));
    const RunResult fresh = Convert({"import", dir / "bad.txt", "-o", dir / "new.chr"});
    EXPECT_EQ(fresh.status, 2) << c.what;
    const std::string prefix = "glimmerdot-convert: " + (dir / "bad.txt") + c.where + " ";
    EXPECT_EQ(fresh.err.substr(0, prefix.size()), prefix) << c.what << ": " << fresh.err;
    EXPECT_NE(fresh.err.find(c.says), std::string::npos) << c.what << ": " << fresh.err;
    EXPECT_FALSE(Exists(dir / "new.chr")) << c.what;

    ASSERT_TRUE(WriteWholeFile(dir / "old.chr", "old contents"));
    EXPECT_EQ(Convert({"import", dir / "bad.txt", "-o", dir / "old.chr"}).status, 2) << c.what;
    EXPECT_EQ(ReadWholeFile(dir / "old.chr"), "old contents") << c.what;

    const RunResult piped = Convert({"import", "-", "-o", "-"}, text);
    EXPECT_EQ(piped.status, 2) << c.what;
    EXPECT_EQ(piped.out, "") << c.what;
    EXPECT_EQ(piped.err.rfind(std::string("glimmerdot-convert: (standard input)") + c.where, 0), 0u)
        << c.what << ": " << piped.err;
  }
  EXPECT_EQ(NamesIn(dir.path), (std::vector<std::string>{"bad.txt", "old.chr"}))
      << "a temporary file was left behind";
}

TEST(ConvertCheck, PassesOnAFreshExportAndNamesExactlyTheChangedGlyphs) {
  TempDir dir;
  std::string font = RandomFont(5);
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
  ASSERT_EQ(Convert({"export", dir / "font.chr", "-o", dir / "font.txt"}).status, 0);
  const RunResult fresh = Convert({"check", dir / "font.chr", dir / "font.txt"});
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.out + fresh.err, "");

  // Edit glyphs 3, 16 and 127 of the font; the committed export is now stale.
  font[8 * 3 + 5] ^= 0x10;
  font[8 * 16] ^= 0x01;
  font[8 * 127 + 7] = static_cast<char>(font[8 * 127 + 7] ^ 0x80);
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
  const RunResult stale = Convert({"check", dir / "font.chr", dir / "font.txt"});
  EXPECT_EQ(stale.status, 1);
  EXPECT_EQ(GlyphNumbersIn(stale.out), "3 (0x03)\n16 (0x10)\n127 (0x7F)\n");
  // Each number is followed by the font's picture beside the file's.
  const GlyphSheet now = SheetOf(font), then = SheetOf(RandomFont(5));
  std::string pictures = "font     | file\n";
  for (int n : {3, 16, 127}) {
    pictures += std::to_string(n) + (n == 3 ? " (0x03)\n" : n == 16 ? " (0x10)\n" : " (0x7F)\n");
    for (int y = 0; y < 8; ++y) {
      for (const GlyphSheet* sheet : {&now, &then}) {
        for (int x = 0; x < 8; ++x) pictures += (sheet->bytes[n % 16][n / 16][x] >> y & 1) ? '#' : '.';
        pictures += sheet == &now ? " | " : "\n";
      }
    }
  }
  EXPECT_EQ(stale.out, pictures);
  EXPECT_EQ(stale.err, "glimmerdot-convert: " + (dir / "font.txt") + " does not match " +
                           (dir / "font.chr") + ": 3 glyphs differ\n");

  // Either file may come from standard input.
  EXPECT_EQ(Convert({"check", "-", dir / "font.txt"}, font).out, pictures);
  const RunResult one = Convert({"check", dir / "font.chr", "-"},
                                FormatCodeExport(SheetOf(font.substr(0, 16) + std::string(1008, '\0'))));
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err.find("(standard input) does not match"), 20u) << one.err;

  // An export that is not in the format is bad input, not a difference.
  std::string text = ReadWholeFile(dir / "font.txt");
  text[53 * 4 + 20] = ';';
  ASSERT_TRUE(WriteWholeFile(dir / "font.txt", text));
  const RunResult broken = Convert({"check", dir / "font.chr", dir / "font.txt"});
  EXPECT_EQ(broken.status, 2);
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.err.find(dir / "font.txt" + ":5:21: "), 20u) << broken.err;
}

TEST(ConvertFromPsf, TurnsEightByEightFontsOfBothVersionsIntoFontFiles) {
  TempDir dir;
  const std::string rows = PsfRows(256, 8, 8, 11);
  ASSERT_TRUE(WriteWholeFile(dir / "one.psf", Psf1File(0x02, 8, rows + "unicode table")));
  ASSERT_TRUE(WriteWholeFile(dir / "two.psf", Psf2File(Psf2Header{}, rows)));
  for (const char* name : {"one.psf", "two.psf"}) {
    const RunResult result = Convert({"from-psf", dir / name, "-o", dir / "font.chr"});
    EXPECT_EQ(result.status, 0) << name << ": " << result.err;
    const std::string font = ReadWholeFile(dir / "font.chr");
    ASSERT_EQ(font.size(), 1024u) << name;
    EXPECT_EQ(WrongPixels(font, rows), 0) << name;

    // Compressed, from a file and from standard input, it gives the same font.
    const RunResult gzip = RunTool({"gzip", "-9", "-c", dir / name});
    ASSERT_EQ(gzip.status, 0);
    ASSERT_TRUE(WriteWholeFile(dir / "font.psf.gz", gzip.out));
    EXPECT_EQ(Convert({"from-psf", dir / "font.psf.gz", "-o", dir / "gz.chr"}).status, 0);
    EXPECT_EQ(ReadWholeFile(dir / "gz.chr"), font) << name << " compressed";
    EXPECT_EQ(Convert({"from-psf", "-", "-o", "-"}, gzip.out).out, font) << name << " piped";
  }
}

TEST(ConvertFromPsf, RefusesFontsItCannotConvertAndWritesNothing) {
  TempDir dir;
  Psf2Header wide;
  wide.width = 9;
  wide.glyph_bytes = 16;
  const std::string good = Psf1File(0, 8, PsfRows(256, 8, 8, 12));
  const RunResult gzip = RunTool({"gzip", "-c"}, good);
  ASSERT_EQ(gzip.status, 0);
  const std::pair<std::string, std::string> cases[] = {
      {Psf1File(0, 16, PsfRows(256, 8, 16, 13)), "the font's glyphs are 8 x 16 pixels"},
      {Psf2File(wide, PsfRows(256, 16, 8, 14)), "the font's glyphs are 9 x 8 pixels"},
      {good.substr(0, 1000), "the PSF1 file ends inside its table of 256 glyphs"},
      // (1024 bytes are named a .chr: EachFromCommandNamesTheCommandThatTakesAnotherKindOfFile)
      {std::string(1000, '\0'), "not a console font"},
      {gzip.out.substr(0, gzip.out.size() / 2), "damaged gzip data"},
  };
  for (const auto& [file, says] : cases) {
    ASSERT_TRUE(WriteWholeFile(dir / "bad.psf", file));
    const RunResult result = Convert({"from-psf", dir / "bad.psf", "-o", dir / "font.chr"});
    EXPECT_EQ(result.status, 2) << says;
    EXPECT_EQ(result.err.rfind("glimmerdot-convert: " + (dir / "bad.psf") + ": " + says, 0), 0u)
        << result.err;
    EXPECT_FALSE(Exists(dir / "font.chr")) << says;
  }
  const RunResult missing = Convert({"from-psf", dir / "none.psf", "-o", dir / "font.chr"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "glimmerdot-convert: cannot open " + (dir / "none.psf") +
                             ": No such file or directory\n");
}

// Console fonts that nobody here made: Debian's, fetched as a package.
TEST(ConvertFromPsf, ConvertsDebiansConsoleFontsPixelForPixel) {
  TempDir dir;
  auto download = [&] {
    return RunTool({"apt-get", "download", "-q", "console-setup-linux"}, "", dir.path);
  };
  RunResult fetched = download();
  if (fetched.status != 0 && RunTool({"apt-get", "update", "-qq"}).status == 0) fetched = download();
  if (fetched.status != 0)
    GTEST_SKIP() << "cannot fetch Debian's console-setup-linux package (apt-get download failed: "
                 << fetched.err << ")";
  std::string deb;
  for (const std::string& name : NamesIn(dir.path))
    if (name.ends_with(".deb")) deb = dir / name;
  ASSERT_FALSE(deb.empty());
  ASSERT_EQ(RunTool({"dpkg", "-x", deb, dir / "root"}).status, 0);
  const std::string fonts = dir / "root/usr/share/consolefonts";

  for (const char* name : {"Lat15-VGA8", "CyrKoi-VGA8", "Greek-VGA8"}) {
    const std::string psf_gz = fonts + "/" + name + ".psf.gz";
    const RunResult result = Convert({"from-psf", psf_gz, "-o", dir / "font.chr"});
    ASSERT_EQ(result.status, 0) << name << ": " << result.err;
    const std::string font = ReadWholeFile(dir / "font.chr");
    ASSERT_EQ(font.size(), 1024u);

    // The font's own rows, uncompressed by gzip, behind its 4-byte PSF1 header.
    const std::string psf = Gunzipped(psf_gz);
    ASSERT_GE(psf.size(), 4u + 256 * 8) << name;
    ASSERT_EQ(psf.substr(0, 2), "\x36\x04") << name << " is not PSF1 any more";
    ASSERT_EQ(psf[3], 8) << name << " is not 8 pixels high";
    const std::string rows = psf.substr(4, 128 * 8);
    EXPECT_EQ(WrongPixels(font, rows), 0) << name;
    // 'A' and '0' have pixels, the space none: the glyphs are where they belong.
    EXPECT_NE(rows.substr(8 * 'A', 8), std::string(8, '\0')) << name;
    EXPECT_NE(font.substr(8 * '0', 8), std::string(8, '\0')) << name;
    EXPECT_EQ(font.substr(8 * ' ', 8), std::string(8, '\0')) << name;

    // The uncompressed file gives the same font.
    ASSERT_TRUE(WriteWholeFile(dir / "font.psf", psf));
    EXPECT_EQ(Convert({"from-psf", dir / "font.psf", "-o", "-"}).out, font) << name;
  }
  const RunResult tall = Convert({"from-psf", fonts + "/Lat15-VGA16.psf.gz", "-o", dir / "x.chr"});
  EXPECT_EQ(tall.status, 2);
  EXPECT_NE(tall.err.find("8 x 16 pixels"), std::string::npos) << tall.err;
  EXPECT_FALSE(Exists(dir / "x.chr"));
}

TEST(ConvertRender, DrawsTheSheetAsTheCanvasDoesIntoAPngWithoutADisplay) {
  TempDir dir;
  const std::string font = RandomFont(6);
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
  // The canvas's own image, with no glyph highlighted.
  const std::vector<uint8_t> canvas = RenderCanvasImage(SheetOf(font), -1, -1);

  const RunResult plain = RunTool({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", GLIMMERDOT_CONVERT,
                                   "render", dir / "font.chr", "-o", dir / "sheet.png"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  RgbImage image;
  int channels = 0;
  ASSERT_TRUE(LoadPng(dir / "sheet.png", image, &channels));
  EXPECT_EQ(channels, 3) << "RGB without alpha";
  EXPECT_EQ(image.width, kCanvasWidth);
  EXPECT_EQ(image.height, kCanvasHeight);
  EXPECT_TRUE(image.pixels == canvas) << "the picture is not the canvas image";

  const RunResult scaled = Convert({"render", dir / "font.chr", "-o", dir / "big.png", "--scale", "3"});
  EXPECT_EQ(scaled.status, 0) << scaled.err;
  ASSERT_TRUE(LoadPng(dir / "big.png", image));
  EXPECT_EQ(image.width, 3 * kCanvasWidth);
  EXPECT_EQ(image.height, 3 * kCanvasHeight);
  int wrong = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      wrong += std::memcmp(&image.pixels[(static_cast<size_t>(y) * image.width + x) * 3],
                           &canvas[(static_cast<size_t>(y / 3) * kCanvasWidth + x / 3) * 3], 3) != 0;
  EXPECT_EQ(wrong, 0);

  const RunResult piped = Convert({"render", "-", "-o", "-"}, font);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, ReadWholeFile(dir / "sheet.png"));
}

TEST(ConvertCommandLine, HelpVersionAndBadUsage) {
  const RunResult help = Convert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage:\n  glimmerdot-convert export FONT", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");

  const RunResult version = Convert({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "glimmerdot-convert " GLIMMERDOT_VERSION "\n");

  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{}, "no command given"},
      {{"explode", "a.chr"}, "unknown command 'explode'"},
      {{"import", "a.txt"}, "import needs -o OUT"},
      {{"render", "a.chr", "-o", "a.png", "--scale", "0"}, "--scale takes a whole number"},
  };
  for (const auto& [args, says] : bad) {
    const RunResult result = Convert(args);
    EXPECT_EQ(result.status, 2) << says;
    EXPECT_EQ(result.out, "") << says;
    EXPECT_EQ(result.err.rfind("glimmerdot-convert: " + says, 0), 0u) << result.err;
    EXPECT_NE(result.err.find("Try 'glimmerdot-convert --help'"), std::string::npos) << result.err;
  }
}

// zlib and libpng are loaded, with the converter's library module, by the
// commands that use them, and only then: loading them would cost every other
// command a good part of its run time. The dynamic loader's own report
// (LD_DEBUG) names every library it loads.
// A converter whose library module is missing still runs the commands that
// need neither library, and the others name the module they lack.
TEST(ConvertLibraries, AMissingModuleIsNamedByTheCommandsThatNeedIt) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", RandomFont(8)));
  ASSERT_EQ(Convert({"render", dir / "font.chr", "-o", dir / "sheet.png"}).status, 0);
  ASSERT_TRUE(std::filesystem::create_directory(dir / "bin"));
  std::filesystem::copy_file(GLIMMERDOT_CONVERT, dir / "bin/glimmerdot-convert");
  const std::string lonely = dir / "bin/glimmerdot-convert";
  EXPECT_EQ(RunTool({lonely, "export", dir / "font.chr", "-o", dir / "font.txt"}).status, 0);
  const RunResult png = RunTool({lonely, "from-png", dir / "sheet.png", "-o", dir / "back.chr"});
  EXPECT_EQ(png.status, 2);
  EXPECT_NE(png.err.find(": cannot find the converter's library module " + (dir / "bin/")), std::string::npos)
      << png.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "back.chr"));
}

TEST(ConvertLibraries, OnlyTheCommandsThatNeedZlibLibpngOrFreeTypeLoadThem) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", RandomFont(8)));
  const std::string psf = Psf1File(0, 8, PsfRows(256, 8, 8, 9));
  const RunResult gzip = RunTool({"gzip", "-c"}, psf);
  ASSERT_EQ(gzip.status, 0);
  ASSERT_TRUE(WriteWholeFile(dir / "font.psf.gz", gzip.out));
  ASSERT_TRUE(WriteWholeFile(dir / "font.psf", psf));
  ASSERT_EQ(Convert({"export", dir / "font.chr", "--format", "c", "-o", dir / "font.c"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    bool zlib, png;
    bool freetype = false;  // FreeType's module, which links zlib and libpng itself
  };
  const Case cases[] = {
      {{"export", dir / "font.chr", "--format", "c"}, false, false},
      {{"import", dir / "font.c", "--format", "c", "-o", dir / "i.chr"}, false, false},
      {{"check", dir / "font.chr", dir / "font.chr", "--format", "bin", "--range", "0-127"}, false, false},
      {{"from-psf", dir / "font.psf", "-o", dir / "a.chr"}, false, false},
      {{"from-psf", dir / "font.psf.gz", "-o", dir / "b.chr"}, true, true},  // one module holds both
      {{"render", dir / "font.chr", "-o", dir / "font.png"}, true, true},  // libpng uses zlib
      {{"from-png", dir / "font.png", "-o", dir / "c.chr"}, true, true},
      {{"to-bdf", dir / "font.chr", "-o", dir / "font.bdf"}, false, false},
      {{"from-bdf", dir / "font.bdf", "-o", dir / "d.chr"}, false, false},
      {{"transform", dir / "font.chr", "-o", dir / "e.chr", "flip-h"}, false, false},
      {{"to-psf", dir / "font.chr", "-o", dir / "f.psf"}, false, false},
      {{"to-psf", dir / "font.chr", "-o", dir / "f.psf.gz"}, true, true},
      {{"from-bdf", dir / "font.bdf", "-o", dir / "g.chr", "--clip"}, false, false},
      {{"from-table", dir / "font.c", "-o", dir / "h.chr", "--layout", "columns", "--array", "font"}, false, false},
      {{"info", dir / "font.chr"}, false, false},
      {{"info", dir / "font.c"}, false, false},
      {{"from-font", "/usr/share/fonts/X11/misc/5x7.pcf.gz", "-o", dir / "j.chr"}, true, true, true},
      {{"info", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}, true, true, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), GLIMMERDOT_CONVERT);
    const RunResult result = RunTool(args, "", "", {"LD_DEBUG=libs"});
    const std::string what = c.args[0] + " " + c.args[1];
    EXPECT_EQ(result.status, 0) << what << ": " << result.err;
    EXPECT_NE(result.err.find("calling init: "), std::string::npos) << "no loader report";
    EXPECT_EQ(result.err.find("libz.so") != std::string::npos, c.zlib) << what;
    EXPECT_EQ(result.err.find("libpng16.so") != std::string::npos, c.png) << what;
    EXPECT_EQ(result.err.find("convert-libraries.so") != std::string::npos, (c.zlib || c.png) && !c.freetype)
        << what;
    EXPECT_EQ(result.err.find("convert-freetype.so") != std::string::npos, c.freetype) << what;
    EXPECT_EQ(result.err.find("libfreetype.so") != std::string::npos, c.freetype) << what;
    EXPECT_EQ(result.err.find("libglib-2.0.so"), std::string::npos) << what;
    // The program and the zlib and libpng module carry their own C++ runtime
    // (loading the shared one cost a short command about half of cat's whole
    // run again); FreeType's module links the shared one.
    EXPECT_EQ(result.err.find("libstdc++.so") != std::string::npos, c.freetype) << what;
    EXPECT_EQ(result.err.find("libgcc_s.so") != std::string::npos, c.freetype) << what;
  }
}

TEST(ConvertOutput, AFailedWriteIsReportedAndSpoilsNothing) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", RandomFont(7)));
  const RunResult no_folder = Convert({"export", dir / "font.chr", "-o", dir / "none/font.txt"});
  EXPECT_EQ(no_folder.status, 2);
  EXPECT_EQ(no_folder.err.rfind("glimmerdot-convert: cannot create " + (dir / "none/font.txt"), 0), 0u)
      << no_folder.err;

  const RunResult full = Convert({"export", dir / "font.chr", "-o", "/dev/full"});
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err.rfind("glimmerdot-convert: writing /dev/full failed", 0), 0u) << full.err;

  const RunResult folder = Convert({"export", dir.path, "-o", dir / "x.txt"});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "glimmerdot-convert: " + dir.path + " is a folder or a device, not a file or a pipe\n");
  EXPECT_EQ(NamesIn(dir.path), (std::vector<std::string>{"font.chr"}));

  // A write cut off by a file-size limit of 512 bytes (SIGXFSZ ignored, so the
  // write fails with EFBIG): a new file is not created, an old one keeps its
  // contents, and the message says which.
  ASSERT_TRUE(WriteWholeFile(dir / "old.txt", "old"));
  for (const auto& [name, says] : {std::pair{"new.txt", " was not created\n"}, {"old.txt", " keeps its old contents\n"}}) {
    const RunResult limited = RunTool({"sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$@\"", "sh", GLIMMERDOT_CONVERT,
                                       "export", dir / "font.chr", "-o", dir / name});
    EXPECT_EQ(limited.status, 2);
    EXPECT_EQ(limited.err, "glimmerdot-convert: writing " + (dir / name) + " failed: File too large; " + (dir / name) +
                               says) << name;
  }
  EXPECT_EQ(NamesIn(dir.path), (std::vector<std::string>{"font.chr", "old.txt"}));
  EXPECT_EQ(ReadWholeFile(dir / "old.txt"), "old");
}

}  // namespace

namespace {

// An input beyond the largest export of any format is refused as such, not
// judged on its first megabyte.
TEST(ConvertImport, AnInputLargerThanAnyExportIsRefusedWhole) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "huge.bin", std::string(2000000, 'x')));
  const RunResult run = Convert({"import", dir / "huge.bin", "--format", "bin", "-o", dir / "font.chr"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "glimmerdot-convert: " + (dir / "huge.bin") +
                         ": larger than 1048576 bytes, more than any export\n");
  EXPECT_EQ(NamesIn(dir.path), std::vector<std::string>{"huge.bin"});
}

}  // namespace
