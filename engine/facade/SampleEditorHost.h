// The facade's one sample editor engine, built during start-up and removed
// during clean-up; the sample editor routines act on it.
#pragma once

#include <cstdint>

#include "editor/SampleEditorEngine.h"

namespace vandrel {

// Builds the engine once (a second call does nothing). 0, or -1 when that fails.
int32_t CreateSampleEditor();
// Destroys the engine and forgets it; 0 also when there is none, -1 when that fails.
int32_t DestroySampleEditor();
// The engine, or null outside start-up and clean-up.
SampleEditorEngine* SampleEditor();

}  // namespace vandrel
