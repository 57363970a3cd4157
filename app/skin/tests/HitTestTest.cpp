// Active-element lists and the two hit tests on the fixture skin's parent
// scene S5 with its overlapping buttons, and the child scenes S9 and S4.
#include <gtest/gtest.h>

#include "FixtureSkinSupport.h"

namespace korvan::test {
namespace {

std::vector<std::string> Keys(const IndexCollection& collection) {
  std::vector<std::string> keys;
  for (const auto& entry : collection) keys.push_back(entry.key.value_or(""));
  return keys;
}

TEST(ActiveElementLists, LastThenSecondThenFirstOnlyInteractiveElements) {
  FixtureEngine f;
  EXPECT_EQ(Keys(*f.engine.m_activeElementLists[5]),
            (std::vector<std::string>{"H_Last", "H_Turner", "H_Invisible", "H_Second",
                                      "H_SecondToo", "H_First", "H_Under"}));
}

TEST(GetHitButton, FindsTheTopmostVisibleButtonUnderTheScreenPoint) {
  FixtureEngine f;
  TestEngine& e = f.engine;
  EXPECT_EQ(e.GetHitButton(125, 125), 0);  // nothing shown yet
  e.SetScene(5, {9});
  int32_t left = 0, top = 0;
  f.Window(5).Window().clientToScreen(left, top);
  const struct {
    int32_t x, y;  // client pixels of S5
    const char* button;
  } cases[] = {
      {125, 125, "H_Last"},             // LAST over FIRST
      {225, 125, "H_Second"},           // in one layer the one made first
      {325, 125, nullptr},              // a "notouch" button never hits
      {425, 125, nullptr},              // TURNER: no button
      {525, 125, "H_Under"},            // the invisible one above is passed over
      {100, 125, nullptr},              // on a button's border
      {20 + 35, 300 + 30, "N_Button"},  // inside the child S9
      {600, 400, nullptr},              // only the image
  };
  for (const auto& c : cases) {
    EXPECT_EQ(e.GetHitButton(left + c.x, top + c.y), c.button ? e.Index(c.button) : 0)
        << c.x << "," << c.y;
  }
  e.seam.cursor = {left + 125, top + 125};
  EXPECT_EQ(e.GetHitButton(-1, 0), e.Index("H_Last"));
}

TEST(GetHitScene, TopmostSceneWithTheRightAndBottomEdgeInside) {
  FixtureEngine f;
  TestEngine& e = f.engine;
  EXPECT_EQ(e.GetHitScene(400, 400), 0);  // nothing shown yet
  e.SetScene(5, {4, 9});
  RQSceneWindow& nine = f.Window(9);
  const int32_t l = nine.GetMyLeft(), t = nine.GetMyTop(), r = nine.GetMyRight(),
                b = nine.GetMyBottom();
  const RQSceneWindow& five = f.Window(5);
  EXPECT_EQ(e.GetHitScene(l + 40, t + 25), 9);  // S4 lies below S9 there
  EXPECT_EQ(e.GetHitScene(l, t + 5), 5);        // left edge: outside S9
  EXPECT_EQ(e.GetHitScene(r, b), 9);            // right and bottom edge: inside
  EXPECT_EQ(e.GetHitScene(five.GetMyLeft(), five.GetMyTop()), 0);
  EXPECT_EQ(e.GetHitScene(five.GetMyLeft() + 1, five.GetMyTop() + 1), 5);

  // A click raises the free-moveable S4 to the top of the shown scenes.
  f.Window(4).Form_MouseDown(1, 0, 2, 2);
  EXPECT_EQ(IndexItems(e.sceneBatch), (std::vector<int32_t>{5, 9, 4}));
  EXPECT_EQ(e.GetHitScene(l + 40, t + 25), 4);
  e.seam.cursor = {l + 40, t + 25};
  EXPECT_EQ(e.GetHitScene(0, -1), 4);
}

}  // namespace
}  // namespace korvan::test
