#include "convert/png_gdkpixbuf.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

#include "common/glib_ptr.h"

bool EncodePng(const RgbImage& image, std::string& png, std::string& problem) {
  // The pixbuf only borrows the pixels; it never writes to them.
  GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(
      image.pixels.data(), GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height,
      image.width * 3, nullptr, nullptr));
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", &error, nullptr)) {
    problem = std::string("PNG encoding failed: ") + (error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return false;
  }
  GCharPtr owned(buffer);
  png.assign(buffer, size);
  return true;
}

bool PngSize(const std::string& png, int& width, int& height) {
  // The signature, then the IHDR chunk: length, type, width, height (big-endian).
  static constexpr char kStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
  if (png.size() < 24 || std::memcmp(png.data(), kStart, 16) != 0) return false;
  auto big_endian = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(png[at + i]);
    return value;
  };
  const uint32_t w = big_endian(16), h = big_endian(20);
  if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool DecodePng(const std::string& png, RgbImage& image, std::string& problem) {
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  GError* error = nullptr;
  const bool loaded =
      loader && gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png.data()),
                                        png.size(), &error) &&
      gdk_pixbuf_loader_close(loader.get(), &error);
  GdkPixbuf* pixbuf = loaded ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;  // borrowed
  if (pixbuf == nullptr) {
    problem = std::string("not a PNG image that can be decoded: ") +
              (error ? error->message : "no image in it");
    if (error) g_error_free(error);
    if (loader && !loaded) gdk_pixbuf_loader_close(loader.get(), nullptr);
    return false;
  }
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  RgbImage decoded{width, height, {}};
  decoded.pixels.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const guchar* from = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
      uint8_t* to = &decoded.pixels[(static_cast<size_t>(y) * width + x) * 3];
      const unsigned a = alpha ? from[3] : 255;
      for (int c = 0; c < 3; ++c)
        to[c] = static_cast<uint8_t>((from[c] * a + 255 * (255 - a) + 127) / 255);
    }
  image = std::move(decoded);
  return true;
}
