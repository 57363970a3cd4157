/*
 * Checks three parts of the arrangement layer. SoundParamTable is an ordered list of typed
 * parameters that notifies an optional ParamReceiver on declare and on set. SoundObject keeps
 * child placements sorted by position and then insertion, behind opaque handles and guarded by an
 * optional EventLock. WaveClipSound has one property slot that holds a SamplePlayer. Small local
 * types provide a concrete sound, a property facet of a chosen type, and a receiver that records
 * its calls as strings.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "sound/SoundObject.h"
#include "sound/WaveClipSound.h"

namespace vandrel {

namespace {

// kUnknown is declared in no table here, and kTestType is the child type TestSound reports.
constexpr quillet::ZVGUID kA{1, 2, 3, 4};
constexpr quillet::ZVGUID kB{5, 6, 7, 8};
constexpr quillet::ZVGUID kC{9, 10, 11, 12};
constexpr quillet::ZVGUID kUnknown{0xdead, 0, 0, 0};
constexpr quillet::ZVGUID kTestType{0x1234, 0, 0, 1};

// Turns each notification into a kind:value string so that the order and values of calls can be
// compared in one vector.
class RecordingReceiver : public ParamReceiver {
 public:
  std::vector<std::string> calls;
  void TextChanged(const char* t) override { calls.push_back(std::string("text:") + t); }
  void AddressChanged(void* a) override {
    // Address notifications record the pointer's integer value.
    calls.push_back("address:" + std::to_string(reinterpret_cast<uintptr_t>(a)));
  }
  void DoubleChanged(double v) override { calls.push_back("double:" + std::to_string(v)); }
  void IntegerChanged(int32_t v) override { calls.push_back("integer:" + std::to_string(v)); }
};

TEST(SoundParamTable, DeclarationsKeepOrderAndTellTheReceiverTheirInitialValue) {
  RecordingReceiver r;
  SoundParamTable t;
  t.AddInteger(kA, 7, "seven", &r);
  t.AddNumber(kB, 2.5, "two and a half", &r);
  // Null text and a null description are stored as empty strings, and the receiver is told the
  // empty text.
  t.AddText(kC, nullptr, nullptr, &r);
  // Each Add tells its receiver the initial value at once, through the callback for its type;
  // std::to_string prints 2.5 as 2.500000.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"integer:7", "double:2.500000", "text:"}));
  ASSERT_EQ(t.Count(), 3);
  quillet::ZVGUID id;
  t.GetGUID(1, id);
  EXPECT_EQ(id, kB);
  EXPECT_EQ(t.GetType(0), quillet::PT_INTEGER);
  EXPECT_EQ(t.GetType(1), quillet::PT_DOUBLE);
  EXPECT_EQ(t.GetType(2), quillet::PT_TEXT);
  EXPECT_STREQ(t.GetDescription(1), "two and a half");
  EXPECT_STREQ(t.GetDescription(2), "");
  quillet::UNIPARAM v;
  t.GetValue(2, v);
  EXPECT_STREQ(v.text, "");
}

TEST(SoundParamTable, SettingGoesToTheFirstMatchAndTellsItsReceiverByType) {
  RecordingReceiver r;
  SoundParamTable t;
  t.AddText(kA, "x", "a");
  t.AddText(kB, "old", "b", &r);
  // A second entry with the same id, declared without a receiver.
  t.AddText(kB, "shadowed", "b again");
  r.calls.clear();

  char caller[] = "new text";
  // Setting by id changes the first match at index 1; the later kB entry keeps its value.
  t.SetValueByGUID(kB, quillet::UNIPARAM::FromText(caller));
  std::strcpy(caller, "changed!");  // the table keeps its own copy
  quillet::UNIPARAM v;
  t.GetValueByGUID(kB, v);
  EXPECT_STREQ(v.text, "new text");
  // Null text is stored as empty and is still reported to the receiver.
  t.SetValue(1, quillet::UNIPARAM::FromText(nullptr));
  t.GetValue(1, v);
  EXPECT_STREQ(v.text, "");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"text:new text", "text:"}));
  t.GetValue(2, v);
  EXPECT_STREQ(v.text, "shadowed");

  SoundParamTable addresses;
  addresses.AddInteger(kA, 0, "i", &r);
  r.calls.clear();
  // An integer entry reports through IntegerChanged.
  addresses.SetValue(0, quillet::UNIPARAM::FromInt(-3));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"integer:-3"}));
}

TEST(SoundParamTable, UnknownIdentifiersAndIndexesChangeNothing) {
  RecordingReceiver r;
  SoundParamTable t;
  t.AddNumber(kA, 1.5, "a", &r);
  r.calls.clear();
  quillet::UNIPARAM v = quillet::UNIPARAM::FromDouble(99.0);
  // An unknown id leaves the output untouched, so v keeps its 99.0.
  t.GetValueByGUID(kUnknown, v);
  EXPECT_EQ(v.dValue, 99.0);
  t.SetValueByGUID(kUnknown, quillet::UNIPARAM::FromDouble(3.0));
  // Indexes past the end or below zero are ignored, as is an unknown id, and no receiver hears of
  // any of them.
  t.SetValue(5, quillet::UNIPARAM::FromDouble(3.0));
  t.SetValue(-1, quillet::UNIPARAM::FromDouble(3.0));
  t.GetValue(7, v);
  EXPECT_EQ(v.dValue, 99.0);
  EXPECT_EQ(t.GetNumber(kA), 1.5);
  EXPECT_TRUE(r.calls.empty());
  // Out-of-range queries answer PT_INTEGER and an empty description.
  EXPECT_EQ(t.GetType(9), quillet::PT_INTEGER);
  EXPECT_STREQ(t.GetDescription(-2), "");
}

// The smallest concrete sound object.
class TestSound : public SoundObject {
 public:
  // Declares one number and one text parameter, and names kTestType as the child type it accepts.
  TestSound() {
    Params().AddNumber(kA, 0.25, "a");
    Params().AddText(kB, "bee", "b");
    SetChildType(kTestType);
  }
  void GetGUID(quillet::ZVGUID& id) override { id = kTestType; }
  // Clone goes through the private copy constructor, so only Clone can copy a TestSound.
  quillet::IArrangeObj* Clone() override { return new TestSound(*this); }

 private:
  TestSound(const TestSound& source) = default;
};

// Walks the placements by index through GetChildPos; Positions maps the same handles to their
// positions.
std::vector<void*> Handles(SoundObject& s) {
  std::vector<void*> h;
  for (int i = 0; i < s.GetChildPosCnt(); ++i) h.push_back(s.GetChildPos(i));
  return h;
}

std::vector<double> Positions(SoundObject& s) {
  std::vector<double> p;
  for (void* h : Handles(s)) p.push_back(s.GetPosition(h));
  return p;
}

TEST(SoundObject, PlacementsStayOrderedByPositionThenInsertion) {
  TestSound s, c1, c2, c3;
  void* a = s.InsertArrangeObj(&c1, 8.0, 1.0, 0.5);
  void* b = s.InsertArrangeObj(&c2, 2.0, 2.0, 0.0);
  void* c = s.InsertArrangeObj(&c3, 8.0, 3.0, 0.0);
  // b at 2.0 comes first; a and c share 8.0 and keep their insertion order.
  EXPECT_EQ(Handles(s), (std::vector<void*>{b, a, c}));
  EXPECT_EQ(s.GetChild(a), &c1);
  EXPECT_EQ(s.GetLength(c), 3.0);
  EXPECT_EQ(s.GetOffset(a), 0.5);
  // Walking back and forth from wherever the cursor stands.
  EXPECT_EQ(s.GetChildPos(2), c);
  EXPECT_EQ(s.GetChildPos(0), b);
  EXPECT_EQ(s.GetChildPos(2), c);
  EXPECT_EQ(s.GetChildPos(1), a);
  // Indexes past the end or below zero give nullptr.
  EXPECT_EQ(s.GetChildPos(3), nullptr);
  EXPECT_EQ(s.GetChildPos(-1), nullptr);
}

TEST(SoundObject, MovesKeepTheHandleAndReorder) {
  TestSound s, child;
  void* a = s.InsertArrangeObj(&child, 1.0, 1.0, 0.0);
  void* b = s.InsertArrangeObj(&child, 2.0, 1.0, 0.0);
  void* c = s.InsertArrangeObj(&child, 3.0, 1.0, 0.0);
  s.GetChildPos(2);  // cursor at the end
  // a moves to 3.0, where c already stands, and lands after c even though it was inserted first.
  s.MoveArrangeObj(a, 3.0, 5.0, 0.25);
  EXPECT_EQ(Handles(s), (std::vector<void*>{b, c, a}));
  EXPECT_EQ(s.GetLength(a), 5.0);
  EXPECT_EQ(s.GetOffset(a), 0.25);
  s.MoveArrangeObj(c, 3.0, 7.0, 0.0);  // same position: stays where it is
  EXPECT_EQ(Handles(s), (std::vector<void*>{b, c, a}));
  s.SetLength(b, 9.0);
  // A handle may hold no child, and its length and child are set independently.
  s.SetChild(b, nullptr);
  EXPECT_EQ(s.GetLength(b), 9.0);
  EXPECT_EQ(s.GetChild(b), nullptr);
  s.RemoveArrangeObj(c);
  EXPECT_EQ(Handles(s), (std::vector<void*>{b, a}));
  // ClearEvents drops every placement.
  s.ClearEvents();
  EXPECT_EQ(s.GetChildPosCnt(), 0);
}

TEST(SoundObject, MoveToAnotherObjectKeepsLengthAndOffset) {
  TestSound from, to, child;
  void* h = from.InsertArrangeObj(&child, 4.0, 2.0, 0.5);
  // Returns a new handle in the target and removes the placement from the source, keeping child,
  // length and offset.
  void* moved = from.MoveArrangeObjToOther(h, &to, 10.0);
  EXPECT_EQ(from.GetChildPosCnt(), 0);
  ASSERT_EQ(Handles(to), (std::vector<void*>{moved}));
  EXPECT_EQ(to.GetPosition(moved), 10.0);
  EXPECT_EQ(to.GetLength(moved), 2.0);
  EXPECT_EQ(to.GetOffset(moved), 0.5);
  EXPECT_EQ(to.GetChild(moved), &child);
  // Onto itself: one placement, at the new position.
  void* again = to.MoveArrangeObjToOther(moved, &to, 1.0);
  EXPECT_EQ(Positions(to), (std::vector<double>{1.0}));
  EXPECT_EQ(to.GetChildPos(0), again);
}

TEST(SoundObject, ForeignHandlesAreAnsweredNeutrally) {
  TestSound s, other, child;
  // A handle issued by another object.
  void* foreign = other.InsertArrangeObj(&child, 1.0, 1.0, 1.0);
  s.InsertArrangeObj(&child, 2.0, 1.0, 0.0);
  EXPECT_EQ(s.GetLength(foreign), 0.0);
  EXPECT_EQ(s.GetChild(foreign), nullptr);
  s.RemoveArrangeObj(foreign);
  // Removing or moving with a foreign handle does nothing, and MoveArrangeObjToOther returns
  // nullptr.
  s.MoveArrangeObj(foreign, 5.0, 5.0, 5.0);
  EXPECT_EQ(s.MoveArrangeObjToOther(foreign, &other, 3.0), nullptr);
  EXPECT_EQ(s.GetChildPosCnt(), 1);
  EXPECT_EQ(other.GetChildPosCnt(), 1);
  // The placement keeps its length in its own object.
  EXPECT_EQ(other.GetLength(foreign), 1.0);
}

TEST(SoundObject, TotalLengthIsTheEndOfTheLatestStartUpTo4000Beats) {
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> placements;  // position, length
    double total;
  } cases[] = {
      {"none", {}, 0.0},
      {"only after 4000", {{4000.5, 3.0}}, 0.0},
      {"4000 counts", {{0.0, 4.0}, {4000.0, 8.0}}, 4008.0},
      {"latest start, not latest end", {{0.0, 100.0}, {10.0, 1.0}}, 11.0},
      {"later ones skipped", {{10.0, 1.0}, {4010.0, 16.0}, {4001.0, 1.0}}, 11.0},
  };
  // Only placements that start at or before 4000 beats count, and among those the latest start
  // gives position plus length. For example, (0, 100) and (10, 1) give 10 + 1 = 11, not 100, and a
  // start of exactly 4000 with length 8 gives 4008.
  for (const auto& c : cases) {
    TestSound s, child;
    for (const auto& [position, length] : c.placements)
      s.InsertArrangeObj(&child, position, length, 0.0);
    EXPECT_EQ(s.GetTotalLength(), c.total) << c.name;
  }
}

TEST(SoundObject, FacetAnswers) {
  TestSound s;
  // Release answers 42, not a reference count.
  EXPECT_EQ(s.Release(), 42);
  quillet::ZVGUID module;
  s.GetModuleGUID(module);
  EXPECT_EQ(module, quillet::GUID_AudioEngineModule);
  // AddRef returns the object's own IArrangeObj pointer as an integer.
  EXPECT_EQ(s.AddRef(), reinterpret_cast<std::intptr_t>(static_cast<quillet::IArrangeObj*>(&s)));
  // Dropping is allowed only for the declared child type; a GUID that differs in its last part is
  // refused.
  EXPECT_EQ(s.ArrangeObjDropable(kTestType), 1);
  EXPECT_EQ(s.ArrangeObjDropable(quillet::ZVGUID{0x1234, 0, 0, 2}), 0);
  // A plain sound object has no property slots.
  EXPECT_EQ(s.GetPropertySlotCnt(), 0);
  EXPECT_EQ(s.AcceptsPropertyObj(quillet::GUID_WaveClipSlot, nullptr), 0);
  EXPECT_EQ(s.ModuleSpecific32(&s), 0);
}

TEST(SoundObject, CloneHasParametersTypeAndLockButNoChildren) {
  EventLock lock;
  TestSound s, child;
  s.SetLock(&lock);
  // Both parameters change before cloning, and kB changes again afterwards to show that the copy
  // holds its own text.
  s.SetParam(kA, quillet::UNIPARAM::FromDouble(8.0));
  s.SetParam(kB, quillet::UNIPARAM::FromText("wasp"));
  s.InsertArrangeObj(&child, 1.0, 1.0, 0.0);
  quillet::IArrangeObj* copy = s.Clone();
  auto* c = dynamic_cast<TestSound*>(copy);
  ASSERT_NE(c, nullptr);
  // Placements are not cloned, while the child type and the lock pointer are.
  EXPECT_EQ(c->GetChildPosCnt(), 0);
  EXPECT_EQ(c->GetChildType(), kTestType);
  EXPECT_EQ(c->GetLock(), &lock);
  quillet::UNIPARAM v;
  c->GetParam(kA, v);
  EXPECT_EQ(v.dValue, 8.0);
  s.SetParam(kB, quillet::UNIPARAM::FromText("moth"));
  c->GetParam(kB, v);
  EXPECT_STREQ(v.text, "wasp");
  // Clone returns a new object that the caller deletes.
  delete copy;
}

TEST(SoundObject, ChangesWaitForTheLock) {
  EventLock lock;
  TestSound s, child;
  s.SetLock(&lock);
  s.InsertArrangeObj(&child, 1.0, 1.0, 0.0);
  EXPECT_FALSE(lock.IsTaken());

  lock.Take();  // a reader holds the placements
  std::atomic<bool> inserted{false};
  // Inserts from another thread, which must block in InsertArrangeObj until the lock is given
  // back.
  std::thread editor([&] {
    s.InsertArrangeObj(&child, 2.0, 1.0, 0.0);
    inserted = true;
  });
  // The 50 ms wait gives the editor time to reach the lock, and inserted still being false shows
  // it is blocked there.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(inserted);
  lock.Give();
  editor.join();
  EXPECT_TRUE(inserted);
  EXPECT_EQ(s.GetChildPosCnt(), 2);
  // The insert takes the lock and releases it again itself.
  EXPECT_FALSE(lock.IsTaken());
}

// A property facet of some type, for the slot tests.
class TypedFacet : public quillet::IPropertyObj {
 public:
  // Only the type GUID carries meaning; every other member answers empty or does nothing.
  explicit TypedFacet(const quillet::ZVGUID& type) : m_type(type) {}
  void GetGUID(quillet::ZVGUID& id) override { id = m_type; }
  int GetParamCnt() override { return 0; }
  void GetParamGUID(int, quillet::ZVGUID&) override {}
  void GetParam(const quillet::ZVGUID&, quillet::UNIPARAM&) override {}
  void GetParamByIndex(int, quillet::UNIPARAM&) override {}
  quillet::PARAMTYPE GetParamType(int) override { return quillet::PT_INTEGER; }
  const char* GetParamDescr(int) override { return ""; }
  void Realize() override {}
  void SetOwner(void*) override {}
  void SetParam(const quillet::ZVGUID&, const quillet::UNIPARAM&) override {}
  void SetParamByIndex(int, const quillet::UNIPARAM&) override {}
  void GetModuleGUID(quillet::ZVGUID&) override {}
  int AddRef() override { return 1; }
  int Release() override { return 0; }
  void SetFilePath(const char*) override {}
  const char* GetFilePath() override { return ""; }

 private:
  quillet::ZVGUID m_type;
};

// A concrete WaveClipSound whose copy constructor is private, so only Clone copies it.
class TestClip : public WaveClipSound {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_ChordClip; }
  quillet::IArrangeObj* Clone() override { return new TestClip(*this); }
  TestClip() = default;

 private:
  TestClip(const TestClip& source) = default;
};

TEST(WaveClipSound, OneSlotHoldingASamplePlayer) {
  TestClip clip;
  SamplePlayer player, other;
  EXPECT_EQ(clip.GetPropertySlotCnt(), 1);
  quillet::ZVGUID slot;
  // Any index answers with the one slot's GUID.
  clip.GetPropertySlotGUID(3, slot);
  EXPECT_EQ(slot, quillet::GUID_WaveClipSlot);
  EXPECT_STREQ(clip.ModuleSpecific26(kA), "Wave played by clip");
  // ModuleSpecific23 returns the held player, which is still null here.
  EXPECT_EQ(clip.ModuleSpecific23(quillet::GUID_WaveClipSlot), nullptr);

  clip.SetPropertyObj(quillet::GUID_WaveClipSlot, &player);
  EXPECT_EQ(clip.GetPlayer(), &player);
  // Whatever id is passed, the one slot's player comes back.
  EXPECT_EQ(clip.ModuleSpecific23(kA), static_cast<quillet::IPropertyObj*>(&player));
  clip.SetPropertyObj(kA, &other);  // another slot: ignored
  EXPECT_EQ(clip.GetPlayer(), &player);

  quillet::IArrangeObj* copy = clip.Clone();
  // A clone does not carry the player.
  EXPECT_EQ(static_cast<TestClip*>(copy)->GetPlayer(), nullptr);
  delete copy;

  TypedFacet foreign(quillet::GUID_SampleWave);
  clip.SetPropertyObjAt(0, &foreign);  // no sample player behind it
  EXPECT_EQ(clip.GetPlayer(), nullptr);
  clip.SetPropertyObjAt(0, &other);
  // Slot index 0 takes a real player, and clearing by slot GUID then leaves none.
  clip.SetPropertyObj(quillet::GUID_WaveClipSlot, nullptr);
  EXPECT_EQ(clip.GetPlayer(), nullptr);
}

TEST(WaveClipSound, AcceptsWaveAndPxdSamplesInItsSlotOnly) {
  TestClip clip;
  SamplePlayer player;
  TypedFacet pxd(quillet::GUID_PxdSampleAlias), other(kA);
  EXPECT_EQ(clip.AcceptsPropertyObj(quillet::GUID_WaveClipSlot, &player), 1);
  // A facet that only reports the pxd alias type is accepted without being a SamplePlayer.
  EXPECT_EQ(clip.AcceptsPropertyObj(quillet::GUID_WaveClipSlot, &pxd), 1);
  EXPECT_EQ(clip.AcceptsPropertyObj(quillet::GUID_WaveClipSlot, &other), 0);
  // The wrong slot, a foreign type and a null object are all refused.
  EXPECT_EQ(clip.AcceptsPropertyObj(kA, &player), 0);
  EXPECT_EQ(clip.AcceptsPropertyObj(quillet::GUID_WaveClipSlot, nullptr), 0);
}

}  // namespace

}  // namespace vandrel
