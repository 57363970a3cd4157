/*
 * Adapts the AllSamples store to the shell: it hands its records to handlers and the engine
 * bridge, and serves as the store's neighbour, preview player and tools host. Calls that need the
 * skin engine, shell skin, sample pool, organizer, bridge or preview player reach them through
 * UniMatrix and the shell via With, so a missing object makes only that call return its default
 * (0, empty string or nothing). Index checks sit here, before the store's record array is indexed.
 */
#include "shell/seams/ProgramCatalogue.h"

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "media/allSamples.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using UniMatrix::With;

namespace {

// The sample pool's sample window element and scene.
constexpr const char* kSampleWindow = "SP_SAMPLE_WINDOW";
constexpr const char* kSamplePoolScene = "SAMPLEPOOL";

}  // namespace

// The store keeps pointers back to this object and to tools, so the catalogue must outlive any
// store call that uses them.
ProgramCatalogue::ProgramCatalogue(AllSamples& samples, ISampleTools& tools) : m_samples(samples) {
  m_samples.SetNeighbours(this);
  m_samples.SetPreviewPlayer(this);
  m_samples.SetSampleTools(&tools);
}

// Clears the three back-pointers so the store, which may outlive this object, holds none that
// dangle.
ProgramCatalogue::~ProgramCatalogue() {
  m_samples.SetNeighbours(nullptr);
  m_samples.SetPreviewPlayer(nullptr);
  m_samples.SetSampleTools(nullptr);
}

// The paths must be copied before ReadInfFile, which reads with them.
void ProgramCatalogue::ReadSampleCatalogue() {
  m_samples.appPath = UniMatrix::appPath;
  m_samples.pxdPath = UniMatrix::pxdFolder;
  m_samples.sampleBlockFile = UniMatrix::sampleBlockFile;
  m_samples.ReadInfFile();
}

// Accepts indexes 0 through recordCount inclusive; anything outside gives nullopt instead of
// reading past the records.
std::optional<std::string> ProgramCatalogue::DisplayName(int32_t recordIndex) {
  if (recordIndex < 0 || recordIndex > m_samples.recordCount) return std::nullopt;
  return m_samples.sampleRecords[static_cast<size_t>(recordIndex)].displayName;
}

// Both lookups return whatever Find reports for a name it does not hold.
int32_t ProgramCatalogue::RecordIndex(const std::string& displayName) {
  return m_samples.sampleNames.Find(displayName);
}

int32_t ProgramCatalogue::ObjectIndex(const std::string& name) {
  return m_samples.objectNames.Find(name);
}

// Same range as DisplayName; an index outside it gives an empty path.
std::string ProgramCatalogue::WavePath(int32_t recordIndex) {
  if (recordIndex < 0 || recordIndex > m_samples.recordCount) return {};
  return m_samples.sampleRecords[static_cast<size_t>(recordIndex)].wavePath;
}

// Record 0 and indexes beyond recordCount are ignored without a call to the store.
void ProgramCatalogue::DecompressSample(int32_t recordIndex, const std::string& targetFile) {
  if (recordIndex < 1 || recordIndex > m_samples.recordCount) return;
  m_samples.DecompressSample(recordIndex, targetFile);
}

int32_t ProgramCatalogue::InsertSample(const std::string& path, bool refresh,
                                       const std::string& name, int32_t group) {
  return m_samples.InsertSample(path, refresh, name, group);
}

// For example, recordIndex 3 with recordCount 5 passes the range test but still gives nullopt when
// that record's index field is 0.
std::optional<CatalogueModule::ClipSource> ProgramCatalogue::ClipOf(int32_t recordIndex) {
  // Removed entries (index 0) and the empty record make no clip.
  if (recordIndex < 1 || recordIndex > m_samples.recordCount) return std::nullopt;
  const CatalogueRecord& r = m_samples.sampleRecords[static_cast<size_t>(recordIndex)];
  if (r.index == 0) return std::nullopt;
  return ClipSource{r.displayName, r.wavePath, r.sampleLength, r.group};
}

void ProgramCatalogue::FillSampleWindow(const std::string& sortWord, int32_t group) {
  m_samples.FillSampleWindow(sortWord, group);
}

// Only groups 1 to 32 are read, and the group number indexes groupTrackCount directly; any other
// group answers 0.
int32_t ProgramCatalogue::ArchiveLineCount(int32_t group) {
  if (group < 1 || group > 32) return 0;
  return m_samples.groupTrackCount[static_cast<size_t>(group)];
}

// Zeroes every slot of groupTrackCount, including those outside 1 to 32.
void ProgramCatalogue::ClearArchiveLineCounts() { m_samples.groupTrackCount.fill(0); }

void ProgramCatalogue::RenameSampleEntry(const std::string& oldName, const std::string& newName) {
  m_samples.RenameSampleEntry(oldName, newName);
}

void ProgramCatalogue::MoveSampleToGroup(const std::string& name, int32_t group) {
  m_samples.MoveSampleToGroup(name, group);
}

void ProgramCatalogue::DeleteSampleEntry(const std::string& name, bool refresh) {
  m_samples.DeleteSampleEntry(name, refresh);
}

void ProgramCatalogue::PreviewSample(const std::string& displayName) {
  m_samples.PreviewSample(displayName);
}

std::string ProgramCatalogue::ApplicationSpecial(const std::string& key) {
  return With(UniMatrix::skinEngine, std::string(),
              [&](ISkinEngine& skin) { return skin.GetApplicationSpecialValue(key); });
}

