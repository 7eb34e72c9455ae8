// Open and Save as a user meets them: the toolbar buttons clicked with the
// real pointer, the choosers answered with typed names through xdotool, the
// message window read back with xprop, files read from disk and the canvas
// read back from the screen.
// gtest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "sheet_fixture.h"
#include "chooser_driver.h"
#include "files/font_file.h"
#include "x_harness.h"

namespace {

constexpr int kOpenButton = 1, kSaveButton = 2;

struct Point {
  int x = -1, y = -1;
};

// The Open and Save buttons, found on the screen once at start-up: later a
// chooser that has just gone may leave the toolbar unpainted for a moment.
Point g_buttons[3];

bool FindButtons(const App& app) {
  for (int button : {kOpenButton, kSaveButton})
    if (!app.ToolbarButtonCentre(button, g_buttons[button].x, g_buttons[button].y)) return false;
  return true;
}

// Clicks a toolbar button with the real pointer and waits for its chooser.
Window StartChooser(const App& app, int button) {
  MovePointer(app.display(), g_buttons[button].x, g_buttons[button].y);
  return ClickForChooser(app);
}

// Open: the path typed into the location field and Return.
bool OpenThroughChooser(const App& app, const std::string& path) {
  const Window chooser = StartChooser(app, kOpenButton);
  return chooser != 0 && TypeIntoOpenChooser(app, chooser, Typing::kXdotool, path) &&
         Xdotool(app, {"key", "Return"}) && WaitUntilGone(app, true);
}

enum class Filter { kFont, kAllFiles };

// Save: optionally "Все файлы", the filter after the font one, then the path
// typed into the name field and Return.
bool SaveThroughChooser(const App& app, Filter filter, const std::string& path) {
  return StartChooser(app, kSaveButton) != 0 &&
         AnswerSaveChooser(app, Typing::kXdotool, filter == Filter::kAllFiles, path);
}

// Waits for the message window, checks what the window manager is told of
// it, and closes it with `key`, the pointer resting on it (without a window
// manager keys go to the window under the pointer); then the pointer leaves
// the canvas, which the message lay over. The message's width, or -1.
int CheckAndCloseMessage(const App& app, const char* key) {
  Window message = 0;
  if (!WaitUntil([&] { return (message = FindDialog(app, false)) != 0; })) return -1;
  EXPECT_EQ(Xprop(app, message, "WM_NAME"), "WM_NAME(STRING) = ");
  EXPECT_EQ(Xprop(app, message, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = ");
  // Flags (functions and decorations given), functions MOVE | MINIMIZE,
  // decorations BORDER | TITLE | MENU | MINIMIZE.
  EXPECT_EQ(Xprop(app, message, "_MOTIF_WM_HINTS"),
            "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0xc, 0x3a, 0x0, 0x0");
  const Rect r = RootRect(app.display(), message);
  EXPECT_NEAR(r.x + r.width / 2.0, 640, 1.0) << "centred";
  EXPECT_NEAR(r.y + r.height / 2.0, 512, 1.0) << "centred";
  MovePointer(app.display(), r.x + 5, r.y + 5);
  if (!Xdotool(app, {"key", key}) || !WaitUntilGone(app, false)) return -1;
  MovePointer(app.display(), 1270, 1010);
  return r.width;
}

GlyphSheet Decoded(const std::string& bytes) {
  GlyphSheet sheet;
  DecodeFont({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, sheet);
  return sheet;
}

// The program running, with a folder for its files.
struct Session {
  explicit Session(bool unprivileged = false) : app(server, {}, {}, unprivileged) {}
  XServer server;
  App app;
  TempDir files;
  bool Start() { return app.WaitUntilShown() && FindButtons(app); }
  // Starts, then opens a new font file `name` through the chooser and waits
  // for the screen to show it; `bytes` is what the file holds.
  bool StartWithFont(const std::string& name, unsigned seed, std::string& bytes) {
    bytes = RandomBytes(1024, seed);
    return Start() && WriteWholeFile((files / name), bytes) &&
           OpenThroughChooser(app, (files / name)) &&
           app.WaitForCanvas(ExpectedCanvas(Decoded(bytes)));
  }
};

TEST(FontFileX, OpenShowsTheLoadedFontAtOnceWithNoGlyphHighlighted) {
  Session s;
  ASSERT_TRUE(s.Start()) << s.app.log();
  struct Case {
    const char* name;
    size_t size;
  };
  // Each file replaces all of the last one: 10 bytes leave only two glyphs.
  const Case cases[] = {{"full.chr", 1024}, {"short.chr", 10}, {"long.chr", 2000},
                        {"no-dot", 1024}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = RandomBytes(c.size, seed++);
    ASSERT_TRUE(WriteWholeFile((s.files / c.name), bytes));
    ASSERT_TRUE(OpenThroughChooser(s.app, (s.files / c.name))) << s.app.log();
    // The pointer never came near the canvas: the font shows by itself.
    EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(Decoded(bytes))));
    EXPECT_TRUE(Dialogs(s.app).empty()) << "no message after a good file";
  }
}

TEST(FontFileX, AFileThatCannotBeReadShowsTheMessageAndKeepsTheSheet) {
  Session s;
  std::string font;
  ASSERT_TRUE(s.StartWithFont("font.chr", 7, font)) << s.app.log();
  const std::vector<uint8_t> screen = ExpectedCanvas(Decoded(font));

  const std::string fifo = (s.files / "pipe.chr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* close_key;
  };
  // A FIFO without a writer would block a plain open; the device never ends.
  const Case cases[] = {{fifo, "Return"}, {"/dev/zero", "Escape"}, {fifo, "space"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + ", closed with " + c.close_key);
    ASSERT_TRUE(OpenThroughChooser(s.app, c.path)) << s.app.log();
    ASSERT_GT(CheckAndCloseMessage(s.app, c.close_key), 0) << s.app.log();
    // What the message window uncovers is the sheet as it was.
    EXPECT_TRUE(s.app.WaitForCanvas(screen)) << "the sheet and the canvas as they were";
  }
  // The program goes on: the next good file opens.
  const std::string other = RandomBytes(1024, 8);
  ASSERT_TRUE(WriteWholeFile((s.files / "other.chr"), other));
  ASSERT_TRUE(OpenThroughChooser(s.app, (s.files / "other.chr"))) << s.app.log();
  EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(Decoded(other))));
}

