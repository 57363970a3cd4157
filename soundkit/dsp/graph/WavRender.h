// Rendering a stream graph into a 16-bit stereo WAV file, as fast as the
// machine allows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "dsp/graph/StreamGraph.h"

namespace vandrel {

namespace System {

// Writes a 16-bit PCM WAV file. The file is built under a temporary name
// beside the target and renamed onto it by Commit, so the target never holds
// a half-written file; Discard (or destruction without Commit) removes it.
class WAVWriter {
 public:
  static constexpr uint32_t kHeaderBytes = 44;
  static constexpr uint32_t kRiffSizeAt = 4;
  static constexpr uint32_t kDataSizeAt = 40;

  WAVWriter() = default;
  ~WAVWriter();
  WAVWriter(const WAVWriter&) = delete;
  WAVWriter& operator=(const WAVWriter&) = delete;

  // Throws "System::WAVWriter - cannot create file".
  void Open(const std::string& path, int32_t sampleRate, uint16_t channels = 2);
  // Throws "System::WAVWriter::Write - output to file has failed".
  void WriteFrames(const int16_t* samples, uint32_t frames);
  // Writes the sizes, flushes, closes and renames onto the target. Throws
  // the write failure text when any of that fails (the target is untouched).
  void Commit();
  void Discard();
  uint32_t FramesWritten() const { return m_framesWritten; }
  // The frames one file can hold: the RIFF size must fit in 32 bits.
  static uint32_t MaxFrames(uint16_t channels);

 private:
  static constexpr size_t kFileBufferBytes = 64 * 1024;

  std::FILE* m_file = nullptr;
  std::unique_ptr<char[]> m_buffer;  // the file's buffer, kept while it is open
  std::string m_path;
  std::string m_tempPath;
  uint32_t m_framesWritten = 0;
  uint16_t m_channels = 2;
};

}  // namespace System

// Pulls `node` for `frames` frames in chunks of 1024 and writes them to
// `path`. The blocks run at sampleRate / rateDivisor frames per second (a
// divisor that is not a positive number counts as 1) with the given time
// factor; the first block carries a restart mark. The render stops early
// when two successive queries of the Escape key both report it held. A
// failure (file or node) leaves the target untouched and is thrown on.
// Answers the frames written.
uint32_t RenderGraphToWAV(StreamNode& node, int32_t sampleRate, uint32_t frames,
                          const std::string& path, double timeFactor, double rateDivisor);

}  // namespace vandrel
