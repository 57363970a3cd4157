// What the controls draw, on test pictures of one colour per state and
// frame: the button's five states, the scroller's head at three values, the
// knob's frames and captions by alignment and cut word. Each leaves a PNG in
// the screenshot folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "PictureSupport.h"
#include "elements/buttons/RQButton.h"
#include "elements/buttons/RQScroller.h"
#include "elements/buttons/RQTurnButton.h"
#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQText.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "testsupport/Screen.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;

constexpr gfx::Colour kBack = gfx::rgb(255, 255, 255);

using test::Pictures;

// Shared by every screenshot test: a 400 x 120 white surface that the elements paint on, the
// picture list handed to them at creation, and an engine reached through the bridge.
class Screenshot : public ::testing::Test {
 protected:
  Screenshot() {
    bridge.SetAppMaster(&engine);
    canvas.canvas().fill(kBack);
  }
  // An empty path from ScreenshotPath skips the file, so only the pixel checks run; with a path, a
  // failed PNG write fails the test.
  void Save(const std::string& name) {
    const std::string path = testsupport::ScreenshotPath(name);
    if (!path.empty()) {
      EXPECT_TRUE(canvas.canvas().savePng(path)) << path;
    }
  }
  gfx::Colour At(int32_t x, int32_t y) { return canvas.canvas().pixel(x, y); }

  test::LookupEngine engine;
  RQInterface bridge;
  Pictures pictures;
  gfx::Surface canvas{400, 120, false};
};

// The five colours follow states 0 to 4: passive, passive rollover, active, active rollover,
// invisible.
TEST_F(Screenshot, TheButtonShowsThePictureOfEachState) {
  const std::vector<gfx::Colour> colours = {gfx::rgb(40, 40, 200), gfx::rgb(90, 90, 255),
                                            gfx::rgb(200, 40, 40), gfx::rgb(255, 90, 90),
                                            gfx::rgb(128, 128, 128)};
  const char* names[] = {"P", "PR", "A", "AR", "I"};
  for (size_t i = 0; i < colours.size(); ++i) pictures.Add(names[i], 60, 30, {colours[i]});
  RQTransferbutton d;
  d.Buttonsubtyp = "BUTTON on off rollover";
  d.buttonname = "B_States";
  d.width = 60, d.height = 30, d.top = 10;
  d.Passive = "P", d.PassiveRollover = "PR", d.Active = "A", d.ActiveRollover = "AR";
  d.Invisible = "I";
  RQButton button;
  button.CreateElement(d, &pictures.list, nullptr, nullptr, nullptr, nullptr, &bridge, &engine, 1);
  button.SetLeinwand(&canvas);
  // BLeft moves before the state is set, so each state's picture lands in its own 70-pixel slot.
  // State 3, for example, covers x 220..280 and is read at (250, 25), the middle of the 10..40
  // rows.
  for (int32_t state = 0; state < 5; ++state) {
    button.BLeft = 10 + state * 70;
    button.SetElementState(state);
    EXPECT_EQ(At(button.BLeft + 30, 25), colours[size_t(state)]) << state;
  }
  Save("button_states.png");
}

// The head is checked at its centre, x = 10 + Pointerposition, and 11 pixels to its left, just
// past the head's 10-pixel half.
TEST_F(Screenshot, TheScrollerHeadSitsAtItsValue) {
  pictures.Add("Track", 220, 20, {gfx::rgb(60, 60, 60)});
  pictures.Add("Head", 20, 20, {gfx::rgb(250, 200, 0)});
  RQTransferbutton d;
  d.Buttonsubtyp = "scroller";
  d.buttonname = "S_Level";
  d.orientation = "horizontal";
  d.left = 10, d.width = 220, d.height = 20;
  d.PoinerWidth = 20;
  d.ScrollerBackground = "Track";
  d.ScrollerHead = "Head";
  RQScroller scroller;
  scroller.CreateElement(d, &pictures.list, nullptr, nullptr, &bridge, 2, &engine);
  scroller.SetLeinwand(&canvas);
  for (const int32_t value : {0, 500, 1000}) {
    // Integer division puts the values on rows 10, 40 and 70 (0/500 = 0, 500/500 = 1, 1000/500 =
    // 2).
    scroller.BTop = 10 + value / 500 * 30;
    scroller.SetScrollerByValue(value, true);
    const int32_t y = scroller.BTop + 10;
    const int32_t head = 10 + scroller.Pointerposition;  // the head's centre
    EXPECT_EQ(At(head, y), gfx::rgb(250, 200, 0)) << value;
    // At value 0 the head's centre is at x 20, so x 9 lies left of the track, which starts at 10,
    // and stays background. At the other values that pixel is on the track.
    EXPECT_EQ(At(head - 11, y), value == 0 ? kBack : gfx::rgb(60, 60, 60)) << value;
  }
  Save("scroller_values.png");
}

