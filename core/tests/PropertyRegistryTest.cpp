// The property registry: paths, reference counts and their edge cases.
#include <gtest/gtest.h>

#include "document/PropertyRegistry.h"

namespace quillet {

namespace {

int a, b;  // two distinct objects
void* const A = &a;
void* const B = &b;

TEST(PropertyRegistry, PathsAndCounts) {
  CPropertyRegistry r;
  EXPECT_TRUE(r.Register("/s/one.wav", A));
  EXPECT_EQ(r.Count(A), 0);
  EXPECT_EQ(r.Lookup("/s/one.wav"), A);
  EXPECT_EQ(r.CountByPath("/s/one.wav"), 0);
  EXPECT_STREQ(r.PathOf(A), "/s/one.wav");

  // A path another object has: refused, and the new object gets no count.
  EXPECT_FALSE(r.Register("/s/one.wav", B));
  EXPECT_EQ(r.Count(B), -1);

  // Letter case matters: two entries.
  EXPECT_TRUE(r.Register("/s/ONE.wav", B));
  EXPECT_EQ(r.Lookup("/s/ONE.wav"), B);
  EXPECT_EQ(r.Lookup("/s/one.wav"), A);

  EXPECT_EQ(r.AddRef(A), 1);
  EXPECT_EQ(r.AddRef(A), 2);
  EXPECT_EQ(r.CountByPath("/s/one.wav"), 2);
  EXPECT_TRUE(r.Unregister(A));
  EXPECT_FALSE(r.Unregister(A));
  EXPECT_EQ(r.Lookup("/s/one.wav"), nullptr);
  EXPECT_EQ(r.CountByPath("/s/one.wav"), -1);
  EXPECT_EQ(r.PathOf(A), nullptr);

  r.Clear();
  EXPECT_EQ(r.Count(B), -1);
  EXPECT_EQ(r.Lookup("/s/ONE.wav"), nullptr);
}

TEST(PropertyRegistry, EmptyPathAndCountEdges) {
  CPropertyRegistry r;
  EXPECT_TRUE(r.Register("", A));
  EXPECT_EQ(r.Count(A), 0) << "registered without a path";
  EXPECT_EQ(r.CountByPath(""), -1);
  EXPECT_EQ(r.PathOf(A), nullptr);
  EXPECT_EQ(r.Lookup(nullptr), nullptr);
  EXPECT_EQ(r.CountByPath(nullptr), -1);

  EXPECT_EQ(r.Release(A), -1) << "may go below zero";
  EXPECT_EQ(r.AddRef(A), 0);
  // Unregistered objects: nothing is entered.
  EXPECT_EQ(r.AddRef(B), 0);
  EXPECT_EQ(r.Release(B), 0);
  EXPECT_EQ(r.Count(B), -1);
}

// An object registered again under another path keeps both; its paths go
// one per unregistration, the first in byte order first.
TEST(PropertyRegistry, AnObjectUnderTwoPaths) {
  CPropertyRegistry r;
  EXPECT_TRUE(r.Register("/s/b.wav", A));
  EXPECT_EQ(r.AddRef(A), 1);
  EXPECT_TRUE(r.Register("/s/a.wav", A));
  EXPECT_EQ(r.Count(A), 0) << "registering again starts the count anew";
  EXPECT_STREQ(r.PathOf(A), "/s/a.wav");
  EXPECT_TRUE(r.Unregister(A));
  EXPECT_EQ(r.Lookup("/s/a.wav"), nullptr);
  EXPECT_EQ(r.Lookup("/s/b.wav"), A);
  EXPECT_STREQ(r.PathOf(A), "/s/b.wav");
  EXPECT_EQ(r.Count(A), -1);
  EXPECT_FALSE(r.Unregister(A)) << "no count left to remove";
  EXPECT_TRUE(r.Register("", A));
  EXPECT_TRUE(r.Unregister(A));
  EXPECT_EQ(r.Lookup("/s/b.wav"), nullptr);
  EXPECT_EQ(r.PathOf(A), nullptr);
}

}  // namespace

}  // namespace quillet
