/*
 * Tests the container and string types. It covers capacities that grow and shrink in steps of 64,
 * inserts that open gaps or refuse bad arguments, and copies whose source lies inside the
 * destination's own block. It also covers a doubly linked list that deletes the objects its nodes
 * own. The fixture collects check reports, so tests can count failed checks.
 */
#include <cstdint>

#include "zvac/containers/ZvList.h"
#include "zvac/containers/zvVector.h"
#include "zvac/tests/ZvTestSupport.h"
#include "zvac/texts/ZvString.h"

namespace zvac {

namespace {

using ContainerTest = ZvHooksTest;

TEST(ZvCap64, RoundsUpToMultiplesOf64) {
  struct Case {
    int n, cap;
  } cases[] = {{0, 0}, {1, 64}, {63, 64}, {64, 64}, {65, 128}, {128, 128}};
  for (auto c : cases) EXPECT_EQ(ZvCap64(c.n), c.cap) << c.n;
  // Rounding INT32_MAX up would overflow, so the answer is -1.
  EXPECT_EQ(ZvCap64(INT32_MAX), -1);
}

TEST_F(ContainerTest, VectorCapacityFollowsSizeInStepsOf64) {
  zvVector<uint32_t> v;
  EXPECT_EQ(v.GetCapacity(), 0);
  EXPECT_EQ(v.GetData(), nullptr);
  for (uint32_t i = 0; i < 64; ++i) v.Add(i);
  EXPECT_EQ(v.GetCapacity(), 64);
  v.Add(64);
  EXPECT_EQ(v.GetSize(), 65);
  EXPECT_EQ(v.GetCapacity(), 128);
  // 65 + 63 = 128 fills the second step exactly; the old items from index 10 move up by 63, so old
  // v[10] lands at 73 and old v[64] at 127.
  ASSERT_NE(v.Insert(10, 63), nullptr);  // 128 elements: still fits
  EXPECT_EQ(v.GetCapacity(), 128);
  EXPECT_EQ(v[9], 9u);
  EXPECT_EQ(v[73], 10u);
  EXPECT_EQ(v[127], 64u);

  zvVector<uint32_t> copy(v);
  EXPECT_EQ(copy.GetCapacity(), 128);
  zvVector<uint32_t> small;
  small.Add(7);
  small = v;
  EXPECT_EQ(small.GetCapacity(), 128);
  EXPECT_EQ(small.GetSize(), 128);
  EXPECT_EQ(small[127], 64u);
  // Clear frees the block and leaves capacity 0, unlike ZvString::Empty further down, which keeps
  // 64.
  small.Clear();
  EXPECT_EQ(small.GetCapacity(), 0);
  EXPECT_EQ(small.GetSize(), 0);
}

TEST_F(ContainerTest, VectorInsertOpensGapsAndRejectsBadArguments) {
  struct Pair {
    double pos;
    int id;
  };
  zvVector<Pair> v;
  Pair a[] = {{1.0, 1}, {3.0, 3}};
  // Index -1 appends to the empty vector; the answer 1 means success.
  ASSERT_EQ(v.InsertCopy(-1, a, 2), 1);
  Pair b{2.0, 2};
  ASSERT_EQ(v.InsertCopy(1, &b, 1), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i].id, i + 1);

