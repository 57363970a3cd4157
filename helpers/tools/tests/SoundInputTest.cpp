// The tools library's sound input over the null input, fed a ramp by the
// tests, and its mixer routines over a fake card.
#include "tools/SoundInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "tools/MixerLines.h"

namespace zvtool {
namespace {

using platform::SoundInputStream;
constexpr int64_t kBuffer = SoundInput::kBufferBytes;

// The input stream's bytes: sample k of the ramp is 7 x k (wrapping).
int16_t RampSample(int64_t k) { return static_cast<int16_t>(static_cast<uint16_t>(k * 7)); }
std::string RampBytes(int64_t from, int64_t to) {
  std::string out;
  for (int64_t b = from; b < to; ++b) {
    const uint16_t s = static_cast<uint16_t>(RampSample(b / 2));
    out.push_back(static_cast<char>(b % 2 == 0 ? s & 0xFF : s >> 8));
  }
  return out;
}

class SoundInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetSoundInputOpener([this](const platform::SoundInputFormat& format) {
      auto in = platform::OpenNullSoundInput(format);
      stream = in.get();
      return in;
    });
  }
  void TearDown() override { platform::SetSoundInputOpener({}); }

  // Feeds the ramp on up to stream byte `to`.
  void FeedTo(int64_t to) {
    std::vector<int16_t> samples;
    for (int64_t k = fed / 2; k < to / 2; ++k) samples.push_back(RampSample(k));
    ASSERT_TRUE(stream->Feed(samples.data(), samples.size()));
    fed = to;
  }
  std::string Recorded(const std::string& path) {
    const std::string file = testsupport::ReadFile(path);
    return file.size() >= 44 ? file.substr(44) : std::string();
  }
  uint32_t HeaderU32(const std::string& path, size_t at) {
    const std::string file = testsupport::ReadFile(path);
    uint32_t v = 0;
    if (file.size() >= at + 4) std::memcpy(&v, file.data() + at, 4);
    return v;
  }

  testsupport::TempDir dir{"zvtool-input"};
  SoundInputStream* stream = nullptr;
  int64_t fed = 0;
  SoundInput input;
};

TEST_F(SoundInputTest, OpeningAndClosing) {
  EXPECT_EQ(input.StopInput(), -1);
  ASSERT_EQ(input.StartInput(), 0);
  FeedTo(kBuffer);
  input.UpdateRecordTime(0.0f);
  EXPECT_GT(input.InputPeak(), 0);
  EXPECT_EQ(input.StopInput(), 0);
  EXPECT_EQ(input.InputPeak(), 0);
  EXPECT_EQ(input.StopInput(), -1);

  platform::SetSoundInputOpener([](const platform::SoundInputFormat&) { return nullptr; });
  EXPECT_EQ(input.StartInput(), -1);
  EXPECT_FALSE(input.IsOpen());
}

TEST_F(SoundInputTest, ThePeakIsTheLargestAbsoluteSampleOfTheLastBuffer) {
  ASSERT_EQ(input.StartInput(), 0);
  const struct {
    std::vector<int16_t> samples;
    int32_t peak;
  } cases[] = {{{0, -32768, 100}, 32768}, {{5, -4, 3}, 5}, {{}, 0}, {{32767, 1}, 32767}};
  for (const auto& c : cases) {
    std::vector<int16_t> buffer(kBuffer / 2, 0);
    std::copy(c.samples.begin(), c.samples.end(), buffer.begin());
    ASSERT_TRUE(stream->Feed(buffer.data(), buffer.size()));
    input.UpdateRecordTime(-1.0f);
    EXPECT_EQ(input.InputPeak(), c.peak);
  }
}

// The device has delivered five seconds when the take's first poll comes,
// with a correction of one second: the take begins four seconds in, at byte
// 544 of the 43rd buffer, five buffers behind the current (48th) one.
TEST_F(SoundInputTest, ATakeBeginsTheCorrectionBeforeItsFirstPoll) {
  ASSERT_EQ(input.StartInput(), 0);
  FeedTo(48 * kBuffer);
  input.UpdateRecordTime(0.0f);  // nothing recorded yet: the buffers only cycle
  const std::string path = dir / "take.wav";
  ASSERT_EQ(input.StartRecord(path, 0), 0);
  FeedTo(5 * 88200);
  input.UpdateRecordTime(1.0f);
  const int64_t start = 4 * 88200;
  ASSERT_EQ(start, 43 * kBuffer + 544);
  const int64_t end = 53 * kBuffer;  // the last whole buffer
  EXPECT_EQ(input.BytesWritten(), end - start);
  // Later polls write each buffer whole.
  FeedTo(55 * kBuffer);
  input.UpdateRecordTime(1.0f);
  EXPECT_EQ(input.StopRecord(), 0);
  const std::string data = Recorded(path);
  EXPECT_EQ(data.size(), static_cast<size_t>(55 * kBuffer - start));
  EXPECT_TRUE(data == RampBytes(start, 55 * kBuffer));
  EXPECT_EQ(HeaderU32(path, 40), data.size());
  EXPECT_EQ(HeaderU32(path, 4), data.size() + 36);
  EXPECT_EQ(HeaderU32(path, 22) & 0xFFFF, 1u);  // mono
}

