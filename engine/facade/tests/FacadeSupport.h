// The facade's tests start the engine from a module folder that holds the
// engine module and the stand-in arranger, with sound outputs that play only
// when pulled, and count the reports the facade sends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsp/graph/WavRender.h"
#include "facade/Exports.h"
#include "facade/FacadeState.h"
#include "interfaces/Interfaces.h"
#include "testkit/FakeModule.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "zvac/ZvException.h"

namespace vandrel::test {

// A module folder holding the libraries asked for: the stand-in animator,
// or another animator library (the real one).
struct ModuleFolder {
  explicit ModuleFolder(bool withEngine = true, const char* animator = STAND_IN_ANIMATOR_PATH) {
    if (withEngine) Link(AUDIO_MODULE_PATH, "Audio.so");
    Link(STAND_IN_ARRANGER_PATH, "Plivor.so");
    Link(ZVFGM_MODULE_PATH, "ZvFGM.so");
    Link(animator, "Zv3DAnimator.so");
  }
  void Link(const char* target, const char* name) {
    EXPECT_EQ(symlink(target, (dir / name).c_str()), 0) << name;
  }
  testsupport::TempDir dir{"facade-modules"};
};

// A mono 440 Hz tone of `frames` frames, loud for its first tenth.
inline void WriteTone(const std::string& path, size_t frames) {
  std::vector<int16_t> tone(frames);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / 44100.0) *
                                   (i < frames / 10 ? 1.0 : 0.2));
  vandrel::System::WAVWriter w;
  w.Open(path, 44100, 1);
  w.WriteFrames(tone.data(), static_cast<uint32_t>(tone.size()));
  w.Commit();
}

inline int s_reports = 0;
inline void CountReport(const zvac::ZvReport&) { ++s_reports; }

class FacadeTest : public testing::Test {
 protected:
  FacadeTest() {
    s_reports = 0;
    m_previous = zvac::ZvSetReporter(&CountReport);
  }
  ~FacadeTest() override {
    vandrel::ResetFacade();
    zvac::ZvSetReporter(m_previous);
  }

  // Starts the engine with a new mix of 48 audio tracks; generators only
  // when asked for.
  static int32_t Init(const ModuleFolder& folder, int32_t x = 10,
                      double beatsPerSecond = 140.0 / 60, int32_t generators = 1,
                      const char* startMix = "") {
    return DoVandrelInit(folder.dir.Path().c_str(), "ArrangerConstants.txt", startMix, x, 20, 800,
                         600, beatsPerSecond, 48, generators, generators, generators);
  }
  static std::string ArrangerLog() {
    quillet::UNIPARAM log = quillet::UNIPARAM::FromText("");
    vandrel::Facade().mainArranger->GetParam(quillet::testkit::FakeLogParam, log);
    return log.text;
  }

  testsupport::ManualSoundOutputs outputs;
  ModuleFolder modules;

 private:
  zvac::ZvReporter m_previous;
};

}  // namespace vandrel::test
