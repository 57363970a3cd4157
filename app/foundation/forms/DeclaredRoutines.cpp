#include "foundation/forms/DeclaredRoutines.h"

#include <map>
#include <memory>
#include <mutex>

#include "zvac/ZvLibrary.h"

namespace korvan {

namespace {

// One bound library per name for the life of the process, all through the
// one binder of zvac: taken from the folder of the program's libraries only.
zvac::BoundLibrary& LibraryNamed(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<zvac::BoundLibrary>> libraries;
  std::lock_guard lock(mutex);
  std::unique_ptr<zvac::BoundLibrary>& library = libraries[name];
  if (!library) {
    library = std::make_unique<zvac::BoundLibrary>(zvac::BoundLibrary::LibraryFolder() + "lib" +
                                                   name + ".so");
  }
  return *library;
}

}  // namespace

void* DeclaredLibrary(const std::string& name) {
  zvac::BoundLibrary& library = LibraryNamed(name);
  return library.Open() ? &library : nullptr;
}

void* DeclaredSymbol(const std::string& library, const char* routine) {
  return LibraryNamed(library).Lookup(routine);
}

}  // namespace korvan
