// The clip-volume popup and the archive view's context menu.
#include "shell/handlers/ContextPopups.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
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
using follow::Machine;
using follow::Skin;
using shellstep::Need;
using shellstep::Step;

uint32_t volumeScrollerShownTime = 0;

namespace {

// Pool groups without an archive menu: the patterns, the backgrounds and the
// 3D objects.
bool GroupWithoutMenu(int32_t group) { return group == 22 || (group >= 25 && group <= 32); }

void HidePopup() {
  Step("popup", [] { Skin().PopupScroller_HidePopUpScroller(Arranger().SAMPLEVOLUME_SCROLL_I); });
}

// The value kept inside 32 bits, a value that is no number as 0.
int32_t Whole(double value) {
  if (!std::isfinite(value)) return 0;
  if (value <= double(INT32_MIN)) return INT32_MIN;
  if (value >= double(INT32_MAX)) return INT32_MAX;
  return CLng(value);
}

}  // namespace

void ShowClipVolumePopup() {
  Step("cursor", [] { platformServices->CursorPos(cursorPoint.x, cursorPoint.y); });
  double volume = 0.0;
  Step("clip volume", [&] { volume = Bridge().R_GetClickedClipVolume(); });
  Step("popup value",
       [&] { Skin().SetScrollerValueSilent(Arranger().SAMPLEVOLUME_SCROLL_I, volume * 1000.0); });
  Step("popup", [] {
    const int32_t left = Whole(double(cursorPoint.x) - screenCenterX - volumeScrollerHalfWidth);
    const int32_t top = Whole(double(cursorPoint.y) - screenCenterY - volumeScrollerHalfHeight);
    Skin().PopupScroller_ShowPopUpScrollerAtPos(Arranger().SAMPLEVOLUME_SCROLL_I, left, top, true,
                                                false);
  });
  volumeScrollerShown = volumeScrollerShownNow = true;
  clipVolumeFlag = 0;
  Step("clock", [] { volumeScrollerShownTime = Machine().Clock(); });
}

void AutoHideClipVolumePopup() {
  bool playing = false;
  Step("playing", [&] { playing = Arranger().isPlaying; });
  if (!playing) return;
  if (platformServices->AsyncKeyState(1) < 0) return;
  uint32_t now = 0;
  Step("clock", [&] { now = Machine().Clock(); });
  // The clock wraps: the difference counts on across it.
  if (uint32_t(now - volumeScrollerShownTime) <= kVolumePopupHideMs) return;
  HidePopup();
}

int32_t ArchiveMenuVariant(const std::string& sampleName) {
  if (sampleName.empty() || catalogue == nullptr) return 1;
  return catalogue->WavePath(catalogue->RecordIndex(sampleName)).empty() ? 1 : 2;
}

void ShowArchiveContextMenu() {
  Step("archive menu", [] {
    SamplePoolModule& pool = Need(modules.samplePool, "sample pool");
    if (GroupWithoutMenu(pool.actualGroupNum)) return;
    sampleNameBuffer.assign(kTextCapacity, ' ');
    Step("sample name", [] { Bridge().R_GetArchiveSampleName(sampleNameBuffer); });
    sampleNameBuffer = ToolBox().TrimNull(sampleNameBuffer);
    int32_t variant = 1;
    Step("catalogue", [&] { variant = ArchiveMenuVariant(sampleNameBuffer); });
    // With the debug output on, the protocol tells that the menu was asked for.
    Trace("ShowArchiveContextMenu " + std::to_string(variant) + " " + sampleNameBuffer);
    Skin().UniversalBefehl("YR_CallContextmenu",
                           EventArgs{std::any(pool.SAMPLE_WINDOW_I), std::any(variant)});
  });
  archiveMenuFlag = 0;
}

void CloseClipVolumePopup() {
  // Run for the archive's close event only once the arranger's is served.
  const bool forArchive = arrangerCloseFlag == 0;
  // The press of a context click pressed and released within one loop pass
  // comes with the popup its release showed: it leaves it shown.
  if (volumeScrollerShown && !volumeScrollerShownNow) {
    HidePopup();
    volumeScrollerShown = false;
  }
  arrangerCloseFlag = 0;
  if (forArchive) archiveCloseFlag = 0;
}

void ResetContextPopups() { volumeScrollerShownTime = 0; }

}  // namespace korvan::UniMatrix
