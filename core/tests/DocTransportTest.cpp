// Transport, master clock, distribution of time, song length and info.
#include <cstring>
#include <functional>

#include "tests/DocSupport.h"

namespace quillet {

namespace test {
namespace {

// Fixture with two display and two engine modules, each pair sorted by address and registered in a
// scrambled order.
class DocTransport : public DocTest {
 protected:
  void SetUp() override {
    // `ByAddress` sorts by interface pointer, so `displays` and `engines` hold the order in which
    // the document visits modules, whatever the registration order.
    displays = ByAddress({Make("D1"), Make("D2")});
    engines = ByAddress({Make(testkit::StandardConfig("E1", EngineId)),
                         Make(testkit::StandardConfig("E2", EngineId))});
    // Registration order must not matter: engines first, displays reversed.
    for (FakeModule* m : engines) doc.AddEngineModule(m);
    // Displays are registered in reverse so that a visiting order copied from registration would
    // fail the expectations.
    for (auto it = displays.rbegin(); it != displays.rend(); ++it) doc.AddDisplayModule(*it);
  }
  // The modules' names in the document's visiting order.
  std::vector<std::string> VisitingOrder() const {
    // Display names come first, then engine names, each group in address order.
    std::vector<std::string> names;
    for (FakeModule* m : displays) names.push_back(m->Name());
    for (FakeModule* m : engines) names.push_back(m->Name());
    return names;
  }
  std::vector<FakeModule*> displays, engines;
};

// Each transport call is forwarded once to every module's player, all display modules before all
// engine modules.
TEST_F(DocTransport, CallsReachEveryPlayerDisplayModulesFirst) {
  const struct {
    std::function<void(CDoc&)> call;
    std::string line;
  } cases[] = {
      {[](CDoc& d) { d.Play(1); }, "Play(1)"},
      {[](CDoc& d) { d.Seek(2.5, MM_CURRENT); }, "Seek(2.5,1)"},
      {[](CDoc& d) { d.Seek(-1.0, MM_END); }, "Seek(-1,2)"},
      {[](CDoc& d) { d.UseLoop(0); }, "UseLoop(0)"},
      {[](CDoc& d) { d.SetLoop(4.0, 8.0); }, "SetLoop(4,8)"},
      {[](CDoc& d) { d.SetTempo(140.0); }, "SetTempo(140)"},
      {[](CDoc& d) { d.Export(nullptr, nullptr); }, "Export(null,null)"},
  };
  for (const auto& c : cases) {
    // The log is cleared so each case compares only its own lines.
    log->Clear();
    c.call(doc);
    std::vector<std::string> expected;
    // Each case expects four lines, such as "D1.player.Play(1)", one per module in visiting order.
    for (const std::string& name : VisitingOrder()) expected.push_back(name + ".player." + c.line);
    EXPECT_EQ(Lines(), expected) << c.line;
  }
}

TEST_F(DocTransport, TheDocumentRemembersWhatItPassedOn) {
  EXPECT_EQ(doc.IsPlaying(), 0);
  EXPECT_EQ(doc.IsLooping(), 0);
  doc.Play(1);
  EXPECT_EQ(doc.IsPlaying(), 1);
  doc.UseLoop(1);
  doc.UseLoop(0);
  EXPECT_EQ(doc.IsLooping(), 1) << "set by any UseLoop";
  doc.SetLoop(2.0, 6.0);
  double start = 0, end = 0;
  doc.GetLoop(start, end);
  EXPECT_EQ(start, 2.0);
  EXPECT_EQ(end, 6.0);
  doc.SetTempo(128.0);
  EXPECT_EQ(doc.GetTempo(), 128.0);

  CDoc empty;  // no modules at all
  // `Play` is remembered even when no module exists to receive it.
  empty.Play(1);
  EXPECT_EQ(empty.IsPlaying(), 1);
  EXPECT_EQ(empty.GetPosition(), 0.0) << "no master clock";
}

TEST_F(DocTransport, MasterClock) {
  FakeModule* a = engines[0];
  FakeModule* b = engines[1];
  // The clock module's player is given the document as its time consumer, and `GetPosition` then
  // reads that module's position, 12.5 here.
  doc.SetMasterClock(a);
  EXPECT_EQ(a->Player().Consumer(), static_cast<ITimeConsumer*>(&doc));
  EXPECT_EQ(doc.GetMasterClock(), a);
  a->Config().position = 12.5;
  EXPECT_EQ(doc.GetPosition(), 12.5);

  doc.SetMasterClock(b);
  EXPECT_EQ(a->Player().Consumer(), nullptr) << "the old clock is told null";
  EXPECT_EQ(b->Player().Consumer(), static_cast<ITimeConsumer*>(&doc));

  FakeModule* stranger = Make("S");
  doc.SetMasterClock(stranger);  // not registered: ignored
  EXPECT_EQ(doc.GetMasterClock(), b);
  EXPECT_EQ(stranger->Player().Consumer(), nullptr);

  // Removing the clock's module detaches it, so nothing asks it again.
  doc.RemoveEngineModule(b);
  EXPECT_EQ(doc.GetMasterClock(), nullptr);
  EXPECT_EQ(b->Player().Consumer(), nullptr);
  EXPECT_EQ(doc.GetPosition(), 0.0);
}

// `TimeIs` reaches each module only on a share of calls set by its priority, counted from the last
// `SetMasterClock`.
TEST_F(DocTransport, TimeIsDeliversTicksByPriority) {
  const struct {
    float priority;
    long ticks;  // of 10000 consecutive calls
  } cases[] = {
      {1.0f, 10000}, {2.5f, 10000},  // above 1.0 is stored as 1.0
      {0.5f, 5000},  {0.3f, 3333},
      {0.25f, 2500}, {0.0f, 0},  // no division by zero: receives nothing
      {1e-9f, 0},                // every billionth tick: never within 10000
      {-0.5f, 5000},             // stored unchanged; the sign does not matter
  };
  FakeModule* m = engines[0];
  doc.SetMasterClock(m);
  for (const auto& c : cases) {
    doc.SetModulePriority(m, c.priority);
    doc.SetMasterClock(m);  // restarts the counter
    const long before = m->Player().TimeIsCount();
    // At priority 0.3, 10000 calls pass 3333 ticks, about one call in every 3.33.
    for (int i = 0; i < 10000; ++i) doc.TimeIs(i * 0.01);
    EXPECT_EQ(m->Player().TimeIsCount() - before, c.ticks) << c.priority;
  }
  // The display module kept priority 1.0 through all eight cases, so it received 8 × 10000 = 80000
  // ticks.
  EXPECT_EQ(displays[0]->Player().TimeIsCount(), 80000) << "the others kept priority 1.0";

  // Adding a module again gives it priority 1.0 once more.
  doc.SetModulePriority(m, 0.25f);
  doc.AddEngineModule(m);
  const long before = m->Player().TimeIsCount();
  // At the restored priority 1.0 every one of the 100 calls arrives, and `LastTime` is the last
  // time passed on.
  for (int i = 0; i < 100; ++i) doc.TimeIs(0.0);
  EXPECT_EQ(m->Player().TimeIsCount() - before, 100);
  EXPECT_EQ(m->Player().LastTime(), 0.0);

  doc.SetModulePriority(Make("S"), 0.5f);  // never added: nothing happens
}

// `Preview` and `Export` translate document objects into each module's own facet before calling
// that module's player.
TEST_F(DocTransport, PreviewAndExportOfObjects) {
  void* track = doc.CreateArrangeObj(testkit::FakeTrackType);
  void* clip = doc.CreateArrangeObj(testkit::FakeClipType);
  // The log shows a facet argument by the facet's name, so this gives the name module `m` uses for
  // `obj`.
  auto facet = [&](FakeModule* m, void* obj) { return m->FacetFor(obj)->Name(); };

  log->Clear();
  doc.Preview(track, clip);
  std::vector<std::string> expected;
  for (FakeModule* m : displays)
    expected.push_back(m->Name() + ".player.Preview(" + facet(m, track) + "," + facet(m, clip) +
                       ")");
  for (FakeModule* m : engines)
    expected.push_back(m->Name() + ".player.Preview(" + facet(m, track) + "," + facet(m, clip) +
                       ")");
  EXPECT_EQ(Lines(), expected);

  log->Clear();
  doc.Preview(nullptr, clip);
  // A null track is passed on as null; only the first module's line is checked.
  EXPECT_EQ(Lines()[0],
            displays[0]->Name() + ".player.Preview(null," + facet(displays[0], clip) + ")");

  log->Clear();
  doc.Export(track, clip);
  // Four lines, one per module.
  EXPECT_EQ(Lines().size(), 4u);
  log->Clear();
  doc.Export(track, &expected);  // not an object of the document
  doc.Preview(nullptr, &expected);
  // An argument that is not an object of the document stops both calls before any module is
  // reached.
  EXPECT_TRUE(Lines().empty());
  log->Clear();
  doc.Export(nullptr, &expected);  // the whole song, obj not looked at
  EXPECT_EQ(Lines().size(), 4u);
}

// `GetLength` is the largest length reported by any module, floored at zero: 12.0 and 30.5 give
// 30.5, and lengths that are all negative give 0.0.
TEST_F(DocTransport, LengthIsTheLargestModuleLength) {
  displays[0]->Config().length = 12.0;
  engines[1]->Config().length = 30.5;
  EXPECT_EQ(doc.GetLength(), 30.5);
  for (FakeModule* m : displays) m->Config().length = -4.0;
  for (FakeModule* m : engines) m->Config().length = -1.0;
  EXPECT_EQ(doc.GetLength(), 0.0) << "never below zero";
}

// `GetInfo` copies each text into its buffer cut to size minus one and terminated, so "dddd" in
// three bytes becomes "dd".
TEST(DocInfo, TextsAndIdentifierAreCopiedIntoTheCallersBuffers) {
  CDoc doc;
  const ZVGUID id{1, 2, 3, 4};
  doc.SetInfo("a", "bb", "ccc", id, "dddd");
  char b1[8], b2[8], b3[8], b4[3];
  CDocInfo info;
  info.text1 = b1;
  info.text2 = b2;
  info.text3 = b3;
  info.text4 = b4;
  info.size1 = info.size2 = info.size3 = sizeof b1;
  info.size4 = sizeof b4;  // too small: cut, still terminated
  doc.GetInfo(info);
  EXPECT_STREQ(b1, "a");
  EXPECT_STREQ(b2, "bb");
  EXPECT_STREQ(b3, "ccc");
  EXPECT_STREQ(b4, "dd");
  EXPECT_EQ(info.id, id);
  EXPECT_STREQ(doc.GetInfoText(4), "dddd");

  CDocInfo none;  // no buffers: only the identifier is written
  doc.GetInfo(none);
  EXPECT_EQ(none.id, id);

  doc.SetInfo(nullptr, "x", nullptr, id, nullptr);  // null texts are empty texts
  // The buffer is spoiled first so the test sees `GetInfo` overwrite it with the empty text.
  b1[0] = '?';
  doc.GetInfo(info);
  EXPECT_STREQ(b1, "");
  EXPECT_STREQ(b2, "x");
}

}  // namespace
}  // namespace test

}  // namespace quillet
