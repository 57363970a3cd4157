/*
 * A process-wide table, guarded by one mutex, maps pxd file paths to read-only descriptors that
 * are opened once and then shared. PxdSampleSource records its offsets, sizes and path through
 * parameter callbacks or SetBlocks, marking itself changed. The first GetData or GetLength then
 * runs Load, which only looks up a descriptor already in the table and never opens one. Load reads
 * both channel blocks with pread, checks their headers, and decodes into a buffer. generation_
 * rises whenever decoded data is freed or replaced.
 */
#include "PxdSampleSource.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <new>
#include <vector>

#include "ZvGuids.h"
#include "sound/PxdDecoder.h"
#include "sound/RegularFile.h"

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

// The caller must hold TableLock. The search is linear and returns the first exact path match.
int FindLocked(const std::string& path) {
  for (const PxdFileRecord& r : Records())
    if (r.path == path)
      return r.fd;
  return -1;
}

// Up to size bytes at offset; fewer when the file ends first, none for a
// negative offset or size. Reads never move a shared file position.
std::vector<uint8_t> ReadBlock(int fd, int32_t offset, int32_t size) {
  const int64_t fileSize = OpenFileSize(fd);
  if (offset < 0 || size <= 0 || fileSize <= offset)
    return {};
  // For example, a 100-byte file read at offset 90 with size 20 yields a 10-byte block.
  std::vector<uint8_t> block(static_cast<size_t>(std::min<int64_t>(size, fileSize - offset)));
  size_t got = 0;
  // pread may return fewer bytes than asked, so the loop continues; an error or end of file stops
  // it, and the block shrinks to what was read.
  while (got < block.size()) {
    const ssize_t n = pread(fd, block.data() + got, block.size() - got,
                            static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n <= 0)
      break;
    got += static_cast<size_t>(n);
  }
  block.resize(got);
  return block;
}

int32_t TruncateToInt32(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= 2147483647.0)
    return INT32_MAX;
  if (value <= -2147483648.0)
    return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

int PxdFileTable::OpenPxdFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(TableLock());
  // The same path string reuses its descriptor. A failed open is not recorded, so a later call
  // tries again.
  if (const int fd = FindLocked(path); fd >= 0)
    return fd;
  const int fd = OpenRegularFileForReading(path);
  if (fd >= 0)
    Records().push_back({path, fd});
  return fd;
}

int PxdFileTable::FindPxdFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(TableLock());
  return FindLocked(path);
}

void PxdFileTable::CloseAll() {
  std::lock_guard<std::mutex> hold(TableLock());
  // After CloseAll, Load fails for every source until its path is opened again, because Load looks
  // the descriptor up on each call.
  for (const PxdFileRecord& r : Records())
    close(r.fd);
  Records().clear();
}

int PxdFileTable::Count() {
  std::lock_guard<std::mutex> hold(TableLock());
  return static_cast<int>(Records().size());
}

PxdSampleSource::PxdSampleSource() {
  params_.AddInteger(GUID_PxdCrap, 0, "Crap");
  params_.AddInteger(GUID_PxdLeftOffset, 0, "Left Offset in file");
  params_.AddInteger(GUID_PxdRightOffset, 0, "Right Offset in file");
  params_.AddInteger(GUID_PxdLeftSize, 0, "Size of left channel");
  params_.AddInteger(GUID_PxdRightSize, 0, "Size of right channel");
  params_.AddNumber(GUID_PxdBarLength, 0.0, "Bar length of final data");
  params_.AddNumber(GUID_PxdLoad, 0.0, "Load pxd when this param is set", this);
  params_.AddText(GUID_PxdFileName, "", "The name of the pxd file", this);
  params_.AddInteger(GUID_PxdPathType, -1, "Id used for the type of path");
  params_.AddText(GUID_PxdPathConstant, "", "Constant part of path");
  params_.AddText(GUID_PxdPathVariable, "", "Non Constant part of path");
}

void PxdSampleSource::FreeData() {
  // generation_ rises only when data existed, so freeing twice counts once.
  if (data_)
    ++generation_;
  data_.reset();
  length_ = 0;
}

