// The jobs of the engine's flags: clicks and presses in the arranger and
// archive views, the archive preview, the view's first bar and track, and the
// engine's quick tips. Every job clears its flag last, whatever went before.
#include <cstdint>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/FollowParts.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using follow::Arranger;
using follow::Bridge;
using follow::kTextCapacity;
using follow::Skin;
using shellstep::Need;
using shellstep::Step;

namespace {

// Bars and tracks beyond these are no first bar or track of the view.
constexpr int32_t kMaxFirstBar = 1000;
constexpr int32_t kMaxFirstTrack = 100;

void HideVolumePopup() {
  Step("popup", [] { Skin().PopupScroller_HidePopUpScroller(Arranger().SAMPLEVOLUME_SCROLL_I); });
}

bool TransportRuns() { return windKeyHeld || stepForwardHeld || rewindKeyHeld || stepBackHeld; }

// A click in the arranger view lands on the generator screens' own
// elements, as a left click at the pointer.
void ForwardClickToScene() {
  const std::string scene = Need(organizer, "scene organizer").actualScene;
  if (!EqualsText(scene, "DRUMMATRIX") && !EqualsText(scene, "HYPERGENERATOR") &&
      !EqualsText(scene, "BASSGENERATOR")) {
    return;
  }
  platformServices->CursorPos(cursorPoint.x, cursorPoint.y);
  const int32_t index = organizer->GetSceneIndex(scene);
  const float x = float(int64_t(cursorPoint.x) - Skin().SceneScreenLeft(index));
  const float y = float(int64_t(cursorPoint.y) - Skin().SceneScreenTop(index));
  HandleMausDown(1, 0, x, y, scene, index);
  HandleMausUp(1, 0, x, y, scene, index);
}

}  // namespace

void HandleArrangerClick() {
  // The press of a context click that was pressed and released within one
  // loop pass comes with the popup its release showed: it leaves it shown.
  if (volumeScrollerShown && !volumeScrollerShownNow) {
    HideVolumePopup();
    volumeScrollerShown = false;
  } else {
    Step("click", [] { ForwardClickToScene(); });
  }
  arrangerClickFlag = 0;
}

void ClearArrangerSpareFlag() { arrangerSpareFlag = 0; }

void CloseClipVolumePopupOnRelease() {
  if (volumeScrollerShown) HideVolumePopup();
  volumeScrollerShown = false;
  archiveReleaseFlag = 0;
}

void PreviewArchiveSample() {
  sampleNameBuffer.assign(kTextCapacity, ' ');
  Step("sample name", [] {
    Bridge().R_GetArchiveSampleName(sampleNameBuffer);
    sampleNameBuffer = ToolBox().TrimNull(sampleNameBuffer);
  });
  Step("preview", [] { Need(catalogue, "sample catalogue").PreviewSample(sampleNameBuffer); });
  // A press on an archive clip may have shown the drag image.
  Step("drag image", [] { Need(dragDrop, "drag form").Unload(); });
  archivePreviewFlag = 0;
}

void FollowNewBar() {
  // Unless the engine answers, the first bar stays.
  int32_t bar = firstVisibleBar;
  int32_t track = 0;
  Step("positions", [&] { Bridge().R_GetNewPositions(bar, track); });
  if (debugOn) {
    Trace("R_GetNewPositions: (bar) " + std::to_string(bar) + " (track) " + std::to_string(track));
  }
  Step("first bar", [&] {
    if (Arranger().ichScrolleHorizontal || TransportRuns()) return;
    if (bar != firstVisibleBar && bar <= kMaxFirstBar) firstVisibleBar = bar < 0 ? 0 : bar;
  });
  newBarFlag = 0;
}

void FollowNewTrack() {
  int32_t bar = 0;
  int32_t track = modules.mixer != nullptr ? modules.mixer->mixerOffset : 0;
  Step("positions", [&] { Bridge().R_GetNewPositions(bar, track); });
  if (debugOn) Trace("newTrackFlag: " + std::to_string(track));
  Step("first track", [&] {
    if (Arranger().ichScrolleVertical) return;
    MixerModule& mixer = Need(modules.mixer, "mixer");
    if (track == mixer.mixerOffset || track > kMaxFirstTrack) return;
    const int32_t first = track < 0 ? 0 : track;
    Arranger().vertScrollVal = double(first);
    mixer.mixerOffset = first;
  });
  newTrackFlag = 0;
}

void ShowEngineQuickTip() {
  if (!quickTipsOn) {
    quickTippFlag = 0;
    return;
  }
  if (quickTippFlag == 1) {
    std::string text(kTextCapacity, ' ');
    int32_t x = 0;
    int32_t y = 0;
    Step("quick tip", [&] {
      Bridge().R_GetQuickTippInfo(x, y, text);
      text = ToolBox().TrimNull(text);
    });
    if (debugOn) Trace(text);
    Step("text key", [&] {
      if (EqualsText(Left(text, 2), "Q_")) text = Skin().GetKonstante(text);
    });
    Step("show", [&] { Skin().FreeQuicktip_Show(text, x, y); });
  } else if (quickTippFlag == -1) {
    Step("hide", [] { Skin().FreeQuicktip_Hide(); });
  }
  quickTippFlag = 0;
}

}  // namespace korvan::UniMatrix