  struct Bad {
    int index, cnt;
  } bad[] = {{0, 0}, {0, -1}, {4, 1}};
  for (auto c : bad) {
    EXPECT_EQ(v.Insert(c.index, c.cnt), nullptr);
    EXPECT_EQ(v.InsertCopy(c.index, a, c.cnt), 0);
  }
  EXPECT_EQ(v.GetSize(), 3);
  ASSERT_EQ(reports.size(), 6u);
  EXPECT_EQ(FirstLine(reports[0].text), "cnt > 0 && index <= mp_nSize is not valid.");
}

TEST_F(ContainerTest, VectorInsertCopyFromItsOwnBlock) {
  zvVector<uint32_t> v;
  for (uint32_t i = 0; i < 64; ++i) v.Add(i);
  // The block is full: the copy needs a new one and the old one goes.
  ASSERT_EQ(v.InsertCopy(0, v.GetData() + 60, 4), 1);
  EXPECT_EQ(v.GetSize(), 68);
  EXPECT_EQ(v[0], 60u);
  EXPECT_EQ(v[3], 63u);
  EXPECT_EQ(v[4], 0u);
}

TEST(ZvByteBuffer, InsertAndAssignKeepTheCapacityRule) {
  ZvByteBuffer b;
  // On the empty buffer, -1 appends; later, 99 lies past the end and is appended too.
  b.Insert(-1, 'b');
  b.Insert(0, 'a');
  b.Insert(99, 'c');  // past the end: appended
  EXPECT_EQ(std::string(b.GetData(), 3), "abc");
  EXPECT_EQ(b.GetCapacity(), 64);

  struct Case {
    int len, cap;
  } cases[] = {{200, 256}, {64, 64}, {3, 64}, {0, 0}};
  std::string src(200, 'x');
  for (auto c : cases) {
    b.Assign(src.data(), c.len);
    EXPECT_EQ(b.GetSize(), c.len);
    EXPECT_EQ(b.GetCapacity(), c.cap);
  }
  b.Assign("hello", 5);
  // Source and destination overlap within the same block.
  b.Assign(b.GetData() + 1, 3);  // overlapping source in place
  EXPECT_EQ(std::string(b.GetData(), 3), "ell");
}

TEST(ZvString, ConstructionAndAssignment) {
  ZvString fromNull(nullptr);
  EXPECT_TRUE(fromNull.IsEmpty());
  EXPECT_EQ(fromNull.GetLength(), 0);
  // Even the empty string holds a 64-byte block for its terminator.
  EXPECT_EQ(fromNull.GetCapacity(), 64);
  EXPECT_STREQ(fromNull.GetText(), "");

  ZvString s(std::string(64, 'a').c_str());  // 65 bytes with the terminator
  EXPECT_EQ(s.GetLength(), 64);
  EXPECT_EQ(s.GetCapacity(), 128);
  s = "abc";
  EXPECT_EQ(s.GetCapacity(), 64);
  EXPECT_STREQ(s.GetText(), "abc");
  s = static_cast<const char*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  // The source is the string's own buffer.
  s = s.GetText();  // self-assignment from its own text
  EXPECT_TRUE(s.IsEmpty());
  s.Empty();
  EXPECT_EQ(s.GetCapacity(), 64);
}

TEST(ZvString, AppendInsertAndConcatenate) {
  ZvString s("ab");
  s.Append('c');
  s.Append("de");
  s.Append(static_cast<const char*>(nullptr));
  s.Append(ZvString());
  // Appending itself must read its text before growing; the next call then appends "de", read from
  // offset 8 of its own buffer.
  s.Append(s);  // appends a copy of itself
  EXPECT_STREQ(s.GetText(), "abcdeabcde");
  s.Append(s.GetText() + 8);
  EXPECT_STREQ(s.GetText(), "abcdeabcdede");
  s.Insert(0, ">");
  // An index past the end appends.
  s.Insert(100, "<");
  EXPECT_STREQ(s.GetText(), ">abcdeabcdede<");
  EXPECT_EQ(s.GetLength(), 14);

  ZvString a("x");
  EXPECT_STREQ((a + ZvString("y")).GetText(), "xy");
  EXPECT_STREQ((a + 'z').GetText(), "xz");
  EXPECT_STREQ((a + "yz").GetText(), "xyz");
  EXPECT_TRUE(ZvString("abc") == "abc");
  // Comparison goes by byte values, and uppercase letters have lower codes than lowercase ones.
  EXPECT_TRUE(ZvString("ABC") < ZvString("abc"));
  EXPECT_GT(ZvString("\xe4").Compare("a"), 0);  // bytes compare unsigned
}

TEST_F(ContainerTest, LeftAndRight) {
  ZvString s("abc");
  struct Case {
    int n;
    const char* left;
    const char* right;
  } cases[] = {{10, "abc", "abc"}, {3, "abc", "abc"}, {2, "ab", "bc"}, {1, "a", "c"}};
  for (auto c : cases) {
    EXPECT_STREQ(s.Left(c.n).GetText(), c.left) << c.n;
    EXPECT_STREQ(s.Right(c.n).GetText(), c.right) << c.n;
  }
  EXPECT_STREQ(s.Left(0).GetText(), "");
  // Left takes 0 and negative counts quietly; only Right(0) below files a check report.
  EXPECT_STREQ(s.Left(-1).GetText(), "");
  EXPECT_STREQ(ZvString().Right(2).GetText(), "");
  EXPECT_TRUE(reports.empty());
  EXPECT_STREQ(s.Right(0).GetText(), "");  // a count below 1 fails the check
  EXPECT_EQ(reports.size(), 1u);
}

struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  // By the static_asserts below, Counted* is taken as an owned value while int* is not.
  virtual ~Counted() { --alive; }
};

