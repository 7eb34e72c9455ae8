#include "convert/png_gdkpixbuf.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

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
