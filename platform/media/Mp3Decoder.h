#pragma once
// MP3 decoding over libmpg123, one step at a time, always to interleaved
// signed 16-bit stereo at 44100 Hz whatever the source's rate and channels
// (mono is doubled, other rates are resampled linearly). Every MP3 the system reads
// goes through this class: the file conversion of the outside decoder
// library, the preview players and the import helpers.
//
// The source is read in steps of at most 64 KiB, so the caller decides how
// much work one call does and can show progress between calls. Input that
// holds no MPEG audio frame at all ends as Failed with a reason; damaged
// frames inside a stream are skipped as the library resynchronises.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

class Mp3Decoder {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr size_t kStepBytes = 64 * 1024;

  enum class State {
    Closed,   // nothing opened
    Running,  // input is left
    Done,     // all input read, at least one frame decoded
    Failed,   // see Error()
  };

  Mp3Decoder();
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Opens a regular file; false (state Failed, reason in Error) when it
  // cannot be opened. Any earlier source is closed first.
  bool OpenFile(const std::string& path);
  // Decodes bytes in memory; they are copied.
  bool OpenMemory(const void* data, size_t size);
  void Close();

  // Reads up to stepBytes (at most kStepBytes) more input and appends the
  // frames decoded from it to out, two samples per frame. Answers the state
  // afterwards; in any state but Running it reads and appends nothing.
  State Step(std::vector<int16_t>& out, size_t stepBytes = kStepBytes);

  State GetState() const { return m_state; }
  const std::string& Error() const { return m_error; }
  uint64_t Size() const { return m_size; }
  uint64_t BytesRead() const { return m_read; }
  // Bytes read x 1000 / size (0 for an empty source), 1000 once Done.
  int32_t Progress() const;
  // Stereo frames handed out so far.
  uint64_t FramesDecoded() const { return m_frames; }
  // The source's own rate and channels, once the first frame was found.
  int32_t SourceRate() const { return m_sourceRate; }
  int32_t SourceChannels() const { return m_sourceChannels; }

 private:
  struct Handle;
  bool Begin();
  void Fail(const std::string& reason);
  bool Drain(std::vector<int16_t>& out);
  void Resample(const int16_t* frames, size_t count, std::vector<int16_t>& out);

  struct Resampler {
    int32_t rate = 0;       // source frames per second; 0 before the first frame
    uint64_t consumed = 0;  // source frames taken
    uint64_t produced = 0;  // output frames made
    int16_t last[2] = {0, 0};
  };
  Resampler m_rs;

  std::unique_ptr<Handle> m_h;
  State m_state = State::Closed;
  std::string m_error;
  uint64_t m_size = 0;
  uint64_t m_read = 0;
  uint64_t m_frames = 0;
  int32_t m_sourceRate = 0;
  int32_t m_sourceChannels = 0;
};

// The 44-byte header of a 16-bit PCM WAV file holding dataBytes of samples.
// dataBytes above 0xFFFFFFFF - 36 cannot be described: the caller must stop
// before (see kMaxWaveDataBytes).
inline constexpr uint64_t kMaxWaveDataBytes = 0xFFFFFFFFull - 36;
void PcmWaveHeader(uint8_t (&header)[44], uint32_t dataBytes, int channels, int rate);

}  // namespace platform::media
