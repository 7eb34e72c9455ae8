// PNG encoding and decoding through GdkPixbuf, for pictures of the sheet.
#pragma once

#include <string>

#include "convert/fonts/sheet_image.h"

// The PNG file of the image. False, with `problem` set, when GdkPixbuf fails.
bool EncodePng(const RgbImage& image, std::string& png, std::string& problem);

// The width and height a PNG file's header declares, read before anything is
// decoded; false for bytes that do not start as a PNG file.
bool PngSize(const std::string& png, int& width, int& height);

// The image of a PNG file as 8-bit RGB: grey, palette and 16-bit images are
// converted, transparent pixels laid over white. False, with `problem` set,
// when the data is not a PNG GdkPixbuf can decode.
bool DecodePng(const std::string& png, RgbImage& image, std::string& problem);
