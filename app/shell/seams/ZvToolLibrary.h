// The system tools library Zv_Tool as the shell binds it: by routine name at
// the first call, from the folder of the program's own libraries only. A
// library or routine that cannot be bound makes only that call fail (the
// binder reports it once).
#pragma once

#include <cstdint>
#include <string>

#include "zvac/ZvLibrary.h"

namespace korvan {

class ZvToolLibrary {
 public:
  // path: the library file, an absolute path.
  explicit ZvToolLibrary(std::string path);
  ZvToolLibrary(const ZvToolLibrary&) = delete;
  ZvToolLibrary& operator=(const ZvToolLibrary&) = delete;

  // The program's library: "libZv_Tool.so" in the folder of its libraries.
  static ZvToolLibrary& Process();

  // Opens the wave input (mono, 16-bit, 44100 Hz) and starts it; -1 when the
  // device cannot be opened or the routine cannot be called.
  int32_t AStartInput();
  // Stops and closes the wave input; -1 when it was not started or the
  // routine cannot be called.
  int32_t AStopInput();
  // Collects the filled input buffers and updates the input peak; -1 when
  // the routine cannot be called.
  int32_t AUpdateRecordTime(float correction);
  // The last input peak, 0 to 32768; 0 when the routine cannot be called.
  int32_t AGetInputPeek();
  // Reads (flags bit 0 clear) or sets an output line's volume, 0 to 65535
  // per channel; see the library for the flags. Without the routine the
  // values stay as they are. Always 0.
  int32_t AMixerVol(int32_t& left, int32_t& right, int32_t flags);
  // Free megabytes on the disk of the folder; 0 when it cannot be asked.
  int32_t AGetDiskFreeSpace(const std::string& folder);
  // Creates the take file with an empty WAV header; collected input is
  // appended from now on (limit: bytes, 0 none). 0; -1 when the file cannot
  // be made or the routine cannot be called.
  int32_t AStartRecord(const std::string& path, int32_t limit);
  // Completes the take's header and closes it; -1 when a write failed or the
  // routine cannot be called.
  int32_t AStopRecord();
  // Reads or sets a recording level (0 to 65535; see the library for the
  // flags); 0 when the routine cannot be called.
  int32_t AMixerInput(int32_t level, int32_t flags);
  // Selects the recording source whose name begins with the text; 0 when
  // none does or the routine cannot be called.
  int32_t ASelectInput2(const std::string& name);
  // Resamples the WAV into the target, reading factor source samples per
  // written one; -1 when the routine cannot be called.
  int32_t APitchWaveFile(const std::string& source, const std::string& target, float factor);

 private:
  zvac::BoundLibrary m_library;
  zvac::BoundRoutine<int32_t()> m_startInput{"AStartInput"};
  zvac::BoundRoutine<int32_t()> m_stopInput{"AStopInput"};
  zvac::BoundRoutine<int32_t(float)> m_updateRecordTime{"AUpdateRecordTime"};
  zvac::BoundRoutine<int32_t()> m_inputPeek{"AGetInputPeek"};
  zvac::BoundRoutine<int32_t(int32_t*, int32_t*, int32_t)> m_mixerVol{"AMixerVol"};
  zvac::BoundRoutine<int32_t(const char*)> m_diskFreeSpace{"AGetDiskFreeSpace"};
  zvac::BoundRoutine<int32_t(const char*, int32_t)> m_startRecord{"AStartRecord"};
  zvac::BoundRoutine<int32_t()> m_stopRecord{"AStopRecord"};
  zvac::BoundRoutine<int32_t(int32_t, int32_t)> m_mixerInput{"AMixerInput"};
  zvac::BoundRoutine<int32_t(const char*)> m_selectInput2{"ASelectInput2"};
  zvac::BoundRoutine<int32_t(const char*, const char*, float)> m_pitchWaveFile{"APitchWaveFile"};
};

}  // namespace korvan
