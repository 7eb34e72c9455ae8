#include "convert/gzip_gio.h"

#include <gio/gio.h>

#include "common/glib_ptr.h"

bool Gunzip(std::string_view compressed, size_t limit, std::string& plain, std::string& problem) {
  GObjectPtr<GZlibDecompressor> decompressor(
      g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP));
  GObjectPtr<GInputStream> source(g_memory_input_stream_new_from_data(
      compressed.data(), static_cast<gssize>(compressed.size()), nullptr));
  GObjectPtr<GInputStream> stream(
      g_converter_input_stream_new(source.get(), G_CONVERTER(decompressor.get())));
  std::string out;
  char buffer[64 * 1024];
  for (;;) {
    GError* error = nullptr;
    const gssize got = g_input_stream_read(stream.get(), buffer, sizeof buffer, nullptr, &error);
    if (got < 0) {
      problem = std::string("damaged gzip data: ") + (error ? error->message : "read failed");
      if (error) g_error_free(error);
      return false;
    }
    if (got == 0) break;
    if (out.size() + static_cast<size_t>(got) > limit) {
      problem = "uncompressed, it is larger than " + std::to_string(limit) + " bytes";
      return false;
    }
    out.append(buffer, static_cast<size_t>(got));
  }
  plain = std::move(out);
  return true;
}
