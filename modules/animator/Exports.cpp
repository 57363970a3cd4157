// The three entry points of the module library Zv3DAnimator that the
// document core's module factory finds by name. Errors of the base library
// go to its process-wide reporter; display modes are virtual, so nothing is
// restored when the library goes.
#include "animator/AnimatorModule.h"
#include "interfaces/ZvGuids.h"
#include "zvac/Export.h"
#include "zvac/ZvException.h"

extern "C" KORVAN_EXPORT quillet::ZVGUID* GetDLLGUID(quillet::ZVGUID* out) {
  if (out) *out = quillet::GUID_3DAnimatorModule;
  return out;
}

// Null when the module cannot be made; nothing is thrown across.
extern "C" KORVAN_EXPORT quillet::IModule* CreateModule() {
  return animator::CatchToFailure<quillet::IModule*>(
      nullptr, [] { return new animator::CAnimatorDisplayModule(); });
}

extern "C" KORVAN_EXPORT void DestroyModule(quillet::IModule* module) { delete module; }
