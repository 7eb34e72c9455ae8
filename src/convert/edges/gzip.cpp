#include "convert/edges/gzip.h"

#include "convert/edges/library_module.h"

bool Gunzip(std::string_view compressed, size_t limit, std::string& plain, std::string& problem) {
  decltype(&Gunzip) gunzip = nullptr;
  return FindModuleFunction(LibraryModule::kZlibPng, "glimmerdot_gunzip", gunzip, problem) &&
         gunzip(compressed, limit, plain, problem);
}

bool Gzip(std::string_view plain, std::string& compressed, std::string& problem) {
  decltype(&Gzip) gzip = nullptr;
  return FindModuleFunction(LibraryModule::kZlibPng, "glimmerdot_gzip", gzip, problem) &&
         gzip(plain, compressed, problem);
}
