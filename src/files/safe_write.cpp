#include "files/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

namespace {

// Descriptor that closes itself unless its close was checked with Close().
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// The folder part of a path with its final "/", or "" for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links in the last component, so that the file a link
// points to is replaced, not the link. A dangling link gives its target.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return path;
    const std::string link(target, static_cast<size_t>(length));
    path = link[0] == '/' ? link : FolderOf(path) + link;
  }
  return path;  // a loop: opening it fails with ELOOP
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Writes, syncs and closes; any failure on the way counts. Devices and FIFOs
// cannot be synced, and are not asked to.
bool Finish(Fd& fd, std::string_view contents) {
  if (!WriteAll(fd.get(), contents)) return false;
  struct stat status;
  if (fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode) && fsync(fd.get()) != 0 &&
      errno != EINVAL)
    return false;
  return fd.Close();
}

// A new, empty file next to `path`, created with mode 0666 less the umask
// like any new file. Returns -1 when none can be made there.
int CreateTemporary(const std::string& path, std::string& temporary) {
  std::random_device seed;
  std::mt19937 random(seed());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = FolderOf(path) + ".glimmerdot-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The new contents go to a temporary file that replaces the old one by
// rename once complete. `old` is the open old file (or -1 for none).
WriteResult ReplaceByRename(const std::string& path, int old, int temporary_fd,
                            const std::string& temporary, std::string_view contents) {
  Fd fd(temporary_fd);
  bool ok = true;
  struct stat status;
  if (old >= 0 && fstat(old, &status) == 0) {
    // Owner first: a change of owner clears set-id bits that fchmod then restores.
    if (fchown(fd.get(), status.st_uid, status.st_gid) != 0) {
      // Not allowed to give the file away: it stays ours.
    }
    ok = fchmod(fd.get(), status.st_mode & 07777) == 0;
  }
  ok = ok && Finish(fd, contents) && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok ? WriteResult::kOk : WriteResult::kWriteFailed;
}

}  // namespace

WriteResult WriteFileSafely(const std::string& path, std::string_view contents) {
  const std::string target = FollowLinks(path);
  // Opening the old file for writing checks the permission to replace it;
  // O_NONBLOCK keeps a FIFO without a reader from blocking.
  Fd old(open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (old.get() < 0 && errno != ENOENT) return WriteResult::kCreateFailed;

  struct stat status;
  const bool regular_or_new =
      old.get() < 0 || (fstat(old.get(), &status) == 0 && S_ISREG(status.st_mode));
  if (regular_or_new) {
    std::string temporary;
    const int temporary_fd = CreateTemporary(target, temporary);
    if (temporary_fd >= 0) return ReplaceByRename(target, old.get(), temporary_fd, temporary, contents);
  }

  // In place: a device or FIFO, or a folder where no temporary file can be made.
  if (old.get() >= 0) {
    if (regular_or_new && ftruncate(old.get(), 0) != 0) return WriteResult::kWriteFailed;
    return Finish(old, contents) ? WriteResult::kOk : WriteResult::kWriteFailed;
  }
  Fd created(open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666));
  if (created.get() < 0) return WriteResult::kCreateFailed;
  return Finish(created, contents) ? WriteResult::kOk : WriteResult::kWriteFailed;
}
