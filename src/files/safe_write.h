// Writing a whole file so that a failure never leaves a partial or truncated
// file behind: new contents go to a temporary file in the same folder, which
// is renamed over the old file only once it is complete.
#pragma once

#include <string>
#include <string_view>

enum class WriteResult {
  kOk,
  kCreateFailed,  // no file could be created there (no permission, no folder, a folder's name)
  kWriteFailed,   // a write, flush or close failed; an existing file keeps its old contents
};

WriteResult WriteFileSafely(const std::string& path, std::string_view contents);
