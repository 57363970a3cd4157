// The facade's one sample editor engine. Start-up makes it available and
// clean-up removes it; it is built on its first use in between, so a process
// that never edits a sample (an export) never builds its graph and buffers.
// The sample editor routines act on it.
#pragma once

#include <cstdint>

#include "editor/SampleEditorEngine.h"

namespace vandrel {

// Makes the engine available from now until DestroySampleEditor, with the
// master tempo of now as its original rate (a second call does nothing). 0.
int32_t CreateSampleEditor();
// Destroys the engine, if built, and forgets it; 0 also when there is none,
// -1 when that fails.
int32_t DestroySampleEditor();
// The engine, built now when it is available and not built yet; null outside
// start-up and clean-up, or when building it failed (reported once).
SampleEditorEngine* SampleEditor();
// The engine when it has been built, else null; builds nothing.
SampleEditorEngine* BuiltSampleEditor();

}  // namespace vandrel