TEST_F(SoundInputTest, HowFarBackATakeReaches) {
  const struct {
    const char* name;
    int64_t collected;  // stream bytes collected before the take starts
    float correction;
    int64_t firstByte;  // the take's first stream byte
  } cases[] = {
      // Longer than the input ran: from the input's start.
      {"from the start", 5 * kBuffer, 100.0f, 0},
      // Not over buffers the device has filled again: two are filled from
      // the current one on, so 30 behind it is the oldest still held.
      {"oldest buffer held", 40 * kBuffer, 100.0f, 10 * kBuffer},
      // The take begins where the device is at its first poll, two buffers on.
      {"no correction", 10 * kBuffer, 0.0f, 12 * kBuffer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fed = 0;
    ASSERT_EQ(input.StartInput(), 0);
    FeedTo(c.collected);
    input.UpdateRecordTime(-1.0f);
    const std::string path = dir / "reach.wav";
    ASSERT_EQ(input.StartRecord(path, 0), 0);
    FeedTo(c.collected + 2 * kBuffer);
    input.UpdateRecordTime(c.correction);
    input.StopRecord();
    const std::string data = Recorded(path);
    EXPECT_EQ(data.size(), static_cast<size_t>(c.collected + 2 * kBuffer - c.firstByte));
    EXPECT_TRUE(data == RampBytes(c.firstByte, c.collected + 2 * kBuffer));
  }
}

TEST_F(SoundInputTest, ANegativeCorrectionAndTheLimitStopWriting) {
  ASSERT_EQ(input.StartInput(), 0);
  const std::string path = dir / "limit.wav";
  ASSERT_EQ(input.StartRecord(path, 0), 0);
  FeedTo(3 * kBuffer);
  input.UpdateRecordTime(-1.0f);
  EXPECT_EQ(input.BytesWritten(), 0);
  EXPECT_GT(input.InputPeak(), 0);
  input.StopRecord();

  // The limit is checked before each buffer, so the last one may pass it.
  ASSERT_EQ(input.StopInput(), 0);
  ASSERT_EQ(input.StartInput(), 0);
  fed = 0;
  ASSERT_EQ(input.StartRecord(path, 10000), 0);
  FeedTo(10 * kBuffer);
  input.UpdateRecordTime(1.0f);
  EXPECT_EQ(input.StopRecord(), 0);
  EXPECT_EQ(Recorded(path).size(), static_cast<size_t>(2 * kBuffer));
}

TEST_F(SoundInputTest, RecordFailuresAreReported) {
  EXPECT_EQ(input.StartRecord(dir / "missing/take.wav", 0), -1);
  EXPECT_EQ(input.StopRecord(), 0);
  // A take whose writes fail stops, and StopRecord says so.
  ASSERT_EQ(input.StartInput(), 0);
  if (input.StartRecord("/dev/full", 0) == 0) {
    FeedTo(4 * kBuffer);
    input.UpdateRecordTime(0.0f);
    EXPECT_EQ(input.StopRecord(), -1);
  }
  // Stopping input finishes collecting into an open take.
  ASSERT_EQ(input.StartInput(), 0);
  fed = 0;
  const std::string path = dir / "tail.wav";
  ASSERT_EQ(input.StartRecord(path, 0), 0);
  FeedTo(kBuffer);
  input.UpdateRecordTime(1.0f);
  FeedTo(3 * kBuffer);
  EXPECT_EQ(input.StopInput(), 0);
  EXPECT_EQ(input.StopRecord(), 0);
  EXPECT_TRUE(Recorded(path) == RampBytes(0, 3 * kBuffer));
}

// ---- mixer lines over a fake card

class MixerLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMixerOpener([this] { return platform::OpenFakeMixer(card); });
  }
  void TearDown() override { platform::SetMixerOpener({}); }
  platform::FakeMixerElement& Element(const std::string& name) {
    for (auto& e : card->elements)
      if (e.name == name) return e;
    card->elements.push_back({name});
    return card->elements.back();
  }
  std::shared_ptr<platform::FakeMixerState> card = std::make_shared<platform::FakeMixerState>();
};

