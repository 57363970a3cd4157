// The engine library started as the program starts it, on the null sound
// device, from a module folder of its own (the engine module, the stand-in
// arranger and any further modules linked in), with a song of one clip on
// the first track; a bridge bound to it. The including test program defines
// KORVAN_REAL_VANDREL, KORVAN_AUDIO_MODULE and KORVAN_STAND_IN_ARRANGER.
#pragma once

#ifdef KORVAN_REAL_VANDREL

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"

namespace korvan::test {

class RealEngineSong {
 public:
  using Link = std::pair<const char*, const char*>;  // target, name in the folder

  // The clip plays the wave for `beats` beats at 140 bpm; Started() tells
  // whether every step succeeded.
  RealEngineSong(const std::string& folder, const std::string& wave, double beats,
                 IBridgeHost& host, const std::vector<Link>& more = {}) {
    ::setenv("KORVAN_AUDIO", "null", 1);
    const std::string modules = folder + "modules/";
    std::filesystem::create_directories(modules);
    std::vector<Link> links = {{KORVAN_AUDIO_MODULE, "Audio.so"},
                               {KORVAN_STAND_IN_ARRANGER, "Plivor.so"}};
    links.insert(links.end(), more.begin(), more.end());
    for (const auto& [target, name] : links)
      std::filesystem::create_symlink(target, modules + name);
    m_handle = ::dlopen(KORVAN_REAL_VANDREL, RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) return;
    using Init = int32_t(const char*, const char*, const char*, int32_t, int32_t, int32_t, int32_t,
                         double, int32_t, int32_t, int32_t, int32_t);
    using Clip = int32_t(int32_t, float, double, const char*, const char*, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, int32_t);
    auto* init = Routine<Init>("DoVandrelInit");
    auto* clip = Routine<Clip>("ArrangerCreateNewClip");
    m_cleanUp = Routine<int32_t()>("DoVandrelCleanUp");
    if (init == nullptr || clip == nullptr || m_cleanUp == nullptr) return;
    if (init(modules.c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600, 140.0 / 60.0, 48, 1, 1,
             1) != 0)
      return;
    if (clip(0, 0.0f, beats, "tone", wave.c_str(), 1, -1, 0, 0, 0, 0, -1) != 0) return;
    m_bridge.audioPI = true;
    m_bridge.SetHost(&host);
    m_started = true;
  }
  ~RealEngineSong() {
    if (m_cleanUp != nullptr) m_cleanUp();
    if (m_handle != nullptr) ::dlclose(m_handle);
  }
  RealEngineSong(const RealEngineSong&) = delete;
  RealEngineSong& operator=(const RealEngineSong&) = delete;

  bool Started() const { return m_started; }
  zv_Vandrel& Bridge() { return m_bridge; }
  // A routine of the library by its name; nullptr when it has none.
  template <class F>
  F* Routine(const char* name) const {
    return m_handle != nullptr ? reinterpret_cast<F*>(::dlsym(m_handle, name)) : nullptr;
  }

 private:
  VandrelLibrary m_library{KORVAN_REAL_VANDREL};
  zv_Vandrel m_bridge{m_library};
  void* m_handle = nullptr;
  int32_t (*m_cleanUp)() = nullptr;
  bool m_started = false;
};

}  // namespace korvan::test

#endif  // KORVAN_REAL_VANDREL
