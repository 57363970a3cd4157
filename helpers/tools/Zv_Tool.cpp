// The tools library's exported routines. Paths cross as 8-bit Windows-1252
// texts and are taken as the file system's own ("\" as "/", letter case
// resolved where the written case does not exist).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/Downloads.h"
#include "tools/MixerLines.h"
#include "tools/Mp3Blocks.h"
#include "tools/Mp3Conversions.h"
#include "tools/NativePath.h"
#include "tools/ScreenModes.h"
#include "tools/SoundInput.h"
#include "tools/SystemQueries.h"
#include "tools/UninstallList.h"
#include "tools/WaveUtilities.h"
#include "zvac/Export.h"
#include "zvac/texts/ZvCp1252.h"

extern "C" {

// The wrappers turn each path into a native one with NativePath and pass the numbers and the
// answer through unchanged.
KORVAN_EXPORT int32_t ADecompress(const char* archive, int32_t offset1, int32_t size1,
                                  int32_t offset2, int32_t size2, int32_t bytes,
                                  const char* target) {
  // The answer is Decompress's own: 1 on success and for an empty target, −1 on failure.
  return zvtool::Decompress(zvtool::NativePath(archive), offset1, size1, offset2, size2, bytes,
                            zvtool::NativePath(target));
}

KORVAN_EXPORT int32_t APitchWaveFile(const char* source, const char* target, float factor) {
  return zvtool::PitchWaveFile(zvtool::NativePath(source), zvtool::NativePath(target), factor);
}

KORVAN_EXPORT int32_t AReverse(const char* source, const char* target) {
  // AReverse and ARaw2Wav answer −1 on success, as the routines they call do.
  return zvtool::Reverse(zvtool::NativePath(source), zvtool::NativePath(target));
}

KORVAN_EXPORT int32_t AMono2Stereo(const char* left, const char* right, const char* target) {
  return zvtool::Mono2Stereo(zvtool::NativePath(left), zvtool::NativePath(right),
                             zvtool::NativePath(target));
}

KORVAN_EXPORT int32_t ARaw2Wav(const char* target, const char* headerSource) {
  return zvtool::Raw2Wav(zvtool::NativePath(target), zvtool::NativePath(headerSource));
}

KORVAN_EXPORT int32_t AGetBPM(const char* path) { return zvtool::GetBPM(zvtool::NativePath(path)); }

KORVAN_EXPORT int32_t AP2W(const char* source, const char* target) {
  return zvtool::P2W(zvtool::NativePath(source), zvtool::NativePath(target));
}

// ---- sound input, recording and mixer lines

KORVAN_EXPORT int32_t AStartInput() { return zvtool::ProcessSoundInput().StartInput(); }
KORVAN_EXPORT int32_t AStopInput() { return zvtool::ProcessSoundInput().StopInput(); }
KORVAN_EXPORT int32_t AUpdateRecordTime(float correction) {
  return zvtool::ProcessSoundInput().UpdateRecordTime(correction);
}
// The same update as AUpdateRecordTime, with a correction of 0.
KORVAN_EXPORT int32_t AUpdateRecord() { return zvtool::ProcessSoundInput().UpdateRecordTime(0.0f); }
KORVAN_EXPORT int32_t AGetInputPeek() { return zvtool::ProcessSoundInput().InputPeak(); }
KORVAN_EXPORT int32_t AStartRecord(const char* path, int32_t limit) {
  // A null path answers −1 without touching the recording.
  return path != nullptr ? zvtool::ProcessSoundInput().StartRecord(zvtool::NativePath(path), limit)
                         : -1;
}
KORVAN_EXPORT int32_t AStopRecord() { return zvtool::ProcessSoundInput().StopRecord(); }

KORVAN_EXPORT int32_t AMixerVol(int32_t* left, int32_t* right, int32_t flags) {
  return zvtool::MixerVolume(left, right, flags);
}
KORVAN_EXPORT int32_t AMixerInput(int32_t level, int32_t flags) {
  return zvtool::MixerInput(level, flags);
}
KORVAN_EXPORT int32_t ASelectInput(int32_t source) { return zvtool::SelectInput(source); }
KORVAN_EXPORT int32_t ASelectInput2(const char* name) {
  // The input name is only converted from Windows-1252 to UTF-8, not treated as a path; a null
  // name answers 0.
  return name != nullptr ? zvtool::SelectInput2(zvac::Cp1252ToUtf8(name).c_str()) : 0;
}

// ---- screen modes (the display itself is left alone)

KORVAN_EXPORT int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  // The three mode routines pass the same width, height and depth to different methods of what
  // ProcessScreenModes returns.
  return zvtool::ProcessScreenModes().SetMode(width, height, bitsPerPixel);
}
KORVAN_EXPORT int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return zvtool::ProcessScreenModes().SetMode98(width, height, bitsPerPixel);
}
KORVAN_EXPORT int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return zvtool::ProcessScreenModes().ChangeMode(width, height, bitsPerPixel);
}
KORVAN_EXPORT int32_t AScreenExit() { return zvtool::ProcessScreenModes().ExitMode(); }

