// Reading an MP3 file block by block into small WAV files, each faded in and
// out over 128 sample values so that blocks played one after another do not
// click. One stream per process, as the tools library's callers expect.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "media/Mp3Decoder.h"

namespace zvtool {

class Mp3BlockStream {
 public:
  // Values faded at each end of a block.
  static constexpr int kFadeValues = 128;

  // Opens the file and drops leadIn bytes plus the decoder's start (1105
  // frames). 0 on success; 1 when the file cannot be opened or holds no MP3
  // audio (no stream is open then). A stream already open is closed first.
  int32_t Open(const std::string& path, int32_t leadIn);
  // Writes the next bytes of the stream as a WAV file (44100 Hz, 16 bits, the
  // source's channel count), faded at both ends; past the end of the source
  // the block is filled with silence. 0 on success; 1 when no stream is open,
  // bytes is negative, or the file cannot be written (no file is left then).
  int32_t Read(const std::string& wavPath, int32_t bytes);
  // Ends the stream. 0.
  int32_t Close();

  bool IsOpen() const;
  // 1 (mono) or 2 (stereo) while open.
  int Channels() const;

 private:
  // Copies up to n bytes of decoded output into out; answers how many came.
  size_t Pull(uint8_t* out, size_t n);
  // Moves the decoder's last step into m_pending in the block layout.
  void TakeStep();

  mutable std::mutex m_mutex;
  platform::media::Mp3Decoder m_decoder;
  bool m_open = false;
  int m_channels = 2;
  std::vector<uint8_t> m_pending;  // decoded bytes in the block layout
  size_t m_pendingPos = 0;
  std::vector<int16_t> m_step;  // scratch for one decoder step
};

// Fades the first and the last kFadeValues 16-bit values of a block (value i
// of the start times i, value k of the end times 127 - k, both / 128). A
// block shorter than that is faded by both, value by value.
void FadeBlockEnds(int16_t* values, size_t count);

Mp3BlockStream& ProcessMp3Blocks();

}  // namespace zvtool
