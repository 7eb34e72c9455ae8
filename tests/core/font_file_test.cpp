// The font file's byte order, and reading font files of every size and kind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include "files/font_file.h"
#include "files/safe_write.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

namespace {

// Pins the font file to 1024 bytes, eight per glyph, with glyph (column, row) at byte 8 * (16 *
// row + column), although the sheet itself is indexed by column first. The first tests run
// EncodeFont and DecodeFont in memory; the later ones read real files from a temporary folder, and
// the last joins both halves through a safe write. The helper here only views the string's bytes,
// so the string must outlive the span and stay unchanged while it is used.
std::span<const uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(FontFile, EncodingRunsGlyphRowThenColumnThenByte) {
  const GlyphSheet sheet = RandomSheet(1);
  const std::string file = EncodeFont(sheet);
  // An assertion, since the loops below index the string up to byte 1023.
  ASSERT_EQ(file.size(), 1024u);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 16; ++column)
      for (int k = 0; k < 8; ++k)
        ASSERT_EQ(static_cast<uint8_t>(file[8 * (16 * row + column) + k]),
                  sheet.bytes[column][row][k])
            << column << "," << row << " byte " << k;
}

TEST(FontFile, SingleByteFilesLandOnTheRightPixel) {
  // Each offset is 8 * (16 * row + column) + byte. Offset 127 is 8 * 15 + 7, the last byte of
  // glyph (15, 0), and 1016 is 8 * 127, the first byte of glyph (15, 7).
  struct Case {
    size_t offset;
    uint8_t value;
    int column, row, byte;
  };
  const Case cases[] = {
      {0, 0x01, 0, 0, 0},      // the top-left pixel of glyph (0, 0)
      {128, 0xFF, 0, 1, 0},    // glyph 16: (0, 1), not (2, 0)
      {8, 0x80, 1, 0, 0},
      {127, 0x10, 15, 0, 7},
      {1016, 0x02, 15, 7, 0},
      {1023, 0x40, 15, 7, 7},
  };
  for (const Case& c : cases) {
    std::string file(1024, '\0');
    file[c.offset] = static_cast<char>(c.value);
    // Random pixels beforehand make the comparison also prove that the other 1023 bytes were set
    // to zero.
    GlyphSheet sheet = RandomSheet(2);
    DecodeFont(AsBytes(file), sheet);
    GlyphSheet expected;
    expected.bytes[c.column][c.row][c.byte] = c.value;
    EXPECT_TRUE(SameSheet(sheet, expected)) << "offset " << c.offset;
  }
}

TEST(FontFile, DecodingFillsAsFarAsTheBytesGoAndZeroesTheRest) {
  for (size_t size : {0u, 1u, 10u, 1023u, 1024u, 1025u, 2000u}) {
    const std::string file = PatternBytes(size);
    GlyphSheet sheet = RandomSheet(3);
    DecodeFont(AsBytes(file), sheet);
    // The expected result is cut to 1024 bytes, then padded with zeros: 1025 bytes lose their last
    // one, 1023 gain one zero, and an empty file gives a blank sheet.
    std::string padded = file.substr(0, 1024);
    padded.resize(1024, '\0');
    EXPECT_EQ(EncodeFont(sheet), padded) << size << " bytes";
  }
  // Ten bytes: glyph (0, 0) whole, pixel columns 0 and 1 of glyph (1, 0).
  const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  GlyphSheet sheet = RandomSheet(4);
  DecodeFont(ten, sheet);
  GlyphSheet expected;
  for (int k = 0; k < 8; ++k) expected.bytes[0][0][k] = static_cast<uint8_t>(k + 1);
  expected.bytes[1][0][0] = 9;
  expected.bytes[1][0][1] = 10;
  EXPECT_TRUE(SameSheet(sheet, expected));
}

