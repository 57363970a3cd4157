/*
 * Keeps one sample item per loaded wave and lends it out under a reference count. A lookup by name
 * or stream asks the pool first; otherwise the pool loads the wave and CreateItem wraps it in an
 * item with its peak table, and the item's registry index is its position in m_items. When the
 * last CSampleRef lets go, Release calls ReleaseItem, which removes the wave from the pool,
 * empties the item through Drop and deletes the file if NextTemporaryName created it. Disk stamps
 * taken at load let a replaced file be loaded again under its name.
 */
#include "waveeditor/document/SampleRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "gltoolkit/resources/FileStream.h"
#include "waveeditor/document/MemoryStream.h"
#include "waveeditor/document/PeakBuilder.h"
#include "zvac/files/ZvPath.h"
#include "zvac/files/ZvPathCase.h"

namespace waveeditor {

// ---- sample item -----------------------------------------------------------

CSampleItem::CSampleItem(CSampleRegistry& registry, int32_t poolIndex, const CPoolWave& wave)
    : m_registry(&registry),
      m_poolIndex(poolIndex),
      m_wave(&wave),
      m_samples(wave.GetSamples()),
      m_frames(wave.GetFrames()) {}

// The count is held at zero, so surplus releases cannot go negative. A dropped item has no wave,
// so Release never hands it back twice.
void CSampleItem::Release() {
  if (--m_refCount <= 0) {
    m_refCount = 0;
    if (m_wave) m_registry->ReleaseItem(*this);
  }
}

// CPeakBuilder gives the table size in bytes, and halving it gives int16 values. A zero size is
// success with no table. The length passed is the sample data in bytes: frames x channels x 2.
bool CSampleItem::BuildPeakTable() {
  const int64_t bytes = CPeakBuilder::StorageSize(m_frames, IsStereo());
  m_peakValues = bytes / 2;
  if (m_peakValues == 0) return true;
  m_peaks.reset(new (std::nothrow) int16_t[static_cast<size_t>(m_peakValues)]);
  if (!m_peaks) {
    m_peakValues = 0;
    return false;
  }
  CPeakBuilder::BuildPeakTable(m_samples, m_peaks.get(), int64_t{m_frames} * GetChannels() * 2,
                               IsStereo());
  return true;
}

bool CSampleItem::BuildHistograms(int32_t bins) {
  // m_bins is set only after a complete build, so the same count keeps what is built and a failed
  // build is tried again.
  if (bins == m_bins) return true;
  m_histograms[0].reset();
  m_histograms[1].reset();
  m_bins = 0;
  m_blocks = 0;
  // The old histograms are gone before any check, so a failure leaves none. Only a request of 0
  // bins counts as success here.
  if (bins <= 0 || !m_samples) return bins == 0;
  // Blocks round up: 2500 frames give (2500 + 1023) / 1024 = 3 blocks, the last one partial.
  const int64_t blocks = (int64_t{m_frames} + kHistogramBlock - 1) / kHistogramBlock;
  const int64_t counters = blocks * bins;  // at most 2^21 blocks x 2^16 rows
  if (bins > kMaxHistogramBins || counters * int64_t{sizeof(uint32_t)} > kMaxHistogramBytes)
    return false;
  const int channels = IsStereo() ? 2 : 1;
  for (int c = 0; c < channels; ++c) {
    m_histograms[c].reset(new (std::nothrow) uint32_t[static_cast<size_t>(counters)]);
    // If the second channel fails to allocate, the first is freed too, so the histograms exist for
    // both channels or for none.
    if (!m_histograms[c]) {
      m_histograms[0].reset();
      m_histograms[1].reset();
      return false;
    }
  }
  std::vector<int32_t> work;
  for (int c = 0; c < channels; ++c) {
    uint32_t* h = m_histograms[c].get();
    // Each block starts from the previous block's counts, so block b totals every step that starts
    // before its end. Block 0 starts from zero.
    for (int64_t b = 0; b < blocks; ++b) {
      uint32_t* block = h + b * bins;
      // Offsetting by c and stepping by the channel count reads one channel out of the interleaved
      // samples.
      StepHistogram(m_samples + c, channels, m_frames, b * kHistogramBlock, kHistogramBlock, bins,
                    b == 0 ? nullptr : block - bins, block, work);
    }
  }
  m_bins = bins;
  m_blocks = static_cast<int32_t>(blocks);
  return true;
}

const uint32_t* CSampleItem::GetHistogram(int channel, int32_t block) const {
  if (channel < 0 || channel > 1 || block < 0 || block >= m_blocks || !m_histograms[channel])
    return nullptr;
  return m_histograms[channel].get() + int64_t{block} * m_bins;
}

// The frame count and pool index stay. Everything that points into the wave or was built from it
// goes, and IsLoaded turns false.
void CSampleItem::Drop() {
  m_wave = nullptr;
  m_samples = nullptr;
  m_peaks.reset();
  m_peakValues = 0;
  m_histograms[0].reset();
  m_histograms[1].reset();
  m_bins = 0;
  m_blocks = 0;
}

void StepHistogram(const int16_t* samples, int stride, int32_t frames, int64_t f, int64_t m,
                   int32_t bins, const uint32_t* base, uint32_t* out, std::vector<int32_t>& work) {
  if (bins <= 0 || !out) return;
  // Two extra entries are needed because the marks reach index 2d + 1, which is at most bins + 1.
  if (work.size() < static_cast<size_t>(bins) + 2) work.assign(static_cast<size_t>(bins) + 2, 0);
  int32_t* diff = work.data();
  // A step from frame k needs frame k + 1.
  const int64_t end = std::min<int64_t>(f + m, int64_t{frames} - 1);
  if (samples && f >= 0 && f < end) {
    const int64_t d = bins / 2;
    // Row of a value: d - floor(v x d / 32768), so 0 ... 2d <= bins; each
    // step marks its rows in a difference array.
    const auto level = [d](int16_t v) { return static_cast<int32_t>(d - ((v * d) >> 15)); };
    // From row p to row q: p ... q - 1 going down, q + 1 ... p going up,
    // p alone when level.
    int32_t p = level(samples[f * stride]);
    // Worked case with bins 8, so d is 4: 16384 gives row 2 and -16384 gives row 6. That downward
    // step adds one at diff[2] and takes one at diff[6], so it counts rows 2 to 5.
    for (int64_t k = f; k < end; ++k) {
      const int32_t q = level(samples[(k + 1) * stride]);
      ++diff[std::min(p, q + 1)];
      --diff[std::max(p, q - 1) + 1];
      p = q;
    }
  }
  // Rows n and n + 1 lie outside and are dropped; the array is left zero.
  int32_t running = 0;
  for (int32_t row = 0; row < bins; ++row) {
    running += diff[row];
    // Clearing each entry as it is summed leaves the scratch array zero for the next call.
    diff[row] = 0;
    out[row] = (base ? base[row] : 0u) + static_cast<uint32_t>(running);
  }
  diff[bins] = diff[bins + 1] = 0;
}

// ---- registry ---------------------------------------------------------------

CSampleRegistry::~CSampleRegistry() {
  // Items point into waves that the pool owns, so the items are freed before the pool.
  m_nameToIndex.clear();
  m_items.clear();
  m_pool.Destroy();
  DeleteTemporaryFiles();
  m_issued = 0;
}

void CSampleRegistry::SetTemporaryNames(const std::string& folder, const std::string& prefix,
                                        const std::string& extension) {
  m_folder = folder;
  m_prefix = prefix;
  m_extension = extension;
}

// Numbers rise from the last one issued and are not reused: 7 becomes "007", and 1234 stays
// "1234". O_EXCL fails on an existing file, which moves on to the next number. A created file is
// closed at once and recorded under its name together with the resolved path.
std::string CSampleRegistry::NextTemporaryName() {
  while (m_issued < INT32_MAX) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", m_issued++);
    std::string name = m_folder + m_prefix + number + m_extension;
    std::string path = zvac::ResolvePathCase(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      ::close(fd);
      m_created[name] = std::move(path);
      return name;
    }
    // Any other error returns the name without recording it, so this registry never deletes that
    // file.
    if (errno != EEXIST) return name;
  }
  return {};
}

