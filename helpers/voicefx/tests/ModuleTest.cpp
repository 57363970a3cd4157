// The flat routines and the module behind them, on captured sound outputs
// (pulled by the test, never by a clock).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "FeederAllocations.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "voicefx/FxModule.h"
#include "voicefx/Report.h"
#include "voicefx/TuvixDSP.h"

namespace {

// A 16-bit sine at 44100 Hz, rounded to the nearest integer. The default amplitude of 12000 leaves
// headroom below 32767.
std::vector<int16_t> Sine(double hz, int count, double level = 12000.0) {
  std::vector<int16_t> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    v[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(level * std::sin(2.0 * M_PI * hz * i / 44100.0)));
  return v;
}

// Counts rising crossings, where a negative value is followed by a nonnegative one, starting after
// `from`, and scales the count to crossings per second at 44100 Hz.
double CrossingRate(const std::vector<int16_t>& v, size_t from) {
  int crossings = 0;
  for (size_t i = from + 1; i < v.size(); ++i)
    if (v[i] >= 0 && v[i - 1] < 0) ++crossings;
  return crossings * 44100.0 / static_cast<double>(v.size() - from);
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flat routines share one module across tests, so any module left over is released before
    // and after each test.
    ReleaseModule();
    // Collects every reported text so tests can count failures that the routines do not return.
    tuvix::SetReporter([this](const std::string& text) { reports.push_back(text); });
  }
  void TearDown() override {
    ReleaseModule();
    tuvix::SetReporter(nullptr);
  }
  std::string Wave(const std::string& name, const std::vector<int16_t>& samples) {
    testsupport::WriteFile(dir / name, testsupport::WaveBytes(samples));
    return dir / name;
  }
  testsupport::WaveData Saved(const std::string& name) {
    return testsupport::ReadWaveBytes(testsupport::ReadFile(dir / name));
  }

  // Sound outputs the test pulls by hand, so output advances only when Pull is called.
  testsupport::CapturedSoundOutputs outputs;
  testsupport::TempDir dir{"voicefx"};
  std::vector<std::string> reports;
};

TEST_F(ModuleTest, RoutinesMakeTheModuleOnlyWhenTheyShould) {
  // Out-of-range numbers create no module.
  SelectFX(9);
  SelectFX(-1);
  EXPECT_FALSE(tuvix::ModuleExists());
  StopSound();
  // StopSound alone creates the module.
  EXPECT_TRUE(tuvix::ModuleExists());
  StartSound();
  // With nothing loaded, a full block of 8192 pulled samples is silence.
  const std::vector<int16_t> out = outputs.Pull(8192);
  ASSERT_EQ(out.size(), 8192u);
  for (int16_t s : out) ASSERT_EQ(s, 0);
  // A missing file keeps the (empty) sound; the caller learns nothing.
  LoadWAV((dir / "missing.wav").c_str());
  SaveWAV("/nonexistent-folder/x.wav");
  // One report for the missing load and one for the failed save.
  EXPECT_EQ(reports.size(), 2u);
  ReleaseModule();
  EXPECT_FALSE(tuvix::ModuleExists());
}

TEST_F(ModuleTest, EffectAndRateFollowSelectAndLoad) {
  tuvix::FxModule module;
  module.LoadWAV(Wave("sine.wav", Sine(440.0, 44100)));
  module.SelectFX(tuvix::Phone);
  EXPECT_TRUE(module.HasEffect());
  module.LoadWAV(Wave("sine.wav", Sine(440.0, 44100)));
  // Loading a file drops the selected effect.
  EXPECT_FALSE(module.HasEffect());
  module.SelectFX(tuvix::Zeus);
  module.Settle();
  // Zeus halves the source rate. Settle runs before the rate is read.
  EXPECT_DOUBLE_EQ(module.Source().Rate(), 0.5);
  module.SelectFX(tuvix::None);
  EXPECT_FALSE(module.HasEffect());
  // Selecting None removes the effect but keeps the rate at 0.5.
  EXPECT_DOUBLE_EQ(module.Source().Rate(), 0.5);
  module.SelectFX(tuvix::HiQ);
  // HiQ puts the rate back to 1.0.
  EXPECT_DOUBLE_EQ(module.Source().Rate(), 1.0);
}

TEST_F(ModuleTest, AShortSourceLoopsWithoutAGapInOneBlock) {
  std::vector<int16_t> ramp(1000);
  // Values from -15000 rising by 30 up to 14970.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 30 - 15000);
  LoadWAV(Wave("ramp.wav", ramp).c_str());
  StartSound();
  const std::vector<int16_t> out = outputs.Pull(8192);
  ASSERT_EQ(out.size(), 8192u);
  // Played at half level.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[i % 1000] / 2) << i;
}

TEST_F(ModuleTest, ZeusPlaysAnOctaveDown) {
  LoadWAV(Wave("a.wav", Sine(440.0, 44100)).c_str());
  SelectFX(tuvix::Zeus);
  StartSound();
  std::vector<int16_t> out;
  for (int i = 0; i < 4; ++i) {
    const std::vector<int16_t> block = outputs.Pull(8192);
    out.insert(out.end(), block.begin(), block.end());
  }
  // Four blocks are 32768 samples. The first block is skipped, so the measurement avoids the
  // start.
  EXPECT_NEAR(CrossingRate(out, 8192), 220.0, 12.0);
}