// The vector starts with one byte in it, so the read must replace the contents rather than append.
// An empty file is a success that leaves the vector empty.
TEST(FontFile, ReadTakesAtMostTheFirst1024Bytes) {
  TempDir dir;
  for (size_t size : {0u, 1u, 10u, 1023u, 1024u, 1025u, 2000u}) {
    const std::string path = dir / ("font" + std::to_string(size));
    const std::string contents = PatternBytes(size);
    ASSERT_TRUE(WriteWholeFile(path, contents));
    std::vector<uint8_t> bytes{42};
    ASSERT_EQ(ReadFontFile(path, bytes), ReadResult::kOk) << size;
    const std::string expected = contents.substr(0, 1024);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << size << " bytes";
  }
}

TEST(FontFile, ReadOfASparseFileOf4GiBTakes1024Bytes) {
  TempDir dir;
  const std::string path = dir / "huge.chr";
  const std::string head = PatternBytes(1024);
  ASSERT_TRUE(WriteWholeFile(path, head));
  // Truncating upwards makes a file of 4 GiB + 5 bytes without writing them. The low 32 bits of
  // that size are 5, so a size narrowed to 32 bits would yield 5 bytes instead of 1024.
  ASSERT_EQ(truncate(path.c_str(), (off_t{1} << 32) + 5), 0) << std::strerror(errno);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFontFile(path, bytes), ReadResult::kOk);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), head);
}

// The two devices show why the file's type has to be checked: /dev/zero would readily supply 1024
// bytes, and /dev/null would look like an empty file, which is otherwise accepted.
TEST(FontFile, ReadRefusesWhatIsNotARegularFileWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir / "folder.chr").c_str(), 0700), 0);
  struct Case {
    std::string path;
    ReadResult result;
  };
  const Case cases[] = {
      {dir / "folder.chr", ReadResult::kNotAFile},
      {fifo, ReadResult::kNotAFile},  // no writer: a blocking open would hang here
      {"/dev/zero", ReadResult::kNotAFile},
      {"/dev/null", ReadResult::kNotAFile},
      {dir / "missing.chr", ReadResult::kOpenFailed},
      {dir / "missing/font.chr", ReadResult::kOpenFailed},
      {"/proc/self/mem", ReadResult::kReadFailed},  // a regular file whose first read fails (EIO)
  };
  for (const Case& c : cases) {
    // Whatever the reason for the failure, the caller's bytes must stay as they were, including
    // when the file opens and only the read fails.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadFontFile(c.path, bytes), c.result) << c.path;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << c.path << " changed the bytes";
  }
}

TEST(FontFile, ReadOfAFileWithoutReadPermissionFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  const std::string path = dir / "secret.chr";
  ASSERT_TRUE(WriteWholeFile(path, PatternBytes(1024)));
  // Mode 0200 leaves the owner write permission only, so opening the file for reading fails.
  ASSERT_EQ(chmod(path.c_str(), 0200), 0);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadFontFile(path, bytes), ReadResult::kOpenFailed);
}

// Checks both directions, because neither implies the other: sheet to file to sheet, then bytes to
// file to bytes.
TEST(FontFile, SaveThenLoadGivesTheSameSheetAndTheSameBytes) {
  TempDir dir;
  // A sheet saved and loaded again is the same sheet.
  const GlyphSheet sheet = RandomSheet(5);
  const std::string saved = dir / "saved.chr";
  ASSERT_EQ(WriteFileSafely(saved, EncodeFont(sheet)), WriteResult::kOk);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFontFile(saved, bytes), ReadResult::kOk);
  GlyphSheet loaded;
  DecodeFont(bytes, loaded);
  EXPECT_TRUE(SameSheet(loaded, sheet));

  // A 1024-byte file loaded and saved again is byte-identical.
  const std::string original = dir / "original.chr";
  // Exactly 1024 bytes, the one size that can come back identical: a shorter file would be saved
  // with zeros added, a longer one without its tail.
  const std::string contents = PatternBytes(1024);
  ASSERT_TRUE(WriteWholeFile(original, contents));
  ASSERT_EQ(ReadFontFile(original, bytes), ReadResult::kOk);
  GlyphSheet reloaded = RandomSheet(6);
  DecodeFont(bytes, reloaded);
  const std::string copy = dir / "copy.chr";
  ASSERT_EQ(WriteFileSafely(copy, EncodeFont(reloaded)), WriteResult::kOk);
  EXPECT_EQ(ReadWholeFile(copy), contents);
}

}  // namespace
