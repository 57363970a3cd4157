/*
 * Binds each StepSynth call to a routine of the Wendrak library looked up by name at the call; a
 * routine that is not found makes Do do nothing and SetLength and WriteFile return 0.
 */
#include "screens/generators/StepSynth.h"

#include "foundation/forms/DeclaredRoutines.h"

namespace korvan {

namespace {

constexpr const char* kLibrary = "Wendrak";

class WendrakSynth final : public StepSynth {
 public:
  void Do(const char* routine) override {
    if (auto* fn = DeclaredRoutine<void()>(kLibrary, routine)) fn();
  }
  void Do(const char* routine, int32_t value) override {
    if (auto* fn = DeclaredRoutine<void(int32_t)>(kLibrary, routine)) fn(value);
  }
  void Do(const char* routine, int32_t first, int32_t second) override {
    if (auto* fn = DeclaredRoutine<void(int32_t, int32_t)>(kLibrary, routine)) fn(first, second);
  }
  int32_t SetLength(int32_t bars) override {
    auto* fn = DeclaredRoutine<int32_t(int32_t)>(kLibrary, "fnSetLength");
    return fn != nullptr ? fn(bars) : 0;
  }
  int32_t WriteFile(const std::string& path) override {
    auto* fn = DeclaredRoutine<int32_t(const char*)>(kLibrary, "fnWriteFile");
    return fn != nullptr ? fn(path.c_str()) : 0;
  }
};

}  // namespace

// A function-local static: built at the first call, the same object afterwards.
StepSynth& LibrarySynth() {
  static WendrakSynth synth;
  return synth;
}

}  // namespace korvan
