// The screen follows the engine: the play position with the time and bar
// displays, the bar and wind transport, the jobs of the engine's flags, the
// settings of a mix and the lit effect LEDs of the mixer and the FX studio.
// Every routine runs its steps one by one; a step that fails (a missing part,
// a failing call) is reported and skipped, and the next runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/handlers/ContextPopups.h"
#include "shell/handlers/DragsAndDrops.h"
#include "shell/loop/ScreenJobs.h"
#include "shell/seams/StandIns.h"

namespace korvan {

namespace UniMatrix {

// ---- transport
extern uint32_t nextStepTime;  // millisecond clock at which the next step is due
extern int32_t windStepCount;  // steps of the current wind run with the arrow keys

// Milliseconds from the start of the song to the 1-based bar at the tempo;
// 0 when the tempo or the base tempo is 0 (or the result is no number).
int32_t PlayTimeMilliseconds(double bar, int32_t tempo, double bpmBase);
// The bar display's position suffix of an engine number (a 1-based bar with
// fraction): three blanks and the beat, eighth or sixteenth.
std::string PositionSuffix(double number);

void UpdatePlayPosition();
// The engine draws the display windows of the screen shown.
void UpdateEngineWindows();
// Shows the time at the 1-based bar; 0 for a negative bar, else 1.
int32_t ShowPlayTime(double bar);
void HandleWindKeys(int32_t windElement, int32_t rewindElement);
void StepBarForward();
void StepBarBack();
void WindStep();
void RewindStep();
void ScrollTracksLeft();
void ScrollTracksRight();
void OnBarChanged();
void ShowEngineNumber();

// ---- engine flags
void HandleArrangerClick();
void ClearArrangerSpareFlag();
void CloseClipVolumePopupOnRelease();
void PreviewArchiveSample();
void FollowNewBar();
void FollowNewTrack();
void ShowEngineQuickTip();

// ---- settings of a mix
// Before a mix is saved: its values into the persistence scope of the mix.
void MixPersistenzenSchreiben();
// After a mix was read: its values into the application and the engine.
void ApplyMixValues();

// ---- effect LEDs: the lit effect keys of the mixer and the FX studio, each
// key once (letter case ignored), in the order they were added
extern std::vector<std::string> ledCollMX;
extern std::vector<std::string> ledCollFX;
// After an effect button was pressed: adds its key while the button is
// active, else removes it and darkens the group's LEDs when the group has no
// key left.
void UpdateMixerLeds(int32_t buttonIndex, const std::string& key);
void UpdateFXLeds(int32_t buttonIndex, const std::string& key);
// "NN$%$" and each key followed by "$%$".
std::string LedCollMXToString();
std::string LedCollFXToString();
// Adds the keys of such a text; never removes one.
void LedCollMXFromString(const std::string& text);
void LedCollFXFromString(const std::string& text);

// The variables above back to their start values (tests).
void ResetEngineFollow();

}  // namespace UniMatrix

// The program's main-loop jobs: every job that keeps the screen in step with
// the engine; pacing and the modules' own jobs come from the base.
class EngineJobs : public StandInJobs {
 public:
  void UpdatePlayPosition() override { UniMatrix::UpdatePlayPosition(); }
  void UpdateEngineWindows() override { UniMatrix::UpdateEngineWindows(); }
  void ShowEngineNumber() override { UniMatrix::ShowEngineNumber(); }
  void HandleWindKeys(int32_t windElement, int32_t rewindElement) override {
    UniMatrix::HandleWindKeys(windElement, rewindElement);
  }
  void WindStep() override { UniMatrix::WindStep(); }
  void StepBarForward() override { UniMatrix::StepBarForward(); }
  void RewindStep() override { UniMatrix::RewindStep(); }
  void StepBarBack() override { UniMatrix::StepBarBack(); }
  void HandleArrangerClick() override { UniMatrix::HandleArrangerClick(); }
  void ClearArrangerSpareFlag() override { UniMatrix::ClearArrangerSpareFlag(); }
  void CloseClipVolumePopupOnRelease() override { UniMatrix::CloseClipVolumePopupOnRelease(); }
  void PreviewArchiveSample() override { UniMatrix::PreviewArchiveSample(); }
  void FollowNewBar() override { UniMatrix::FollowNewBar(); }
  void FollowNewTrack() override { UniMatrix::FollowNewTrack(); }
  void ShowEngineQuickTip() override { UniMatrix::ShowEngineQuickTip(); }
  void HandleEngineDrop() override { UniMatrix::HandleEngineDrop(); }
  void HandleEngineDragStart() override { UniMatrix::HandleEngineDragStart(); }
  void MoveDragImage() override { UniMatrix::MoveDragImage(); }
  void PollWebDrops() override { UniMatrix::PollWebDrops(); }
  void ShowClipVolumePopup() override { UniMatrix::ShowClipVolumePopup(); }
  void AutoHideClipVolumePopup() override { UniMatrix::AutoHideClipVolumePopup(); }
  void ShowArchiveContextMenu() override { UniMatrix::ShowArchiveContextMenu(); }
  void CloseClipVolumePopup() override { UniMatrix::CloseClipVolumePopup(); }
  void ApplyMixValues() override { UniMatrix::ApplyMixValues(); }
  std::string LedCollFXToString() override { return UniMatrix::LedCollFXToString(); }
  void SyncHyperPlay() override { UniMatrix::SyncHyperPlay(); }
  void SyncBassPlay() override { UniMatrix::SyncBassPlay(); }
  void SyncNoisePlay() override { UniMatrix::SyncNoisePlay(); }
  void SyncDrumMatrixPlay() override { UniMatrix::SyncDrumMatrixPlay(); }
  void StopMatrixDisplays() override { UniMatrix::StopMatrixDisplays(); }
  void UpdateSampleEditorPlay() override { UniMatrix::UpdateSampleEditorPlay(); }
  void UpdateCDGrab() override { UniMatrix::UpdateCDGrab(); }
  void UpdateRecordingFlash() override { UniMatrix::UpdateRecordingFlash(); }
  void UpdateNoiseRecording() override { UniMatrix::UpdateNoiseRecording(); }
  void AnimateEffectLeds() override { UniMatrix::AnimateEffectLeds(); }
};

}  // namespace korvan
