/*
 * Converts between RgbImage and PNG bytes through GdkPixbuf, whose functions are looked up at run
 * time into a table that each encode or decode fills for itself. Decoding first walks the file's
 * chunks, then loads the library, feeds the loader and flattens the pixels onto white. The size
 * query reads the header bytes itself and needs no library. Results are assigned only on success,
 * so a failed call leaves the caller's image, PNG or size as it was.
 */
#include "convert/edges/png_gdkpixbuf.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <memory>

#include "convert/edges/shared_library.h"

namespace {

// GdkPixbuf's functions, loaded only for the commands that read or write
// PNG: linking GdkPixbuf would cost every command its loading at process start.
struct Pixbuf {
  // Each pointer takes its type from the library header's declaration, so calls through it are
  // type-checked like direct ones.
  decltype(&gdk_pixbuf_new_from_data) new_from_data = nullptr;
  decltype(&gdk_pixbuf_save_to_buffer) save_to_buffer = nullptr;
  decltype(&gdk_pixbuf_loader_new_with_type) loader_new_with_type = nullptr;
  decltype(&gdk_pixbuf_loader_write) loader_write = nullptr;
  decltype(&gdk_pixbuf_loader_close) loader_close = nullptr;
  decltype(&gdk_pixbuf_loader_get_pixbuf) loader_get_pixbuf = nullptr;
  decltype(&gdk_pixbuf_get_width) get_width = nullptr;
  decltype(&gdk_pixbuf_get_height) get_height = nullptr;
  decltype(&gdk_pixbuf_get_n_channels) get_n_channels = nullptr;
  decltype(&gdk_pixbuf_get_has_alpha) get_has_alpha = nullptr;
  decltype(&gdk_pixbuf_get_rowstride) get_rowstride = nullptr;
  decltype(&gdk_pixbuf_read_pixels) read_pixels = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
  decltype(&g_free) free = nullptr;
};

// Stops at the first symbol that is not found, so true means that every pointer is set. After
// false the later ones are still null, and the table must not be used.
bool LoadPixbuf(Pixbuf& pixbuf, std::string& problem) {
  void* library = OpenSharedLibrary("libgdk_pixbuf-2.0.so.0", problem);
  return library != nullptr &&
         FindSharedFunction(library, "gdk_pixbuf_new_from_data", pixbuf.new_from_data, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_save_to_buffer", pixbuf.save_to_buffer, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_loader_new_with_type", pixbuf.loader_new_with_type,
                            problem) &&
         FindSharedFunction(library, "gdk_pixbuf_loader_write", pixbuf.loader_write, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_loader_close", pixbuf.loader_close, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_loader_get_pixbuf", pixbuf.loader_get_pixbuf, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_get_width", pixbuf.get_width, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_get_height", pixbuf.get_height, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_get_n_channels", pixbuf.get_n_channels, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_get_has_alpha", pixbuf.get_has_alpha, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_get_rowstride", pixbuf.get_rowstride, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_read_pixels", pixbuf.read_pixels, problem) &&
         FindSharedFunction(library, "g_object_unref", pixbuf.object_unref, problem) &&
         FindSharedFunction(library, "g_error_free", pixbuf.error_free, problem) &&
         FindSharedFunction(library, "g_free", pixbuf.free, problem);
}

}  // namespace

bool EncodePng(const RgbImage& image, std::string& png, std::string& problem) {
  Pixbuf gdk;
  if (!LoadPixbuf(gdk, problem)) return false;
  // The pixbuf only borrows the pixels; it never writes to them.
  GdkPixbuf* pixbuf = gdk.new_from_data(image.pixels.data(), GDK_COLORSPACE_RGB, FALSE, 8, image.width,
                                        image.height, image.width * 3, nullptr, nullptr);
  const std::unique_ptr<GdkPixbuf, decltype(gdk.object_unref)> owned_pixbuf(pixbuf, gdk.object_unref);
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  // The last null ends the variadic list of option keys and values; none are given.
  if (!gdk.save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr)) {
    problem = std::string("PNG encoding failed: ") + (error ? error->message : "unknown error");
    if (error) gdk.error_free(error);
    return false;
  }
  // The buffer comes from GLib's allocator, so g_free has to release it; `png` gets a copy of its
  // own.
  const std::unique_ptr<gchar, decltype(gdk.free)> owned_buffer(buffer, gdk.free);
  png.assign(buffer, size);
  return true;
}

