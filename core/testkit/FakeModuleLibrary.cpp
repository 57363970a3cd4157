// The fake module as a module library: the three exports the module factory
// looks for, plus FakeModuleLibraryStats for tests. Built several times with
// different FAKE_LIBRARY_* definitions (see CMakeLists.txt); everything but
// the exports is hidden, so each library keeps its own copy of the fake and
// its own live-object counts.
#include "testkit/FakeModule.h"

using quillet::IModule;
using quillet::ZVGUID;

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr ZVGUID kLibraryId{FAKE_LIBRARY_W0, FAKE_LIBRARY_W1, FAKE_LIBRARY_W2, FAKE_LIBRARY_W3};
}

#ifndef FAKE_LIBRARY_WITHOUT_GUID
FAKE_EXPORT ZVGUID* GetDLLGUID(ZVGUID* out) {
  if (out) *out = kLibraryId;
  return out;
}
#endif

FAKE_EXPORT IModule* CreateModule() {
  return new quillet::testkit::FakeModule(
      quillet::testkit::StandardConfig(FAKE_LIBRARY_NAME, kLibraryId));
}

FAKE_EXPORT void DestroyModule(IModule* module) { delete module; }

FAKE_EXPORT void FakeModuleLibraryStats(quillet::testkit::Stats* out) {
  if (out) *out = quillet::testkit::GetStats();
}
