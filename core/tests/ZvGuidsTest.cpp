// Identifier order and the shared identifier constants.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "interfaces/ZVGUID.h"
#include "interfaces/ZvGuids.h"

namespace quillet {

namespace {

// Expected outcome of comparing a with b in one case row.
enum class Ord { Less, Equal, Greater };

struct OrderCase {
  const char* what;
  ZVGUID a, b;
  Ord expected;
};

// Words compare as signed 32-bit values, w0 first and each later word only on a tie. So 0x80000000
// is the smallest first word and 0x7fffffff the largest, and {0x80000000,0,0,0} sorts before
// {1,0,0,0}.
const OrderCase kOrderCases[] = {
    {"equal", {1, 2, 3, 4}, {1, 2, 3, 4}, Ord::Equal},
    {"all zero", {}, {0, 0, 0, 0}, Ord::Equal},
    {"top bit of w0 is negative", {0x80000000, 0, 0, 0}, {0x00000001, 0, 0, 0}, Ord::Less},
    {"-1 before 0", {0xffffffff, 0, 0, 0}, {0, 0, 0, 0}, Ord::Less},
    {"most negative before -1", {0x80000000, 0, 0, 0}, {0xffffffff, 0, 0, 0}, Ord::Less},
    {"largest positive last", {0x7fffffff, 0, 0, 0}, {0x00000000, 0xffffffff, 0, 0}, Ord::Greater},
    {"w0 decides over later words",
     {1, 0, 0, 0},
     {0, 0x7fffffff, 0x7fffffff, 0x7fffffff},
     Ord::Greater},
    {"w1 decides when w0 equal", {5, 0x80000000, 9, 9}, {5, 0x10, 0, 0}, Ord::Less},
    {"w2 decides when w0, w1 equal", {5, 6, 2, 0}, {5, 6, 1, 0x7fffffff}, Ord::Greater},
    {"w3 alone", {5, 6, 7, 8}, {5, 6, 7, 9}, Ord::Less},
    {"w3 alone, signed", {5, 6, 7, 0x90000000}, {5, 6, 7, 0x10000000}, Ord::Less},
    {"pxd sample (negative w0) before wave sample", GUID_PxdSample, GUID_SampleWave, Ord::Less},
};

// Each row is checked through <, the reversed <, ==, != and <=>, which must all agree. Equal rows
// must also hash alike so unordered containers find them.
TEST(ZvGuidOrder, TableOfCases) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(c.what);
    const bool less = c.a < c.b;
    const bool greater = c.b < c.a;
    const auto cmp = c.a <=> c.b;
    EXPECT_EQ(less, c.expected == Ord::Less);
    EXPECT_EQ(greater, c.expected == Ord::Greater);
    EXPECT_EQ(c.a == c.b, c.expected == Ord::Equal);
    EXPECT_EQ(c.a != c.b, c.expected != Ord::Equal);
    EXPECT_EQ(cmp < 0, less);
    EXPECT_EQ(cmp > 0, greater);
    if (c.expected == Ord::Equal) {
      EXPECT_EQ(std::hash<ZVGUID>{}(c.a), std::hash<ZVGUID>{}(c.b));
    }
  }
}

TEST(ZvGuidOrder, SortedContainersIterateInSignedWordOrder) {
  // Traced order: 0x80000000 (most negative) comes first, then w0 0xffffffff (-1) with w1 4 before
  // 5. Next is w0 0, where w3 0x80000000 is negative and precedes 2, and w0 1 comes last.
  const std::set<ZVGUID> ids = {
      {0x00000001, 0, 0, 0}, {0x80000000, 0, 0, 0}, {0, 0, 0, 2},
      {0xffffffff, 5, 0, 0}, {0, 0, 0, 0x80000000}, {0xffffffff, 4, 0, 0},
  };
  const ZVGUID expected[] = {
      {0x80000000, 0, 0, 0}, {0xffffffff, 4, 0, 0}, {0xffffffff, 5, 0, 0},
      {0, 0, 0, 0x80000000}, {0, 0, 0, 2},          {0x00000001, 0, 0, 0},
  };
  ASSERT_EQ(ids.size(), std::size(expected));
  auto it = ids.begin();
  for (std::size_t i = 0; i < std::size(expected); ++i, ++it) EXPECT_EQ(*it, expected[i]) << i;

  std::map<ZVGUID, int> slots;
  slots[GUID_SampleWave] = 1;
  slots[GUID_PxdSample] = 2;
  // The alias has the same value, so it reaches the existing key and overwrites its 2 with 3; the
  // map keeps two entries.
  slots[GUID_PxdSampleAlias] = 3;  // same key as GUID_PxdSample
  ASSERT_EQ(slots.size(), 2u);
  // The pxd sample key comes first because its w0 has the top bit set and the wave sample's does
  // not.
  EXPECT_EQ(slots.begin()->first, GUID_PxdSample);
  EXPECT_EQ(slots.begin()->second, 3);
}