TEST_F(ModuleTest, SaveWritesTheVoiceThroughTheEffectWithItsTail) {
  std::vector<int16_t> click(100, 0);
  click[0] = 32767;
  const std::string in = Wave("click.wav", click);
  tuvix::FxModule module;
  module.LoadWAV(in);

  // None: the samples unchanged, no tail.
  module.SaveWAV(dir / "none.wav");
  // Same samples and same length: no tail is added without an effect.
  EXPECT_EQ(Saved("none.wav").samples, click);

  // DanceHall: the click at half level, echo k a quarter of the one before,
  // one sample later each time; the tail ends at its first silent second.
  module.SelectFX(tuvix::DanceHall);
  module.SaveWAV(dir / "hall.wav");
  const std::vector<int16_t> hall = Saved("hall.wav").samples;
  // Echo 6 (at 176,225) is the last loud enough for one step: four seconds of tail.
  ASSERT_EQ(hall.size(), 100u + 4 * 44100);
  // Half of 32767 is 16383.5, truncated to 16383.
  EXPECT_EQ(hall[0], 16383);
  double level = 32767.0 / 2.0;
  for (size_t k = 1; k <= 6; ++k) {
    level *= 0.25;
    // For k = 1, 16383.5 / 4 = 4095.875 becomes 4095. The factor just under 1 keeps exact values
    // such as 4.0 from landing on the next integer.
    EXPECT_EQ(hall[k * 29370 + (k - 1)], static_cast<int16_t>(level * (1.0 - 1e-6))) << k;
  }

  // RoboVoice: the click dropped, echoes near k x 484 + (k - 1).
  module.SelectFX(tuvix::RoboVoice);
  module.SaveWAV(dir / "robo.wav");
  const std::vector<int16_t> robo = Saved("robo.wav").samples;
  ASSERT_GT(robo.size(), 44100u);
  EXPECT_EQ(robo[0], 0);
  // 16384 x 0.7 x 244/256 ≈ 10931.2.
  EXPECT_NEAR(robo[484], 16384 * 0.7 * 244 / 256, 2.0);
  // The second echo, at 969, is the first echo times 0.88 and times 244/256 again, about 9168.5.
  EXPECT_NEAR(robo[2 * 484 + 1], 16384 * 0.7 * 0.88 * 244 / 256 * 244 / 256, 2.0);

  // Another sample rate plays through the output's rate factor and saves at its own rate.
  testsupport::WriteFile(dir / "slow.wav", testsupport::WaveBytes(click, 1, 22050));
  module.LoadWAV(dir / "slow.wav");
  // A 22050 Hz file against the output's 44100 Hz gives a factor of 0.5.
  EXPECT_FLOAT_EQ(module.Output().GetRateFactor(), 0.5f);
  module.SaveWAV(dir / "slow-out.wav");
  EXPECT_EQ(Saved("slow-out.wav").rate, 22050);

  // HiQ on silence: silence, no tail.
  module.LoadWAV(Wave("quiet.wav", std::vector<int16_t>(500, 0)));
  module.SelectFX(tuvix::HiQ);
  module.SaveWAV(dir / "hiq.wav");
  // 500 zeros in, the same 500 zeros out, with no tail.
  EXPECT_EQ(Saved("hiq.wav").samples, std::vector<int16_t>(500, 0));
}

TEST_F(ModuleTest, SelectingWhilePlayingIsCleanAndTheFeederNeverAllocates) {
  LoadWAV(Wave("v.wav", Sine(180.0, 3 * 44100)).c_str());
  StartSound();
  std::atomic<bool> done{false};
  std::atomic<int> pulls{0};
  std::thread feeder([&] {
    std::vector<int16_t> out(8192);
    // 10 x 44100 / 8192 is 53 in integer arithmetic, so the feeder pulls at least 54 times, about
    // ten seconds of sound.
    const unsigned tenSeconds = 10 * 44100 / 8192 + 1;
    // The feeder keeps pulling until it has made those pulls and the main thread has finished
    // selecting, so every switch happens while sound is being pulled.
    for (unsigned i = 0; i < tenSeconds || !done.load(); ++i) {
      // Only allocations made inside Pull on this thread are counted.
      t_noAllocation = true;
      outputs.Pull(out.data(), 8192);
      t_noAllocation = false;
      pulls.fetch_add(1);
    }
  });
  for (int round = 0; round < 40; ++round) {
    // 40 rounds of all eight effects, each round ending on Zeus, which also changes the rate.
    for (int32_t fx = 1; fx <= 8; ++fx) SelectFX(fx);
    SelectFX(tuvix::Zeus);
  }
  done = true;
  feeder.join();
  StopSound();
  EXPECT_GE(pulls.load(), 10 * 44100 / 8192);
  // Not one allocation was counted inside any pull.
  EXPECT_EQ(g_feederAllocations.load(), 0);
}

}  // namespace
