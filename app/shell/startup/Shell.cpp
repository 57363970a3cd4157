/*
 * Holds the shell's process-wide registries as function-local statics: the ShellParts, the product
 * modules and the routines object. ResetShell returns them and the UniMatrix state to their first
 * values. ShellBridgeHost answers the engine bridge from the UniMatrix globals and the sample
 * collection, giving 0, an empty string or nullptr when the module or collection is absent.
 */
#include "shell/startup/Shell.h"

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "media/allSamples.h"
#include "shell/handlers/ContextPopups.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/ScreenJobs.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan {

// The parts are made on first call. ProgramParts fills them, and ResetShell assigns a fresh
// ShellParts.
ShellParts& Shell() {
  static ShellParts parts;
  return parts;
}

namespace {

// The unique_ptr cell lets ResetShell put a new ProductModules in place. Any reference got from
// Modules() before a reset then refers to the destroyed object.
std::unique_ptr<ProductModules>& ModuleCell() {
  static std::unique_ptr<ProductModules> modules = std::make_unique<ProductModules>();
  return modules;
}

// Each override forwards to the UniMatrix free function of the same name.
class Routines final : public IShellRoutines {
 public:
  void RequestSoundCDCheck() override { UniMatrix::RequestSoundCDCheck(); }
  void InsertCDRetry_Answer(int32_t answer) override { UniMatrix::InsertCDRetry_Answer(answer); }
  void InsertCD_Answer() override { UniMatrix::InsertCD_Answer(); }
  void ScrollTracksLeft() override { UniMatrix::ScrollTracksLeft(); }
  void ScrollTracksRight() override { UniMatrix::ScrollTracksRight(); }
  void OnBarChanged() override { UniMatrix::OnBarChanged(); }
  void ShowGeneratorMatrix() override { UniMatrix::ShowGeneratorMatrix(); }
};

}  // namespace

ProductModules& Modules() { return *ModuleCell(); }

IShellRoutines& StartUpRoutines() {
  static Routines routines;
  return routines;
}

// The UniMatrix globals are nulled before the modules and parts they point into are replaced; then
// each remaining shell area resets its own state.
void ResetShell() {
  UniMatrix::ResetShellState();
  ModuleCell() = std::make_unique<ProductModules>();
  Shell() = ShellParts{};
  UniMatrix::Reset();
  UniMatrix::ResetStartUpState();
  UniMatrix::ResetLoopRest();
  UniMatrix::ResetEngineFollow();
  UniMatrix::ResetDragsAndDrops();
  UniMatrix::ResetContextPopups();
  UniMatrix::ResetScreenJobs();
}

int32_t ShellBridgeHost::GetSceneIndex(const std::string& sceneName) {
  // Without an organizer every scene index is 0.
  return UniMatrix::organizer != nullptr ? UniMatrix::organizer->GetSceneIndex(sceneName) : 0;
}

int32_t ShellBridgeHost::ShowPlayTime(double bar) { return UniMatrix::ShowPlayTime(bar); }

int32_t ShellBridgeHost::TrackWindowIndex() {
  return UniMatrix::modules.arranger != nullptr ? UniMatrix::modules.arranger->TRACKWINDOW_I : 0;
}

std::string ShellBridgeHost::AnimatorScene() { return "ANIMATOR"; }

int32_t ShellBridgeHost::PreviewWindowIndex() {
  return UniMatrix::modules.studio3D != nullptr ? UniMatrix::modules.studio3D->PREVIEWWINDOW_I : 0;
}

int32_t ShellBridgeHost::FullScreenButtonIndex() {
  return UniMatrix::modules.studio3D != nullptr ? UniMatrix::modules.studio3D->FULLSCREEN_I : 0;
}

int32_t ShellBridgeHost::BarDisplayIndex() {
  return UniMatrix::modules.arranger != nullptr ? UniMatrix::modules.arranger->DISPLAY_TAKT_I : 0;
}

bool ShellBridgeHost::PoolInUse() {
  return UniMatrix::organizer != nullptr && UniMatrix::organizer->poolInUse;
}

int32_t ShellBridgeHost::SampleWindowIndex() {
  const SamplePoolModule* pool = UniMatrix::modules.samplePool;
  return pool != nullptr ? pool->SAMPLE_WINDOW_I : 0;
}

int32_t ShellBridgeHost::SamplePoolButtonIndex() {
  return UniMatrix::modules.arranger != nullptr ? UniMatrix::modules.arranger->SAMPLEPOOL_I : 0;
}

int32_t ShellBridgeHost::ShownSampleGroup() {
  const SamplePoolModule* pool = UniMatrix::modules.samplePool;
  return pool != nullptr ? pool->actualGroupNum : 0;
}

// Bounded by rowSlots' size: with 8 slots, 0 to 7 give a record, while 8 or -1 give nullptr.
SampleRecord* ShellBridgeHost::RowSlot(int32_t slot) {
  if (samples == nullptr || slot < 0 || slot >= static_cast<int32_t>(samples->rowSlots.size()))
    return nullptr;
  return &samples->rowSlots[static_cast<size_t>(slot)];
}

SampleRecord* ShellBridgeHost::CatalogueRecord(int32_t index) {
  if (samples == nullptr || index < 0 || index > samples->recordCount) return nullptr;
  return &samples->sampleRecords[static_cast<size_t>(index)];
}

int32_t ShellBridgeHost::CatalogueIndex(const std::string& displayName) {
  // Without a collection this is 0; otherwise it is whatever the name list's Find returns.
  return samples != nullptr ? samples->sampleNames.Find(displayName) : 0;
}

std::string ShellBridgeHost::VideoCompressor() {
  const VideoExportModule* video = UniMatrix::modules.videoExport;
  return video != nullptr ? video->actualCompressor : std::string();
}

int32_t ShellBridgeHost::VideoWidth() {
  const VideoExportModule* video = UniMatrix::modules.videoExport;
  return video != nullptr ? video->userWidth : 0;
}

int32_t ShellBridgeHost::VideoHeight() {
  const VideoExportModule* video = UniMatrix::modules.videoExport;
  return video != nullptr ? video->userHeight : 0;
}

namespace UniMatrix {

void Trace(const std::string& word) {
  // Without debugOn nothing is written. The message is sent as a named step, so a failure there is
  // reported, not thrown on.
  if (!debugOn) return;
  shellstep::Step("trace", [&] { ToolBox().MakeMSG(word, true, true, true, false); });
}

}  // namespace UniMatrix
}  // namespace korvan
