// The skinned input box: its layout at the design size, one or two buttons,
// the answers with both typed texts and the focus between the fields.
#include <gtest/gtest.h>

#include <string>

#include "DialogSupport.h"
#include "dialogs/InputboxSkin.h"
#include "gfx/GuiApp.h"

namespace korvan {
namespace {

using InputBox = test::Acting<InputboxSkin>;

// The uint8_t cast keeps characters above 127 from reaching TypeChar as negative values.
void TypeInputs(InputboxSkin& d, const std::string& text) {
  for (char c : text) d.TypeChar(uint8_t(c));
}

TEST(InputboxSkin, LaysOutFourLinesTwoFieldsAndItsButtons) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  // The same layout is checked with two buttons and with one, the empty caption hiding the second.
  for (const std::string second : {"Cancel", ""}) {
    SCOPED_TRACE(second);
    InputBox box;
    box.dialog.InputBoxInit("");
    std::array<InputboxSkin::Control, 4> labels;
    std::array<InputboxSkin::Control, 2> fields, buttons;
    // The controls are read inside the run, while the dialog is laid out, before the first button
    // ends it.
    box.act = [&](InputboxSkin& d) {
      for (int n = 1; n <= 4; ++n) labels[size_t(n - 1)] = d.Label(n);
      for (int n = 1; n <= 2; ++n) {
        fields[size_t(n - 1)] = d.Field(n);
        buttons[size_t(n - 1)] = d.Button(n);
      }
      d.ClickButton(1);
    };
    std::string one = "a", two = "b";
    EXPECT_EQ(box.dialog.InputMessage("One", "Two", "", "Four", one, two, "OK", second), 1);
    // W = 402, L = 134, T = 130.
    const double lineCentres[] = {13.4, 33.5, 53.6, 93.8};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(labels[i].top + labels[i].height / 2, lineCentres[i], 0.5) << i;
    }
    // The third line is measured empty and placed at a tenth of W.
    EXPECT_EQ(labels[2].left, 40);
    EXPECT_EQ(labels[3].left, 40);
    const double fieldCentres[] = {73.7, 113.9};
    for (size_t i = 0; i < 2; ++i) {
      // The fields start at W/10 = 40.2 and span 0.8 × W = 321.6.
      EXPECT_DOUBLE_EQ(fields[i].left, 40.2);
      EXPECT_DOUBLE_EQ(fields[i].width, 321.6);
      EXPECT_DOUBLE_EQ(fields[i].top + fields[i].height / 2, fieldCentres[i]);
      // Both buttons sit at T = 130.
      EXPECT_EQ(buttons[i].top, 130);
    }
    EXPECT_EQ(fields[0].text, "a");
    if (second.empty()) {
      EXPECT_FALSE(buttons[1].visible);
      EXPECT_EQ(buttons[1].left, 0);
      // A single button is centred at W/2 = 201. A hidden second button keeps a left of 0.
      EXPECT_NEAR(buttons[0].left + buttons[0].width / 2, 201, 0.5);
    } else {
      EXPECT_TRUE(buttons[1].visible);
      // Two buttons are centred at 0.35 × W = 140.7 and 0.65 × W = 261.3.
      EXPECT_NEAR(buttons[0].left + buttons[0].width / 2, 140.7, 0.5);
      EXPECT_NEAR(buttons[1].left + buttons[1].width / 2, 261.3, 0.5);
    }
  }
}

TEST(InputboxSkin, AnswersWithBothTextsOrTheStoredOnes) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  struct Case {
    const char* what;
    std::function<void(InputboxSkin&)> act;
    int32_t result;
    const char* one;
    const char* two;
  };
  const Case cases[] = {
      {"Enter in the second field (Tab)",
       [](InputboxSkin& d) {
         TypeInputs(d, "1");
         // Tab (9) moves the focus to the second field. Enter (13) there then answers 2 with both
         // typed texts.
         d.KeyDown(9);
         EXPECT_EQ(d.Focus(), 2);
         TypeInputs(d, "2");
         d.KeyDown(13);
       },
       2, "a1", "b2"},
      {"a press on the second field, then the second button",
       [](InputboxSkin& d) {
         const InputboxSkin::Control f = d.Field(2);
         // A press 2 pixels inside the second field moves the focus there, so "x" is added to the
         // second text only.
         d.Press(float(f.left + 2), float(f.top + 2));
         TypeInputs(d, "x");
         d.ClickButton(2);
       },
       2, "a", "bx"},
      {"Esc after typing in both: the stored texts",
       [](InputboxSkin& d) {
         TypeInputs(d, "1");
         d.KeyDown(9);
         TypeInputs(d, "2");
         // Escape (27) answers 1 and hands back empty strings instead of the typed "a1" and "b2".
         d.KeyDown(27);
       },
       1, "", ""},
      {"the window closed", [](InputboxSkin& d) { d.CloseWindow(); }, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputBox box;
    box.dialog.InputBoxInit("");
    box.act = c.act;
    std::string one = "a", two = "b";
    // All captions are empty here, so only the answer and the two texts are checked.
    EXPECT_EQ(box.dialog.InputMessage("", "", "", "", one, two, "OK", "Cancel"), c.result);
    EXPECT_EQ(one, c.one);
    EXPECT_EQ(two, c.two);
  }
}

}  // namespace
}  // namespace korvan
