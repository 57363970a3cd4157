/*
 * Checks the speech engine through DirectSS. A text is rendered into a wave file when a file name
 * is set, or spoken aloud when the name is empty, and each finished text raises an event that only
 * DeliverEvents passes to TextDataDone. Each test skips where no voice data is installed.
 */
#include "media/DirectSS.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace platform::media {
namespace {

class DirectSSTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!DirectSS::EngineAvailable()) GTEST_SKIP() << "no espeak-ng voice data on this machine";
    // Counts every TextDataDone call, so the tests can tell how many events DeliverEvents handed
    // out.
    m_speech.TextDataDone = [this](int32_t, int32_t, int32_t) { ++m_events; };
  }
  DirectSS m_speech;
  int m_events = 0;
};

TEST_F(DirectSSTest, RendersATextIntoA22050HzMonoWave) {
  testsupport::TempDir dir("speech");
  int32_t first = 1, none = 0;
  EXPECT_GT(m_speech.VoiceCount(), 0);
  EXPECT_FALSE(m_speech.VoiceName(first).empty());
  EXPECT_EQ(m_speech.VoiceName(none), "");
  m_speech.SetFileName(dir / "vgTemp.wav");
  m_speech.SetMode(-1);
  m_speech.Tag("\\spd=200");
  std::string text = "hello";
  m_speech.Speak(text);
  m_speech.WaitIdle();
  EXPECT_EQ(m_events, 0);  // only on the thread that delivers
  EXPECT_EQ(m_speech.DeliverEvents(), 1);
  EXPECT_EQ(m_events, 1);
  EXPECT_EQ(m_speech.DeliverEvents(), 0);

  const testsupport::WaveData wave =
      testsupport::ReadWaveBytes(testsupport::ReadFile(dir / "vgTemp.wav"));
  EXPECT_EQ(wave.channels, 1);
  EXPECT_EQ(wave.rate, 22050);
  // 22050 / 10 is 2205 frames, so the speech must last more than a tenth of a second.
  EXPECT_GT(wave.Frames(), 22050u / 10);
  double sum = 0;
  for (int16_t v : wave.samples) sum += std::abs(v);
  EXPECT_GT(sum / static_cast<double>(wave.samples.size()), 100.0);  // not silence
}

TEST_F(DirectSSTest, EveryTextEndsWithOneEventUnlessStopped) {
  // Aloud (the null sound device under test), and an empty text.
  m_speech.SetFileName("");
  std::string hi = "hi", empty;
  m_speech.Speak(hi);
  m_speech.Speak(empty);
  m_speech.WaitIdle();
  EXPECT_EQ(m_speech.DeliverEvents(), 2);

  std::string longText(2000, 'a');
  // Every sixth character becomes a blank, so the 2000 characters form words of five letters.
  for (size_t i = 5; i < longText.size(); i += 6) longText[i] = ' ';
  m_speech.Speak(longText);
  m_speech.Speak(hi);
  m_speech.Stop();
  m_speech.WaitIdle();
  EXPECT_EQ(m_speech.DeliverEvents(), 0);
  // Both events counted come from the first pair of texts; Stop left none for the long text or for
  // the second "hi".
  EXPECT_EQ(m_events, 2);
}

}  // namespace
}  // namespace platform::media
