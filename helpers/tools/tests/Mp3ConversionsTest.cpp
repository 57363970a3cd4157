// WAV to MP3 through the outside encoder library, MP3 to WAV through the
// outside decoder library, and both ways in turn.
#include "tools/Mp3Conversions.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "input/KeyState.h"
#include "media/Mp3Decoder.h"
#include "media/fixture/Mp3Fixture.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "zvac/files/ZvWaveFile.h"

namespace zvtool {
namespace {

// Builds an in-memory WAV with a 44-byte header for 16-bit stereo at 44100 Hz. Each frame holds
// two 2-byte samples, so the data size is frames * 4. For example, 44100 frames give 176400 data
// bytes, which is one second.
std::string StereoSine(int frames) {
  uint8_t header[44];
  zvac::ZvWaveFile::Header(header, 16, 2, 44100, static_cast<uint32_t>(frames * 4));
  std::string out(reinterpret_cast<const char*>(header), 44);
  for (int i = 0; i < frames; ++i) {
    // Sample i of a 440 Hz tone at 44100 Hz. The amplitude of 8000 keeps every value well inside
    // the int16 range.
    const auto v = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
    // The same sample goes into the left and then the right channel, in the host's byte order.
    for (int c = 0; c < 2; ++c) out.append(reinterpret_cast<const char*>(&v), 2);
  }
  return out;
}

// The outside libraries stay loaded for the whole run (each call still opens
// and closes them): the media libraries they bring allocate when they load,
// which the leak check would report if they were unloaded after every call.
class KeepEncoderLoaded : public ::testing::Environment {
 public:
  // Runs once before any test. RTLD_NODELETE keeps each library mapped even after later dlclose
  // calls drop its count to zero.
  void SetUp() override {
    m_encoder = dlopen(VEXARMP3ENC_FOLDER "libVexarmp3enc.so", RTLD_NOW | RTLD_NODELETE);
    m_decoder = dlopen(VEXAR_KOM_FOLDER "libVexar_kom.so", RTLD_NOW | RTLD_NODELETE);
  }

