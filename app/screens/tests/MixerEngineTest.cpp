// The mixer's master echo heard through the real engine library: a song of
// one clip whose track sends to the echo, exported with the mixer's echo
// switch pressed, differs from the export without; the same length either
// way, and without the send the switch changes nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MixerScreenSupport.h"
#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "testsupport/Files.h"
#include "testsupport/WaveBytes.h"

namespace korvan::test {
namespace {

#ifdef KORVAN_REAL_VANDREL
class MixerOnTheEngine : public MixerScreen {
 protected:
  MixerOnTheEngine() {
    ::setenv("KORVAN_AUDIO", "null", 1);
    const std::string modules = rig.dir.Folder() + "modules/";
    std::filesystem::create_directories(modules);
    std::filesystem::create_symlink(KORVAN_AUDIO_MODULE, modules + "Audio.so");
    std::filesystem::create_symlink(KORVAN_STAND_IN_ARRANGER, modules + "Plivor.so");
    m_handle = ::dlopen(KORVAN_REAL_VANDREL, RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) return;
    using Init = int32_t(const char*, const char*, const char*, int32_t, int32_t, int32_t, int32_t,
                         double, int32_t, int32_t, int32_t, int32_t);
    using Clip = int32_t(int32_t, float, double, const char*, const char*, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, int32_t);
    auto* init = reinterpret_cast<Init*>(::dlsym(m_handle, "DoVandrelInit"));
    auto* clip = reinterpret_cast<Clip*>(::dlsym(m_handle, "ArrangerCreateNewClip"));
    m_send = reinterpret_cast<int32_t (*)(int32_t, double)>(::dlsym(m_handle, "SetTrackEcho"));
    m_cleanUp = reinterpret_cast<int32_t (*)()>(::dlsym(m_handle, "DoVandrelCleanUp"));
    if (init == nullptr || clip == nullptr || m_send == nullptr || m_cleanUp == nullptr) return;
    if (init(modules.c_str(), "ArrangerConstants.txt", "", 10, 20, 800, 600, 140.0 / 60.0, 48, 1, 1,
             1) != 0) {
      return;
    }
    // A short burst, then silence in which the repeats sound.
    const std::string burst = rig.dir.Folder() + "burst.wav";
    testsupport::WriteFile(burst,
                           testsupport::WaveBytes(std::vector<int16_t>(400, 12000), 2, 44100));
    if (clip(0, 0.0f, 6.0, "burst", burst.c_str(), 1, -1, 0, 0, 0, 0, -1) != 0) return;
    m_bridge.audioPI = true;
    m_bridge.SetHost(&rig.host);
    UniMatrix::bridge = &m_bridge;
    m_started = true;
  }
  ~MixerOnTheEngine() override {
    UniMatrix::bridge = &rig.bridge;
    if (m_cleanUp != nullptr) m_cleanUp();
    if (m_handle != nullptr) ::dlclose(m_handle);
  }

  std::string Export(const std::string& name) {
    std::string file = rig.dir.Folder() + name;
    EXPECT_EQ(m_bridge.R_ExportAudioMix(file), 0) << name;
    return testsupport::ReadFile(rig.dir.Folder() + name);
  }

  VandrelLibrary m_library{KORVAN_REAL_VANDREL};
  zv_Vandrel m_bridge{m_library};
  void* m_handle = nullptr;
  int32_t (*m_send)(int32_t, double) = nullptr;
  int32_t (*m_cleanUp)() = nullptr;
  bool m_started = false;
};

TEST_F(MixerOnTheEngine, TheEchoSwitchIsHeardOnATrackThatSendsToIt) {
  ASSERT_TRUE(m_started);
  Send("MX_ECHO_TIME", "250");
  Send("MX_ECHO_FEEDBACK", "300");
  Send("MX_ECHO_VOLUME", "1000");
  struct Case {
    const char* what;
    double send;
    bool differs;
  } cases[] = {{"send 1", 1.0, true}, {"send 0", 0.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(m_send(0, c.send), 0);
    SetState("MX_ECHO_ON", "passive");
    Send("MX_ECHO_ON");
    const std::string dry = Export(std::string("dry-") + c.what + ".wav");
    SetState("MX_ECHO_ON", "active");
    Send("MX_ECHO_ON");
    const std::string wet = Export(std::string("wet-") + c.what + ".wav");
    ASSERT_GT(dry.size(), 44u);
    EXPECT_EQ(wet.size(), dry.size());
    EXPECT_EQ(wet != dry, c.differs);
  }
}
#endif

}  // namespace
}  // namespace korvan::test
