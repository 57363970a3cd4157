// The sample catalogue as data: the file "Korvand.inf" (header and twelve-item
// records), the records with their unique display names, the group counts,
// the three sort indexes and the scans of mix and pattern files. No user
// interface: the program module allSamples and the build tools use it.
#pragma once

#include "media/catalogue/CatalogueRecord.h"
#include "media/catalogue/InfItems.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvan {

// Display name to position, letter case ignored.
class NameMap {
 public:
  bool Add(std::string_view key, int32_t position);
  // 0 when the name is not held (or empty).
  int32_t Find(std::string_view key) const;
  bool Remove(std::string_view key);
  size_t Size() const { return m_map.size(); }
  void Clear();
  // Adds the key, or when it is taken the key followed by " (n)" with n the
  // first free number from `counter` on; `counter` is left behind the number
  // used.
  std::string AddUnique(const std::string& key, int32_t position, int32_t& counter);

 private:
  std::unordered_map<std::string, int32_t> m_map;
  // Per folded base name: every number from 1 below this one is taken.
  std::unordered_map<std::string, int32_t> m_nextNumber;
};

using RecordArray = std::vector<CatalogueRecord>;  // position 0 is the empty record
using IndexArray = std::vector<IndexEntry>;        // position 0 is unused

// The catalogue file as text: header items (a "[SAMPLES]" item is added when
// the header has none) and every record 1..n whose index is not 0. Bytes in
// Windows-1252 with CR LF.
std::string FormatCatalogue(const std::vector<std::string>& header, const RecordArray& records,
                            int32_t count);
// Writes it through "temp_" plus the file name, renamed over the file.
bool WriteCatalogueFile(const std::string& path, const std::vector<std::string>& header,
                        const RecordArray& records, int32_t count);

// Length in beats of a wave file of the given data bytes and block align: one
// bar of four beats per 75600 frames, a last part bar of more than 3000 frames
// counting whole. Block align 0 gives 0.
float BeatsOfWaveData(int64_t dataBytes, int32_t blockAlign);

class SampleCatalogue {
 public:
  // ---- catalogue
  std::string infFile;
  std::vector<std::string> infHeader;
  RecordArray sampleRecords{1};
  int32_t recordCount = 0;  // n: entries 1..n, removed ones included
  NameMap sampleNames;
  std::array<int32_t, kGroupCount> groupCount{};
  int32_t firstWaveIndex = 0;
  IndexArray alphaIndex{1};
  IndexArray sizeIndex{1};
  IndexArray harmonyIndex{1};

  // ---- scans
  RecordArray objectRecords{1};
  int32_t objectCount = 0;
  NameMap objectNames;
  RecordArray patternRecords{1};
  int32_t patternCount = 0;
  NameMap patternNames;

  // Trace lines ("Sample ohne GruppenNummer! ", renamed duplicates); none
  // when unset.
  std::function<void(const std::string&)> trace;

  // Reads the catalogue text: header up to the "[SAMPLES]" item, then records
  // to the end. Replaces every catalogue field; a record cut short at the end
  // is dropped. Sets firstWaveIndex to n + 1 when no record has a wave path.
  void ReadCatalogueText(std::string bytes);
  // The same from a file; a missing file gives an empty catalogue.
  void ReadCatalogueFile(const std::string& path);
  // Reads twelve items into a fresh record; false when the file ended first.
  bool ReadInfRecord(InfItemReader& file, CatalogueRecord& record, int32_t index);
  bool WriteSampleCatalogue() const;

  // Retires entry i: index 0, name and wave path emptied, name out of the
  // map, group count down. Returns the wave path it had.
  std::string RetireEntry(int32_t position);

  // The three indexes over 1..n.
  void BuildIndexes();
  // Appends one entry at position n + 1 (growing the array by 500 when full)
  // with a unique display name from its sample name, counts its group and
  // appends it to the indexes. Returns the position.
  int32_t AppendEntry(CatalogueRecord record);

  // ---- sorts (quicksort; recursion goes into the smaller part)
  void AlphaSort(int32_t low, int32_t high) { SortRange(alphaIndex, SortKey::Name, low, high); }
  void SizeSort(int32_t low, int32_t high) { SortRange(sizeIndex, SortKey::Size, low, high); }
  void HarmonySort(int32_t low, int32_t high) {
    SortRange(harmonyIndex, SortKey::Harmony, low, high);
  }
  void AlphaSortRange(int32_t low, int32_t high, IndexArray& index) {
    SortRange(index, SortKey::Name, low, high);
  }
  // "size" or "harmony" (letter case ignored): runs of equal key in name order.
  void AlphaSortNow(std::string_view kind);
  // Deepest recursion since the last call; resets the counters.
  int32_t TakeSortDepth();

  // ---- scans of the sample library folder (ends with "/")
  void Scan3DSamples(const std::string& libraryFolder);
  void ScanMixFolder(const std::string& folder, int32_t group);
  void ReadPattern(const std::string& libraryFolder);

  void CountGroup(int32_t group, int32_t delta);

 private:
  enum class SortKey { Name, Size, Harmony };
  void SortRange(IndexArray& index, SortKey key, int32_t low, int32_t high);
  void SortPart(IndexArray& index, std::vector<std::string>& folded, int32_t base, int32_t low,
                int32_t high);
  int32_t m_depth = 0;
  int32_t m_maxDepth = 0;
};

}  // namespace korvan
