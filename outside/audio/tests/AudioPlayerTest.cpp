// The engine module's player: time kept in frames its output played, the
// master clock reported from the clock thread, loop, seek, tempo, count-in,
// levels and the offline renders. Sound time is pulled by hand.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "audio/AudioModule.h"
#include "document/Doc.h"
#include "interfaces/ZvGuids.h"
#include "testkit/StandInArranger.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"

using namespace quillet;
using audioengine::AudioModule;
using audioengine::kBlockFrames;

namespace {

// The times the stand-in arranger was told, kept without locks (the clock
// thread writes, the test reads).
struct TimeRecord {
  // Holds 4096 reports; Add keeps counting past that but stores nothing more, so tests read only
  // the first `count` slots while that stays within the array.
  std::array<std::atomic<double>, 4096> times{};
  std::atomic<int> count{0};
  std::atomic<bool> onPullThread{false};
  // Captured when the fixture is built, on the test thread that later calls Pull, so a report made
  // inside a pull sets onPullThread.
  std::thread::id pullThread = std::this_thread::get_id();

  // Assumes a single writer: the slot is stored before `count` is released, so a reader that sees
  // n reports can read slots 0 to n-1.
  void Add(double t) {
    const int n = count.load(std::memory_order_relaxed);
    if (std::this_thread::get_id() == pullThread) onPullThread.store(true);
    if (n < static_cast<int>(times.size())) times[n].store(t);
    count.store(n + 1, std::memory_order_release);
  }
};

// Waits (with a deadline) for a condition another thread brings about.
template <class Done>
bool WaitFor(Done done) {
  // Polls every millisecond and gives up after 20 s, so a missing report fails the ASSERT instead
  // of hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// For example, 1 s at 140 bpm is 140 / 60, about 2.33 beats.
double BeatsAfter(double seconds, double bpm) { return seconds * bpm / 60.0; }

class AudioPlayerTest : public testing::Test {
 protected:
  // `record` is declared before `display` and so is built first; the onTimeIs callback keeps a
  // reference to it.
  AudioPlayerTest() : display(Config(record)) {
    doc.AddDisplayModule(&display);
    doc.AddEngineModule(&engine);
    doc.SetMasterClock(&engine);
  }
  // Stops playback and empties the document while the engine, document and display still exist.
  ~AudioPlayerTest() override {
    doc.Play(0);
    doc.EmptyAll();
  }

  static testkit::ModuleConfig Config(TimeRecord& record) {
    testkit::ModuleConfig c = testkit::ArrangerStandInConfig();
    c.onTimeIs = [&record](double t) { record.Add(t); };
    return c;
  }

  void BeatRate(double bpm) {
    // The pair is beats per second, then bpm: 120 bpm gives {2.0, 120.0}.
    double rate[2] = {bpm / 60.0, bpm};
    engine.GetPlayer()->SetParam(GUID_EngineBeatRate, UNIPARAM::FromAddress(rate));
  }

  // Truncates to whole frames at 44100 Hz: 12.0 s pulls 529200 frames.
  void PullSeconds(double seconds) { outputs.Pull(static_cast<uint64_t>(seconds * 44100)); }

  testsupport::ManualSoundOutputs outputs;  // outlives the engine's output
  TimeRecord record;
  testkit::FakeModule display;
  CDoc doc;
  AudioModule engine;  // goes first: its clock thread stops before the rest
};

TEST_F(AudioPlayerTest, ReportsEachBlockOnceRisingFromTheClockThread) {
  doc.Play(1);
  outputs.Pull(10 * kBlockFrames);
  ASSERT_TRUE(WaitFor([&] { return record.count.load() == 10; }));
  // Each report marks the end of a block, so report i is (i + 1) blocks' worth of beats at the 140
  // bpm used here.
  const double perBlock = BeatsAfter(kBlockFrames / 44100.0, 140.0);
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(record.times[i].load(), (i + 1) * perBlock, 1e-9) << "block " << i;
  EXPECT_FALSE(record.onPullThread.load());  // never from the sound callback
  EXPECT_NEAR(doc.GetPosition(), 10 * perBlock, 1e-9);
}

TEST_F(AudioPlayerTest, StoppingReturnsOnceEveryBlockPlayedIsReported) {
  doc.Play(1);
  outputs.Pull(50 * kBlockFrames);
  doc.Play(0);
  EXPECT_EQ(record.count.load(), 50);
  outputs.Pull(5 * kBlockFrames);  // stopped: nothing is played or counted
  EXPECT_NEAR(doc.GetPosition(), BeatsAfter(1.0, 140.0), 1e-9);
}

TEST_F(AudioPlayerTest, LoopKeepsThePositionBelowItsEnd) {
  doc.UseLoop(1);
  doc.SetLoop(0.0, 16.0);
  doc.Play(1);
  // 28 beats in a 16-beat loop wraps exactly once and ends 12 beats in.
  PullSeconds(12.0);  // 28 beats at 140 bpm
  doc.Play(0);
  const int n = record.count.load();
  // 600 reports in 12 s, one per block played.
  ASSERT_EQ(n, 600);
  int wraps = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_LT(record.times[i].load(), 16.0);
    if (i > 0 && record.times[i].load() < record.times[i - 1].load()) ++wraps;
  }
  EXPECT_EQ(wraps, 1);
  EXPECT_LT(doc.GetPosition(), 16.0);
}

TEST_F(AudioPlayerTest, SeekAndTempoTakeEffectAtOnce) {
  IModulePlayer& player = *engine.GetPlayer();
  BeatRate(120.0);
  // The seek lands before play starts: 120 bpm is 2 beats/s, so one second reaches 8 + 2 = 10.
  player.Seek(8.0, MM_START);
  EXPECT_EQ(player.GetPosition(), 8.0);
  doc.Play(1);
  PullSeconds(1.0);
  EXPECT_NEAR(player.GetPosition(), 10.0, 1e-9);
  player.SetTempo(4.0);  // beats per second: twice the beat rate
  PullSeconds(1.0);
  EXPECT_NEAR(player.GetPosition(), 14.0, 1e-9);
  // The tempo factor of 4 / 2 = 2 is kept, so 1 beat/s becomes 2 beats/s: 14 to 16.
  BeatRate(60.0);  // the factor stays
  PullSeconds(1.0);
  EXPECT_NEAR(player.GetPosition(), 16.0, 1e-9);
  // With no factor it plays at the plain 1 beat/s, 16 to 17; the relative seek of -1 then goes
  // back to 16.
  player.SetTempo(0.0);  // no factor
  PullSeconds(1.0);
  EXPECT_NEAR(player.GetPosition(), 17.0, 1e-9);
  player.Seek(-1.0, MM_CURRENT);
  EXPECT_NEAR(player.GetPosition(), 16.0, 1e-9);
}

TEST_F(AudioPlayerTest, CountInPositionIsTheBeatsSincePlaybackStarted) {
  BeatRate(120.0);
  // The seek is not counted: one second at 2 beats/s gives 2 count-in beats, not the position of
  // 8.
  engine.GetPlayer()->Seek(6.0, MM_START);
  doc.Play(1);
  PullSeconds(1.0);
  double beats = -1.0;
  engine.GetPlayer()->SetParam(GUID_EngineCountInPos, UNIPARAM::FromAddress(&beats));
  EXPECT_NEAR(beats, 2.0, 1e-9);
}

TEST_F(AudioPlayerTest, LevelCellIsWrittenWhilePlayingAndKeptAcrossEmpty) {
  // 0.7 is a marker: the engine overwrites it with the silent level 0.
  float levels[2] = {0.7f, 0.7f};
  doc.SetArrangerParam(GUID_MasterLevelAddress, UNIPARAM::FromAddress(levels));
  doc.Play(1);
  outputs.Pull(kBlockFrames);
  EXPECT_EQ(levels[0], 0.0f);
  // After EmptyAll the same address is still written, shown by the fresh 0.5 being reset to 0.
  doc.EmptyAll();
  levels[1] = 0.5f;
  outputs.Pull(kBlockFrames);
  EXPECT_EQ(levels[1], 0.0f);
}

TEST_F(AudioPlayerTest, DetachedClockReportsToNobody) {
  // Detaches the clock on the player itself, not through the document, so no time is reported at
  // all.
  engine.GetPlayer()->SetMasterClock(nullptr);
  doc.Play(1);
  outputs.Pull(20 * kBlockFrames);
  doc.Play(0);
  EXPECT_EQ(record.count.load(), 0);
}

TEST_F(AudioPlayerTest, ExportWritesSilenceOfTheSongsLength) {
  testsupport::TempDir dir("audio-export");
  BeatRate(120.0);
  void* track = doc.CreateArrangeObj(GUID_AudioTrack);
  doc.InsertArrangeObj(track, -1);
  void* clip = doc.CreateArrangeObj(GUID_AudioClip);
  // At 2 beats/s beat 8 is 4 s, i.e. 176400 frames of 4 bytes after the 44-byte header.
  doc.InsertArrangeObj(clip, track, 4.0, 4.0, 0.0);  // the song ends at beat 8: 4 s
  const std::string file = dir / "song.wav";
  engine.GetPlayer()->SetParam(GUID_EngineExportFile, UNIPARAM::FromText(file.c_str()));
  doc.Export(nullptr, nullptr);

  const std::string bytes = testsupport::ReadFile(file);
  ASSERT_EQ(bytes.size(), 44u + 4u * 176400u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // Every byte after the header is zero, because the clip has no sound.
  EXPECT_EQ(bytes.find_first_not_of('\0', 44), std::string::npos);
  double offline = -1.0;
  engine.SetParam(GUID_EngineOfflinePos, UNIPARAM::FromAddress(&offline));
  EXPECT_DOUBLE_EQ(offline, 8.0);

  doc.Preview(track, clip);  // runs the clip's placement offline
  engine.SetParam(GUID_EngineOfflinePos, UNIPARAM::FromAddress(&offline));
  EXPECT_DOUBLE_EQ(offline, 4.0);
}

}  // namespace