TEST(FontFileX, SaveWritesTheSheetWithTheExtensionOfTheActiveFilter) {
  Session s;
  std::string font;
  ASSERT_TRUE(s.StartWithFont("source.chr", 3, font)) << s.app.log();
  ASSERT_TRUE(WriteWholeFile((s.files / "old.chr"), std::string(5000, 'o')));

  struct Case {
    Filter filter;
    const char* typed;
    const char* written;
  };
  const Case cases[] = {
      {Filter::kFont, "myfont", "myfont.chr"},
      {Filter::kAllFiles, "myfont", "myfont"},       // "Все файлы": as typed
      {Filter::kFont, "font.bin", "font.bin"},       // an extension of its own
      {Filter::kFont, "font.", "font..chr"},
      {Filter::kFont, "old.chr", "old.chr"},         // over a longer file, without a question
      {Filter::kFont, "myfont", "myfont.chr"},       // the filter is not remembered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::remove((s.files / c.written).c_str());
    ASSERT_TRUE(SaveThroughChooser(s.app, c.filter, (s.files / c.typed))) << s.app.log();
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile((s.files / c.written)).size() == 1024; }))
        << c.written << " not written";
    EXPECT_EQ(ReadWholeFile((s.files / c.written)), font) << "the file is the loaded one again";
    EXPECT_TRUE(Dialogs(s.app).empty()) << "no message after a good save";
  }
  EXPECT_EQ(NamesIn(s.files.path), (std::vector<std::string>{"font..chr", "font.bin", "myfont",
                                                             "myfont.chr", "old.chr",
                                                             "source.chr"}));
  EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(Decoded(font)))) << "Save changes no pixel";
}

TEST(FontFileX, SavesThatFailShowTheirMessage) {
  Session s;
  ASSERT_TRUE(s.Start()) << s.app.log();
  struct Case {
    Filter filter;
    std::string typed;
  };
  // /proc takes no new file; /dev/full takes none of the bytes.
  const Case cases[] = {{Filter::kFont, "/proc/font"}, {Filter::kAllFiles, "/dev/full"}};
  std::vector<int> widths;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(SaveThroughChooser(s.app, c.filter, c.typed)) << s.app.log();
    const int width = CheckAndCloseMessage(s.app, "Return");
    ASSERT_GT(width, 0) << s.app.log();
    widths.push_back(width);
  }
  // Two different texts: "Ошибка при создании файла" is the longer one.
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_GT(widths[0], widths[1]);
  struct stat full {};
  ASSERT_EQ(stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode)) << "a device is written in place, never replaced";
  EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(GlyphSheet{})));
}

