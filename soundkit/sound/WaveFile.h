#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/SampleData.h"

namespace vandrel {

// A WAV file mapped read-only as a whole; its samples are read in place.
// Only 16-bit PCM with one or two channels is accepted (in a plain or an
// extensible header); anything else, or a file that cannot be opened or
// mapped, gives an empty sample (length 0, 44100 frames per second, one
// channel) and a reason in GetError.
class WaveFile : public SampleData {
 public:
  // The first 16 bytes of the "fmt " chunk.
  struct Format {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t framesPerSecond = 44100;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
  };

  WaveFile() = default;
  ~WaveFile() override;
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;

  // Opens and maps a file (regular files only). True when it holds a usable
  // sample; afterwards GetLength is 0 when it did not.
  bool Open(const std::string& path);
  void Close();
  // Why the last Open gave no sample, in words a user can be shown; empty
  // after a successful Open.
  const std::string& GetError() const { return m_error; }

  const int16_t* GetData() override { return m_data; }
  int32_t GetLength() override { return m_length; }
  double GetRate() override { return m_format.framesPerSecond; }
  int32_t GetChannels() override { return m_format.channels; }

  const Format& GetFormat() const { return m_format; }
  bool IsMapped() const { return m_view != nullptr; }
  // Set whenever a new file is opened; the sample player clears it.
  bool IsChanged() const { return m_changed; }
  void SetChanged(bool changed) { m_changed = changed; }

 private:
  void Unmap();

  void* m_view = nullptr;
  size_t m_viewSize = 0;
  const int16_t* m_data = nullptr;
  std::vector<int16_t> m_aligned;  // copy of a data chunk that starts at an odd offset
  bool m_changed = false;
  int32_t m_length = 0;
  Format m_format;
  std::string m_error;
};

}  // namespace vandrel
