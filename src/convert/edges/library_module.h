// The converter's library module: the code that uses zlib and libpng, built as
// a private shared object of the package (edges/module/*.cpp) and loaded when a
// command first needs it, so that the commands that need neither library never
// load them at process start. The package's dependencies on the libraries
// still come from the module's own links.
#pragma once

#include <string>

// A function of the module by its name, typed as `Function` (loading the
// module the first time); false with `problem` set when the module or the
// function cannot be found.
bool FindModuleFunction(const char* name, void*& address, std::string& problem);

template <typename Function>
bool FindModuleFunction(const char* name, Function*& function, std::string& problem) {
  void* address = nullptr;
  if (!FindModuleFunction(name, address, problem)) return false;
  function = reinterpret_cast<Function*>(address);
  return true;
}

// The module's functions are declared extern "C" under these names, with the
// types of the functions of gzip.h and png.h that call them.
#define GLIMMERDOT_MODULE_FUNCTION extern "C" __attribute__((visibility("default")))
