// allSamples: the program's sample catalogue module. It reads the catalogue at
// start-up, keeps the sort indexes, inserts new samples, fills the sample
// window of the sample pool, renames, moves and deletes entries, and unpacks
// and previews samples of the sample block file. One instance serves the
// program (TheSamples()); tests make their own.
#pragma once

#include "media/CatalogueNeighbours.h"
#include "media/catalogue/SampleCatalogue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace korvan {

class AllSamples : public SampleCatalogue {
 public:
  AllSamples();
  AllSamples(const AllSamples&) = delete;
  AllSamples& operator=(const AllSamples&) = delete;

  // ---- set by the shell before ReadInfFile
  std::string pxdPath;          // sample library folder, ending in "/"
  std::string appPath;          // program folder, ending in "/"
  std::string sampleBlockFile;  // full path of the sample block file
  void SetNeighbours(ICatalogueNeighbours* neighbours);
  void SetPreviewPlayer(IPreviewPlayer* player);
  void SetSampleTools(ISampleTools* tools);

  // ---- catalogue and insert numbering
  int32_t lastInsertNumber = 0;
  int32_t insertBaseNumber = 0;

  // ---- sample window
  int32_t windowBeats = 0;
  float slotGap = 0;
  float slotMargin = 0;
  std::array<CatalogueRecord, 11> rowSlots{};
  std::array<int32_t, kGroupCount> groupTrackCount{};

  bool previewLoaded = false;

  // Reads the catalogue, removes entries whose wave file is gone, builds and
  // sorts the indexes, scans the mix and pattern folders and takes the sample
  // window's geometry.
  void ReadInfFile();

  // Inserts a wave file (group 0 means 12); the new position, 0 when the file
  // is missing or holds 3000 data bytes or fewer. With refresh: re-sorts,
  // refreshes the pool when it shows the group, writes the catalogue file.
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group);

  // Length in beats of a wave file; nullopt when InsertSample would refuse it.
  static std::optional<float> MeasureWave(const std::string& path);

  // ---- edits (only entries with a wave file of their own)
  void RenameSampleEntry(const std::string& oldName, const std::string& newName);
  void MoveSampleToGroup(const std::string& name, int32_t group);
  void DeleteSampleEntry(const std::string& name, bool refresh);

  // ---- sample window
  void FillSampleWindow(const std::string& sortWord, int32_t group);

  // ---- block-file samples
  void DecompressSample(int32_t position, const std::string& targetFile);
  void PreviewSample(const std::string& name);
  static float PreviewPitchFactor(int32_t tempo);

 private:
  int32_t LookUpWaveEntry(const std::string& name) const;
  void TraceLine(const std::string& line);
  void TraceSortDepth(const char* label);
  void TakeGeometry();
  void FillRows(const std::vector<const CatalogueRecord*>& order, const CatalogueRecord& empty,
                int32_t group);
  void EmitArchiveTrack(float& rowOffset);
  int32_t InsertAnew(const std::string& path, const std::string& name, int32_t group);

  ICatalogueNeighbours m_noNeighbours;
  IPreviewPlayer m_noPreview;
  ISampleTools m_noTools;
  ICatalogueNeighbours* m_neighbours = &m_noNeighbours;
  IPreviewPlayer* m_preview = &m_noPreview;
  ISampleTools* m_tools = &m_noTools;
};

// The program's catalogue.
AllSamples& TheSamples();

// Clip kind of an entry in the sample window: 3 block file, 4 wave file,
// 5 mix entry (groups 25 to 32), 6 pattern (group 22).
int32_t ClipKindOf(const CatalogueRecord& record);

}  // namespace korvan
