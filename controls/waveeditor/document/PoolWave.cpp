/*
 * Holds one pool wave's WAV image, either read into an owned buffer or mapped from its file, and
 * reads frames from it with a fixed-point gain. Every loader first calls Release, sets m_image,
 * and then hands the image to Accept, which parses the format and points m_samples at 2-byte
 * aligned samples. Copy, Double and Add all bound the request through Available, so a read that
 * falls outside the wave does nothing and returns 0. Every load failure goes through Release,
 * which leaves the object as if it had never been loaded.
 */
#include "waveeditor/document/PoolWave.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "gltoolkit/resources/FileStream.h"
#include "waveeditor/document/FileNames.h"
#include "waveeditor/document/MemoryStream.h"

namespace waveeditor {

namespace {

int16_t Limit16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
int32_t Limit32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// A gain of 1.0 gives 256 and 0.5 gives 128; 1.004 gives trunc(257.02) = 257. NaN is caught after
// trunc because clamp cannot order it.
int32_t FixedGain(float gain) {
  const double g = std::trunc(static_cast<double>(gain) * 256.0);
  if (std::isnan(g)) return 0;
  return static_cast<int32_t>(std::clamp<double>(g, INT32_MIN, INT32_MAX));
}

bool CPoolWave::Accept(size_t size) {
  // AcceptWaveImage fills m_format from the image, and every later read trusts its frame and
  // channel counts.
  if (!AcceptWaveImage(m_image, size, m_format)) return false;
  const int64_t values = int64_t{m_format.frames} * m_format.channels;
  // An even offset is read in place, so the buffer or mapping behind m_image must outlive
  // m_samples.
  if (m_format.dataOffset % alignof(int16_t) == 0) {
    m_samples = reinterpret_cast<const int16_t*>(m_image + m_format.dataOffset);
  } else {
    // Read as 16-bit values, the samples of an odd offset are copied once.
    m_aligned.resize(static_cast<size_t>(values));
    if (values > 0)
      std::memcpy(m_aligned.data(), m_image + m_format.dataOffset, m_aligned.size() * 2);
    m_samples = m_aligned.data();
  }
  return true;
}

bool CPoolWave::TakeFromStream(plivor::CFileStream& stream) {
  // Releasing first means a failed load leaves the wave empty, not holding the previous image.
  Release();
  const int32_t size = stream.GetSize();
  if (size <= 0) return false;
  // nothrow turns a failed allocation into a null buffer, and the check below handles it.
  m_buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
  if (!m_buffer || stream.Read(m_buffer.get(), size) < size) {
    Release();
    return false;
  }
  m_image = m_buffer.get();
  if (Accept(static_cast<size_t>(size))) return true;
  Release();
  return false;
}

bool CPoolWave::TakeMapped(const std::string& path) {
  Release();
  if (!m_file.Open(path.c_str(), CResultFile::modeRead | CResultFile::modeShareRead,
                   CResultFile::attrArchive) ||
      !m_file.Map()) {
    Release();
    return false;
  }
  m_image = m_file.GetView();
  // The flag is set before Accept so that the Release after a refusal also closes the mapped file.
  m_mapped = true;
  if (Accept(m_file.GetViewSize())) return true;
  Release();
  return false;
}

bool CPoolWave::LoadFromStream(plivor::CFileStream& stream, IMp3Decoder* decoder) {
  if (DottedExtension(StreamName(stream)) != ".mp3") return TakeFromStream(stream);
  if (!decoder) return false;
  CMemoryStream wave;
  // The decoded WAV sits in memory and is taken like any other stream, so Accept sees the same
  // kind of image either way.
  return decoder->Decode(stream, wave) && TakeFromStream(wave);
}

void CPoolWave::Release() {
  m_buffer.reset();
  // The file is closed before m_image is cleared, because a mapped image points into that file's
  // view.
  if (m_mapped || m_file.IsOpen()) m_file.Close();
  m_mapped = false;
  m_image = nullptr;
  m_samples = nullptr;
  // Assigning an empty vector also frees the copied samples.
  m_aligned = {};
  m_format = WaveFormat{};
}

int32_t CPoolWave::Available(int32_t first, int32_t n) const {
  if (!m_samples || first < 0 || n <= 0) return 0;
  // For example, 1000 frames with first 990 and n 50 gives 10; a first at or past the end gives 0.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_format.frames} - first, 0, n));
}

int32_t CPoolWave::Copy(int16_t* out, int32_t first, int32_t n, float gain) const {
  const int32_t m = Available(first, n);
  if (m == 0 || !out) return 0;
  const int64_t count = int64_t{m} * m_format.channels;
  const int16_t* in = m_samples + int64_t{first} * m_format.channels;
  const int64_t g = FixedGain(gain);
  // A factor of 256 leaves every sample unchanged, since (x*256)>>8 == x, so the bytes are copied
  // directly.
  if (g == 256) {
    std::memcpy(out, in, static_cast<size_t>(count) * sizeof(int16_t));
  } else {
    // The product is 64-bit because g is, so a large gain saturates rather than wrapping; for
    // example, 30000 at gain 2 (512) gives 32767.
    for (int64_t i = 0; i < count; ++i) out[i] = Limit16((in[i] * g) >> 8);
  }
  return m;
}

int32_t CPoolWave::Double(int16_t* out, int32_t first, int32_t n, float gain) const {
  if (m_format.stereo) return Copy(out, first, n, gain);
  const int32_t m = Available(first, n);
  if (m == 0 || !out) return 0;
  const int16_t* in = m_samples + first;
  const int64_t g = FixedGain(gain);
  // Each mono sample fills both halves of one stereo output frame, so out must hold 2m values.
  for (int32_t i = 0; i < m; ++i) out[2 * i] = out[2 * i + 1] = Limit16((in[i] * g) >> 8);
  return m;
}

int32_t CPoolWave::Add(int32_t* out, int32_t first, int32_t n, float gain) const {
  const int32_t m = Available(first, n);
  if (m == 0 || !out) return 0;
  const int64_t g = FixedGain(gain);
  if (m_format.stereo) {
    const int16_t* in = m_samples + 2 * int64_t{first};
    // Each sum is saturated to 32 bits, so many voices mixed into one buffer clip instead of
    // wrapping.
    for (int64_t i = 0; i < 2 * int64_t{m}; ++i) out[i] = Limit32(out[i] + ((in[i] * g) >> 8));
  } else {
    const int16_t* in = m_samples + first;
    for (int32_t i = 0; i < m; ++i) {
      const int64_t v = (in[i] * g) >> 8;
      out[2 * i] = Limit32(out[2 * i] + v);
      out[2 * i + 1] = Limit32(out[2 * i + 1] + v);
    }
  }
  return m;
}

}  // namespace waveeditor
