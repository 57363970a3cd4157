// The engine library started for a benchmark: on the null sound device, with
// the engine module and the stand-in arranger linked into a temporary module
// folder, at 140 bpm in an 800 x 600 view. The including benchmark defines
// AUDIO_MODULE_PATH, STAND_IN_ARRANGER_PATH and VANDREL_PATH.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "testsupport/TempDir.h"
#include "zvac/ZvException.h"

namespace bench {

// The library's handle (the same library the bridge binds: one engine), or
// nullptr when it cannot be loaded or does not start.
inline void* StartEngineLibrary(const testsupport::TempDir& dir) {
  ::setenv("KORVAN_AUDIO", "null", 1);
  zvac::ZvSetReporter([](const zvac::ZvReport&) {});
  (void)symlink(AUDIO_MODULE_PATH, (dir / "Audio.so").c_str());
  (void)symlink(STAND_IN_ARRANGER_PATH, (dir / "Plivor.so").c_str());
  void* handle = ::dlopen(VANDREL_PATH, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  using Init = int32_t(const char*, const char*, const char*, int32_t, int32_t, int32_t, int32_t,
                       double, int32_t, int32_t, int32_t, int32_t);
  auto* init = reinterpret_cast<Init*>(::dlsym(handle, "DoVandrelInit"));
  if (init == nullptr || init(dir.Path().c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600,
                              140.0 / 60.0, 48, 1, 1, 1) != 0) {
    return nullptr;
  }
  return handle;
}

}  // namespace bench
