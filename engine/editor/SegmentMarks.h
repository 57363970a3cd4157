// Segment marks of a sample: ascending frame indexes at rising zero
// crossings, each next mark chosen so that the segment from the current mark
// best matches the equally long segment that follows it (a pitch-period
// estimate). Voices that change tempo and pitch independently jump whole
// segments between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandrel {

inline constexpr int32_t kShortestSegment = 200;  // frames
inline constexpr int32_t kLongestSegment = 2000;  // frames: the search window

// Finds the marks of `frameCount` frames of 16-bit samples (interleaved left
// and right when `stereo`; a stereo frame counts as left + right) into
// `marks`, replacing what it held. Consecutive marks lie at least 200 frames
// apart. Over silence each search picks the last candidate of its window.
void FindSegmentMarks(const int16_t* frames, int32_t frameCount, bool stereo,
                      std::vector<int32_t>& marks);

// Which of a search window's candidate ends the search picks, given their
// mismatches in order: the smallest, the first of equals. A mismatch that is
// not a number (both segments silent) counts as smaller than anything, and
// anything counts as smaller than it, so over silence the last candidate wins.
size_t PickSegmentEnd(const double* mismatches, size_t count);

}  // namespace vandrel
