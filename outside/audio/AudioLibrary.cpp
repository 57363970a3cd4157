// The three entry points by which the module factory finds the engine module.
#include "audio/AudioModule.h"
#include "interfaces/ZvGuids.h"
#include "zvac/Export.h"

using quillet::IModule;
using quillet::ZVGUID;

extern "C" KORVAN_EXPORT ZVGUID* GetDLLGUID(ZVGUID* out) {
  if (out) *out = quillet::GUID_AudioEngineModule;
  return out;
}

extern "C" KORVAN_EXPORT IModule* CreateModule() {
  try {
    return new audioengine::AudioModule();  // owned by the caller until DestroyModule
  } catch (...) {
    return nullptr;  // not reported: the caller is told by the missing module
  }
}

extern "C" KORVAN_EXPORT void DestroyModule(IModule* module) { delete module; }
