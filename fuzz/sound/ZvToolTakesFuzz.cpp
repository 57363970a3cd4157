// The tools library's routines for recorded takes on arbitrary files: the
// first byte picks a pitch factor, the next two where the input splits into
// a left and a right file. Resampled, reversed (twice gives the file back),
// two mono files joined, and the tempo of a loop (81 to 160, or 120 when the
// file cannot be read).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/FuzzSupport.h"
#include "tools/WaveUtilities.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Below 0.02 the routine refuses; the smallest taken factor makes 50 times the data.
  constexpr float kFactors[] = {0.02f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 7.25f, 0.01f};
  fuzzkit::InputReader input(data, size);
  const float factor = kFactors[input.Field(1) % std::size(kFactors)];
  const size_t split = input.Field(2);
  const std::vector<uint8_t> whole = input.Rest();
  const size_t cut = std::min(split, whole.size());
  const auto& dir = fuzzkit::ScratchDir();
  const std::string take = fuzzkit::WriteScratchFile(dir / "take.wav", whole.data(), whole.size());
  const std::string right =
      fuzzkit::WriteScratchFile(dir / "right.wav", whole.data() + cut, whole.size() - cut);

  (void)zvtool::PitchWaveFile(take, (dir / "pitched.wav").string(), factor);
  if (zvtool::Reverse(take, (dir / "reversed.wav").string()) == -1) {
    if (zvtool::Reverse((dir / "reversed.wav").string(), (dir / "again.wav").string()) != -1)
      std::abort();
    if (Contents((dir / "again.wav").string()).substr(0, whole.size() & ~size_t(1)) !=
        Contents(take).substr(0, whole.size() & ~size_t(1)))
      std::abort();
  }
  (void)zvtool::Mono2Stereo(take, right, (dir / "stereo.wav").string());
  const int32_t bpm = zvtool::GetBPM(take);
  if (bpm != 120 && (bpm < 81 || bpm > 160)) std::abort();
  return 0;
}
