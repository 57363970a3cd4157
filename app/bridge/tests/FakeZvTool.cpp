// A stand-in for the tools library Zv_Tool: its screen-mode and wave input
// routines under their real names, each call recorded as a line of text, each
// answering 0.
#include <cstdint>
#include <string>
#include <vector>

#include "zvac/Export.h"

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Told the name of every wave input routine called, when a test installed it.
void (*listener)(const char*) = nullptr;

int32_t WaveInput(const char* routine) {
  Calls().push_back(std::string(routine) + "()");
  if (listener != nullptr) listener(routine);
  return 0;
}

int32_t Record(const char* routine, int32_t width, int32_t height, int32_t bitsPerPixel) {
  Calls().push_back(std::string(routine) + "(" + std::to_string(width) + ", " +
                    std::to_string(height) + ", " + std::to_string(bitsPerPixel) + ")");
  return 0;
}

}  // namespace

extern "C" {

// ---- control of the fake
KORVAN_EXPORT void FakeZvTool_Reset() { Calls().clear(); }
KORVAN_EXPORT int32_t FakeZvTool_CallCount() { return static_cast<int32_t>(Calls().size()); }
KORVAN_EXPORT const char* FakeZvTool_Call(int32_t index) {
  return Calls().at(static_cast<size_t>(index)).c_str();
}
KORVAN_EXPORT void FakeZvTool_Listen(void (*routineCalled)(const char*)) {
  listener = routineCalled;
}

// ---- routines
KORVAN_EXPORT int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return Record("AScreenMode", width, height, bitsPerPixel);
}
KORVAN_EXPORT int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return Record("AScreenMode98", width, height, bitsPerPixel);
}
KORVAN_EXPORT int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return Record("AScreenChange", width, height, bitsPerPixel);
}
KORVAN_EXPORT int32_t AStartInput() { return WaveInput("AStartInput"); }
KORVAN_EXPORT int32_t AStopInput() { return WaveInput("AStopInput"); }
KORVAN_EXPORT int32_t AScreenExit() {
  Calls().push_back("AScreenExit()");
  return 0;
}

}  // extern "C"
