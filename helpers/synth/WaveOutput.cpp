/*
 * Checks WAV file names against the file system and writes a recorded take as a 16-bit stereo WAV
 * file. WriteTakeFile checks the name first, then copies the take's values so the fade-out leaves
 * the take itself untouched. It scales the copy's tail and packs the bytes into the wave's buffer,
 * and only then creates the file, deleting it again when writing fails.
 */
#include "synth/WaveOutput.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "synth/StepNodes.h"
#include "zvac/files/ZvFile.h"
#include "zvac/files/ZvPath.h"
#include "zvac/files/ZvWaveFile.h"

namespace wendrak {

bool IsWaveNameInExistingFolder(const char* name) {
  if (name == nullptr) return false;
  const size_t length = std::strlen(name);
  // The length test keeps the suffix pointer inside the string: ".wa" is refused here, while
  // "a.wav" is compared from its second character.
  if (length < 4 || strcasecmp(name + length - 4, ".wav") != 0) return false;
  const std::string text(name, length);
  const size_t cut = text.find_last_of("\\/");
  if (cut == std::string::npos) return false;
  // With the separator at index 0, as in "/x.wav", substr would leave an empty folder, so the root
  // is used instead.
  const std::string folder = cut == 0 ? std::string("/") : text.substr(0, cut);
  struct stat info {};
  const zvac::ZvString native = zvac::ZvNativePath(folder.c_str());
  return ::stat(native.GetText(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace wendrak

namespace wendrak {

bool WriteTakeFile(const Take* take, const char* name) {
  if (!IsWaveNameInExistingFolder(name)) return false;
  const int32_t frames = take != nullptr ? take->recorded.load(std::memory_order_acquire) : 0;
  zvac::ZvWaveFile wave;
  if (!wave.SetSize(static_cast<uint32_t>(frames) * 4u)) return false;
  wave.SetFormat(16, 1, 1, 44100);
  const size_t count = 2 * static_cast<size_t>(frames);
  std::vector<int16_t> values(take != nullptr ? take->values.get() : nullptr,
                              take != nullptr ? take->values.get() + count : nullptr);
  // Up to 256 values (128 stereo frames) fade out. Value i of them keeps (faded - i) / 256 of
  // itself, so with 256 faded a value of 1000 ends as 1000 / 256 = 3.
  const size_t faded = std::min<size_t>(256, count);
  for (size_t i = 0; i < faded; ++i) {
    int16_t& v = values[count - faded + i];
    v = static_cast<int16_t>(v * static_cast<int>(faded - i) / 256);
  }
  uint8_t* data = wave.Data();
  for (size_t i = 0; i < count; ++i) {
    const auto v = static_cast<uint16_t>(values[i]);
    // The low byte goes first because WAV samples are little-endian.
    data[2 * i] = static_cast<uint8_t>(v);
    data[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  bool written = false;
  try {
    zvac::ZvFile file;
    file.Open(name, zvac::ZvFile::modeWrite | zvac::ZvFile::modeCreate, zvac::ZvFile::attrArchive);
    written = wave.Write(file);
    file.Close();
  } catch (...) {
    written = false;  // not reported: the answer tells the caller
  }
  if (!written) {
    try {
      zvac::ZvFile::Delete(name);
    } catch (...) {
      // not reported: the answer already tells the write failed
    }
  }
  return written;
}

}  // namespace wendrak
