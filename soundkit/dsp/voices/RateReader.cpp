/*
 * Binds a sample to the RateReader record, moves its read heads, reads the position counter back
 * as a clamped integer and turns a rate into a 16.16 step. SetSample ends with SetPosition(0), so
 * binding a sample also rewinds both heads, the counter and the mark cursor.
 */
#include "dsp/voices/RateReader.h"

#include <cmath>
#include <limits>

namespace vandrel {

void RateReader::SetSample(const int16_t* sampleFrames, int32_t count,
                           const std::vector<int32_t>* markList) {
  frames = sampleFrames;
  frameCount = count;
  marks = markList;
  SetPosition(0);
}

void RateReader::SetPosition(uint32_t index) {
  position = secondPosition = static_cast<int32_t>(index);
  positionCounter = static_cast<double>(index);
  if (marks != nullptr) currentMark = marks->data();
}

int32_t RateReader::GetPosition() const {
  const double p = std::trunc(positionCounter);
  // The negated test sends NaN to the minimum as well. A counter of 3.9 reads back as 3, and -2.7
  // as -2.
  if (!(p > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (p >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(p);
}

void RateReader::SetRate(double rate) {
  if (!std::isfinite(rate)) return;
  while (rate > 2.0) rate /= 2.0;
  const double s = std::trunc(rate * 65536.0);
  // Only the lower bound needs a clamp: after the halving loop the rate is at most 2, so s is at
  // most 131072.
  step = s <= std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                  : static_cast<int32_t>(s);
}

}  // namespace vandrel
