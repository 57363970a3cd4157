/*
 * Reads a little-endian chunked model file into a model builder. Walk reads each 6-byte chunk
 * header (2-byte id, 4-byte size counting the header) and looks the id up in the handler table
 * built by the constructor. Unknown chunks are skipped whole by their size. A known chunk's
 * handler gets a cursor bounded by the chunk's end and reads only the chunk's own leading data.
 * Container handlers read nothing, so the walk continues straight into their children. Read wraps
 * the walk so that any failure or exception yields 0 and resets the builder.
 */
#include "animator/graphics/3DSReader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "animator/graphics/ModuleUtilities.h"

namespace animator {

// Reads the data of one chunk: no read may pass the chunk's end, and a
// read the stream cannot fill whole fails too.
class C3DSChunkCursor {
 public:
  // end is the absolute stream position just past the chunk's data, and every read below is
  // checked against it.
  C3DSChunkCursor(zvac::ZvStream& stream, int64_t end) : m_stream(stream), m_end(end) {}

  bool Bytes(void* out, int count) {
    // The check comes before reading, so a record that would run past the chunk fails without
    // consuming bytes of the next chunk.
    if (m_stream.GetPosition() + count > m_end) return false;
    return m_stream.Read(out, count) == count;
  }
  bool Skip(int count) {
    uint8_t scratch[16];
    // Only skips of up to 16 bytes are possible; a larger count fails instead of reading.
    return count <= static_cast<int>(sizeof scratch) && Bytes(scratch, count);
  }
  bool U16(uint32_t& value) {
    uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    value = static_cast<uint32_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool U32(uint32_t& value) {
    uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
  }
  bool Float(float& value) {
    uint32_t bits = 0;
    if (!U32(bits)) return false;
    // The four bytes are taken as the float's bit pattern by copying them into it.
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  bool Floats(float* values, int count) {
    for (int i = 0; i < count; ++i)
      if (!Float(values[i])) return false;
    return true;
  }
  // A name up to its terminating zero, which must come before the chunk ends.
  bool Name(std::string& name) {
    name.clear();
    for (;;) {
      char c = 0;
      // Reading one byte at a time lets the end check stop an unterminated name at the chunk's
      // end, where the read fails.
      if (!Bytes(&c, 1)) return false;
      if (c == 0) return true;
      name.push_back(c);
    }
  }
  int64_t Remaining() { return m_end - m_stream.GetPosition(); }

 private:
  zvac::ZvStream& m_stream;
  int64_t m_end;
};

namespace {

// A float channel of 0 to 1 as 0 to 255, truncated towards zero; values the
// integer cannot hold (and NaN) are limited instead of converted blindly.
int32_t ChannelOf(float value) {
  // Example: 0.5 gives 127.5, returned as 127; 1.2 gives 306, which is not limited to 255 here.
  double scaled = static_cast<double>(value) * 255.0;
  if (std::isnan(scaled)) return 0;
  if (scaled >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (scaled <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(scaled);
}

using Builder = CModelBuilder;
using Cursor = C3DSChunkCursor;

// Reads nothing, so the walk's next header read is the first child chunk; this is how containers
// are entered.
bool Container(Cursor&, Builder&) { return true; }

// Calls one builder member that takes no data and reads nothing, so the chunk's children are read
// next by the walk.
template <void (CModelBuilder::*select)()>
bool Select(Cursor&, Builder& builder) {
  (builder.*select)();
  return true;
}

bool FaceList(Cursor& in, Builder& builder) {
  uint32_t count = 0;
  if (!in.U16(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t a = 0, b = 0, c = 0, flags = 0;
    if (!in.U16(a) || !in.U16(b) || !in.U16(c) || !in.U16(flags)) return false;
    // The low three flag bits decide the winding: with 6 the face is added as a, b, c, and with
    // any other value, such as 7 or 0, b and c swap.
    if ((flags & 7) == 6)
      builder.AddFace(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c));
    else
      builder.AddFace(static_cast<int32_t>(a), static_cast<int32_t>(c), static_cast<int32_t>(b));
  }
  return true;
}

bool VertexList(Cursor& in, Builder& builder) {
  uint32_t count = 0;
  if (!in.U16(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    float p[3];
    if (!in.Floats(p, 3)) return false;
    builder.AddVertex(p[0], p[1], p[2]);
  }
  return true;
}

bool TexCoords(Cursor& in, Builder& builder) {
  uint32_t count = 0;
  if (!in.U16(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    float uv[2];
    if (!in.Floats(uv, 2)) return false;
    builder.AddTexCoord(uv[0], uv[1]);
  }
  return true;
}

bool FloatColour(Cursor& in, Builder& builder) {
  float rgb[3];
  if (!in.Floats(rgb, 3)) return false;
  builder.SetColour(ChannelOf(rgb[0]), ChannelOf(rgb[1]), ChannelOf(rgb[2]));
  return true;
}

bool ByteColour(Cursor& in, Builder& builder) {
  uint8_t rgb[3];
  if (!in.Bytes(rgb, 3)) return false;
  builder.SetColour(rgb[0], rgb[1], rgb[2]);
  return true;
}

bool IntPercentage(Cursor& in, Builder& builder) {
  uint32_t p = 0;
  if (!in.U16(p)) return false;
  // Whole percent becomes a fraction, so 50 gives 0.5; FloatPercentage passes its value on
  // unscaled.
  builder.SetPercentage(static_cast<float>(p) * 0.01f);
  return true;
}

bool FloatPercentage(Cursor& in, Builder& builder) {
  float value = 0;
  if (!in.Float(value)) return false;
  builder.SetPercentage(value);
  return true;
}

bool NamedObject(Cursor& in, Builder& builder) {
  std::string name;
  if (!in.Name(name)) return false;
  builder.NewObject(name);
  return true;
}

bool MaterialGroup(Cursor& in, Builder& builder) {
  std::string name;
  uint32_t count = 0;
  if (!in.Name(name) || !in.U16(count)) return false;
  builder.AddMaterialGroup(name);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t face = 0;
    if (!in.U16(face)) return false;
    builder.AddGroupFace(static_cast<int32_t>(face));
  }
  return true;
}

bool SmoothingGroups(Cursor& in, Builder& builder) {
  // The data carries no count, so the loop reads as many whole 4-byte values as the chunk still
  // holds; with 10 bytes left it reads two and leaves 2 unread.
  for (int64_t n = in.Remaining() / 4; n > 0; --n) {
    uint32_t value = 0;
    if (!in.U32(value)) return false;
    builder.AddSmoothingGroup(value);
  }
  return true;
}

bool MeshMatrix(Cursor& in, Builder& builder) {
  float rows[12];
  if (!in.Floats(rows, 12)) return false;
  builder.SetMeshMatrix(rows);
  return true;
}

// A keyframe track: header, key count, then per key a frame, four bytes of
// flags and the values (the layout without optional spline fields).
template <int kValues>
bool Track(Cursor& in, Builder& builder,
           void (*add)(Builder&, int32_t frame, const float* values)) {
  uint32_t rawCount = 0;
  // Ten header bytes before the count and two bytes after it are passed over unread.
  if (!in.Skip(10) || !in.U16(rawCount) || !in.Skip(2)) return false;
  // The count is taken as signed 16-bit, so a raw value of 0x8000 or more becomes negative and no
  // keys are read.
  const int32_t count = static_cast<int16_t>(rawCount);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t frame = 0;
    float values[kValues];
    // Each key is a 16-bit frame, 4 skipped flag bytes, then kValues floats; a key reaches the
    // builder only once all its fields were read.
    if (!in.U16(frame) || !in.Skip(4) || !in.Floats(values, kValues)) return false;
    add(builder, static_cast<int32_t>(frame), values);
  }
  return true;
}

bool PositionTrack(Cursor& in, Builder& builder) {
  // The lambdas capture nothing, so they convert to the plain function pointer that Track takes.
  return Track<3>(in, builder, [](Builder& b, int32_t f, const float* v) {
    b.AddPositionKey(f, v[0], v[1], v[2]);
  });
}

bool RotationTrack(Cursor& in, Builder& builder) {
  return Track<4>(in, builder, [](Builder& b, int32_t f, const float* v) {
    b.AddRotationKey(f, v[0], v[1], v[2], v[3]);
  });
}

bool ScaleTrack(Cursor& in, Builder& builder) {
  return Track<3>(in, builder, [](Builder& b, int32_t f, const float* v) {
    b.AddScaleKey(f, v[0], v[1], v[2]);
  });
}

bool Pivot(Cursor& in, Builder& builder) {
  float p[3];
  if (!in.Floats(p, 3)) return false;
  builder.SetPivot(p[0], p[1], p[2]);
  return true;
}

bool MaterialName(Cursor& in, Builder& builder) {
  std::string name;
  if (!in.Name(name)) return false;
  builder.NewMaterial(name);
  return true;
}

bool TextureMapName(Cursor& in, Builder& builder) {
  std::string name;
  if (!in.Name(name)) return false;
  builder.MarkTextureMap();
  return true;
}

bool NodeHeader(Cursor& in, Builder& builder) {
  std::string name;
  uint32_t parent = 0;
  // The 4 bytes and the 16-bit parent index are read to stay in step with the record, but only the
  // name is passed to SelectNode.
  if (!in.Name(name) || !in.Skip(4) || !in.U16(parent)) return false;
  builder.SelectNode(name);
  return true;
}

}  // namespace

C3DSReader::C3DSReader() {
  // These are id-to-reader pairs; for each chunk, Walk searches them in this order and the first
  // equal id wins.
  const std::pair<uint16_t, bool (*)(Cursor&, Builder&)> table[] = {
      {0x4120, FaceList},
      {0x4110, VertexList},
      {0x4140, TexCoords},
      {0x0010, FloatColour},
      {0x0011, ByteColour},
      {0x0030, IntPercentage},
      {0x0031, FloatPercentage},
      {0x4000, NamedObject},
      {0x4100, Container},
      {0x4130, MaterialGroup},
      {0x4150, SmoothingGroups},
      {0x4160, MeshMatrix},
      {0xB020, PositionTrack},
      {0xB021, RotationTrack},
      {0xB022, ScaleTrack},
      {0xB002, Container},
      {0xB013, Pivot},
      {0xAFFF, Container},
      {0xA000, MaterialName},
      {0xA010, Select<&CModelBuilder::SelectAmbient>},
      {0xA020, Select<&CModelBuilder::SelectDiffuse>},
      {0xA030, Select<&CModelBuilder::SelectSpecular>},
      {0xA040, Select<&CModelBuilder::SelectShininess>},
      {0xA050, Select<&CModelBuilder::SelectTransparency>},
      {0xA084, Select<&CModelBuilder::SelectSelfIllumination>},
      {0xA300, TextureMapName},
      {0xA200, Select<&CModelBuilder::SelectTextureMap>},
      {0x4D4D, Container},
      {0x3D3D, Container},
      {0x3DAA, Container},
      {0xB010, NodeHeader},
      {0xB000, Container},
  };
  m_handlers.reserve(std::size(table));
  for (const auto& [id, read] : table)
    m_handlers.push_back(std::make_unique<C3DSChunkHandler>(id, read));
}

int32_t C3DSReader::Read(zvac::ZvStream& stream, CModelBuilder& builder) {
  // An exception during the walk becomes 0, and every 0 resets the builder so no half-read model
  // remains in it.
  const int32_t result = CatchToFailure(0, [&] { return Walk(stream, builder); });
  if (result == 0) builder.Reset();
  return result;
}

int32_t C3DSReader::Walk(zvac::ZvStream& stream, CModelBuilder& builder) {
  constexpr uint32_t kHeader = 6;
  for (;;) {
    // Reaching the end between chunks, or finding fewer than two id bytes left, counts as a
    // complete read.
    if (stream.IsEOF()) return 1;
    uint8_t id[2];
    if (stream.Read(id, 2) != 2) return 1;
    uint8_t sizeBytes[4];
    // A header whose id was read but whose size is cut short is a failure.
    if (stream.Read(sizeBytes, 4) != 4) return 0;
    const uint32_t size =
        static_cast<uint32_t>(sizeBytes[0]) | (static_cast<uint32_t>(sizeBytes[1]) << 8) |
        (static_cast<uint32_t>(sizeBytes[2]) << 16) | (static_cast<uint32_t>(sizeBytes[3]) << 24);
    // A size that does not even cover the header would walk backwards.
    if (size < kHeader) return 0;
    const uint16_t chunkId = static_cast<uint16_t>(id[0] | (id[1] << 8));
    const int64_t dataStart = stream.GetPosition();
    // The size counts the 6 header bytes, so a size of 20 gives 14 data bytes ending at dataStart
    // + 14.
    const int64_t end = dataStart + (size - kHeader);
    const C3DSChunkHandler* handler = nullptr;
    for (const auto& h : m_handlers)
      if (h->GetId() == chunkId) {
        handler = h.get();
        break;
      }
    if (!handler) {
      // An unknown chunk is passed over whole by its size, with any children inside it.
      stream.Seek(static_cast<long>(size - kHeader), 1);
      continue;
    }
    C3DSChunkCursor cursor(stream, end);
    // After a handler, the loop goes on from wherever the cursor stopped; for a container that is
    // the header of its first child.
    if (!handler->Read(cursor, builder)) return 0;
  }
}

}  // namespace animator
