#include "editor/SegmentMarks.h"

#include <cstdlib>

namespace vandrel {

namespace {

// How far apart two segments of `length` values are: the sum of their
// differences over the sum of their sums, each summed in 32 bits (segments
// shorter than the longest cannot overflow them). Both sums 0 (silence)
// gives a value that is not a number.
double Mismatch(const int32_t* a, const int32_t* b, int32_t length) {
  uint32_t difference = 0;
  uint32_t sum = 0;
  for (int32_t i = 0; i < length; ++i) {
    difference += static_cast<uint32_t>(std::abs(a[i] - b[i]));
    sum += static_cast<uint32_t>(std::abs(a[i] + b[i]));
  }
  return static_cast<double>(difference) / static_cast<double>(sum);
}

}  // namespace

size_t PickSegmentEnd(const double* mismatches, size_t count) {
  double best = 1e100;
  size_t chosen = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!(mismatches[i] >= best)) {
      best = mismatches[i];
      chosen = i;
    }
  }
  return chosen;
}

void FindSegmentMarks(const int16_t* frames, int32_t frameCount, bool stereo,
                      std::vector<int32_t>& marks) {
  marks.clear();
  if (frames == nullptr || frameCount < 2) return;
  const auto count = static_cast<size_t>(frameCount);
  std::vector<int32_t> x(count);
  for (size_t k = 0; k < count; ++k)
    x[k] = stereo ? int32_t{frames[2 * k]} + frames[2 * k + 1] : int32_t{frames[k]};

  // Rising zero crossings; the value before frame 0 counts as 0.
  std::vector<int32_t> candidates;
  for (int32_t k = 1; k < frameCount; ++k) {
    if (x[k] >= 0 && x[k - 1] < 0) candidates.push_back(k);
  }

  const int64_t total = frameCount;
  std::vector<double> window;
  size_t current = 0;  // the index of c among the candidates
  while (current < candidates.size()) {
    const int64_t c = candidates[current];
    size_t next = current + 1;
    while (next < candidates.size() && candidates[next] - c < kShortestSegment) ++next;
    if (next == candidates.size()) break;  // c itself is not a mark

    size_t chosen = next;
    if (2 * int64_t{candidates[next]} - c <= total) {
      // The first candidate is always weighed; the others while their
      // segment is shorter than the longest and fits twice.
      size_t last = next + 1;
      while (last < candidates.size() && candidates[last] - c < kLongestSegment &&
             2 * int64_t{candidates[last]} - c <= total)
        ++last;
      // A window of one candidate needs no weighing.
      if (last - next > 1) {
        window.clear();
        for (size_t i = next; i < last; ++i) {
          window.push_back(
              Mismatch(&x[c], &x[candidates[i]], candidates[i] - static_cast<int32_t>(c)));
        }
        chosen = next + PickSegmentEnd(window.data(), window.size());
      }
    }
    marks.push_back(static_cast<int32_t>(c));
    current = chosen;
  }
}

}  // namespace vandrel
