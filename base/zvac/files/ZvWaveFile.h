// A 16- or 8-bit PCM wave held in memory and written as a WAV file: the
// format words and one owned block of sample bytes.
#pragma once

#include <cstdint>
#include <memory>

namespace zvac {

class ZvStream;

class ZvWaveFile {
 public:
  ZvWaveFile() = default;
  ZvWaveFile(const ZvWaveFile& other);
  ZvWaveFile& operator=(const ZvWaveFile& other);

  // 0 frees the data. Otherwise a new zeroed block of `bytes` replaces the
  // old one; when memory runs out the old block is kept and the answer is false.
  bool SetSize(uint32_t bytes);
  // stereo: non-zero for two channels. `third` is kept, not written.
  void SetFormat(uint8_t bits, uint32_t stereo, uint32_t third, uint32_t rate);
  // Writes the 44-byte header (when asked) and the data; true when every
  // byte was written. A failing stream's exception passes on.
  bool Write(ZvStream& file, bool withHeader = true) const;
  // The 44-byte header for the current format and size.
  void Header(uint8_t out[44]) const;
  // The 44-byte PCM header of any format and data size.
  static void Header(uint8_t out[44], uint8_t bits, uint16_t channels, uint32_t rate,
                     uint32_t size);

  uint8_t* Data() { return m_data.get(); }
  const uint8_t* Data() const { return m_data.get(); }
  uint32_t Size() const { return m_size; }
  uint16_t Channels() const { return m_stereo != 0 ? 2 : 1; }
  uint8_t Bits() const { return m_bits; }
  uint32_t Rate() const { return m_rate; }

 private:
  uint8_t m_bits = 16;
  uint32_t m_stereo = 1;
  uint32_t m_third = 1;
  uint32_t m_rate = 44100;
  uint32_t m_size = 0;
  std::unique_ptr<uint8_t[]> m_data;
};

}  // namespace zvac
