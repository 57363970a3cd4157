// The sample registry: every wave file that the control's documents use is
// known here once, as a sample item with its peak table and density
// histograms, lent to document segments under a reference count. It names the
// temporary wave files that processed edits render, and deletes them when
// nothing uses them any more and when the library is unloaded. All controls
// of the process share the library's one registry (TheSampleRegistry).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "waveeditor/document/SamplePool.h"

namespace waveeditor {

class CSampleRegistry;

// Density histograms count steps of 1024 frames to a block.
inline constexpr int32_t kHistogramBlock = 1024;
inline constexpr int32_t kHistogramHalfBlock = 512;
inline constexpr int32_t kHistogramBlockShift = 10;
// Limits of the histograms: rows of a lane (beyond any surface) and bytes a
// channel; larger asks fail instead of allocating.
inline constexpr int32_t kMaxHistogramBins = 1 << 16;
inline constexpr int64_t kMaxHistogramBytes = int64_t{1} << 31;

// One loaded source file.
class CSampleItem {
 public:
  CSampleItem(CSampleRegistry& registry, int32_t poolIndex, const CPoolWave& wave);
  CSampleItem(const CSampleItem&) = delete;
  CSampleItem& operator=(const CSampleItem&) = delete;

  void AddRef() { ++m_refCount; }
  // The last release hands the item back to its registry.
  void Release();
  int32_t GetRefCount() const { return m_refCount; }

  // False once the item has been handed back (its wave left the pool).
  bool IsLoaded() const { return m_wave != nullptr; }
  const CPoolWave* GetWave() const { return m_wave; }
  int32_t GetPoolIndex() const { return m_poolIndex; }
  int32_t GetFrames() const { return m_frames; }
  bool IsStereo() const { return m_wave && m_wave->IsStereo(); }
  int32_t GetChannels() const { return m_wave ? m_wave->GetChannels() : 0; }
  uint32_t GetRate() const { return m_wave ? m_wave->GetRate() : 0; }
  // Interleaved when stereo.
  const int16_t* GetSamples() const { return m_samples; }

  // The peak table (layout: CPeakBuilder); empty for fewer than 100 samples.
  const int16_t* GetPeakTable() const { return m_peaks.get(); }
  int64_t GetPeakTableValues() const { return m_peakValues; }

  // Cumulative step histograms of `bins` rows for every block of 1024 frames
  // and each channel; false (and no histograms) when they cannot be had or
  // pass the limits. 0 bins drops them.
  bool BuildHistograms(int32_t bins);
  int32_t GetBins() const { return m_bins; }
  int32_t GetBlockCount() const { return m_blocks; }
  // All steps that start before the end of the block; null without.
  const uint32_t* GetHistogram(int channel, int32_t block) const;

 private:
  friend class CSampleRegistry;
  bool BuildPeakTable();
  void Drop();

  CSampleRegistry* m_registry;
  int32_t m_refCount = 0;
  int32_t m_poolIndex;
  const CPoolWave* m_wave;
  const int16_t* m_samples;
  int32_t m_frames;
  std::unique_ptr<int16_t[]> m_peaks;
  int64_t m_peakValues = 0;
  std::unique_ptr<uint32_t[]> m_histograms[2];
  int32_t m_bins = 0;
  int32_t m_blocks = 0;
};

// A counted reference to a sample item: copying adds a reference, dropping
// or overwriting releases one.
class CSampleRef {
 public:
  CSampleRef() = default;
  explicit CSampleRef(CSampleItem* item) : m_item(item) {
    if (m_item) m_item->AddRef();
  }
  CSampleRef(const CSampleRef& other) : CSampleRef(other.m_item) {}
  CSampleRef(CSampleRef&& other) noexcept : m_item(other.m_item) { other.m_item = nullptr; }
  CSampleRef& operator=(CSampleRef other) noexcept {
    std::swap(m_item, other.m_item);
    return *this;
  }
  ~CSampleRef() {
    if (m_item) m_item->Release();
  }

  CSampleItem* Get() const { return m_item; }
  CSampleItem* operator->() const { return m_item; }
  explicit operator bool() const { return m_item != nullptr; }
  friend bool operator==(const CSampleRef& a, const CSampleRef& b) { return a.m_item == b.m_item; }

