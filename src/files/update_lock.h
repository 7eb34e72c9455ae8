// An advisory lock for reading a file, changing it and saving it again, so
// that two such edits of one file at once follow each other instead of one
// losing the other's change. Only processes that take the lock wait for it.
#pragma once

#include <string>

class UpdateLock {
 public:
  UpdateLock() = default;
  explicit UpdateLock(int fd) : fd_(fd) {}
  UpdateLock(UpdateLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UpdateLock& operator=(UpdateLock&& other) noexcept;
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;
  ~UpdateLock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Waits for an exclusive flock on the regular file `path` names (through its
// links) and holds it until the lock is destroyed. A save replaces the file
// by another one: a lock taken on the file that was replaced while waiting is
// taken again on the new one. Nothing is locked (and nothing waits) for a
// name that is not a regular file that can be read: missing, a FIFO, a
// device, standard output.
UpdateLock LockForUpdate(const std::string& path);
