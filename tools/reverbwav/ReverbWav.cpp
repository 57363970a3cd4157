// korvan-reverb: a 16-bit stereo WAV file through the sound kit's reverb into
// a 16-bit stereo WAV file of the same length and rate.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/effects/Reverb.h"
#include "sound/WaveFile.h"

namespace {

// Printed to stderr on any argument error, followed by exit status 2.
const char kUsage[] =
    "usage: korvan-reverb [--room R] [--damp D] [--wet W] [--dry D] [--width W] IN.wav OUT.wav\n"
    "\n"
    "Runs IN (16-bit PCM, stereo) through the reverb and writes OUT (replaced\n"
    "if it exists). The settings lie between 0 and 1; by default room 0.5,\n"
    "damp 0.5, wet 0.33, dry 0.5, width 1.\n";

// The mix and pcm buffers hold 2 * kFrames interleaved values, so the last block may be shorter.
constexpr int32_t kFrames = 4096;  // frames run through the reverb at a time

// Accepts only a whole string that parses to a number within [0, 1]. Empty text, trailing text, a
// range error or NaN (which fails both comparisons) returns false and leaves value unchanged.
bool ReadSetting(const char* text, float& value) {
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !(v >= 0.0f && v <= 1.0f)) return false;
  value = v;
  return true;
}

// Appends the low `bytes` bytes of value, least significant first; Put(s, 16, 2) appends 0x10 then
// 0x00.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

// Rounds and clamps to 16-bit range: 1.2 gives 39320, clamped to 32767; -1.0 gives -32767.
int16_t ToPcm(float v) {
  const float s = std::round(v * 32767.0f);
  return static_cast<int16_t>(s >= 32767.0f ? 32767 : s <= -32768.0f ? -32768 : s);
}

}  // namespace

int main(int argc, char** argv) {
  float room = 0.5f, damp = 0.5f, wet = 0.33f, dry = 0.5f, width = 1.0f;
  int arg = 1;
  // Options come in name/value pairs ahead of the file names. The loop stops at the first argument
  // not starting with "--", or when no value would follow it.
  for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
    const std::string name = argv[arg];
    float* setting = name == "--room"    ? &room
                     : name == "--damp"  ? &damp
                     : name == "--wet"   ? &wet
                     : name == "--dry"   ? &dry
                     : name == "--width" ? &width
                                         : nullptr;
    if (setting == nullptr || !ReadSetting(argv[arg + 1], *setting)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (argc - arg != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  vandrel::WaveFile in;
  // Only an open failure or a channel count other than 2 is refused here.
  if (!in.Open(argv[arg]) || in.GetChannels() != 2) {
    std::fprintf(stderr, "korvan-reverb: %s is not a 16-bit stereo WAV file\n", argv[arg]);
    return 1;
  }
  vandrel::Reverb reverb;
  reverb.SetRoomSize(room);
  reverb.SetDamp(damp);
  reverb.SetWet(wet);
  reverb.SetDry(dry);
  reverb.SetWidth(width);

  const auto frames = static_cast<uint32_t>(in.GetLength());
  const auto rate = static_cast<uint32_t>(std::lround(in.GetRate()));
  // Each frame is 2 channels of 2 bytes. The RIFF size is 36 plus the data bytes because the first
  // 8 header bytes are not counted.
  const uint32_t bytes = frames * 4u;
  std::string header = "RIFF";
  Put(header, 36 + bytes, 4);
  header += "WAVEfmt ";
  Put(header, 16, 4);
  Put(header, 1, 2);  // PCM
  Put(header, 2, 2);
  Put(header, rate, 4);
  // Byte rate and block align for 16-bit stereo: 4 bytes a frame.
  Put(header, rate * 4u, 4);
  Put(header, 4, 2);
  Put(header, 16, 2);
  header += "data";
  Put(header, bytes, 4);
  const std::string output = argv[arg + 1];
  const std::string temporary = output + ".part";
  // Everything goes to OUT.part, which is renamed to OUT only after a complete write.
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  // An open failure leaves written false, so the loop never runs.
  bool written = out != nullptr && std::fwrite(header.data(), 1, header.size(), out) == 44;

  // The values are written as they lie in memory: little-endian 16-bit.
  static_assert(std::endian::native == std::endian::little);
  std::vector<float> mix(2 * kFrames);
  std::vector<int16_t> pcm(2 * kFrames);
  const int16_t* data = in.GetData();
  for (uint32_t done = 0; written && done < frames;) {
    const auto n = static_cast<int32_t>(std::min<uint32_t>(kFrames, frames - done));
    for (size_t i = 0; i < 2 * static_cast<size_t>(n); ++i)
      mix[i] = data[2 * static_cast<size_t>(done) + i] * (1.0f / 32768.0f);
    // Processes in place with stride 2: left values sit at even indices, right values at odd ones.
    reverb.Process(mix.data(), mix.data() + 1, mix.data(), mix.data() + 1, n, 2);
    for (size_t i = 0; i < 2 * static_cast<size_t>(n); ++i) pcm[i] = ToPcm(mix[i]);
    // An element size of 4 makes fwrite count whole frames.
    written = std::fwrite(pcm.data(), 4, static_cast<size_t>(n), out) == static_cast<size_t>(n);
    done += static_cast<uint32_t>(n);
  }
  if (out != nullptr) written = std::fclose(out) == 0 && written;
  // On any failure the partial temporary file is removed and the exit status is 1.
  if (!written || std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "korvan-reverb: cannot write %s\n", output.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
