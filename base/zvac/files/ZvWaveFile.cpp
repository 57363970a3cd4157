/*
 * Builds a PCM WAV file from a wave held in memory. SetFormat and SetSize fill the format words
 * and an owned, zeroed block of sample bytes. Header turns them into the 44-byte little-endian
 * RIFF header, and Write sends that header and then the samples to a ZvStream. Copying duplicates
 * the sample block, so each object owns its own.
 */
#include "zvac/files/ZvWaveFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "zvac/files/ZvStream.h"

namespace zvac {

namespace {

// Little-endian, low byte first, as the RIFF format stores its numbers.
void Put16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}

}  // namespace

ZvWaveFile::ZvWaveFile(const ZvWaveFile& other) { *this = other; }

ZvWaveFile& ZvWaveFile::operator=(const ZvWaveFile& other) {
  if (this == &other) return *this;
  // The copy is built before any field changes, so a throwing new leaves this object as it was.
  std::unique_ptr<uint8_t[]> copy;
  if (other.m_size != 0) {
    copy.reset(new uint8_t[other.m_size]);
    std::memcpy(copy.get(), other.m_data.get(), other.m_size);
  }
  m_bits = other.m_bits;
  m_stereo = other.m_stereo;
  m_third = other.m_third;
  m_rate = other.m_rate;
  m_size = other.m_size;
  m_data = std::move(copy);
  return *this;
}

bool ZvWaveFile::SetSize(uint32_t bytes) {
  if (bytes == 0) {
    m_data.reset();
    m_size = 0;
    return true;
  }
  // The () zero-fills the block, and nothrow turns a failure into null, so the old block survives.
  uint8_t* block = new (std::nothrow) uint8_t[bytes]();
  if (block == nullptr) return false;
  m_data.reset(block);
  m_size = bytes;
  return true;
}

void ZvWaveFile::SetFormat(uint8_t bits, uint32_t stereo, uint32_t third, uint32_t rate) {
  m_bits = bits;
  m_stereo = stereo;
  m_third = third;
  m_rate = rate;
}

void ZvWaveFile::Header(uint8_t out[44]) const { Header(out, m_bits, Channels(), m_rate, m_size); }

void ZvWaveFile::Header(uint8_t out[44], uint8_t bits, uint16_t channels, uint32_t rate,
                        uint32_t size) {
  // Bytes per frame: 16 bits stereo gives 2 * 2 = 4, and at 44100 Hz the byte rate at offset 28
  // becomes 176400.
  const uint32_t align = static_cast<uint32_t>(bits / 8) * channels;
  std::memcpy(out, "RIFF", 4);
  // The RIFF size counts what follows this word: the 36 remaining header bytes plus the data.
  Put32(out + 4, size + 36);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  Put32(out + 16, 16);
  Put16(out + 20, 1);
  Put16(out + 22, channels);
  Put32(out + 24, rate);
  Put32(out + 28, align * rate);
  Put16(out + 32, static_cast<uint16_t>(align));
  Put16(out + 34, bits);
  std::memcpy(out + 36, "data", 4);
  Put32(out + 40, size);
}

bool ZvWaveFile::Write(ZvStream& file, bool withHeader) const {
  if (withHeader) {
    uint8_t header[44];
    Header(header);
    if (file.Write(header, 44) != 44) return false;
  }
  // Streams take int counts: write in pieces below 2 GiB.
  uint32_t done = 0;
  while (done < m_size) {
    // Each piece is at most 1 GiB, so its count always fits the int the stream takes.
    const uint32_t piece = std::min<uint32_t>(m_size - done, 1u << 30);
    if (file.Write(m_data.get() + done, static_cast<int>(piece)) != static_cast<int>(piece)) {
      return false;
    }
    done += piece;
  }
  return true;
}

}  // namespace zvac
