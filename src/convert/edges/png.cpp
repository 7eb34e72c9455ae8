/*
 * Forwards each PNG call to the library module's function of the same signature, looked up by name
 * on every call. The && makes the call only after the lookup has succeeded; otherwise the result
 * is false and nothing is encoded or decoded.
 */
#include "convert/edges/png.h"

#include "convert/edges/library_module.h"

bool EncodePng(const RgbImage& image, std::string& png, std::string& problem) {
  decltype(&EncodePng) encode = nullptr;
  return FindModuleFunction(LibraryModule::kZlibPng, "glimmerdot_encode_png", encode, problem) &&
         encode(image, png, problem);
}

bool PngSize(const std::string& png, int& width, int& height, std::string& problem) {
  decltype(&PngSize) size = nullptr;
  return FindModuleFunction(LibraryModule::kZlibPng, "glimmerdot_png_size", size, problem) &&
         size(png, width, height, problem);
}

bool DecodePng(const std::string& png, const PngRowSink& row, std::string& problem) {
  decltype(&DecodePng) decode = nullptr;
  return FindModuleFunction(LibraryModule::kZlibPng, "glimmerdot_decode_png", decode, problem) &&
         decode(png, row, problem);
}
