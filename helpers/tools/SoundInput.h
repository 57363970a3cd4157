// The tools library's sound input: the first input device at 44100 Hz,
// 16-bit mono, 32 buffers of 8192 bytes cycling through it, the peak of the
// last collected buffer for a level meter, and a recording that appends the
// collected samples to a WAV file. The caller polls (UpdateRecordTime); a
// time correction lets a take begin some seconds before the first poll after
// StartRecord.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundInput.h"

namespace zvtool {

class SoundInput {
 public:
  static constexpr int kBuffers = 32;
  static constexpr uint32_t kBufferBytes = 8192;
  static constexpr int32_t kBytesPerSecond = 88200;

  SoundInput() = default;
  SoundInput(const SoundInput&) = delete;
  SoundInput& operator=(const SoundInput&) = delete;
  ~SoundInput();  // stops input, finishes a recording

  // Stops running input, then opens and starts it: 0; -1 no device; -3 a
  // buffer cannot be queued; -4 input cannot be started (closed again).
  int32_t StartInput();
  // Stops input, collects what is left, closes: 0; -1 when not open.
  int32_t StopInput();
  // Collects every finished buffer, writing it while recording (a negative
  // correction writes nothing). Always 0.
  int32_t UpdateRecordTime(float correction);
  // The largest absolute sample of the last collected buffer, 0 to 32768.
  int32_t InputPeak() const { return m_peak; }
  // Creates the file (a recording still open is finished first) with an
  // empty mono header; limit: bytes after which no further buffer is begun
  // (0 none). 0; -1 when the file cannot be created.
  int32_t StartRecord(const std::string& path, int32_t limit);
  // Completes the header with the bytes written and closes the file. 0; -1
  // when a write failed during the take (the take stopped there).
  int32_t StopRecord();

  bool IsOpen() const { return m_stream != nullptr; }
  int64_t BytesWritten() const { return m_written; }

 private:
  void CloseInput();
  void WriteBuffers(float correction);
  bool WriteBytes(const uint8_t* bytes, uint32_t count);

  std::unique_ptr<platform::SoundInputStream> m_stream;
  std::vector<uint8_t> m_block;
  std::vector<platform::SoundInputBuffer> m_buffers;
  // The bytes each buffer held when it was last collected (queueing it again
  // clears what the stream reports).
  std::array<uint32_t, kBuffers> m_held{};
  int m_next = 0;
  int64_t m_count = 0;  // buffers collected since input started
  int32_t m_peak = 0;

  std::FILE* m_file = nullptr;
  int64_t m_limit = 0;
  int64_t m_written = 0;
  int64_t m_startOffset = -1;
  bool m_writeFailed = false;
};

// The library's one input, used by its exported routines.
SoundInput& ProcessSoundInput();

}  // namespace zvtool
