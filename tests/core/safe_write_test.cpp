// Saving a whole file: what is reported, and that a failed save never spoils
// the file that was there nor leaves a temporary file behind.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "files/safe_write.h"
#include "temp_dir.h"

namespace {

using Names = std::vector<std::string>;

const std::string kNew = PatternBytes(1024);

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status.st_mode;
}

// A small tmpfs mounted on a temporary folder; only root can mount one.
struct SmallTmpfs {
  TempDir dir;
  bool mounted = false;
  std::string error;
  explicit SmallTmpfs(const char* options) {
    if (geteuid() != 0) {
      error = "needs root";
      return;
    }
    mounted = mount("tmpfs", dir.path.c_str(), "tmpfs", 0, options) == 0;
    if (!mounted) error = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallTmpfs() {
    if (mounted) umount2(dir.path.c_str(), MNT_DETACH);
  }
  std::string operator/(const std::string& name) const { return dir / name; }
};

// Writes to `path` until the file system has no room left.
void FillUp(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, "x", 1) > 0) {
  }
  close(fd);
}

TEST(SafeWrite, CreatesANewFileWithTheUsualMode) {
  TempDir dir;
  const std::string path = dir / "font.chr";
  ASSERT_EQ(WriteFileSafely(path, kNew), WriteResult::kOk);
  EXPECT_EQ(ReadWholeFile(path), kNew);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(path) & 07777, 0666 & ~mask);
  EXPECT_EQ(NamesIn(dir.path), Names{"font.chr"});
}

TEST(SafeWrite, ReplacesALongerFileKeepingItsPermissions) {
  TempDir dir;
  const std::string path = dir / "old.chr";
  ASSERT_TRUE(WriteWholeFile(path, std::string(5000, 'o')));
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  ASSERT_EQ(WriteFileSafely(path, kNew), WriteResult::kOk);
  EXPECT_EQ(ReadWholeFile(path), kNew);  // exactly 1024 bytes left
  EXPECT_EQ(ModeOf(path) & 07777, 0604u);
  EXPECT_EQ(NamesIn(dir.path), Names{"old.chr"});
}

TEST(SafeWrite, ThroughALinkReplacesTheFileItPointsTo) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "fonts").c_str(), 0700), 0);
  const std::string real = dir / "fonts/real.chr";
  ASSERT_TRUE(WriteWholeFile(real, "old"));
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  struct Case {
    std::string link, target, real;
  };
  const Case cases[] = {
      {dir / "absolute.chr", real, real},
      {dir / "relative.chr", "fonts/real.chr", real},
      {dir / "chain.chr", "relative.chr", real},
      {dir / "dangling.chr", "fonts/new.chr", dir / "fonts/new.chr"},  // made where it points
  };
  for (const Case& c : cases) {
    ASSERT_EQ(symlink(c.target.c_str(), c.link.c_str()), 0);
    const std::string contents = "through " + c.link;
    ASSERT_EQ(WriteFileSafely(c.link, contents), WriteResult::kOk) << c.link;
    EXPECT_TRUE(S_ISLNK(ModeOf(c.link))) << c.link << " is no longer a link";
    EXPECT_EQ(ReadWholeFile(c.real), contents) << c.link;
  }
  EXPECT_EQ(ModeOf(real) & 07777, 0640u);
  EXPECT_EQ(NamesIn(dir.path),
            (Names{"absolute.chr", "chain.chr", "dangling.chr", "fonts", "relative.chr"}));
  EXPECT_EQ(NamesIn(dir / "fonts"), (Names{"new.chr", "real.chr"}));
}

TEST(SafeWrite, PlacesThatCannotTakeAFileAreReportedAndLeftAlone) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "folder.chr").c_str(), 0700), 0);
  ASSERT_TRUE(WriteWholeFile(dir / "folder.chr/inside", "x"));
  ASSERT_TRUE(WriteWholeFile(dir / "plain", "x"));
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("loop", (dir / "loop").c_str()), 0);
  struct Case {
    std::string path;
    WriteResult result;
  };
  const Case cases[] = {
      {dir / "missing/font.chr", WriteResult::kCreateFailed},
      {dir / "folder.chr", WriteResult::kCreateFailed},
      {dir / "plain/font.chr", WriteResult::kCreateFailed},  // a file where a folder should be
      {dir / "fifo", WriteResult::kCreateFailed},            // no reader: must not block
      {dir / "loop", WriteResult::kCreateFailed},
      {"/dev/full", WriteResult::kWriteFailed},               // written in place, the error seen
      {"/dev/null", WriteResult::kOk},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteFileSafely(c.path, kNew), c.result) << c.path;
  EXPECT_EQ(NamesIn(dir.path), (Names{"fifo", "folder.chr", "loop", "plain"}));
  EXPECT_EQ(NamesIn(dir / "folder.chr"), Names{"inside"});
  EXPECT_EQ(ReadWholeFile(dir / "plain"), "x");
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));  // never renamed over
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
}

