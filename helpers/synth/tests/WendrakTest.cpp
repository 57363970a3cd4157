/*
 * Exercises the Wendrak library's exported routines in two ways. One is a copy loaded with dlopen,
 * whose routines are bound by name. The other is the copy linked into this program, whose live and
 * preview graphs the tests inspect through Prepared. Playback is driven by pulling frames from
 * captured or manual sound outputs. The tests then check the recording, the written wave file,
 * step positions, voice settings, and calls made before fnPrepare.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "synth/SynthGraph.h"
#include "synth/Wendrak.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"

#include "AllocationGuard.h"

namespace wendrak {
namespace {

// Wendrak loaded by path, its routines bound by name.
class LoadedWendrak {
 public:
  // RTLD_LOCAL keeps this copy's symbols and state apart from the linked copy. A failed load
  // leaves the handle null.
  LoadedWendrak() : m_handle(dlopen(WENDRAK_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedWendrak() {
    if (m_handle != nullptr) {
      // fnCleanup runs before dlclose, while the library's code is still mapped.
      reinterpret_cast<void (*)()>(dlsym(m_handle, "fnCleanup"))();
      dlclose(m_handle);
    }
  }
  bool Loaded() const { return m_handle != nullptr; }
  template <class F>
  F* Get(const char* name) {
    void* routine = dlsym(m_handle, name);
    EXPECT_NE(routine, nullptr) << name;
    return reinterpret_cast<F*>(routine);
  }
  template <class F, class... A>
  auto Call(const char* name, A... args) {
    return Get<F>(name)(args...);
  }

 private:
  void* m_handle;
};

using Void = void();
using Set = void(int32_t);
using Set2 = void(int32_t, int32_t);
using GetI = int32_t();
using Get1 = int32_t(int32_t);

// Onsets: frames whose left value is loud after a near-silent one (or at
// the start). Between notes the voices rest at -1 or 0.
std::vector<size_t> Onsets(const std::vector<int16_t>& stereo) {
  // Only the left value of each interleaved frame is tested, against a threshold that rest values
  // of -1 or 0 never reach.
  auto loud = [&](size_t f) { return std::abs(stereo[2 * f]) > 64; };
  std::vector<size_t> onsets;
  for (size_t f = 0; 2 * f < stereo.size(); ++f) {
    if (loud(f) && (f == 0 || !loud(f - 1))) onsets.push_back(f);
  }
  return onsets;
}

uint32_t Le32(const std::string& b, size_t at) {
  // Bytes 01 02 03 04 give 0x04030201. The top byte is widened to uint32_t before the shift by 24.
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

TEST(Wendrak, RecordsOneBarByItselfAndWritesIt) {
  testsupport::CapturedSoundOutputs outputs;
  LoadedWendrak w;
  ASSERT_TRUE(w.Loaded()) << dlerror();
  w.Call<Void>("fnPrepare");
  // Notes that are a short pulse of the saws' bend and then exact silence:
  // saws too low to move, the filter open, the bend gone in ~8000 frames.
  w.Call<Set>("fnSetPitchSaw1", -100);
  w.Call<Set>("fnSetPitchSaw2", -100);
  w.Call<Set>("fnSetCutOffFreq", 65535);
  w.Call<Set>("fnSetAmpModEnvPeriod", 1);
  w.Call<Set>("fnSetPitchMod", 5724);  // bend decay 500 frames
  for (int step : {1, 5, 9, 13}) {
    w.Call<Set2>("fnSetStepPitch", step, 1);
    w.Call<Set2>("fnSetStepLength", step, 1000000000);
  }
  // A bar of 16 steps is 75600 frames: 75600 / 44.1 = 1714.3 ms, cut to 1714.
  EXPECT_EQ(w.Call<Get1>("fnSetLength", 1), 1714);
  w.Call<Void>("fnPlay");
  std::vector<int16_t> block(2 * 2048);
  // One block starts playback before the take. The following 40 blocks of 2048 frames (81920
  // frames) cover the 75600-frame bar.
  ASSERT_TRUE(outputs.Pull(block.data(), 2048));
  w.Call<Void>("fnStartRecord");
  g_forbiddenAllocations = 0;
  // Allocations made while the flag is set are counted in g_forbiddenAllocations, which must stay
  // 0.
  g_forbidAllocation = true;
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(outputs.Pull(block.data(), 2048));
  g_forbidAllocation = false;
  EXPECT_EQ(g_forbiddenAllocations.load(), 0) << "the feeder allocated while recording";
  EXPECT_EQ(w.Call<GetI>("fnGetRecordLength"), 1714);

  const std::string name = std::string(KORVAN_BUILD_DIR) + "/wendrak-bar.wav";
  ASSERT_EQ(w.Call<int32_t(const char*)>("fnWriteFile", name.c_str()), -1);
  const std::string bytes = testsupport::ReadFile(name);
  // The file is a 44-byte header followed by 75600 frames of 4 bytes, so the data size stored at
  // byte 40 is 302400.
  ASSERT_EQ(bytes.size(), 44u + 75600u * 4u);
  const unsigned char header[44] = {'R', 'I', 'F',  'F',  0x64, 0x9D, 0x04, 0x00, 'W',  'A',  'V',
                                    'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,    0,
                                    2,   0,   0x44, 0xAC, 0,    0,    0x10, 0xB1, 0x02, 0,    4,
                                    0,   16,  0,    'd',  'a',  't',  'a',  0x40, 0x9D, 0x04, 0x00};
  EXPECT_EQ(bytes.substr(0, 44), std::string(reinterpret_cast<const char*>(header), 44));
  EXPECT_EQ(Le32(bytes, 40), 302400u);
  std::vector<int16_t> values((bytes.size() - 44) / 2);
  std::memcpy(values.data(), bytes.data() + 44, bytes.size() - 44);
  const std::vector<size_t> onsets = Onsets(values);
  ASSERT_EQ(onsets.size(), 4u);
  // Steps 1, 5, 9 and 13 are a quarter bar apart, which is 75600 / 4 = 18900 frames.
  const size_t expected[] = {0, 18900, 37800, 56700};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(static_cast<double>(onsets[i]), expected[i], 1.0);
}

TEST(Wendrak, RoutinesBeforePrepareDoNothing) {
  LoadedWendrak w;
  ASSERT_TRUE(w.Loaded()) << dlerror();
  testsupport::TempDir dir;
  const std::string name = dir / "early.wav";
  // Before fnPrepare the write answers -1 yet creates no file, and the getters answer 0. The last
  // three calls only have to return.
  EXPECT_EQ(w.Call<int32_t(const char*)>("fnWriteFile", name.c_str()), -1);
  EXPECT_FALSE(testsupport::Exists(name));
  for (const char* getter : {"fnGetStepPos", "fnGetRecordLength"})
    EXPECT_EQ(w.Call<GetI>(getter), 0) << getter;
  EXPECT_EQ(w.Call<Get1>("fnGetStepLength", 1), 0);
  EXPECT_EQ(w.Call<Get1>("fnSetLength", 1), 0);
  w.Call<Void>("fnPlay");
  w.Call<Set>("fnPreview", 3);
  w.Call<Void>("fnStartRecord");
}

// The routines called in this program's own copy of the library, whose
// graphs the tests can look into.
struct Prepared {
  // The comma operator runs fnPrepare before LiveGraph is dereferenced.
  Prepared() : live((fnPrepare(), *LiveGraph())) {}
  ~Prepared() { fnCleanup(); }
  SynthGraph& live;
};

TEST(Wendrak, StepTableLengthAndName) {
  Prepared p;
  // Steps run from 1 to 16 and start at length 2000. Calls for steps 0, 17 or -3 change nothing,
  // and out-of-range getters answer 0.
  EXPECT_EQ(fnGetStepLength(1), 2000);
  fnSetStepPitch(0, 9);
  fnSetStepPitch(17, 9);
  fnSetStepLength(-3, 9);
  for (int step = 1; step <= 16; ++step) EXPECT_EQ(fnGetStepPitch(step), 0);
  for (int step : {0, -1, 17, 1000}) {
    EXPECT_EQ(fnGetStepPitch(step), 0);
    EXPECT_EQ(fnGetStepLength(step), 0);
  }
  fnSetStepPitch(16, 12);
  EXPECT_EQ(fnGetStepPitch(16), 12);
  struct Length {
    int32_t bars, ms, frames;
  };
  // Zero and negative bar counts give 0 ms and a zero limit. A huge count is held at kMaxFrames.
  for (const Length l : {Length{1, 1714, 75600}, Length{0, 0, 0}, Length{-4, 0, 0},
                         Length{0x7FFFFFFF, 24347886, RecorderNode::kMaxFrames}}) {
    EXPECT_EQ(fnSetLength(l.bars), l.ms) << l.bars;
    EXPECT_EQ(p.live.recorder.Limit(), l.frames) << l.bars;
  }
  testsupport::TempDir dir;
  fnSetLength(1);
  // An answer of 0 means the file was not written, as with a missing folder or a name without
  // .wav. The upper-case LOOP.WAV is accepted.
  EXPECT_EQ(fnWriteFile((dir / "missing/x.wav").c_str()), 0);
  EXPECT_EQ(fnWriteFile((dir / "LOOP.WAV").c_str()), -1);
  EXPECT_EQ(fnWriteFile("abc"), 0);
}

TEST(Wendrak, VoiceSettings) {
  Prepared p;
  VoiceSound& a = p.live.voices.First().Sound();
  VoiceSound& b = p.live.voices.Second().Sound();
  fnSetDetune(-7);
  EXPECT_EQ(a.detune.Get(), -1);
  EXPECT_EQ(b.detune.Get(), 1);
  // Negative intensity is held at 0 and period 0 becomes divisor 1. Only the low 16 bits of the
  // balance are kept, so 0x12345 becomes 0x2345.
  fnSetIntensityAmount(-40);
  EXPECT_EQ(a.saw1.intensity.Get(), 0);
  EXPECT_EQ(a.saw2.intensity.Get(), 0);
  fnSetIntensityAmount(0x7FFFFFFF);  // wraps, no overflow
  fnSetAmpModEnvPeriod(0);
  EXPECT_EQ(a.amplitude.divisor.Get(), 1u);
  fnSetAmpModEnvPeriod(2);
  EXPECT_EQ(b.amplitude.divisor.Get(), 18900u);
  fnSetSawPhaseShift(3);
  EXPECT_EQ(a.saw2.offset.Get(), 3u << 16);
  fnSetBalance(0x12345);
  EXPECT_EQ(b.mixer.balance.Get(), 0x2345);
  fnReset();
  EXPECT_EQ(a.amplitude.value.Get(), 0xFFFFFFFFu);
  fnStop();  // not playing: still silences
  EXPECT_EQ(a.amplitude.value.Get(), 0u);
  EXPECT_EQ(b.amplitude.value.Get(), 0u);
}

TEST(Wendrak, StepPositionFollowsTheBarAndPreviewCopiesRunningPhases) {
  testsupport::CapturedSoundOutputs outputs;
  Prepared p;
  for (int step = 1; step <= 16; ++step) fnSetStepPitch(step, step);
  fnPlay();
  std::vector<int16_t> block(2 * 2048);
  std::vector<int> positions;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(outputs.Pull(block.data(), 2048));
    positions.push_back(fnGetStepPos());
  }
  EXPECT_EQ(positions.front(), 0);
  // Each 2048-frame block moves the position by at most one step, wrapping from 15 to 0.
  for (size_t i = 1; i < positions.size(); ++i) {
    EXPECT_TRUE(positions[i] == positions[i - 1] || positions[i] == positions[i - 1] + 1 ||
                (positions[i] == 0 && positions[i - 1] == 15))
        << i;
  }
  EXPECT_NE(std::find(positions.begin(), positions.end(), 15), positions.end());

  // The preview takes the live voices' running phases and routes its loop into its own voices.
  // Stopping ends live rendering, but the stream stays running.
  fnPreview(5);
  SynthGraph& preview = *PreviewGraph();
  EXPECT_EQ(preview.voices.First().Sound().saw1.phase.Get(),
            p.live.voices.First().Sound().saw1.phase.Get());
  EXPECT_EQ(preview.voices.Second().Sound().saw2.phase.Get(),
            p.live.voices.Second().Sound().saw2.phase.Get());
  EXPECT_EQ(preview.loop.downstream.Get(), &preview.voices);
  ASSERT_NE(preview.player, nullptr);
  EXPECT_TRUE(preview.player->Output().IsRendering());
  fnStop();
  EXPECT_FALSE(p.live.player->Output().IsRendering());
  EXPECT_TRUE(p.live.player->Output().IsRunning());  // the stream plays silence
}

// 1000 new takes while the feeder records on its own thread.
TEST(Wendrak, StartRecordWhilePlayingHandsTakesOverSafely) {
  testsupport::ManualSoundOutputs outputs;
  Prepared p;
  fnSetStepPitch(1, 1);
  fnSetLength(1);
  fnPlay();
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    while (!done.load()) outputs.Pull(2048);
  });
  // Takes are started here while the feeder pulls on its own thread.
  for (int i = 0; i < 1000; ++i) {
    fnStartRecord();
    if (i % 100 == 0) fnEndRecord();
  }
  done = true;
  feeder.join();
  fnStartRecord();
  outputs.Pull(4096);
  EXPECT_GT(fnGetRecordLength(), 0);
}

}  // namespace
}  // namespace wendrak