 private:
  // Held only so the loads persist and never closed. A handle is null when dlopen finds nothing,
  // and the tests that need that library then fail by themselves.
  void* m_encoder = nullptr;
  void* m_decoder = nullptr;
};
// Registering in a namespace-scope initializer adds the environment before the tests run. gtest
// takes ownership of the object.
const auto* const kKeep = ::testing::AddGlobalTestEnvironment(new KeepEncoderLoaded);

// Checks for an MPEG frame sync at the very start: 0xFF, then the top three bits of the next byte
// set. A file that began with a tag block would not pass.
bool LooksLikeMp3(const std::string& bytes) {
  return bytes.size() > 4 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
         (static_cast<uint8_t>(bytes[1]) & 0xE0) == 0xE0;
}

TEST(Mp3Conversions, WavToMp3ThroughTheEncoderLibrary) {
  testsupport::TempDir dir("zvtool-mp3");
  testsupport::WriteFile(dir / "in.wav", StereoSine(44100));
  // From the cases below, the first folder is searched first. The second is tried only when the
  // fallback argument is nonzero. A result of 1 is success, 0 is failure, and -1 means the library
  // was absent from the first folder with no fallback allowed.
  const LibraryFolders folders{VEXARMP3ENC_FOLDER, "/nonexistent/"};
  const std::string out = dir / "out.mp3";
  // An empty bit rate leaves the choice to the encoder.
  ASSERT_EQ(WavToMp3(folders, (dir / "in.wav").c_str(), out.c_str(), "", 0), 1);
  const std::string mp3 = testsupport::ReadFile(out);
  EXPECT_TRUE(LooksLikeMp3(mp3));
  EXPECT_GT(mp3.size(), 10000u);  // one second at 128 kbit/s is about 16 kB

  const struct {
    const char* name;
    LibraryFolders folders;
    std::string source;
    const char* bitRate;
    int32_t fallback;
    int32_t result;
  } cases[] = {
      {"not in the system folder",
       {"/nonexistent/", VEXARMP3ENC_FOLDER},
       dir / "in.wav",
       "",
       0,
       -1},
      {"from the program folder", {"/nonexistent/", VEXARMP3ENC_FOLDER}, dir / "in.wav", "", 1, 1},
      {"nowhere", {"/nonexistent/", "/nonexistent/"}, dir / "in.wav", "", 1, 0},
      {"no source", folders, dir / "missing.wav", "", 0, 0},
      {"no WAV", folders, dir / "out.mp3", "", 0, 0},
      {"a bit rate", folders, dir / "in.wav", "320", 0, 1},
      {"a bit rate that is none", folders, dir / "in.wav", "fast", 0, 0},
  };
  // The target is reset to "kept" before each case, so a failing call that touched it would show
  // up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(dir / "target.mp3", "kept");
    EXPECT_EQ(
        WavToMp3(c.folders, c.source.c_str(), (dir / "target.mp3").c_str(), c.bitRate, c.fallback),
        c.result);
    const std::string target = testsupport::ReadFile(dir / "target.mp3");
    // On success the target must have become an MP3. For 0 and -1 alike it must still be exactly
    // "kept".
    EXPECT_EQ(c.result == 1 ? LooksLikeMp3(target) : target == "kept", true);
  }
}

// Twenty seconds of input give the encoder enough work to poll the escape query, which answers
// true every time, before it finishes.
TEST(Mp3Conversions, EscapeStopsTheEncoderAndKeepsTheTarget) {
  testsupport::TempDir dir("zvtool-mp3");
  testsupport::WriteFile(dir / "in.wav", StereoSine(44100 * 20));
  testsupport::WriteFile(dir / "out.mp3", "kept");
  // The query is process-wide, so it is cleared right after the call to keep later tests from
  // being stopped.
  platform::SetEscapeKeyQuery([] { return true; });
  EXPECT_EQ(WavToMp3({VEXARMP3ENC_FOLDER, ""}, (dir / "in.wav").c_str(), (dir / "out.mp3").c_str(),
                     "", 0),
            0);
  platform::SetEscapeKeyQuery(nullptr);
  EXPECT_EQ(testsupport::ReadFile(dir / "out.mp3"), "kept");
}

// Neither file exists. The result is 0 with the decoder library absent from the first folder and
// an empty second folder.
TEST(Mp3Conversions, Mp3ToWavWithoutTheDecoderLibraryFails) {
  EXPECT_EQ(Mp3ToWav({"/nonexistent/", ""}, "a.mp3", "a.wav"), 0);
}

// 44-byte header fields and the stereo frames after it.
struct Wave {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t dataBytes = 0;
  size_t fileBytes = 0;
};
// Offsets 22, 24 and 40 are the channel count, sample rate and data size of the canonical WAV
// header. A short or non-RIFF file sets only fileBytes, so the field checks then fail visibly.
Wave ReadWave(const std::string& path) {
  const std::string bytes = testsupport::ReadFile(path);
  Wave w;
  w.fileBytes = bytes.size();
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return w;
  std::memcpy(&w.channels, bytes.data() + 22, 2);
  std::memcpy(&w.rate, bytes.data() + 24, 4);
  std::memcpy(&w.dataBytes, bytes.data() + 40, 4);
  return w;
}

TEST(Mp3Conversions, Mp3ToWavAndBackThroughBothLibraries) {
  testsupport::TempDir dir("zvtool-mp3");
  const LibraryFolders folders{VEXAR_KOM_FOLDER, "/nonexistent/"};
  const LibraryFolders encoder{VEXARMP3ENC_FOLDER, "/nonexistent/"};
  // A mono 22050 Hz source: the decoder library writes 44100 Hz stereo.
  ASSERT_TRUE(mp3fixture::WriteMp3(dir / "in.mp3", mp3fixture::Sine(2.0, 22050, 1), 1, 22050, 64));
  ASSERT_EQ(Mp3ToWav(folders, (dir / "in.mp3").c_str(), (dir / "mid.wav").c_str()), 1);
  const Wave mid = ReadWave(dir / "mid.wav");
  EXPECT_EQ(mid.channels, 2);
  EXPECT_EQ(mid.rate, 44100u);
  // The file must be exactly the header plus the data, with nothing after it.
  EXPECT_EQ(mid.fileBytes, 44u + mid.dataBytes);
  // Four bytes per stereo frame: for example, 352800 bytes give 88200 frames, which is 2.0 s.
  EXPECT_NEAR(mid.dataBytes / 4.0 / 44100, 2.0, 0.01);  // gapless: the length is kept

  ASSERT_EQ(WavToMp3(encoder, (dir / "mid.wav").c_str(), (dir / "back.mp3").c_str(), "", 0), 1);
  platform::media::Mp3Decoder decoder;
  ASSERT_TRUE(decoder.OpenFile(dir / "back.mp3"));
  std::vector<int16_t> frames;
  // Step adds decoded samples to frames, so the loop body stays empty. The loop ends on the first
  // state other than Running.
  while (decoder.Step(frames) == platform::media::Mp3Decoder::State::Running) {
  }
  // Done separates a clean end of stream from a stop on an error.
  ASSERT_EQ(decoder.GetState(), platform::media::Mp3Decoder::State::Done);
  EXPECT_EQ(decoder.SourceChannels(), 2);
  // The encoder adds its start and padding (about 1600 frames).
  EXPECT_NEAR(frames.size() / 2.0 / 44100, 2.0, 0.05);
  // Root mean square over n samples, or 0 when there are none.
  const auto rms = [](const int16_t* v, size_t n) {
    double energy = 0;
    for (size_t i = 0; i < n; ++i) energy += static_cast<double>(v[i]) * v[i];
    return n > 0 ? std::sqrt(energy / n) : 0.0;
  };
  const std::string midBytes = testsupport::ReadFile(dir / "mid.wav");
  // Skips the 44 header bytes and reads both channels' samples together.
  const double midRms =
      rms(reinterpret_cast<const int16_t*>(midBytes.data() + 44), (midBytes.size() - 44) / 2);
  // Each lossy step keeps the tone's level within a tenth (silence or noise
  // would not).
  EXPECT_NEAR(midRms, 10000 / std::sqrt(2.0), 707);
  EXPECT_NEAR(rms(frames.data(), frames.size()), midRms, midRms * 0.1);

  // Failures leave the target as it was.
  testsupport::WriteFile(dir / "text.mp3", std::string(5000, 'x'));
  const struct {
    const char* name;
    LibraryFolders folders;
    std::string source;
  } failures[] = {
      {"no library", {"/nonexistent/", ""}, dir / "in.mp3"},
      {"no source", folders, dir / "missing.mp3"},
      {"no MP3", folders, dir / "text.mp3"},
  };
  // Each case first rewrites kept.wav, so the check after the call sees only what that call left.
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(dir / "kept.wav", "kept");
    EXPECT_EQ(Mp3ToWav(c.folders, c.source.c_str(), (dir / "kept.wav").c_str()), 0);
    EXPECT_EQ(testsupport::ReadFile(dir / "kept.wav"), "kept");
  }
}

}  // namespace
}  // namespace zvtool
