// The proxy in front of the document: what passes through unrecorded, what
// marks it modified, and the whole-document operations.
#include <gtest/gtest.h>

#include "tests/SaveSupport.h"
#include "undo/DocProxy.h"

namespace quillet {

namespace test {
namespace {

using namespace testkit;

// Fixture: a test document `d` wrapped by `proxy`. `proxy` is built from `*d`, so it must stay
// declared after `d`, because members are initialised in declaration order. `tmp` gives the save
// tests a folder.
class ProxyTest : public ZvHooksTest {
 protected:
  TestDoc d;
  CDocProxy proxy{*d};
  TempDir tmp;
};

TEST_F(ProxyTest, TheProxyNamesTheTopLevelLikeTheDocument) {
  void* track = d->CreateArrangeObj(FakeTrackType);
  void* at = d->InsertArrangeObj(track, 0);
  EXPECT_EQ(proxy.GetChildPosCnt(&proxy), 1);
  EXPECT_EQ(proxy.GetChildPos(&proxy, 0), at);
  EXPECT_EQ(proxy.GetChildPosCnt(&*d), 1);
}

TEST_F(ProxyTest, SettingsThatAreNotUndoableLeaveNoStep) {
  void* sample = d->CreatePropertyObj(FakeSampleType, "a.wav");
  // Player parameters, tempo, loop and file paths all reach the document, as the reads below show,
  // yet none of them records an undo step or sets the modified flag.
  proxy.SetPlayerParam(FakeVolumeParam, UNIPARAM::FromInt(3));
  proxy.SetTempo(100.0);
  proxy.SetLoop(1.0, 2.0);
  proxy.UseLoop(1);
  proxy.SetPropertyFilePath(sample, "b.wav");
  EXPECT_EQ(proxy.CanUndo(), 0);
  EXPECT_EQ(proxy.IsModified(), 0);
  EXPECT_EQ(proxy.GetTempo(), 100.0);
  EXPECT_EQ(d.display->Player().Value(FakeVolumeParam).iValue, 3);

  proxy.RealizeParam(sample);  // marks modified without a step
  EXPECT_EQ(proxy.IsModified(), 1);
  // Emptying the undo list leaves the modified flag set, and `RealizeArrangerParam` then keeps it
  // set without adding a step.
  proxy.EmptyUndoList();
  proxy.RealizeArrangerParam();
  EXPECT_EQ(proxy.IsModified(), 1);
  EXPECT_EQ(proxy.CanUndo(), 0);
}

TEST_F(ProxyTest, ArrangerParametersAndTheInfoAreUndoable) {
  // One group is opened here, so the single `Undo` reverts both the arranger parameter and the
  // info, and the single `Redo` brings both back.
  proxy.BeginUndo();
  proxy.SetArrangerParam(FakeTempoParam, UNIPARAM::FromDouble(90.0));
  proxy.SetInfo("a", "b", "c", kInfoId, "d");
  proxy.Undo();
  UNIPARAM tempo{};
  proxy.GetArrangerParam(FakeTempoParam, tempo);
  // 120.0 is the tempo value from before the group, so this shows `SetArrangerParam` was undone.
  EXPECT_EQ(tempo.dValue, 120.0);
  EXPECT_STREQ(d->GetInfoText(1), "");
  proxy.Redo();
  EXPECT_STREQ(d->GetInfoText(4), "d");
}

TEST_F(ProxyTest, WholeDocumentOperationsAndTheModifiedFlag) {
  proxy.CreateArrangeObj(FakeTrackType);
  proxy.NewDocument();  // the caller empties the list
  EXPECT_EQ(proxy.IsModified(), 0);
  // `NewDocument` clears the modified flag but keeps the step recorded by the earlier
  // `CreateArrangeObj`.
  EXPECT_EQ(proxy.CanUndo(), 1);

  proxy.CreateArrangeObj(FakeTrackType);
  // `EmptyAll` drops both the undo and the redo list.
  proxy.EmptyAll();
  EXPECT_EQ(proxy.CanUndo(), 0);
  EXPECT_EQ(proxy.CanRedo(), 0);

  BuildSmallSong(proxy);
  EXPECT_EQ(proxy.IsModified(), 1);
  const std::string path = tmp / "song.doc";
  EXPECT_EQ(proxy.SaveDocument(path.c_str(), 1), 1);
  EXPECT_EQ(proxy.IsModified(), 0);
  EXPECT_EQ(ReadFile(path), SmallSongBytes().bytes);  // recorded edits are real edits
  proxy.SetTempo(1.0);
  // After the save, a tempo change is unrecorded and leaves the flag clear, while the recorded
  // `SetObjParam` below sets it again.
  EXPECT_EQ(proxy.IsModified(), 0);
  proxy.SetObjParam(d->GetArrangeObjAt(d->GetChildPos(&*d, 0)), FakeVolumeParam,
                    UNIPARAM::FromInt(1));
  EXPECT_EQ(proxy.IsModified(), 1);

  proxy.EmptyAll();
  EXPECT_EQ(proxy.OpenDocument(path.c_str()), 1);
  // Opening a file leaves no undo step and an unmodified document.
  EXPECT_EQ(proxy.CanUndo(), 0);
  EXPECT_EQ(proxy.IsModified(), 0);
}

TEST_F(ProxyTest, AMiniMixReadThroughTheProxyIsUndoneAsOneGroup) {
  proxy.BeginUndo();
  // `OpenMiniMix` answers the last object it read, or null on failure.
  void* last = proxy.OpenMiniMix(DataFile("small_song.doc").c_str());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(proxy.IsModified(), 1);
  const auto opened = Describe(*d);
  EXPECT_EQ(d->GetChildPosCnt(&*d), 2);

  proxy.Undo();
  EXPECT_EQ(proxy.CanUndo(), 0);
  EXPECT_EQ(d->GetChildPosCnt(&*d), 0);
  // Zero facets in both kinds of module means the undo destroyed the read objects rather than only
  // unplacing them; the info is cleared too.
  EXPECT_EQ(d.display->ArrangeFacetCount() + d.engine->ArrangeFacetCount(), 0);
  EXPECT_EQ(d.display->PropertyFacetCount() + d.engine->PropertyFacetCount(), 0);
  EXPECT_STREQ(d->GetInfoText(1), "");

  proxy.Redo();
  // `Redo` rebuilds exactly the state the mini mix had produced.
  EXPECT_EQ(Describe(*d), opened);
}

TEST_F(ProxyTest, ACopyOfAProxyStartsEmpty) {
  proxy.CreateArrangeObj(FakeTrackType);
  CDocProxy copy(proxy);
  // The copy carries none of the original's undo history: the step recorded by `CreateArrangeObj`
  // above is not seen here.
  EXPECT_EQ(copy.CanUndo(), 0);
  EXPECT_EQ(copy.IsModified(), 0);
  EXPECT_EQ(copy.GetChildPosCnt(&copy), 0);
}

}  // namespace
}  // namespace test

}  // namespace quillet
