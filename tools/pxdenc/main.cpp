// pxdenc: encodes WAV files into pxd sample blocks.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pxdenc/PxdEncoder.h"
#include "sound/WaveFile.h"

namespace {

const char kUsage[] =
    "usage: pxdenc [--tolerance N] OUTPUT INPUT.wav...\n"
    "\n"
    "Encodes 16-bit PCM WAV files at 44100 Hz (mono or stereo) into pxd sample\n"
    "blocks, written one after another into OUTPUT (replaced if it exists).\n"
    "For every input one line is printed on standard output:\n"
    "  INPUT LEFT_OFFSET LEFT_SIZE RIGHT_OFFSET RIGHT_SIZE DATA_BYTES\n"
    "the description a pxd sample needs: offsets and sizes of its blocks in\n"
    "OUTPUT (right 0 0 for mono) and the number of bytes to decode.\n"
    "\n"
    "  --tolerance N  reuse a pattern whose error per value stays within N\n"
    "                 (16-bit units, RMS) of the best single steps: smaller\n"
    "                 files, more noise. Default 0.\n"
    "\n"
    "Limits (the format is lossy):\n"
    "  - decoded values are multiples of 4 (about 14 bits);\n"
    "  - a value can move at most 50532 from the previous one, so full-scale\n"
    "    content above roughly 12 kHz is slew-limited;\n"
    "  - large changes land within about half a step of the step table\n"
    "    (steps grow by about 5%), so loud, bright material carries noise\n"
    "    roughly 30 to 40 dB below it; quiet and low material is near exact;\n"
    "  - a mono sample of odd length gains one frame (a repeat of its last);\n"
    "  - other rates are refused: pxd samples always play at 44100 Hz;\n"
    "  - a block holds at most 2^31 values per channel.\n";

}  // namespace

int main(int argc, char** argv) {
  pxdenc::PxdEncodeOptions options;
  int arg = 1;
  // Options are read only while arguments start with "--". The first other argument is OUTPUT.
  while (arg < argc && std::strncmp(argv[arg], "--", 2) == 0) {
    // --tolerance with no value after it falls through to the usage error below.
    if (std::strcmp(argv[arg], "--tolerance") == 0 && arg + 1 < argc) {
      char* end = nullptr;
      errno = 0;
      const long value = std::strtol(argv[arg + 1], &end, 10);
      // Only whole numbers from 0 to 32767 are taken. Anything else exits with code 2.
      if (errno != 0 || *end != '\0' || value < 0 || value > 32767) {
        std::fprintf(stderr, "pxdenc: bad tolerance '%s'\n", argv[arg + 1]);
        return 2;
      }
      options.tolerance = static_cast<int>(value);
      arg += 2;
    } else if (std::strcmp(argv[arg], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // At least OUTPUT and one input must remain.
  if (argc - arg < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string output = argv[arg++];
  // Everything goes to OUTPUT.part, which is renamed only after every input is encoded. On failure
  // the part file is removed and OUTPUT keeps its old content.
  const std::string temporary = output + ".part";
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::fprintf(stderr, "pxdenc: cannot write %s\n", temporary.c_str());
    return 1;
  }
  // The running byte count is the left offset of the next sample.
  uint64_t offset = 0;
  // The description lines are held back and printed only after the rename, so a failed run prints
  // none.
  std::string lines;
  for (; arg < argc; ++arg) {
    vandrel::WaveFile wave;
    if (!wave.Open(argv[arg])) {
      std::fprintf(stderr, "pxdenc: %s is not a 16-bit PCM WAV file\n", argv[arg]);
      std::remove(temporary.c_str());
      return 1;
    }
    // The rate must be exactly 44100; any other rate refuses the whole run.
    if (wave.GetRate() != 44100.0) {
      std::fprintf(stderr, "pxdenc: %s plays at %.0f Hz, not 44100 Hz\n", argv[arg],
                   wave.GetRate());
      std::remove(temporary.c_str());
      return 1;
    }
    const pxdenc::PxdEncodedSample sample = pxdenc::PxdEncode(
        wave.GetData(), static_cast<size_t>(wave.GetLength()), wave.GetChannels(), options);
    const uint64_t leftOffset = offset;
    // The right block follows the left one directly. Mono reports offset 0 and size 0.
    const uint64_t rightOffset = sample.right.empty() ? 0 : offset + sample.left.size();
    if (rightOffset + sample.right.size() > INT32_MAX) {
      std::fprintf(stderr, "pxdenc: %s does not fit: offsets are 32-bit\n", output.c_str());
      std::remove(temporary.c_str());
      return 1;
    }
    // The write results are not checked here. The stream's failure state persists and is tested
    // once after closing.
    file.write(reinterpret_cast<const char*>(sample.left.data()),
               static_cast<std::streamsize>(sample.left.size()));
    file.write(reinterpret_cast<const char*>(sample.right.data()),
               static_cast<std::streamsize>(sample.right.size()));
    offset += sample.left.size() + sample.right.size();
    // One description line per input.
    char line[4096];
    std::snprintf(line, sizeof line, "%s %llu %zu %llu %zu %u\n", argv[arg],
                  static_cast<unsigned long long>(leftOffset), sample.left.size(),
                  static_cast<unsigned long long>(rightOffset), sample.right.size(),
                  sample.dataBytes);
    lines += line;
  }
  // Closing flushes the buffered bytes; a failure there sets the state tested on the next line.
  file.close();
  if (!file || std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "pxdenc: cannot write %s\n", output.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  // Printed only once OUTPUT is in place.
  std::fputs(lines.c_str(), stdout);
  return 0;
}
