// The voice generator's 22050 to 44100 Hz conversion (the wave packer
// library's) on arbitrary files: a file it takes becomes a 44100 Hz WAV
// with a 44-byte header and at most twice the data; one it refuses leaves
// nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/FuzzSupport.h"
#include "wavepack/WavePacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzzkit::ScratchDir();
  const std::string source = fuzzkit::WriteScratchFile(dir / "voice.wav", data, size);
  const std::string target = (dir / "voice44.wav").string();
  std::filesystem::remove(target);
  if (!ostrel::Convert22KTo44K(source, target)) {
    if (std::filesystem::exists(target)) std::abort();  // refused: nothing written
    return 0;
  }
  std::ifstream in(target, std::ios::binary);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (out.size() < 44 || out.compare(0, 4, "RIFF") != 0 || out.size() - 44 > 2 * size) std::abort();
  uint32_t rate = 0;
  std::memcpy(&rate, out.data() + 24, 4);
  if (rate != 44100) std::abort();
  return 0;
}
