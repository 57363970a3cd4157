// Live scratch playback on a captured null device: the playhead goes from the
// start position towards each reading's position within a block, at most at
// the top speed, silent while the cursor is held.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Fimbrel/Fimbrel.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace fimbrel::test {
namespace {

class LivePlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<int16_t> ramp(44100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i % 30000);
    testsupport::WriteFile(dir / "ramp.wav", testsupport::WaveBytes(ramp));
  }
  void TearDown() override { Sclose(); }
  testsupport::TempDir dir{"fimbrel"};
  testsupport::CapturedSoundOutputs sound;
};

TEST_F(LivePlayback, FollowsTheReadingsFromTheStartPosition) {
  // 100 ms in (8820 values of 88.2 per millisecond): frame 4410.
  ASSERT_EQ(Sinit((dir / "ramp.wav").c_str(), 8820, 1000, 32767), 0);
  ASSERT_TRUE(Playing());
  const unsigned block = sound.Format().framesPerPull;
  std::vector<int16_t> held = sound.Pull(block);
  ASSERT_EQ(held.size(), size_t(block) * 2);
  for (int16_t s : held) ASSERT_EQ(s, 0);  // the cursor is held: silence

  // Ten pixels at factor 1000: 10 ms on, frame 4851, reached within the block.
  ASSERT_EQ(Supdate(10), 0);
  std::vector<int16_t> forward = sound.Pull(block);
  EXPECT_NEAR(forward[0], 4410, 2);
  EXPECT_NEAR(forward[size_t(block - 1) * 2 + 1], 4851, 2);
  EXPECT_LT(forward[0], forward[200]);
  EXPECT_EQ(BlocksBehind(), 0);
  // Back again: the ramp falls.
  ASSERT_EQ(Supdate(0), 0);
  std::vector<int16_t> back = sound.Pull(block);
  EXPECT_GT(back[0], back[size_t(block - 1) * 2]);
  EXPECT_NEAR(back[size_t(block - 1) * 2], 4410, 2);

  // A jump of a second is run at the top speed and takes several blocks.
  ASSERT_EQ(Supdate(1000), 0);
  std::vector<int16_t> fast = sound.Pull(block);
  EXPECT_NEAR(fast[size_t(block - 1) * 2] - 4410, kMaxSpeed * block, 2);
  EXPECT_EQ(BlocksBehind(), 1);

  EXPECT_EQ(Sclose(), 0);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Supdate(5), -1);
}

TEST_F(LivePlayback, VolumeScalesAndNothingPlaysWithoutAWave) {
  ASSERT_EQ(Sinit((dir / "ramp.wav").c_str(), 8820, 1000, 40000), 0);  // clamped to full
  Supdate(10);
  EXPECT_NEAR(sound.Pull()[0], 4410, 2);
  ASSERT_EQ(Sinit((dir / "ramp.wav").c_str(), 8820, 1000, 16384), 0);  // restarts
  EXPECT_EQ(sound.OpenedCount(), 2);
  Supdate(10);
  EXPECT_NEAR(sound.Pull()[0], 4410 / 2, 2);
  ASSERT_EQ(Sinit((dir / "ramp.wav").c_str(), 8820, 1000, -3), 0);
  Supdate(10);
  EXPECT_EQ(sound.Pull()[0], 0);

  EXPECT_EQ(Sinit((dir / "none.wav").c_str(), 0, 1000, 100), -1);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Sinit(nullptr, 0, 1000, 100), -1);
}

}  // namespace
}  // namespace fimbrel::test
