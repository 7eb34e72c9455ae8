#include "convert/edges/library_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

// The folder of the running program, with its final slash.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string folder(path, static_cast<size_t>(length));
  return folder.substr(0, folder.rfind('/') + 1);
}

// A module once opened, or why it could not be.
struct OpenedModule {
  void* handle = nullptr;
  std::string problem;
};

// The installed module, found from the program's folder so that any prefix
// works; in the build tree it sits beside the program.
OpenedModule OpenModule(const std::string& name) {
  const std::string folder = ProgramFolder();
  const std::string installed = folder + GLIMMERDOT_MODULE_FROM_BINDIR "/" + name;
  const std::string built = folder + name;
  OpenedModule opened;
  for (const std::string& path : {installed, built})
    if (access(path.c_str(), F_OK) == 0) {
      opened.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (opened.handle == nullptr) {
        const char* why = dlerror();
        opened.problem = "cannot load " + path + (why != nullptr ? std::string(": ") + why : "");
      }
      return opened;
    }
  opened.problem = "cannot find the converter's library module " + installed;
  return opened;
}

// Each module is opened the first time one of its functions is asked for, and only then.
const OpenedModule& Module(LibraryModule module) {
  if (module == LibraryModule::kFreeType) {
    static const OpenedModule freetype = OpenModule(GLIMMERDOT_FREETYPE_MODULE_NAME);
    return freetype;
  }
  static const OpenedModule libraries = OpenModule(GLIMMERDOT_MODULE_NAME);
  return libraries;
}

}  // namespace

bool FindModuleFunction(LibraryModule module, const char* name, void*& address, std::string& problem) {
  const OpenedModule& opened = Module(module);
  if (opened.handle == nullptr) {
    problem = opened.problem;
    return false;
  }
  address = dlsym(opened.handle, name);
  if (address == nullptr) problem = std::string("no function ") + name + " in the converter's library module";
  return address != nullptr;
}
