// The three entry points of the module library Plivor that the document
// core's module factory finds by name, and the library's set-up when it is
// loaded: the module folder (the library's own folder) becomes the toolkit's
// base path, so every relative resource name is read from there.
#include "arranger/ArrangerModule.h"
#include "gltoolkit/resources/FileStream.h"
#include "interfaces/ZvGuids.h"
#include "zvac/Export.h"
#include "zvac/ZvException.h"

namespace {

__attribute__((constructor)) void SetUpLibrary() {
  std::string folder = plivor::LibraryFolderOf(reinterpret_cast<const void*>(&SetUpLibrary));
  if (folder.empty()) folder = "/";
  plivor::SetModuleFolder(folder);
}

}  // namespace

extern "C" KORVAN_EXPORT quillet::ZVGUID* GetDLLGUID(quillet::ZVGUID* out) {
  if (out) *out = quillet::GUID_ArrangerDisplayModule;
  return out;
}

// Null when the module cannot be made; nothing is thrown across.
extern "C" KORVAN_EXPORT quillet::IModule* CreateModule() {
  try {
    return new plivor::CArrangerDisplayModule();
  } catch (const zvac::_CZvException& e) {
    e.Report(0);
  } catch (...) {
    zvac::ZvSendReport(zvac::zvReportError, "Plivor", "the arranger module could not be made");
  }
  return nullptr;
}

extern "C" KORVAN_EXPORT void DestroyModule(quillet::IModule* module) { delete module; }
