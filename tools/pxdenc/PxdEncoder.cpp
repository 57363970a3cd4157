/*
 * Encodes one or two channels of 16-bit values into pxd blocks. ChannelCoder mirrors the decoder's
 * accumulator and its 256-slot pattern dictionary. At each position it picks the best single table
 * steps for up to seven values, then plays the longest defined pattern that matches them, or one
 * within the tolerance. If none fits, it defines a new pattern in the least recently used slot.
 * EncodeBlock places the codes behind the block header, and PxdEncode runs one coder per channel,
 * stepping over interleaved stereo with stride 2.
 */
#include "pxdenc/PxdEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "sound/PxdDecoder.h"

namespace pxdenc {

namespace {

constexpr int kFirstSlot = 1;      // slot 0 keeps the decoder's five zero steps
constexpr int kLastSlot = 0xF3;    // the last slot a play code can name
constexpr size_t kPatternMax = 7;  // one slot: no definition runs into the next
constexpr uint8_t kZeroStep = 128;

// The accumulator holds half the output: doubling and clamping gives the value the decoder
// produces.
int OutputOf(int acc) { return std::clamp(2 * acc, -32768, 32767); }

bool InRange(int acc) { return acc >= -32768 && acc <= 32767; }

// The single step that brings the accumulator closest to the target value;
// of equally close steps the smaller one.
uint8_t BestStep(int acc, int target) {
  // The need is in accumulator units: target 100 at acc 0 needs a step of 50. lower_bound finds
  // the first step not below it, so the closest steps are that entry and the one before.
  const double need = target / 2.0 - acc;
  const auto* first = vandrel::PxdDeltaTable.data() + 1;  // entries 1..255 ascend
  const auto* last = vandrel::PxdDeltaTable.data() + 256;
  const auto* it = std::lower_bound(first, last, need, [](int16_t d, double v) { return d < v; });
  int best = -1;
  int bestError = 0;
  for (const auto* c : {it - 1, it}) {
    // A candidate outside entries 1..255, or one that takes the accumulator out of range, is
    // skipped. If both are skipped, kZeroStep is returned.
    if (c < first || c >= last || !InRange(acc + *c)) continue;
    const int error = std::abs(OutputOf(acc + *c) - target);
    if (best < 0 || error < bestError ||
        (error == bestError && std::abs(*c) < std::abs(vandrel::PxdDeltaTable[best]))) {
      best = static_cast<int>(c - vandrel::PxdDeltaTable.data());
      bestError = error;
    }
  }
  return best < 0 ? kZeroStep : static_cast<uint8_t>(best);
}

using Pattern = std::array<uint8_t, kPatternMax>;

uint64_t Key(const uint8_t* steps, size_t len) {
  // The length sits above the steps, so equal step bytes of different lengths get different keys.
  // Seven steps plus the length fit in 64 bits. Example: steps {3, 9} give 0x020309.
  uint64_t key = len;
  for (size_t k = 0; k < len; ++k) key = key << 8 | steps[k];
  return key;
}

// Codes one channel, keeping the decoder's accumulator and dictionary.
class ChannelCoder {
 public:
  // Slot 0 is preset and registered here. LeastRecentSlot never hands it out.
  ChannelCoder(const int16_t* values, size_t count, size_t stride, int tolerance)
      : m_x(values), m_n(count), m_stride(stride), m_tolerance(tolerance) {
    m_slots[0].len = 5;
    m_slots[0].steps.fill(kZeroStep);
    m_slots[0].defined = true;
    m_bySteps[Key(m_slots[0].steps.data(), 5)] = 0;
  }

  int16_t StartValue() const {
    // The first value is stored as a quarter, rounded: 1002 gives 251, so the accumulator starts
    // at 502 and outputs 1004.
    return m_n == 0 ? 0 : static_cast<int16_t>(std::lround(At(0) / 4.0));
  }

