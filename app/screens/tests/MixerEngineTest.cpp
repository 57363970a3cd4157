// The mixer's master echo heard through the real engine library: a song of
// one clip whose track sends to the echo, exported with the mixer's echo
// switch pressed, differs from the export without; the same length either
// way, and without the send the switch changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MixerScreenSupport.h"
#include "RealEngineSupport.h"
#include "testsupport/Files.h"
#include "testsupport/WaveBytes.h"

namespace korvan::test {
namespace {

#ifdef KORVAN_REAL_VANDREL
// A short burst, then silence in which the repeats sound.
std::string Burst(const std::string& folder) {
  const std::string burst = folder + "burst.wav";
  testsupport::WriteFile(burst, testsupport::WaveBytes(std::vector<int16_t>(400, 12000), 2, 44100));
  return burst;
}

class MixerOnTheEngine : public MixerScreen {
 protected:
  MixerOnTheEngine() {
    if (m_engine.Started()) UniMatrix::bridge = &m_engine.Bridge();
  }
  ~MixerOnTheEngine() override { UniMatrix::bridge = &rig.bridge; }

  std::string Export(const std::string& name) {
    std::string file = rig.dir.Folder() + name;
    EXPECT_EQ(m_engine.Bridge().R_ExportAudioMix(file), 0) << name;
    return testsupport::ReadFile(rig.dir.Folder() + name);
  }

  RealEngineSong m_engine{rig.dir.Folder(), Burst(rig.dir.Folder()), 6.0, rig.host};
  int32_t (*m_send)(int32_t, double) = m_engine.Routine<int32_t(int32_t, double)>("SetTrackEcho");
};

TEST_F(MixerOnTheEngine, TheEchoSwitchIsHeardOnATrackThatSendsToIt) {
  ASSERT_TRUE(m_engine.Started() && m_send != nullptr);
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
