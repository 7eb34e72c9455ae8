// The extension rule on any path: the extension is a piece of the last
// component that holds no ".", "/" or quote, and the default extension, once
// added, is what FileExtension finds and is never added twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/file_extension.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const std::string extension = FileExtension(path);

  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.find('.') == std::string_view::npos) Check(extension.empty());
  if (!extension.empty()) {
    Check(extension.find_first_of("./\"") == std::string::npos);
    // It stands right after the last dot of the name.
    const size_t dot = name.rfind('.');
    Check(name.substr(dot + 1, extension.size()) == extension);
    const size_t end = dot + 1 + extension.size();
    Check(end == name.size() || name[end] == '"');
  }

  for (int filter : {0, 1, -1, 7}) {
    const std::string result = WithDefaultExtension(path, ".chr", filter);
    if (filter != 0 || !extension.empty()) {
      Check(result == path);
    } else {
      Check(result == std::string(path) + ".chr");
      Check(FileExtension(result) == "chr");
      Check(WithDefaultExtension(result, ".chr", 0) == result);
    }
  }
  return 0;
}
