// The scratch library: the wave, the Faden and the flow drawn into its
// memory picture, cursor travel that jumps at the area's sides, recordings on
// a stepped clock, and renders of a wave under a flow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Canvas.h"
#include "scratch/FlowFile.h"
#include "scratch/scratch.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace scratch::test {
namespace {

namespace gfx = platform::gfx;

class ScratchLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorAccess([this] { return cursor; },
                    [this](int32_t x, int32_t y) {
                      moves.emplace_back(x, y);
                      cursor = {x, y};
                    });
    SetRecordClock([this] { return now; });
  }
  void TearDown() override {
    scratchStopAbsoluteCursor();
    scratchStopRecord();
    scratchDeleteBitmap();
    scratchDeleteWave();
    SetCursorAccess({}, {});
    SetRecordClock({});
  }
  // A mono wave: `frames` frames of +16000, then as many of -16000.
  std::string SquareWave(int32_t frames) {
    std::vector<int16_t> samples(size_t(frames) * 2, 16000);
    for (int32_t i = frames; i < 2 * frames; ++i) samples[size_t(i)] = -16000;
    testsupport::WriteFile(dir / "square.wav", testsupport::WaveBytes(samples));
    return dir / "square.wav";
  }
  gfx::Colour At(int32_t x, int32_t y) { return gfx::memoryCanvas(CurrentPicture())->pixel(x, y); }

  testsupport::TempDir dir{"scratchlib"};
  CursorPoint cursor{150, 70};
  std::vector<std::pair<int32_t, int32_t>> moves;
  uint32_t now = 1000;
};

TEST_F(ScratchLibrary, DrawsTheWaveTheFadenAndTheFlow) {
  EXPECT_EQ(scratchCreateBitmap(0, 40), 0);
  EXPECT_EQ(scratchCreateBitmap(100, kMaxSide + 1), 0);
  const int32_t handle = scratchCreateBitmap(100, 40);
  ASSERT_NE(handle, 0);
  ASSERT_EQ(gfx::memoryCanvas(handle)->width(), 100);
  scratchRGB(255, 128, 0);
  scratchLoadWave(SquareWave(4410).c_str());
  scratchDrawWave();
  scratchDeleteWave();
  const gfx::Colour wave = gfx::rgb(255, 128, 0);
  // Row 20 is the zero line: the first half reaches up to row 11, the second
  // half down to row 29.
  EXPECT_EQ(At(10, 12), wave);
  EXPECT_EQ(At(10, 25), kBackColour);
  EXPECT_EQ(At(80, 25), wave);
  EXPECT_EQ(At(80, 12), kBackColour);

  scratchDrawLine(30, 0);
  EXPECT_EQ(At(30, 0), kFadenColour);
  scratchDrawLine(60, 0);
  EXPECT_EQ(At(30, 0), kBackColour);  // the line before is gone
  EXPECT_EQ(At(60, 39), kFadenColour);
  int32_t l = 0, t = 0, r = 0, b = 0;
  scratchGetLineUpdate(&l, &t, &r, &b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{30, 0, 61, 40}));
  scratchDrawLine(100, 0);  // the right edge itself: the last column
  EXPECT_EQ(At(99, 5), kFadenColour);

  // A flow held still at the Faden draws down its column; one that moves on
  // by a tenth of the wave (100 ms of 1000 at factor 1000) ends 10 px on.
  Flow flow;
  flow.points = {{0, 0}, {100, 0}, {200, 100}};
  ASSERT_TRUE(WriteFlowFile(flow, dir / "take.flow"));
  scratchDrawLine(40, 0);
  scratchStartFlow((dir / "take.flow").c_str());
  scratchDrawFlow(40, 0, 1000, 176400);
  scratchStopFlow();
  EXPECT_EQ(At(40, 0), kFlowColour);
  EXPECT_EQ(At(40, 19), kFlowColour);
  EXPECT_EQ(At(50, 39), kFlowColour);
  // Without a wave length or an open flow nothing is drawn.
  scratchDrawLine(70, 0);
  scratchDrawFlow(70, 0, 1000, 176400);
  scratchStartFlow((dir / "take.flow").c_str());
  scratchDrawFlow(70, 0, 1000, 0);
  EXPECT_EQ(At(70, 39), kFadenColour);

  scratchDeleteBitmap();
  EXPECT_EQ(gfx::memoryCanvas(handle), nullptr);
  scratchDrawLine(10, 0);  // no picture: nothing happens
}

