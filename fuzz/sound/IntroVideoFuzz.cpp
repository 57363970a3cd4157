// The intro video reader on arbitrary files: a file it opens gives pictures
// with each side 1 to the largest taken and four bytes a pixel, again after
// a rewind, and a sound track of stereo frames no longer than asked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/FuzzSupport.h"
#include "media/VideoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::media::VideoFile;
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "intro.avi", data, size);
  VideoFile video;
  if (!video.Open(path)) return 0;
  if (video.Width() < 1 || video.Width() > VideoFile::kMaxSide || video.Height() < 1 ||
      video.Height() > VideoFile::kMaxSide || video.FrameMs() < 1)
    std::abort();
  platform::media::VideoFrame frame;
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n < 16 && video.NextFrame(frame); ++n) {
      if (frame.width < 1 || frame.width > VideoFile::kMaxSide || frame.height < 1 ||
          frame.height > VideoFile::kMaxSide ||
          frame.pixels.size() != size_t(frame.width) * size_t(frame.height) * 4u)
        std::abort();
      (void)fuzzkit::SumValues(reinterpret_cast<const int16_t*>(frame.pixels.data()),
                               int64_t(frame.pixels.size() / 2));
    }
    if (!video.Rewind()) break;
  }
  constexpr size_t kFrames = 4410;
  const std::vector<int16_t> sound = video.DecodeSound(kFrames);
  if (sound.size() % 2 != 0 || sound.size() > 2 * kFrames) std::abort();
  return 0;
}
