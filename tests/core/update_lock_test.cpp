// Two processes that each read a number from a file, add one and save it:
// with the lock no update is lost (without it, 174 of 400 were), although
// every save replaces the file.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "files/safe_write.h"
#include "files/update_lock.h"
#include "temp_dir.h"

namespace {

constexpr int kRounds = 200;

void CountUp(const std::string& path) {
  for (int i = 0; i < kRounds; ++i) {
    const UpdateLock held = LockForUpdate(path);
    if (!held.held()) _exit(2);
    const int value = std::stoi(ReadWholeFile(path));
    if (WriteFileSafely(path, std::to_string(value + 1)) != WriteResult::kOk) _exit(3);
  }
  _exit(0);
}

// The final count after two processes counted up at once.
int CountTogether(const std::string& path) {
  EXPECT_TRUE(WriteWholeFile(path, "0"));
  pid_t children[2];
  for (pid_t& child : children)
    if ((child = fork()) == 0) CountUp(path);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return std::stoi(ReadWholeFile(path));
}

TEST(UpdateLock, EditsOfOneFileAtOnceFollowEachOther) {
  TempDir dir;
  EXPECT_EQ(CountTogether(dir / "count"), 2 * kRounds);
}

TEST(UpdateLock, NamesThatAreNoRegularFileAreNotLocked) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string& path : {dir / "missing", dir / "fifo", std::string("/dev/null"), dir.path})
    EXPECT_FALSE(LockForUpdate(path).held()) << path;
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", "x"));
  ASSERT_EQ(symlink("font.chr", (dir / "link").c_str()), 0);
  EXPECT_TRUE(LockForUpdate(dir / "link").held());
}

}  // namespace
