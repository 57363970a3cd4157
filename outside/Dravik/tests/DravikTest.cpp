// Waveform pictures: a sine drawn symmetric about the zero line on the middle
// row, the colours and the contrast, and files and pictures that must draw
// nothing outside the picture (hostile WAV headers, tiny pictures, a short
// pitch).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Dravik/Dravik.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace dravik::test {
namespace {

constexpr uint32_t kGuard = 0x5A5A5A5A;
constexpr uint32_t kFore = 0x0000FF, kZero = 0x00FF00, kBack = 0xFF0000;  // red, green, blue
constexpr uint32_t kForePixel = 0xFFFF0000, kZeroPixel = 0xFF00FF00, kBackPixel = 0xFF0000FF;

// A picture of width x height with two guard words after each row and two
// guard rows after the last.
struct Pixels {
  Pixels(int32_t w, int32_t h) : width(w), height(h), pitch((w + 2) * 4) {
    words.assign(size_t((w + 2) * (h + 2)), kGuard);
  }
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(words.data()); }
  uint32_t At(int32_t x, int32_t y) const { return words[size_t(y * (width + 2) + x)]; }
  bool GuardsKept() const {
    for (int32_t y = 0; y < height + 2; ++y)
      for (int32_t x = 0; x < width + 2; ++x)
        if ((x >= width || y >= height) && words[size_t(y * (width + 2) + x)] != kGuard)
          return false;
    return true;
  }
  // The rows of the picture's column that hold the wave's colour.
  std::pair<int32_t, int32_t> WaveRows(int32_t x) const {
    int32_t top = -1, bottom = -1;
    for (int32_t y = 0; y < height; ++y) {
      if (At(x, y) == kForePixel || (At(x, y) == kZeroPixel && top >= 0)) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    return {top, bottom};
  }
  int32_t width, height, pitch;
  std::vector<uint32_t> words;
};

class Dravik : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(dir / name, bytes);
    return dir / name;
  }
  testsupport::TempDir dir{"dravik"};
};

std::string Sine(int frames, double amplitude, int channels = 1) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples.push_back(int16_t(std::lround(amplitude * std::sin(2 * M_PI * 441 * i / 44100.0))));
  return testsupport::WaveBytes(samples, channels);
}

TEST_F(Dravik, ASineIsSymmetricAboutTheZeroLineOnTheMiddleRow) {
  const std::string path = Write("sine.wav", Sine(44100, 16000, 2));
  Pixels p(200, 50);
  WaveAnzeigeFarbig(path.c_str(), p.Data(), p.width, p.height, p.pitch, kFore, kZero, kBack, 0.f);
  EXPECT_TRUE(p.GuardsKept());
  for (int32_t x = 0; x < p.width; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(p.At(x, 25), kZeroPixel);
    const auto [top, bottom] = p.WaveRows(x);
    // Half the height's reach (24 rows) times about 0.49.
    EXPECT_EQ(25 - top, bottom - 25);
    EXPECT_NEAR(25 - top, 12, 1);
    EXPECT_EQ(p.At(x, 0), kBackPixel);
    EXPECT_EQ(p.At(x, 49), kBackPixel);
  }
  // The contrast is a gain of the level: 1 + 0.5 reaches further.
  Pixels louder(200, 50);
  WaveAnzeigeFarbig(path.c_str(), louder.Data(), 200, 50, louder.pitch, kFore, kZero, kBack, 0.5f);
  EXPECT_NEAR(25 - louder.WaveRows(10).first, 18, 1);
  // The plain routine draws in its own colours.
  Pixels plain(200, 50);
  WaveAnzeige(path.c_str(), plain.Data(), 200, 50, plain.pitch);
  EXPECT_EQ(plain.At(0, 0), 0xFF000000u);
  EXPECT_EQ(plain.At(0, 25), 0xFF808080u);
}

TEST_F(Dravik, FilesThatCannotBeReadDrawTheZeroLineAndNothingOutside) {
  const std::string good = testsupport::WaveBytes(std::vector<int16_t>(4000, 20000));
  const auto patched = [&](size_t offset, std::vector<uint8_t> bytes) {
    std::string b = good;
    for (size_t i = 0; i < bytes.size(); ++i) b[offset + i] = char(bytes[i]);
    return b;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"truncated header", good.substr(0, 30)},
      {"empty", ""},
      {"zero channels", patched(22, {0, 0})},
      {"eight-bit samples", patched(34, {8, 0})},
      {"float samples", patched(20, {3, 0})},
      {"gigabytes claimed", patched(40, {0xF0, 0xFF, 0xFF, 0x7F})},
      {"data past the end", patched(40, {0x40, 0x1F, 0x00, 0x00}).substr(0, 1000)},
      {"no data chunk", good.substr(0, 36)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("hostile.wav", c.bytes);
    Pixels p(64, 20);
    WaveAnzeigeFarbig(path.c_str(), p.Data(), p.width, p.height, p.pitch, kFore, kZero, kBack, 0.f);
    EXPECT_TRUE(p.GuardsKept());
    for (int32_t x = 0; x < p.width; ++x) EXPECT_EQ(p.At(x, 10), kZeroPixel);
  }
  // A truncated data chunk draws what is there and nothing more.
  Pixels p(64, 20);
  const std::string path =
      Write("short.wav", patched(40, {0x40, 0x1F, 0x00, 0x00}).substr(0, 1000));
  WaveAnzeigeFarbig(path.c_str(), p.Data(), 64, 20, p.pitch, kFore, kZero, kBack, 0.f);
  EXPECT_TRUE(p.GuardsKept());
  // No file at all.
  Pixels none(64, 20);
  WaveAnzeigeFarbig((dir / "missing.wav").c_str(), none.Data(), 64, 20, none.pitch, kFore, kZero,
                    kBack, 0.f);
  EXPECT_EQ(none.At(5, 10), kZeroPixel);
  EXPECT_EQ(none.At(5, 3), kBackPixel);
}

TEST_F(Dravik, TinyPicturesAShortPitchOrNoPixelsDrawNothing) {
  const std::string path = Write("sine.wav", Sine(4410, 16000));
  struct Case {
    int32_t width, height, pitchWords;
  };
  for (const Case& c : {Case{0, 10, 12}, Case{1, 10, 12}, Case{10, 0, 12}, Case{10, 1, 12},
                        Case{10, 10, 9}, Case{-5, 10, 12}, Case{10, -5, 12}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<uint32_t> words(12 * 12, kGuard);
    WaveAnzeigeFarbig(path.c_str(), reinterpret_cast<uint8_t*>(words.data()), c.width, c.height,
                      c.pitchWords * 4, kFore, kZero, kBack, 0.f);
    for (uint32_t w : words) ASSERT_EQ(w, kGuard);
  }
  WaveAnzeige(path.c_str(), nullptr, 10, 10, 40);
}

}  // namespace
}  // namespace dravik::test
