// The minimal element and the placement of quicktips.
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/windows/QuicktipForm.h"

#include "foundation/skinrecords/SkinFields.h"
#include "foundation/tests/Fakes.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

// An element description with its two tables, as the skin database gives it.
struct Description : skindb::ElementFields {
  std::vector<std::pair<std::string, std::string>> shortcuts, specials;
  int32_t GetShortcutNumber() const { return static_cast<int32_t>(shortcuts.size()); }
  void GetShortcut(int32_t i, std::string& name, std::string& value) const {
    name = shortcuts[static_cast<size_t>(i - 1)].first;
    value = shortcuts[static_cast<size_t>(i - 1)].second;
  }
  int32_t GetSpecialNumber() const { return static_cast<int32_t>(specials.size()); }
  void GetSpecial(int32_t i, std::string& name, std::string& value) const {
    name = specials[static_cast<size_t>(i - 1)].first;
    value = specials[static_cast<size_t>(i - 1)].second;
  }
};

struct NoList {};

class RQCommonTest : public ::testing::Test {
 protected:
  RQCommonTest() {
    bridge.appPath = "/opt/korvan/";
    bridge.ComObject = &sink;
    d.buttonname = "INFO";
    d.Buttonsubtyp = "COMMON";
    d.left = 5;
    d.width = 10;
    d.shortcuts = {{"Play", "A+Shift"}};
    d.specials = {{"COLOR", "red"}, {"color", "blue"}, {"Size", "3"}};
    element.CreateElement(d, static_cast<const NoList*>(nullptr),
                          static_cast<const NoList*>(nullptr), nullptr, nullptr, nullptr, &bridge,
                          12);
  }
  RQInterface bridge;
  test::RecordingSink sink;
  Description d;
  RQCommon element;
};

TEST_F(RQCommonTest, KeepsItsDescriptionAndRows) {
  EXPECT_EQ(element.BName, "INFO");
  EXPECT_EQ(element.BRight, 15);
  EXPECT_EQ(element.AppPath(), "/opt/korvan/");
  EXPECT_EQ(element.ElementIndex(), 12);
  ASSERT_EQ(element.ShortcutCount(), 1);
  EXPECT_EQ(element.Shortcut(1), (std::pair<std::string, std::string>{"Play", "A+Shift"}));
  EXPECT_EQ(element.Shortcut(0), (std::pair<std::string, std::string>{}));
  EXPECT_EQ(element.SpecialCount(), 3);
  EXPECT_EQ(element.GetSpecialValue("Color"), "red");  // the first row of the name
  EXPECT_EQ(element.GetSpecialValue("SIZE"), "3");
  EXPECT_EQ(element.GetSpecialValue("width"), "");
  // It answers no mouse member, so it is never hit.
  EXPECT_FALSE(element.MausDownCheck(7, 1, 1, 0));
  EXPECT_FALSE(element.GetValue("anything").has_value());

  element.UnloadAll();
  EXPECT_EQ(element.ShortcutCount(), 0);
  EXPECT_EQ(element.SpecialCount(), 0);
  EXPECT_EQ(element.GetSpecialValue("Color"), "");
  EXPECT_EQ(element.BName, "INFO");  // the data members stay
}

TEST_F(RQCommonTest, DropsReachTheApplicationOnlyWhileActive) {
  const EventArgs drop = {std::string("data"), int32_t(1), int16_t(1), int16_t(0), 3.0f, 4.0f};
  element.UniversalObjectBefehl("OLEDragDrop", drop);
  EXPECT_TRUE(sink.calls.empty());
  element.ActivateDragDrop(true);
  EXPECT_FALSE(element.UniversalObjectBefehl("oledragdrop", drop).has_value());
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0], "Universalereignis OLEDragDrop s'data' i1 h1 h0 f3 f4");
  element.UniversalObjectBefehl("SomethingElse", drop);
  EXPECT_EQ(sink.calls.size(), 1u);
}

TEST(QuicktipPlacement, LeftEdgeAtThePointAboveItOrBelowAndInsideTheRightEdge) {
  const struct {
    int32_t cx, cy, left, top, width, w, h;
    platform::gfx::Rect place;
  } cases[] = {
      // a full-screen background at (0, 0), tips of 60 x 18
      {500, 400, 0, 0, 1280, 60, 18, platform::gfx::Rect::sized(500, 372, 60, 18)},
      {500, 20, 0, 0, 1280, 60, 18, platform::gfx::Rect::sized(500, 40, 60, 18)},
      {1000, 400, 0, 0, 1024, 60, 18, platform::gfx::Rect::sized(964, 372, 60, 18)},
      // in a window that does not start at the screen's corner
      {300, 300, 100, 50, 400, 60, 18, platform::gfx::Rect::sized(200, 222, 60, 18)},
      // exactly fitting: no move
      {964, 28, 0, 0, 1024, 60, 18, platform::gfx::Rect::sized(964, 0, 60, 18)},
      // wider than the window: begins left of it, no limit on the left
      {10, 400, 0, 0, 100, 160, 18, platform::gfx::Rect::sized(-60, 372, 160, 18)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaceQuicktip(c.cx, c.cy, c.left, c.top, c.width, c.w, c.h), c.place)
        << c.cx << "," << c.cy;
}

}  // namespace
}  // namespace korvan
