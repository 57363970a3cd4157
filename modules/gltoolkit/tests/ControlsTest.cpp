/*
 * Tests the toolkit's value holder and the controls built on it: sliders, scroll bars, picture
 * buttons, multi-picture controls and turning pictures. The slider, scroll bar, multi-picture
 * control and turning picture each expose an m_value that clamps to its range and tells a
 * connected receiver. Recorder collects what values and buttons tell, so each test can compare the
 * notifications with what the control shows. Tests drive controls by calling their mouse handlers
 * directly in world units, after Create and sometimes Configure from a section built by Section.
 * They then read back grip rectangles, current pictures and colours to check that the display
 * follows the value.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ConfigSupport.h"
#include "gltoolkit/nodes/GLAnimatedPicture.h"
#include "gltoolkit/nodes/GLButton.h"
#include "gltoolkit/nodes/GLSlider.h"
#include "gltoolkit/nodes/GLValue.h"

namespace plivor {
namespace {

using test::Section;

// Records what value holders and buttons tell their owner.
struct Recorder : IGLValueReceiver, IGLButtonReceiver {
  // Keeps only the value and drops sender and identifier, so tests compare the order and count of
  // notifications.
  void OnValueChanged(CGLValue* sender, int32_t identifier, float value) override {
    values.push_back(value);
  }
  void OnRangeChanged(CGLValue* sender, int32_t identifier, float from, float to) override {
    ranges.emplace_back(from, to);
  }
  // Records the state the button holds by the time it tells. With reenter set, it also tries to
  // step that state on from inside the notification.
  void OnButtonChanged(CGLButton* button, int32_t identifier) override {
    states.push_back(button->GetState());
    if (reenter) button->SetState(button->GetState() + 1, true);
  }
  std::vector<float> values;
  std::vector<std::pair<float, float>> ranges;
  std::vector<int32_t> states;
  bool reenter = false;
};

TEST(ValueTest, HoldsItsValueInsideTheRange) {
  Recorder recorder;
  CGLValue value(&recorder, 7);
  value.SetRange(10, 20);
  struct Case {
    float set, held;
  };
  // Each case sets and notifies: 25 clamps to the maximum 20, 5 clamps to the minimum 10, and 12.5
  // is kept.
  for (const Case c : {Case{25, 20}, Case{5, 10}, Case{12.5f, 12.5f}}) {
    value.SetValue(c.set, true);
    EXPECT_EQ(value.GetValue(), c.held) << c.set;
  }
  // (12.5 - 10) / (20 - 10) = 0.25.
  EXPECT_FLOAT_EQ(value.GetNormalized(), 0.25f);
  // Clamped values are told as held, not as asked for.
  EXPECT_EQ(recorder.values, (std::vector<float>{20, 10, 12.5f}));
  // An empty range gives a normalized value of 0 instead of dividing by the zero width.
  value.SetRange(1, 1);
  EXPECT_EQ(value.GetNormalized(), 0);

  // The norm sets the value but not the initial value.
  CGLValue configured;
  auto section = Section("MaxValue = 10\r\nInitialValueNorm = 0.5\r\n");
  configured.Configure(section.get());
  EXPECT_EQ(configured.GetValue(), 5);
  // Reset returns to the initial value, which is still its default 0.
  configured.Reset();
  EXPECT_EQ(configured.GetValue(), 0);
}

// A horizontal slider over x 0..10 (y 0..1), the space the whole rect.
class SliderTest : public ::testing::Test {
 protected:
  // Created with no parent. The value is connected under identifier 1, and a grip 2 units wide
  // leaves 8 units of travel.
  void SetUp() override {
    ASSERT_TRUE(m_slider.Create(0, 0, 10, 1, nullptr, -1, false));
    m_slider.m_value.Connect(&m_recorder, 1);
    m_slider.m_value.SetRange(0, 1);
    m_slider.SetGripSize(2, 1);
  }
  Recorder m_recorder;
  CGLSlider m_slider;
};

TEST_F(SliderTest, GripFollowsValueAndPressesJumpAPage) {
  // Not notified, so the recorder stays empty. 0.5 of the 8 units of travel puts the grip's left
  // edge at 4.
  m_slider.m_value.SetValueNorm(0.5f, false);
  EXPECT_EQ(m_slider.GetGrip()->m_rect, CGLRect(4, 0, 6, 1));
  EXPECT_TRUE(m_slider.OnMouseDown(9, 0.5f));  // beside the grip: one grip length on
  EXPECT_EQ(m_slider.GetGrip()->m_rect.x0, 6);
  // A left edge at 6 of 8 units of travel gives 0.75.
  EXPECT_FLOAT_EQ(m_slider.m_value.GetValue(), 0.75f);
  EXPECT_EQ(m_recorder.values, (std::vector<float>{0.75f}));

  // Grabbed and dragged beyond the end: the maximum.
  EXPECT_TRUE(m_slider.OnMouseDown(7, 0.5f));
  // The press at 7 lands on the grip, now at 6..8, so it grabs instead of jumping.
  EXPECT_TRUE(m_slider.IsGrabbed());
  // The move is clamped to the end of the travel, giving value 1 and a grip at 8..10.
  m_slider.OnMouseMove(20, 0.5f);
  EXPECT_EQ(m_slider.m_value.GetValue(), 1);
  EXPECT_EQ(m_slider.GetGrip()->m_rect, CGLRect(8, 0, 10, 1));
  m_slider.OnMouseUp(20, 0.5f);
  EXPECT_FALSE(m_slider.IsGrabbed());

  // The space's edge is inside; a unit beyond it is not.
  EXPECT_TRUE(m_slider.OnMouseDown(0, 1));
  EXPECT_FALSE(m_slider.OnMouseDown(-1, 0.5f));
  EXPECT_FALSE(m_slider.OnMouseDown(5, 2));
}

TEST_F(SliderTest, VerticalMinimumSitsAtTheFarEnd) {
  CGLSlider slider;
  // Switched to vertical before Create. The 2-unit grip travels over 8 units of height.
  slider.m_xMode = false;
  ASSERT_TRUE(slider.Create(0, 0, 1, 10, nullptr, -1, false));
  slider.SetGripSize(1, 2);
  slider.m_value.SetValue(0, false);
  EXPECT_EQ(slider.GetGrip()->m_rect.y0, 8);  // the minimum at the s.y1 end
  // The press at y 9 is on the grip at 8..10 and grabs it. Dragging above the top clamps to the
  // maximum, at y 0.
  EXPECT_TRUE(slider.OnMouseDown(0.5f, 9));
  slider.OnMouseMove(0.5f, -5);
  EXPECT_EQ(slider.m_value.GetValue(), 1);
  EXPECT_EQ(slider.GetGrip()->m_rect.y0, 0);
}

TEST_F(SliderTest, ColoursFollowTheMouse) {
  auto section = Section(
      "Colour = 0x10000001\r\nColour_BackRollOver = 0x20000002\r\nColour_GripSpaceRollOver = "
      "0x30000003\r\n#begin_ Grip\r\nColour = 0x01000010\r\nColour_GripRollOver = 0x03000030\r\n"
      "Colour_GripGrabbed = 0x04000040\r\n#begin_ Space\r\nx = 0.1\r\nx1 = 0.9\r\ny1 = "
      "1\r\n#end\r\n#end\r\n");
  ASSERT_TRUE(m_slider.Configure(section.get(), nullptr));
  // Space fractions apply to the slider's width: 0.1..0.9 of 10 is 1..9.
  EXPECT_EQ(m_slider.GetSpace(), CGLRect(1, 0, 9, 1));
  m_slider.m_value.SetValue(0, false);  // configuring does not place the grip
  m_slider.OnMouseEnter(0.5f, 0.5f);    // outside the space
  // The first channel comes from the top byte of the packed colour, so 0x20000002 shows as 0x20 /
  // 255.
  EXPECT_FLOAT_EQ(m_slider.m_quad.m_colour[0], 0x20 / 255.0f);
  EXPECT_FLOAT_EQ(m_slider.GetGrip()->m_quad.m_colour[0], 0x01 / 255.0f);
  m_slider.OnMouseMove(8.5f, 0.5f);  // in the space
  EXPECT_FLOAT_EQ(m_slider.m_quad.m_colour[0], 0x30 / 255.0f);
  // At value 0 the grip starts at the space's left edge 1, so 1.5 is on it.
  m_slider.OnMouseMove(1.5f, 0.5f);  // on the grip (value 0)
  EXPECT_FLOAT_EQ(m_slider.GetGrip()->m_quad.m_colour[0], 0x03 / 255.0f);
  m_slider.OnMouseDown(1.5f, 0.5f);
  EXPECT_FLOAT_EQ(m_slider.GetGrip()->m_quad.m_colour[0], 0x04 / 255.0f);
  // Leaving restores the background's plain colour.
  m_slider.OnMouseLeave();
  EXPECT_FLOAT_EQ(m_slider.m_quad.m_colour[0], 0x10 / 255.0f);
}

TEST(ScrollBarTest, GripShowsTheVisibleRange) {
  Recorder recorder;
  CGLScrollBar bar;
  ASSERT_TRUE(bar.Create(0, 0, 100, 1, nullptr, -1, false));
  bar.m_value.Connect(&recorder, 2);
  bar.m_value.SetRange(0, 100);
  bar.SetVisibleRange(20, 40);
  // The grip is as long as the visible range, 40 - 20 = 20 units, and the value is the range's
  // start.
  EXPECT_FLOAT_EQ(bar.m_gripWidth, 20);
  EXPECT_EQ(bar.m_value.GetValue(), 20);
  EXPECT_FLOAT_EQ(bar.GetVisibleEnd(), 40);
  // Setting the visible range tells no range.
  EXPECT_TRUE(recorder.ranges.empty());
  // The grip sits at 20 * 80 / 80 = 16 .. 36 (the travel is 80 units).
  EXPECT_TRUE(bar.OnMouseDown(20, 0.5f));
  // Dragging 40 units moves the grip's left edge from 16 to 56. 56 / 80 of the range 0..100 is 70,
  // which is told with the visible length kept, as 70..90.
  bar.OnMouseMove(60, 0.5f);
  ASSERT_EQ(recorder.ranges.size(), 1u);
  EXPECT_FLOAT_EQ(recorder.ranges[0].first, 70);
  EXPECT_FLOAT_EQ(recorder.ranges[0].second, 90);
  // The drag tells the range, not the value.
  EXPECT_TRUE(recorder.values.empty());

  bar.SetVisibleRange(50, 50);  // not above: nothing changes
  EXPECT_EQ(bar.m_value.GetValue(), 70);
}

// A strip of 4 pictures, 2 a row.
std::unique_ptr<CTextConfig> StripSection(const std::string& extra) {
  // A 64 x 64 texture of 32 x 32 pictures holds two a row. The extra lines follow the strip
  // settings.
  return Section(
      "x = 0\r\ny = 0\r\nw = 10\r\nh = 10\r\nnPics = 4\r\n#begin_ TexSize\r\nw = 64\r\nh = 64\r\n"
      "#end\r\n#begin_ PicSize\r\nw = 32\r\nh = 32\r\n#end\r\n" +
      extra);
}

TEST(ButtonTest, ClicksCycleThroughTheStates) {
  Recorder recorder;
  CGLButton button(&recorder, 3);
  ASSERT_TRUE(button.Create(0, 0, 10, 10, nullptr, -1, false));
  auto section = StripSection("InitialState = 1\r\n");
  ASSERT_TRUE(button.Configure(section.get(), nullptr));
  // Four pictures give two states, each with a plain and a rolled-over picture: state s shows
  // picture 2s, or 2s + 1 under the mouse.
  EXPECT_EQ(button.GetStateCount(), 2);
  EXPECT_EQ(button.GetState(), 1);
  EXPECT_EQ(button.GetCurrentPicture(), 2);
  button.OnMouseEnter(5, 5);
  EXPECT_EQ(button.GetCurrentPicture(), 3);
  button.OnMouseLeave();
  // A press steps from the last state 1 round to 0.
  EXPECT_TRUE(button.OnMouseDown(5, 5));
  EXPECT_EQ(button.GetState(), 0);
  EXPECT_EQ(button.GetCurrentPicture(), 0);
  // One entry comes from configuring with InitialState 1, the other from the press.
  EXPECT_EQ(recorder.states, (std::vector<int32_t>{1, 0}));

  // A receiver that sets the state while it is told is ignored.
  recorder.reenter = true;
  // The press steps 0 to 1. The receiver's own step to 2 inside the notification does not stick.
  button.OnMouseDown(5, 5);
  EXPECT_EQ(button.GetState(), 1);
  button.SetClickable(false);
  EXPECT_FALSE(button.OnMouseDown(5, 5));

  CGLToggleButton toggle;
  // Six pictures in a 64 x 96 texture still give a toggle two states.
  auto six = Section("nPics = 6\r\n#begin_ TexSize\r\nw = 64\r\nh = 96\r\n#end\r\n");
  ASSERT_TRUE(toggle.Configure(six.get(), nullptr));
  EXPECT_EQ(toggle.GetStateCount(), 2);
}

// A control over x 0..10, y 0..10.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 10 x 10 control with no parent. Its value is connected under identifier 4.
    ASSERT_TRUE(m_control.Create(0, 0, 10, 10, nullptr, -1, false));
    m_control.m_value.Connect(&m_recorder, 4);
  }
  Recorder m_recorder;
  CGLMultiPicControl m_control;
};

TEST_F(ControlTest, HorizontalPressesJumpOrKeepTheValue) {
  m_control.m_value.SetValue(0.2f, false);
  m_control.m_noJump = true;
  // With m_noJump the press keeps 0.2, and later moves count relative to the press: 2 of 10 units
  // adds 0.2.
  EXPECT_TRUE(m_control.OnMouseDown(7, 5));
  EXPECT_FLOAT_EQ(m_control.m_value.GetValue(), 0.2f);
  m_control.OnMouseMove(9, 5);
  EXPECT_FLOAT_EQ(m_control.m_value.GetValue(), 0.4f);
  m_control.OnMouseUp(9, 5);

  m_control.m_noJump = false;
  // Without m_noJump the press jumps to the position: 7 of 10 gives 0.7.
  m_control.OnMouseDown(7, 5);
  EXPECT_FLOAT_EQ(m_control.m_value.GetValue(), 0.7f);
  m_control.OnMouseUp(7, 5);

  m_control.m_inverse = true;
  // Inverse mirrors the position: 10 of 10 gives 1 - 1 = 0.
  m_control.OnMouseDown(10, 5);
  EXPECT_EQ(m_control.m_value.GetValue(), 0);
  m_control.OnMouseUp(10, 5);

  // Reacting only to presses: moves and releases change nothing.
  m_control.m_inverse = false;
  m_control.m_justDown = true;
  // The press sets 0.3, and the move and release after it are ignored.
  m_control.OnMouseDown(3, 5);
  m_control.OnMouseMove(8, 5);
  m_control.OnMouseUp(8, 5);
  EXPECT_FLOAT_EQ(m_control.m_value.GetValue(), 0.3f);
  EXPECT_FALSE(m_control.OnMouseDown(11, 5));  // outside the grip
}

TEST_F(ControlTest, RotaryAnglesWithinTheArc) {
  m_control.m_mode = CGLMultiPicControl::kRotary;
  struct Case {
    float minAngle, maxAngle, x, y;
    float value;
  };
  // Points at distance 5 from the mid point (5, 5); angles count upwards.
  const float c30 = 4.3301270f, s20 = 1.7101007f, c20 = 4.6984631f;
  // The value is (angle - min) / (max - min), so 180 within 90..450 gives 90 / 360 = 0.25. For the
  // arc -45..225, 330 is shifted down to -30, giving 15 / 270.
  const Case cases[] = {
      {90, 450, 5, 0, 0},                      // 90 degrees
      {90, 450, 0, 5, 0.25f},                  // 180
      {90, 450, 5, 10, 0.5f},                  // 270
      {90, 450, 10, 5, 0},                     // 0: below the minimum
      {-45, 225, 5 + c30, 7.5f, 15.0f / 270},  // 330 becomes -30
      {-45, 225, 7.5f, 5 + c30, 0},            // 300: in the gap, nearer -45
      {-45, 225, 5 - s20, 5 + c20, 1},         // 250: in the gap, nearer 225
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.minAngle << " " << c.x << "," << c.y);
    m_control.m_minAngle = c.minAngle;
    m_control.m_maxAngle = c.maxAngle;
    // Each case starts from 0.5, so a press that left the value alone would fail.
    m_control.m_value.SetValue(0.5f, false);
    EXPECT_TRUE(m_control.OnMouseDown(c.x, c.y));
    EXPECT_NEAR(m_control.m_value.GetValue(), c.value, 1e-4);
    m_control.OnMouseUp(c.x, c.y);
  }
}

TEST_F(ControlTest, ConfigurationShowsThePictureOfTheValue) {
  auto section = Section(
      "#begin_ MultiPic\r\nw = 10\r\nh = 10\r\nnPics = 4\r\n#begin_ TexSize\r\nw = 64\r\nh = "
      "64\r\n#end\r\n"
      "#begin_ PicSize\r\nw = 32\r\nh = 32\r\n#end\r\n#end\r\nYMode = true\r\nInitialValue = "
      "1\r\n");
  ASSERT_TRUE(m_control.Configure(section.get(), nullptr));
  // YMode selects the vertical mode, and InitialValue 1 shows the last of the four pictures.
  EXPECT_EQ(m_control.m_mode, CGLMultiPicControl::kVertical);
  EXPECT_EQ(m_control.GetCurrentPicture(), 3);
  EXPECT_EQ(m_recorder.values, (std::vector<float>{1}));  // told by the reset

  CGLMultiPicControl bare;
  auto noStrip = Section("XMode = true\r\n");
  // Without a MultiPic section, Configure fails.
  EXPECT_FALSE(bare.Configure(noStrip.get(), nullptr));
}

TEST(AnimatedPictureTest, TurnsToTheMouse) {
  Recorder recorder;
  CGLAnimatedPicture knob;
  ASSERT_TRUE(knob.Create(0, 0, 10, 10, nullptr, -1, false));
  knob.m_value.Connect(&recorder, 5);
  // Angles in radians from 0 to pi map onto the value range, so pi / 2 is 0.5.
  knob.m_angleMin = 0;
  knob.m_angleMax = 3.14159265f;
  // Straight up (the mouse's y grows downwards): a quarter turn, half the value.
  EXPECT_TRUE(knob.OnMouseDown(5, 0));
  EXPECT_NEAR(knob.GetAngle(), 1.5707963f, 1e-5);
  EXPECT_NEAR(knob.m_value.GetValue(), 0.5f, 1e-5);
  EXPECT_EQ(recorder.values.size(), 1u);
  knob.OnMouseMove(5, 5);  // the centre: nothing changes
  EXPECT_NEAR(knob.GetAngle(), 1.5707963f, 1e-5);
  knob.OnMouseUp(5, 5);
  EXPECT_EQ(recorder.values.size(), 2u);  // press and move notify, release does not
  // Corner 0 lies at C - p - q; turned a quarter: p = (0, 5), q = (5, 0).
  EXPECT_NEAR(knob.GetCorner(0).x, 0, 1e-4);
  EXPECT_NEAR(knob.GetCorner(0).y, 0, 1e-4);

  // Setting the value turns the picture too: 1 gives the largest angle, pi.
  knob.m_value.SetValue(1, false);
  EXPECT_NEAR(knob.GetAngle(), 3.14159265f, 1e-5);

  CGLAnimatedStrip strip;
  strip.m_angleMax = 1;
  // Five 32 x 32 pictures lie in one 160 x 32 row, and the angle range 0..1 picks among them.
  strip.m_strip.SetPictureCount(5);
  strip.m_strip.SetSizes(160, 32, 32, 32);
  ASSERT_TRUE(strip.Create(0, 0, 10, 10, nullptr, -1, false));
  strip.SetAngle(0.63f);
  EXPECT_EQ(strip.m_strip.GetCurrentPicture(), 3);
}

}  // namespace
}  // namespace plivor
