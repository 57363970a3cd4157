// The element factory on the fixture skin: the keyword table, each row's
// arguments, canvas and collections, the paint layers, list-scroller links,
// names given twice; and the stand-in element that every keyword without a
// class of its own gets.
#include <gtest/gtest.h>

#include <algorithm>

#include "FixtureSkinSupport.h"
#include "elements/RQWaveEditor2.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQPlayerControl.h"
#include "elements/buttons/RQScroller.h"
#include "elements/buttons/RQTurnButton.h"
#include "elements/lists/RQComboBox.h"
#include "elements/lists/RQContextMenu.h"
#include "elements/lists/RQKessan.h"
#include "elements/lists/RQListBox.h"
#include "elements/lists/RQListBoxForm.h"
#include "elements/lists/RQTextListBox.h"
#include "elements/pictures/RQAnimation.h"
#include "elements/pictures/RQAnimator2.h"
#include "elements/pictures/RQDrumMatrix.h"
#include "elements/pictures/RQEQ.h"
#include "elements/pictures/RQTaggenerator.h"
#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/tests/Fakes.h"
#include "skin/elementops/ElementFactory.h"

namespace korvan::test {
namespace {

TEST(KeywordTable, TheFirstMatchingRowWins) {
  const struct {
    const char* keyword;
    int32_t row;
  } cases[] = {
      {"BUTTON", 1},         {"Button", 1},        {"PUSHBUTTON", 1},     {"ToggleButton", 1},
      {"BUTTONSCROLLER", 1}, {"scroller", 2},      {"HSCROLLER", 2},      {"PopupScroller", 2},
      {"COMMON", 3},         {"treeview", 5},      {"ListView", 5},       {"combobox", 6},
      {"COMBOBOX2", 30},     {" COMBOBOX", 30},    {"TURNER", 7},         {"TEXTLISTBOX", 12},
      {"Strip", 13},         {"ZV_UNIDIALOG", 24}, {"SCRATCHWINDOW", 29}, {"", 30},
      {"BACKGROUND", 30},
  };
  for (const auto& c : cases) EXPECT_EQ(FindKeywordRow(c.keyword).row, c.row) << c.keyword;
}

class ElementFactory : public ::testing::Test {
 protected:
  FixtureEngine f;
  TestEngine& e = f.engine;

  // A row-30 element: a button that was never created (it has no name).
  bool Bare(const char* name) {
    const auto* button = dynamic_cast<RQButton*>(e.ElementAt(e.Index(name)));
    return button != nullptr && button->BName.empty();
  }
  bool In(const IndexCollection& collection, const char* name) {
    return collection.Contains(std::to_string(e.Index(name)));
  }
};

TEST_F(ElementFactory, EachRowHandsOverItsArgumentsAndCanvas) {
  platform::gfx::Surface* canvas = &f.Window(2).Surface();
  // Scrollers are built from their row's arguments: the popup form has its
  // window, the plain one its scene's canvas.
  for (const char* name : {"Z_HScroller", "Z_PopupScroller"}) {
    const auto* scroller = dynamic_cast<RQScroller*>(e.ElementAt(e.Index(name)));
    ASSERT_NE(scroller, nullptr) << name;
    EXPECT_EQ(scroller->PopupWindow() != nullptr, std::string(name) == "Z_PopupScroller");
    EXPECT_EQ(scroller->ElementIndex(), e.Index(name));
  }
  // The step matrix: its index, the application's tempo, the engine's drag
  // list and its scene's canvas.
  const auto* matrix = dynamic_cast<RQDrumMatrix*>(e.ElementAt(e.Index("Z_DrumMatrix")));
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(matrix->ElementIndex(), e.Index("Z_DrumMatrix"));
  EXPECT_EQ(matrix->BPMZahl, e.m_applicationRecord->BPM);
  EXPECT_EQ(matrix->DragList(), &e.m_matrixColl);
  EXPECT_EQ(matrix->Canvas(), canvas);
  // Any other keyword: a bare button, never created.
  for (const char* name : {"Z_COMBOBOX2", "Z_BlankCombobox", "Z_NoKeyword"})
    EXPECT_TRUE(Bare(name)) << name;
  // Element index i is description i.
  for (int32_t i = 1; i <= e.GetElementNumber(); ++i) {
    const RQElement* element = e.ElementAt(i);
    ASSERT_NE(element, nullptr) << i;
    if (!element->BName.empty()) {
      EXPECT_EQ(element->BName, e.m_elementRecords[size_t(i)]->buttonname);
    }
  }
  // The list elements are built from their rows.
  const auto* combo = dynamic_cast<RQComboBox*>(e.ElementAt(e.Index("Z_combobox")));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->ElementIndex(), e.Index("Z_combobox"));
  EXPECT_EQ(combo->BName, "Z_combobox");
  EXPECT_NE(combo->Form(), nullptr);
  // The list views: a list window for LISTVIEW, the empty tree window for
  // TREEVIEW, each with its scene's canvas.
  const auto* listView = dynamic_cast<RQKessan*>(e.ElementAt(e.Index("Z_ListView")));
  ASSERT_NE(listView, nullptr);
  EXPECT_NE(listView->ListForm(), nullptr);
  EXPECT_EQ(listView->ElementIndex(), e.Index("Z_ListView"));
  const auto* treeView = dynamic_cast<RQKessan*>(e.ElementAt(e.Index("Z_treeview")));
  ASSERT_NE(treeView, nullptr);
  EXPECT_NE(treeView->TreeForm(), nullptr);
  EXPECT_FALSE(Bare("Z_Common"));
  // The wave editor: its form, its index in the engine and its scene's canvas.
  const auto* waveEditor = dynamic_cast<RQWaveEditor2*>(e.ElementAt(e.Index("Z_WaveEditor")));
  ASSERT_NE(waveEditor, nullptr);
  EXPECT_NE(waveEditor->editor, nullptr);
  EXPECT_EQ(waveEditor->dbIndex, e.Index("Z_WaveEditor"));
  EXPECT_EQ(waveEditor->Leinwand(), canvas);
  const auto* common = dynamic_cast<RQCommon*>(e.ElementAt(e.Index("Z_Common")));
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common->BName, "Z_Common");
  EXPECT_EQ(common->ElementIndex(), e.Index("Z_Common"));

