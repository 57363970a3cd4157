#include "sound/PxdSampleSource.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <new>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "sound/PxdDecoder.h"
#include "sound/RegularFile.h"

namespace vandrel {

namespace {

struct PxdFileRecord {
  std::string path;
  int fd;
};

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::vector<PxdFileRecord>& Records() {
  static std::vector<PxdFileRecord> records;
  return records;
}

int FindLocked(const std::string& path) {
  for (const PxdFileRecord& r : Records())
    if (r.path == path) return r.fd;
  return -1;
}

// Up to size bytes at offset; fewer when the file ends first, none for a
// negative offset or size. Reads never move a shared file position.
std::vector<uint8_t> ReadBlock(int fd, int32_t offset, int32_t size) {
  const int64_t fileSize = OpenFileSize(fd);
  if (offset < 0 || size <= 0 || fileSize <= offset) return {};
  std::vector<uint8_t> block(static_cast<size_t>(std::min<int64_t>(size, fileSize - offset)));
  size_t got = 0;
  while (got < block.size()) {
    const ssize_t n = pread(fd, block.data() + got, block.size() - got,
                            static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  block.resize(got);
  return block;
}

int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

int PxdFileTable::OpenPxdFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(TableLock());
  if (const int fd = FindLocked(path); fd >= 0) return fd;
  const int fd = OpenRegularFileForReading(path);
  if (fd >= 0) Records().push_back({path, fd});
  return fd;
}

int PxdFileTable::FindPxdFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(TableLock());
  return FindLocked(path);
}

void PxdFileTable::CloseAll() {
  std::lock_guard<std::mutex> hold(TableLock());
  for (const PxdFileRecord& r : Records()) close(r.fd);
  Records().clear();
}

int PxdFileTable::Count() {
  std::lock_guard<std::mutex> hold(TableLock());
  return static_cast<int>(Records().size());
}

PxdSampleSource::PxdSampleSource() {
  m_params.AddInteger(quillet::GUID_PxdCrap, 0, "Crap");
  m_params.AddInteger(quillet::GUID_PxdLeftOffset, 0, "Left Offset in file");
  m_params.AddInteger(quillet::GUID_PxdRightOffset, 0, "Right Offset in file");
  m_params.AddInteger(quillet::GUID_PxdLeftSize, 0, "Size of left channel");
  m_params.AddInteger(quillet::GUID_PxdRightSize, 0, "Size of right channel");
  m_params.AddNumber(quillet::GUID_PxdBarLength, 0.0, "Bar length of final data");
  m_params.AddNumber(quillet::GUID_PxdLoad, 0.0, "Load pxd when this param is set", this);
  m_params.AddText(quillet::GUID_PxdFileName, "", "The name of the pxd file", this);
  m_params.AddInteger(quillet::GUID_PxdPathType, -1, "Id used for the type of path");
  m_params.AddText(quillet::GUID_PxdPathConstant, "", "Constant part of path");
  m_params.AddText(quillet::GUID_PxdPathVariable, "", "Non Constant part of path");
}

void PxdSampleSource::FreeData() {
  if (m_hasData) ++m_generation;
  m_hasData = false;
  m_length = 0;
}

void PxdSampleSource::OnFileName(const char* text) {
  if (text == nullptr || *text == '\0') return;
  FreeData();
  m_changed = true;
  m_path = text;
  PxdFileTable::OpenPxdFile(m_path);
}

void PxdSampleSource::OnLoadRequest(double value) {
  if (value == 0.0) return;
  FreeData();
  m_channels = 1;
  m_leftOffset = m_params.GetInteger(quillet::GUID_PxdLeftOffset);
  m_rightOffset = m_params.GetInteger(quillet::GUID_PxdRightOffset);
  m_leftSize = m_params.GetInteger(quillet::GUID_PxdLeftSize);
  if (m_leftSize <= 0) return;
  m_rightSize = m_params.GetInteger(quillet::GUID_PxdRightSize);
  m_channels = m_rightSize != 0 ? 2 : 1;
  // A path built from its parts is not opened here: it decodes only when
  // some source opened that file before.
  if (m_path.empty())
    m_path = std::string(m_params.GetText(quillet::GUID_PxdPathVariable)) +
             m_params.GetText(quillet::GUID_PxdPathConstant);
  m_sizeToDecode = TruncateToInt32(m_params.GetNumber(quillet::GUID_PxdBarLength));
  m_changed = true;
}

void PxdSampleSource::SetBlocks(int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                int32_t rightSize) {
  FreeData();
  m_leftOffset = leftOffset;
  m_leftSize = leftSize;
  m_rightOffset = rightOffset;
  m_rightSize = rightSize;
  m_channels = rightSize != 0 ? 2 : 1;
  m_changed = true;
}

void PxdSampleSource::Load(int32_t size) {
  if (m_hasData || size <= 0) return;
  m_changed = true;
  const auto fail = [this] {
    m_channels = 1;
    m_length = 0;
  };
  const int fd = PxdFileTable::FindPxdFile(m_path);
  if (fd < 0) return fail();
  const bool stereo = m_rightSize != 0;
  // Blocks are read as far as the file holds them; the decoder never looks
  // past what was read.
  const std::vector<uint8_t> left = ReadBlock(fd, m_leftOffset, m_leftSize);
  const std::vector<uint8_t> right =
      stereo ? ReadBlock(fd, m_rightOffset, m_rightSize) : std::vector<uint8_t>();
  PxdHeader leftHeader, rightHeader;
  if (!PxdHasMagic(left.data(), left.size()) ||
      !PxdReadHeader(left.data(), left.size(), leftHeader) ||
      (stereo && !PxdReadHeader(right.data(), right.size(), rightHeader)))
    return fail();

  // The decoder reports 2 x count values; divided by the channel count that
  // lowers the length asked for. Only that many frames are kept, and no more
  // than the blocks' code can yield whatever their counts claim.
  const int64_t values = std::min<int64_t>(2 * int64_t{leftHeader.count}, INT32_MAX);
  int64_t frames = std::min<int64_t>(size, values / m_channels);
  frames = std::min<int64_t>(frames, kMaxDecodedBytes / (2 * m_channels));
  size_t yield = PxdMaxValues(left.size(), leftHeader);
  if (stereo) yield = std::max(yield, PxdMaxValues(right.size(), rightHeader));
  frames = std::min<int64_t>(frames, static_cast<int64_t>(std::min<size_t>(yield, INT32_MAX)));
  const auto capacity = static_cast<size_t>(frames * m_channels);
  // The buffer grows with the values decoded, up to that capacity: a damaged
  // header costs memory and time for what its block yields, not for what it
  // claims. Room from the last decode is used again unless most of it would
  // stay idle.
  if (m_data.capacity() > 4 * std::max<size_t>(capacity, 1)) std::vector<int16_t>().swap(m_data);
  m_data.clear();
  PxdReport report;
  int32_t result = -1;
  try {
    result = PxdDecode(left.data(), left.size(), right.data(), right.size(), size, m_data, capacity,
                       &report);
  } catch (const std::bad_alloc&) {
    return fail();
  }
  if (result < 0) return fail();
  // A size limit reached leaves the length asked for (the rest is silence);
  // blocks whose code ends first end the sample with their decoded data.
  const size_t decoded = std::max(report.left.values, report.right.values);
  const size_t limitBytes = static_cast<size_t>(size / 2) * 2;
  const size_t limitValues = (limitBytes + 2 * m_channels - 1) / (2 * m_channels);
  m_length = static_cast<int32_t>(
      decoded >= limitValues ? frames : std::min<int64_t>(frames, static_cast<int64_t>(decoded)));
  try {
    m_data.resize(std::max<size_t>(static_cast<size_t>(m_length) * m_channels, 1));
  } catch (const std::bad_alloc&) {
    return fail();
  }
  if (m_data.capacity() > 4 * m_data.size() + 4096) m_data.shrink_to_fit();
  m_hasData = true;
  ++m_generation;
}

const int16_t* PxdSampleSource::GetData() {
  Load(m_sizeToDecode);
  return m_hasData ? m_data.data() : nullptr;
}

int32_t PxdSampleSource::GetLength() {
  Load(m_sizeToDecode);
  return m_hasData ? m_length : 0;
}

}  // namespace vandrel