TEST(SafeWrite, WithoutPermissionNothingIsReplacedOrCreated) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write every file";
  TempDir dir;
  const std::string path = dir / "locked.chr";
  ASSERT_TRUE(WriteWholeFile(path, "old"));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(WriteFileSafely(path, kNew), WriteResult::kCreateFailed);
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(NamesIn(dir.path), Names{"locked.chr"});

  // A writable file in a folder that takes no new file is written in place.
  ASSERT_EQ(mkdir((dir / "shut").c_str(), 0700), 0);
  const std::string inside = dir / "shut/font.chr";
  ASSERT_TRUE(WriteWholeFile(inside, std::string(5000, 'o')));
  ASSERT_EQ(chmod((dir / "shut").c_str(), 0500), 0);
  EXPECT_EQ(WriteFileSafely(inside, kNew), WriteResult::kOk);
  EXPECT_EQ(ReadWholeFile(inside), kNew);
  EXPECT_EQ(WriteFileSafely(dir / "shut/new.chr", kNew), WriteResult::kCreateFailed);
  EXPECT_EQ(NamesIn(dir / "shut"), Names{"font.chr"});
  chmod((dir / "shut").c_str(), 0700);  // so that the folder can be removed
}

TEST(SafeWrite, AReadOnlyFileSystemIsACreateFailure) {
  SmallTmpfs fs("size=64k");
  if (!fs.mounted) GTEST_SKIP() << fs.error;
  ASSERT_TRUE(WriteWholeFile(fs / "old.chr", "old"));
  ASSERT_EQ(mount("tmpfs", fs.dir.path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
      << std::strerror(errno);
  EXPECT_EQ(WriteFileSafely(fs / "old.chr", kNew), WriteResult::kCreateFailed);
  EXPECT_EQ(WriteFileSafely(fs / "new.chr", kNew), WriteResult::kCreateFailed);
  EXPECT_EQ(ReadWholeFile(fs / "old.chr"), "old");
  EXPECT_EQ(NamesIn(fs.dir.path), Names{"old.chr"});
}

TEST(SafeWrite, AFullFileSystemKeepsTheOldFile) {
  SmallTmpfs fs("size=64k");
  if (!fs.mounted) GTEST_SKIP() << fs.error;
  const std::string old_contents = PatternBytes(1024).substr(512) + "old";
  ASSERT_TRUE(WriteWholeFile(fs / "old.chr", old_contents));
  FillUp(fs / "filler");
  EXPECT_EQ(WriteFileSafely(fs / "old.chr", kNew), WriteResult::kWriteFailed);
  EXPECT_EQ(ReadWholeFile(fs / "old.chr"), old_contents);
  EXPECT_EQ(WriteFileSafely(fs / "new.chr", kNew), WriteResult::kWriteFailed);
  EXPECT_EQ(NamesIn(fs.dir.path), (Names{"filler", "old.chr"}));
}

TEST(SafeWrite, WithNoRoomForATemporaryFileTheOldOneIsWrittenInPlace) {
  // Every inode in use: no temporary file can be made, but the old file's
  // own blocks take the new contents.
  SmallTmpfs fs("size=64k,nr_inodes=3");
  if (!fs.mounted) GTEST_SKIP() << fs.error;
  ASSERT_TRUE(WriteWholeFile(fs / "old.chr", std::string(5000, 'o')));
  ASSERT_EQ(chmod((fs / "old.chr").c_str(), 0600), 0);
  for (int i = 0; WriteWholeFile(fs / ("f" + std::to_string(i)), ""); ++i) ASSERT_LT(i, 10);
  const Names before = NamesIn(fs.dir.path);
  ASSERT_EQ(WriteFileSafely(fs / "old.chr", kNew), WriteResult::kOk);
  EXPECT_EQ(ReadWholeFile(fs / "old.chr"), kNew);
  EXPECT_EQ(ModeOf(fs / "old.chr") & 07777, 0600u);
  EXPECT_EQ(NamesIn(fs.dir.path), before);
}

}  // namespace
