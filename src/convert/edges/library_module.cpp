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

// The installed module, found from the program's folder so that any prefix
// works; in the build tree it sits beside the program.
void* OpenModule(std::string& problem) {
  const std::string folder = ProgramFolder();
  const std::string installed = folder + GLIMMERDOT_MODULE_FROM_BINDIR "/" GLIMMERDOT_MODULE_NAME;
  const std::string built = folder + GLIMMERDOT_MODULE_NAME;
  for (const std::string& path : {installed, built})
    if (access(path.c_str(), F_OK) == 0) {
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        const char* why = dlerror();
        problem = "cannot load " + path + (why != nullptr ? std::string(": ") + why : "");
      }
      return module;
    }
  problem = "cannot find the converter's library module " + installed;
  return nullptr;
}

}  // namespace

bool FindModuleFunction(const char* name, void*& address, std::string& problem) {
  static std::string open_problem;
  static void* const module = OpenModule(open_problem);
  if (module == nullptr) {
    problem = open_problem;
    return false;
  }
  address = dlsym(module, name);
  if (address == nullptr) problem = std::string("no function ") + name + " in the converter's library module";
  return address != nullptr;
}