  // Buttons get the fade collection; animations the bridge without taking it.
  EXPECT_EQ(dynamic_cast<RQButton&>(*e.ElementAt(e.Index("Z_Button"))).FadeColl(), &e.m_fadeColl);
  // The strip is built from its row: its index and the engine's two
  // animation lists.
  auto* strip = dynamic_cast<RQAnimation*>(e.ElementAt(e.Index("Z_Strip")));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetDBIndex(), e.Index("Z_Strip"));
  strip->Phases = 1;
  strip->OrganiseAnimation();
  EXPECT_TRUE(e.Animation_IsAnimationOnRunning(e.Index("Z_Strip")));
  // The animation control gets its host form and the bridge after creation.
  auto* animator = dynamic_cast<RQAnimator2*>(e.ElementAt(e.Index("Z_Animation")));
  ASSERT_NE(animator, nullptr);
  EXPECT_NE(animator->Anim(), nullptr);
  EXPECT_EQ(e.GetAnimatorElement("Z_Animation"), animator);
  // The tag generator: its host form at its rectangle, reached through the
  // engine's tag operations.
  auto* tag = dynamic_cast<RQTaggenerator*>(e.ElementAt(e.Index("Z_Tag")));
  ASSERT_NE(tag, nullptr);
  ASSERT_NE(tag->Tag(), nullptr);
  EXPECT_EQ(tag->ElementIndex(), e.Index("Z_Tag"));
  e.Tag_Change_TextDirect(e.Index("Z_Tag"), "ab");
  EXPECT_EQ(tag->Tag()->TagText(), "ab");
  e.Tag_ClearTag(e.Index("Z_Tag"));
  EXPECT_EQ(tag->Tag()->TagText(), "");
  // The equalizer is built from its row: its host form lies on its scene.
  const auto* equalizer = dynamic_cast<RQEQ*>(e.ElementAt(e.Index("Z_Equalizer")));
  ASSERT_NE(equalizer, nullptr);
  EXPECT_EQ(equalizer->BName, "Z_Equalizer");
  EXPECT_NE(equalizer->Form(), nullptr);
}

