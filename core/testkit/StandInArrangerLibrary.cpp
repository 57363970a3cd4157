// The stand-in arranger as the module library Plivor.so: the three exports
// the module factory looks for.
#include "interfaces/ZvGuids.h"
#include "testkit/StandInArranger.h"
#include "zvac/Export.h"

using quillet::IModule;
using quillet::ZVGUID;

extern "C" KORVAN_EXPORT ZVGUID* GetDLLGUID(ZVGUID* out) {
  if (out) *out = quillet::GUID_ArrangerDisplayModule;
  return out;
}

extern "C" KORVAN_EXPORT IModule* CreateModule() {
  try {
    return new quillet::testkit::FakeModule(quillet::testkit::ArrangerStandInConfig());
  } catch (...) {
    return nullptr;  // not reported: the caller is told by the missing module
  }
}

extern "C" KORVAN_EXPORT void DestroyModule(IModule* module) { delete module; }