TEST_F(MixerLinesTest, TheOutputVolumeIsPcmElseMaster) {
  auto& master = Element("Master");
  master.playback = true;
  master.max = 64;
  master.playFirst = 32;
  master.playLast = 64;
  int32_t left = 0, right = 0;
  EXPECT_EQ(MixerVolume(&left, &right, 2), 0);
  EXPECT_EQ(left, 32767);
  EXPECT_EQ(right, 65535);

  auto& pcm = Element("PCM");
  pcm.playback = true;
  pcm.min = 10;
  pcm.max = 265;
  left = 65535;
  right = 0;
  EXPECT_EQ(MixerVolume(&left, &right, 3), 0);
  EXPECT_EQ(Element("PCM").playFirst, 10 + 255 * 65535 / 65536);
  EXPECT_EQ(Element("PCM").playLast, 10);
  EXPECT_EQ(Element("Master").playFirst, 32);  // untouched
  MixerVolume(&left, &right, 0);
  EXPECT_EQ(left, 254 * 65535 / 255);
  EXPECT_EQ(right, 0);
}

TEST_F(MixerLinesTest, WithoutACardOrLineReadingGives32767) {
  platform::SetMixerOpener([] { return nullptr; });
  int32_t left = 5, right = 6;
  EXPECT_EQ(MixerVolume(&left, &right, 2), 0);
  EXPECT_EQ(left, 32767);
  EXPECT_EQ(right, 32767);
  EXPECT_EQ(MixerInput(0, 0), 0);
  EXPECT_EQ(SelectInput(0), 0);
  EXPECT_EQ(SelectInput2("line"), 0);
  EXPECT_EQ(MixerVolume(nullptr, &right, 2), 0);
}

TEST_F(MixerLinesTest, RecordingLevelOfMicrophoneOrCd) {
  for (const char* name : {"Mic", "CD", "Line"}) {
    auto& e = Element(name);
    e.capture = true;
    e.max = 100;
  }
  EXPECT_EQ(MixerInput(65535, 1), 0);
  EXPECT_EQ(Element("Mic").captureFirst, 100);
  EXPECT_EQ(MixerInput(32768, 3), 0);
  EXPECT_EQ(Element("CD").captureLast, 50);
  Element("Mic").captureLast = 50;
  EXPECT_EQ(MixerInput(0, 0), 75 * 65535 / 100);
  EXPECT_EQ(MixerInput(0, 2), 50 * 65535 / 100);
  // Without a microphone the last capture line is taken.
  card->elements.erase(card->elements.begin());
  EXPECT_EQ(MixerInput(65535, 1), 0);
  EXPECT_EQ(Element("Line").captureFirst, 100);
}

TEST_F(MixerLinesTest, ChoosingTheRecordingSource) {
  // Multiple choice: capture switches.
  for (const char* name : {"Microphone", "Line In", "LINE-IN", "CD"}) {
    auto& e = Element(name);
    e.hasSwitch = true;
    e.switchOn = true;
  }
  EXPECT_EQ(SelectInput2("line"), 1);
  EXPECT_FALSE(Element("Microphone").switchOn);
  EXPECT_TRUE(Element("Line In").switchOn);
  EXPECT_TRUE(Element("LINE-IN").switchOn);
  EXPECT_FALSE(Element("CD").switchOn);
  EXPECT_EQ(SelectInput2("Aux"), 0);
  // In a multiple-choice list the others keep their values.
  Element("Line In").switchOn = true;
  EXPECT_EQ(SelectInput(1), 0);
  EXPECT_TRUE(Element("CD").switchOn);
  EXPECT_TRUE(Element("Line In").switchOn);
  EXPECT_EQ(SelectInput2(nullptr), 0);

  // Single choice: the capture source list.
  auto& list = Element("Capture Source");
  list.items = {"Line", "Mic", "CD"};
  list.item = 0;
  const struct {
    int32_t source;
    unsigned item;
  } cases[] = {{0, 1}, {1, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(SelectInput(c.source), 0);
    EXPECT_EQ(Element("Capture Source").item, c.item);
  }
  EXPECT_EQ(SelectInput2("li"), 1);
  EXPECT_EQ(Element("Capture Source").item, 0u);
}

TEST_F(MixerLinesTest, FurtherLinesEndOnTheCdLine) {
  auto& pcm = Element("PCM");
  pcm.playback = true;
  pcm.playFirst = pcm.playLast = 100;
  auto& cd = Element("CD");
  cd.playback = true;
  cd.playFirst = 50;
  cd.playLast = 0;
  int32_t left = 0, right = 0;
  MixerVolume(&left, &right, 4);
  EXPECT_EQ(left, 50 * 65535 / 100);
  EXPECT_EQ(right, 0);
  card->elements.pop_back();  // no CD line: the last run finds nothing
  MixerVolume(&left, &right, 4);
  EXPECT_EQ(left, 32767);
}

}  // namespace
}  // namespace zvtool