TEST_F(ElementFactory, KindCollectionsAndPaintLayers) {
  EXPECT_TRUE(In(e.m_buttonIndexColl, "Z_Button"));
  EXPECT_TRUE(In(e.m_buttonIndexColl, "Z_ButtonScroller"));
  EXPECT_TRUE(In(e.m_buttonIndexColl, "Z_Strip"));
  EXPECT_FALSE(In(e.m_scrollerColl, "Z_ButtonScroller"));
  EXPECT_TRUE(In(e.m_scrollerColl, "Z_HScroller"));
  EXPECT_TRUE(In(e.m_scrollerColl, "Z_LateScroller"));
  EXPECT_EQ(IndexItems(e.m_comboBoxColl),
            (std::vector<int32_t>{e.Index("Z_combobox"), e.Index("C_Combo")}));
  EXPECT_TRUE(In(e.m_equalizerColl, "Z_Equalizer"));
  EXPECT_TRUE(In(e.m_drumMatrixColl, "Z_DrumMatrix"));

  const IndexCollection& first = *e.m_firstElements[2];
  const IndexCollection& second = *e.m_secondElements[2];
  const IndexCollection& last = *e.m_lastElements[2];
  EXPECT_TRUE(In(first, "Z_ContextMenu"));  // uninitialised, still in its layer
  const auto* menu = dynamic_cast<RQContextMenu*>(e.ElementAt(e.Index("Z_ContextMenu")));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->BName, "");  // never created
  EXPECT_TRUE(In(second, "Z_Button"));
  EXPECT_TRUE(In(second, "Z_Common"));                                     // "Second"
  EXPECT_TRUE(In(last, "Z_combobox"));                                     // no order word
  for (const char* nowhere : {"Z_Strip", "Z_NoKeyword", "Z_COMBOBOX2"}) {  // "middle", row 30
    EXPECT_FALSE(In(first, nowhere) || In(second, nowhere) || In(last, nowhere)) << nowhere;
  }
  const int32_t bare = e.Index("Z_NoKeyword");
  for (const IndexCollection* c : {&e.m_buttonIndexColl, &e.m_scrollerColl, &e.m_comboBoxColl,
                                   &e.m_turnerColl, &e.m_equalizerColl, &e.m_drumMatrixColl}) {
    EXPECT_FALSE(c->Contains(std::to_string(bare)));
  }
}

TEST_F(ElementFactory, ComboBoxLinksToAScrollerDescribedAfterIt) {
  EXPECT_GT(e.Index("Z_LateScroller"), e.Index("Z_combobox"));
  const auto combo = [&](const char* name) {
    return dynamic_cast<RQComboBox*>(e.ElementAt(e.Index(name)));
  };
  ASSERT_NE(combo("Z_combobox"), nullptr);
  ASSERT_NE(combo("C_Combo"), nullptr);
  EXPECT_EQ(combo("Z_combobox")->ListScroller(), e.ElementAt(e.Index("Z_LateScroller")));
  EXPECT_EQ(combo("C_Combo")->ListScroller(), nullptr);  // no ListScroller setting
}

TEST_F(ElementFactory, TheListOperationsReachTheListElements) {
  RecordingSink sink;
  e.SetComObject(&sink);
  const int32_t list = e.Index("C_List"), titles = e.Index("C_Titles");
  const int32_t combo = e.Index("C_Combo");
  ASSERT_NE(dynamic_cast<RQListBox*>(e.ElementAt(list)), nullptr);
  ASSERT_NE(dynamic_cast<RQTextListBox*>(e.ElementAt(titles)), nullptr);

  // The list box counts from 0 and reports a selection as its command.
  EXPECT_EQ(e.List_AddElement(list, "Kick"), 1);
  EXPECT_EQ(e.List_AddElement(list, "Snare"), 2);
  EXPECT_EQ(e.List_GetListCount(list), 2);
  EXPECT_EQ(e.List_GetElement(list, 1), "Snare");
  EXPECT_GT(e.List_GetElementsVisible(list), 0);
  e.List_SetSelectedIndexSilent(list, 0);
  EXPECT_TRUE(sink.calls.empty());
  e.List_SetSelectedIndex(list, 1);
  EXPECT_EQ(sink.calls,
            std::vector<std::string>{"RQBefehl =ListClicked C_List#" + std::to_string(list)});
  EXPECT_EQ(e.List_GetSelectedIndex(list), 1);
  EXPECT_EQ(e.List_DeleteElement(list, 2), -1);
  EXPECT_EQ(e.List_DeleteElement(list, 0), 0);
  EXPECT_EQ(e.List_GetListCount(list), 1);

  // The text list box counts from 1 and has no selection.
  EXPECT_EQ(e.List_AddElement(titles, "One"), 1);
  EXPECT_EQ(e.List_AddElement(titles, "Two"), 2);
  e.List_SetTopElement(titles, 2);
  EXPECT_EQ(e.List_GetTopElement(titles), 2);
  e.List_SetTopElementUp(titles);
  EXPECT_EQ(e.List_GetTopElement(titles), 1);
  EXPECT_EQ(e.List_GetSelectedIndex(titles), 0);
  EXPECT_EQ(e.List_GetElement(titles, 2), "Two");

  // The combo box through its own operations.
  EXPECT_EQ(e.ComboBox2_AddElement(combo, "Warm"), 0);
  e.ComboBox2_AddElement(combo, "Bright");
  EXPECT_EQ(e.ComboBox2_GetListCount(combo), 2);
  e.ComboBox2_SetSelectedIndexSilent(combo, 1);
  EXPECT_EQ(e.ComboBox2_GetSelectedIndex(combo), 1);
  EXPECT_EQ(e.ComboBox2_GetItemText(combo, 0), "Bright");
  EXPECT_EQ(e.ComboBox2_GetElement(combo, 0), "Warm");
}

