#pragma once
// Files and byte builders shared by the sound tests (temporary folders:
// testsupport/TempDir.h).
#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "sound/SoundParamTable.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace vandrel {

namespace test {

using Bytes = std::vector<uint8_t>;

// Writes the bytes to path (replacing an old file) and answers the path.
inline std::string WriteBytes(const std::string& path, const Bytes& bytes) {
  testsupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

inline void PutU16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A RIFF/WAVE file built chunk by chunk, with declared sizes of the caller's.
class WavBuilder {
 public:
  WavBuilder() {
    PutTag(m_b, "RIFF");
    PutU32(m_b, 0);
    PutTag(m_b, "WAVE");
  }
  WavBuilder& Chunk(const char* tag, const Bytes& body, int64_t declared = -1) {
    PutTag(m_b, tag);
    PutU32(m_b, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(body.size()) : declared));
    m_b.insert(m_b.end(), body.begin(), body.end());
    return *this;
  }
  WavBuilder& Fmt(uint16_t channels, uint32_t rate = 44100, uint16_t bits = 16, uint16_t tag = 1,
                  size_t extra = 0, int align = -1) {
    Bytes f;
    const uint16_t blockAlign =
        static_cast<uint16_t>(align >= 0 ? align : channels * ((bits + 7) / 8));
    PutU16(f, tag);
    PutU16(f, channels);
    PutU32(f, rate);
    PutU32(f, rate * blockAlign);
    PutU16(f, blockAlign);
    PutU16(f, bits);
    f.insert(f.end(), extra, 0x77);
    return Chunk("fmt ", f);
  }
  WavBuilder& Data(const std::vector<int16_t>& values, int64_t declared = -1) {
    Bytes d;
    for (int16_t v : values) PutU16(d, static_cast<uint16_t>(v));
    return Chunk("data", d, declared);
  }
  WavBuilder& Raw(const Bytes& bytes) {
    m_b.insert(m_b.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes Build() const {
    Bytes b = m_b;
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
  }

 private:
  Bytes m_b;
};

// 0, 1, 2, ... as 16-bit values.
inline std::vector<int16_t> Ramp(size_t n, int start = 0) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>(start + static_cast<int>(i));
  return v;
}

// A pxd block with header offset h, the given count and start value, the
// code stream and the three bytes the stream stops before.
inline Bytes PxdBlock(const Bytes& codes, uint16_t start = 0, uint32_t count = 16, int8_t h = 0) {
  Bytes b;
  // Room for everything up front: no reallocation while the block grows.
  b.reserve(static_cast<size_t>(h + 6) + 6 + codes.size() + 3);
  PutTag(b, "tPxD");
  b.push_back(static_cast<uint8_t>(h));
  b.resize(static_cast<size_t>(h + 6), 0xEE);
  PutU32(b, count);
  PutU16(b, start);
  for (uint8_t c : codes) b.push_back(c);
  b.resize(b.size() + 3, 0);
  return b;
}

// Describes a pxd sample by its parameters, in the order clips set them; the
// load request comes last.
inline void DescribePxd(SoundParamTable& p, const std::string& file, int32_t leftOffset,
                        int32_t leftSize, int32_t rightOffset, int32_t rightSize, double bytes) {
  p.SetValueByGUID(quillet::GUID_PxdLeftOffset, quillet::UNIPARAM::FromInt(leftOffset));
  p.SetValueByGUID(quillet::GUID_PxdRightOffset, quillet::UNIPARAM::FromInt(rightOffset));
  p.SetValueByGUID(quillet::GUID_PxdLeftSize, quillet::UNIPARAM::FromInt(leftSize));
  p.SetValueByGUID(quillet::GUID_PxdRightSize, quillet::UNIPARAM::FromInt(rightSize));
  p.SetValueByGUID(quillet::GUID_PxdBarLength, quillet::UNIPARAM::FromDouble(bytes));
  p.SetValueByGUID(quillet::GUID_PxdFileName, quillet::UNIPARAM::FromText(file.c_str()));
  p.SetValueByGUID(quillet::GUID_PxdLoad, quillet::UNIPARAM::FromDouble(1.0));
}

}  // namespace test

}  // namespace vandrel
