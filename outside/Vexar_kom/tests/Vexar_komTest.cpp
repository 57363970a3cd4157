/*
 * Drives the shared conversion only through SoundPlay and SoundSchritt, in a fresh temporary
 * folder per test. Each test starts with a two-second 48 kHz mono tone written as an MP3. The
 * tests check the format and size of the WAV that comes out, that ended or failed conversions
 * leave the destination and no temporary file, and that bad paths keep a conversion from starting.
 */
#include "Vexar_kom/Vexar_kom.h"

#include <gtest/gtest.h>

#include "media/fixture/Mp3Fixture.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace {

// Steps until the conversion ends; the answers in order.
std::vector<int32_t> RunToEnd() {
  // The 100000-answer cap stops a conversion that never reaches 1000 from hanging the test.
  std::vector<int32_t> answers;
  do {
    answers.push_back(SoundSchritt(0));
  } while (answers.back() < 1000 && answers.size() < 100000);
  return answers;
}

class VexarKom : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        mp3fixture::WriteMp3(m_dir / "tone.mp3", mp3fixture::Sine(2.0, 48000, 1), 1, 48000));
  }
  testsupport::TempDir m_dir{"vexarkom"};
};

TEST_F(VexarKom, ConvertsToA44100HzStereoWave) {
  // Backslashes separate folders as slashes do.
  const std::string source = m_dir.Path() + "\\tone.mp3";
  ASSERT_EQ(SoundPlay(source.c_str(), 0, (m_dir / "tone.wav").c_str()), 1);
  const std::vector<int32_t> answers = RunToEnd();
  EXPECT_EQ(answers.back(), 1000);
  // The progress answers never go down.
  EXPECT_TRUE(std::is_sorted(answers.begin(), answers.end()));
  EXPECT_EQ(SoundSchritt(0), 1000);  // keeps answering the end
  EXPECT_EQ(SoundSchritt(1000), 1000);
  EXPECT_EQ(SoundSchritt(0), 1000);

  const std::string bytes = testsupport::ReadFile(m_dir / "tone.wav");
  const testsupport::WaveData wave = testsupport::ReadWaveBytes(bytes);
  EXPECT_EQ(wave.channels, 2);
  EXPECT_EQ(wave.rate, 44100);
  // Two seconds at 44100 Hz are 88200 frames, and a deviation of up to 1152 frames is allowed.
  EXPECT_NEAR(static_cast<double>(wave.Frames()), 88200, 1152);
  // The file holds only the 44-byte header and two bytes per sample.
  EXPECT_EQ(bytes.size(), 44 + wave.samples.size() * 2);
  EXPECT_FALSE(testsupport::Exists(m_dir / "tone.wav.decoding"));
}

TEST_F(VexarKom, EndedOrFailedConversionsLeaveTheDestinationAlone) {
  // A long source takes several steps; ending it after the first keeps the
  // old destination and removes the partial file.
  ASSERT_TRUE(mp3fixture::WriteMp3(m_dir / "long.mp3", mp3fixture::Sine(20.0, 44100, 2), 2, 44100));
  testsupport::WriteFile(m_dir / "out.wav", "old");
  ASSERT_EQ(SoundPlay((m_dir / "long.mp3").c_str(), 0, (m_dir / "out.wav").c_str()), 1);
  const int32_t first = SoundSchritt(0);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 1000);
  // Ending before completion answers 0, and later steps answer 1000 because no file is open.
  EXPECT_EQ(SoundSchritt(1000), 0);
  EXPECT_EQ(SoundSchritt(0), 1000);
  EXPECT_EQ(testsupport::ReadFile(m_dir / "out.wav"), "old");
  EXPECT_FALSE(testsupport::Exists(m_dir / "out.wav.decoding"));

  // Not an MP3: the steps end, nothing is written, the end says failure.
  testsupport::WriteFile(m_dir / "bad.mp3", std::string(5000, 'x'));
  // Starting succeeds because only opening the source is checked; the failure appears during the
  // steps.
  ASSERT_EQ(SoundPlay((m_dir / "bad.mp3").c_str(), 0, (m_dir / "out.wav").c_str()), 1);
  EXPECT_EQ(RunToEnd().back(), 1000);
  EXPECT_EQ(SoundSchritt(1000), 0);
  EXPECT_FALSE(std::string(vexarkom::LastError()).empty());
  EXPECT_EQ(testsupport::ReadFile(m_dir / "out.wav"), "old");
  EXPECT_FALSE(testsupport::Exists(m_dir / "out.wav.decoding"));
}

TEST_F(VexarKom, DoesNotStartWithoutSourceOrWritableDestination) {
  const std::string tone = m_dir / "tone.mp3";
  const std::string missing = m_dir / "missing.mp3";
  const std::string noFolder = m_dir / "no/such/folder/x.wav";
  EXPECT_EQ(SoundPlay(missing.c_str(), 0, (m_dir / "x.wav").c_str()), 0);
  EXPECT_EQ(SoundPlay(tone.c_str(), 0, noFolder.c_str()), 0);
  EXPECT_EQ(SoundPlay(nullptr, 0, nullptr), 0);
  // None of the starts above began a conversion, so a step answers the end at once.
  EXPECT_EQ(SoundSchritt(0), 1000);
  EXPECT_FALSE(testsupport::Exists(m_dir / "x.wav"));
}

}  // namespace
