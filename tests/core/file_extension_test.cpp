// The extension of a path and the default-extension rule for saved names.
#include <gtest/gtest.h>

#include "files/file_extension.h"

namespace {

TEST(FileExtension, IsTheTextAfterTheLastDotOfTheLastComponent) {
  struct Case {
    std::string_view path, extension;
  };
  const Case cases[] = {
      {"font", ""},
      {"font.chr", "chr"},
      {"font.CHR", "CHR"},
      {"/home/u/font.bin", "bin"},
      {"archive.tar.gz", "gz"},
      {"font.", ""},                        // a dot at the very end
      {"/home/u/fonts.old/font", ""},       // a dot in a folder name does not count
      {"/home/u/fonts.old/", ""},
      {"/a.b/c.d/e", ""},
      {".hidden", "hidden"},
      {"/x/.chr", "chr"},
      {"font.chr\"", "chr"},                // a path ending in a quote
      {"font.\"", ""},                      // the dot directly followed by a quote
      {"font.ab\"cd", "ab"},                // up to the first quote after the dot
      {"a\"b.c", "c"},                      // a quote before the dot plays no part
      {"font.ab\"c.d", "d"},
      {"", ""},
      {"/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
}

TEST(FileExtension, DefaultIsAddedOnlyWithFilterZeroToANameWithoutOne) {
  struct Case {
    std::string_view path, extension;
    int filter;
    std::string_view result;
  };
  const Case cases[] = {
      {"font", ".chr", 0, "font.chr"},
      {"font", ".txt", 0, "font.txt"},
      {"font.bin", ".chr", 0, "font.bin"},
      {"font.CHR", ".chr", 0, "font.CHR"},
      {"font.", ".chr", 0, "font..chr"},
      {"/home/u/fonts.old/font", ".chr", 0, "/home/u/fonts.old/font.chr"},
      {"/tmp/font.\"", ".chr", 0, "/tmp/font.\".chr"},
      {"/tmp/font.chr\"", ".chr", 0, "/tmp/font.chr\""},
      {"font", ".chr", 1, "font"},            // "Все файлы": used as typed
      {"font.", ".txt", 1, "font."},
      {"font", ".chr", -1, "font"},
      {"/tmp/f\xff\xfe", ".chr", 0, "/tmp/f\xff\xfe.chr"},  // bytes that are not UTF-8
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithDefaultExtension(c.path, c.extension, c.filter), c.result)
        << c.path << " filter " << c.filter;
}

}  // namespace
