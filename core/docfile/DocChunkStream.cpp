/*
 * Serializes document chunks to a ZvStream and reads them back through CDocChunkInput. To write, a
 * record's Write calls StartChunk to get a header whose size is still zero, appends its payload
 * with the Put helpers, and calls FinishChunk. FinishChunk patches the size, writes the bytes and
 * adds that size to every ancestor's size field on disk, so a parent's chunk must be written
 * before its children's. To read, each record's Read pulls its fields through the bounded,
 * block-buffered input and passes them to the IDocLoader only once every field was read. All
 * numbers are stored little-endian whatever the host order.
 */
#include "docfile/DocChunkStream.h"

#include <cerrno>
#include <cstring>

#include "docfile/DocText.h"
#include "zvac/ZvException.h"

namespace quillet {

namespace {

// Bytes loaded per Fill; a read that crosses a block boundary is served in pieces by
// ReadAcrossBlocks.
constexpr int kBlockSize = 64 * 1024;

void PutU8(std::string& b, std::uint8_t v) { b += static_cast<char>(v); }

// Little-endian bytes of the low n bytes of v.
void PutLittleEndian(std::string& b, std::uint64_t v, int n) {
  char bytes[8];
  // Byte i takes bits 8i to 8i+7, lowest first: v = 0x0A0B0C0D with n = 4 gives 0D 0C 0B 0A. n
  // must not exceed 8, the size of bytes.
  for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  b.append(bytes, static_cast<std::size_t>(n));
}

void PutU16(std::string& b, std::uint16_t v) { PutLittleEndian(b, v, 2); }

void PutU32(std::string& b, std::uint32_t v) { PutLittleEndian(b, v, 4); }

void PutDouble(std::string& b, double v) {
  std::uint64_t u;
  // The double's bit pattern is copied unchanged, so every value, NaN included, round-trips
  // through ReadDouble.
  std::memcpy(&u, &v, sizeof u);
  PutLittleEndian(b, u, 8);
}

void PutGuid(std::string& b, const ZVGUID& g) {
  char bytes[16];
  for (int w = 0; w < 4; ++w)
    for (int i = 0; i < 4; ++i) bytes[4 * w + i] = static_cast<char>((g.w[w] >> (8 * i)) & 0xFF);
  b.append(bytes, sizeof bytes);
}

void PutText(std::string& b, const char* text) {
  // The text is stored as AppendDocTextToFile encodes it, followed by one zero byte that ReadText
  // stops at.
  AppendDocTextToFile(b, text);
  b += '\0';
}

void PutText(std::string& b, const zvac::ZvString& text) { PutText(b, text.GetText()); }

void SetU32(unsigned char* p, std::uint32_t v) {
  // Patches four bytes in place, little-endian; used for a size field that already sits in a
  // buffer.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The size field of a chunk; a chunk too large for it cannot be written.
std::uint32_t ChunkSize(std::size_t payload) {
  // The size counts the 6-byte header, so a payload may be at most UINT32_MAX - 6 bytes; anything
  // larger throws EFBIG instead of wrapping.
  if (payload > UINT32_MAX - kChunkHeaderSize) ZV_THROW_SYSTEM_CODE(EFBIG);
  return static_cast<std::uint32_t>(kChunkHeaderSize + payload);
}

void WriteAll(zvac::ZvStream& stream, const void* data, std::size_t count) {
  if (count == 0) return;
  // ZvStream::Write takes an int count, so more than INT32_MAX bytes cannot go in one call and
  // throws EFBIG; a short write throws EIO.
  if (count > INT32_MAX) ZV_THROW_SYSTEM_CODE(EFBIG);
  int n = static_cast<int>(count);
  if (stream.Write(data, n) != n) ZV_THROW_SYSTEM_CODE(EIO);
}

// Whether n list entries of width bytes fit before the input's limit: a count
// that promises more than its chunk holds is refused before anything is
// allocated for it.
bool FitsBeforeLimit(const CDocChunkInput& input, std::uint32_t n, int width) {
  // The product is taken in 64 bits so it cannot wrap; for example, 1000 u32 entries need 4000
  // bytes left between the position and the limit.
  return static_cast<std::int64_t>(n) * width <= input.GetLimit() - input.GetPosition();
}

}  // namespace

// ---- CDocChunkInput ---------------------------------------------------------

CDocChunkInput::CDocChunkInput(zvac::ZvStream& stream) : m_stream(stream) {
  // Reading starts wherever the caller left the stream; SeekToEnd both measures the end and moves
  // the stream there, which m_streamPos records.
  m_pos = stream.GetPosition();
  m_end = stream.SeekToEnd();
  m_streamPos = m_end;
  // A start past the end is treated as an empty input rather than a negative span.
  if (m_end < m_pos) m_end = m_pos;
  m_limit = m_end;
}

// A limit past the end of the stream is cut to the end, so reads stop at whichever comes first.
void CDocChunkInput::SetLimit(std::int64_t limit) { m_limit = limit < m_end ? limit : m_end; }

bool CDocChunkInput::Fill() {
  if (m_pos >= m_end) return false;
  // At most one block, fewer near the end: with 100 bytes left, want is 100.
  std::int64_t want = m_end - m_pos < kBlockSize ? m_end - m_pos : kBlockSize;
  if (m_block.size() < static_cast<std::size_t>(kBlockSize)) m_block.resize(kBlockSize);
  if (m_streamPos != m_pos) {
    // Marked unknown before seeking, so a Seek that throws leaves no stale position that would let
    // the next Fill skip its seek.
    m_streamPos = -1;  // unknown should the seek throw
    m_stream.Seek(static_cast<long>(m_pos), 0);
  }
  int n = m_stream.Read(m_block.data(), static_cast<int>(want));
  // A negative Read result counts as nothing read, so the block is empty and Fill answers false.
  if (n < 0) n = 0;
  m_blockStart = m_pos;
  m_blockLen = n;
  // The stream now stands right after this block, so a Fill that continues from there needs no
  // Seek.
  m_streamPos = m_pos + n;
  return n > 0;
}

bool CDocChunkInput::ReadAcrossBlocks(void* out, int count) {
  // Requests past the limit are refused before any block is loaded.
  if (count < 0 || count > m_limit - m_pos) return false;
  const std::int64_t start = m_pos;
  auto* dst = static_cast<char*>(out);
  while (count > 0) {
    if (m_pos < m_blockStart || m_pos >= m_blockStart + m_blockLen) {
      if (!Fill()) {
        // The position returns to where this read began, so a failed read consumes nothing, though
        // out may already hold some of the bytes.
        m_pos = start;
        return false;
      }
    }
    std::int64_t inBlock = m_blockStart + m_blockLen - m_pos;
    // Takes what this block still holds: at position 65534 of a 65536-byte block starting at 0, a
    // 4-byte read takes 2 bytes here and 2 from the next block.
    int n = inBlock < count ? static_cast<int>(inBlock) : count;
    std::memcpy(dst, m_block.data() + (m_pos - m_blockStart), static_cast<std::size_t>(n));
    dst += n;
    m_pos += n;
    count -= n;
  }
  return true;
}

bool CDocChunkInput::ReadU8(std::uint8_t& v) { return Read(&v, 1); }

bool CDocChunkInput::ReadU16(std::uint16_t& v) {
  unsigned char b[2];
  if (!Read(b, 2)) return false;
  // Low byte first.
  v = static_cast<std::uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool CDocChunkInput::ReadU32(std::uint32_t& v) {
  unsigned char b[4];
  if (!Read(b, 4)) return false;
  v = GetU32(b);
  return true;
}

bool CDocChunkInput::ReadDouble(double& v) {
  unsigned char b[8];
  if (!Read(b, 8)) return false;
  // Low word first, then the high word, as PutDouble wrote them.
  std::uint64_t u =
      static_cast<std::uint64_t>(GetU32(b)) | static_cast<std::uint64_t>(GetU32(b + 4)) << 32;
  std::memcpy(&v, &u, sizeof v);
  return true;
}

bool CDocChunkInput::ReadGuid(ZVGUID& v) {
  unsigned char b[16];
  if (!Read(b, 16)) return false;
  for (int i = 0; i < 4; ++i) v.w[i] = GetU32(b + 4 * i);
  return true;
}

bool CDocChunkInput::ReadText(std::string& bytes) {
  const std::int64_t start = m_pos;
  bytes.clear();
  // Scans block by block for the zero byte, never past the limit, so a text with no zero before
  // the chunk's end fails instead of running into the next chunk.
  while (m_pos < m_limit) {
    if (m_pos < m_blockStart || m_pos >= m_blockStart + m_blockLen) {
      if (!Fill()) break;
    }
    std::int64_t stop = m_blockStart + m_blockLen < m_limit ? m_blockStart + m_blockLen : m_limit;
    const char* from = m_block.data() + (m_pos - m_blockStart);
    std::size_t avail = static_cast<std::size_t>(stop - m_pos);
    const void* zero = std::memchr(from, '\0', avail);
    if (zero) {
      std::size_t len = static_cast<std::size_t>(static_cast<const char*>(zero) - from);
      bytes.append(from, len);
      // The zero byte is consumed but not stored.
      m_pos += static_cast<std::int64_t>(len) + 1;
      return true;
    }
    // No zero in this piece: it is kept and the scan moves on, so a text may span blocks.
    bytes.append(from, avail);
    m_pos = stop;
  }
  // Position and output are both reset, so a failed text consumes nothing.
  m_pos = start;
  bytes.clear();
  return false;
}

bool CDocChunkInput::SkipTo(std::int64_t pos) {
  // Only forward moves inside the limit are allowed; nothing is read here, and the next read loads
  // the block it needs.
  if (pos < m_pos || pos > m_limit) return false;
  m_pos = pos;
  return true;
}

void CDocChunkInput::Sync() {
  // Blocks are read ahead, so the stream usually stands beyond m_pos; this puts it right after the
  // consumed bytes so whoever reads the stream next continues there.
  if (m_streamPos != m_pos) {
    m_streamPos = -1;
    m_stream.Seek(static_cast<long>(m_pos), 0);
    m_streamPos = m_pos;
  }
}

// ---- CDocRecord -------------------------------------------------------------

std::string& CDocRecord::StartChunk() {
  m_bytes.clear();
  PutU16(m_bytes, GetTag());
  // Placeholder size; FinishChunk overwrites it once the payload length is known.
  PutU32(m_bytes, 0);
  return m_bytes;
}

int CDocRecord::FinishChunk(zvac::ZvStream& stream) {
  const std::uint32_t size = ChunkSize(m_bytes.size() - kChunkHeaderSize);
  // The size field follows the 2-byte tag, at offset 2.
  SetU32(reinterpret_cast<unsigned char*>(m_bytes.data()) + 2, size);
  // Remembered so that chunks written later with this record as their parent can add their sizes
  // here.
  m_sizePos = stream.GetPosition() + 2;
  WriteAll(stream, m_bytes.data(), m_bytes.size());
  // The chunk is written before the ancestors are patched; a 20-byte payload gives size 26, and
  // each ancestor's field grows by 26.
  AddToAncestors(stream, size);
  return 1;
}

void CDocRecord::AddToAncestors(zvac::ZvStream& stream, std::uint32_t size) {
  if (!m_pParent) return;
  // Position right after the chunk just written; restored at the end so the next chunk follows it.
  const std::int64_t here = stream.GetPosition();
  for (CDocRecord* p = m_pParent; p; p = p->m_pParent) {
    // An ancestor that has not written a chunk yet has no size field to patch, so it is skipped.
    if (!ZV_CHECK(p->m_sizePos >= 0, "p->m_sizePos >= 0")) continue;
    unsigned char field[4];
    stream.Seek(static_cast<long>(p->m_sizePos), 0);
    // Each ancestor's field is read back from the stream, which is why the stream must allow
    // reading; a parent of size 22 becomes 48 after a 26-byte child.
    if (stream.Read(field, 4) != 4) ZV_THROW_SYSTEM_CODE(EIO);
    std::uint32_t value = GetU32(field);
    // An addition that would wrap the 32-bit field throws EFBIG.
    if (value > UINT32_MAX - size) ZV_THROW_SYSTEM_CODE(EFBIG);
    SetU32(field, value + size);
    stream.Seek(static_cast<long>(p->m_sizePos), 0);
    WriteAll(stream, field, sizeof field);
  }
  stream.Seek(static_cast<long>(here), 0);
}

// ---- parameters ---------------------------------------------------------------

int CDocIntParamRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  std::uint32_t v;
  if (!input.ReadGuid(m_id) || !input.ReadU32(v)) return 0;
  // The u32 is reinterpreted as signed: 0xFFFFFFFF reads as -1.
  m_value = static_cast<std::int32_t>(v);
  loader.OnParam(m_id, PT_INTEGER, UNIPARAM::FromInt(m_value));
  return 1;
}

int CDocIntParamRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutGuid(b, m_id);
  PutU32(b, static_cast<std::uint32_t>(m_value));
  return FinishChunk(stream);
}

int CDocDoubleParamRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  if (!input.ReadGuid(m_id) || !input.ReadDouble(m_value)) return 0;
  loader.OnParam(m_id, PT_DOUBLE, UNIPARAM::FromDouble(m_value));
  return 1;
}

int CDocDoubleParamRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutGuid(b, m_id);
  PutDouble(b, m_value);
  return FinishChunk(stream);
}

int CDocTextParamRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  std::string bytes;
  if (!input.ReadGuid(m_id) || !input.ReadText(bytes)) return 0;
  // The file bytes are converted by DocTextFromFile before they are kept and handed to the loader.
  m_text = DocTextFromFile(bytes).c_str();
  loader.OnParam(m_id, PT_TEXT, UNIPARAM::FromText(m_text.GetText()));
  return 1;
}

int CDocTextParamRecord::Write(zvac::ZvStream& stream) {
  return Write(stream, m_id, m_text.GetText());
}

int CDocTextParamRecord::Write(zvac::ZvStream& stream, const ZVGUID& id, const char* text) {
  std::string& b = StartChunk();
  PutGuid(b, id);
  PutText(b, text);
  return FinishChunk(stream);
}

// ---- info, sections, clock --------------------------------------------------

int CDocInfoRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  std::string t1, t2, t3, t4;
  // Fields are read in the order Write puts them: three texts, the identifier, then the fourth
  // text.
  if (!input.ReadText(t1) || !input.ReadText(t2) || !input.ReadText(t3) || !input.ReadGuid(m_id) ||
      !input.ReadText(t4))
    return 0;
  m_text1 = DocTextFromFile(t1).c_str();
  m_text2 = DocTextFromFile(t2).c_str();
  m_text3 = DocTextFromFile(t3).c_str();
  m_text4 = DocTextFromFile(t4).c_str();
  loader.OnInfo(m_text1.GetText(), m_text2.GetText(), m_text3.GetText(), m_id, m_text4.GetText());
  return 1;
}

int CDocInfoRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutText(b, m_text1);
  PutText(b, m_text2);
  PutText(b, m_text3);
  PutGuid(b, m_id);
  PutText(b, m_text4);
  return FinishChunk(stream);
}

int CDocMarkerRecord::Read(CDocChunkInput&, IDocLoader& loader) {
  loader.OnMarker();
  return 1;
}

int CDocMarkerRecord::Write(zvac::ZvStream& stream) {
  // Header only, so the chunk's size is 6.
  StartChunk();
  return FinishChunk(stream);
}

int CDocPlayerSectionRecord::Read(CDocChunkInput&, IDocLoader& loader) {
  loader.OnPlayerSection();
  return 1;
}

int CDocPlayerSectionRecord::Write(zvac::ZvStream& stream) {
  StartChunk();
  return FinishChunk(stream);
}

int CDocArrangerSectionRecord::Read(CDocChunkInput&, IDocLoader& loader) {
  loader.OnArrangerSection();
  return 1;
}

int CDocArrangerSectionRecord::Write(zvac::ZvStream& stream) {
  StartChunk();
  return FinishChunk(stream);
}

int CDocMasterClockRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  if (!input.ReadGuid(m_module)) return 0;
  loader.OnMasterClock(m_module);
  return 1;
}

int CDocMasterClockRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutGuid(b, m_module);
  return FinishChunk(stream);
}

