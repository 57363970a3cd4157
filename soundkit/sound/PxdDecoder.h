#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandrel {

// Decoder of pxd sample blocks: a delta coder with a table of step sizes and
// a dictionary of short delta patterns.
//
// A block (little-endian):
//   0      4      "tPxD"
//   4      1      h, signed; the fields below start h bytes later
//   5      h + 1  not read
//   h + 6  4      count (u32): the decoder reports 2 x count values
//   h + 10 2      start value
//   h + 12 ...    code stream, up to 3 bytes before the end of the block
//
// Blocks come from files anyone can share: every read stays inside the block
// and every write inside the output buffer, whatever the block holds.

namespace pxd_detail {
inline constexpr int16_t kPositiveSteps[127] = {
    2,     4,     6,     8,     10,    14,    18,    22,    26,    32,    38,    44,    50,
    56,    64,    72,    80,    88,    98,    108,   118,   130,   142,   154,   168,   182,
    198,   214,   230,   248,   266,   286,   306,   328,   352,   376,   402,   430,   458,
    488,   520,   554,   588,   624,   662,   702,   744,   788,   834,   882,   934,   988,
    1044,  1102,  1164,  1228,  1296,  1366,  1440,  1516,  1596,  1680,  1768,  1860,  1956,
    2056,  2160,  2268,  2380,  2498,  2620,  2748,  2880,  3018,  3162,  3312,  3468,  3630,
    3798,  3974,  4156,  4346,  4542,  4746,  4958,  5178,  5408,  5646,  5892,  6148,  6414,
    6690,  6976,  7272,  7578,  7896,  8224,  8564,  8916,  9282,  9660,  10050, 10454, 10872,
    11304, 11752, 12214, 12692, 13186, 13696, 14222, 14766, 15326, 15904, 16500, 17116, 17752,
    18406, 19082, 19778, 20494, 21232, 21992, 22776, 23582, 24412, 25266};

constexpr std::array<int16_t, 256> MakeDeltaTable() {
  std::array<int16_t, 256> t{};
  for (int k = 1; k <= 127; ++k) {
    t[128 + k] = kPositiveSteps[k - 1];
    t[128 - k] = static_cast<int16_t>(-kPositiveSteps[k - 1]);
  }
  return t;
}
}  // namespace pxd_detail

// Step sizes by code byte: 0 at 0 and 128, odd-symmetric around 128.
inline constexpr std::array<int16_t, 256> PxdDeltaTable = pxd_detail::MakeDeltaTable();
static_assert(PxdDeltaTable[1] == -25266 && PxdDeltaTable[127] == -2 && PxdDeltaTable[129] == 2 &&
              PxdDeltaTable[255] == 25266 && PxdDeltaTable[0] == 0 && PxdDeltaTable[128] == 0);

// Ends a pattern in the dictionary. No step of the table is odd, so it never
// collides with a delta.
inline constexpr int16_t PxdEndMark = -1;

// The pattern dictionary: 256 slots of 8 entries laid out slot after slot.
// A definition of up to 11 deltas runs on into the following slots; the tail
// after the last slot gives such a definition in the top slots room to end.
struct PxdDictionary {
  static constexpr int kSlots = 256;
  static constexpr int kSlotEntries = 8;
  static constexpr int kMaxDefinition = 11;
  static constexpr int kEntries = kSlots * kSlotEntries + kMaxDefinition + 1 - kSlotEntries;

  int16_t entries[kEntries] = {};
  // A slot whose first entry no definition has written yet cannot be played.
  bool written[kSlots] = {};
};

// The process-wide dictionary that PxdDecode works with. Slots other than
// slot 0 keep what earlier blocks left in them.
PxdDictionary& PxdPatterns();

// How decoding one channel ended.
enum class PxdStatus : uint8_t {
  Ok,               // stream or limit reached
  OutputFull,       // the output buffer ended before the stream or the limit
  NoMagic,          // left block without "tPxD"
  ShortBlock,       // the block ends before its header does
  OperandsPastEnd,  // a code's operand bytes lie past the end of the block
  UndefinedSlot,    // a play code names a slot nothing was defined in
  MissingEndMark,   // a pattern runs to the end of the dictionary
};

struct PxdChannelReport {
  PxdStatus status = PxdStatus::Ok;
  size_t values = 0;  // values written for this channel
};

struct PxdReport {
  PxdChannelReport left;
  PxdChannelReport right;
};

// Fields of a block header. False when the block is shorter than its header
// or the header would start before the block (the magic is not checked).
struct PxdHeader {
  uint32_t count = 0;
  uint16_t start = 0;
  size_t codeOffset = 0;
};
bool PxdReadHeader(const uint8_t* block, size_t size, PxdHeader& header);

// The most values one channel's block can yield, whatever its count says:
// the start value, then at most one whole dictionary run per code byte.
size_t PxdMaxValues(size_t size, const PxdHeader& header);

// True when the block starts with "tPxD".
bool PxdHasMagic(const uint8_t* block, size_t size);

// Decodes the left block (and, when rightSize is not 0, the right block into
// the odd values of an interleaved stereo buffer) into output.
//   limit: bytes of output per channel, tested between codes; a pattern being
//          played runs to its end mark past the limit.
//   capacity: number of 16-bit values output holds; never written beyond.
// Answers 2 x the left block's count (at most INT32_MAX), or -1 without
// writing anything when the left block has no magic or either block is
// shorter than its header. A stream that breaks off (operands past the end,
// an undefined slot, a pattern without end mark) ends that channel early; the
// values not written keep what the caller put there.
int32_t PxdDecode(const uint8_t* left, size_t leftSize, const uint8_t* right, size_t rightSize,
                  int32_t limit, int16_t* output, size_t capacity, PxdReport* report = nullptr);

// The same on a dictionary of the caller's (tests, tools). PxdDecode above
// locks the process-wide dictionary and calls this.
int32_t PxdDecode(PxdDictionary& dictionary, const uint8_t* left, size_t leftSize,
                  const uint8_t* right, size_t rightSize, int32_t limit, int16_t* output,
                  size_t capacity, PxdReport* report = nullptr);

// The same into a buffer that grows as values are decoded (zero-filled, in
// doubling steps, never beyond capacity values): its memory follows what the
// blocks yield, not what their headers claim. Pass it empty; its room from an
// earlier decode is used first. Afterwards it may hold room past the last
// value written.
int32_t PxdDecode(const uint8_t* left, size_t leftSize, const uint8_t* right, size_t rightSize,
                  int32_t limit, std::vector<int16_t>& output, size_t capacity,
                  PxdReport* report = nullptr);
int32_t PxdDecode(PxdDictionary& dictionary, const uint8_t* left, size_t leftSize,
                  const uint8_t* right, size_t rightSize, int32_t limit,
                  std::vector<int16_t>& output, size_t capacity, PxdReport* report = nullptr);

}  // namespace vandrel
