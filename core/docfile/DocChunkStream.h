// The document chunk stream: the binary form of a document.
//
// Every chunk is a u16 tag, a u32 size and a payload, little-endian. The size
// counts the 6 header bytes, the payload and every chunk nested in this one;
// nested chunks follow their parent's payload directly. Doubles are IEEE
// binary64, identifiers four u32 words, texts 8-bit bytes ended by one zero
// byte (see DocText.h for their encoding), handles u32 numbers that name an
// object within one file. The loop chunk (0xA200) ends the document; chunks
// behind it belong to whoever appended them.
//
// One record class per tag reads and writes one chunk at a time; a record can
// be used for any number of chunks, its fields refilled before each Write.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interfaces/Interfaces.h"
#include "interfaces/ZVGUID.h"
#include "zvac/containers/zvVector.h"
#include "zvac/files/ZvStream.h"
#include "zvac/texts/ZvString.h"

namespace quillet {

enum DocChunkTag : std::uint16_t {
  kChunkIntParam = 0x0010,
  kChunkDoubleParam = 0x0020,
  kChunkTextParam = 0x0030,
  kChunkInfo = 0x2000,
  kChunkMarker = 0x4000,
  kChunkPlayerSection = 0x6000,
  kChunkMasterClock = 0x6100,
  kChunkArrangerSection = 0x8000,
  kChunkTopOrder = 0xA000,
  kChunkTempo = 0xA100,
  kChunkLoop = 0xA200,  // also the end of the document
  kChunkPairList = 0xA210,
  kChunkArrangeObj = 0xC000,
  kChunkPlacement = 0xC100,
  kChunkPropertySlot = 0xC200,
  kChunkPropertyObj = 0xE000,
};

inline constexpr std::uint32_t kChunkHeaderSize = 6;

// What the records hand the values of each chunk to while a document is read
// (the loader of DocReader.h; tests put a recorder here). Texts are in-memory
// texts, valid for the duration of the call.
class IDocLoader {
 public:
  virtual ~IDocLoader() = default;
  // A parameter chunk of any of the three kinds.
  virtual void OnParam(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value) = 0;
  virtual void OnInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
                      const char* text4) = 0;
  virtual void OnMarker() = 0;
  virtual void OnPlayerSection() = 0;
  virtual void OnMasterClock(const ZVGUID& module) = 0;
  virtual void OnArrangerSection() = 0;
  // One handle of a top-level order chunk.
  virtual void OnTopLevel(std::uint32_t handle) = 0;
  virtual void OnTempo(double tempo) = 0;
  virtual void OnLoop(double start, double end, int on) = 0;
  // One pair of the pair-list chunk.
  virtual void OnPair(double value, std::uint32_t number) = 0;
  virtual void OnArrangeObj(std::uint32_t handle, const ZVGUID& type) = 0;
  virtual void OnPropertySlot(const ZVGUID& slot, std::uint32_t handle) = 0;
  virtual void OnPlacement(std::uint32_t child, double position, double length, double offset) = 0;
  virtual void OnPropertyObj(std::uint32_t handle, const ZVGUID& type, const char* path) = 0;
  // The whole stream was read; 1 when it could be applied, else 0.
  virtual int OnEnd() = 0;
};

// Bounded, buffered reading of a chunk stream from a ZvStream. Reads never
// pass the limit (the end of the chunk being read) nor the end of the
// stream; a read that cannot be satisfied answers false and consumes
// nothing. The underlying stream is read in blocks and is only positioned
// again by Sync.
class CDocChunkInput {
 public:
  // Reads from the stream's current position up to its end.
  explicit CDocChunkInput(zvac::ZvStream& stream);

  std::int64_t GetPosition() const { return m_pos; }
  std::int64_t GetEnd() const { return m_end; }
  std::int64_t GetLimit() const { return m_limit; }
  // Reads stop at limit (clamped to the end of the stream).
  void SetLimit(std::int64_t limit);

  bool Read(void* out, int count) {
    // Most reads lie inside the block at hand: copied without further checks.
    if (count > 0 && count <= m_limit - m_pos && m_pos >= m_blockStart &&
        m_pos + count <= m_blockStart + m_blockLen) {
      std::memcpy(out, m_block.data() + (m_pos - m_blockStart), static_cast<std::size_t>(count));
      m_pos += count;
      return true;
    }
    return ReadAcrossBlocks(out, count);
  }
  bool ReadU8(std::uint8_t& v);
  bool ReadU16(std::uint16_t& v);
  bool ReadU32(std::uint32_t& v);
  bool ReadDouble(double& v);
  bool ReadGuid(ZVGUID& v);
  // The bytes up to the next zero byte before the limit, the zero consumed;
  // false when there is none.
  bool ReadText(std::string& bytes);
  // Moves forward to pos (never backwards, never past the limit).
  bool SkipTo(std::int64_t pos);
  // Positions the stream right behind what was consumed.
  void Sync();

 private:
  bool Fill();  // loads the block that holds m_pos; false at the end
  bool ReadAcrossBlocks(void* out, int count);

