/*
 * Reads a RIFF WAVE file whole, checks its format chunk and turns its first data chunk into
 * interleaved signed 16-bit samples, then plays them through a platform output stream that pulls
 * frames by callback. ReadWaveFile checks the file's size before reading it, and ParseWave walks
 * the chunks. SimpleSound holds at most one Voice, and PlayFile drops the old one before it loads
 * the new file. The pull callback and the query methods share only the Voice's atomic frame
 * position.
 */
#include "skin/SimpleSound.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "audio/SoundOutput.h"
#include "foundation/forms/FileSystem.h"

namespace korvan {

namespace {

// Reads four bytes as a little-endian value, so 0x10 0x00 0x00 0x00 gives 16. The caller must make
// sure that at + 3 lies inside b.
uint32_t Le32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
// Reads two bytes little-endian, so 0x01 0x00 gives 1.
uint16_t Le16(std::string_view b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// The 12-byte minimum covers "RIFF", the four-byte RIFF size and "WAVE". The RIFF size is never
// read, and the walk goes by the real length.
std::optional<WaveData> ParseWave(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.size() > kMaxWaveBytes || bytes.substr(0, 4) != "RIFF" ||
      bytes.substr(8, 4) != "WAVE") {
    return std::nullopt;
  }
  bool haveFormat = false;
  uint16_t channels = 0;
  uint16_t bits = 0;
  uint32_t rate = 0;
  size_t at = 12;
  // Each chunk header takes 8 bytes. Fewer bytes left ends the walk, and without a data chunk the
  // result is nullopt.
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const size_t size = Le32(bytes, at + 4);
    const size_t body = at + 8;
    const size_t available = std::min(size, bytes.size() - body);  // a short last chunk is cut
    // Format code, channels, rate and bits sit at offsets 0, 2, 4 and 14 of the body. A later fmt
    // chunk overrides an earlier one.
    if (id == "fmt " && available >= 16) {
      const uint16_t format = Le16(bytes, body);
      channels = Le16(bytes, body + 2);
      rate = Le32(bytes, body + 4);
      bits = Le16(bytes, body + 14);
      haveFormat = format == kFormatPcm || format == kFormatExtensible;
    } else if (id == "data") {
      // A data chunk that comes before any accepted fmt chunk fails here, and so does one whose
      // channels, rate or bits fall outside these limits.
      if (!haveFormat || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
          (bits != 8 && bits != 16)) {
        return std::nullopt;
      }
      // With two channels at 16 bits a frame is 4 bytes, so 10 available bytes give 2 frames and
      // the last 2 bytes are dropped.
      const size_t frameBytes = size_t(channels) * (bits / 8);
      const size_t frames = available / frameBytes;
      WaveData wave;
      wave.sampleRate = int32_t(rate);
      wave.channels = channels;
      wave.samples.resize(frames * channels);
      for (size_t i = 0; i < wave.samples.size(); ++i) {
        // 16-bit samples are taken as signed. 8-bit samples are unsigned around 128 and are
        // shifted up, so 200 becomes 72 << 8 = 18432 and 0 becomes -32768.
        wave.samples[i] = bits == 16 ? int16_t(Le16(bytes, body + 2 * i))
                                     : int16_t((int(uint8_t(bytes[body + i])) - 128) << 8);
      }
      return wave;
    }
    // An odd size adds one pad byte: with size 5 and body at 20, the next chunk starts at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
    if (at < body) break;           // size overflow
  }
  return std::nullopt;
}

std::optional<WaveData> ReadWaveFile(const std::string& path) {
  std::error_code ec;
  const std::string resolved = ResolveCase(path);
  // The size check keeps an oversized file from being read into memory at all.
  const auto size = std::filesystem::file_size(resolved, ec);
  if (ec || size > kMaxWaveBytes) return std::nullopt;
  const std::optional<std::string> bytes = ReadFileBytes(resolved);
  if (!bytes) return std::nullopt;
  return ParseWave(*bytes);
}

// One sound: its frames and the stream that pulls them. The stream is
// declared last, so it stops before the frames go.
class SimpleSound::Voice final : public platform::SoundPullCallback {
 public:
  explicit Voice(WaveData wave) : m_wave(std::move(wave)) {}

  // Start asks for 1024 frames per pull. It returns false when no stream opens or the stream will
  // not start, and PlayFile then discards this voice.
  bool Start() {
    platform::SoundOutputFormat format;
    format.sampleRate = m_wave.sampleRate;
    format.channels = m_wave.channels;
    format.framesPerPull = 1024;
    m_stream = platform::OpenSoundOutput(format, *this);
    return m_stream && m_stream->Start();
  }

  // Copies up to frames frames from the position and zero-fills the rest. With 1500 frames in all,
  // position 1024 and a pull of 1024, 476 frames are copied, 548 are silence and the position
  // becomes 1500. Every later pull gives silence.
  void PullFrames(int16_t* out, unsigned frames) noexcept override {
    const size_t channels = size_t(m_wave.channels);
    const size_t total = m_wave.samples.size() / channels;
    const size_t from = m_position.load(std::memory_order_relaxed);
    const size_t n = from < total ? std::min<size_t>(frames, total - from) : 0;
    if (n > 0)
      std::memcpy(out, m_wave.samples.data() + from * channels, n * channels * sizeof(int16_t));
    std::fill(out + n * channels, out + size_t(frames) * channels, int16_t{0});
    // The release store pairs with the acquire loads in AtEnd and Played, so other threads see the
    // position the callback has advanced to.
    m_position.store(from + n, std::memory_order_release);
  }

  // The frame position times channels is compared with the sample count, so a wave with no frames
  // is at its end at once.
  bool AtEnd() const {
    return m_position.load(std::memory_order_acquire) * size_t(m_wave.channels) >=
           m_wave.samples.size();
  }
  uint64_t Played() const { return m_position.load(std::memory_order_acquire); }
  bool OnNullDevice() const { return m_stream && m_stream->IsNullDevice(); }

 private:
  WaveData m_wave;
  std::atomic<size_t> m_position{0};
  std::unique_ptr<platform::SoundOutputStream> m_stream;
};

SimpleSound::SimpleSound() = default;
SimpleSound::~SimpleSound() = default;

bool SimpleSound::PlayFile(const std::string& path) {
  // The old voice is stopped before the new file is read, so when the read or the start fails,
  // nothing plays afterwards.
  Stop();
  std::optional<WaveData> wave = ReadWaveFile(path);
  if (!wave) return false;
  auto voice = std::make_unique<Voice>(std::move(*wave));
  if (!voice->Start()) return false;
  m_voice = std::move(voice);
  return true;
}

void SimpleSound::Stop() { m_voice.reset(); }

bool SimpleSound::Playing() const { return m_voice && !m_voice->AtEnd(); }
bool SimpleSound::Open() const { return m_voice != nullptr; }
uint64_t SimpleSound::FramesPlayed() const { return m_voice ? m_voice->Played() : 0; }
bool SimpleSound::OnNullDevice() const { return m_voice && m_voice->OnNullDevice(); }

}  // namespace korvan
