#include "convert/edges/gzip_gio.h"

#include <gio/gio.h>

#include <memory>

#include "convert/edges/shared_library.h"

namespace {

// GIO's functions, loaded only for a compressed input: linking GIO would
// cost every command its loading at process start.
struct Gio {
  decltype(&g_zlib_decompressor_new) zlib_decompressor_new = nullptr;
  decltype(&g_memory_input_stream_new_from_data) memory_input_stream_new_from_data = nullptr;
  decltype(&g_converter_input_stream_new) converter_input_stream_new = nullptr;
  decltype(&g_input_stream_read) input_stream_read = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
};

bool LoadGio(Gio& gio, std::string& problem) {
  void* library = OpenSharedLibrary("libgio-2.0.so.0", problem);
  return library != nullptr &&
         FindSharedFunction(library, "g_zlib_decompressor_new", gio.zlib_decompressor_new, problem) &&
         FindSharedFunction(library, "g_memory_input_stream_new_from_data",
                            gio.memory_input_stream_new_from_data, problem) &&
         FindSharedFunction(library, "g_converter_input_stream_new", gio.converter_input_stream_new,
                            problem) &&
         FindSharedFunction(library, "g_input_stream_read", gio.input_stream_read, problem) &&
         FindSharedFunction(library, "g_object_unref", gio.object_unref, problem) &&
         FindSharedFunction(library, "g_error_free", gio.error_free, problem);
}

struct Unref {
  decltype(&g_object_unref) unref;
  void operator()(gpointer object) const { unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

}  // namespace

bool Gunzip(std::string_view compressed, size_t limit, std::string& plain, std::string& problem) {
  Gio gio;
  if (!LoadGio(gio, problem)) return false;
  const Unref unref{gio.object_unref};
  Owned<GZlibDecompressor> decompressor(gio.zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP), unref);
  Owned<GInputStream> source(gio.memory_input_stream_new_from_data(
                                 compressed.data(), static_cast<gssize>(compressed.size()), nullptr),
                             unref);
  // A GZlibDecompressor is a GConverter; the checked cast macro would need GObject linked.
  Owned<GInputStream> stream(
      gio.converter_input_stream_new(source.get(), reinterpret_cast<GConverter*>(decompressor.get())),
      unref);
  std::string out;
  char buffer[64 * 1024];
  for (;;) {
    GError* error = nullptr;
    const gssize got = gio.input_stream_read(stream.get(), buffer, sizeof buffer, nullptr, &error);
    if (got < 0) {
      problem = std::string("damaged gzip data: ") + (error ? error->message : "read failed");
      if (error) gio.error_free(error);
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
