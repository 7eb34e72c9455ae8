// The Export code button as a user meets it: the real save chooser, typed
// names, the filter combo switched with the keyboard, files read back from
// disk and the canvas read back from the screen.
// gtest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "canvas_input.h"
#include "chooser_driver.h"
#include "files/code_export.h"
#include "x_harness.h"

namespace {

// Paints pixels in the first, the seventeenth and the last glyph of the file
// order, and a few others, then leaves the canvas for the Export button.
// Returns the sheet that the screen shows, nothing highlighted.
GlyphSheet PaintAndPointAtExport(const App& app) {
  struct Pixel {
    int column, row, byte, bit;
  };
  const Pixel pixels[] = {{0, 0, 0, 0}, {0, 1, 2, 7}, {0, 1, 3, 0}, {15, 7, 7, 7},
                          {15, 7, 0, 3}, {4, 2, 5, 1}, {1, 0, 7, 4}, {9, 6, 4, 4}};
  GlyphSheet sheet;
  for (const Pixel& p : pixels) {
    // One pixel into the drawn square: the hit cells start one pixel right
    // of and below the drawn squares.
    ClickCanvas(app, PixelPoint(p.column, p.row, p.byte, p.bit, 1, 1));
    sheet.bytes[p.column][p.row][p.byte] |= static_cast<uint8_t>(1u << p.bit);
  }
  EXPECT_TRUE(app.WaitForCanvas(ExpectedCanvas(sheet, 9, 6)));
  int bx, by;
  EXPECT_TRUE(app.ToolbarButtonCentre(3, bx, by));
  MovePointer(app.display(), bx, by);
  EXPECT_TRUE(app.WaitForCanvas(ExpectedCanvas(sheet)));
  return sheet;
}

enum class Filter { kText, kAllFiles };

// Runs one export from the Export button (the pointer is on it) through the
// chooser; true once the chooser has gone again.
bool ExportThroughChooser(const App& app, Filter filter, const std::string& path) {
  return ClickForChooser(app) != 0 &&
         AnswerSaveChooser(app, Typing::kXTest, filter == Filter::kAllFiles, path);
}

// Waits until `path` holds a whole export (it appears complete, by rename).
bool WaitForExport(const std::string& path) {
  return WaitUntil([&] {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && s.st_size == 6784;
  }, 10);
}

// Back on the Export button for the next export.
void PointAtExportAgain(const App& app) {
  int bx, by;
  ASSERT_TRUE(app.ToolbarButtonCentre(3, bx, by));
  MovePointer(app.display(), bx, by);
}

// The editor with a painted sheet, shown without a highlight.
class ExportCode : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.WaitUntilShown()) << app.log();
    sheet = PaintAndPointAtExport(app);
    screen = app.CanvasPixels();
    ASSERT_EQ(screen, ExpectedCanvas(sheet));
    expected = FormatCodeExport(sheet);
  }

  // One export from the button through the chooser, which must leave the
  // export in `written` and the canvas as it was (the chooser covers part of
  // the main window).
  void Export(Filter filter, const std::string& typed, const std::string& written) {
    PointAtExportAgain(app);
    ASSERT_TRUE(ExportThroughChooser(app, filter, typed)) << app.log();
    ASSERT_TRUE(WaitForExport(written)) << app.log();
    EXPECT_EQ(ReadWholeFile(written), expected);
    EXPECT_TRUE(app.WaitForCanvas(screen));
  }

  XServer server;
  App app{server};
  GlyphSheet sheet;
  std::vector<uint8_t> screen;
  std::string expected;
};

TEST_F(ExportCode, TextFilterAddsTxtOnlyToANameWithoutExtension) {
  // One folder for each export: the chooser's name field completes a typed
  // name that starts another name in its folder.
  struct Case {
    const char* typed;
    const char* written;
    bool exists_longer;  // an existing longer file is overwritten without a question
  };
  const Case cases[] = {{"glyphs", "glyphs.txt", false},
                        {"glyphs.inc", "glyphs.inc", false},
                        {"old.txt", "old.txt", true},
                        {"glyphs", "glyphs.txt", false}};  // again, without an edit
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir out;
    if (c.exists_longer)
      std::ofstream((out / c.written), std::ios::binary) << std::string(10000, 'x');
    Export(Filter::kText, (out / c.typed), (out / c.written));
    EXPECT_EQ(NamesIn(out.path), std::vector<std::string>{c.written});
  }
  EXPECT_TRUE(OtherToplevels(app).empty()) << "no message after a successful export";
}

TEST_F(ExportCode, AllFilesFilterUsesTheNameAsTypedAndIsNotRemembered) {
  TempDir out;
  Export(Filter::kAllFiles, (out / "glyphs"), (out / "glyphs"));
  // The next chooser starts with the text filter again.
  Export(Filter::kText, (out / "next"), (out / "next.txt"));
  EXPECT_EQ(NamesIn(out.path), (std::vector<std::string>{"glyphs", "next.txt"}));
}

TEST_F(ExportCode, CancelledChooserWritesNothingAndShowsNothing) {
  TempDir out;
  ASSERT_NE(ClickForChooser(app), 0u) << app.log();
  ASSERT_TRUE(PressKeys(app, Typing::kXTest, {"alt+n"}));
  ASSERT_TRUE(TypeText(app, Typing::kXTest, (out / "cancelled")));
  TypeKey(app.display(), XK_Escape);
  ASSERT_TRUE(WaitUntilGone(app, true));
  EXPECT_TRUE(app.WaitForCanvas(screen));

  // A later export is handled after anything the cancel could have caused.
  Export(Filter::kText, (out / "after"), (out / "after.txt"));
  EXPECT_EQ(NamesIn(out.path), (std::vector<std::string>{"after.txt"}));
  EXPECT_TRUE(OtherToplevels(app).empty()) << "no message after a cancel";
}

TEST_F(ExportCode, AFileThatCannotBeCreatedIsReportedAndNothingChanges) {
  // /proc exists, but no file can be made in it, not even by root.
  ASSERT_TRUE(ExportThroughChooser(app, Filter::kText, "/proc/glyphs")) << app.log();
  Window message = 0;
  ASSERT_TRUE(WaitUntil([&] {
    const auto windows = OtherToplevels(app);
    message = windows.size() == 1 ? windows.front() : 0;
    return message != 0;
  }, 10)) << app.log();
  EXPECT_EQ(TextProperty(app.display(), message, "WM_NAME"), "");
  EXPECT_FALSE(std::filesystem::exists("/proc/glyphs.txt"));

  // OK has the focus: Return closes the message, and the editor goes on.
  int x, y;
  Window child;
  XTranslateCoordinates(app.display(), message, DefaultRootWindow(app.display()), 5, 5, &x, &y,
                        &child);
  MovePointer(app.display(), x, y);
  TypeKey(app.display(), XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return OtherToplevels(app).empty(); }, 10));
  // The message lay over the canvas, which comes back as it was once the
  // pointer has left it for the Export button.
  PointAtExportAgain(app);
  EXPECT_TRUE(app.WaitForCanvas(screen));
  TempDir out;
  Export(Filter::kText, (out / "glyphs"), (out / "glyphs.txt"));
}

}  // namespace
