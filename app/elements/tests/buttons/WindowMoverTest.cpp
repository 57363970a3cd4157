// The window mover over a recording engine: its strict hit test, the context
// menu a press opens, the start state, the state setters and texts by state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "PictureSupport.h"
#include "elements/buttons/RQWindowMover.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/pictures/RQText.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {
namespace {

using Specials = std::vector<std::pair<std::string, std::string>>;

// Scale 1 and every scene at (50, 30): coordinates as the 1280 tier gives them.
class TierEngine : public test::LookupEngine {
 public:
  int32_t CalcKoordinate(int32_t value, int32_t xResolution) override { return value; }
  // The scene left of 50 is added to context start points: a ContextStartX of 100 becomes 150, as
  // the menu test expects.
  int32_t GetSceneLeft(int32_t sceneIndex) override { return 50; }
  int32_t GetSceneTop(int32_t sceneIndex) override { return 30; }
};

// Each test builds its mover through Make, while the engine, persistence and pictures outlive the
// movers, so a value stored before Make is read by the new mover.
class Mover : public ::testing::Test {
 protected:
  Mover() {
    bridge.SetAppMaster(&engine);
    // All five pictures carry the caption "T_TITLE", so a picture that SetText did not reach still
    // shows it.
    for (const char* name : {"MP", "MPR", "MA", "MAR", "MI"}) {
      pictures.Add(name, 20, 10, {0x102030});
      (*pictures.list.Find(name))->text = "T_TITLE";
    }
    // The menu description is listed under "M_Menu" so that a CONTEXTMENU special with that name
    // finds it.
    menuDescription.buttonname = "M_Menu";
    descriptions.Add(&menuDescription, "M_Menu");
  }
  // A mover at (10, 20), 100 x 30.
  RQWindowMover& Make(const std::string& state = "", const std::string& scope = "",
                      const Specials& specials = {}) {
    // A new mover replaces the previous one on each call.
    RQTransferbutton d;
    d.Buttonsubtyp = "WINDOWMOVER";
    d.buttonname = "X_Mover";
    d.scene = "BOX";
    d.left = 10, d.top = 20, d.width = 100, d.height = 30;
    d.state = state;
    d.Persistent = scope;
    d.RadioGroup = "Titles";
    d.Passive = "MP", d.PassiveRollover = "MPR", d.Active = "MA", d.ActiveRollover = "MAR";
    d.Invisible = "MI";
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    mover = std::make_unique<RQWindowMover>();
    mover->CreateElement(d, &pictures.list, &descriptions, &persistence, nullptr, nullptr, &bridge,
                         9);
    return *mover;
  }
  // Gives "-" when the state has no picture or the picture has no text.
  std::string TextOf(int32_t state) const {
    const RQBitmap* picture = mover->PictureOf(state);
    return picture != nullptr && picture->GetRQText() != nullptr ? picture->GetRQText()->TText
                                                                 : "-";
  }

