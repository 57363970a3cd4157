// A stand-in for the system tools library: its wave input routines under their
// real names. Each call is handed to the listener the test installed, as the
// routine's name.
#include <cstdint>

#include "zvac/Export.h"

namespace {

void (*listener)(const char*) = nullptr;
int32_t answer = 0;

int32_t Recorded(const char* routine) {
  if (listener != nullptr) listener(routine);
  return answer;
}

}  // namespace

extern "C" {

// ---- control of the fake
KORVAN_EXPORT void FakeZvTool_Listen(void (*routineCalled)(const char*)) {
  listener = routineCalled;
}
// What every routine answers.
KORVAN_EXPORT void FakeZvTool_Answer(int32_t status) { answer = status; }

// ---- routines
KORVAN_EXPORT int32_t AStartInput() { return Recorded("AStartInput"); }
KORVAN_EXPORT int32_t AStopInput() { return Recorded("AStopInput"); }

}  // extern "C"
