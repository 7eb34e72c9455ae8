// Writing a whole file so that a failure never leaves a partial or truncated
// file behind: new contents go to a temporary file in the same folder, which
// is renamed over the old file only once it is complete, and the folder is
// synced after the rename. A regular file named by its path is never written
// in place.
#pragma once

#include <string>
#include <string_view>

enum class WriteResult {
  kOk,
  kCreateFailed,   // no file could be created there (no permission, no folder, a folder's name)
  kNoTemporary,    // the file exists, but no temporary file can be made in its folder
                   // (read-only folder, no free inodes): nothing was written
  kWriteFailed,    // a write, sync or close failed; an existing regular file keeps its old contents
};

// What went wrong, for messages: the errno value, and the folder in which
// the temporary file was to be made (empty when the write went in place).
struct WriteFacts {
  int error = 0;
  std::string folder;
};

// Symbolic links are followed, so the file they point to is replaced. Devices,
// FIFOs and names of open descriptors (/dev/stdout, /dev/fd/N, /proc/PID/fd/N)
// are written where they stand, never renamed over and never truncated: a
// descriptor of this process through itself, at its own offset (one open only
// for reading is refused), another process's one opened anew and written from
// its start.
WriteResult WriteFileSafely(const std::string& path, std::string_view contents, WriteFacts& facts);
WriteResult WriteFileSafely(const std::string& path, std::string_view contents);

// Removes the temporary file of a write in progress, if any. Async-signal-safe:
// meant for the handler of a signal that stops the program.
void RemovePendingTemporary();