TEST_F(ElementFactory, ASecondNameInAnotherCaseIsReachedByIndexOnly) {
  const int32_t first = e.Index("Z_Twin");
  EXPECT_EQ(e.Index("z_twin"), first);
  ASSERT_NE(e.ElementAt(first + 1), nullptr);
  EXPECT_EQ(e.ElementAt(first + 1)->BName, "z_twin");
  EXPECT_EQ((*e.m_elementRecordColl.Find("z_twin"))->buttonname, "Z_Twin");
}

TEST(ElementRecords, SpyReportsEachRepeatedNameOnce) {
  FixtureSkin skin;
  testsupport::TempDir debug("spy");
  CF::SetDebugLineFile(debug / "vdebug.txt");
  for (bool spy : {false, true}) {
    RecordingReporter reporter;
    TestEngine engine;
    engine.SetFlags("Nointro");
    engine.m_interfaceObject->SPY = spy;
    ASSERT_EQ(engine.Start(skin.Path()), 0);
    const auto repeated = std::count_if(
        reporter.shown.begin(), reporter.shown.end(),
        [](const std::string& m) { return m.find("already associated") != std::string::npos; });
    EXPECT_EQ(repeated, spy ? 1 : 0);
    if (spy) {
      EXPECT_NE(std::find_if(reporter.shown.begin(), reporter.shown.end(),
                             [](const std::string& m) {
                               return m.size() > 7 && m.compare(m.size() - 7, 7, " z_twin") == 0;
                             }),
                reporter.shown.end());
    }
  }
  CF::SetDebugLineFile("");
}

TEST_F(ElementFactory, AButtonPressedInsideReportsAndKeepsItsStateWithoutBehaviourWords) {
  RecordingSink sink;
  e.SetComObject(&sink);
  RQElement& button = *e.ElementAt(e.Index("Z_Button"));  // 10, 10, 40 x 20
  EXPECT_TRUE(button.ActiveElement);
  EXPECT_FALSE(button.MausDownCheck(10, 15, 1, 0));  // on the border
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_TRUE(button.MausDownCheck(30, 20, 1, 0));
  EXPECT_EQ(button.BStatus, ElementState::Passive);  // neither "on" nor "off"
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"RQBefehl Play=1 Z_Button#" +
                                                  std::to_string(e.Index("Z_Button"))}));
  EXPECT_TRUE(button.MausUpCheck(30, 20));  // a release changes nothing
  EXPECT_EQ(button.BStatus, ElementState::Passive);

  // A knob reports its value on a press.
  RQElement& turner = *e.ElementAt(e.Index("H_Turner"));  // 400, 100, 50 x 50
  ASSERT_NE(dynamic_cast<RQTurnButton*>(&turner), nullptr);
  EXPECT_TRUE(turner.MausDownCheck(425, 125, 1, 0));
  EXPECT_TRUE(turner.MausMoveCheck(425, 125));
  EXPECT_EQ(sink.calls.size(), 2u);
}

}  // namespace
}  // namespace korvan::test
