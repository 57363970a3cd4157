/*
 * Drives a ring of 32 input buffers carved from one block and, while a take is open, appends what
 * they captured to a WAV file. StartInput queues every buffer and starts the stream.
 * UpdateRecordTime collects finished buffers in queue order, stores their byte counts in m_held,
 * writes through WriteBuffers and queues each buffer again. A take's first write reaches back into
 * buffers already collected. StopRecord rewrites the header with m_written.
 */
#include "tools/SoundInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "zvac/ZvException.h"
#include "zvac/files/ZvWaveFile.h"

namespace zvtool {

SoundInput::~SoundInput() {
  // Input is closed first, so buffers still in the device reach the file before StopRecord
  // completes the header.
  CloseInput();
  StopRecord();
}

void SoundInput::CloseInput() {
  if (!m_stream) return;
  m_stream->Stop();
  // Collect what the device finished, written while a take is still open.
  for (int i = 0; i < 10; ++i) UpdateRecordTime(0.0f);
  m_stream->Reset();
  m_stream.reset();
  m_peak = 0;
  m_buffers.clear();
  m_block.clear();
  m_block.shrink_to_fit();
}

int32_t SoundInput::StartInput() {
  CloseInput();
  m_stream = platform::OpenSoundInput({44100, 1});
  if (!m_stream) return -1;
  // The 1024 spare bytes lie past the last buffer; buffer i starts at i * 8192.
  m_block.assign(kBuffers * kBufferBytes + 1024, 0);
  m_buffers.assign(kBuffers, {});
  m_held.fill(0);
  for (int i = 0; i < kBuffers; ++i) {
    m_buffers[i].data = m_block.data() + static_cast<size_t>(i) * kBufferBytes;
    m_buffers[i].capacity = kBufferBytes;
    if (!m_stream->Queue(m_buffers[i])) {
      CloseInput();
      return -3;
    }
  }
  m_next = 0;
  m_count = 0;
  m_peak = 0;
  m_startOffset = -1;
  if (!m_stream->Start()) {
    CloseInput();
    return -4;
  }
  return 0;
}

int32_t SoundInput::StopInput() {
  if (!m_stream) return -1;
  CloseInput();
  return 0;
}

bool SoundInput::WriteBytes(const uint8_t* bytes, uint32_t count) {
  const size_t wrote = std::fwrite(bytes, 1, count, m_file);
  m_written += static_cast<int64_t>(wrote);
  if (wrote == count && std::fflush(m_file) == 0) return true;
  // The take stops here; StopRecord completes what was written and says so.
  m_writeFailed = true;
  zvac::ZvSendReport(zvac::zvReportCheck, "Recording",
                     "The recording could not be written on; the take stops here.");
  return false;
}

void SoundInput::WriteBuffers(float correction) {
  // The negated comparison also rejects a NaN correction.
  if (m_file == nullptr || m_writeFailed || !(correction >= 0.0f)) return;
  // The limit is checked once per call, before any buffer of that call is written.
  if (m_limit != 0 && m_limit < m_written) return;
  int64_t back = 0;
  if (m_written == 0 && m_startOffset == -1) {
    const int64_t position = static_cast<int64_t>(m_stream->Position());
    if (position == 0) return;  // the next poll tries again
    // The start is placed correction seconds before the stream position: 0.5 s at 88200 bytes per
    // second moves it back 44100 bytes.
    const double early = std::floor(static_cast<double>(correction) * kBytesPerSecond);
    m_startOffset = std::max<int64_t>(0, position - static_cast<int64_t>(std::min(early, 1e15)));
    // Reach back only over buffers the device has not filled again: the
    // current one and those behind it are refilled first.
    const int64_t ahead = (position - m_count * kBufferBytes + kBufferBytes - 1) / kBufferBytes;
    const int64_t held = std::max<int64_t>(0, kBuffers - std::max<int64_t>(ahead, 1));
    // With m_count 10 and a start offset of 40000, back = 10 - 40000 / 8192 = 6 buffers, then
    // clamped to held.
    back = std::clamp<int64_t>(m_count - m_startOffset / kBufferBytes, 0, held);
  }
  for (int64_t j = back; j >= 0; --j) {
    // The double modulo wraps m_next - j into 0 to 31 even when the difference is negative.
    const int index = static_cast<int>(((m_next - j) % kBuffers + kBuffers) % kBuffers);
    const uint32_t held = m_held[index];
    const int64_t start = (m_count - j) * kBufferBytes;
    // Buffers that end at or before the start offset are skipped.
    if (m_startOffset == -1 || m_startOffset >= start + held) continue;
    uint32_t skip = 0;
    uint32_t length = held;
    if (m_startOffset > start) {
      // The skip and the length are rounded down to multiples of 4 bytes.
      skip = static_cast<uint32_t>((m_startOffset - start) / 4 * 4);
      length = (held - skip) / 4 * 4;
    }
    if (length > 0 && !WriteBytes(m_buffers[index].data + skip, length)) return;
  }
}

int32_t SoundInput::UpdateRecordTime(float correction) {
  if (!m_stream) return 0;
  m_stream->Poll();
  // Buffers finish in the order they were queued, so the loop stops at the first unfinished one;
  // m_held is set before WriteBuffers reads it.
  while (m_buffers[m_next].done) {
    platform::SoundInputBuffer& b = m_buffers[m_next];
    m_held[m_next] = b.recorded;
    WriteBuffers(correction);
    int32_t peak = 0;
    // Samples are little-endian byte pairs, and an odd last byte is ignored; a sample of -32768
    // gives a peak of 32768.
    for (uint32_t i = 0; i + 1 < b.recorded; i += 2) {
      const int16_t sample = static_cast<int16_t>(b.data[i] | (b.data[i + 1] << 8));
      peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
    }
    m_peak = peak;
    m_stream->Queue(b);
    m_next = (m_next + 1) % kBuffers;
    ++m_count;
    m_stream->Poll();
  }
  return 0;
}

int32_t SoundInput::StartRecord(const std::string& path, int32_t limit) {
  StopRecord();
  m_file = std::fopen(path.c_str(), "wb");
  if (m_file == nullptr) return -1;
  uint8_t header[44];
  zvac::ZvWaveFile::Header(header, 16, 1, 44100, 0);
  m_written = 0;
  m_startOffset = -1;
  m_writeFailed = false;
  // A negative limit counts as no limit.
  m_limit = std::max(0, limit);
  if (std::fwrite(header, 1, sizeof header, m_file) != sizeof header) {
    std::fclose(m_file);
    m_file = nullptr;
    return -1;
  }
  return 0;
}

int32_t SoundInput::StopRecord() {
  if (m_file == nullptr) return 0;
  uint8_t header[44];
  // The cap keeps 36 + size, the header's total size, within 32 bits.
  const uint32_t size = static_cast<uint32_t>(std::min<int64_t>(m_written, UINT32_MAX - 36));
  zvac::ZvWaveFile::Header(header, 16, 1, 44100, size);
  bool ok = std::fseek(m_file, 0, SEEK_SET) == 0 &&
            std::fwrite(header, 1, sizeof header, m_file) == sizeof header;
  ok = std::fclose(m_file) == 0 && ok;
  m_file = nullptr;
  const bool failed = m_writeFailed || !ok;
  m_writeFailed = false;
  return failed ? -1 : 0;
}

SoundInput& ProcessSoundInput() {
  static SoundInput input;
  return input;
}

}  // namespace zvtool
