#include "convert/edges/gzip_write_zlib.h"

#include <zlib.h>

#include "convert/edges/shared_library.h"

namespace {

// zlib's functions, loaded only when a compressed font is written, so that
// the other commands start without it.
struct Zlib {
  decltype(&deflateInit2_) deflate_init2 = nullptr;
  decltype(&deflateBound) deflate_bound = nullptr;
  decltype(&deflate) deflate_data = nullptr;
  decltype(&deflateEnd) deflate_end = nullptr;
};

bool LoadZlib(Zlib& zlib, std::string& problem) {
  void* library = OpenSharedLibrary("libz.so.1", problem);
  return library != nullptr && FindSharedFunction(library, "deflateInit2_", zlib.deflate_init2, problem) &&
         FindSharedFunction(library, "deflateBound", zlib.deflate_bound, problem) &&
         FindSharedFunction(library, "deflate", zlib.deflate_data, problem) &&
         FindSharedFunction(library, "deflateEnd", zlib.deflate_end, problem);
}

constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header and trailer

}  // namespace

bool Gzip(std::string_view plain, std::string& compressed, std::string& problem) {
  Zlib zlib;
  if (!LoadZlib(zlib, problem)) return false;
  z_stream stream{};
  if (zlib.deflate_init2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY,
                         ZLIB_VERSION, static_cast<int>(sizeof stream)) != Z_OK) {
    problem = "zlib cannot start compressing";
    return false;
  }
  // A font is small: one call with a buffer of the bound's size does it all.
  std::string out(zlib.deflate_bound(&stream, static_cast<uLong>(plain.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = zlib.deflate_data(&stream, Z_FINISH);
  out.resize(stream.total_out);
  zlib.deflate_end(&stream);
  if (result != Z_STREAM_END) {
    problem = "zlib failed to compress";
    return false;
  }
  compressed = std::move(out);
  return true;
}
