/*
 * Tests video playback. VideoFile reads an AVI picture by picture along with its sound,
 * VideoPlayback hands out the picture due against a manual clock, with and without repeat, and
 * MediaCommands opens videos into windows built by a supplied maker. The videos are three solid
 * colours at 10 pictures a second, and the checks sample the middle pixel with some tolerance per
 * channel. Sound streams open on a null device with a manual clock, so nothing is heard.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/SoundOutput.h"
#include "media/MediaCommands.h"
#include "media/VideoFile.h"
#include "media/VideoPlayback.h"
#include "media/fixture/AviFixture.h"
#include "testsupport/Files.h"
#include "testsupport/ManualClock.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace platform::media {
namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Waits (up to 10 s) for a condition another thread makes true.
template <typename F>
bool WaitFor(F condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The colour of the middle pixel of 32-bit pixels, as 0xRRGGBB.
uint32_t Middle(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
  // Pixels take 4 bytes each, row by row: in 64 x 48 the middle is byte (24 x 64 + 32) x 4 = 6272.
  const size_t at = (static_cast<size_t>(height / 2) * static_cast<size_t>(width) +
                     static_cast<size_t>(width / 2)) *
                    4;
  // Bytes run blue, green, red, so red is shifted up 16.
  return (uint32_t(pixels[at + 2]) << 16) | (uint32_t(pixels[at + 1]) << 8) | pixels[at];
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
  return true;
}

// Streams open on the manual null device, so nothing plays aloud.
class QuietOutput {
 public:
  QuietOutput() {
    m_previous = platform::SetSoundOutputOpener(
        [](const platform::SoundOutputFormat& f, platform::SoundPullCallback& p) {
          return platform::OpenNullSoundOutput(f, p, platform::NullClock::Manual);
        });
  }
  ~QuietOutput() { platform::SetSoundOutputOpener(m_previous); }

 private:
  platform::SoundOutputOpener m_previous;
};

class VideoTest : public testing::Test {
 protected:
  // Red, green, blue at 10 pictures a second, 64 x 48, with sound.
  std::string ThreeColours(bool sound = true) {
    // Every call writes the same path, so a later call overwrites the file of an earlier one.
    const std::string path = m_dir / "three.avi";
    avifixture::AviSpec spec;
    spec.colours = {kRed, kGreen, kBlue};
    spec.sound = sound;
    EXPECT_TRUE(avifixture::WriteAvi(path, spec));
    return path;
  }
  testsupport::TempDir m_dir{"video"};
  QuietOutput m_quiet;
};

TEST_F(VideoTest, AFileGivesItsPicturesInOrderAndItsSound) {
  VideoFile file;
  ASSERT_TRUE(file.Open(ThreeColours())) << file.Error();
  EXPECT_EQ(file.Width(), 64);
  EXPECT_EQ(file.Height(), 48);
  EXPECT_EQ(file.FrameMs(), 100);
  for (int round = 0; round < 2; ++round) {
    std::vector<std::pair<int64_t, uint32_t>> seen;
    VideoFrame frame;
    while (file.NextFrame(frame)) seen.emplace_back(frame.ms, Middle(frame.pixels, 64, 48));
    ASSERT_EQ(seen.size(), 3u) << "round " << round;
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(seen[i].first, static_cast<int64_t>(i) * 100);
      EXPECT_TRUE(Near(seen[i].second, colours[i])) << std::hex << seen[i].second;
    }
    ASSERT_TRUE(file.Rewind());
  }
  // 0.3 s of stereo sound at 44100 Hz, cut where asked.
  EXPECT_NEAR(static_cast<double>(file.DecodeSound(1 << 20).size()), 2 * 13230.0, 2 * 1024.0);
  EXPECT_EQ(file.DecodeSound(100).size(), 200u);
}

TEST_F(VideoTest, WhatIsNoAviVideoDoesNotOpen) {
  const std::string avi = ThreeColours();
  const std::string bytes = testsupport::ReadFile(avi);
  testsupport::WriteFile(m_dir / "garbage.avi", std::string(4000, '\x5a'));
  testsupport::WriteFile(m_dir / "cut.avi", bytes.substr(0, 100));
  // The four files that must not open: none at all, 4000 bytes of one repeated value, the first
  // 100 bytes of a good AVI, and a wave file. After a failed Open, Play also fails.
  testsupport::WriteFile(m_dir / "sound.avi",
                         testsupport::WaveBytes(std::vector<int16_t>(8000, 100), 1, 8000));
  for (const char* name : {"missing.avi", "garbage.avi", "cut.avi", "sound.avi"}) {
    VideoPlayback playback;
    EXPECT_FALSE(playback.Open(m_dir / name)) << name;
    EXPECT_FALSE(playback.Error().empty()) << name;
    EXPECT_FALSE(playback.Play(false)) << name;
  }
}

TEST_F(VideoTest, PicturesFollowTheClockAndRepeatStartsOver) {
  testsupport::ManualClock clock;
  // The repeat round also writes the video with sound, so HasSound follows repeat.
  for (const bool repeat : {false, true}) {
    VideoPlayback video;
    ASSERT_TRUE(video.Open(ThreeColours(repeat))) << video.Error();
    EXPECT_EQ(video.HasSound(), repeat);
    std::vector<uint8_t> pixels;
    // The first picture shows before playing, scaled to the window.
    ASSERT_TRUE(WaitFor([&] { return video.TakePicture(32, 24, pixels); }));
    EXPECT_EQ(pixels.size(), 32u * 24u * 4u);
    EXPECT_TRUE(Near(Middle(pixels, 32, 24), kRed));
    EXPECT_FALSE(video.TakePicture(32, 24, pixels)) << "nothing new is due";
    ASSERT_TRUE(video.Play(repeat));
    EXPECT_TRUE(video.IsPlaying());
    // At 150 ms the second picture, due from 100 to 200, is shown.
    clock.Advance(150);
    ASSERT_TRUE(WaitFor([&] { return video.TakePicture(32, 24, pixels); }));
    EXPECT_TRUE(Near(Middle(pixels, 32, 24), kGreen));
    // At 250 ms the third picture, due from 200 to 300, is shown.
    clock.Advance(100);
    ASSERT_TRUE(WaitFor([&] { return video.TakePicture(32, 24, pixels); }));
    EXPECT_TRUE(Near(Middle(pixels, 32, 24), kBlue));
    clock.Advance(100);  // 350 ms: past the last picture's 300
    if (repeat) {
      // With repeat the times run on, so 350 falls within the second round's first picture, due
      // from 300 to 400.
      ASSERT_TRUE(WaitFor([&] { return video.TakePicture(32, 24, pixels); }));
      EXPECT_TRUE(Near(Middle(pixels, 32, 24), kRed)) << "the second round begins";
      EXPECT_TRUE(video.IsPlaying());
    } else {
      EXPECT_TRUE(WaitFor([&] { return !video.IsPlaying(); }));
      // Without repeat the position stops at 300, where the last picture's time ends, not at the
      // clock's 350.
      EXPECT_EQ(video.PositionMs(), 300);
      // Played again from its end, it starts over.
      ASSERT_TRUE(video.Play(false));
      EXPECT_TRUE(video.IsPlaying());
      ASSERT_TRUE(WaitFor([&] { return video.TakePicture(32, 24, pixels); }));
      EXPECT_TRUE(Near(Middle(pixels, 32, 24), kRed));
    }
  }
}

// Windows made for videos, recorded.
struct FakeWindows {
  // Records every Place call on its owner instead of showing anything.
  struct Made final : IVideoWindow {
    explicit Made(FakeWindows& o) : owner(o) {}
    void Place(int32_t x, int32_t y, int32_t w, int32_t h) override {
      owner.places.push_back({x, y, w, h});
    }
    FakeWindows& owner;
  };
  VideoWindowMaker Maker() {
    // Every parent asked for is recorded, but only 0 and kProgramWindow get a window. The picture
    // source kept here lets the test pull pictures as a window would.
    return [this](int32_t parent, PictureSource s) -> std::unique_ptr<IVideoWindow> {
      parents.push_back(parent);
      if (parent != 0 && parent != kProgramWindow) return nullptr;
      source = std::move(s);
      return std::make_unique<Made>(*this);
    };
  }
  static constexpr int32_t kProgramWindow = 7;
  std::vector<int32_t> parents;
  std::vector<std::array<int32_t, 4>> places;
  PictureSource source;
};

TEST_F(VideoTest, VideoCommandsOpenPlaceAndPlayInAWindowOfTheProgram) {
  testsupport::ManualClock clock;
  const std::string path = ThreeColours();
  FakeWindows windows;
  MediaCommands commands;
  auto send = [&](const std::string& c, int32_t expect = MediaCommands::kOk) {
    int32_t error = -1;
    std::string reply = commands.Send(c, &error);
    EXPECT_EQ(error, expect) << c;
    return reply;
  };
  // Without a window maker no video opens.
  send("open \"" + path + "\" type AVIVideo alias Animation parent 7 style popup",
       MediaCommands::kFailed);
  // Video opens succeed only once a maker is set; the first open above fails without one.
  commands.SetVideoWindowMaker(windows.Maker());
  // Both type names open the same AVI file.
  for (const char* type : {"AVIVideo", "mpegVideo"}) {
    send(std::string("open \"") + path + "\" type " + type +
         " alias Animation parent 7 style popup");
    // The alias was given as Animation and is found under animation.
    ASSERT_NE(commands.VideoAlias("animation"), nullptr) << type;
    EXPECT_EQ(windows.parents.back(), 7);
    send("put Animation window at 272 204 480 360");
    EXPECT_EQ(windows.places.back(), (std::array<int32_t, 4>{272, 204, 480, 360}));
    EXPECT_EQ(send("status Animation mode"), "stopped");
    send("play Animation");
    EXPECT_EQ(send("status Animation mode"), "playing");
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(WaitFor([&] { return windows.source(480, 360, pixels); }));
    EXPECT_TRUE(Near(Middle(pixels, 480, 360), kRed));
    // 400 ms is past the last picture's end at 300, so without repeat the mode turns to stopped.
    clock.Advance(400);
    EXPECT_TRUE(WaitFor([&] { return send("status Animation mode") == "stopped"; }));
    send("play Animation repeat");
    // With repeat, another 1000 ms still leaves it playing.
    clock.Advance(1000);
    EXPECT_EQ(send("status Animation mode"), "playing");
    // A place that lies partly off screen is accepted.
    send("put Animation window at -200 -200 200 200");
    send("close Animation");
    EXPECT_EQ(commands.VideoAlias("animation"), nullptr);
  }
  // A parent that is no window of the program, a bad number, a bad size.
  const std::string open = "open \"" + path + "\" type AVIVideo alias a ";
  // A parent the maker refuses makes the open fail, and so does parent 0, even though the maker
  // would accept it. A parent that is not a number, or an unknown style, is not understood.
  send(open + "parent 99 style popup", MediaCommands::kFailed);
  send(open + "parent 0", MediaCommands::kFailed);
  send(open + "parent x7", MediaCommands::kUnknownCommand);
  send(open + "style fancy", MediaCommands::kUnknownCommand);
  send("open \"" + (m_dir / "missing.avi") + "\" type AVIVideo alias a parent 7",
       MediaCommands::kFailed);
  send(open + "parent 7");
  // A zero width fails. A size that is not a number, or an unknown play option, is not understood.
  send("put a window at 0 0 0 10", MediaCommands::kFailed);
  send("put a window at 0 0 ten 10", MediaCommands::kUnknownCommand);
  send("play a once", MediaCommands::kUnknownCommand);
  // Played without a place, it shows at its own size at the corner.
  send("play a");
  EXPECT_EQ(windows.places.back(), (std::array<int32_t, 4>{0, 0, 64, 48}));
  send("close all");
  EXPECT_EQ(commands.VideoAlias("a"), nullptr);
}

}  // namespace
}  // namespace platform::media
