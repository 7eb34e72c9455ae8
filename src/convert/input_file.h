// Reading a whole input of the converter: a named file or standard input.
#pragma once

#include <cstddef>
#include <string>

enum class InputResult {
  kOk,
  kOpenFailed,  // errno tells why
  kReadFailed,  // an I/O error, or a folder
};

// Reads at most `limit` bytes of the file at `path`, or of standard input for
// "-". `bytes` is changed only on kOk.
InputResult ReadInput(const std::string& path, size_t limit, std::string& bytes);
