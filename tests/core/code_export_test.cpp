// The exported text, byte for byte: the line layout, the glyph order, the
// agreement with a font file saved from the same sheet, and the file written.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "files/code_export.h"
#include "files/font_file.h"
#include "files/safe_write.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

namespace {

// One line as the format describes it, built with printf's %02X.
std::string ExpectedLine(const uint8_t (&bytes)[8]) {
  char line[64];
  std::snprintf(line, sizeof line,
                "  dt  0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X\n",
                bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
  return line;
}

// Line n of an export (LF included); the text must be whole 53-byte lines.
std::string Line(const std::string& text, int n) { return text.substr(size_t(n) * 53, 53); }

TEST(CodeExport, WritesEachByteAsTwoUpperCaseHexDigits) {
  GlyphSheet sheet;
  const uint8_t values[8] = {0x00, 0x01, 0x0A, 0x10, 0x7F, 0x80, 0xC3, 0xFF};
  for (int k = 0; k < 8; ++k) sheet.bytes[0][0][k] = values[k];
  EXPECT_EQ(Line(FormatCodeExport(sheet), 0),
            "  dt  0x00, 0x01, 0x0A, 0x10, 0x7F, 0x80, 0xC3, 0xFF\n");

  // Every value in every byte position: no sign extension, no lower case,
  // never one digit.
  struct Case {
    uint8_t value;
    const char* text;
  };
  const Case cases[] = {{0x00, "0x00"}, {0x01, "0x01"}, {0x0A, "0x0A"}, {0x10, "0x10"},
                        {0x7F, "0x7F"}, {0x80, "0x80"}, {0xC3, "0xC3"}, {0xFF, "0xFF"},
                        {0x81, "0x81"}, {0xAB, "0xAB"}};
  for (const Case& c : cases) {
    GlyphSheet one;
    for (uint8_t& byte : one.bytes[4][2]) byte = c.value;
    const std::string v = c.text;
    const std::string line = Line(FormatCodeExport(one), 2 * 16 + 4);
    EXPECT_EQ(line, "  dt  " + v + ", " + v + ", " + v + ", " + v + ", " + v + ", " + v + ", " +
                        v + ", " + v + "\n");
  }
}

TEST(CodeExport, EmptySheetGives128IdenticalZeroLines) {
  const std::string text = FormatCodeExport(GlyphSheet{});
  ASSERT_EQ(text.size(), 6784u);
  for (int n = 0; n < 128; ++n)
    EXPECT_EQ(Line(text, n), "  dt  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00\n") << n;
}

TEST(CodeExport, LinesRunRowByRowThroughTheSheet) {
  // Only the top-left pixel of glyph (0, 0) on: the first value is 0x01.
  GlyphSheet first;
  first.bytes[0][0][0] = 0x01;
  std::string text = FormatCodeExport(first);
  EXPECT_EQ(Line(text, 0), "  dt  0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00\n");
  EXPECT_EQ(text.find("0x01", 53), std::string::npos);

  // Glyph (0, 1) is line 16, not line 1; glyph (15, 7) is the last line.
  GlyphSheet marked;
  const uint8_t column0_row1[8] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
  const uint8_t column15_row7[8] = {0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8};
  const uint8_t column1_row0[8] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28};
  std::copy(std::begin(column0_row1), std::end(column0_row1), marked.bytes[0][1]);
  std::copy(std::begin(column15_row7), std::end(column15_row7), marked.bytes[15][7]);
  std::copy(std::begin(column1_row0), std::end(column1_row0), marked.bytes[1][0]);
  text = FormatCodeExport(marked);
  ASSERT_EQ(text.size(), 6784u);
  const uint8_t zero[8] = {};
  for (int n = 0; n < 128; ++n) {
    const uint8_t(&expected)[8] = n == 16 ? column0_row1 : n == 127 ? column15_row7
                                  : n == 1 ? column1_row0 : zero;
    EXPECT_EQ(Line(text, n), ExpectedLine(expected)) << "line " << n;
  }
  EXPECT_EQ(text.back(), '\n');
}

TEST(CodeExport, ValuesMatchTheFontFileBytesOfTheSameSheet) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const GlyphSheet sheet = RandomSheet(seed);
    const std::string text = FormatCodeExport(sheet);
    ASSERT_EQ(text.size(), 6784u);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    for (char ch : text) ASSERT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F));

    // Read the values back by position and compare them with the font file's bytes.
    const std::string font = EncodeFont(sheet);
    ASSERT_EQ(font.size(), 1024u);
    for (int n = 0; n < 128; ++n) {
      const std::string line = Line(text, n);
      uint8_t bytes[8];
      for (int k = 0; k < 8; ++k) {
        ASSERT_EQ(line.substr(6 + 6 * k, 2), "0x");
        bytes[k] = static_cast<uint8_t>(std::stoul(line.substr(8 + 6 * k, 2), nullptr, 16));
        EXPECT_EQ(bytes[k], static_cast<uint8_t>(font[8 * n + k])) << "line " << n << " value " << k;
      }
      EXPECT_EQ(line, ExpectedLine(bytes));
    }
  }
}

TEST(CodeExportFile, WritesExactlyTheTextOverALongerFileAndTwiceAlike) {
  TempDir dir;
  const std::string path = dir / "glyphs.txt";
  ASSERT_TRUE(WriteWholeFile(path, std::string(10000, 'x')));
  const GlyphSheet sheet = RandomSheet(5);
  const std::string text = FormatCodeExport(sheet);

  ASSERT_EQ(WriteFileSafely(path, FormatCodeExport(sheet)), WriteResult::kOk);
  const std::string first = ReadWholeFile(path);
  EXPECT_EQ(first, text);
  EXPECT_EQ(first.size(), 6784u);
  ASSERT_EQ(WriteFileSafely(path, FormatCodeExport(sheet)), WriteResult::kOk);
  EXPECT_EQ(ReadWholeFile(path), first);
  EXPECT_EQ(NamesIn(dir.path), std::vector<std::string>{"glyphs.txt"});  // no temporary file left
}

TEST(CodeExportFile, FailuresAreReportedAndSpoilNoFile) {
  TempDir dir;
  const std::string text = FormatCodeExport(RandomSheet(6));
  EXPECT_EQ(WriteFileSafely(dir / "missing/glyphs.txt", text), WriteResult::kCreateFailed);
  EXPECT_EQ(WriteFileSafely("/dev/full", text), WriteResult::kWriteFailed);
  struct stat status {};
  ASSERT_EQ(stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));  // written in place, never replaced
  EXPECT_TRUE(NamesIn(dir.path).empty());

  // A write that stops half-way (here at a file size limit) keeps the old
  // export whole.
  const std::string path = dir / "old.txt";
  const std::string old = FormatCodeExport(GlyphSheet{});
  ASSERT_TRUE(WriteWholeFile(path, old));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const WriteResult result = WriteFileSafely(path, text);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(result, WriteResult::kWriteFailed);
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_EQ(NamesIn(dir.path), std::vector<std::string>{"old.txt"});
}

}  // namespace
