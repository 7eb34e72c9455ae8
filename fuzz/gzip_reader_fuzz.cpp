// Reading any bytes as gzip data: a refusal with words for it, or data no
// larger than the limit. And any bytes written as gzip read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/edges/gzip.h"

// The module's functions, declared as gzip.h declares what forwards to them.
extern "C" decltype(Gunzip) glimmerdot_gunzip;
extern "C" decltype(Gzip) glimmerdot_gzip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr size_t kLimit = 1 << 20;
  std::string written, back, problem;
  if (!glimmerdot_gzip(bytes, written, problem) || !glimmerdot_gunzip(written, size, back, problem) ||
      back != bytes)
    std::abort();
  std::string plain = "unchanged";
  if (!glimmerdot_gunzip(bytes, kLimit, plain, problem)) {
    if (problem.empty() || plain != "unchanged") std::abort();
    return 0;
  }
  if (plain.size() > kLimit || !problem.empty()) std::abort();
  // Whole data starts as a gzip member.
  if (size < 18 || data[0] != 0x1F || data[1] != 0x8B) std::abort();
  return 0;
}