// ---- top level, tempo, loop, pairs ------------------------------------------

int CDocTopOrderRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  std::uint32_t n;
  if (!input.ReadU32(n)) return 0;
  m_handles.Clear();
  // A count that is zero or has its top bit set is taken as an empty list and still counts as
  // read.
  if (static_cast<std::int32_t>(n) <= 0) return 1;
  if (!FitsBeforeLimit(input, n, 4)) return 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t h;
    if (!input.ReadU32(h)) return 0;
    m_handles.Add(h);
  }
  // The loader hears the handles only after all of them were read, so a list cut short reports
  // none.
  for (int i = 0; i < m_handles.GetSize(); ++i) loader.OnTopLevel(m_handles[i]);
  return 1;
}

int CDocTopOrderRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutU32(b, static_cast<std::uint32_t>(m_handles.GetSize()));
  for (int i = 0; i < m_handles.GetSize(); ++i) PutU32(b, m_handles[i]);
  return FinishChunk(stream);
}

int CDocTempoRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  if (!input.ReadDouble(m_tempo)) return 0;
  loader.OnTempo(m_tempo);
  return 1;
}

int CDocTempoRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutDouble(b, m_tempo);
  return FinishChunk(stream);
}

int CDocLoopRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  // The on flag is a single byte.
  if (!input.ReadDouble(m_start) || !input.ReadDouble(m_end) || !input.ReadU8(m_on)) return 0;
  loader.OnLoop(m_start, m_end, m_on);
  return 1;
}

int CDocLoopRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutDouble(b, m_start);
  PutDouble(b, m_end);
  PutU8(b, m_on);
  return FinishChunk(stream);
}

int CDocPairListRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  std::uint32_t n;
  if (!input.ReadU32(n)) return 0;
  m_pairs.Clear();
  if (static_cast<std::int32_t>(n) <= 0) return 1;
  // Each pair takes 12 bytes: an 8-byte double and a u32.
  if (!FitsBeforeLimit(input, n, 12)) return 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    Pair p;
    if (!input.ReadDouble(p.value) || !input.ReadU32(p.number)) return 0;
    m_pairs.Add(p);
  }
  // Pairs reach the loader only once the whole list was read.
  for (int i = 0; i < m_pairs.GetSize(); ++i) loader.OnPair(m_pairs[i].value, m_pairs[i].number);
  return 1;
}

int CDocPairListRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutU32(b, static_cast<std::uint32_t>(m_pairs.GetSize()));
  for (int i = 0; i < m_pairs.GetSize(); ++i) {
    PutDouble(b, m_pairs[i].value);
    PutU32(b, m_pairs[i].number);
  }
  return FinishChunk(stream);
}

// ---- objects ------------------------------------------------------------------

int CDocArrangeObjRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  if (!input.ReadU32(m_handle) || !input.ReadGuid(m_type)) return 0;
  loader.OnArrangeObj(m_handle, m_type);
  return 1;
}

int CDocArrangeObjRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutU32(b, m_handle);
  PutGuid(b, m_type);
  return FinishChunk(stream);
}

int CDocPlacementRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  if (!input.ReadU32(m_child) || !input.ReadDouble(m_position) || !input.ReadDouble(m_length) ||
      !input.ReadDouble(m_offset))
    return 0;
  loader.OnPlacement(m_child, m_position, m_length, m_offset);
  return 1;
}

int CDocPlacementRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutU32(b, m_child);
  PutDouble(b, m_position);
  PutDouble(b, m_length);
  PutDouble(b, m_offset);
  return FinishChunk(stream);
}

int CDocPropertySlotRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  if (!input.ReadGuid(m_slot) || !input.ReadU32(m_handle)) return 0;
  loader.OnPropertySlot(m_slot, m_handle);
  return 1;
}

int CDocPropertySlotRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutGuid(b, m_slot);
  PutU32(b, m_handle);
  return FinishChunk(stream);
}

int CDocPropertyObjRecord::Read(CDocChunkInput& input, IDocLoader& loader) {
  std::string path;
  if (!input.ReadU32(m_handle) || !input.ReadGuid(m_type) || !input.ReadText(path)) return 0;
  m_path = DocTextFromFile(path).c_str();
  loader.OnPropertyObj(m_handle, m_type, m_path.GetText());
  return 1;
}

int CDocPropertyObjRecord::Write(zvac::ZvStream& stream) {
  std::string& b = StartChunk();
  PutU32(b, m_handle);
  PutGuid(b, m_type);
  PutText(b, m_path);
  return FinishChunk(stream);
}

}  // namespace quillet
