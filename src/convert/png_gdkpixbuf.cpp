#include "convert/png_gdkpixbuf.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

#include "convert/shared_library.h"

namespace {

// GdkPixbuf's functions, loaded only for render: linking GdkPixbuf would
// cost every command its loading at process start.
struct Pixbuf {
  decltype(&gdk_pixbuf_new_from_data) new_from_data = nullptr;
  decltype(&gdk_pixbuf_save_to_buffer) save_to_buffer = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
  decltype(&g_free) free = nullptr;
};

bool LoadPixbuf(Pixbuf& pixbuf, std::string& problem) {
  void* library = OpenSharedLibrary("libgdk_pixbuf-2.0.so.0", problem);
  return library != nullptr &&
         FindSharedFunction(library, "gdk_pixbuf_new_from_data", pixbuf.new_from_data, problem) &&
         FindSharedFunction(library, "gdk_pixbuf_save_to_buffer", pixbuf.save_to_buffer, problem) &&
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
  if (!gdk.save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr)) {
    problem = std::string("PNG encoding failed: ") + (error ? error->message : "unknown error");
    if (error) gdk.error_free(error);
    return false;
  }
  const std::unique_ptr<gchar, decltype(gdk.free)> owned_buffer(buffer, gdk.free);
  png.assign(buffer, size);
  return true;
}