// Each of the 36 frames gets its own colour (red i*7, blue 250 - i*7), so the pixel read at the
// knob's middle names the frame that was drawn.
TEST_F(Screenshot, TheKnobShowsTheFrameOfItsValue) {
  std::vector<gfx::Colour> frames;
  for (int32_t i = 0; i < 36; ++i)
    frames.push_back(gfx::rgb(uint8_t(i * 7), 100, uint8_t(250 - i * 7)));
  pictures.Add("Knob", 40, 40, frames);
  RQTransferbutton d;
  d.Buttonsubtyp = "TURNER";
  d.buttonname = "K_Pan";
  d.width = 40, d.height = 40, d.top = 10;
  d.Phases = 36;
  d.Passive = "Knob";
  RQTurnButton knob;
  knob.CreateElement(d, &pictures.list, nullptr, nullptr, &bridge, 3, &engine);
  knob.SetLeinwand(&canvas);
  // Promille to frame: 500 gives frame 17 and 999 gives 34, while frame 35 appears only at the
  // full 1000.
  const std::pair<int32_t, int32_t> shown[] = {{0, 0}, {500, 17}, {999, 34}, {1000, 35}};
  for (size_t i = 0; i < std::size(shown); ++i) {
    knob.BLeft = 10 + int32_t(i) * 50;
    knob.SetScrollerByPromille(shown[i].first, true);
    EXPECT_EQ(At(knob.BLeft + 20, 30), frames[size_t(shown[i].second)]) << shown[i].first;
  }
  Save("knob_frames.png");
}

TEST_F(Screenshot, CaptionsAlignAndCutAsTheirWordsSay) {
  // The test stops here unless ensureGuiApplication succeeds, before any caption is drawn.
  ASSERT_TRUE(gfx::ensureGuiApplication());
  struct Case {
    const char* alignment;
    const char* text;
    bool inkLeft, inkRight;  // ink in the left or right fifth of the box
  };
  const Case cases[] = {{"LeftCenter", "Go", true, false},
                        {"RightCenter", "Go", false, true},
                        {"Center", "Go", false, false},
                        {"LeftCenterLCUT", "A caption far too long to fit", true, true},
                        {"LeftCenterRCUT", "A caption far too long to fit", true, true}};
  canvas.canvas().fill(kBack);
  for (size_t i = 0; i < std::size(cases); ++i) {
    RQTransferBitmap record;
    record.text = cases[i].text;
    record.Size = 10;
    record.Color = "&H000000";
    record.Alignment = cases[i].alignment;
    RQText text;
    text.CreateText(record, nullptr);
    ElementMemberTable box;
    // Boxes are 74 wide on a 78 step, so a 4-pixel gap of background separates them, and the last
    // one ends at 391, inside the 400-pixel canvas.
    const int32_t left = 5 + int32_t(i) * 78, top = 40, width = 74, height = 24;
    // The box's position comes from named numbers in the member table rather than from an element.
    box.numbers = {{"BLeft", left}, {"BTop", top}, {"BWidth", width}, {"BHeight", height}};
    text.Paint(&canvas, nullptr, box);
    const auto inked = [&](int32_t from, int32_t to) {
      for (int32_t x = from; x < to; ++x)
        for (int32_t y = top; y < top + height; ++y)
          if (At(x, y) != kBack) return true;
      return false;
    };
    // A fifth of 74 is 14 in integer division, so the left strip is left..left+14 and the right
    // strip is left+60..left+74. Centred "Go" touches neither strip, and both cut captions fill
    // both.
    EXPECT_EQ(inked(left, left + width / 5), cases[i].inkLeft) << cases[i].alignment;
    EXPECT_EQ(inked(left + width - width / 5, left + width), cases[i].inkRight)
        << cases[i].alignment;
    // Nothing is drawn outside the box.
    EXPECT_FALSE(inked(left + width, left + width + 2)) << cases[i].alignment;
  }
  Save("captions.png");
}

}  // namespace
}  // namespace korvan
