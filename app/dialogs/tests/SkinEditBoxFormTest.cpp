// The skinned edit box: its layout at the design size, the buttons shown by
// the captions given, the answers with the typed text, and the font rules.
#include <gtest/gtest.h>

#include <string>

#include "DialogSupport.h"
#include "dialogs/SkinEditBoxForm.h"
#include "gfx/GuiApp.h"

namespace korvan {
namespace {

using EditBox = test::Acting<SkinEditBoxForm>;

// Types the text into the field.
void TypeInto(SkinEditBoxForm& d, const std::string& text) {
  // Each char goes through uint8_t, so bytes above 0x7F reach TypeChar as 128 to 255 rather than
  // as negative values.
  for (char c : text) d.TypeChar(uint8_t(c));
}

TEST(SkinEditBoxForm, LaysOutItsLinesFieldAndButtonsAtTheDesignSize) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  EditBox box;
  box.dialog.EditBoxInit("");
  std::string text = "proposal";
  SkinEditBoxForm::Control field, label1, label2;
  std::array<SkinEditBoxForm::Control, 3> buttons;
  // Reads the layout while the box is shown, then ends the run with the first button, so
  // EditMessage returns 1.
  box.act = [&](SkinEditBoxForm& d) {
    field = d.Field();
    label1 = d.Label(1);
    label2 = d.Label(2);
    for (int n = 1; n <= 3; ++n) buttons[size_t(n - 1)] = d.Button(n);
    d.ClickButton(1);
  };
  // The second line's text comes first.
  EXPECT_EQ(box.dialog.EditMessage("Second", text, "OK", "First", "", "Edit"), 1);
  // The first button without typing leaves the field's text as it came in.
  EXPECT_EQ(text, "proposal");
  // W = 422, L = 130, T = 125.
  EXPECT_DOUBLE_EQ(field.left, 31.65);
  EXPECT_DOUBLE_EQ(field.width, 337.6);
  EXPECT_DOUBLE_EQ(field.top + field.height / 2, 71.5);
  EXPECT_EQ(field.text, "proposal");
  EXPECT_EQ(label1.text, "First");
  // The lines' middles are at 0.1 × 130 = 13 and 0.25 × 130 = 32.5. The first line is centred 3
  // pixels left of W / 2 = 211.
  EXPECT_NEAR(label1.top + label1.height / 2, 13, 0.5);
  EXPECT_NEAR(label2.top + label2.height / 2, 32.5, 0.5);
  EXPECT_NEAR(label1.left + label1.width / 2, 211 - 3, 0.5);
  // An empty second caption with a third: three buttons, the middle empty.
  const double centres[] = {113.94, 211, 308.06};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(buttons[i].visible);
    EXPECT_EQ(buttons[i].top, 125);
    EXPECT_NEAR(buttons[i].left + buttons[i].width / 2, centres[i], 0.5);
  }
  EXPECT_EQ(buttons[1].text, "");

  // A second run with one caption: one centred button, the others hidden;
  // then two.
  for (const auto& [second, shown] : {std::pair<std::string, int>{"", 1}, {"Cancel", 2}}) {
    // Set-up runs again before each further run, as before every run in these tests.
    box.dialog.EditBoxInit("");
    box.act = [&](SkinEditBoxForm& d) {
      for (int n = 1; n <= 3; ++n) buttons[size_t(n - 1)] = d.Button(n);
      d.ClickButton(1);
    };
    box.dialog.EditMessage("", text, "OK", "", second, "");
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(buttons[size_t(n - 1)].visible, n <= shown) << n;
    // One button is centred at 0.5 × 422 = 211. With two, the first is at 0.35 × 422 = 147.7.
    EXPECT_NEAR(buttons[0].left + buttons[0].width / 2, shown == 1 ? 211 : 147.7, 0.5);
  }
}

TEST(SkinEditBoxForm, AnswersTheButtonOrKeyWithTheTypedTextOrTheStoredOne) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  struct Case {
    const char* what;
    std::function<void(SkinEditBoxForm&)> act;
    int32_t result;
    const char* text;
    const char* second = "";  // the second caption
  };
  const Case cases[] = {
      {"first button after typing",
       [](SkinEditBoxForm& d) {
         // Typed characters append to the stored "name": "xy", Backspace removes "y", and "z" then
         // gives "namexz".
         TypeInto(d, "xy");
         d.TypeChar(8);  // Backspace
         TypeInto(d, "z");
         d.ClickButton(1);
       },
       1, "namexz"},
      {"Enter with one button",
       [](SkinEditBoxForm& d) {
         TypeInto(d, "!");
         // Enter answers 2 and keeps the typed text, though only the first caption was given.
         d.KeyDown(13);
       },
       2, "name!"},
      {"Esc after typing: the stored text",
       [](SkinEditBoxForm& d) {
         TypeInto(d, "lost");
         // Esc answers 1, and the string comes back empty, not as "name" or "namelost".
         d.KeyDown(27);
       },
       1, ""},
      {"the window closed", [](SkinEditBoxForm& d) { d.CloseWindow(); }, 0, ""},
      {"a click on the second button",
       [](SkinEditBoxForm& d) {
         const SkinEditBoxForm::Control b = d.Button(2);
         // The second button shows only because this case passes "Other" as the second caption.
         // Clicking 3 pixels inside it answers 2 and leaves "name" unchanged.
         d.Form_MouseDown(1, 0, float(b.left + 3), float(b.top + 3));
       },
       2, "name", "Other"},
  };
  // Each case gets a fresh box and starts from "name". A closed window answers 0 and empties the
  // string.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditBox box;
    box.dialog.EditBoxInit("");
    box.act = c.act;
    std::string text = "name";
    EXPECT_EQ(box.dialog.EditMessage("", text, "OK", "", c.second, ""), c.result);
    EXPECT_EQ(text, c.text);
  }
}

TEST(SkinEditBoxForm, LabelsAndFieldTakeTheLabelSizeAndTheFaceSetAfterSetUp) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  EditBox box;
  SkinEditBoxForm::Control field, button;
  const auto look = [&](SkinEditBoxForm& d) {
    field = d.Field();
    button = d.Button(1);
    d.ClickButton(1);
  };
  std::string text;
  box.dialog.SetFontName("Serif");  // before set-up: no effect
  box.dialog.EditBoxInit("");
  box.act = look;
  box.dialog.EditMessage("", text, "OK", "", "", "");
  EXPECT_EQ(field.font.face, "ARIAL");
  EXPECT_EQ(field.font.pixelSize, 12);  // 8.8 points
  // After set-up, the face and the label size hold. 12 points become 16 pixels, the 4:3 ratio that
  // turns the default 8.8 points into 12 pixels.
  box.dialog.EditBoxInit("");
  box.dialog.SetFontName("Serif");
  box.dialog.SetLabelFontSize(12);
  box.act = look;
  box.dialog.EditMessage("", text, "OK", "", "", "");
  EXPECT_EQ(field.font.face, "Serif");
  EXPECT_EQ(field.font.pixelSize, 16);
  EXPECT_EQ(button.font.pixelSize, 12);  // the buttons keep 8.8 points
}

}  // namespace
}  // namespace korvan
