#pragma once
// Encoder of pxd sample blocks, the counterpart of the engine's decoder.
//
// The format is lossy: each value is reached by a step of a fixed table
// (steps grow from 2 to 25266 in about 5% increments), the accumulator
// holds half the output value and only even steps exist, so
//  - every decoded value is a multiple of 4 (about 14 bits of resolution),
//  - a change between neighbouring values larger than 2 x 25266 cannot be
//    followed in one value (full-scale content above roughly 12 kHz slews),
//  - a large change lands within about half a table step of its target.
// The coder keeps the decoder's state, so errors never accumulate.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pxdenc {

struct PxdEncodeOptions {
  // Extra error (in output units, per value, root-mean-square) allowed when
  // an already defined pattern is reused instead of defining a new one.
  // 0 reuses only patterns that are as close as the best single steps.
  int tolerance = 0;
};

struct PxdEncodedSample {
  std::vector<uint8_t> left;
  std::vector<uint8_t> right;  // empty for mono
  int32_t channels = 1;
  int32_t frames = 0;      // frames the blocks decode to
  uint32_t dataBytes = 0;  // frames x channels x 2: the size to ask the decoder for
};

// Encodes interleaved 16-bit frames (one or two channels). Each block uses
// only slot 0 (five zero steps, set by the decoder) and the slots it defines
// itself, so a block decodes the same whatever the dictionary held before.
// A mono sample of odd length is padded with a repeat of its last value.
PxdEncodedSample PxdEncode(const int16_t* frames, size_t frameCount, int channels,
                           const PxdEncodeOptions& options = {});

}  // namespace pxdenc
