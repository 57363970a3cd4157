// Decodes arbitrary bytes as MP3 data in steps whose size the input chooses;
// the decoder must end (done or failed), hand out whole stereo frames only
// and report progress within 0..1000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/Mp3Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::media::Mp3Decoder;
  const size_t step = size > 0 ? 1 + data[0] * 257u : 1;
  Mp3Decoder decoder;
  if (!decoder.OpenMemory(data, size)) return 0;
  std::vector<int16_t> out;
  size_t steps = 0;
  while (decoder.GetState() == Mp3Decoder::State::Running) {
    decoder.Step(out, step);
    const int32_t progress = decoder.Progress();
    if (progress < 0 || progress > 1000 || ++steps > size + 2) std::abort();
  }
  if (out.size() % 2 != 0 || out.size() / 2 != decoder.FramesDecoded()) std::abort();
  if (decoder.GetState() == Mp3Decoder::State::Failed && decoder.Error().empty()) std::abort();
  return 0;
}