bool CSampleRegistry::DeleteCreated(const std::string& name) {
  const auto it = m_created.find(name);
  if (it == m_created.end()) return false;
  // The record goes even when unlink fails, so the file is not tried again.
  const bool deleted = ::unlink(it->second.c_str()) == 0;
  m_created.erase(it);
  return deleted;
}

bool CSampleRegistry::DeleteTemporaryFile(const std::string& name) {
  if (m_pool.Exists(name)) return false;
  return DeleteCreated(name);
}

void CSampleRegistry::DeleteTemporaryFiles() {
  for (const auto& [name, path] : m_created) ::unlink(path.c_str());
  m_created.clear();
}

bool CSampleRegistry::StampOf(const std::string& name, FileStamp& stamp) {
  // In-memory waves have no file, so they get no stamp and are never seen as replaced.
  if (name.rfind(kRamPrefix, 0) == 0) return false;
  struct stat st {};
  if (::stat(zvac::ZvNativePath(name.c_str()).GetText(), &st) != 0) return false;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  // The change time is kept in nanoseconds: 2 s and 5 ns give 2000000005.
  stamp.changedNs = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

bool CSampleRegistry::ReplacedOnDisk(const std::string& name) const {
  const auto it = m_stamps.find(name);
  FileStamp now;
  // A file that is gone keeps its loaded wave: nothing newer can be read.
  return it != m_stamps.end() && StampOf(name, now) && !(now == it->second);
}

void CSampleRegistry::RetireName(const std::string& name) {
  // A key no file name has (it starts with a control byte); each is new.
  const std::string aside =
      std::string(1, '\x01') + "retired-" + std::to_string(m_retired++) + ":" + name;
  // The pool keeps the wave and its index, so the old item goes on serving its holders. Dropping
  // the stamp and index entry makes the next lookup of the name load it afresh.
  m_pool.Rename(name, aside);
  m_stamps.erase(name);
  m_nameToIndex.erase(name);
}

int32_t CSampleRegistry::IndexForFileName(const std::string& name) {
  if (m_pool.Exists(name)) {
    if (!ReplacedOnDisk(name)) {
      const auto it = m_nameToIndex.find(name);
      return it != m_nameToIndex.end() ? it->second : -1;
    }
    RetireName(name);
  }
  // The stamp is taken before loading, so a change during the load shows as a replacement next
  // time. It is kept only when the load made an item.
  FileStamp before;
  const bool stamped = StampOf(name, before);
  const int32_t poolIndex = m_pool.Load(name, m_memoryMapped);
  const int32_t index = poolIndex < 0 ? -1 : CreateItem(poolIndex, name);
  if (index >= 0 && stamped) m_stamps[name] = before;
  return index;
}

int32_t CSampleRegistry::IndexForOpenFile(plivor::CFileStream& file) {
  const std::string name = StreamName(file);
  // Stream names are neither stamped nor checked for replacement.
  if (m_pool.Exists(name)) {
    const auto it = m_nameToIndex.find(name);
    return it != m_nameToIndex.end() ? it->second : -1;
  }
  const int32_t poolIndex = m_pool.LoadFromStream(file);
  return poolIndex < 0 ? -1 : CreateItem(poolIndex, name);
}

int32_t CSampleRegistry::CreateItem(int32_t poolIndex, const std::string& name) {
  const CPoolWave* wave = m_pool.WaveAt(poolIndex);
  // On either failure the wave that was just loaded leaves the pool again.
  if (!wave || m_items.size() >= static_cast<size_t>(INT32_MAX)) {
    m_pool.Remove(poolIndex);
    return -1;
  }
  auto item = std::make_unique<CSampleItem>(*this, poolIndex, *wave);
  // Without its peak table the item is not made, and the wave does not stay
  // in the pool under a name that no item answers for.
  if (!item->BuildPeakTable()) {
    m_pool.Remove(poolIndex);
    return -1;
  }
  const auto index = static_cast<int32_t>(m_items.size());
  m_nameToIndex[name] = index;
  m_items.push_back(std::move(item));
  return index;
}

CSampleItem* CSampleRegistry::ItemAt(int32_t index) const {
  // Dropped items are still returned; IsLoaded tells them apart.
  return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

bool CSampleRegistry::SetDensityBins(int32_t bins) {
  // Items made after the last change need their histograms too: each item
  // builds only when its own count differs.
  bool ok = true;
  for (const auto& item : m_items)
    if (item->IsLoaded()) ok = item->BuildHistograms(bins) && ok;
  m_densityBins = bins;
  m_densityBinsSet = true;
  return ok;
}

void CSampleRegistry::ReleaseItem(CSampleItem& item) {
  // The name is read before Remove, because afterwards the pool gives an empty name for that
  // index.
  const std::optional<std::string> name = m_pool.NameOfIndex(item.GetPoolIndex());
  m_pool.Remove(item.GetPoolIndex());
  item.Drop();
  if (name) DeleteCreated(*name);
}

namespace {
CSampleRegistry s_registry;
}  // namespace

CSampleRegistry& TheSampleRegistry() { return s_registry; }

}  // namespace waveeditor
