/*
 * Loads module shared libraries by absolute path, looks up three named exports in each, and
 * registers the library under the GUID it reports, so later calls create and destroy modules by
 * GUID. Load must succeed for a GUID before CreateModule can return a module for it. A library
 * reporting an already registered GUID is closed and ignored. The arrange and property object
 * calls forward to the given module and do nothing, or return null, when passed null.
 */
#include "modules/ModuleFactory.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "zvac/ZvException.h"

namespace quillet {

// Export names looked up in each library, in the same order as the exports array in Load.
const char* const CModuleFactory::mps_lpszGetGUID = "GetDLLGUID";
const char* const CModuleFactory::mps_lpszCreateModule = "CreateModule";
const char* const CModuleFactory::mps_lpszDestroyModule = "DestroyModule";

CModuleFactory CModuleFactory::mps_cTheInstance;

namespace {

// A load or lookup failure: the loader's own text (dlerror) rather than an
// errno text, which the dynamic loader does not set.
class CLibraryException : public zvac::CZvSystemException {
 public:
  CLibraryException(int code, const char* what) : zvac::CZvSystemException(code) {
    if (what) std::snprintf(m_text, sizeof m_text, "%s", what);
  }
};

[[noreturn]] void ThrowLibraryError(int code, const std::string& what) {
  zvac::ZvLog(__FILE__, __LINE__, "Exception CZvSystemException thrown");
  throw CLibraryException(code, what.c_str());
}

// dlerror returns the last loader message and clears it; with no message recorded, the fallback
// text is used.
std::string LoaderError(const char* fallback) {
  const char* text = dlerror();
  return text ? text : fallback;
}

}  // namespace

CModuleFactory& CModuleFactory::GetTheInstance() { return mps_cTheInstance; }

CModuleFactory::CModuleFactory() = default;
// Copying carries no registrations over, so a copy starts with an empty list.
CModuleFactory::CModuleFactory(const CModuleFactory&) {}
CModuleFactory& CModuleFactory::operator=(const CModuleFactory&) { return *this; }
CModuleFactory::~CModuleFactory() = default;

void CModuleFactory::Load(const char* path) {
  std::string file = path ? path : "";
  // Backslashes become slashes, so "\opt\m.so" turns into "/opt/m.so" and passes the absolute
  // check.
  for (char& c : file)
    if (c == '\\') c = '/';
  // Only an absolute path: a bare or relative name would let the loader
  // search its library path or the working folder.
  if (file.empty() || file[0] != '/')
    ThrowLibraryError(EINVAL, "module library path is not absolute: " + file);

  // Clears any stale message so a failure below reports this dlopen's own error.
  dlerror();
  // RTLD_NOW resolves every symbol at load, so missing dependencies fail here rather than at first
  // use.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) ThrowLibraryError(ENOENT, LoaderError("cannot load module library"));

  void* exports[3] = {};
  const char* names[3] = {mps_lpszGetGUID, mps_lpszCreateModule, mps_lpszDestroyModule};
  for (int i = 0; i < 3; ++i) {
    // Cleared before each lookup so the reported text belongs to this name.
    dlerror();
    exports[i] = dlsym(library, names[i]);
    if (!exports[i]) ThrowLibraryError(ENOENT, LoaderError(names[i]));  // stays loaded
  }
  auto getGuid = reinterpret_cast<GetDLLGUIDProc>(exports[0]);

  ZVGUID id;
  getGuid(&id);  // an exception leaves the library loaded and unregistered
  // Duplicate GUID: the first registered library keeps serving it.
  if (Find(id)) {
    dlclose(library);  // drops the reference this call added
    return;
  }

  const bool added = zvac::ZvGuardedCall(
      [&] {
        Registration& r = m_registrations.InsertNew(-1)->GetValue();
        r.create = reinterpret_cast<CreateModuleProc>(exports[1]);
        r.destroy = reinterpret_cast<DestroyModuleProc>(exports[2]);
        r.library = library;
        r.id = id;
      },
      __FILE__, __LINE__);
  // On failure the handle is closed first, so no unregistered library stays open.
  if (!added) {
    dlclose(library);
    ZV_THROW_NOMEMORY();
  }
}

// Linear scan that returns the first registration whose id matches.
const CModuleFactory::Registration* CModuleFactory::Find(const ZVGUID& id) const {
  for (auto* node = m_registrations.GetHead(); node; node = node->GetNext())
    if (node->GetValue().id == id) return &node->GetValue();
  return nullptr;
}

IModule* CModuleFactory::CreateModule(const ZVGUID& id) {
  const Registration* r = Find(id);
  return r ? r->create() : nullptr;
}

// The module is freed by the destroy export of its own library; a module whose GUID has no
// registration is left alone.
void CModuleFactory::DestroyModule(IModule* module) {
  if (!module) return;
  ZVGUID id;
  module->GetGUID(id);
  if (const Registration* r = Find(id)) r->destroy(module);
}

IArrangeObj* CModuleFactory::CreateArrangeObj(IModule* module, const ZVGUID& type) {
  return module ? module->CreateArrangeObj(type) : nullptr;
}

void CModuleFactory::DestroyArrangeObj(IModule* module, IArrangeObj* facet) {
  if (module && facet) module->DestroyArrangeObj(facet);
}

IPropertyObj* CModuleFactory::CreatePropertyObj(IModule* module, const ZVGUID& type,
                                                const char* path) {
  // A null path reaches the module as an empty string.
  return module ? module->CreatePropertyObj(type, path ? path : "") : nullptr;
}

void CModuleFactory::DestroyPropertyObj(IModule* module, IPropertyObj* facet) {
  if (module && facet) module->DestroyPropertyObj(facet);
}

}  // namespace quillet
