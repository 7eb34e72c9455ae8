#include "convert/edges/gzip.h"

#include "convert/edges/library_module.h"

bool Gunzip(std::string_view compressed, size_t limit, std::string& plain, std::string& problem) {
  decltype(&Gunzip) gunzip = nullptr;
  return FindModuleFunction("glimmerdot_gunzip", gunzip, problem) &&
         gunzip(compressed, limit, plain, problem);
}
