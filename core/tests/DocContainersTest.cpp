// The document's records: a parent's list of children (position order and
// membership through removals at the front, as a song is cleared from its
// start, in the middle and at the end, mixed with insertions), and the
// per-module map that keeps its first entries inside the object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/DocContainers.h"

namespace quillet {

namespace {

// The positions of the list in index order; Count() and At() must agree.
std::vector<double> PositionsOf(const CChildList& list) {
  std::vector<double> positions;
  for (int i = 0; i < list.Count(); ++i) positions.push_back(list.At(i)->Position());
  EXPECT_EQ(list.At(list.Count()), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
  return positions;
}

TEST(ChildList, KeepsPositionOrderThroughRemovalsAtEitherEnd) {
  std::vector<std::unique_ptr<CChildPos>> made;
  const auto place = [&made](double position) {
    made.push_back(std::make_unique<CChildPos>(nullptr, nullptr, position));
    return made.back().get();
  };
  CChildList list;
  std::vector<CChildPos*> at;
  for (int i = 0; i < 10; ++i) {
    at.push_back(place(i));
    list.Insert(at.back());
  }
  // The first three leave from the front; removing one again changes nothing.
  for (int i = 0; i < 3; ++i) list.Remove(at[i]);
  list.Remove(at[0]);
  EXPECT_EQ(PositionsOf(list), (std::vector<double>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(list.Contains(at[1]));
  EXPECT_TRUE(list.Contains(at[3]));

  // Entries before the old front and among the rest land in order.
  list.Insert(place(0.5));
  list.Insert(place(6.0));  // after the equal position already there
  EXPECT_EQ(PositionsOf(list), (std::vector<double>{0.5, 3, 4, 5, 6, 6, 7, 8, 9}));
  EXPECT_EQ(list.At(4), at[6]);

  // Front, middle and end removals until empty, the list reused after.
  list.Remove(made.back().get());
  list.Remove(made[made.size() - 2].get());
  list.Remove(at[9]);
  list.Remove(at[5]);
  EXPECT_EQ(PositionsOf(list), (std::vector<double>{3, 4, 6, 7, 8}));
  for (int i : {3, 4, 6, 7, 8}) list.Remove(at[i]);
  EXPECT_EQ(list.Count(), 0);
  list.Insert(at[2]);
  EXPECT_EQ(PositionsOf(list), (std::vector<double>{2}));
}

TEST(ModuleMap, KeepsKeyOrderInsideItsRoomAndBeyond) {
  // Keys are module addresses; five distinct ones, entered out of order so
  // that entries move within the object's own room and after it grew.
  int modules[5] = {};
  const auto key = [&modules](int i) { return reinterpret_cast<IModule*>(&modules[i]); };
  CModuleMap<void*> map;
  for (int i : {3, 1, 4, 0, 2}) map[key(i)] = &modules[i];
  map[key(4)] = nullptr;  // an existing key is not entered twice
  ASSERT_EQ(map.size(), 5u);
  int expected = 0;
  for (const auto& [module, value] : map) {
    EXPECT_EQ(module, key(expected));
    EXPECT_EQ(value, expected == 4 ? nullptr : &modules[expected]);
    ++expected;
  }
  EXPECT_EQ(map.erase(key(1)), 1u);
  EXPECT_EQ(map.erase(key(1)), 0u);
  map.erase(map.begin());
  EXPECT_EQ(map.find(key(0)), map.end());
  EXPECT_EQ(map.find(key(2))->second, &modules[2]);
  CModuleMap<void*> copy = map;
  map[key(2)] = nullptr;
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy.begin()->first, key(2));
  EXPECT_EQ(copy.begin()->second, &modules[2]);
}

}  // namespace

}  // namespace quillet
