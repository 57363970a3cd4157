// The jobs the main loop runs in every pass, between the skin engine's pass
// and the next message pump: the engine flags' jobs, the displays that follow
// playback, drags and drops, the clip-volume popup, generator play sync,
// recording and export progress, and the module steps the loop calls. The
// loop decides which job runs; each job does its own work. Tests record the
// order; the program runs every job (EngineJobs).
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class IMainLoopJobs {
 public:
  virtual ~IMainLoopJobs() = default;

  // ---- play position and time display; UpdatePlayPosition paces the loop
  virtual void UpdatePlayPosition() = 0;
  virtual void UpdateEngineWindows() = 0;
  virtual void ShowEngineNumber() = 0;
  virtual void HandleWindKeys(int32_t windElement, int32_t rewindElement) = 0;
  virtual void WindStep() = 0;
  virtual void StepBarForward() = 0;
  virtual void RewindStep() = 0;
  virtual void StepBarBack() = 0;

  // ---- drops and drags
  virtual void HandleEngineDrop() = 0;
  virtual void HandleEngineDragStart() = 0;
  virtual void MoveDragImage() = 0;
  virtual void PollWebDrops() = 0;  // while a dropped address is fetched

  // ---- clip-volume popup and archive menu
  virtual void ShowClipVolumePopup() = 0;
  virtual void AutoHideClipVolumePopup() = 0;
  virtual void ShowArchiveContextMenu() = 0;
  virtual void CloseClipVolumePopup() = 0;

  // ---- engine flags
  virtual void HandleArrangerClick() = 0;
  virtual void ClearArrangerSpareFlag() = 0;
  virtual void CloseClipVolumePopupOnRelease() = 0;
  virtual void PreviewArchiveSample() = 0;
  virtual void FollowNewBar() = 0;
  virtual void FollowNewTrack() = 0;
  virtual void ShowEngineQuickTip() = 0;

  // ---- generators
  virtual void SyncHyperPlay() = 0;
  virtual void SyncBassPlay() = 0;
  virtual void SyncNoisePlay() = 0;
  virtual void SyncDrumMatrixPlay() = 0;
  virtual void StopMatrixDisplays() = 0;

  // ---- recording, grabbing, editor play, effect LEDs
  virtual void UpdateSampleEditorPlay() = 0;
  virtual void UpdateCDGrab() = 0;
  virtual void UpdateRecordingFlash() = 0;
  virtual void UpdateNoiseRecording() = 0;
  virtual void AnimateEffectLeds() = 0;

  // ---- module steps of the loop
  virtual void CheckDrums() = 0;           // the drum pads' keys
  virtual void WavPlayerOnTimer() = 0;     // the recording studio's take player
  virtual void FillTitleList() = 0;        // the recording studio's CD titles
  virtual void UpdateVideoProgress() = 0;  // the video export's counters

  // ---- settings of a loaded mix and the effect LED sets
  virtual void ApplyMixValues() = 0;
  virtual std::string LedCollFXToString() = 0;
};

}  // namespace korvan
