/*
 * Turns a decoded MP3 stream into fixed-size WAV blocks. Open decodes until the channel count is
 * known and converts the first decoder step into m_pending. It then discards the lead-in plus the
 * decoder's start through Pull. Pull drains m_pending and refills it one decoder step at a time
 * through TakeStep, which lays the samples out for m_channels. Read pulls whole 16-bit values,
 * fades both ends and writes a header plus the block. Open, Read, Close, IsOpen and Channels each
 * take m_mutex, so Pull and TakeStep run only under that lock.
 */
#include "tools/Mp3Blocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace zvtool {
namespace {

using platform::media::Mp3Decoder;

// The decoder's start that every block stream drops, in frames.
constexpr int32_t kDecoderStartFrames = 1105;

}  // namespace

// The ramps use steps of 1/128: with count 300, value 0 becomes 0, value 64 is halved and the last
// value (k = 127) becomes 0. With count 0, fade is 0 and neither loop runs.
void FadeBlockEnds(int16_t* values, size_t count) {
  const size_t fade = std::min<size_t>(Mp3BlockStream::kFadeValues, count);
  for (size_t i = 0; i < fade; ++i)
    values[i] = static_cast<int16_t>((values[i] * static_cast<int32_t>(i)) >> 7);
  int16_t* end = values + count - fade;
  for (size_t k = 0; k < fade; ++k)
    end[k] = static_cast<int16_t>((end[k] * static_cast<int32_t>(127 - k)) >> 7);
}

int32_t Mp3BlockStream::Open(const std::string& path, int32_t leadIn) {
  std::lock_guard lock(m_mutex);
  m_open = false;
  m_pending.clear();
  m_pendingPos = 0;
  if (!m_decoder.OpenFile(path)) return 1;
  // Decode until the first frame tells the channel count.
  m_step.clear();
  while (m_decoder.GetState() == Mp3Decoder::State::Running && m_decoder.SourceChannels() == 0)
    m_decoder.Step(m_step);
  if (m_decoder.SourceChannels() == 0 || m_decoder.GetState() == Mp3Decoder::State::Failed) {
    m_decoder.Close();
    m_step.clear();
    return 1;
  }
  m_channels = m_decoder.SourceChannels() == 1 ? 1 : 2;
  m_open = true;
  // The step that revealed the channel count already holds audio, so it is converted here and
  // counted in the discard below.
  TakeStep();

  // leadIn is in bytes, while the decoder start is in frames of two bytes per channel: for stereo
  // and a leadIn of 0 this is 1105 * 2 * 2 = 4420 bytes.
  int64_t discard = static_cast<int64_t>(leadIn) + kDecoderStartFrames * 2 * m_channels;
  std::vector<uint8_t> scratch;
  try {
    // The scratch buffer is capped at 65536 bytes, and a negative discard gives an empty buffer
    // that skips the loop; larger discards are pulled in chunks.
    scratch.resize(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(discard, 0), 1 << 16)));
  } catch (const std::bad_alloc&) {
    m_open = false;
    m_decoder.Close();
    return 1;
  }
  while (discard > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(discard, scratch.size()));
    const size_t got = Pull(scratch.data(), want);
    // A source shorter than the discard ends the loop early; the stream stays open, and later
    // reads come back as silence.
    if (got == 0) break;
    discard -= static_cast<int64_t>(got);
  }
  return 0;
}

void Mp3BlockStream::TakeStep() {
  // The decoder hands out stereo; a mono source keeps its left channel.
  const size_t values = m_channels == 1 ? m_step.size() / 2 : m_step.size();
  m_pending.resize(values * 2);
  auto* dst = reinterpret_cast<int16_t*>(m_pending.data());
  for (size_t i = 0; i < values; ++i) dst[i] = m_step[m_channels == 1 ? 2 * i : i];
  m_pendingPos = 0;
}

size_t Mp3BlockStream::Pull(uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    // An empty m_pending triggers one decoder step. A step that yields nothing just loops again,
    // until the decoder stops running; after that, done can fall short of n.
    if (m_pendingPos == m_pending.size()) {
      m_pending.clear();
      m_pendingPos = 0;
      if (m_decoder.GetState() != Mp3Decoder::State::Running) break;
      m_step.clear();
      m_decoder.Step(m_step);
      TakeStep();
      continue;
    }
    const size_t take = std::min(n - done, m_pending.size() - m_pendingPos);
    std::memcpy(out + done, m_pending.data() + m_pendingPos, take);
    m_pendingPos += take;
    done += take;
  }
  return done;
}

int32_t Mp3BlockStream::Read(const std::string& wavPath, int32_t bytes) {
  std::lock_guard lock(m_mutex);
  if (!m_open || bytes < 0) return 1;
  // Whole 16-bit values; an odd last byte stays silent.
  std::vector<int16_t> block;
  try {
    // Rounding up leaves room for an odd last byte: 5 bytes give 3 values, of which 4 bytes are
    // pulled. The zero fill makes whatever Pull cannot supply silent.
    block.assign((static_cast<size_t>(bytes) + 1) / 2, 0);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  // Whole values only, so the next block starts on a value.
  Pull(reinterpret_cast<uint8_t*>(block.data()), static_cast<size_t>(bytes) & ~size_t{1});
  // The fade covers bytes / 2 whole values, so the odd last value stays zero.
  FadeBlockEnds(block.data(), static_cast<size_t>(bytes) / 2);

  std::FILE* file = std::fopen(wavPath.c_str(), "wb");
  if (file == nullptr) return 1;
  uint8_t header[44];
  platform::media::PcmWaveHeader(header, static_cast<uint32_t>(bytes), m_channels,
                                 Mp3Decoder::kRate);
  // A byte count of zero still writes a file that holds only the header.
  bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header &&
            (bytes == 0 || std::fwrite(block.data(), 1, static_cast<size_t>(bytes), file) ==
                               static_cast<size_t>(bytes));
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    // A failed write or close removes the file rather than leaving part of it.
    std::remove(wavPath.c_str());
    return 1;
  }
  return 0;
}

int32_t Mp3BlockStream::Close() {
  std::lock_guard lock(m_mutex);
  m_open = false;
  m_decoder.Close();
  m_pending = {};
  m_pendingPos = 0;
  m_step = {};
  return 0;
}

bool Mp3BlockStream::IsOpen() const {
  std::lock_guard lock(m_mutex);
  return m_open;
}

int Mp3BlockStream::Channels() const {
  std::lock_guard lock(m_mutex);
  return m_channels;
}

Mp3BlockStream& ProcessMp3Blocks() {
  static Mp3BlockStream stream;
  return stream;
}

}  // namespace zvtool
