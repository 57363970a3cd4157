// The tools library's exported routines. Paths cross as 8-bit Windows-1252
// texts and are taken as the file system's own ("\" as "/", letter case
// resolved where the written case does not exist).
#include <cstdint>
#include <string>

#include "WaveUtilities.h"
#include "zvac/Export.h"
#include "zvac/ZvCp1252.h"
#include "zvac/ZvPath.h"

namespace {

std::string Native(const char* path) {
  if (path == nullptr) return {};
  return std::string(zvac::ZvNativePath(zvac::Cp1252ToUtf8(path).c_str()).GetText());
}

}  // namespace

extern "C" {

KORVAN_EXPORT int32_t ADecompress(const char* archive, int32_t offset1, int32_t size1,
                                  int32_t offset2, int32_t size2, int32_t bytes,
                                  const char* target) {
  return zvtool::Decompress(Native(archive), offset1, size1, offset2, size2, bytes, Native(target));
}

KORVAN_EXPORT int32_t APitchWaveFile(const char* source, const char* target, float factor) {
  return zvtool::PitchWaveFile(Native(source), Native(target), factor);
}

KORVAN_EXPORT int32_t AReverse(const char* source, const char* target) {
  return zvtool::Reverse(Native(source), Native(target));
}

KORVAN_EXPORT int32_t AMono2Stereo(const char* left, const char* right, const char* target) {
  return zvtool::Mono2Stereo(Native(left), Native(right), Native(target));
}

KORVAN_EXPORT int32_t ARaw2Wav(const char* target, const char* headerSource) {
  return zvtool::Raw2Wav(Native(target), Native(headerSource));
}

KORVAN_EXPORT int32_t AGetBPM(const char* path) { return zvtool::GetBPM(Native(path)); }

KORVAN_EXPORT int32_t AP2W(const char* source, const char* target) {
  return zvtool::P2W(Native(source), Native(target));
}

}  // extern "C"
