#pragma once
// An AVI file read with FFmpeg's libraries: its pictures one after another as
// 32-bit pixels (blue, green, red, unused) at the video's own size, and its
// sound as a whole, 44100 Hz 16-bit stereo. Only the AVI container is
// accepted; a file that is no AVI, has no picture stream or is damaged fails
// to open with a reason in Error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

struct VideoFrame {
  int64_t ms = 0;  // when the picture is due, from the start of the video
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * 4 bytes a row, top row first
};

class VideoFile {
 public:
  // Pictures larger than this on either side are refused.
  static constexpr int32_t kMaxSide = 4096;
  static constexpr int kSoundRate = 44100;

  VideoFile();
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  const std::string& Error() const { return m_error; }

  int32_t Width() const;
  int32_t Height() const;
  // The time one picture stays (from the stream's frame rate), at least 1.
  int64_t FrameMs() const;

  // The next picture; false at the end of the video or when it cannot be
  // decoded.
  bool NextFrame(VideoFrame& frame);
  // Back to the first picture.
  bool Rewind();

  // The sound track, interleaved stereo at 44100 Hz, at most maxFrames
  // frames; empty when the file has no sound.
  std::vector<int16_t> DecodeSound(size_t maxFrames) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_d;
  std::string m_path;
  std::string m_error;
};

// Scales a picture of 32-bit pixels (rows of width * 4 bytes) to another size
// into `out` (rows of outWidth * 4 bytes). False for a size below 1 or above
// VideoFile::kMaxSide, or too few source pixels.
bool ScalePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                 int32_t outWidth, int32_t outHeight, std::vector<uint8_t>& out);

}  // namespace platform::media