 private:
  CSampleItem* m_item = nullptr;
};

class CSampleRegistry {
 public:
  CSampleRegistry() = default;
  // Frees every item and deletes every temporary file it created. Documents
  // that still hold items must be gone by then.
  ~CSampleRegistry();
  CSampleRegistry(const CSampleRegistry&) = delete;
  CSampleRegistry& operator=(const CSampleRegistry&) = delete;

  // Folder, prefix and extension of the temporary names, joined as they are.
  void SetTemporaryNames(const std::string& folder, const std::string& prefix,
                         const std::string& extension);
  // The next temporary name: folder, prefix, number ("%03d"), extension. Its
  // file is created empty and exclusively: a number whose file exists already
  // is skipped, so no file of anyone else is ever taken over. When the file
  // cannot be created the name is still given (writing it will fail); empty
  // when the numbers run out.
  std::string NextTemporaryName();
  int32_t GetIssuedCount() const { return m_issued; }
  // A file this registry created and has not deleted yet (also under names
  // set before the last change of names).
  bool IsTemporaryName(const std::string& name) const { return m_created.count(name) != 0; }
  // Deletes one such file when no item uses it (an edit that stopped before
  // it loaded what it rendered); true when it was deleted.
  bool DeleteTemporaryFile(const std::string& name);
  // Deletes every file this registry created; failures are ignored.
  void DeleteTemporaryFiles();

  // The registry index of a file: known names give their index without
  // reading anything; otherwise the pool loads the file (mapped when the
  // mapped mode is on) and a new item is made. -1 when it cannot be loaded.
  // A known file that was replaced on disk since (a save over it) is loaded
  // anew under a new index; the old item keeps serving those who hold it.
  int32_t IndexForFileName(const std::string& name);
  // The same for an open stream, keyed by its name (the in-memory waves).
  int32_t IndexForOpenFile(plivor::CFileStream& file);
  CSampleItem* ItemAt(int32_t index) const;
  int32_t GetItemCount() const { return static_cast<int32_t>(m_items.size()); }

  // Makes every loaded item carry histograms of `bins` rows (built once per
  // count); false when one of them could not be built.
  bool SetDensityBins(int32_t bins);
  // The last count asked for; 0 before the first.
  int32_t GetDensityBins() const { return m_densityBinsSet ? m_densityBins : 0; }
  // Called by an item at its last release: its wave leaves the pool, and its
  // file is deleted when the registry created it.
  void ReleaseItem(CSampleItem& item);

  void SetMemoryMapped(bool mapped) { m_memoryMapped = mapped; }
  bool IsMemoryMapped() const { return m_memoryMapped; }
  CSamplePool& GetPool() { return m_pool; }

 private:
  int32_t CreateItem(int32_t poolIndex, const std::string& name);
  bool DeleteCreated(const std::string& name);
  // Identity of a file on disk: device, inode, size and change time.
  struct FileStamp {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static bool StampOf(const std::string& name, FileStamp& stamp);
  // True when a held name's file on disk is no longer the one loaded.
  bool ReplacedOnDisk(const std::string& name) const;
  // Moves a replaced name's wave aside so the name can be loaded again.
  void RetireName(const std::string& name);

  std::string m_folder, m_prefix, m_extension;
  int32_t m_issued = 0;
  // Temporary names this registry created, with the path of their file.
  std::map<std::string, std::string> m_created;
  CSamplePool m_pool;
  std::vector<std::unique_ptr<CSampleItem>> m_items;
  std::map<std::string, int32_t> m_nameToIndex;
  std::map<std::string, FileStamp> m_stamps;
  int32_t m_retired = 0;
  int32_t m_densityBins = 0;
  bool m_densityBinsSet = false;
  bool m_memoryMapped = true;
};

// The library's registry: made when the library is loaded, destroyed (with
// its temporary files) when it is unloaded.
CSampleRegistry& TheSampleRegistry();

// The step histogram of m frames from frame f of one channel (values
// `stride` apart) in `bins` rows: out = base (zeros when null; it may be out
// itself) plus the counts. A step from frame k to k + 1 counts one in every
// row the outline passes, and only while frame k + 1 lies inside the
// `frames` of the source. Row 0 is full positive; the most negative value
// lies just below the last row. `work` is scratch space kept between calls
// (zero between them).
void StepHistogram(const int16_t* samples, int stride, int32_t frames, int64_t f, int64_t m,
                   int32_t bins, const uint32_t* base, uint32_t* out, std::vector<int32_t>& work);

}  // namespace waveeditor
