// The mouse and drag handlers: what no single element can do. The clip-volume
// popup closes on any press, the drag image starts when a sample is dragged
// out of the archive view or files come in from outside, and a release
// anywhere ends every held action.
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/ShellState.h"

namespace korvan::UniMatrix {

namespace {

constexpr int16_t kLeftButton = 1;

bool ImageShown() { return dragDrop != nullptr && dragDrop->isDrag; }

void UnloadImage() {
  Step([] { dragDrop->Unload(); });
}

// Press inside the archive view of the sample pool; its edges count inside.
bool InArchive(float x, float y) {
  const SamplePoolModule* pool = modules.samplePool;
  if (pool == nullptr) return false;
  const double left = pool->archivLeft, top = pool->archivTop;
  return left <= x && x <= left + pool->archivWidth && top <= y && y <= top + pool->archivHeight;
}

}  // namespace

void HandleMausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex) {
  if (volumeScrollerShown && modules.arranger != nullptr && skinEngine != nullptr) {
    Step([] {
      skinEngine->PopupScroller_HidePopUpScroller(modules.arranger->SAMPLEVOLUME_SCROLL_I);
    });
  }
  mouseDownX = CLng(x);
  mouseDownY = CLng(y);
  mouseIsDown = true;
  // A press on another scene clears the mark too, so that a drag elsewhere
  // starts no drag image.
  Step([&] {
    const bool onPool =
        organizer != nullptr && sceneIndex == organizer->GetSceneIndex(samplePoolScene);
    archivePress = onPool && InArchive(x, y);
  });
}

void HandleMausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                  int32_t sceneIndex) {
  if (ImageShown()) UnloadImage();
  if (modules.drumMatrix != nullptr && modules.drumMatrix->padActive > 0 &&
      modules.drumPads != nullptr) {
    Step([] { modules.drumPads->MakeDrumPassive(modules.drumMatrix->padActive); });
  }
  RecordingStudioModule* studio = modules.recordingStudio;
  if (studio != nullptr) studio->repeat = false;
  if (modules.sampleEditor != nullptr) modules.sampleEditor->Hold = false;
  mouseIsDown = false;
  if (studio != nullptr && (studio->forward || studio->reverse)) {
    studio->forward = studio->reverse = false;
    if (studio->grabPlay && skinEngine != nullptr) {
      Step([&] { skinEngine->SetButtonState(studio->GRABBING_PAUSE_I, "passive", true); });
    }
  }
  if (stepForwardHeld || stepBackHeld) {
    if (playPausedByStep) {
      if (modules.arranger != nullptr) modules.arranger->isPlaying = true;
      playPausedByStep = false;
    }
    stepForwardHeld = stepBackHeld = false;
    barStepCount = 0;
  }
}

void HandleMausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex) {
  if (!archivePress || dragDrop == nullptr) return;
  if (Button == kLeftButton) {
    // The drag starts once the mouse has left the press position on both axes.
    if (dragDrop->isDrag || x == static_cast<float>(mouseDownX) ||
        y == static_cast<float>(mouseDownY)) {
      return;
    }
    Step([] { dragDrop->Load(); });
  } else if (dragDrop->isDrag) {
    UnloadImage();
  }
}

void HandleOLEDragDrop(platform::win::DataObject& data, int32_t& effect, int16_t Button,
                       int16_t Shift, float x, float y, const std::string& scenename,
                       int32_t sceneIndex) {}

void HandleOLEDragOver(platform::win::DataObject& data, int32_t& effect, int16_t Button,
                       int16_t Shift, float x, float y, int16_t state, const std::string& scenename,
                       int32_t sceneIndex) {
  effect = 0;
  if (dragDrop == nullptr) return;
  if (Button == kLeftButton) {
    if (!dragDrop->isDrag) {
      Step([&] { dragDrop->TakeData(data, effect); });
      Step([] { dragDrop->Load(); });
      return;
    }
    Step([] { platformServices->CursorPos(cursorPoint.x, cursorPoint.y); });
    Step([] { dragDrop->MoveDD(cursorPoint.x, cursorPoint.y); });
    Step([] {
      if (bridge != nullptr) bridge->R_UpdateDisplayWindows();
    });
  } else if (dragDrop->isDrag) {
    UnloadImage();
  }
}

}  // namespace korvan::UniMatrix