  std::vector<uint8_t> Codes() {
    std::vector<uint8_t> codes;
    codes.reserve(m_n);
    // The header's start value carries the first value, so the codes begin at the second.
    m_acc = 2 * StartValue();
    size_t i = 1;
    while (i < m_n) {
      const size_t len = std::min(kPatternMax, m_n - i);
      Pattern greedy{};
      std::array<double, kPatternMax + 1> greedyError{};  // squared, by prefix length
      int acc = m_acc;
      for (size_t k = 0; k < len; ++k) {
        greedy[k] = BestStep(acc, At(i + k));
        acc += vandrel::PxdDeltaTable[greedy[k]];
        const double e = OutputOf(acc) - At(i + k);
        // greedyError[k] is the squared error of the first k greedy values. FindCloseSlot uses it
        // as the bar for each pattern length.
        greedyError[k + 1] = greedyError[k] + e * e;
      }

      int slot = -1;
      size_t played = 0;
      // Takes the longest defined prefix of the greedy steps. Because the key holds the length, a
      // found slot's length equals m. The loop stops after m = 1.
      for (size_t m = len; m >= 1 && slot < 0; --m) {
        const auto found = m_bySteps.find(Key(greedy.data(), m));
        if (found != m_bySteps.end()) {
          slot = found->second;
          played = m;
        }
      }
      if (m_tolerance > 0) FindCloseSlot(i, greedyError, slot, played);

      // There are three code forms. A single byte names a slot. 0xFF plus one raw step is used
      // only for the very last value. A definition is 0xF3+len (0xF5..0xFA, since len ≥ 2 here),
      // then the slot, then the steps.
      if (slot >= 0) {
        codes.push_back(static_cast<uint8_t>(slot));
        Apply(m_slots[slot].steps.data(), played);
        m_slots[slot].lastUse = ++m_clock;
        i += played;
      } else if (len == 1) {
        codes.push_back(0xFF);
        codes.push_back(greedy[0]);
        Apply(greedy.data(), 1);
        i += 1;
      } else {
        const int target = LeastRecentSlot();
        Slot& s = m_slots[target];
        // The old key is removed before the slot is overwritten, so a lookup never finds the slot
        // by its previous steps.
        if (s.defined) m_bySteps.erase(Key(s.steps.data(), s.len));
        s.len = len;
        s.steps = greedy;
        s.defined = true;
        s.lastUse = ++m_clock;
        m_bySteps[Key(greedy.data(), len)] = target;
        codes.push_back(static_cast<uint8_t>(0xF3 + len));
        codes.push_back(static_cast<uint8_t>(target));
        codes.insert(codes.end(), greedy.begin(), greedy.begin() + static_cast<long>(len));
        Apply(greedy.data(), len);
        i += len;
      }
    }
    return codes;
  }

 private:
  struct Slot {
    size_t len = 0;
    Pattern steps{};
    bool defined = false;
    uint64_t lastUse = 0;
  };

  int At(size_t i) const { return m_x[i * m_stride]; }

  void Apply(const uint8_t* steps, size_t len) {
    for (size_t k = 0; k < len; ++k) m_acc += vandrel::PxdDeltaTable[steps[k]];
  }

  // Any defined pattern whose error stays within the tolerance of the best
  // single steps; longer patterns first, then the closer one.
  void FindCloseSlot(size_t i, const std::array<double, kPatternMax + 1>& greedyError, int& slot,
                     size_t& played) {
    // bestError starts at 0, so a same-length candidate would need an error below zero to replace
    // an exact match. Only a longer pattern can replace it.
    double bestError = 0;
    for (int s = 0; s <= kLastSlot; ++s) {
      const Slot& p = m_slots[s];
      // Skips undefined slots, patterns longer than the values left, and patterns shorter than the
      // current match.
      if (!p.defined || p.len > m_n - i || p.len < played) continue;
      int acc = m_acc;
      double error = 0;
      bool ok = true;
      for (size_t k = 0; k < p.len && ok; ++k) {
        acc += vandrel::PxdDeltaTable[p.steps[k]];
        // A step that leaves the accumulator's range rejects the whole pattern.
        ok = InRange(acc);
        const double e = OutputOf(acc) - At(i + k);
        error += e * e;
      }
      // The bar is the greedy error plus tolerance² per value: tolerance 4 over 3 steps allows the
      // greedy error plus 48.
      const double allowed =
          greedyError[p.len] + static_cast<double>(m_tolerance) * m_tolerance * p.len;
      if (!ok || error > allowed) continue;
      if (p.len > played || error < bestError) {
        slot = s;
        played = p.len;
        bestError = error;
      }
    }
  }

