// Reads the header and the samples of a 16-bit PCM WAV file. The file is
// outside input: every size in it is checked against the file itself, so a
// chunk claiming more than is there yields only what is there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "voicefx/Array.h"

namespace tuvix {

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

class WAVReader {
 public:
  WAVReader() = default;
  ~WAVReader();
  WAVReader(const WAVReader&) = delete;
  WAVReader& operator=(const WAVReader&) = delete;

  // Throws "WAVReader: fopen" when the file cannot be opened. A file that is
  // not a readable 16-bit PCM WAV leaves the reader empty (no frames) and the
  // reason goes to the reporter.
  void Open(const std::string& path);
  void Close();

  const WaveFormat& Format() const { return m_format; }
  uint32_t Frames() const { return m_frames; }
  // Reads all frames (channels x frames values, interleaved) into `out`,
  // resized to what was read. Throws when nothing could be read because of a
  // read error.
  void Read(Array<int16_t>& out);

 private:
  void ParseHeader();
  void Clear();

  std::FILE* m_file = nullptr;
  WaveFormat m_format;
  long m_dataOffset = 0;
  uint32_t m_frames = 0;
  uint32_t m_framesLeft = 0;
};

}  // namespace tuvix
