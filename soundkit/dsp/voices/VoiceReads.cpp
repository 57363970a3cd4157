/*
 * Implements ReadVoice. It picks, from the step and the increment, either a plain memcpy or one of
 * three instantiations of ReadWithJumps. ReadWithJumps copies the reader's heads into locals,
 * advances them once per output frame and stores them back clamped at the end. P advances by the
 * step (or one frame per output frame), T by the increment, and the marks set the segment length P
 * jumps by and the crossfade that follows.
 */
#include "dsp/voices/VoiceReads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vandrel {

namespace {

enum class Read { Pitched, Faster, Slower };

// The read head of a reader, worked on in locals and stored back at the end.
struct Heads {
  int64_t p;
  uint32_t f;
  int64_t q;
  uint32_t g;
  double t;
  double w;
  double d;
};

// Adds a 16.16 step to a head: the fraction in 16 bits, the carry (and the
// step's whole part) into the position.
inline void Step(int64_t& position, uint32_t& fraction, int32_t step) {
  // Example: fraction 0x8000 plus step -0x4000 gives 0x4000 with no carry. Step -0x10000 from
  // fraction 0 moves one frame back with fraction 0.
  const int64_t sum = int64_t{fraction} + step;
  position += sum >> 16;  // arithmetic: a negative step walks back
  fraction = static_cast<uint32_t>(sum & 0xFFFF);
}

template <int C>
struct Sample {
  const int16_t* frames;
  int64_t last;  // frame count - 1
  int16_t operator()(int64_t index, int c) const {
    // Every index is clamped to 0 .. last, so reading P + 1 at the last frame repeats the last
    // frame.
    return frames[std::clamp<int64_t>(index, 0, last) * C + c];
  }
};

// ((65535 - F) s(P) + F s(P + 1)) / 65536, rounded toward zero.
template <int C>
inline int32_t Interpolated(const Sample<C>& s, int64_t p, uint32_t f, int c) {
  // Example: F = 0x8000 between 1000 and 3000 gives (32767 x 1000 + 32768 x 3000) / 65536 = 1999.
  return static_cast<int32_t>(
      (int64_t{65535 - static_cast<int32_t>(f)} * s(p, c) + int64_t{f} * s(p + 1, c)) / 65536);
}

// The crossfade of the old head's value b into the new head's a at weight W.
template <int C>
inline int16_t Blend(double w, int32_t a, int32_t b) {
  // In stereo each weighted term is truncated on its own; in mono the sum is truncated once.
  // Example: W = 0.5 and a = b = 3 gives 1 + 1 = 2 in stereo and 3 in mono.
  if constexpr (C == 2) {
    // Per channel in 16 bits, as two separate products.
    return static_cast<int16_t>(static_cast<int32_t>(w * b) + static_cast<int32_t>((1.0 - w) * a));
  } else {
    return static_cast<int16_t>(static_cast<int32_t>((1.0 - w) * a + w * b));
  }
}

template <int C, Read R>
int32_t ReadWithJumps(RateReader& r, int16_t* out, int32_t frames) {
  const int64_t count = r.frameCount;
  const Sample<C> s{r.frames, count - 1};
  const std::vector<int32_t>* marks = r.marks;
  const bool jumps = marks != nullptr && marks->size() >= 2;
  const int32_t* lastPair = jumps ? marks->data() + marks->size() - 2 : nullptr;
  // A mark cursor outside the valid pairs is reset to the first mark.
  if (jumps && (r.currentMark < marks->data() || r.currentMark > lastPair))
    r.currentMark = marks->data();
  Heads h{r.position,        r.fraction,        r.secondPosition, r.secondFraction,
          r.positionCounter, r.crossfadeWeight, r.crossfadeStep};
  const int32_t step = r.step;
  const double increment = r.increment;

  int32_t written = 0;
  for (; written < frames; ++written) {
    if (jumps) {
      while (r.currentMark != lastPair && *r.currentMark < h.p) ++r.currentMark;
      const int64_t length = int64_t{r.currentMark[1]} - r.currentMark[0];
      // A jump needs no crossfade running (W negative) and a segment of positive length.
      if (h.w < 0.0 && length > 0) {
        bool jumped = false;
        // The pitched and faster reads jump ahead when P lags T by more than a segment. Example: P
        // 1000, length 400 and T 1500.5 give 1400 < 1500.5, so P moves to 1400 and Q keeps 1000.
        if (R != Read::Slower && static_cast<double>(h.p + length) < h.t) {
          h.q = h.p;
          h.g = h.f;
          h.p += length;
          jumped = true;
        } else if (R != Read::Faster &&
                   (h.t + static_cast<double>(length) < static_cast<double>(h.p) ||
                    h.p > count - length)) {
          h.q = h.p;
          h.g = h.f;
          // The pitched and slower reads jump back when P leads T by more than a segment or lies
          // within a segment of the end; the new P is held at frame 0 or later.
          h.p = std::max<int64_t>(h.p - length, 0);
          jumped = true;
        }
        if (jumped) {
          h.w = 1.0;
          // The weight starts at 1 (all old head) and drops by 2 / length per frame, so the
          // crossfade lasts half a segment; length 400 gives 200 frames.
          h.d = 2.0 / static_cast<double>(length);
        }
      }
    }
    // The voice ends once T reaches the frame count; a NaN T stops here too.
    if (!(h.t < static_cast<double>(count))) break;
    // The faster read skips this check, and Sample's clamp holds any P past the end at the last
    // frame.
    if (R != Read::Faster && h.p >= count) break;

    int16_t* o = out + static_cast<size_t>(written) * C;
    if constexpr (R == Read::Pitched) {
      for (int c = 0; c < C; ++c) {
        const int32_t a = Interpolated(s, h.p, h.f, c);
        o[c] =
            h.w >= 0.0 ? Blend<C>(h.w, a, Interpolated(s, h.q, h.g, c)) : static_cast<int16_t>(a);
      }
      if (h.w >= 0.0) {
        h.w -= h.d;
        // The old head advances by the same step, so both heads keep their distance during the
        // blend.
        Step(h.q, h.g, step);
      }
      Step(h.p, h.f, step);
    } else {
      for (int c = 0; c < C; ++c) {
        const int32_t a = s(h.p, c);
        o[c] = h.w >= 0.0 ? Blend<C>(h.w, a, s(h.q, c)) : static_cast<int16_t>(a);
      }
      if (h.w >= 0.0) {
        h.w -= h.d;
        ++h.q;
      }
      ++h.p;
    }
    h.t += increment;
  }

  // Positions are stored clamped to 0 .. frame count so they fit in int32; fractions keep their
  // low 16 bits.
  r.position = static_cast<int32_t>(std::clamp<int64_t>(h.p, 0, count));
  r.fraction = static_cast<uint16_t>(h.f);
  r.secondPosition = static_cast<int32_t>(std::clamp<int64_t>(h.q, 0, count));
  r.secondFraction = static_cast<uint16_t>(h.g);
  r.positionCounter = h.t;
  r.crossfadeWeight = h.w;
  r.crossfadeStep = h.d;
  return written;
}

template <int C>
int32_t PlainCopy(RateReader& r, int16_t* out, int32_t frames) {
  // The start is clamped and at most the remaining frames are copied, so the call answers 0 at the
  // end; position and counter both advance by the count.
  const int32_t from = std::clamp(r.position, 0, r.frameCount);
  const int32_t count = std::min(frames, r.frameCount - from);
  std::memcpy(out, r.frames + static_cast<size_t>(from) * C,
              static_cast<size_t>(count) * C * sizeof(int16_t));
  r.position = from + count;
  r.positionCounter += count;
  return count;
}

template <int C>
int32_t Read(RateReader& r, int16_t* out, int32_t frames) {
  // Any step other than one frame needs interpolation. Otherwise the increment picks the read, and
  // a NaN increment falls through to the slower read.
  if (r.step != 0x10000) return ReadWithJumps<C, Read::Pitched>(r, out, frames);
  if (r.increment > 1.0) return ReadWithJumps<C, Read::Faster>(r, out, frames);
  if (r.increment == 1.0) return PlainCopy<C>(r, out, frames);
  return ReadWithJumps<C, Read::Slower>(r, out, frames);
}

}  // namespace

int32_t ReadVoice(RateReader& reader, int16_t* out, int32_t frames, int channels) {
  // A null sample, an empty sample or a non-positive request answers 0 and leaves the reader
  // untouched. Any channel count other than 2 reads as mono.
  if (reader.frames == nullptr || reader.frameCount <= 0 || frames <= 0) return 0;
  return channels == 2 ? Read<2>(reader, out, frames) : Read<1>(reader, out, frames);
}

}  // namespace vandrel