  int LeastRecentSlot() const {
    // Never-used slots have lastUse 0, so they fill first in index order. Ties go to the lowest
    // index, and slot 0 is never chosen.
    int best = kFirstSlot;
    for (int s = kFirstSlot; s <= kLastSlot; ++s)
      if (m_slots[s].lastUse < m_slots[best].lastUse) best = s;
    return best;
  }

  const int16_t* m_x;
  size_t m_n;
  size_t m_stride;
  int m_tolerance;
  int m_acc = 0;
  uint64_t m_clock = 0;
  std::array<Slot, 256> m_slots{};
  std::unordered_map<uint64_t, int> m_bySteps;
};

std::vector<uint8_t> EncodeBlock(const int16_t* values, size_t count, size_t stride,
                                 uint32_t countField, int tolerance) {
  ChannelCoder coder(values, count, stride, tolerance);
  const uint16_t start = static_cast<uint16_t>(coder.StartValue());
  std::vector<uint8_t> block = {'t', 'P', 'x', 'D', 0, 0};  // h = 0, one byte not read
  // The count field is written as four bytes, little-endian; the start value follows as two.
  for (int k = 0; k < 4; ++k) block.push_back(static_cast<uint8_t>(countField >> (8 * k)));
  block.push_back(static_cast<uint8_t>(start));
  block.push_back(static_cast<uint8_t>(start >> 8));
  const std::vector<uint8_t> codes = coder.Codes();
  block.insert(block.end(), codes.begin(), codes.end());
  block.insert(block.end(), {0, 0, 0});  // the stream ends 3 bytes before the block
  return block;
}

}  // namespace

PxdEncodedSample PxdEncode(const int16_t* frames, size_t frameCount, int channels,
                           const PxdEncodeOptions& options) {
  PxdEncodedSample out;
  // Any channel count other than 2 is coded as mono.
  out.channels = channels == 2 ? 2 : 1;
  static const int16_t kSilence[2] = {0, 0};
  // Empty input is coded from a non-null silence with count 0. Each block then holds only the
  // header, no codes, and the three-byte tail.
  if (frames == nullptr || frameCount == 0) {
    frames = kSilence;
    frameCount = 0;
  }
  const int tolerance = std::max(0, options.tolerance);
  if (out.channels == 2) {
    // The decoder reports 2 x count values; the sample source divides them
    // by the channel count to get frames.
    const auto count = static_cast<uint32_t>(frameCount);
    out.left = EncodeBlock(frames, frameCount, 2, count, tolerance);
    out.right = EncodeBlock(frames + 1, frameCount, 2, count, tolerance);
    out.frames = static_cast<int32_t>(frameCount);
  } else {
    // Example: 5 values are padded to 6, giving count field 3, frames 6 and dataBytes 12.
    std::vector<int16_t> padded(frames, frames + frameCount);
    if (padded.size() % 2 != 0) padded.push_back(padded.back());
    out.left = EncodeBlock(padded.data(), padded.size(), 1,
                           static_cast<uint32_t>(padded.size() / 2), tolerance);
    out.frames = static_cast<int32_t>(padded.size());
  }
  // Stereo with 1000 frames gives 1000 × 2 × 2 = 4000 bytes.
  out.dataBytes = static_cast<uint32_t>(out.frames) * static_cast<uint32_t>(out.channels) * 2;
  return out;
}

}  // namespace pxdenc
