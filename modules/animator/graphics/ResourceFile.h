#pragma once
// The chunked resource file the animator keeps its pictures in: a flat run
// of chunks (type 16-bit, size 32-bit counting the 6 header bytes, payload;
// little-endian), a name chunk followed somewhere later by the bitmap chunk
// of that picture. An index pass records where every name chunk lies; a load
// by name jumps there and hands the first bitmap after the matching name to
// a picture.
//
// Every field is read inside its chunk and the file: a handled chunk's
// fields must fit its size, and after it the walk goes on at the chunk's
// end whatever its handler read.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zvac/files/ZvStream.h"

namespace animator {

class CAnimPicture;
class CResourceChunkReader;

inline constexpr uint16_t kResourceNameChunk = 0x1000;
inline constexpr uint16_t kResourceBitmapChunk = 0x1080;
inline constexpr uint16_t kResourceValuePairChunk = 0x10A0;
inline constexpr int32_t kResourceChunkHeader = 6;

// Picture names to the file position of their name chunk's payload. Names
// compare as unsigned bytes, case counts; of equal names the one inserted
// last is found.
class CResourceIndex {
 public:
  static constexpr int64_t kAbsent = -1;

  void Insert(const std::string& name, int64_t position);
  // The position of the entry with exactly this name, kAbsent when none.
  int64_t Find(const std::string& name) const;
  void Clear() { m_entries.clear(); }
  size_t Count() const { return m_entries.size(); }
  // Every entry in name order (equal names newest first).
  const std::multimap<std::string, int64_t>& Entries() const { return m_entries; }

 private:
  std::multimap<std::string, int64_t> m_entries;
};

// Reads the payload of one chunk type. The stream stands at the payload;
// the reader tells where the chunk ends.
class CResourceChunkHandler {
 public:
  virtual ~CResourceChunkHandler() = default;
  // Nonzero to go on, zero to end the walk with failure.
  virtual int32_t Read(zvac::ZvStream& stream, CResourceChunkReader& reader);
  virtual uint16_t GetId() const = 0;
};

class CResourceChunkReader {
 public:
  // The handler sets of the flags word.
  static constexpr uint32_t kLoadSet = 1;
  static constexpr uint32_t kIndexSet = 256;

  // Bit 0 registers the loading set (name compared, bitmap, value pair);
  // bit 8, only without bit 0, the index set (name recorded). Throws
  // CZvNoMemoryException when a handler cannot be had.
  explicit CResourceChunkReader(uint32_t flags);

  // Walks the whole stream from where it stands, recording every name.
  // 1 when the walk reached the end, 0 on a damaged chunk or an exception
  // (a base-library one is reported first).
  int32_t IndexAll(zvac::ZvStream& stream, CResourceIndex& index);
  // Loads the first bitmap after the name chunk equal to name into target,
  // starting at the indexed name (or where the stream stands when the index
  // lacks it). 1 when a picture was loaded; else 0 and target unchanged.
  int32_t LoadNamed(zvac::ZvStream& stream, const std::string& name, const CResourceIndex& index,
                    CAnimPicture& target);

  // Walk state, for the handlers.
  CResourceIndex* Index() const { return m_index; }
  const std::string* WantedName() const { return m_wanted; }
  CAnimPicture* Target() const { return m_target; }
  int32_t found = 0;
  int32_t done = 0;
  // File positions of the current chunk's end and of the stream's end.
  int64_t ChunkEnd() const { return m_chunkEnd; }
  int64_t StreamEnd() const { return m_streamEnd; }

 private:
  int32_t Walk(zvac::ZvStream& stream);

  std::vector<std::unique_ptr<CResourceChunkHandler>> m_handlers;
  CResourceIndex* m_index = nullptr;
  const std::string* m_wanted = nullptr;
  CAnimPicture* m_target = nullptr;
  int64_t m_chunkEnd = 0;
  int64_t m_streamEnd = 0;
};

// A resource file by path and its index: what the module holds and its
// texture objects load from.
class CResourcePictures {
 public:
  std::string path;

  // Clears the index and indexes the file at path: the walk's result.
  // Throws CZvSystemException when the file cannot be opened.
  int32_t Reindex();
  // Opens the file anew and loads the picture of that name into target: 1
  // when loaded. Throws CZvSystemException when the file cannot be opened.
  int32_t Load(const std::string& name, CAnimPicture& target) const;
  const CResourceIndex& Index() const { return m_index; }

 private:
  CResourceIndex m_index;
};

// Bytes of one bitmap row: bits x width / 8 rounded up to a multiple of 4.
inline int64_t ResourceRowStride(int64_t width, int64_t bitsPerPixel) {
  return ((bitsPerPixel * width) / 8 + 3) & ~int64_t{3};
}

}  // namespace animator
