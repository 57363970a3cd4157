// The step synthesizer library as the analog synthesizer screen reaches it:
// its flat routines by name. The program's is the helper library "Wendrak",
// bound at the first call of each routine; tests install their own.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class StepSynth {
 public:
  virtual ~StepSynth() = default;
  // Routines without a result, with none, one or two arguments.
  virtual void Do(const char* routine) = 0;
  virtual void Do(const char* routine, int32_t value) = 0;
  virtual void Do(const char* routine, int32_t first, int32_t second) = 0;
  // fnSetLength: the loop length in ms; 0 when the routine is not there.
  virtual int32_t SetLength(int32_t bars) = 0;
  // fnWriteFile: -1 when the recording was written.
  virtual int32_t WriteFile(const std::string& path) = 0;
};

// The program's synthesizer, through the library's routines.
StepSynth& LibrarySynth();

}  // namespace korvan
