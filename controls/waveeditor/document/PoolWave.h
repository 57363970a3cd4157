// One wave file of the sample pool: its whole image, read into memory or
// mapped read-only, with its 16-bit samples read in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "waveeditor/display/WaveImage.h"
#include "waveeditor/document/ResultFile.h"

namespace plivor {
class CFileStream;
}

namespace waveeditor {

class CMemoryStream;

// The slot of an MP3 decoder: turns a compressed stream into a WAV image in
// memory. The control is built without one.
class IMp3Decoder {
 public:
  virtual ~IMp3Decoder() = default;
  virtual bool Decode(plivor::CFileStream& input, CMemoryStream& wave) = 0;
};

class CPoolWave {
 public:
  CPoolWave() = default;
  ~CPoolWave() { Release(); }
  CPoolWave(const CPoolWave&) = delete;
  CPoolWave& operator=(const CPoolWave&) = delete;

  // Reads the whole stream (its size from its position) and accepts the
  // image; a short read or a refused image keeps nothing.
  bool TakeFromStream(plivor::CFileStream& stream);
  // Maps the file read-only and accepts the image.
  bool TakeMapped(const std::string& path);
  // A stream whose name ends ".mp3" goes through the decoder (none: false);
  // any other is taken as WAV.
  bool LoadFromStream(plivor::CFileStream& stream, IMp3Decoder* decoder);
  // Frees the image; a mapped file is unmapped and closed.
  void Release();

  // Copies up to n frames from frame `first` with the gain in steps of 1/256,
  // limited to 16 bits; the frames copied (0 from outside the wave).
  int32_t Copy(int16_t* out, int32_t first, int32_t n, float gain) const;
  // The same from a mono wave onto both channels of stereo frames (a stereo
  // wave copies as it is).
  int32_t Double(int16_t* out, int32_t first, int32_t n, float gain) const;
  // Adds into stereo frames of 32-bit values: mono onto both channels.
  int32_t Add(int32_t* out, int32_t first, int32_t n, float gain) const;

  const WaveFormat& GetFormat() const { return m_format; }
  int16_t GetBits() const { return m_format.bits; }
  int16_t GetChannels() const { return m_format.channels; }
  bool IsStereo() const { return m_format.stereo; }
  int32_t GetFrames() const { return m_format.frames; }
  uint32_t GetDataSize() const { return m_format.dataSize; }
  uint32_t GetRate() const { return m_format.rate; }
  const uint8_t* GetImage() const { return m_image; }
  bool IsMapped() const { return m_mapped; }
  // The first sample, 2-byte aligned (a data chunk at an odd offset is
  // copied); null when nothing is loaded.
  const int16_t* GetSamples() const { return m_samples; }

 private:
  bool Accept(size_t size);
  int32_t Available(int32_t first, int32_t n) const;

  WaveFormat m_format;
  std::unique_ptr<uint8_t[]> m_buffer;
  const uint8_t* m_image = nullptr;
  bool m_mapped = false;
  CMappedFile m_file;
  std::vector<int16_t> m_aligned;
  const int16_t* m_samples = nullptr;
};

// A gain as the fixed-point factor of the readers: trunc(gain x 256), limited
// to 32 bits (not a number: 0).
int32_t FixedGain(float gain);

}  // namespace waveeditor