// ---- system queries

KORVAN_EXPORT int32_t AGetDiskFreeSpace(const char* path) {
  return zvtool::GetDiskFreeSpace(zvtool::NativePath(path));
}

// drive is passed on unchecked; GetSize answers 0 outside 0 to 25.
KORVAN_EXPORT int32_t AGetSize(int32_t drive) { return zvtool::GetSize(drive); }

KORVAN_EXPORT int32_t AGetMutex(const char* name) {
  // A mutex name is text, not a path: only its code page changes, and a null name answers 0.
  return name != nullptr ? zvtool::GetMutex(zvac::Cp1252ToUtf8(name)) : 0;
}

KORVAN_EXPORT int32_t AGetVersion(const char* path) {
  return zvtool::GetVersion(zvtool::NativePath(path));
}

KORVAN_EXPORT int32_t AExpandFileCopy(const char* source, const char* destination) {
  return zvtool::ExpandFileCopy(zvtool::NativePath(source), zvtool::NativePath(destination));
}

// ---- conversions through the outside libraries

KORVAN_EXPORT int32_t AMP3_to_WAV(const char* a, const char* b) {
  // These two pass their texts on unconverted, together with what ProcessFolders returns.
  return zvtool::Mp3ToWav(zvtool::ProcessFolders(), a, b);
}
KORVAN_EXPORT int32_t AWAV_to_MP3(const char* a, const char* b, const char* c, int32_t d) {
  return zvtool::WavToMp3(zvtool::ProcessFolders(), a, b, c, d);
}

// The MP3 block stream: 0 on success, 1 on failure.
KORVAN_EXPORT int32_t AOpenMP3Block(const char* path, int32_t leadIn) {
  // A null path answers 1, as a failed open does.
  return path != nullptr ? zvtool::ProcessMp3Blocks().Open(zvtool::NativePath(path), leadIn) : 1;
}
KORVAN_EXPORT int32_t AReadMenge(const char* path, int32_t bytes) {
  return path != nullptr ? zvtool::ProcessMp3Blocks().Read(zvtool::NativePath(path), bytes) : 1;
}
KORVAN_EXPORT int32_t ACloseMP3Block() { return zvtool::ProcessMp3Blocks().Close(); }

// Starts the download of the URL into the file. 1.
KORVAN_EXPORT int32_t ADownload(const char* url, const char* path) {
  // Null arguments still reach Start, as empty texts, so the answer is whatever Start gives.
  if (url == nullptr || path == nullptr) return zvtool::ProcessDownloader().Start("", "");
  // The URL is only converted to UTF-8; only the target becomes a native path.
  return zvtool::ProcessDownloader().Start(zvac::Cp1252ToUtf8(url), zvtool::NativePath(path));
}
// Waits for the download: 1 when the file came, 0 when it failed.
KORVAN_EXPORT int32_t ADownloadEnde() { return zvtool::ProcessDownloader().Finish(); }

// The list of installed programs: 0 on success, 1 on failure.
KORVAN_EXPORT int32_t ARegUnIn(const char* command, const char* displayName, const char* key) {
  // Any null text answers 1 before the list is touched.
  if (command == nullptr || displayName == nullptr || key == nullptr) return 1;
  return zvtool::RegUnIn(zvac::Cp1252ToUtf8(command), zvac::Cp1252ToUtf8(displayName),
                         zvac::Cp1252ToUtf8(key));
}
KORVAN_EXPORT int32_t ARegDelete(const char* key) {
  return key != nullptr ? zvtool::RegDelete(zvac::Cp1252ToUtf8(key)) : 1;
}

// No DirectX on this system.
KORVAN_EXPORT int32_t AGetDX() { return 0; }

// Swaps n bytes between a and b; the address behind b's swapped bytes, or -1.
KORVAN_EXPORT intptr_t AMemEx(uint8_t* a, uint8_t* b, int32_t n) {
  // Null pointers and counts of 0 or less answer −1 with nothing swapped.
  if (a == nullptr || b == nullptr || n <= 0) return -1;
  for (int32_t i = 0; i < n; ++i) std::swap(a[i], b[i]);
  // For n = 4 the answer is b + 4, the first byte after the swapped range in b.
  return reinterpret_cast<intptr_t>(b + n);
}

// ---- routines that do nothing, kept for their callers

KORVAN_EXPORT int32_t ALameConvert() { return 1; }
KORVAN_EXPORT int32_t ATest() { return 1; }
KORVAN_EXPORT int32_t ATest2(int32_t) { return 1; }
KORVAN_EXPORT int32_t ABSTR(int32_t, int32_t, int32_t) { return 1; }
KORVAN_EXPORT int32_t TestProgramm() {
  // TestProgramm fills a 64 KiB block with 0 to 255 over and over, drops it and answers 0.
  std::vector<uint8_t> block(64 * 1024);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
  return 0;
}

}  // extern "C"
