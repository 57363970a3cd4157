// The address tables: entries found after any mix of inserts, erasures and
// growth, erased entries never found again, an owning table destroying
// exactly what it lets go, and values kept per address.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "zvac/containers/AddressTable.h"

namespace zvac {

namespace {

// Checks the table against the model for every address of the pool.
void ExpectSameAs(const CAddressTable<int>& table, const std::set<int*>& model, int* pool,
                  int poolSize) {
  ASSERT_EQ(table.Size(), model.size());
  for (int k = 0; k < poolSize; ++k)
    ASSERT_EQ(table.Contains(pool + k), model.count(pool + k) != 0) << "address " << k;
}

TEST(AddressTable, FollowsASetThroughInsertsErasuresAndGrowth) {
  // Few distinct addresses and many operations: long probe runs that wrap
  // round the end of the slots, erasures inside runs, entries coming back.
  constexpr int kPool = 96;
  int pool[kPool] = {};
  CAddressTable<int> table;
  std::set<int*> model;
  std::uint32_t state = 12345;  // fixed seed: the same run every time
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int step = 0; step < 20000; ++step) {
    int* address = pool + next() % kPool;
    // Insert more often early on (growth), erase more often later (short runs).
    const bool insert = next() % 100 < (step < 10000 ? 70u : 35u);
    if (insert)
      ASSERT_EQ(table.Insert(address), model.insert(address).second);
    else
      ASSERT_EQ(table.Erase(address), model.erase(address) != 0);
    if (step % 97 == 0) ExpectSameAs(table, model, pool, kPool);
  }
  ExpectSameAs(table, model, pool, kPool);

  const std::vector<int*> sorted = table.Sorted();
  EXPECT_EQ(sorted, std::vector<int*>(model.begin(), model.end()));

  // Emptied one by one, then reused.
  for (int* address : sorted) EXPECT_TRUE(table.Erase(address));
  EXPECT_TRUE(table.Empty());
  for (int k = 0; k < kPool; ++k) EXPECT_FALSE(table.Contains(pool + k));
  EXPECT_TRUE(table.Insert(pool + 5));
  EXPECT_FALSE(table.Insert(pool + 5));
  table.Clear();
  EXPECT_FALSE(table.Contains(pool + 5));
  EXPECT_TRUE(table.Empty());
  // The cleared table takes entries again.
  EXPECT_TRUE(table.Insert(pool + 7));
  EXPECT_TRUE(table.Contains(pool + 7));
  EXPECT_EQ(table.Size(), 1u);
}

TEST(AddressTable, RefusesNullAndFindsNothingForForeignAddresses) {
  int held = 0;
  int foreign = 0;
  CAddressTable<int> table;
  EXPECT_EQ(table.Find(&held), nullptr);  // empty table
  EXPECT_FALSE(table.Insert(static_cast<int*>(nullptr)));
  EXPECT_TRUE(table.Insert(&held));
  EXPECT_EQ(table.Find(&held), &held);
  EXPECT_EQ(table.Find(&foreign), nullptr);
  EXPECT_EQ(table.Find(nullptr), nullptr);
  EXPECT_FALSE(table.Erase(&foreign));
  EXPECT_EQ(table.Size(), 1u);
}

TEST(AddressMap, KeepsAValuePerAddressThroughErasuresAndGrowth) {
  constexpr int kPool = 64;
  int pool[kPool] = {};
  CAddressMap<int> map;
  std::map<const void*, int> model;
  std::uint32_t state = 777;
  for (int step = 0; step < 10000; ++step) {
    state = state * 1664525u + 1013904223u;
    const void* address = pool + (state >> 8) % kPool;
    if ((state >> 20) % 3 != 0) {
      map[address] += step;  // entered as 0 when new
      model[address] += step;
    } else {
      ASSERT_EQ(map.Erase(address), model.erase(address) != 0);
    }
  }
  ASSERT_EQ(map.Size(), model.size());
  for (int k = 0; k < kPool; ++k) {
    const auto it = model.find(pool + k);
    const int* value = map.Find(pool + k);
    ASSERT_EQ(value != nullptr, it != model.end()) << k;
    if (value) {
      EXPECT_EQ(*value, it->second) << k;
    }
  }
  std::size_t visited = 0;
  map.ForEach([&](const void* address, int value) {
    EXPECT_EQ(model.at(address), value);
    ++visited;
  });
  EXPECT_EQ(visited, model.size());
  EXPECT_EQ(map.Find(nullptr), nullptr);
  EXPECT_THROW(map[nullptr], CZvMessageException);
  EXPECT_EQ(map.Size(), model.size());
}

// Counts its destructions.
struct DestroyCount {
  explicit DestroyCount(int& destroyed) : destroyed(destroyed) {}
  ~DestroyCount() { ++destroyed; }
  int& destroyed;
};

TEST(AddressTable, OwningTableDestroysWhatItLetsGo) {
  int destroyed = 0;
  std::vector<DestroyCount*> made;
  {
    CAddressTable<DestroyCount, true> table;
    for (int i = 0; i < 100; ++i) {
      auto object = std::make_unique<DestroyCount>(destroyed);
      made.push_back(object.get());
      ASSERT_TRUE(table.Insert(std::move(object)));
    }
    EXPECT_TRUE(table.Erase(made[10]));
    EXPECT_EQ(destroyed, 1);
    std::unique_ptr<DestroyCount> taken = table.Take(made[20]);
    EXPECT_EQ(taken.get(), made[20]);
    EXPECT_EQ(destroyed, 1);  // handed over, not destroyed
    EXPECT_EQ(table.Find(made[20]), nullptr);

    // An address already held: refused, and the caller keeps its object.
    std::unique_ptr<DestroyCount> again(made[30]);
    EXPECT_FALSE(table.Insert(std::move(again)));
    EXPECT_EQ(again.get(), made[30]);
    (void)again.release();  // the table still owns it

    for (int i = 0; i < 100; ++i)
      EXPECT_EQ(table.Find(made[i]) != nullptr, i != 10 && i != 20) << i;
    table.Clear();
    EXPECT_EQ(destroyed, 99);  // the 98 it still held
  }
  EXPECT_EQ(destroyed, 100);  // the taken one, when its owner went
}

}  // namespace

}  // namespace zvac