// The element index is looked up by name on each call, so a skin reload is followed.
int32_t ProgramCatalogue::SampleWindowWidth() {
  return With(UniMatrix::skinEngine, 0, [](ISkinEngine& skin) {
    return skin.GetElemetWidth(skin.GetElementIndex(kSampleWindow));
  });
}

std::string ProgramCatalogue::SampleWindowSpecial(const std::string& key) {
  return With(UniMatrix::skinEngine, std::string(), [&](ISkinEngine& skin) {
    return skin.GetElemetSpecial(skin.GetElementIndex(kSampleWindow), key);
  });
}

int32_t ProgramCatalogue::CalcKoordinate(int32_t value, int32_t xResolution) {
  return With(UniMatrix::skinEngine, 0,
              [&](ISkinEngine& skin) { return skin.CalcKoordinate(value, xResolution); });
}

// Gives focus by scene index through the engine's generic command, passing the index as the single
// std::any argument.
void ProgramCatalogue::FocusSamplePool() {
  With(UniMatrix::skinEngine, [](ISkinEngine& skin) {
    const int32_t scene = skin.GetSceneIndex(kSamplePoolScene);
    skin.UniversalBefehl("YR_SetFocus", EventArgs{std::any(scene)});
  });
}

// Needs two objects: without the arranger or the shell skin it answers 0. The scroller read is the
// arranger's PITCH_SCROLL_I.
int32_t ProgramCatalogue::TempoScrollerValue() {
  ArrangerModule* arranger = UniMatrix::modules.arranger;
  if (arranger == nullptr) return 0;
  return With(Shell().skin, 0,
              [&](IShellSkin& skin) { return skin.GetScrollerValue(arranger->PITCH_SCROLL_I); });
}

int32_t ProgramCatalogue::ShownGroup() {
  return With(UniMatrix::modules.samplePool, 0,
              [](SamplePoolModule& pool) { return pool.actualGroupNum; });
}

// Without an organizer the pool is told an empty scene name.
void ProgramCatalogue::ChangePool(bool simply) {
  const std::string scene =
      UniMatrix::organizer != nullptr ? UniMatrix::organizer->actualScene : std::string();
  With(UniMatrix::modules.samplePool,
       [&](SamplePoolModule& pool) { pool.ChangePool(scene, simply); });
}

// Each panel is hidden only when its flag says it is shown.
void ProgramCatalogue::HideArchiveAndExplorer() {
  With(UniMatrix::modules.samplePool, [](SamplePoolModule& pool) {
    if (pool.archivDa) pool.HideArchiv();
    if (pool.explorerDa) pool.HideExplorer();
  });
}

void ProgramCatalogue::ClearArchive() {
  With(UniMatrix::bridge, [](zv_Vandrel& bridge) { bridge.R_ClearArchive(); });
}

void ProgramCatalogue::CreateArchiveTrack() {
  With(UniMatrix::bridge, [](zv_Vandrel& bridge) { bridge.R_CreateArchiveTrack(); });
}

void ProgramCatalogue::CreateArchiveClip(int32_t slot, int32_t kind, int32_t length, float offset) {
  // Each clip gets the length argument as the fill computed it: -1 (the
  // slot's own clip length) is not overwritten by the first clip's.
  With(UniMatrix::bridge, [&](zv_Vandrel& bridge) {
    int32_t bars = length;
    bridge.R_CreateArchiveClip(slot, kind, bars, offset);
  });
}

// The bridge receives the local copies, so nothing it does to them reaches the caller's strings;
// DeleteSound does the same.
void ProgramCatalogue::ReplaceText(const std::string& oldText, const std::string& newText) {
  With(UniMatrix::bridge, [&](zv_Vandrel& bridge) {
    std::string from = oldText;
    std::string to = newText;
    bridge.R_ReplaceText(from, to);
  });
}

void ProgramCatalogue::DeleteSound(const std::string& name) {
  With(UniMatrix::bridge, [&](zv_Vandrel& bridge) {
    std::string sound = name;
    bridge.R_DeleteSound(sound);
  });
}

// Busy shows ZeigeUhr, otherwise ZeigeZeiger; both go through UniMatrix::Step.
void ProgramCatalogue::ShowBusy(bool busy) {
  UniMatrix::Step([&] { busy ? ToolBox().ZeigeUhr() : ToolBox().ZeigeZeiger(); });
}

bool ProgramCatalogue::TraceOn() { return UniMatrix::debugOn; }

// Each line is sent through MakeMSG only; TraceOn says whether callers should send any.
void ProgramCatalogue::Trace(const std::string& line) {
  UniMatrix::Step([&] { ToolBox().MakeMSG(line, true, true, true, false); });
}

void ProgramCatalogue::Load() {
  With(UniMatrix::pxdPreview, [](PreviewPlayer& player) { player.Load(); });
}

// False when no preview player exists, so callers need not check for it.
bool ProgramCatalogue::IsPlaying() {
  return UniMatrix::pxdPreview != nullptr && UniMatrix::pxdPreview->imPlaying;
}

void ProgramCatalogue::PlayerStart(const std::string& path) {
  With(UniMatrix::pxdPreview, [&](PreviewPlayer& player) { player.PlayerStart(path); });
}

void ProgramCatalogue::PlayerStop() {
  With(UniMatrix::pxdPreview, [](PreviewPlayer& player) { player.PlayerStop(); });
}

}  // namespace korvan