TEST(ZvGuidOrder, LayoutIsFourWordsInOrder) {
  // The word values are chosen so that the bytes in memory read 1 to 16 only if w[0] is stored
  // first and each word is little-endian.
  const ZVGUID g{0x04030201, 0x08070605, 0x0c0b0a09, 0x100f0e0d};
  unsigned char bytes[16];
  std::memcpy(bytes, &g, sizeof bytes);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], i + 1) << "byte " << i;  // little-endian host
  EXPECT_EQ(ZVGUID{}, (ZVGUID{0, 0, 0, 0}));
}

// The constants exactly as listed, condensed: FNV-1a (64 bit) over every
// name with its terminating zero and its four words as little-endian bytes,
// in order of declaration. Any changed word, name or order shows up here.
constexpr std::uint64_t kTableFingerprint = 0xf1484e226878ac42ull;

// Folds every table entry into one 64-bit value with FNV-1a: start from the offset basis, then for
// each byte xor it in and multiply by the prime.
std::uint64_t Fingerprint() {
  std::uint64_t h = 1469598103934665603ull;
  auto feed = [&h](unsigned char b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  for (const ZvGuidEntry& e : kZvGuidTable) {
    // The loop feeds each character before testing it, so the terminating zero is hashed too and
    // the boundaries between names count.
    for (const char* p = e.name;; ++p) {
      feed(static_cast<unsigned char>(*p));
      if (*p == '\0') break;
    }
    // Shifting by 0, 8, 16 and 24 feeds each word lowest byte first, whatever the host byte order.
    for (std::uint32_t w : e.value.w)
      for (int s = 0; s < 32; s += 8) feed(static_cast<unsigned char>(w >> s));
  }
  return h;
}

TEST(ZvGuids, TableHoldsEveryConstantOnce) {
  // There are 217 entries but 216 distinct values; the difference is the one alias.
  EXPECT_EQ(kZvGuidCount, 217u);
  EXPECT_EQ(Fingerprint(), kTableFingerprint);

  std::set<std::string> names;
  std::unordered_set<ZVGUID> values;
  std::set<std::string> repeatedValues;
  for (const ZvGuidEntry& e : kZvGuidTable) {
    // rfind from position 0 returning 0 is a prefix test: each name must start with GUID_.
    EXPECT_EQ(std::string(e.name).rfind("GUID_", 0), 0u) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << "name twice: " << e.name;
    // Names whose value was already seen are collected. The alias is declared last, so it is the
    // one recorded, not GUID_PxdSample.
    if (!values.insert(e.value).second) repeatedValues.insert(e.name);
  }
  EXPECT_EQ(values.size(), 216u);
  // The only repeated value is the alias of the pxd sample type.
  EXPECT_EQ(repeatedValues, std::set<std::string>{"GUID_PxdSampleAlias"});
  EXPECT_EQ(GUID_PxdSampleAlias, GUID_PxdSample);
  // Looking up the shared value yields the name of the earlier entry, not the alias.
  EXPECT_STREQ(ZvGuidName(GUID_PxdSampleAlias), "GUID_PxdSample");
}

TEST(ZvGuids, DistinctValuesDifferInWordThreeAlone) {
  // An identifier equal to a constant in words 0 to 2 but not in word 3
  // matches none of them.
  std::unordered_set<ZVGUID> values;
  for (const ZvGuidEntry& e : kZvGuidTable) values.insert(e.value);
  for (const ZvGuidEntry& e : kZvGuidTable) {
    // The masks flip the lowest bit, the sign bit and every bit of w3. None of the results may
    // match a table entry or have a name, so the lookup must compare word 3 too.
    for (std::uint32_t flip : {0x00000001u, 0x80000000u, 0xffffffffu}) {
      ZVGUID near = e.value;
      near.w[3] ^= flip;
      EXPECT_EQ(values.count(near), 0u) << e.name;
      EXPECT_EQ(ZvGuidName(near), nullptr) << e.name;
    }
  }
}

// Pairs a constant with its four words written out separately, so a change on either side fails.
struct Spot {
  const char* name;
  ZVGUID value;
  std::uint32_t w0, w1, w2, w3;
};

// Named constants against their words, written out here independently.
const Spot kSpots[] = {
    {"GUID_3DAnimatorModule", GUID_3DAnimatorModule, 0x0e7f0e5d, 0xea144b55, 0xafe7d6bd,
     0x8a0e57f0},
    {"GUID_AudioEngineModule", GUID_AudioEngineModule, 0xbcba8146, 0xc32c468e, 0x888c9410,
     0x7190f638},
    {"GUID_ArrangerDisplayModule", GUID_ArrangerDisplayModule, 0x9e2c2791, 0x22634fcd, 0x8f1bd7cf,
     0x3d5e0d15},
    {"GUID_AudioTrack", GUID_AudioTrack, 0xada0c24a, 0xe06e48dd, 0xb868d401, 0xde260045},
    {"GUID_AudioClip", GUID_AudioClip, 0xe8c53d9c, 0x6836413f, 0xb423dea7, 0x41531c07},
    {"GUID_SampleWave", GUID_SampleWave, 0x250c08c3, 0xc6ce4afb, 0xbe7d52c2, 0x85aee8c7},
    {"GUID_PxdSample", GUID_PxdSample, 0x8f51a1c7, 0xeb1641dd, 0x8061000e, 0xb0052b57},
    {"GUID_PxdSampleAlias", GUID_PxdSampleAlias, 0x8f51a1c7, 0xeb1641dd, 0x8061000e, 0xb0052b57},
    {"GUID_WaveClipSlot", GUID_WaveClipSlot, 0xcbdc251b, 0x74b04220, 0x9a8dfed7, 0x7917bce5},
    {"GUID_MasterVolume", GUID_MasterVolume, 0x6c56ec7c, 0x291a48ba, 0x8d9a7e01, 0x523ce777},
    {"GUID_TrackSoloButtonState", GUID_TrackSoloButtonState, 0x07c1ecb2, 0x0db8460b, 0x839dba0d,
     0x7a2e4de2},
    {"GUID_EngineBeatRate", GUID_EngineBeatRate, 0x8cd87e8b, 0x6a604be3, 0xb4b4963a, 0x0fa49814},
    {"GUID_Selection", GUID_Selection, 0x2859da63, 0x23874170, 0x8a1c31ea, 0xdabb1790},
    {"GUID_BackgroundRepeatsX_double", GUID_BackgroundRepeatsX_double, 0xc99b766d, 0x9d0c4a43,
     0x96b7f84b, 0x6a5e37e4},
    {"GUID_AutoScrollY", GUID_AutoScrollY, 0xa19b4715, 0x99a043f3, 0x89c9ceec, 0x1b3eaaf8},
    {"GUID_Pixels", GUID_Pixels, 0x5bd5a295, 0xd93c420c, 0x9786163b, 0xa5b21e84},
    {"GUID_Spare28", GUID_Spare28, 0xbeb9a081, 0xc212481f, 0x9a1873d4, 0xf9c1a294},
};

TEST(ZvGuids, SpotNamesAndWords) {
  for (const Spot& s : kSpots) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.value, (ZVGUID{s.w0, s.w1, s.w2, s.w3}));
    bool listed = false;
    for (const ZvGuidEntry& e : kZvGuidTable)
      if (std::string(e.name) == s.name) listed = (e.value == s.value);
    EXPECT_TRUE(listed);
  }
  // Order of declaration: first and last.
  EXPECT_STREQ(kZvGuidTable[0].name, "GUID_3DAnimatorModule");
  EXPECT_STREQ(kZvGuidTable[kZvGuidCount - 1].name, "GUID_PxdSampleAlias");
  // Index 171 pins one entry in the middle of the declaration order.
  EXPECT_STREQ(kZvGuidTable[171].name, "GUID_ArrangerDisplayModule");
}

}  // namespace

}  // namespace quillet