  zvac::ZvStream& m_stream;
  std::vector<char> m_block;
  std::int64_t m_blockStart = 0;
  std::int64_t m_blockLen = 0;
  std::int64_t m_streamPos = 0;  // where the stream itself stands
  std::int64_t m_pos = 0;
  std::int64_t m_end = 0;
  std::int64_t m_limit = 0;
};

// Base of the record classes.
class CDocRecord {
 public:
  CDocRecord() = default;
  CDocRecord(const CDocRecord&) = delete;
  CDocRecord& operator=(const CDocRecord&) = delete;
  virtual ~CDocRecord() = default;

  // Reads the payload (the header is consumed) and hands it to the loader;
  // 1 done, 0 when a field does not fit before the input's limit.
  virtual int Read(CDocChunkInput& input, IDocLoader& loader) = 0;
  // Writes one chunk from the record's fields; 1. The stream must be open for
  // reading and writing: the size fields of the parents are updated in place.
  virtual int Write(zvac::ZvStream& stream) = 0;
  virtual std::uint16_t GetTag() const = 0;

  // The chunk that chunks written by this record nest in (null: top level).
  void SetParent(CDocRecord* parent) { m_pParent = parent; }
  CDocRecord* GetParent() const { return m_pParent; }

 protected:
  // Starts a chunk: the header with its size still open. The record appends
  // its payload to the bytes answered, then calls FinishChunk. The bytes are
  // kept from one chunk to the next, so writing allocates nothing once they
  // have grown.
  std::string& StartChunk();
  // Writes the chunk with its size filled in, remembers where its size field
  // lies and adds the size to the size field of every ancestor; 1.
  int FinishChunk(zvac::ZvStream& stream);

 private:
  void AddToAncestors(zvac::ZvStream& stream, std::uint32_t size);

  CDocRecord* m_pParent = nullptr;
  std::int64_t m_sizePos = -1;  // position of the size field of the last chunk begun
  std::string m_bytes;          // the chunk being written
};

// 0x0010, 0x0020, 0x0030: one parameter value.
class CDocIntParamRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkIntParam; }
  ZVGUID m_id;
  std::int32_t m_value = 0;
};

class CDocDoubleParamRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkDoubleParam; }
  ZVGUID m_id;
  double m_value = 0.0;
};

class CDocTextParamRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  // Writes a chunk of id and text (null: the empty text) and keeps neither:
  // a text is written without a copy of its own.
  int Write(zvac::ZvStream& stream, const ZVGUID& id, const char* text);
  std::uint16_t GetTag() const override { return kChunkTextParam; }
  ZVGUID m_id;
  zvac::ZvString m_text;
};

// 0x2000: the document info.
class CDocInfoRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkInfo; }
  zvac::ZvString m_text1, m_text2, m_text3;
  ZVGUID m_id;
  zvac::ZvString m_text4;
};

// 0x4000, 0x6000, 0x8000: chunks without a payload.
class CDocMarkerRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkMarker; }
};

class CDocPlayerSectionRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkPlayerSection; }
};

class CDocArrangerSectionRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkArrangerSection; }
};

// 0x6100: identifier of the master clock module.
class CDocMasterClockRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkMasterClock; }
  ZVGUID m_module;
};

// 0xA000: handles of the top-level objects in index order.
class CDocTopOrderRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkTopOrder; }
  zvac::zvVector<std::uint32_t> m_handles;
};

// 0xA100: the tempo.
class CDocTempoRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkTempo; }
  double m_tempo = 0.0;
};

// 0xA200: the loop; ends the document.
class CDocLoopRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkLoop; }
  double m_start = 0.0;
  double m_end = 0.0;
  std::uint8_t m_on = 0;  // one byte on disk
};

// 0xA210: a list of (double, u32) pairs; read and ignored, never written by
// the document.
class CDocPairListRecord : public CDocRecord {
 public:
  struct Pair {
    double value;
    std::uint32_t number;
  };
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkPairList; }
  zvac::zvVector<Pair> m_pairs;
};

// 0xC000: an arrange object; its parameters, placements and slots nest in it.
class CDocArrangeObjRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkArrangeObj; }
  std::uint32_t m_handle = 0;
  ZVGUID m_type;
};

// 0xC100: one child placement under the arrange object it nests in.
class CDocPlacementRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkPlacement; }
  std::uint32_t m_child = 0;
  double m_position = 0.0;
  double m_length = 0.0;
  double m_offset = 0.0;
};

// 0xC200: a property slot (identifier first, then the handle).
class CDocPropertySlotRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkPropertySlot; }
  ZVGUID m_slot;
  std::uint32_t m_handle = 0;
};

// 0xE000: a property object with its file path; its parameters nest in it.
class CDocPropertyObjRecord : public CDocRecord {
 public:
  int Read(CDocChunkInput& input, IDocLoader& loader) override;
  int Write(zvac::ZvStream& stream) override;
  std::uint16_t GetTag() const override { return kChunkPropertyObj; }
  std::uint32_t m_handle = 0;
  ZVGUID m_type;
  zvac::ZvString m_path;
};

}  // namespace quillet
