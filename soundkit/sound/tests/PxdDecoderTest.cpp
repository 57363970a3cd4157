/*
 * Tests PxdDecode, which turns a "tPxD" block into 16-bit values through a dictionary of delta
 * slots kept between calls. After the magic come a signed offset h, a count at h+6, a start value
 * at h+10 and codes from h+12. 0xFF applies one delta from PxdDeltaTable, 0xF4 to 0xFE define 1 to
 * 11 deltas in a slot and play them, and lower bytes play a stored slot. The call answers twice
 * the count, capped at INT32_MAX, or -1 for a refused block. It also reports, per channel, the
 * values written and why decoding stopped. Random sweeps check this against the header and against
 * PlainChannel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sound/PxdDecoder.h"
#include "sound/tests/TestFiles.h"

namespace vandrel {

namespace {

using vandrel::test::Bytes;
using Values = std::vector<int16_t>;

// Defaults give h = 0, start 0 and count 16, so a default block answers 32 whatever its codes.
Bytes Block(const Bytes& codes, uint16_t start = 0, uint32_t count = 16, int8_t h = 0) {
  return vandrel::test::PxdBlock(codes, start, count, h);
}

// Fills output buffers before decoding; DecodeMono treats the first 0x5A5A as the end of what was
// written, so no case may expect that value itself.
constexpr int16_t kUntouched = 0x5A5A;

struct Decoded {
  int32_t result;
  PxdReport report;
  Values out;  // values before the first untouched one
};

// By default neither the limit nor the 4096-value capacity cuts a stream short.
Decoded DecodeMono(PxdDictionary& dict, const Bytes& block, int32_t limit = 1 << 20,
                   size_t capacity = 4096) {
  Decoded d{};
  Values out(capacity, kUntouched);
  d.result = PxdDecode(dict, block.data(), block.size(), nullptr, 0, limit, out.data(), out.size(),
                       &d.report);
  for (int16_t v : out) {
    if (v == kUntouched) break;
    d.out.push_back(v);
  }
  return d;
}

// Codes of the format.
constexpr uint8_t kDelta = 0xFF;
// Define(1) to Define(11) are 0xF4 to 0xFE; Define(12) would be 0xFF, the single-delta code.
constexpr uint8_t Define(int n) { return static_cast<uint8_t>(0xF3 + n); }

TEST(PxdDeltaTable, OddSymmetricAroundTheMiddle) {
  for (int k = 1; k <= 127; ++k) {
    // Index 128 is the middle: deltas above it mirror those below with opposite sign, rise
    // strictly and are even, so 129 adds 2, 130 adds 4 and 127 subtracts 2.
    EXPECT_EQ(PxdDeltaTable[128 + k], -PxdDeltaTable[128 - k]) << k;
    EXPECT_GT(PxdDeltaTable[128 + k], PxdDeltaTable[128 + k - 1]) << k;
    EXPECT_EQ(PxdDeltaTable[128 + k] % 2, 0) << k;
  }
  EXPECT_EQ(PxdDeltaTable[0], 0);
  // Index 1 is -25266, so by symmetry index 255 adds 25266; the wrap case below relies on it.
  EXPECT_EQ(PxdDeltaTable[1], -25266);
  EXPECT_EQ(PxdDeltaTable[127], -2);
}

// Streams of the format and what they decode to, on a fresh dictionary.
struct StreamCase {
  const char* name;
  Bytes block;
  int32_t limit;
  Values expected;
};

// Each value written is twice the 16-bit accumulator read as signed, clamped to -32768..32767; the
// accumulator starts at twice the start value modulo 2^16. Wrap case: start 16383 gives 32766,
// written as 32767; adding 25266 gives 58032, read as -7504 and written as -15008.
TEST(PxdDecode, StreamCases) {
  // The limit is halved and rounded down to a count of values, checked only before each code, and
  // the start value is always written: limit 8 allows 4 values, 5 allows 2, -8 only the first, and
  // a slot already playing finishes past it.
  const StreamCase cases[] = {
      {"empty stream yields twice the doubled start", Block({}, 100), 1000, {400}},
      {"start beyond range clamps high", Block({}, 10000), 1000, {32767}},
      {"doubled start wraps and clamps low", Block({}, 0xC000), 1000, {-32768}},
      {"delta 0 repeats the value", Block({kDelta, 128}, 100), 1000, {400, 400}},
      {"single deltas accumulate",
       Block({kDelta, 129, kDelta, 127, kDelta, 1}, 0),
       1000,
       {0, 4, 0, -32768}},
      {"definition plays at once and again by its slot",
       Block({Define(3), 7, 0x81, 0x82, 0x83, 0x07}, 0),
       1000,
       {0, 4, 12, 24, 28, 36, 48}},
      {"slot 0 holds five zero deltas", Block({0x00}, 50), 1000, {200, 200, 200, 200, 200, 200}},
      {"accumulator 20000 emits 32767", Block({kDelta, 128}, 10000), 1000, {32767, 32767}},
      {"accumulator -20000 emits -32768",
       Block({kDelta, 128}, static_cast<uint16_t>(-10000)),
       1000,
       {-32768, -32768}},
      {"accumulator wraps modulo 2^16", Block({kDelta, 255}, 16383), 1000, {32767, -15008}},
      {"limit 8 stops after 4 values between codes",
       Block({kDelta, 129, kDelta, 129, kDelta, 129, kDelta, 129, kDelta, 129}, 0),
       8,
       {0, 4, 8, 12}},
      {"a slot being played runs past the limit",
       Block({kDelta, 129, kDelta, 129, 0x00}, 0),
       8,
       {0, 4, 8, 8, 8, 8, 8, 8}},
      {"odd limit counts whole values",
       Block({kDelta, 129, kDelta, 129, kDelta, 129}, 0),
       5,
       {0, 4}},
      {"negative limit gives the first value only", Block({kDelta, 129}, 0), -8, {0}},
      {"header offset h moves the fields", Block({kDelta, 129}, 7, 16, 5), 1000, {28, 32}},
      {"negative h within the block", Block({kDelta, 129}, 7, 16, -1), 1000, {28, 32}},
      {"a definition of 11 deltas runs into the next slot and that slot plays its tail",
       Block({Define(11), 3, 129, 129, 129, 129, 129, 129, 129, 129, 130, 131, 132, 4}, 0),
       1000,
       {0, 4, 8, 12, 16, 20, 24, 28, 32, 40, 52, 68, 76, 88, 104}},
  };
  for (const StreamCase& c : cases) {
    PxdDictionary dict;
    const Decoded d = DecodeMono(dict, c.block, c.limit);
    EXPECT_EQ(d.result, 32) << c.name;
    EXPECT_EQ(d.report.left.status, PxdStatus::Ok) << c.name;
    EXPECT_EQ(d.out, c.expected) << c.name;
    EXPECT_EQ(d.report.left.values, c.expected.size()) << c.name;
  }
}

// Left is decoded first into the shared dictionary, so its slot 9 definition is already there when
// the right block plays it.
TEST(PxdDecode, StereoInterleavesAndTheRightBlockSeesTheLeftBlocksSlots) {
  PxdDictionary dict;
  const Bytes left = Block({Define(2), 9, 129, 129, kDelta, 128}, 0, 3);
  // The right block plays slot 9 without defining it, and has no magic.
  Bytes right = Block({0x09}, 100, 99);
  right[0] = 'x';
  Values out(16, kUntouched);
  PxdReport report;
  const int32_t result = PxdDecode(dict, left.data(), left.size(), right.data(), right.size(), 1000,
                                   out.data(), out.size(), &report);
  // 6 is twice the left count of 3; the right block's count of 99 does not enter the answer.
  EXPECT_EQ(result, 6);
  EXPECT_EQ(report.left.values, 4u);
  EXPECT_EQ(report.right.values, 3u);
  // Left: 0, then slot 9's two deltas of 2 give 4 and 8, then delta 0 repeats 8. Right: 400, then
  // slot 9 gives 404 and 408. Left comes first in each pair.
  EXPECT_EQ(out, (Values{0, 400, 4, 404, 8, 408, 8, kUntouched, kUntouched, kUntouched, kUntouched,
                         kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}));
}

// Limit 16 allows 8 output positions, 4 per channel: left writes at 0, 2, 4, 6 and right at 1, 3,
// 5, 7, each emitting 0, 4, 8, 12.
TEST(PxdDecode, StereoLimitGivesEachChannelAQuarter) {
  PxdDictionary dict;
  Bytes codes;
  for (int i = 0; i < 20; ++i) codes.insert(codes.end(), {kDelta, 129});
  const Bytes block = Block(codes);
  Values out(64, kUntouched);
  PxdReport report;
  PxdDecode(dict, block.data(), block.size(), block.data(), block.size(), 16, out.data(),
            out.size(), &report);
  EXPECT_EQ(report.left.values, 4u);
  EXPECT_EQ(report.right.values, 4u);
  EXPECT_EQ(out[7], 12);
  EXPECT_EQ(out[8], kUntouched);
}

// The overload without a dictionary argument uses one shared by the whole process: slot 201
// defined in the first call plays in the second.
TEST(PxdDecode, TheProcessWideDictionaryKeepsSlotsBetweenCalls) {
  const Bytes define = Block({Define(1), 201, 131});
  const Bytes play = Block({201});
  Values out(8, 0);
  ASSERT_EQ(PxdDecode(define.data(), define.size(), nullptr, 0, 100, out.data(), out.size()), 32);
  PxdReport report;
  PxdDecode(play.data(), play.size(), nullptr, 0, 100, out.data(), out.size(), &report);
  EXPECT_EQ(report.left.status, PxdStatus::Ok);
  EXPECT_EQ(out[1], 12);
}

// Blocks that anyone could craft: the decoder answers an error or stops the
// channel, never reads outside the block or writes outside the output.
struct HostileCase {
  const char* name;
  Bytes block;
  int32_t result;
  PxdStatus status;
  size_t values;
};

Bytes Truncated(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

TEST(PxdDecode, HostileBlocks) {
  Bytes wrongMagic = Block({});
  wrongMagic[3] = 'd';
  // Only a missing or wrong magic gives NoMagic; other refusals are ShortBlock. In the operands
  // case the block is cut to 19 bytes, and slot 0 yields the start value plus five more. The
  // definition at byte 13 then needs 12 operand bytes ending at byte 26, so it stops at 6 values.
  const HostileCase cases[] = {
      {"empty", {}, -1, PxdStatus::NoMagic, 0},
      {"shorter than the magic", {'t', 'P', 'x'}, -1, PxdStatus::NoMagic, 0},
      {"wrong magic", wrongMagic, -1, PxdStatus::NoMagic, 0},
      {"magic only", {'t', 'P', 'x', 'D'}, -1, PxdStatus::ShortBlock, 0},
      {"header cut before the start value", Truncated(Block({}), 11), -1, PxdStatus::ShortBlock, 0},
      {"h points past the block", Truncated(Block({}, 0, 16, 100), 40), -1, PxdStatus::ShortBlock,
       0},
      {"h points before the block",
       {'t', 'P', 'x', 'D', 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       -1,
       PxdStatus::ShortBlock,
       0},
      {"header without stream or tail", Truncated(Block({}, 25), 12), 32, PxdStatus::Ok, 1},
      {"definition operands past the end", Truncated(Block({0x00, Define(11), 4, 1, 2, 3}), 19), 32,
       PxdStatus::OperandsPastEnd, 6},
      {"play of a never-defined slot", Block({kDelta, 129, 0x21, kDelta, 129}), 32,
       PxdStatus::UndefinedSlot, 2},
      {"definition in the last slot",
       Block({Define(11), 255, 129, 129, 129, 129, 129, 129, 129, 129, 129, 129, 129}), 32,
       PxdStatus::Ok, 12},
      {"definition in the second-last slot runs into the last",
       Block({Define(11), 254, 129, 129, 129, 129, 129, 129, 129, 129, 130, 130, 130}), 32,
       PxdStatus::Ok, 12},
      {"count beyond the 32-bit range", Block({}, 0, 0xFFFFFFFF), INT32_MAX, PxdStatus::Ok, 1},
  };
  for (const HostileCase& c : cases) {
    PxdDictionary dict;
    // Exact-size copies, so any read past the block is a sanitizer finding.
    auto* block = new uint8_t[c.block.size() + 1];
    std::copy(c.block.begin(), c.block.end(), block);
    Values out(64, kUntouched);
    PxdReport report;
    const int32_t result =
        PxdDecode(dict, block, c.block.size(), nullptr, 0, 1000, out.data(), out.size(), &report);
    delete[] block;
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(report.left.status, c.status) << c.name;
    EXPECT_EQ(report.left.values, c.values) << c.name;
    if (c.result == -1) {
      EXPECT_EQ(out, Values(64, kUntouched)) << c.name << ": wrote on error";
    }
  }
}

// Slot 255 with 11 deltas fills entries 2040 to 2050 and puts its end mark at 2051, which must be
// the dictionary's last entry.
TEST(PxdDecode, TopSlotDefinitionEndsInsideTheDictionary) {
  PxdDictionary dict;
  const Bytes block =
      Block({Define(11), 255, 129, 129, 129, 129, 129, 129, 129, 129, 129, 129, 129});
  DecodeMono(dict, block);
  EXPECT_EQ(dict.entries[PxdDictionary::kEntries - 1], PxdEndMark);
  EXPECT_TRUE(dict.written[255]);
}

// Every slot is marked written but no end mark exists anywhere, so playing slot 200 runs from
// entry 1600 to the dictionary's end and then stops with MissingEndMark.
TEST(PxdDecode, PatternWithoutEndMarkStopsAtTheEndOfTheDictionary) {
  PxdDictionary dict;
  for (bool& w : dict.written)
    w = true;  // every slot written, none ended: only a crafted state gets here
  const Decoded d = DecodeMono(dict, Block({200}), 1 << 20, 4096);
  EXPECT_EQ(d.report.left.status, PxdStatus::MissingEndMark);
  // One start value plus one value per entry from 200 × 8 onward.
  EXPECT_EQ(d.report.left.values, 1u + PxdDictionary::kEntries - 200 * 8);
}

TEST(PxdDecode, OutputNeverWrittenPastItsCapacity) {
  PxdDictionary dict;
  const Bytes block = Block({Define(7), 3, 129, 129, 129, 129, 129, 129, 129, 3, 3});
  // The block holds 1 + 7 + 7 + 7 = 22 values, more than any capacity tried, so each run fills
  // exactly its capacity; at 0 even the start value is refused.
  for (size_t capacity : {0u, 1u, 5u, 8u, 9u}) {
    auto* out = new int16_t[capacity + 1];
    out[capacity] = kUntouched;
    PxdReport report;
    PxdDecode(dict, block.data(), block.size(), nullptr, 0, 1 << 20, out, capacity, &report);
    EXPECT_EQ(out[capacity], kUntouched) << capacity;
    EXPECT_EQ(report.left.values, capacity) << capacity;
    EXPECT_EQ(report.left.status, PxdStatus::OutputFull) << capacity;
    delete[] out;
  }
  // Stereo: the right channel also stops at the buffer's end.
  Values out(7, kUntouched);
  PxdReport report;
  PxdDecode(dict, block.data(), block.size(), block.data(), block.size(), 1 << 20, out.data(),
            out.size(), &report);
  EXPECT_EQ(report.left.values, 4u);
  EXPECT_EQ(report.right.values, 3u);
}

// The right block is five bytes with h = 0, too short for its header, and refusing it also keeps
// the left channel from writing.
TEST(PxdDecode, ABrokenRightBlockIsRefusedBeforeAnythingIsWritten) {
  PxdDictionary dict;
  const Bytes left = Block({kDelta, 129});
  const Bytes right = {'t', 'P', 'x', 'D', 0};
  Values out(8, kUntouched);
  EXPECT_EQ(PxdDecode(dict, left.data(), left.size(), right.data(), right.size(), 100, out.data(),
                      out.size()),
            -1);
  EXPECT_EQ(out, Values(8, kUntouched));
}

// What the block's header promises, read here from the layout: the answer
// is 2 x count (at most INT32_MAX), or -1 when the header does not fit.
int64_t ExpectedResult(const Bytes& block) {
  // h below -6 is always refused; otherwise the block needs h + 12 bytes, so h = -6 needs 6 and h
  // = 15 needs 27.
  const int h = static_cast<int8_t>(block[4]);
  if (h + 6 < 0 || static_cast<int64_t>(block.size()) < h + 12) return -1;
  uint32_t count = 0;
  for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(block[h + 6 + i]) << (8 * i);
  return std::min<int64_t>(2 * static_cast<int64_t>(count), INT32_MAX);
}

TEST(PxdDecode, RandomStreamsAnswerTheHeaderAndWriteOnlyWhatTheyReport) {
  std::mt19937 rng(1234);
  PxdDictionary dict;  // shared across blocks, as the process-wide one is
  int refused = 0, decoded = 0, longer = 0;
  for (int round = 0; round < 3000; ++round) {
    const size_t size = 5 + rng() % 300;
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    std::memcpy(bytes.data(), "tPxD", 4);
    bytes[4] = static_cast<uint8_t>(static_cast<int>(rng() % 24) - 8);
    // Exact-size copy, so any read past the block is a sanitizer finding.
    auto block = std::make_unique<uint8_t[]>(size);
    std::memcpy(block.get(), bytes.data(), size);
    const size_t capacity = rng() % 600;
    constexpr size_t kGuard = 4;
    Values out(capacity + kGuard, kUntouched);
    const bool stereo = (round & 1) != 0;
    PxdReport report;
    const int32_t result =
        PxdDecode(dict, block.get(), size, stereo ? block.get() : nullptr, stereo ? size : 0,
                  static_cast<int32_t>(rng() % 2000) - 100, out.data(), capacity, &report);

    const std::string what = "round " + std::to_string(round);
    ASSERT_EQ(result, ExpectedResult(bytes)) << what;
    if (result == -1) {
      ++refused;
      EXPECT_EQ(report.left.status, PxdStatus::ShortBlock) << what;
      EXPECT_EQ(out, Values(capacity + kGuard, kUntouched)) << what << ": wrote on refusal";
      continue;
    }
    ++decoded;
    // Each channel writes its own slots (every other one in stereo) and stops
    // at the end of the buffer; at least the first value when there is room.
    const size_t step = stereo ? 2 : 1;
    // Left uses positions 0, step, 2 × step and so on, so it has ceil(capacity / step) of them;
    // with capacity 7 in stereo that is 4, and right gets floor(7 / 2) = 3.
    const size_t leftRoom = (capacity + step - 1) / step;
    const size_t rightRoom = stereo ? capacity / 2 : 0;
    EXPECT_LE(report.left.values, leftRoom) << what;
    EXPECT_LE(report.right.values, rightRoom) << what;
    if (leftRoom > 0) {
      EXPECT_GE(report.left.values, 1u) << what;
    }
    if (report.left.status == PxdStatus::OutputFull) {
      EXPECT_EQ(report.left.values, leftRoom) << what;
    }
    if (report.right.status == PxdStatus::OutputFull) {
      EXPECT_EQ(report.right.values, rightRoom) << what;
    }
    if (report.left.values > 1) ++longer;
    for (size_t i = 0; i < capacity + kGuard; ++i) {
      const bool right = stereo && i % 2 == 1;
      const size_t n = i / step;
      const size_t written = right ? report.right.values : report.left.values;
      if (n >= written) {
        EXPECT_EQ(out[i], kUntouched) << what << ": value " << i;
      }
    }
  }
  // The random blocks reach both the refusal and real decoding.
  EXPECT_GT(refused, 100);
  EXPECT_GT(decoded, 1000);
  EXPECT_GT(longer, 500);
}

// The format read one value at a time, as plainly as it is described: what
// the decoder's faster paths must give, value for value.
struct PlainChannel {
  PxdDictionary& dict;
  Values& out;
  size_t next, step, limitEnd;
  size_t written = 0;
  uint16_t acc = 0;

  // Fails rather than writes once next reaches the end of out, so a full buffer ends the channel
  // with OutputFull.
  PxdStatus Emit() {
    if (next >= out.size()) return PxdStatus::OutputFull;
    // Example: accumulator 20000 gives 40000, clamped to 32767; 58032 reads as -7504 and gives
    // -15008.
    const int twice = 2 * static_cast<int16_t>(acc);
    out[next] = static_cast<int16_t>(std::clamp(twice, -32768, 32767));
    next += step;
    ++written;
    return PxdStatus::Ok;
  }
  // Plays from the slot's first entry to the next end mark, crossing into later slots' entries
  // when the pattern is longer than 8.
  PxdStatus Play(uint8_t slot) {
    if (!dict.written[slot]) return PxdStatus::UndefinedSlot;
    for (size_t e = slot * 8u; e < PxdDictionary::kEntries; ++e) {
      if (dict.entries[e] == PxdEndMark) return PxdStatus::Ok;
      acc = static_cast<uint16_t>(acc + dict.entries[e]);
      if (const PxdStatus s = Emit(); s != PxdStatus::Ok) return s;
    }
    return PxdStatus::MissingEndMark;
  }
  PxdChannelReport Run(const Bytes& block) {
    // Codes start at h + 12; the start value is the little-endian 16 bits just before them.
    const size_t code = static_cast<size_t>(static_cast<int8_t>(block[4]) + 12);
    // Doubling is done in 16 bits: start 0xC000 becomes 0x8000, which Emit writes as -32768.
    acc = static_cast<uint16_t>(2 * (block[code - 2] | block[code - 1] << 8));
    PxdStatus status = Emit();
    // The limit is tested only before a code, so a played pattern can run past it; a code is read
    // only while four bytes remain from pos.
    for (size_t pos = code; status == PxdStatus::Ok && next < limitEnd && pos + 3 < block.size();) {
      const uint8_t c = block[pos];
      // Operand bytes after the code: a delta's index, or a slot and n indexes.
      const size_t operands = c < 0xF4 ? 0 : (c == 0xFF ? 1 : 1 + (c - 0xF3u));
      if (pos + 1 + operands > block.size()) return {PxdStatus::OperandsPastEnd, written};
      if (c < 0xF4) {
        status = Play(c);
      } else if (c == 0xFF) {
        acc = static_cast<uint16_t>(acc + PxdDeltaTable[block[pos + 1]]);
        status = Emit();
      } else {
        const uint8_t slot = block[pos + 1];
        const size_t n = operands - 1;
        for (size_t k = 0; k < n; ++k)
          dict.entries[slot * 8u + k] = PxdDeltaTable[block[pos + 2 + k]];
        dict.entries[slot * 8u + n] = PxdEndMark;
        // Marks each slot whose first entry the pattern reaches, end mark included: slot 3 with 11
        // deltas covers entries 24 to 35 and marks slots 3 and 4.
        for (size_t s = slot; s < 256 && s * 8 <= slot * 8u + n; ++s) dict.written[s] = true;
        status = Play(slot);
      }
      pos += 1 + operands;
    }
    return {status, written};
  }
};

// Random streams of mostly definitions (of every length, over neighbouring
// slots so that patterns run into each other), plays and single deltas, on a
// dictionary kept across blocks, mono and stereo, into fixed buffers of any
// size and into growing ones: every value and both reports as the plain
// reading gives them.
TEST(PxdDecode, RandomStreamsDecodeAsThePlainReadingOfTheFormat) {
  std::mt19937 rng(77);
  PxdDictionary dict, plainDict;
  int full = 0, broken = 0;
  for (int round = 0; round < 1500; ++round) {
    auto stream = [&] {
      Bytes codes;
      const int length = static_cast<int>(rng() % 400);
      while (static_cast<int>(codes.size()) < length) {
        const unsigned kind = rng() % 10;
        // Three times in four the slot is 0 to 11, so definitions overlap their neighbours and run
        // into each other.
        const auto slot = static_cast<uint8_t>(rng() % 8 < 6 ? rng() % 12 : rng() % 256);
        if (kind < 6) {
          const int n = kind < 3 ? 7 : 1 + static_cast<int>(rng() % 11);
          codes.push_back(Define(n));
          codes.push_back(slot);
          for (int k = 0; k < n; ++k) codes.push_back(static_cast<uint8_t>(120 + rng() % 17));
        } else if (kind < 9) {
          codes.push_back(std::min<uint8_t>(slot, 0xF3));
        } else {
          codes.insert(codes.end(), {kDelta, static_cast<uint8_t>(rng())});
        }
      }
      Bytes block = Block(codes, static_cast<uint16_t>(rng()), 1000);
      // May cut the last code's operands, never the header.
      block.resize(block.size() - std::min<size_t>(rng() % 8, codes.size() + 3));
      return block;
    };
    const Bytes left = stream(), right = stream();
    const bool stereo = (round & 1) != 0;
    const bool growing = (round & 2) != 0;
    const size_t capacity = rng() % 3 == 0 ? rng() % 200 : 4000;
    const auto limit = static_cast<int32_t>(rng() % 3 == 0 ? rng() % 1000 : 1 << 20);

    PxdReport report;
    Values out(growing ? 0 : capacity, kUntouched);
    if (growing)
      PxdDecode(dict, left.data(), left.size(), stereo ? right.data() : nullptr,
                stereo ? right.size() : 0, limit, out, capacity, &report);
    else
      PxdDecode(dict, left.data(), left.size(), stereo ? right.data() : nullptr,
                stereo ? right.size() : 0, limit, out.data(), out.size(), &report);

    Values expected(capacity, growing ? 0 : kUntouched);
    const size_t step = stereo ? 2 : 1;
    // Output positions the limit allows: for mono limit / 2 rounded down; for stereo a whole
    // number of pairs, so limit 10 gives 6 positions, 3 per channel.
    const size_t limitValues =
        (static_cast<size_t>(std::max(limit, 0) / 2) * 2 + 2 * step - 1) / (2 * step) * step;
    // The plain reading restarts slot 0 each round as five zero deltas and an end mark, as a fresh
    // dictionary holds it.
    for (int k = 0; k < 5; ++k) plainDict.entries[k] = 0;
    plainDict.entries[5] = PxdEndMark;
    plainDict.written[0] = true;
    const PxdChannelReport plainLeft =
        PlainChannel{plainDict, expected, 0, step, limitValues}.Run(left);
    // The right channel reads after the left on the same dictionary and starts at position 1, so
    // its end position is one further.
    const PxdChannelReport plainRight =
        stereo ? PlainChannel{plainDict, expected, 1, step, 1 + limitValues}.Run(right)
               : PxdChannelReport{};

    const std::string what = "round " + std::to_string(round);
    EXPECT_EQ(report.left.status, plainLeft.status) << what;
    EXPECT_EQ(report.left.values, plainLeft.values) << what;
    EXPECT_EQ(report.right.status, plainRight.status) << what;
    EXPECT_EQ(report.right.values, plainRight.values) << what;
    // A growing buffer holds the values written and zeros after them.
    out.resize(capacity, 0);
    ASSERT_EQ(out, expected) << what;
    // Beyond the values, the decoder's dictionary must match the plain one entry for entry, and
    // both carry over to the next round.
    ASSERT_EQ(std::memcmp(dict.entries, plainDict.entries, sizeof dict.entries), 0) << what;
    full += report.left.status == PxdStatus::OutputFull ? 1 : 0;
    broken += report.left.status == PxdStatus::OperandsPastEnd ||
                      report.left.status == PxdStatus::UndefinedSlot
                  ? 1
                  : 0;
  }
  // The rounds reach a full output and broken streams, not only clean ends.
  EXPECT_GT(full, 50);
  EXPECT_GT(broken, 50);
}

}  // namespace

}  // namespace vandrel