bool PngSize(const std::string& png, int& width, int& height) {
  // The signature, then the IHDR chunk: length, type, width, height (big-endian).
  static constexpr char kStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
  // 24 bytes reach to the end of the height: 8 of signature, 4 each of length, type, width and
  // height. The first 16 are the same in every PNG, as IHDR comes first and holds 13 bytes.
  if (png.size() < 24 || std::memcmp(png.data(), kStart, 16) != 0) return false;
  auto big_endian = [&](size_t at) {
    uint32_t value = 0;
    // The cast keeps a byte of 0x80 or more from sign-extending over the higher ones. Bytes 00 00
    // 01 40 give 1 * 256 + 64 = 320.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(png[at + i]);
    return value;
  };
  const uint32_t w = big_endian(16), h = big_endian(20);
  // The fields are unsigned 32-bit, so a value above INT32_MAX would not fit the int results.
  if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

namespace {

// True when every chunk after the signature is whole and the last is IEND:
// GdkPixbuf takes a file cut inside its image data and makes up the rest.
bool PngIsWhole(const std::string& png) {
  size_t at = 8;
  // A chunk takes 12 bytes besides its data: length, type and CRC. The CRC is stepped over, not
  // computed.
  while (at + 12 <= png.size()) {
    uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<uint8_t>(png[at + i]);
    // The loop condition keeps this subtraction from wrapping. With 20 bytes left, 8 can be data,
    // so a length of 9 means the file is cut.
    if (length > png.size() - at - 12) return false;
    const bool end = png.compare(at + 4, 4, "IEND") == 0;
    at += 12 + length;
    // IEND must also be the end of the file: bytes after it make the result false.
    if (end) return at == png.size();
  }
  return false;
}

}  // namespace

bool DecodePng(const std::string& png, RgbImage& image, std::string& problem) {
  if (!PngIsWhole(png)) {
    problem = "the PNG file is cut short or damaged: its chunks do not end in a whole IEND";
    return false;
  }
  Pixbuf gdk;
  if (!LoadPixbuf(gdk, problem)) return false;
  GdkPixbufLoader* loader = gdk.loader_new_with_type("png", nullptr);
  const std::unique_ptr<GdkPixbufLoader, decltype(gdk.object_unref)> owned_loader(loader,
                                                                                  gdk.object_unref);
  GError* error = nullptr;
  // Closing tells the loader that no more data comes, so errors can still surface there; the
  // pixbuf is fetched only after both calls succeed.
  const bool loaded =
      loader && gdk.loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), &error) &&
      gdk.loader_close(loader, &error);
  // It belongs to the loader, so `owned_loader` has to live until the pixels have been copied.
  GdkPixbuf* pixbuf = loaded ? gdk.loader_get_pixbuf(loader) : nullptr;  // borrowed
  if (pixbuf == nullptr) {
    problem = std::string("not a PNG image that can be decoded: ") +
              (error ? error->message : "no image in it");
    if (error) gdk.error_free(error);
    // After a failed write the && above skipped the close, and GdkPixbuf wants a loader closed
    // before its last reference is dropped.
    if (loader && !loaded) gdk.loader_close(loader, nullptr);
    return false;
  }
  const int width = gdk.get_width(pixbuf), height = gdk.get_height(pixbuf);
  const int channels = gdk.get_n_channels(pixbuf);
  const bool alpha = gdk.get_has_alpha(pixbuf);
  const int stride = gdk.get_rowstride(pixbuf);
  const guchar* pixels = gdk.read_pixels(pixbuf);
  RgbImage decoded{width, height, {}};
  decoded.pixels.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows can be padded, so they are stepped by the stride and not by width * channels: 5 RGB
      // pixels are 15 bytes, but the next row may start at 16. The casts make the products size_t
      // before they can overflow an int.
      const guchar* from = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
      uint8_t* to = &decoded.pixels[(static_cast<size_t>(y) * width + x) * 3];
      // Without alpha a pixel counts as opaque and keeps its value. The + 127 rounds to the
      // nearest: 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177, and alpha 0 gives 255,
      // white.
      const unsigned a = alpha ? from[3] : 255;
      for (int c = 0; c < 3; ++c)
        to[c] = static_cast<uint8_t>((from[c] * a + 255 * (255 - a) + 127) / 255);
    }
  image = std::move(decoded);
  return true;
}
