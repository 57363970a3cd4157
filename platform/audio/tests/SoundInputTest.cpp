/*
 * Tests sound input through the null input, which takes samples from Feed and moves them into
 * queued buffers only when Poll runs. A buffer is a caller-owned SoundInputBuffer record whose
 * recorded byte count and done flag the input updates. Position counts every byte delivered since
 * Start. Further tests cover the installable opener, feeding from another thread, reading WAV
 * files in the stream's format, and a null input that plays given samples against an injected
 * clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "audio/SoundInput.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using namespace platform;

namespace {

// Consecutive values from `from`, so any reordered, lost or repeated sample shows up when the
// captured bytes are compared.
std::vector<int16_t> Ramp(size_t count, int16_t from = 0) {
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(from + static_cast<int>(i));
  return out;
}

struct Buffers {
  // Each record points into its own storage vector with nothing recorded and not done. Storage is
  // filled before `list` is built, so those pointers stay valid.
  explicit Buffers(size_t count, uint32_t bytes) : storage(count, std::vector<uint8_t>(bytes)) {
    for (auto& s : storage) list.push_back({s.data(), bytes, 0, false});
  }
  std::vector<std::vector<uint8_t>> storage;
  std::vector<SoundInputBuffer> list;
};

}  // namespace

TEST(SoundInput, FillsQueuedBuffersInTurnAndCountsTheBytesDelivered) {
  auto in = OpenNullSoundInput({});
  ASSERT_TRUE(in);
  // The empty format is mono here: 8 bytes is four 16-bit samples. Three buffers hold 24 bytes,
  // enough for the 20 bytes fed.
  Buffers b(3, 8);  // four samples each
  for (auto& buffer : b.list) ASSERT_TRUE(in->Queue(buffer));
  ASSERT_TRUE(in->Start());
  const std::vector<int16_t> ramp = Ramp(10);
  // Fed in uneven pieces; each poll moves what came.
  struct Step {
    size_t feed;
    std::vector<bool> done;
    // In bytes. Trace: 3 samples fill 6 of buffer 0's 8 bytes; 2 more finish it and put 2 bytes in
    // buffer 1; 4 more finish buffer 1 and put 2 bytes in buffer 2; the last sample leaves buffer
    // 2 at 4 of 8 bytes, still not done.
    uint64_t position;
  } steps[] = {{3, {false, false, false}, 6},
               {2, {true, false, false}, 10},
               {4, {true, true, false}, 18},
               {1, {true, true, false}, 20}};
  size_t fed = 0;
  for (const Step& s : steps) {
    ASSERT_TRUE(in->Feed(ramp.data() + fed, s.feed));
    fed += s.feed;
    in->Poll();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(b.list[i].done, s.done[i]) << "after " << fed;
    EXPECT_EQ(in->Position(), s.position);
  }
  EXPECT_EQ(b.list[2].recorded, 4u);
  // Buffer 2 holds only its 4 recorded bytes, so the copies add up to the 10 fed samples.
  std::vector<int16_t> got(10);
  std::memcpy(got.data(), b.storage[0].data(), 8);
  std::memcpy(got.data() + 4, b.storage[1].data(), 8);
  std::memcpy(got.data() + 8, b.storage[2].data(), 4);
  EXPECT_EQ(got, ramp);

  // Reset hands back the partly filled buffer; a buffer queued again starts empty.
  in->Reset();
  EXPECT_TRUE(b.list[2].done);
  EXPECT_FALSE(in->IsStarted());
  // Reset leaves the input stopped, and a stopped input refuses Feed.
  EXPECT_FALSE(in->Feed(ramp.data(), 2));
  ASSERT_TRUE(in->Queue(b.list[0]));
  EXPECT_EQ(b.list[0].recorded, 0u);
  EXPECT_FALSE(b.list[0].done);
}

TEST(SoundInput, RefusesBuffersWithoutRoomForAFrameAndDropsWhatHasNoBuffer) {
  auto in = OpenNullSoundInput({44100, 2});
  ASSERT_TRUE(in);
  uint8_t bytes[6] = {};
  SoundInputBuffer none{nullptr, 8};
  SoundInputBuffer tiny{bytes, 3};
  // A stereo 16-bit frame is 4 bytes. A buffer needs room for at least one frame, and only whole
  // frames are written, so this one records 4 bytes.
  SoundInputBuffer odd{bytes, 6};  // one whole stereo frame and two bytes over
  EXPECT_FALSE(in->Queue(none));
  EXPECT_FALSE(in->Queue(tiny));
  ASSERT_TRUE(in->Queue(odd));
  ASSERT_TRUE(in->Start());
  const std::vector<int16_t> ramp = Ramp(6, 100);
  // Three frames go in but only one fits. The other two are dropped rather than held back, which
  // is why Position stays at 4.
  ASSERT_TRUE(in->Feed(ramp.data(), ramp.size()));
  in->Poll();
  EXPECT_TRUE(odd.done);
  EXPECT_EQ(odd.recorded, 4u);
  EXPECT_EQ(in->Position(), 4u);
  EXPECT_FALSE(OpenNullSoundInput({44100, 0}));
}

TEST(SoundInput, TheOpenerDecidesWhereInputComesFrom) {
  SetSoundInputOpener([](const SoundInputFormat&) { return nullptr; });
  EXPECT_FALSE(OpenSoundInput({}));  // no device
  // An empty opener brings back the default one, which then obeys KORVAN_AUDIO.
  SetSoundInputOpener({});
  setenv("KORVAN_AUDIO", "null", 1);
  auto in = OpenSoundInput({});
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->IsNullInput());
  // The default opener also refuses a format with a rate of 10.
  EXPECT_FALSE(OpenSoundInput({10, 1}));
}

// The device writes on its own thread while the caller polls: every byte
// arrives once, in order.
TEST(SoundInput, BytesCapturedOnAnotherThreadArriveInOrder) {
  auto in = OpenNullSoundInput({});
  ASSERT_TRUE(in);
  const size_t total = 44100;
  const std::vector<int16_t> ramp = Ramp(total, -20000);
  // 44100 samples are 88200 bytes; 88200 / 4096 rounds down to 21, and one more gives 22 buffers
  // (90112 bytes), so nothing is dropped.
  Buffers b(total * 2 / 4096 + 1, 4096);
  for (auto& buffer : b.list) ASSERT_TRUE(in->Queue(buffer));
  ASSERT_TRUE(in->Start());
  std::thread device([&] {
    // 100 pieces of 441 samples, written while the main thread polls at the same time.
    for (size_t at = 0; at < total; at += 441) in->Feed(ramp.data() + at, 441);
  });
  while (in->Position() < total * 2) in->Poll();
  device.join();
  std::vector<int16_t> got(total);
  size_t at = 0;
  for (auto& buffer : b.list) {
    // Buffers are joined in queue order, using only the bytes each one recorded.
    std::memcpy(reinterpret_cast<uint8_t*>(got.data()) + at, buffer.data, buffer.recorded);
    at += buffer.recorded;
  }
  EXPECT_EQ(got, ramp);
}

// A WAV file of the samples in the given format.
static std::string WaveFile(const std::string& path, const std::vector<int16_t>& samples, int rate,
                            int channels, int bits = 16) {
  // The RIFF header ends with the "fmt " chunk id. Every number after it is little-endian, written
  // by put32 and put16.
  std::string bytes = "RIFF0000WAVEfmt ";
  const auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
  };
  const auto put16 = [&](uint16_t v) {
    bytes.push_back(char(v & 0xFF));
    bytes.push_back(char(v >> 8));
  };
  // PCM format chunk: size 16, format 1, then channels, rate, bytes per second, bytes per frame
  // and bits per sample. Only the header says 8 bits in the 8-bit case; the data stays 16-bit.
  put32(16);
  put16(1);
  put16(uint16_t(channels));
  put32(uint32_t(rate));
  put32(uint32_t(rate * channels * bits / 8));
  put16(uint16_t(channels * bits / 8));
  put16(uint16_t(bits));
  bytes += "LIST";  // a chunk the reader passes over
  put32(3);
  bytes += "abc";
  // RIFF pads odd-sized chunks to an even length, so the 3-byte LIST body takes a pad byte before
  // "data".
  bytes.push_back('\0');
  bytes += "data";
  put32(uint32_t(samples.size() * 2));
  for (int16_t s : samples) put16(uint16_t(s));
  testsupport::WriteFile(path, bytes);
  return path;
}

TEST(SoundInput, AWaveFileIsReadOnlyInTheStreamsFormat) {
  testsupport::TempDir dir("input");
  const std::vector<int16_t> ramp = Ramp(100, -50);
  struct Case {
    int rate, channels, bits;
    bool read;
  };
  // Only the first case matches the requested 44100 Hz mono 16-bit format. A different rate,
  // channel count or sample width each yields no samples.
  for (const Case& c : {Case{44100, 1, 16, true}, Case{22050, 1, 16, false},
                        Case{44100, 2, 16, false}, Case{44100, 1, 8, false}}) {
    const std::string path = WaveFile(dir.Folder() + "in.wav", ramp, c.rate, c.channels, c.bits);
    const auto samples = ReadInputWave(path, {44100, 1});
    EXPECT_EQ(samples.has_value(), c.read) << c.rate << " " << c.channels << " " << c.bits;
    if (samples) {
      EXPECT_EQ(*samples, ramp);
    }
  }
  EXPECT_FALSE(ReadInputWave(dir.Folder() + "none.wav", {44100, 1}));
}

TEST(SoundInput, APlayingNullInputDeliversWhatTheClockSaysThenSilence) {
  uint64_t now = 5000;
  const std::vector<int16_t> ramp = Ramp(441, 1);  // 10 ms at 44100 Hz
  // The clock is in milliseconds. Its starting value is arbitrary, because time counts from Start.
  auto in = OpenPlayingNullSoundInput({44100, 1}, ramp, [&now] { return now; });
  ASSERT_TRUE(in);
  Buffers b(1, 2 * 882);  // 20 ms
  ASSERT_TRUE(in->Queue(b.list[0]));
  now += 100;  // nothing is due before Start
  in->Poll();
  EXPECT_EQ(b.list[0].recorded, 0u);
  ASSERT_TRUE(in->Start());
  // 44100 × 0.004 = 176.4 frames, and only the 176 whole frames are delivered.
  now += 4;  // 4 ms: 176 frames
  in->Poll();
  EXPECT_EQ(b.list[0].recorded, 176u * 2);
  now += 16;  // 20 ms in all: the whole ramp, then 10 ms of silence
  in->Poll();
  ASSERT_TRUE(b.list[0].done);
  std::vector<int16_t> got(882);
  std::memcpy(got.data(), b.storage[0].data(), got.size() * 2);
  std::vector<int16_t> want = ramp;
  // After 20 ms, 882 frames are due: the 441 ramp samples followed by 441 zeros, which fill the
  // buffer exactly and mark it done.
  want.resize(882, 0);
  EXPECT_EQ(got, want);
}
