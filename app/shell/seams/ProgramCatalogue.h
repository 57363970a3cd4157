// The program's sample catalogue in the shell: start-up reads it, the event
// handlers ask it for display names and previews, the engine bridge reads its
// records, and it reaches the skin, the sample pool, the preview player and
// the engine bridge through the shell's objects (a missing one makes only
// that call answer its neutral value).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "media/CatalogueNeighbours.h"
#include "shell/seams/AppModules.h"
#include "shell/startup/Shell.h"

namespace korvan {

class AllSamples;

class ProgramCatalogue final : public ISampleCatalogue,
                               public CatalogueModule,
                               public ICatalogueNeighbours,
                               public IPreviewPlayer {
 public:
  // tools: the unpack and resample routines (the tools library's in the
  // program).
  ProgramCatalogue(AllSamples& samples, ISampleTools& tools);
  ProgramCatalogue(const ProgramCatalogue&) = delete;
  ProgramCatalogue& operator=(const ProgramCatalogue&) = delete;
  ~ProgramCatalogue() override;

  AllSamples& Samples() { return m_samples; }

  // Takes the program, library and block file paths of the shell, then reads
  // the catalogue.
  void ReadSampleCatalogue() override;

  // ---- what the handlers ask
  std::optional<std::string> DisplayName(int32_t recordIndex) override;
  void PreviewSample(const std::string& displayName) override;
  int32_t RecordIndex(const std::string& displayName) override;
  int32_t ObjectIndex(const std::string& name) override;
  std::string WavePath(int32_t recordIndex) override;
  void DecompressSample(int32_t recordIndex, const std::string& targetFile) override;
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override;
  std::optional<ClipSource> ClipOf(int32_t recordIndex) override;
  void FillSampleWindow(const std::string& sortWord, int32_t group) override;
  int32_t ArchiveLineCount(int32_t group) override;
  void ClearArchiveLineCounts() override;
  void RenameSampleEntry(const std::string& oldName, const std::string& newName) override;
  void MoveSampleToGroup(const std::string& name, int32_t group) override;
  void DeleteSampleEntry(const std::string& name, bool refresh) override;

  // ---- neighbours of the catalogue
  std::string ApplicationSpecial(const std::string& key) override;
  int32_t SampleWindowWidth() override;
  std::string SampleWindowSpecial(const std::string& key) override;
  int32_t CalcKoordinate(int32_t value, int32_t xResolution) override;
  void FocusSamplePool() override;
  int32_t TempoScrollerValue() override;
  int32_t ShownGroup() override;
  void ChangePool(bool simply) override;
  void HideArchiveAndExplorer() override;
  void ClearArchive() override;
  void CreateArchiveTrack() override;
  void CreateArchiveClip(int32_t slot, int32_t kind, int32_t length, float offset) override;
  void ReplaceText(const std::string& oldText, const std::string& newText) override;
  void DeleteSound(const std::string& name) override;
  void ShowBusy(bool busy) override;
  bool TraceOn() override;
  void Trace(const std::string& line) override;

  // ---- the sample pool's preview player (UniMatrix::pxdPreview)
  void Load() override;
  bool IsPlaying() override;
  void PlayerStart(const std::string& path) override;
  void PlayerStop() override;

 private:
  AllSamples& m_samples;
};

}  // namespace korvan
