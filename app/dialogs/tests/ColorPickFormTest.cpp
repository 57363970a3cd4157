// The skinned colour picker and the dialog facades: the palette's layout at
// the design size, the answers of the buttons and keys, a palette without
// boxes, and the facades' runs, also after their release.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DialogSupport.h"
#include "dialogs/ColorPickForm.h"
#include "dialogs/DialogFacades.h"
#include "gfx/GuiApp.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"

namespace korvan {
namespace {

using Picker = test::Acting<ColorPickForm>;

// A facade whose dialog the test acts in from the first pass of a run.
template <class Facade, class Dialog>
struct ActingFacade {
  // Set by the test before a run and used up by its first pump pass.
  std::function<void(Dialog&)> act;
  Facade facade{[this] {
    platform::win::pumpOnce();
    if (!act) return;
    // The action is moved out and act is reset before it runs. A moved-from std::function has no
    // defined state, and an action that pumps again would otherwise run a second time.
    const auto once = std::move(act);
    act = nullptr;
    // The action gets the facade's dialog, which the facade must already have created by the first
    // pump pass.
    once(*facade.Window());
  }};
};

TEST(ColorPickForm, LaysOutThePaletteInRowsWithTheButtonsBelow) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  Picker picker;
  ColorPickForm& d = picker.dialog;
  d.InitColorPick("", "ignored", "Cancel", "OK", 16, 8);
  EXPECT_EQ(d.OuterWidth(), 445);
  EXPECT_EQ(d.OuterHeight(), 230);  // room for three rows
  EXPECT_EQ(d.Title(), "");
  // 16 boxes at 8 per row give two rows.
  ASSERT_EQ(d.Boxes(), 16);
  EXPECT_EQ(d.Box(1).top, 20);
  // The row pitch is 50: box 9 starts the second row 50 below box 1's top of 20.
  EXPECT_EQ(d.Box(9).top, 70);
  EXPECT_EQ(d.Box(1).left, 30);
  // Box 8 ends the first row at 30 + 7 × 50 = 380. Box 16 ends the second row in the same column.
  EXPECT_EQ(d.Box(8).left, 380);
  EXPECT_EQ(d.Box(16).left, 380);
  EXPECT_EQ(d.Button(1).top, 147);
  EXPECT_EQ(d.Button(2).top, 147);
  // Three equal gaps around the two buttons.
  const double gap = d.Button(1).left;
  EXPECT_NEAR(d.Button(2).left - (d.Button(1).left + d.Button(1).width), gap, 1e-9);
  EXPECT_EQ(d.Selected(), 1);
  // The selection frame sits 2 pixels above and left of the selected box 1 at (30, 20).
  EXPECT_EQ(d.Frame().left, 28);
  EXPECT_EQ(d.Frame().top, 18);

  d.InitColorPick("", "", "Cancel", "OK", 10, 4);
  EXPECT_EQ(d.OuterWidth(), 283);  // widened to the buttons
  EXPECT_EQ(d.LeftMargin(), 49);
  EXPECT_EQ(d.OuterHeight(), 230);
  // 10 boxes at 4 per row put box 10 in the third row (20 + 2 × 50) and second column (49 + 50).
  EXPECT_EQ(d.Box(10).top, 120);
  EXPECT_EQ(d.Box(10).left, 49 + 50);