void PxdSampleSource::OnFileName(const char* text) {
  if (text == nullptr || *text == '\0')
    return;
  FreeData();
  changed_ = true;
  path_ = text;
  PxdFileTable::OpenPxdFile(path_);
}

void PxdSampleSource::OnLoadRequest(double value) {
  if (value == 0.0)
    return;
  FreeData();
  channels_ = 1;
  leftOffset_ = params_.GetInteger(GUID_PxdLeftOffset);
  rightOffset_ = params_.GetInteger(GUID_PxdRightOffset);
  leftSize_ = params_.GetInteger(GUID_PxdLeftSize);
  // When the left size is not positive, the request leaves one channel and returns before the
  // path, the size to decode and the changed flag are set.
  if (leftSize_ <= 0)
    return;
  rightSize_ = params_.GetInteger(GUID_PxdRightSize);
  channels_ = rightSize_ != 0 ? 2 : 1;
  // A path built from its parts is not opened here: it decodes only when
  // some source opened that file before.
  if (path_.empty())
    path_ = std::string(params_.GetText(GUID_PxdPathVariable)) +
            params_.GetText(GUID_PxdPathConstant);
  // The bar length becomes the frame count that GetData and GetLength pass to Load.
  sizeToDecode_ = TruncateToInt32(params_.GetNumber(GUID_PxdBarLength));
  changed_ = true;
}

void PxdSampleSource::SetBlocks(int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                int32_t rightSize) {
  FreeData();
  leftOffset_ = leftOffset;
  leftSize_ = leftSize;
  rightOffset_ = rightOffset;
  rightSize_ = rightSize;
  channels_ = rightSize != 0 ? 2 : 1;
  changed_ = true;
}

void PxdSampleSource::Load(int32_t size) {
  // Existing data, or a size of zero or less, returns at once, so each load decodes only once
  // until FreeData.
  if (data_ || size <= 0)
    return;
  changed_ = true;
  const auto fail = [this] {
    channels_ = 1;
    length_ = 0;
    data_.reset();
  };
  const int fd = PxdFileTable::FindPxdFile(path_);
  if (fd < 0)
    return fail();
  const bool stereo = rightSize_ != 0;
  // Blocks are read as far as the file holds them; the decoder never looks
  // past what was read.
  const std::vector<uint8_t> left = ReadBlock(fd, leftOffset_, leftSize_);
  const std::vector<uint8_t> right = stereo ? ReadBlock(fd, rightOffset_, rightSize_)
                                            : std::vector<uint8_t>();
  PxdHeader leftHeader, rightHeader;
  if (!PxdHasMagic(left.data(), left.size()) ||
      !PxdReadHeader(left.data(), left.size(), leftHeader) ||
      (stereo && !PxdReadHeader(right.data(), right.size(), rightHeader)))
    return fail();

  // The decoder reports 2 x count values; divided by the channel count that
  // lowers the length asked for. Only that many frames are kept.
  const int64_t values = std::min<int64_t>(2 * int64_t{leftHeader.count}, INT32_MAX);
  int64_t frames = std::min<int64_t>(size, values / channels_);
  frames = std::min<int64_t>(frames, kMaxDecodedBytes / (2 * channels_));
  const auto capacity = static_cast<size_t>(frames * channels_);
  try {
    // At least one zeroed sample is allocated, so data_ is non-null even when no frames are kept.
    data_.reset(new int16_t[std::max<size_t>(capacity, 1)]());
  } catch (const std::bad_alloc&) {
    return fail();
  }
  const int32_t result = PxdDecode(left.data(), left.size(), right.data(), right.size(), size,
                                   data_.get(), capacity);
  if (result < 0)
    return fail();
  // length_ counts frames per channel, not samples.
  length_ = static_cast<int32_t>(frames);
  ++generation_;
}

const int16_t* PxdSampleSource::GetData() {
  Load(sizeToDecode_);
  return data_.get();
}

int32_t PxdSampleSource::GetLength() {
  Load(sizeToDecode_);
  return data_ ? length_ : 0;
}