// No temporary file can be made in a read-only folder: the writable file in
// it is not written in place, and the save says it failed to write.
TEST(FontFileX, SaveIntoAReadOnlyFolderKeepsTheFileAndShowsTheWriteMessage) {
  Session s(true);
  ASSERT_TRUE(s.Start()) << s.app.log();
  const std::string folder = (s.files / "shut"), path = folder + "/font.chr";
  const std::string old_bytes(5000, 'o');
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_TRUE(WriteWholeFile(path, old_bytes));
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(s.files.path.c_str(), 0755), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);  // for "nobody" when the tests run as root

  // The width of the longer "Ошибка при создании файла", from /proc, which
  // takes no new file.
  ASSERT_TRUE(SaveThroughChooser(s.app, Filter::kFont, "/proc/font")) << s.app.log();
  const int create_message = CheckAndCloseMessage(s.app, "Return");
  ASSERT_GT(create_message, 0) << s.app.log();

  ASSERT_TRUE(SaveThroughChooser(s.app, Filter::kFont, path)) << s.app.log();
  const int message = CheckAndCloseMessage(s.app, "Return");
  EXPECT_GT(message, 0) << s.app.log();
  EXPECT_LT(message, create_message) << "not \"Ошибка при записи файла\"";
  EXPECT_EQ(ReadWholeFile(path), old_bytes);
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"font.chr"});
  chmod(folder.c_str(), 0755);
}

// The choosers start in the program's working folder: a bare name is saved
// there, and a path typed into the open chooser arrives whole.
TEST(FontFileX, ChoosersStartInTheWorkingFolder) {
  Session s;
  std::string font;
  ASSERT_TRUE(s.StartWithFont("font.chr", 4, font)) << s.app.log();
  ASSERT_TRUE(SaveThroughChooser(s.app, Filter::kFont, "bare")) << s.app.log();
  const std::string saved = (s.app.home() / "bare.chr");
  ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(saved).size() == 1024; })) << s.app.log();
  EXPECT_EQ(ReadWholeFile(saved), font);

  const std::string other = RandomBytes(1024, 9);
  ASSERT_TRUE(WriteWholeFile((s.files / "other.chr"), other));
  const Window open = StartChooser(s.app, kOpenButton);
  ASSERT_NE(open, 0u);
  // Typed straight away: the first "/" opens the location field and stays in it.
  ASSERT_TRUE(Xdotool(s.app, {"type", "--delay", "20", (s.files / "other.chr")}));
  ASSERT_TRUE(Xdotool(s.app, {"key", "Return"}));
  ASSERT_TRUE(WaitUntilGone(s.app, true));
  EXPECT_TRUE(s.app.WaitForCanvas(ExpectedCanvas(Decoded(other))));
}

TEST(FontFileX, CancelAndEscapeLeaveEverythingAsItWas) {
  Session s;
  std::string font;
  ASSERT_TRUE(s.StartWithFont("font.chr", 5, font)) << s.app.log();
  const std::vector<uint8_t> screen = ExpectedCanvas(Decoded(font));
  ASSERT_TRUE(WriteWholeFile((s.files / "other.chr"), RandomBytes(1024, 6)));

  // The Cancel button by its mnemonic, and Escape, with a name already typed.
  for (const char* key : {"alt+c", "Escape"}) {
    SCOPED_TRACE(key);
    const Window open = StartChooser(s.app, kOpenButton);
    ASSERT_NE(open, 0u);
    ASSERT_TRUE(TypeIntoOpenChooser(s.app, open, Typing::kXdotool, (s.files / "other.chr")));
    ASSERT_TRUE(Xdotool(s.app, {"key", key}));
    ASSERT_TRUE(WaitUntilGone(s.app, true));

    ASSERT_NE(StartChooser(s.app, kSaveButton), 0u);
    ASSERT_TRUE(Xdotool(s.app, {"type", "--delay", "5", (s.files / "cancelled")}));
    ASSERT_TRUE(Xdotool(s.app, {"key", key}));
    ASSERT_TRUE(WaitUntilGone(s.app, true));
  }
  // A save after them is handled after anything they could have caused.
  ASSERT_TRUE(SaveThroughChooser(s.app, Filter::kFont, (s.files / "after"))) << s.app.log();
  ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile((s.files / "after.chr")).size() == 1024; }));
  EXPECT_EQ(ReadWholeFile((s.files / "after.chr")), font);
  EXPECT_EQ(NamesIn(s.files.path), (std::vector<std::string>{"after.chr", "font.chr", "other.chr"}));
  EXPECT_TRUE(s.app.WaitForCanvas(screen));
  EXPECT_TRUE(Dialogs(s.app).empty());
}

}  // namespace