  TierEngine engine;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  test::Pictures pictures;
  RQTransferbutton menuDescription;
  KeyedList<RQTransferbutton*> descriptions;
  std::unique_ptr<RQWindowMover> mover;
};

// The mover spans x 10 to 110 and y 20 to 50. Only points strictly inside hit: (11, 21) and (109,
// 49) do, points on an edge such as (10, 30) do not.
TEST_F(Mover, HitsStrictlyInsideOnEveryMouseMember) {
  Make();
  const struct {
    int32_t x, y;
    bool inside;
  } cases[] = {{11, 21, true},   {109, 49, true}, {10, 30, false}, {50, 20, false},
               {110, 30, false}, {50, 50, false}, {0, 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(mover->MausDownCheck(c.x, c.y, 1, 0), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(mover->MausMoveCheck(c.x, c.y, 1, 0), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(mover->MausUpCheck(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
  EXPECT_EQ(mover->BStatus, ElementState::Passive);  // a press changes no state
}

// ContextStartY "x" is no number and counts as 0, so the scene top gives 30. The start point
// becomes 150,30.
TEST_F(Mover, APressInsideOpensTheMenuAtItsStartPoint) {
  Make("", "", {{"CONTEXTMENU", "M_Menu"}, {"ContextStartX", "100"}, {"ContextStartY", "x"}});
  EXPECT_EQ(mover->ContextStartX(), 150);
  EXPECT_EQ(mover->ContextStartY(), 30);  // not a number: 0 in the scene
  engine.calls.clear();
  // A press on the left edge is outside the strict hit area, so no menu is shown.
  EXPECT_FALSE(mover->MausDownCheck(10, 30, 1, 0));
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(mover->MausDownCheck(60, 30, 1, 0));
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"Menu M_Menu shown at 150,30"}));
  // Unloading the mover also unloads its context menu.
  mover->UnloadAll();
  EXPECT_EQ(engine.calls.back(), "Menu M_Menu unloaded");

  Make();  // without the specials: no menu, start point 0
  EXPECT_EQ(mover->ContextStartX(), 0);
  engine.calls.clear();
  EXPECT_TRUE(mover->MausDownCheck(60, 30, 1, 0));
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(Mover, AStoredStateWinsAndIsNeverWrittenBack) {
  // The stored "active" in the "Globale" scope overrides the description's "Passive". A later
  // state change leaves the stored value as it was.
  const int32_t scope = RQPersistanceMaster2::CPersistenz("Globale");
  persistence.SetPersistantValue(scope, "X_Mover", "active");
  EXPECT_EQ(Make("Passive", "Globale").BStatus, ElementState::Active);
  mover->SetElementState(ElementState::Passive, true);
  EXPECT_EQ(persistence.GetPersistantValue("X_Mover", scope), "active");
  EXPECT_EQ(Make("Active").BStatus, ElementState::Active);
  // With the stored value emptied, the description's state applies, and "activerollover" is read
  // regardless of case.
  persistence.SetPersistantValue(scope, "X_Mover", "");
  EXPECT_EQ(Make("activerollover", "Globale").BStatus, ElementState::ActiveRollover);
}

// The group name is matched regardless of case ("TITLES" against "Titles"). Only the plain active
// state returns to passive, and both rollover states stay.
TEST_F(Mover, ResetRadioGroupResetsOnlyAnActiveMover) {
  const struct {
    int32_t state;
    const char* group;
    int32_t after;
  } cases[] = {{ElementState::Active, "TITLES", ElementState::Passive},
               {ElementState::Active, "Other", ElementState::Active},
               {ElementState::ActiveRollover, "Titles", ElementState::ActiveRollover},
               {ElementState::PassiveRollover, "Titles", ElementState::PassiveRollover}};
  for (const auto& c : cases) {
    // PaintSilent puts the fresh mover into the case's state before the reset.
    Make().PaintSilent(c.state);
    mover->ResetRadioGroup(c.group);
    EXPECT_EQ(mover->BStatus, c.after) << c.state << " " << c.group;
  }
}

// With -1 the text reaches the pictures of states 0 to 3 and not the invisible one. With Active
// only state 2 changes. With Invisible no picture changes.
TEST_F(Mover, TextsGoToThePicturesTheStateSelects) {
  const struct {
    int32_t state;  // -1: every state
    const char* texts[5];
  } cases[] = {
      {-1, {"Box", "Box", "Box", "Box", "T_TITLE"}},
      {ElementState::Active, {"T_TITLE", "T_TITLE", "Box", "T_TITLE", "T_TITLE"}},
      {ElementState::Invisible, {"T_TITLE", "T_TITLE", "T_TITLE", "T_TITLE", "T_TITLE"}},
  };
  for (const auto& c : cases) {
    Make();
    mover->SetText("Box", "", c.state);
    // Each of the five states is checked through the picture that PictureOf returns for it.
    for (int32_t s = 0; s < 5; ++s) EXPECT_EQ(TextOf(s), c.texts[s]) << c.state << " " << s;
  }
}

}  // namespace
}  // namespace korvan
