/*
 * Renders node graphs to WAV files with RenderGraphToWAV, then checks the file bytes and the pulls
 * a RecordingSource logged. The source sits at the start of each chain and records every pull's
 * size, time, rate and restart flag. From that log the tests see how rendering splits into
 * 1024-frame chunks, where transport loop jumps cut them, and how an Escape query, a failing
 * source or a bad divisor change the run. The fixture gives each test its own temporary directory
 * and clears any Escape stub afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dsp/graph/StreamNodes.h"
#include "dsp/graph/WavRender.h"
#include "dsp/tests/TestNodes.h"
#include "input/KeyState.h"
#include "testsupport/TempDir.h"

namespace vandrel {

namespace fs = std::filesystem;

namespace {

class RenderTest : public ::testing::Test {
 protected:
  // Clearing the stub here keeps a query installed by one test from stopping renders in the next.
  void TearDown() override { platform::SetEscapeKeyQuery(nullptr); }

  static std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Sample `index` (frames interleaved left, right) of a 44-byte-header WAV.
  static int16_t SampleAt(const std::vector<uint8_t>& wav, size_t index) {
    const size_t at = 44 + 2 * index;
    // Little-endian 16-bit read. The index counts samples, so frame j's left sample is 2j and its
    // right sample is 2j + 1.
    return static_cast<int16_t>(wav[at] | (wav[at + 1] << 8));
  }
  static uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian 32-bit read at a byte offset: offset 4 holds the RIFF size, 24 the sample rate
    // and 40 the data size.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
  }
  size_t FilesInDir() const {
    // Counts the entries in the temporary directory, so a leftover temporary render file would
    // show up.
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  testsupport::TempDir m_tmp{"dsp-render"};
  // Declared after m_tmp, so the directory already exists when its path is copied here.
  const fs::path dir{m_tmp.Path()};
};

}  // namespace

// source -> gain 0.5 -> limiter -> transport with a loop, rendered at 32768
// frames per second and 2 beats per second, so one frame is exactly 2^-14
// beats and every position below is exact. The source writes its position
// (in frames) on the left channel, and on the right a peak at frame 100
// followed by a steady 0.5 for the limiter to work on.
TEST_F(RenderTest, GainLimiterTransportLoopRendersExactly) {
  // 32768 frames a second at 2 beats a second gives 2/32768 = 1/16384 beats per frame.
  constexpr double kBeatsPerFrame = 1.0 / 16384;
  // The loop is 8292 - 2048 = 6244 frames long.
  constexpr int64_t kLoopStart = 2048, kLoopEnd = 8292, kLoopLength = kLoopEnd - kLoopStart;
  constexpr uint32_t kFrames = 24000;

  RecordingSource source;
  source.frameAt = [](int64_t p) {
    const float right = p == 100 ? 4.0f : (p > 100 ? 0.5f : 0.0f);
    // The left channel is (p mod 16384)/16384. The 0.5 gain halves it, and 16-bit conversion at
    // 32768 turns it back into exactly p mod 16384.
    return StereoFrame{2.0f * static_cast<float>(p % 16384) / 32768.0f, right};
  };
  GainNode gain;
  gain.Connect(&source);
  gain.SetGain(0.5);
  LimiterNode limiter;
  limiter.Connect(&gain);
  TransportNode transport;
  transport.ConnectUpstream(&limiter);
  transport.SetLoopStart(kLoopStart * kBeatsPerFrame);
  transport.SetLoopEnd(kLoopEnd * kBeatsPerFrame);
  transport.SetLoopEnabled(true);

  const fs::path path = dir / "loop.wav";
  ASSERT_EQ(RenderGraphToWAV(transport, 32768, kFrames, path.string(), 2.0, 1.0), kFrames);

  // Block sizes: 1024-frame chunks, each one that holds a loop jump cut there.
  std::vector<int64_t> expectedSizes;
  auto full = [&](int n) { expectedSizes.insert(expectedSizes.end(), n, 1024); };
  // The jumps fall at output frames 8292 = 8·1024 + 100, 14536 = 14·1024 + 200 and 20780 = 20·1024
  // + 300; 24000 - 23552 leaves a final 448.
  full(8);
  expectedSizes.insert(expectedSizes.end(), {100, 924});
  full(5);
  expectedSizes.insert(expectedSizes.end(), {200, 824});
  full(5);
  expectedSizes.insert(expectedSizes.end(), {300, 724});
  full(2);
  expectedSizes.push_back(448);
  EXPECT_EQ(source.Sizes(), expectedSizes);
  int restarts = 0;
  for (const PullRecord& p : source.pulls) {
    if (!p.restart) continue;
    ++restarts;
    if (&p != &source.pulls.front()) {
      EXPECT_EQ(p.time, kLoopStart * kBeatsPerFrame) << "jumps land on the loop start";
    }
  }
  EXPECT_EQ(restarts, 4) << "the first block and three jumps";

  const auto wav = ReadBytes(path);
  ASSERT_EQ(wav.size(), 44u + 4u * kFrames);
  EXPECT_EQ(U32At(wav, 24), 32768u);
  EXPECT_EQ(U32At(wav, 40), 4u * kFrames);

  float g = 1.0f;  // the limiter's right-channel gain, as the stream should see it
  for (int64_t j = 0; j < kFrames; ++j) {
    // After the first jump, the source position restarts at 2048 and cycles every 6244 frames.
    const int64_t position = j < kLoopEnd ? j : kLoopStart + (j - kLoopEnd) % kLoopLength;
    ASSERT_EQ(SampleAt(wav, 2 * j), position % 16384) << "frame " << j;

    int expectedRight;
    if (j < 100) {
      expectedRight = 0;
    } else if (j == 100) {
      expectedRight = 32767;  // 2.0 after the gain, cut to full scale
      g = 0.5f;
    } else if (j < kLoopEnd) {
      // Between jumps the limiter gain creeps back toward 1 by this step each frame. The right
      // input is 0.5 at the source and 0.25 after the gain, and it is scaled by g.
      g = g * 0.99999f + 0.00001f;
      expectedRight = static_cast<int>(0.25f * g * 32768.0f);
    } else {
      expectedRight = 8192;  // every jump restarts the limiter: 0.25 untouched
    }
    ASSERT_NEAR(SampleAt(wav, 2 * j + 1), expectedRight, 1) << "frame " << j;
  }
  // By frame 8291, 8191 steps have raised g from 0.5 to about 0.539, so the sample is near 4418,
  // still under 4500.
  EXPECT_EQ(SampleAt(wav, 2 * (kLoopEnd - 1) + 1), static_cast<int>(0.25f * g * 32768.0f));
  EXPECT_LT(SampleAt(wav, 2 * (kLoopEnd - 1) + 1), 4500)
      << "the gain is still creeping back at the jump";

  // (24000 - 8292) mod 6244 = 3220, so the transport ends at frame 5268, which is 5268/16384
  // beats.
  const int64_t endPosition = kLoopStart + (kFrames - kLoopEnd) % kLoopLength;
  EXPECT_EQ(transport.GetPosition(), endPosition * kBeatsPerFrame);
}

TEST_F(RenderTest, HeaderIsByteExactAndChunksAre1024Frames) {
  RecordingSource source;
  source.frameAt = [](int64_t) { return StereoFrame{0.5f, -0.5f}; };
  const fs::path path = dir / "out.wav";
  // 2500 frames at 44100 Hz and 140 beats a minute are pulled as 1024 + 1024 + 452.
  ASSERT_EQ(RenderGraphToWAV(source, 44100, 2500, path.string(), 140.0 / 60.0, 1.0), 2500u);
  EXPECT_EQ(source.Sizes(), (std::vector<int64_t>{1024, 1024, 452}));
  EXPECT_TRUE(source.pulls[0].restart);
  EXPECT_FALSE(source.pulls[1].restart);
  EXPECT_EQ(source.pulls[1].sampleRate, 44100.0);

  const auto wav = ReadBytes(path);
  // The RIFF size 10036 is the 36 header bytes after it plus 10000 data bytes (2500 frames × 4).
  // The byte rate 176400 is 44100 × 4, with a block align of 4 and 16 bits per sample.
  const std::vector<uint8_t> header = {'R',  'I',  'F',  'F', 0x34, 0x27, 0,    0,  // 10036
                                       'W',  'A',  'V',  'E', 'f',  'm',  't',  ' ', 16,   0,    0,
                                       0,    1,    0,    2,   0,    0x44, 0xAC, 0,   0,  // 44100
                                       0x10, 0xB1, 0x02, 0,                              // 176400
                                       4,    0,    16,   0,   'd',  'a',  't',  'a', 0x10, 0x27, 0,
                                       0};  // 10000
  ASSERT_EQ(wav.size(), 44u + 10000u);
  EXPECT_EQ(std::vector<uint8_t>(wav.begin(), wav.begin() + 44), header);
  // ±0.5 maps to ±16384; sample 4999 is the last frame's right channel.
  EXPECT_EQ(SampleAt(wav, 0), 16384);
  EXPECT_EQ(SampleAt(wav, 4999), -16384);
  EXPECT_EQ(FilesInDir(), 1u) << "no temporary file is left behind";
}

TEST_F(RenderTest, EscapeHeldOnTwoQueriesStopsEarly) {
  RecordingSource source;
  const fs::path path = dir / "esc.wav";

  // The counter is static so the captureless lambda can reach it, and it is reset so that every
  // run starts with a held report.
  static int queries;
  queries = 0;
  // Held and released alternate, so no two queries in a row report Escape, and all 4096 frames are
  // written.
  platform::SetEscapeKeyQuery([] { return (queries++ % 2) == 0; });  // held, released, held ...
  EXPECT_EQ(RenderGraphToWAV(source, 44100, 4096, path.string(), 1.0, 1.0), 4096u)
      << "one report alone does not stop the render";

  platform::SetEscapeKeyQuery([] { return true; });
  // With Escape held on every query, the render stops after the first 1024-frame chunk. The header
  // is rewritten for the 4096 data bytes actually written.
  EXPECT_EQ(RenderGraphToWAV(source, 44100, 4096, path.string(), 1.0, 1.0), 1024u);
  const auto wav = ReadBytes(path);
  ASSERT_EQ(wav.size(), 44u + 4096u);
  EXPECT_EQ(U32At(wav, 4), 4096u + 36u);
  EXPECT_EQ(U32At(wav, 40), 4096u);
}

TEST_F(RenderTest, FailuresLeaveTheTargetUntouched) {
  const fs::path path = dir / "keep.wav";
  { std::ofstream(path) << "old"; }

  RecordingSource failing;
  // A throwing pull must leave the existing file's bytes unchanged and leave no second file
  // behind.
  failing.throwOnPull = true;
  EXPECT_THROW(RenderGraphToWAV(failing, 44100, 3000, path.string(), 1.0, 1.0),
               zvac::_CZvException);
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(FilesInDir(), 1u);

  RecordingSource source;
  try {
    // The file cannot be created in a directory that does not exist, and that failure surfaces as
    // this exception text.
    RenderGraphToWAV(source, 44100, 10, (dir / "missing" / "x.wav").string(), 1.0, 1.0);
    ADD_FAILURE() << "no throw";
  } catch (const zvac::_CZvException& e) {
    EXPECT_STREQ(e.GetErrorText(), "System::WAVWriter - cannot create file");
  }
}

TEST_F(RenderTest, ADivisorThatIsNotPositiveCountsAsOne) {
  RecordingSource source;
  // A divisor of 2 halves the rate that each pull sees, to 22050.
  RenderGraphToWAV(source, 44100, 10, (dir / "d.wav").string(), 1.0, 2.0);
  EXPECT_EQ(source.pulls[0].sampleRate, 22050.0);
  for (double divisor : {0.0, -2.0, std::nan("")}) {
    source.pulls.clear();
    // 2048 frames is exactly two chunks. The second pull shows that zero, negative and NaN
    // divisors leave the rate at 44100.
    RenderGraphToWAV(source, 44100, 2048, (dir / "d.wav").string(), 1.0, divisor);
    ASSERT_EQ(source.pulls.size(), 2u);
    EXPECT_EQ(source.pulls[1].sampleRate, 44100.0) << divisor;
  }
}

}  // namespace vandrel