  // Fewer than one box, or fewer than one per row: no box, nothing divided.
  for (const auto& [n, x] : {std::pair{5, 0}, std::pair{5, -3}, std::pair{0, 4}}) {
    d.InitColorPick("", "", "Cancel", "OK", n, x);
    EXPECT_EQ(d.Boxes(), 0) << n << "/" << x;
    EXPECT_EQ(d.Selected(), 0);
    EXPECT_EQ(d.GetSelectedColor(), "");
  }
}

TEST(ColorPickForm, AnswersTheSelectedBoxOrZero) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  struct Case {
    const char* what;
    std::function<void(ColorPickForm&)> act;
    int32_t result;
  };
  // The first button is "Cancel" and answers 0. The second confirms the selected box, which is box
  // 1 before any click.
  const Case cases[] = {
      {"second button at once", [](ColorPickForm& d) { d.ClickButton(2); }, 1},
      {"box 5, second button",
       [](ColorPickForm& d) {
         d.ClickBox(5);
         d.ClickButton(2);
       },
       5},
      {"box 3, first button",
       [](ColorPickForm& d) {
         d.ClickBox(3);
         d.ClickButton(1);
       },
       0},
      {"a press on box 7, Enter",
       [](ColorPickForm& d) {
         // A press 5 pixels inside box 7 selects it, and Enter then confirms it like the second
         // button.
         d.Press(float(d.Box(7).left + 5), float(d.Box(7).top + 5));
         d.KeyDown(platform::win::vk::Return);
       },
       7},
      {"Escape", [](ColorPickForm& d) { d.KeyDown(platform::win::vk::Escape); }, 0},
      {"closed", [](ColorPickForm& d) { d.CloseWindow(); }, 0},
  };
  for (const Case& c : cases) {
    Picker picker;
    picker.dialog.InitColorPick("", "", "Cancel", "OK", 16, 8);
    picker.dialog.InitColors(5, "&HFF0000");
    picker.dialog.InitColors(99, "&HFF0000");  // no such box
    picker.act = c.act;
    EXPECT_EQ(picker.dialog.ColorPicker(), c.result) << c.what;
    // Every way out of a run leaves the picker unloaded.
    EXPECT_FALSE(picker.dialog.Loaded());
  }
  Picker picker;
  picker.dialog.InitColorPick("", "", "Cancel", "OK", 16, 8);
  picker.dialog.InitColors(5, "&HFF0000");
  picker.dialog.ClickBox(5);
  // Box 5 holds the colour given as "&HFF0000", answered in decimal. Box 6 had no colour set and
  // answers the value of 0xFFFFFF.
  EXPECT_EQ(picker.dialog.GetSelectedColor(), std::to_string(0xFF0000));
  picker.dialog.ClickBox(6);
  EXPECT_EQ(picker.dialog.GetSelectedColor(), std::to_string(0xFFFFFF));
}

TEST(DialogFacades, PassTheRunsOnAndAnswerZeroAfterTheirRelease) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  ActingFacade<RQColorPicker2, ColorPickForm> picker;
  // Init answers 0. The run afterwards answers the selected box, 1, through the second button.
  EXPECT_EQ(picker.facade.InitSkinColorpicker("", "Title", "Cancel", "OK", 16, 8), 0);
  picker.act = [](ColorPickForm& d) { d.ClickButton(2); };
  EXPECT_EQ(picker.facade.ShowSkinColorpicker(), 1);
  picker.facade.UnloadAll();
  // Once released, the facade answers 0 without a run.
  EXPECT_EQ(picker.facade.ShowSkinColorpicker(), 0);

  ActingFacade<RQSkinEditBox2, SkinEditBoxForm> edit;
  edit.facade.InitSkinEditBox("");
  std::string text = "kept before";
  edit.act = [](SkinEditBoxForm& d) { d.KeyDown(platform::win::vk::Escape); };
  // Escape answers 1 and empties the text it was given.
  EXPECT_EQ(edit.facade.ShowSkinEditBox("Title", "Name?", text, "OK", "", "Cancel", ""), 1);
  EXPECT_EQ(text, "");
  edit.facade.UnloadAll();
  text = "untouched";
  EXPECT_EQ(edit.facade.ShowSkinEditBox("Title", "Name?", text, "OK", "", "Cancel", ""), 0);
  // After the release the text is left as it was.
  EXPECT_EQ(text, "untouched");

  ActingFacade<RQInputBox2, InputboxSkin> input;
  input.facade.InitSkinInputbox("");
  std::string first = "one", second = "two";
  input.act = [](InputboxSkin& d) {
    d.TypeChar('!');
    d.ClickButton(2);
  };
  // The typed '!' goes to the first field, which has the focus. The second button answers 2 and
  // writes both texts back.
  EXPECT_EQ(
      input.facade.ShowSkinInputbox("Title", "a", "b", "c", "d", first, second, "OK", "Cancel"), 2);
  EXPECT_EQ(first, "one!");
  EXPECT_EQ(second, "two");
  input.facade.UnloadAll();
  first = "x";
  EXPECT_EQ(
      input.facade.ShowSkinInputbox("Title", "a", "b", "c", "d", first, second, "OK", "Cancel"), 0);
  EXPECT_EQ(first, "x");
}

}  // namespace
}  // namespace korvan
