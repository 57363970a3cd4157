// The engine facade Vandrel as the program binds it: by routine name at run
// time, from the folder of the program's own libraries only. The library is
// opened at the first routine called and each routine looked up at its own
// first call; what cannot be bound makes that call fail, every time, without
// a second lookup.
//
// It also offers the routines the program calls directly, outside the
// bridge's readiness guard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zvac/ZvLibrary.h"

namespace korvan {

struct VandrelRoutines;

class VandrelLibrary {
 public:
  // path: the library file, an absolute path.
  explicit VandrelLibrary(std::string path);
  ~VandrelLibrary();
  VandrelLibrary(const VandrelLibrary&) = delete;
  VandrelLibrary& operator=(const VandrelLibrary&) = delete;

  // The program's library: "libVandrel.so" in the folder of its libraries.
  static VandrelLibrary& Process();
  static std::string DefaultPath();

  zvac::BoundLibrary& Library() { return m_library; }
  // One slot per routine the program binds.
  VandrelRoutines& Routines() { return *m_routines; }

  // ---- the routines called directly; -1 when the routine cannot be bound
  int32_t SetMasterBeatRate(int32_t bpm);
  int32_t GroovePadInMatrixToggle(int32_t pad, int32_t step, int32_t on);
  // The name of the generator's clip at the position comes back in the
  // caller's text as the engine answers texts (see zv_Vandrel).
  int32_t GetMatrixClipName(int32_t kind, double position, std::string& name);
  int32_t GetNoStreamedSamples();
  // The sample editor's rate and the edit sample's start in the edited wave;
  // only once the engine was started (the sample editor exists then).
  int32_t SetEditorSampleRate(int32_t rate);
  int32_t EditSamplePosIs(int32_t position);
  // The routine that long engine operations call to keep the program's
  // windows alive (progress 0 to 100, -1 for none); nullptr for none.
  int32_t SetEventPumpHook(void (*hook)(int32_t progress));

 private:
  zvac::BoundLibrary m_library;
  std::unique_ptr<VandrelRoutines> m_routines;
};

// The direct routines of the program's library.
int32_t SetMasterBeatRate(int32_t bpm);
int32_t GroovePadInMatrixToggle(int32_t pad, int32_t step, int32_t on);
int32_t GetMatrixClipName(int32_t kind, double position, std::string& name);
int32_t GetNoStreamedSamples();
int32_t SetEditorSampleRate(int32_t rate);
int32_t EditSamplePosIs(int32_t position);

}  // namespace korvan
