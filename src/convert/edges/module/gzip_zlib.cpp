// Gunzip and Gzip of gzip.h through zlib, in the library module.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "convert/edges/gzip.h"
#include "convert/edges/library_module.h"

GLIMMERDOT_MODULE_FUNCTION bool glimmerdot_gunzip(std::string_view compressed, size_t limit,
                                                  std::string& plain, std::string& problem);
GLIMMERDOT_MODULE_FUNCTION bool glimmerdot_gzip(std::string_view plain, std::string& compressed,
                                                std::string& problem);
static_assert(std::is_same_v<decltype(glimmerdot_gunzip), decltype(Gunzip)>);
static_assert(std::is_same_v<decltype(glimmerdot_gzip), decltype(Gzip)>);

namespace {

constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header and trailer

bool IsGzipMember(std::string_view rest) {
  return rest.size() >= 2 && static_cast<uint8_t>(rest[0]) == 0x1F && static_cast<uint8_t>(rest[1]) == 0x8B;
}

}  // namespace

bool glimmerdot_gunzip(std::string_view compressed, size_t limit, std::string& plain, std::string& problem) {
  if (!IsGzipMember(compressed)) {
    problem = "not gzip data";
    return false;
  }
  z_stream stream{};
  // 15 + 32: the largest window, the gzip header found by its magic number.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) {
    problem = "zlib cannot start decompressing";
    return false;
  }
  std::string out;
  char buffer[64 * 1024];
  size_t at = 0;
  bool whole = false;
  for (;;) {
    // zlib counts in 32 bits: the input is given in pieces.
    const size_t piece = std::min<size_t>(compressed.size() - at, 1u << 30);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + at));
    stream.avail_in = static_cast<uInt>(piece);
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    const int result = inflate(&stream, Z_NO_FLUSH);
    at += piece - stream.avail_in;
    const size_t got = sizeof buffer - stream.avail_out;
    if (out.size() + got > limit) {
      problem = "uncompressed, it is larger than " + std::to_string(limit) + " bytes";
      break;
    }
    out.append(buffer, got);
    if (result == Z_STREAM_END) {
      // A member has ended: another may follow, as from cat a.gz b.gz, or
      // zero bytes that pad the file, which gzip ignores too.
      if (compressed.find_first_not_of('\0', at) == std::string_view::npos) {
        whole = true;
        break;
      }
      if (!IsGzipMember(compressed.substr(at))) {
        problem = "damaged gzip data: " + std::to_string(compressed.size() - at) +
                  " bytes after the end of the gzip data are not gzip data";
        break;
      }
      inflateReset(&stream);
      continue;
    }
    if (result == Z_BUF_ERROR && at == compressed.size()) {
      problem = "damaged gzip data: it ends early";
      break;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
      problem = std::string("damaged gzip data: ") + (stream.msg != nullptr ? stream.msg : "inflate failed");
      break;
    }
  }
  inflateEnd(&stream);
  if (!whole) return false;
  plain = std::move(out);
  return true;
}

bool glimmerdot_gzip(std::string_view plain, std::string& compressed, std::string& problem) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    problem = "zlib cannot start compressing";
    return false;
  }
  // A font is small: one call with a buffer of the bound's size does it all.
  std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    problem = "zlib failed to compress";
    return false;
  }
  compressed = std::move(out);
  return true;
}
