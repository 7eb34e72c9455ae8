#include "files/update_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

UpdateLock::~UpdateLock() {
  if (fd_ >= 0) close(fd_);  // releases the lock
}

UpdateLock& UpdateLock::operator=(UpdateLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

UpdateLock LockForUpdate(const std::string& path) {
  for (;;) {
    struct stat named;
    // Opening a FIFO, even without blocking, would count as its reader.
    if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return {};
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    int locked;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat held, now;
    if (locked == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && stat(path.c_str(), &now) == 0 &&
        held.st_dev == now.st_dev && held.st_ino == now.st_ino)
      return UpdateLock(fd);
    close(fd);
    if (locked != 0) return {};
    // Replaced while waiting: the lock goes to the file the name now gives.
  }
}
