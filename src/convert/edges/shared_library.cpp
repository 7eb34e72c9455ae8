/*
 * Wraps dlopen and dlsym, turning a failure into null with a message in `problem`, which success
 * leaves untouched.
 */
#include "convert/edges/shared_library.h"

#include <dlfcn.h>

void* OpenSharedLibrary(const char* soname, std::string& problem) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // Called once and kept, because reading the message also clears it.
    const char* why = dlerror();
    problem = std::string("cannot load ") + soname + (why != nullptr ? std::string(": ") + why : "");
  }
  return library;
}

void* FindSharedSymbol(void* library, const char* name, std::string& problem) {
  void* address = dlsym(library, name);
  if (address == nullptr) problem = std::string("no function ") + name + " in the loaded library";
  return address;
}
