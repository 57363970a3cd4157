/*
 * Reads the chunked resource file by walking its chunks from a start position and handing the
 * stream, standing at the payload, to the handler registered for each chunk's type. An index pass
 * registers one handler that records each name chunk's payload position in a CResourceIndex. A
 * load pass starts at the indexed name: a matching name chunk sets found, and the next bitmap
 * chunk then fills the target and sets done, which stops the walk. IndexAll and LoadNamed set the
 * reader's walk state (index, wanted name, target, found, done) before each walk, and the handlers
 * read it. CResourcePictures opens the file at its path anew for each pass.
 */
#include "animator/graphics/ResourceFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/ModuleUtilities.h"
#include "zvac/ZvException.h"
#include "zvac/files/ZvFile.h"

namespace animator {

namespace {

// Assembles the bytes little-endian, starting from the last one: {0x34, 0x12} with 2 bytes gives
// 0x1234.
uint32_t Little(const uint8_t* p, int32_t bytes) {
  uint32_t v = 0;
  for (int32_t i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The chunk's payload bytes that lie in the stream from where it stands.
int64_t PayloadLeft(zvac::ZvStream& stream, const CResourceChunkReader& reader) {
  // Stops at whichever end comes first, so a chunk whose size points past the file is read only up
  // to the file's end; the result is zero when the stream already stands beyond that point.
  const int64_t end = std::min(reader.ChunkEnd(), reader.StreamEnd());
  return std::max<int64_t>(0, end - stream.GetPosition());
}

// Reads a name ending with a zero byte inside the chunk; false when the
// chunk (or the file) ends first.
bool ReadName(zvac::ZvStream& stream, const CResourceChunkReader& reader, std::string& name) {
  // Reads in blocks of at most 256 bytes and never past the payload. On a zero byte it keeps only
  // the bytes before it and leaves the stream wherever the block ended, which Walk's seek to the
  // chunk end makes harmless.
  name.clear();
  int64_t left = PayloadLeft(stream, reader);
  char block[256];
  while (left > 0) {
    const int want = static_cast<int>(std::min<int64_t>(left, sizeof block));
    const int got = stream.Read(block, want);
    if (got <= 0) return false;
    if (const void* zero = std::memchr(block, 0, static_cast<size_t>(got))) {
      name.append(block, static_cast<size_t>(static_cast<const char*>(zero) - block));
      return true;
    }
    name.append(block, static_cast<size_t>(got));
    left -= got;
  }
  return false;
}

// Name chunk of the index pass: records where the payload starts.
class CIndexNameHandler : public CResourceChunkHandler {
 public:
  int32_t Read(zvac::ZvStream& stream, CResourceChunkReader& reader) override {
    // Taken before the name is read, so it is the payload start, six bytes past the chunk header
    // that LoadNamed seeks back to.
    const int64_t position = stream.GetPosition();
    std::string name;
    // A name without a zero byte fails the whole index walk.
    if (!ReadName(stream, reader, name)) return 0;
    if (reader.Index()) reader.Index()->Insert(name, position);
    return 1;
  }
  uint16_t GetId() const override { return kResourceNameChunk; }
};

// Name chunk of a load: notes whether it is the wanted one.
class CLoadNameHandler : public CResourceChunkHandler {
 public:
  int32_t Read(zvac::ZvStream& stream, CResourceChunkReader& reader) override {
    std::string name;
    if (!ReadName(stream, reader, name)) return 0;
    // Every name chunk overwrites found, so a bitmap that follows a different name is skipped even
    // when the wanted name came earlier.
    reader.found = reader.WantedName() && name == *reader.WantedName() ? 1 : 0;
    return 1;
  }
  uint16_t GetId() const override { return kResourceNameChunk; }
};

// Bitmap chunk: width, height (16-bit), bits per pixel 8, 24 or 32, flag,
// then the rows, all inside the chunk. Only a bitmap after the wanted name
// is read and handed over; the target changes only once all pixels came.
class CBitmapHandler : public CResourceChunkHandler {
 public:
  int32_t Read(zvac::ZvStream& stream, CResourceChunkReader& reader) override {
    uint8_t head[6];
    if (PayloadLeft(stream, reader) < 6 || stream.Read(head, 6) != 6) return 0;
    const int32_t width = static_cast<int32_t>(Little(head, 2));
    const int32_t height = static_cast<int32_t>(Little(head + 2, 2));
    const int32_t bits = head[4];
    const int32_t flag = head[5];
    // Any other depth ends the walk with failure, whether or not this is the wanted picture.
    if (bits != 8 && bits != 24 && bits != 32) return 0;
    // For width 5 and 24 bits a row is 15 bytes rounded up to 16, so a height of 3 needs 48 bytes,
    // and those must lie in the payload.
    const int64_t bytes = ResourceRowStride(width, bits) * height;
    if (bytes > PayloadLeft(stream, reader)) return 0;
    // When this is not the wanted picture, the rows are not read; Walk seeks past them.
    if (!reader.found || !reader.Target()) return 1;
    // The rows go into a separate buffer first, so a short read leaves the target untouched.
    std::vector<uint8_t> pixels;
    try {
      pixels.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (bytes > 0 && stream.Read(pixels.data(), static_cast<int>(bytes)) != bytes) return 0;
    CAnimPicture& target = *reader.Target();
    target.Create(width, height, bits / 8, flag);
    // Copies no more than either side holds.
    const size_t copy = std::min(target.ByteCount(), pixels.size());
    if (copy > 0) std::memcpy(target.Pixels(), pixels.data(), copy);
    // Stops the walk after this chunk.
    reader.done = 1;
    return 1;
  }
  uint16_t GetId() const override { return kResourceBitmapChunk; }
};

// Two 32-bit values, not kept.
class CValuePairHandler : public CResourceChunkHandler {
 public:
  int32_t Read(zvac::ZvStream& stream, CResourceChunkReader& reader) override {
    uint8_t values[8];
    // Fewer than eight payload bytes end the walk with failure.
    return PayloadLeft(stream, reader) >= 8 && stream.Read(values, 8) == 8 ? 1 : 0;
  }
  uint16_t GetId() const override { return kResourceValuePairChunk; }
};

}  // namespace

void CResourceIndex::Insert(const std::string& name, int64_t position) {
  // Before the equal names already held, so that Find meets it first.
  m_entries.emplace_hint(m_entries.lower_bound(name), name, position);
}

int64_t CResourceIndex::Find(const std::string& name) const {
  const auto it = m_entries.lower_bound(name);
  return it != m_entries.end() && it->first == name ? it->second : kAbsent;
}

// A handler that does not override this accepts its chunk without reading it, and Walk then skips
// the chunk.
int32_t CResourceChunkHandler::Read(zvac::ZvStream&, CResourceChunkReader&) { return 1; }

// The load set wins when both bits are set. With neither bit, no handler is registered and every
// chunk is skipped.
CResourceChunkReader::CResourceChunkReader(uint32_t flags) {
  try {
    if (flags & kLoadSet) {
      m_handlers.push_back(std::make_unique<CLoadNameHandler>());
      m_handlers.push_back(std::make_unique<CBitmapHandler>());
      m_handlers.push_back(std::make_unique<CValuePairHandler>());
    } else if (flags & kIndexSet) {
      m_handlers.push_back(std::make_unique<CIndexNameHandler>());
    }
  } catch (const std::bad_alloc&) {
    ZV_THROW_NOMEMORY();
  }
}

int32_t CResourceChunkReader::Walk(zvac::ZvStream& stream) {
  // The stream end is measured once per walk, and the stream is put back where it stood.
  const int64_t start = stream.GetPosition();
  m_streamEnd = stream.SeekToEnd();
  stream.Seek(static_cast<long>(start), 0);
  while (!stream.IsEOF() && !done) {
    uint8_t head[kResourceChunkHeader];
    // Fewer than two bytes before a chunk mean a clean end of file, but a cut-off size field means
    // damage.
    if (stream.Read(head, 2) < 2) return 1;
    if (stream.Read(head + 2, 4) < 4) return 0;
    const uint16_t type = static_cast<uint16_t>(Little(head, 2));
    const uint32_t size = Little(head + 2, 4);
    // A size below the header would walk backwards (or stand still).
    if (size < kResourceChunkHeader) return 0;
    // A chunk at 100 with size 20 has its header read up to 106 and ends at 106 + 14 = 120.
    m_chunkEnd = stream.GetPosition() + (size - kResourceChunkHeader);
    const auto handler = std::find_if(
        m_handlers.begin(), m_handlers.end(),
        [type](const std::unique_ptr<CResourceChunkHandler>& h) { return h->GetId() == type; });
    // A chunk of unknown type is skipped unread.
    if (handler != m_handlers.end() && !(*handler)->Read(stream, *this)) return 0;
    if (done) break;
    // Past the end nothing more can be read: the walk is over.
    if (m_chunkEnd >= m_streamEnd) return 1;
    // The walk continues at the chunk end, however much the handler read.
    stream.Seek(static_cast<long>(m_chunkEnd), 0);
  }
  return 1;
}

int32_t CResourceChunkReader::IndexAll(zvac::ZvStream& stream, CResourceIndex& index) {
  m_index = &index;
  m_wanted = nullptr;
  m_target = nullptr;
  found = done = 0;
  return CatchToFailure(0, [&] { return Walk(stream); });
}

int32_t CResourceChunkReader::LoadNamed(zvac::ZvStream& stream, const std::string& name,
                                        const CResourceIndex& index, CAnimPicture& target) {
  return CatchToFailure(0, [&] {
    const int64_t position = index.Find(name);
    // A missing name gives kAbsent, which is below the header size, so the walk starts where the
    // stream stands. An indexed position lies six bytes past its chunk header, and the seek goes
    // back to that header.
    if (position >= kResourceChunkHeader)
      stream.Seek(static_cast<long>(position - kResourceChunkHeader), 0);
    m_index = nullptr;
    m_wanted = &name;
    m_target = &target;
    found = done = 0;
    // The walk's own result is ignored: only a delivered bitmap counts.
    Walk(stream);
    return done;
  });
}

int32_t CResourcePictures::Reindex() {
  // The index is cleared first, so a failed walk leaves only the names read before the failure.
  m_index.Clear();
  zvac::ZvFile file;
  file.Open(path.c_str(), zvac::ZvFile::modeRead, 0);
  CResourceChunkReader reader(CResourceChunkReader::kIndexSet);
  const int32_t result = reader.IndexAll(file, m_index);
  file.Close();
  return result;
}

int32_t CResourcePictures::Load(const std::string& name, CAnimPicture& target) const {
  zvac::ZvFile file;
  // The file is opened anew for each load, and the index is only read.
  file.Open(path.c_str(), zvac::ZvFile::modeRead, 0);
  CResourceChunkReader reader(CResourceChunkReader::kLoadSet);
  const int32_t result = reader.LoadNamed(file, name, m_index, target);
  file.Close();
  return result;
}

}  // namespace animator
