// The undo list owns the steps it is handed: each goes exactly once, whether
// its first Apply refused or threw, a later recording dropped it, the list
// was emptied, or the list itself went.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "document/Doc.h"
#include "undo/UndoList.h"
#include "zvac/ZvException.h"

namespace quillet {

namespace {

class CountedStep : public CUndoStep {
 public:
  enum class First { Done, Refused, Throws };
  static inline int live = 0;

  explicit CountedStep(First first = First::Done) : CUndoStep(1), m_first(first) { ++live; }
  ~CountedStep() override { --live; }
  int Apply(ILoaderTarget&) override {
    if (m_first == First::Throws) throw zvac::CZvNoMemoryException();
    return m_first == First::Done ? 1 : 0;
  }
  int Revert(ILoaderTarget&) override { return 1; }

 private:
  First m_first;
};

TEST(UndoList, EveryStepHandedOverIsDestroyedOnce) {
  CountedStep::live = 0;
  CDoc doc;
  {
    CUndoContext undo(doc);
    EXPECT_EQ(undo.RecordStep(std::make_unique<CountedStep>(CountedStep::First::Refused)), 0);
    EXPECT_EQ(CountedStep::live, 0) << "a refused step is destroyed at once";
    EXPECT_THROW(undo.RecordStep(std::make_unique<CountedStep>(CountedStep::First::Throws)),
                 zvac::CZvNoMemoryException);
    EXPECT_EQ(CountedStep::live, 0) << "a throwing step is destroyed";
    EXPECT_EQ(undo.GetStepCount(), 0);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(undo.RecordStep(std::make_unique<CountedStep>()), 1);
    EXPECT_EQ(CountedStep::live, 3);
    undo.Undo();
    undo.Undo();
    EXPECT_EQ(undo.RecordStep(std::make_unique<CountedStep>()), 1);
    EXPECT_EQ(CountedStep::live, 2) << "the two undone steps are dropped";
    EXPECT_EQ(undo.GetStepCount(), 2);

    undo.Empty();
    EXPECT_EQ(CountedStep::live, 0);
    EXPECT_EQ(undo.CanRedo(), 0);
    undo.RecordStep(std::make_unique<CountedStep>());
  }
  EXPECT_EQ(CountedStep::live, 0) << "the last step goes with the list";
}

// The changed answer follows the undo position: edits set it, undo or redo
// back to the saved position clear it, and a saved position whose steps
// were dropped is never reached again.
TEST(UndoList, IsChangedWhileThePositionDiffersFromTheSavedOne) {
  CDoc doc;
  CUndoContext undo(doc);
  const auto record = [&] { undo.RecordStep(std::make_unique<CountedStep>()); };
  const struct {
    const char* what;
    std::function<void()> act;
    int changed;
  } steps[] = {
      {"fresh list", [] {}, 0},
      {"an edit", record, 1},
      {"undone", [&] { undo.Undo(); }, 0},
      {"redone", [&] { undo.Redo(); }, 1},
      {"saved", [&] { undo.MarkSaved(); }, 0},
      {"a second edit", record, 1},
      {"undone to the saved step", [&] { undo.Undo(); }, 0},
      {"undone past it", [&] { undo.Undo(); }, 1},
      {"an edit drops the saved step", record, 1},
      {"undone to the start", [&] { undo.Undo(); }, 1},
      {"emptied: nothing left to undo", [&] { undo.Empty(); }, 0},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(undo.IsChanged(), s.changed) << s.what;
  }
}

}  // namespace

}  // namespace quillet
