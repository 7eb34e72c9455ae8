// Shared libraries loaded when a command first needs them, so that the
// commands that do not use them never pay for loading them at process start.
#pragma once

#include <string>

// The library by its soname, loaded once and kept; null with `problem` set
// when it cannot be loaded.
void* OpenSharedLibrary(const char* soname, std::string& problem);

// A symbol of an open library or of the libraries it depends on; null with
// `problem` set when there is none of that name.
void* FindSharedSymbol(void* library, const char* name, std::string& problem);

// The same for a function, typed as its declaration in the library's header.
template <typename Function>
bool FindSharedFunction(void* library, const char* name, Function*& function, std::string& problem) {
  void* address = FindSharedSymbol(library, name, problem);
  function = reinterpret_cast<Function*>(address);
  return address != nullptr;
}
