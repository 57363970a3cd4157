// A plain scene organizer (registry, first loading with the modules' second
// set-up, screen switch) for the shell's tests, and the base of the program's
// main-loop jobs: the loop's pacing and the jobs that the modules carry out
// themselves (drum pads, recording studio, video export), every other job
// empty until a subclass fills it (the program's EngineJobs fills them all).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "shell/loop/MainLoopJobs.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"

namespace korvan {

class StandInOrganizer final : public SceneOrganizer {
 public:
  int32_t GetScenes() override;
  int32_t GetSceneIndex(const std::string& scenename) override;
  // Loads the scene's pictures at its first use and runs the second set-up
  // of the module that owns it.
  void SzeneLaden(int32_t szenenIndex, bool init) override;
  // The scene alone over the main scene ("MAIN" alone).
  int32_t SzenenUmschalten(const std::string& scenename) override;
  // A composite of its own, or with parent -1 the message box shown over the
  // screen's composite or taken away.
  int32_t SceneSwitch(int32_t indexParent, const std::array<int32_t, 10>& children,
                      bool showTheMessage) override;

 private:
  void Show();

  std::set<int32_t> m_loaded;
  SceneComposite m_composite{};  // the scenes shown: parent, then the ten children
};

// Every job empty, but the loop keeps its pace: 20 ms a pass while the song
// plays, 10 ms otherwise.
class StandInJobs : public IMainLoopJobs {
 public:
  void UpdatePlayPosition() override;
  void UpdateEngineWindows() override {}
  void ShowEngineNumber() override {}
  void HandleWindKeys(int32_t windElement, int32_t rewindElement) override {}
  void WindStep() override {}
  void StepBarForward() override {}
  void RewindStep() override {}
  void StepBarBack() override {}
  void HandleEngineDrop() override {}
  void HandleEngineDragStart() override {}
  void MoveDragImage() override {}
  void PollWebDrops() override {}
  void ShowClipVolumePopup() override {}
  void AutoHideClipVolumePopup() override {}
  void ShowArchiveContextMenu() override {}
  void CloseClipVolumePopup() override {}
  void HandleArrangerClick() override {}
  void ClearArrangerSpareFlag() override {}
  void CloseClipVolumePopupOnRelease() override {}
  void PreviewArchiveSample() override {}
  void FollowNewBar() override {}
  void FollowNewTrack() override {}
  void ShowEngineQuickTip() override {}
  void SyncHyperPlay() override {}
  void SyncBassPlay() override {}
  void SyncNoisePlay() override {}
  void SyncDrumMatrixPlay() override {}
  void StopMatrixDisplays() override {}
  void UpdateSampleEditorPlay() override {}
  void UpdateCDGrab() override {}
  void UpdateRecordingFlash() override {}
  void UpdateNoiseRecording() override {}
  void AnimateEffectLeds() override {}
  void CheckDrums() override;
  void WavPlayerOnTimer() override;
  void FillTitleList() override;
  void UpdateVideoProgress() override;
  void ApplyMixValues() override {}
  std::string LedCollFXToString() override { return {}; }
};

}  // namespace korvan
