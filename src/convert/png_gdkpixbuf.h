// PNG encoding through GdkPixbuf, for the rendered sheet.
#pragma once

#include <string>

#include "convert/sheet_image.h"

// The PNG file of the image. False, with `problem` set, when GdkPixbuf fails.
bool EncodePng(const RgbImage& image, std::string& png, std::string& problem);
