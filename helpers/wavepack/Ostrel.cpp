// The wave packer's exported routines: one packer for the library's life.
// Texts cross as zero-terminated 8-bit Windows-1252 texts; -1 is success and
// 0 failure (fnWriteWaveList answers 1).
#include <cstdint>
#include <cstring>
#include <string>

#include "wavepack/WavePacker.h"
#include "zvac/Export.h"

namespace {

ostrel::CWavePacker& Packer() {
  static ostrel::CWavePacker packer;
  return packer;
}

std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

int32_t Result(bool ok) { return ok ? -1 : 0; }

// Copies the text with its terminator into a buffer of `capacity` bytes;
// false (and an empty text when there is room for one) when it does not fit.
bool Put(char* buffer, int32_t capacity, const std::string& text) {
  if (buffer == nullptr || capacity <= 0) return false;
  if (text.size() + 1 > static_cast<size_t>(capacity)) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

extern "C" {

KORVAN_EXPORT int32_t fnOpenMixFile(const char* path) {
  return Result(Packer().OpenMixFile(Text(path)));
}

KORVAN_EXPORT int32_t fnCloseMixFile() {
  Packer().CloseMixFile();
  return -1;
}

KORVAN_EXPORT int32_t fnWriteWaveList() { return Packer().WriteWaveList(); }

KORVAN_EXPORT int32_t fnWriteNextWave(const char* name, const char* path) {
  return Result(Packer().WriteNextWave(Text(name), Text(path)));
}

KORVAN_EXPORT int32_t fnSetDefaultDestination(const char* folder) {
  return Result(Packer().SetDefaultDestination(Text(folder)));
}

KORVAN_EXPORT int32_t fnReadWaveList() { return Result(Packer().ReadWaveList()); }

// The three buffers hold nameCapacity, pathCapacity and outputCapacity bytes;
// a text that does not fit makes the call fail (the chunk is consumed).
KORVAN_EXPORT int32_t fnCreateNextWaveFile(char* name, char* path, char* output,
                                           int32_t nameCapacity, int32_t pathCapacity,
                                           int32_t outputCapacity) {
  const ostrel::CWavePacker::NextWave next = Packer().CreateNextWaveFile();
  const bool fits = Put(name, nameCapacity, next.name) & Put(path, pathCapacity, next.sourcePath) &
                    Put(output, outputCapacity, next.output);
  return Result(next.ok && fits);
}

KORVAN_EXPORT int32_t fnConvert22KTo44K(const char* source, const char* destination) {
  return Result(ostrel::Convert22KTo44K(Text(source), Text(destination)));
}

}  // extern "C"
