/*
 * Opens a library once, by absolute path, with dlopen and publishes the outcome through an atomic
 * state. Routines are resolved with dlsym against the kept handle. Each failure to open or resolve
 * goes to the reporter as a check report.
 */
#include "zvac/ZvLibrary.h"

#include <dlfcn.h>

#include "zvac/ZvException.h"

namespace zvac {

BoundLibrary::BoundLibrary(std::string path) : m_path(std::move(path)) {}

BoundLibrary::~BoundLibrary() {
  if (m_handle != nullptr) ::dlclose(m_handle);
}

bool BoundLibrary::Open() {
  // call_once makes concurrent first callers wait for one attempt. m_handle and m_error are
  // written before the release store, so a thread that sees kOpen or kMissing sees them too.
  std::call_once(m_once, [this] {
    if (m_path.empty() || m_path.front() != '/') {
      m_error = "not an absolute path";
    } else {
      m_handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (m_handle == nullptr) {
        const char* why = ::dlerror();
        m_error = why != nullptr ? why : "cannot be loaded";
      }
    }
    if (m_handle == nullptr) {
      ZvSendReport(zvReportCheck, "Library", (m_path + ": " + m_error).c_str());
    }
    m_state.store(m_handle != nullptr ? kOpen : kMissing, std::memory_order_release);
  });
  return IsOpen();
}

void* BoundLibrary::Lookup(const char* name) {
  if (!Open() || name == nullptr) return nullptr;
  m_lookups.fetch_add(1, std::memory_order_relaxed);
  void* address = ::dlsym(m_handle, name);
  if (address == nullptr) {
    ZvSendReport(zvReportCheck, "Library", (m_path + ": no routine " + name).c_str());
  }
  return address;
}

std::string BoundLibrary::FolderOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string BoundLibrary::LibraryFolder() {
  // A static of this file lies in the file that holds zvac's code, so dladdr names that library or
  // program.
  static const char anchor = 0;
  return FolderOf(&anchor);
}

}  // namespace zvac
