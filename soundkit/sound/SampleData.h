#pragma once
#include <cstdint>

namespace vandrel {

// How players read a sample: 16-bit frames in memory (left then right for
// two channels), the number of frames, the rate and the channel count.
class SampleData {
 public:
  virtual ~SampleData() = default;
  // First 16-bit value, or null when there is no sample.
  virtual const int16_t* GetData() = 0;
  virtual int32_t GetLength() = 0;
  virtual double GetRate() = 0;
  virtual int32_t GetChannels() = 0;
};

}  // namespace vandrel
