// Samples dragged out of the engine's archive view: the drag image that
// follows the mouse, and the drop that hands the sample to the scene under
// the drop point or, when no scene takes it, to the arranger view as a clip.
#pragma once

#include <cstdint>
#include <string>

#include "shell/StartUpState.h"

namespace korvan::UniMatrix {

extern Point dragCurrentPoint;  // the mouse as the drag-start job read it
extern bool dragImageShown;     // the drag form shows its image (set by the form)
extern int32_t dragResult;      // the engine's answer to the last clip drop; above 1: refused
extern bool dropTaken;          // the last drop needs no clip in the engine

// Main-loop jobs: while the drag flag is set, while the drag image is shown,
// and in a pass in which the drop flag is set.
void HandleEngineDragStart();
void MoveDragImage();
void HandleEngineDrop();

// Delivers a dropped sample to the scene under the screen point; the name is
// cut at its first NUL character.
void DispatchArchiveDrop(int32_t x, int32_t y, std::string& sampleName);
// The point lies strictly inside the main screen's FXSTUDIO button.
bool IsOnFxStudioButton(int32_t x, int32_t y);

// Imports one file dropped from outside: a 44100 Hz PCM wave becomes a sample
// of group 12 and a clip at the mouse in the arranger view. Web addresses and
// MP3 files are not imported yet; anything else is ignored.
void DropFileIntoArranger(std::string& path);

// The text key of the message for a clip the engine refused, by the group
// the sample pool shows; empty for no message.
std::string RefusedDropTextKey(int32_t poolGroup);

// The variables above back to their start values (tests).
void ResetDragsAndDrops();

}  // namespace korvan::UniMatrix
