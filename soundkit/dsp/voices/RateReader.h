// The state of a variable-rate reader of 16-bit sample frames: two read
// heads in 16.16 fixed point, a step, a position counter, a crossfade and a
// cursor into an optional list of marks. The loops that read through it
// belong to the voices that own it; it is a value record, copied freely.
#pragma once

#include <cstdint>
#include <vector>

namespace vandrel {

struct RateReader {
  const int16_t* frames = nullptr;  // not owned
  int32_t frameCount = 0;
  const std::vector<int32_t>* marks = nullptr;  // ascending frame indexes, not owned, may be null
  int32_t position = 0;
  uint16_t fraction = 0;
  int32_t secondPosition = 0;
  uint16_t secondFraction = 0;
  int32_t step = 0x10000;  // 16.16: 0x10000 is one frame per output frame
  double positionCounter = 0.0;
  double increment = 1.0;
  double crossfadeWeight = -1.0;  // negative: no crossfade
  double crossfadeStep = 1.0;
  const int32_t* currentMark = nullptr;  // into *marks

  void SetSample(const int16_t* sampleFrames, int32_t count, const std::vector<int32_t>* markList);
  // Both read heads and the position counter to `index`; the mark cursor to
  // the first mark.
  void SetPosition(uint32_t index);
  int32_t GetPosition() const;
  void SetIncrement(double value) { increment = value; }
  double GetIncrement() const { return increment; }
  // Halves the rate while it is above 2 (3.0 plays at 1.5, 5.0 at 1.25),
  // then step = trunc(rate x 65536). A rate that is not a number, or an
  // infinite one, leaves the step as it is.
  void SetRate(double rate);
};

}  // namespace vandrel
