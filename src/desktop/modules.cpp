/*
 * Finds a function in a shared library that lies in the running executable's own folder, whatever
 * the working directory is.
 */
#include "desktop/modules.h"

#include <dlfcn.h>

#include <filesystem>

namespace desktop {

void* ModuleFunction(const char* module, const char* function, std::string& failure) {
  std::error_code error;
  const auto beside = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  void* const loaded = dlopen((beside / module).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* const found = loaded ? dlsym(loaded, function) : nullptr;
  if (!found) {
    // `dlerror` clears its message when read, so it is asked once.
    const char* reason = dlerror();
    failure = reason ? reason : std::string("no module ") + module;
  }
  return found;
}

}  // namespace desktop
