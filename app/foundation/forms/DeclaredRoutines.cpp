#include "foundation/forms/DeclaredRoutines.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "foundation/forms/FileSystem.h"
#include "foundation/toolbox/RQToolBox2.h"

namespace korvan {

void* DeclaredLibrary(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, void*> opened;
  std::lock_guard lock(mutex);
  const auto known = opened.find(name);
  if (known != opened.end()) return known->second;
  const std::string file = "lib" + name + ".so";
  void* handle = nullptr;
  Dl_info self{};
  if (::dladdr(reinterpret_cast<void*>(&DeclaredLibrary), &self) != 0 &&
      self.dli_fname != nullptr) {
    const std::string beside = SharedToolBox2().FindPath(ToSlashes(self.dli_fname)) + file;
    handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (handle == nullptr) handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  opened.emplace(name, handle);
  return handle;
}

void* DeclaredSymbol(const std::string& library, const char* routine) {
  void* lib = DeclaredLibrary(library);
  return lib != nullptr ? ::dlsym(lib, routine) : nullptr;
}

}  // namespace korvan