TEST_F(ScratchLibrary, TracksTravelAcrossTheAreasSidesAndRecordsIt) {
  EXPECT_EQ(scratchGetAbsoluteCursorX(), 0);  // not tracking
  scratchStartAbsoluteCursor(100, 50, 200, 90, 1000);
  cursor.x = 160;
  EXPECT_EQ(scratchGetAbsoluteCursorX(), 10);
  EXPECT_EQ(scratchStartRecord(""), 0);
  EXPECT_EQ(scratchStartRecord((dir / "take.flow").c_str()), 1);
  now += 16;
  cursor.x = 205;  // past the right side: over to the left one
  EXPECT_EQ(scratchGetAbsoluteCursorX(), 55);
  EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{101, 70}}));
  now += 16;
  cursor.x = 91;  // past the left side: travel goes on backwards
  EXPECT_EQ(scratchGetAbsoluteCursorX(), 45);
  EXPECT_EQ(moves.back(), (std::pair<int32_t, int32_t>{198, 70}));
  cursor.x = 190;
  EXPECT_EQ(scratchGetAbsoluteCursorX(), 37);  // same millisecond: replaces
  EXPECT_EQ(scratchStopRecord(), 3);
  EXPECT_EQ(scratchStopRecord(), -1);
  const auto flow = ReadFlowFile(dir / "take.flow");
  ASSERT_TRUE(flow);
  // Readings from the recording's start.
  EXPECT_EQ(flow->points, (std::vector<FlowPoint>{{0, 0}, {16, 45}, {32, 27}}));
  scratchStopAbsoluteCursor();
  EXPECT_EQ(scratchGetAbsoluteCursorX(), 0);
}

TEST_F(ScratchLibrary, RendersTheWaveUnderAFlowForTheFlowsLength) {
  // A rising mono ramp, one step per frame.
  std::vector<int16_t> ramp(44100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i % 30000);
  testsupport::WriteFile(dir / "ramp.wav", testsupport::WaveBytes(ramp));
  Flow flow;
  flow.points = {{0, 0}, {500, 0}};  // held still: the start position throughout
  ASSERT_TRUE(WriteFlowFile(flow, dir / "still.flow"));
  const std::string wave = dir / "ramp.wav", target = dir / "out.wav";
  for (const auto& [attenuation, level] :
       std::vector<std::pair<int32_t, double>>{{0, 1.0}, {500, 0.5}, {1000, 0.0}}) {
    ASSERT_EQ(
        scratchSaveAudioStreamWithVolume(wave.c_str(), target.c_str(), (dir / "still.flow").c_str(),
                                         100, 1000, attenuation),
        0);
    const auto out = testsupport::ReadWaveBytes(testsupport::ReadFile(target));
    ASSERT_EQ(out.channels, 2);
    EXPECT_EQ(out.rate, 44100);
    EXPECT_EQ(out.Frames(), 22050u);
    // 100 ms in: frame 4410 on both channels.
    EXPECT_NEAR(out.samples[0], 4410 * level, 1) << attenuation;
    EXPECT_NEAR(out.samples[22049 * 2 + 1], 4410 * level, 1) << attenuation;
  }
  // A flow moving 100 ms forward over 100 ms plays the wave at its own speed.
  flow.points = {{0, 0}, {100, 100}};
  ASSERT_TRUE(WriteFlowFile(flow, dir / "moving.flow"));
  ASSERT_EQ(scratchSaveAudioStreamWithVolume(wave.c_str(), target.c_str(),
                                             (dir / "moving.flow").c_str(), 0, 1000, 0),
            0);
  const auto moving = testsupport::ReadWaveBytes(testsupport::ReadFile(target));
  ASSERT_EQ(moving.Frames(), 4410u);
  EXPECT_NEAR(moving.samples[2000 * 2], 2000, 1);

  // No flow, a broken flow or no wave: nothing is written over the target.
  testsupport::WriteFile(dir / "broken.flow", "ZVFLOW 1\n5 x\n");
  testsupport::WriteFile(target, "keep");
  for (const auto& [w, f] :
       std::vector<std::pair<std::string, std::string>>{{wave, dir / "none.flow"},
                                                        {wave, dir / "broken.flow"},
                                                        {dir / "none.wav", dir / "still.flow"}})
    EXPECT_EQ(scratchSaveAudioStreamWithVolume(w.c_str(), target.c_str(), f.c_str(), 0, 1000, 0),
              -1);
  EXPECT_EQ(testsupport::ReadFile(target), "keep");
}

}  // namespace
}  // namespace scratch::test
