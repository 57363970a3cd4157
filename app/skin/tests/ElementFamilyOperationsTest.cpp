// The element interface's class families over recording fake elements:
// context texts, the scratch module's live area, list entries, animations,
// drum matrices and special values.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "SurfaceSupport.h"
#include "skin/elementops/ElementCall.h"

namespace korvan::test {
namespace {

// A context menu, a scratch module and a list in one: eleven entry texts, the
// live scratch area and the list entry asked for are logged.
class FamilyFake : public RQElement,
                   public ContextMenuFamily,
                   public ScratchFamily,
                   public ListEntriesFamily,
                   public DrumMatrixFamily {
 public:
  explicit FamilyFake(Log& log) : m_log(log) {}
  // Entries 0 to 10; the fake keeps eleven, so 11 lies outside.
  std::array<std::string, 11> entries;
  // What GetMatrixElement answers for any cell; the animation test sets it.
  int32_t cell = 0;

  // Indices outside 0 to 10 read as empty text, which is why entry 11 reads "".
  std::string GetKontextText(int32_t i) override {
    return i >= 0 && i <= 10 ? entries[size_t(i)] : std::string();
  }
  // Writes outside 0 to 10 are dropped, so setting entry 11 leaves no trace.
  void SetKontextText(int32_t i, const std::string& text) override {
    if (i >= 0 && i <= 10) entries[size_t(i)] = text;
  }
  // Logs the rectangle in left, right, top, bottom order as received, so the test sees the shift
  // the engine applied.
  bool LiveScratchStart(int32_t l, int32_t r, int32_t t, int32_t b) override {
    m_log.push_back("LiveScratchStart " + std::to_string(l) + "," + std::to_string(r) + "," +
                    std::to_string(t) + "," + std::to_string(b));
    return true;
  }
  // Echoes the entry number, showing how the engine converted the index: 2.5 gives 2 and 3.5 gives
  // 4, which fits rounding half to even.
  std::string GetElement(int32_t entry) override { return "entry " + std::to_string(entry); }
  // Always -1, so a -1 from the engine shows the result is passed through.
  int32_t RemoveFromList(int32_t entry) override { return -1; }
  int32_t GetMatrixElement(int32_t x, int32_t y) override { return cell; }

 private:
  Log& m_log;
};

class ElementFamilies : public Surface {
 protected:
  void SetUp() override {
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    // Slot 0 stays null so index 0 names no element; the fake becomes 1.
    engine.m_elements.resize(1);
    auto fake = std::make_unique<FamilyFake>(log);
    // A raw pointer kept before ownership moves to the engine's vector; the vector owns the fake
    // from here on.
    element = fake.get();
    // The scene name lets the engine find the window whose screen position shifts the scratch
    // area.
    element->scene = "MAIN";
    engine.m_elements.push_back(std::move(fake));
    engine.m_elements.push_back(std::make_unique<RQElement>());  // 2: of no family
  }
  FamilyFake* element = nullptr;
};

TEST_F(ElementFamilies, ContextTextsReachEntryTenAndNotEleven) {
  engine.Kontextmenu_SetKontextText(1, 10, "Delete");
  engine.Kontextmenu_SetKontextText(1, 11, "Lost");
  EXPECT_EQ(engine.Kontextmenu_GetKontextText(1, 10), "Delete");
  EXPECT_EQ(engine.Kontextmenu_GetKontextText(1, 11), "");
  // Element 2 has no context-menu family, so the text is empty.
  EXPECT_EQ(engine.Kontextmenu_GetKontextText(2, 10), "");
  engine.SetQuicktipText(1, "Deletes the sample");
  EXPECT_EQ(engine.GetQuicktipText(1), "Deletes the sample");
  EXPECT_EQ(engine.GetQuicktipText(0), "");
}

TEST_F(ElementFamilies, LiveScratchAreaIsShiftedByItsSceneWindowAndAnOverflowFailsTheStep) {
  engine.SetScene(1);  // the window measures its screen rectangle
  // Drops anything logged while the scene was set, so the checks below see only the scratch call.
  Taken();
  const int32_t left = Window(1).GetMyLeft(), top = Window(1).GetMyTop();
  auto call = [&](int32_t l, int32_t r, int32_t t, int32_t b) {
    return std::to_string(l) + "," + std::to_string(r) + "," + std::to_string(t) + "," +
           std::to_string(b);
  };
  EXPECT_TRUE(engine.ScratchStartLiveScratch(1, 10, 20, 30, 40));
  // Left is added to both horizontal edges and top to both vertical ones: with left 100 and top
  // 50, 10, 20, 30, 40 would become 110, 120, 80, 90.
  EXPECT_EQ(Taken(), Log{"LiveScratchStart " + call(10 + left, 20 + left, 30 + top, 40 + top)});
  element->scene = "NOSUCHSCENE";  // unshifted
  EXPECT_TRUE(engine.ScratchStartLiveScratch(1, 10, 20, 30, 40));
  EXPECT_EQ(Taken(), Log{"LiveScratchStart " + call(10, 20, 30, 40)});
  element->scene = "MAIN";
  // A positive left is needed so that adding it to the largest int32 overflows.
  ASSERT_GT(left, 0);
  // The overflowing shift fails the step before the module is called, so nothing is logged.
  EXPECT_FALSE(engine.ScratchStartLiveScratch(1, std::numeric_limits<int32_t>::max(), 0, 0, 0));
  EXPECT_EQ(Taken(), Log{});
  EXPECT_FALSE(engine.ScratchStartLiveScratch(2, 10, 20, 30, 40));  // no scratch module
}

TEST_F(ElementFamilies, ListEntriesTakeNumbersAndNumericTextsAndPassResultsThrough) {
  struct Case {
    IndexValue entry;
    const char* expected;
  };
  // Numeric text is read as a number, fractions are rounded as the fake's echo shows, and "x"
  // yields empty text.
  for (const Case& c : {Case{std::string("3"), "entry 3"}, Case{2.5, "entry 2"},
                        Case{3.5, "entry 4"}, Case{std::string("x"), ""}}) {
    EXPECT_EQ(engine.List_GetElement(1, c.entry), c.expected);
  }
  EXPECT_EQ(engine.List_GetElement(2, 3), "");
  // The fake's -1 is passed through unchanged.
  EXPECT_EQ(engine.List_DeleteElement(1, 99), -1);
  // An element without the family gives 0.
  EXPECT_EQ(engine.List_DeleteElement(2, 1), 0);
}

TEST_F(ElementFamilies, AnimationQueriesReadTheRunningCollectionsAndMatricesTheirCells) {
  EXPECT_FALSE(engine.Animation_IsAnimationOnRunning(1));
  // Running is read from the collection alone; key "1" marks element 1.
  engine.m_animationOnColl.Add(1, "1");
  EXPECT_TRUE(engine.Animation_IsAnimationOnRunning(1));
  EXPECT_FALSE(engine.Animation_IsAnimationOnRunning(2));
  EXPECT_FALSE(engine.Animation_IsAnimationOffRunning(1));
  // Index 0 names no element, so 0 comes back.
  EXPECT_EQ(engine.AnimatedButton_SetDeadTime(0, 100), 0);
  element->cell = 2;
  EXPECT_EQ(engine.DrumMatrix_GetMatrixElement(1, 3, 4), 2);
  EXPECT_EQ(engine.DrumMatrix_GetMatrixElement(2, 3, 4), 0);
}

TEST_F(ElementFamilies, SpecialValuesOfScenesAndTheApplication) {
  // Two specials differ only in case; the lookup below finds "7", the first one added.
  ASSERT_EQ(AddScene("MIXER", 0, 0, 10, 10, {{"Block", "7"}, {"BLOCK", "8"}}), 2);
  EXPECT_EQ(engine.GetSceneSpecialValue(2, "block"), "7");
  EXPECT_EQ(engine.GetSceneSpecialValue(0, "block"), "");
  EXPECT_EQ(engine.GetSceneSpecialValue(2, "none"), "");
  engine.m_applicationRecord->AddSpecial("PRODUKT", "Korvan");
  // The application's specials are matched without regard to case too.
  EXPECT_EQ(engine.GetApplicationSpecialValue("produkt"), "Korvan");
}

}  // namespace
}  // namespace korvan::test