template <class T>
std::vector<int> Values(const ZvList<T>& list) {
  std::vector<int> out;
  // Walks the list in both directions and checks that they agree with each other and with
  // GetCount, so a broken prev or next link shows up.
  for (auto* n = list.GetHead(); n; n = n->GetNext()) out.push_back(n->GetValue());
  std::vector<int> back;
  for (auto* n = list.GetTail(); n; n = n->GetPrev()) back.insert(back.begin(), n->GetValue());
  EXPECT_EQ(out, back);
  EXPECT_EQ(static_cast<int>(out.size()), list.GetCount());
  return out;
}

TEST(ZvList, InsertPositionsAndUnlink) {
  ZvList<int> list;
  for (int i = 1; i <= 3; ++i) list.InsertNew(-1)->GetValue() = i;
  list.InsertNew(-1)->GetValue() = 4;
  list.InsertNew(0)->GetValue() = 0;
  list.InsertNew(2)->GetValue() = 9;
  list.InsertNew(100)->GetValue() = 5;
  // 1 to 4 are appended, 0 goes first, 9 goes in at index 2, and 5 lies past the end and is
  // appended.
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 9, 2, 3, 4, 5}));

  auto* nine = list.Find(9);
  EXPECT_EQ(list.Unlink(nine), 6);
  // Unlink answers the count left; the second call finds the node already unlinked and changes
  // nothing.
  EXPECT_EQ(list.Unlink(nine), 6);  // not linked any more: ignored
  list.InsertNode(nine, 0);
  list.Remove(list.GetTail());
  list.Remove(list.Find(3));
  EXPECT_EQ(Values(list), (std::vector<int>{9, 0, 1, 2, 4}));

  ZvList<int> other;
  // Removing another list's node changes neither list.
  other.Remove(list.GetHead());  // a node of another list is left alone
  EXPECT_EQ(list.GetCount(), 5);
}

TEST(ZvList, OwnsObjectValues) {
  static_assert(ZvListOwnsValue<Counted*>);
  static_assert(!ZvListOwnsValue<int*>);
  {
    ZvList<Counted*> list;
    for (int i = 0; i < 3; ++i) list.InsertNew(-1)->SetValue(new Counted);
    EXPECT_EQ(Counted::alive, 3);
    // Replacing a value, Remove and deleting a node each free the value; Unlink alone does not, so
    // the unlinked node still owns its object.
    list.GetHead()->SetValue(new Counted);  // replacing deletes the old value
    EXPECT_EQ(Counted::alive, 3);
    list.Remove(list.GetTail());
    EXPECT_EQ(Counted::alive, 2);
    auto* node = list.GetHead();
    list.Unlink(node);
    EXPECT_EQ(Counted::alive, 2);
    delete node;
    EXPECT_EQ(Counted::alive, 1);
  }
  // The list's destructor frees the last value.
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace

}  // namespace zvac
