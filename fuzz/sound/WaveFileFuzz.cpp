// Opens arbitrary bytes as a WAV file and reads every sample it offers, as
// they are and through a sample player playing them reversed and panned.
#include <cstddef>
#include <cstdint>

#include "common/FuzzSupport.h"
#include "sound/SampleFile.h"
#include "sound/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "sample.wav", data, size);
  int64_t sum = 0;
  {
    vandrel::WaveFile wave;
    if (wave.Open(path))
      sum += fuzzkit::SumValues(wave.GetData(), int64_t{wave.GetLength()} * wave.GetChannels());
  }
  {
    vandrel::SamplePlayer player;
    player.SetFilePath(path.c_str());
    player.SetReverse(true);
    sum += fuzzkit::SumValues(player.GetData(), int64_t{player.GetLength()} * player.GetChannels());
    player.ApplyPanorama(0.25);
    sum += fuzzkit::SumValues(player.GetData(), int64_t{player.GetLength()} * player.GetChannels());
  }
  volatile int64_t sink = sum;
  (void)sink;
  return 0;
}
