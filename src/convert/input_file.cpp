#include "convert/input_file.h"

#include <cstdio>

InputResult ReadInput(const std::string& path, size_t limit, std::string& bytes) {
  const bool from_stdin = path == "-";
  std::FILE* file = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) return InputResult::kOpenFailed;
  std::string read_bytes(limit, '\0');
  // fread keeps reading until it has `limit` bytes or meets the end or an error.
  read_bytes.resize(std::fread(read_bytes.data(), 1, limit, file));
  const bool failed = std::ferror(file) != 0;
  if (!from_stdin) std::fclose(file);
  if (failed) return InputResult::kReadFailed;
  bytes = std::move(read_bytes);
  return InputResult::kOk;
}
