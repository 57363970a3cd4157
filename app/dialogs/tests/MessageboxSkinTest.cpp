// The skinned message box: its layout from the captions and texts, the
// check box, the answers of buttons and keys, the settings that set-up
// resets, the modal callback timer, the skin file's look and the facade.
// The user acts from the pump of the modal run.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dialogs/MessageboxSkin.h"
#include "foundation/forms/Forms.h"
#include "gfx/GuiApp.h"
#include "gfx/Text.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"
#include "zvac/ZvException.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;

constexpr int32_t kBoxW = MessageboxSkin::kOuterWidth - MessageboxSkin::kFrameWidth;
constexpr int32_t kBoxH = MessageboxSkin::kOuterHeight - MessageboxSkin::kFrameHeight;

int32_t TextWidth(const std::string& text, const gfx::Font& font) {
  const gfx::Rect r = gfx::measureText(text, gfx::Rect{0, 0, 4096, 4096}, font,
                                       gfx::TextFlag::NoPrefix | gfx::TextFlag::CalcRect);
  return r.right - r.left;
}

// A box whose run calls `act` once, from the first pass of its wait, and
// records what the run showed then.
struct Rig {
  std::function<void(MessageboxSkin&)> act;
  MessageboxSkin* seen = nullptr;
  std::array<MessageboxSkin::Control, 3> buttons;
  std::array<MessageboxSkin::Control, 2> labels;
  MessageboxSkin::Control check;
  bool tickedAtStart = false;
  gfx::Colour crossPixel = 0;
  MessageboxSkin box{[this] {
    platform::win::pumpOnce();
    if (!act) return;
    for (int32_t n = 1; n <= 3; ++n) buttons[size_t(n - 1)] = box.Button(n);
    labels = {box.Label(1), box.Label(2)};
    check = box.CheckPicture();
    tickedAtStart = box.Ticked();
    crossPixel = box.InnerPixel(int32_t(check.left) + 3, int32_t(check.top) + 3);
    const auto once = std::move(act);
    act = nullptr;
    once(box);
  }};

  Rig() { box.MeldungInit(""); }
  int32_t Run(const std::string& text, const std::string& b1, const std::string& b2,
              const std::string& b3, const std::string& checkText, bool& checked,
              std::function<void(MessageboxSkin&)> action) {
    act = std::move(action);
    return box.Meldung(text, b1, b2, b3, checkText, checked);
  }
};

void ClickOne(MessageboxSkin& b) { b.ClickButton(1); }

TEST(MessageboxSkin, ButtonsTakeTheWidestCaptionAndStandByTheCaptionsGiven) {
  ASSERT_TRUE(gfx::ensureGuiApplication());
  gfx::Font font;
  font.face = "ARIAL";
  font.pixelSize = 12;  // 8.8 points
  const int32_t normal = TextWidth(" Normal ", font);
  const std::string wide = "A caption much wider than the word Normal";
  const int32_t wideWidth = TextWidth(wide, font);
  ASSERT_GT(wideWidth, normal);
  struct Case {
    const char* what;
    std::string b1, b2, b3;
    int32_t widest;
    std::array<bool, 3> shown;
    std::array<double, 3> centres;  // 0: left edge 0
  };
  const Case cases[] = {
      {"no captions: one empty button", "", "", "", normal, {true, false, false}, {0.5, 0, 0}},
      {"narrow captions", "Yes", "No", "", normal, {true, true, false}, {0.35, 0.65, 0}},
      {"a third without a second",
       "Save",
       "",
       "Edit",
       normal,
       {true, true, true},
       {0.27, 0.5, 0.73}},
      {"a wide caption widens all",
       "OK",
       wide,
       "",
       wideWidth,
       {true, true, false},
       {0.35, 0.65, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    bool checked = false;
    EXPECT_EQ(rig.Run("Text", c.b1, c.b2, c.b3, "", checked, ClickOne), 1);
    const int32_t width = c.widest + 28;
    for (size_t i = 0; i < 3; ++i) {
      const MessageboxSkin::Control& b = rig.buttons[i];
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(b.visible, c.shown[i]);
      EXPECT_EQ(b.width, width);
      EXPECT_EQ(b.height, 26);
      EXPECT_EQ(b.top, 130);  // 75 above the window's lower edge
      // The third of three is placed as if four pixels narrower.
      const int32_t placed = i == 2 && c.shown[2] ? width - 4 : width;
      EXPECT_EQ(b.left, c.centres[i] == 0 ? 0 : CLng(c.centres[i] * kBoxW - placed / 2.0));
    }
    EXPECT_EQ(rig.buttons[1].text, c.b2);
  }
}

TEST(MessageboxSkin, TheCheckBoxStartsAsGivenTogglesAndPlacesTheMainText) {
  ASSERT_TRUE(gfx::ensureGuiApplication());
  {
    // Ticked at the start: the cross shows; one press clears it.
    Rig rig;
    bool checked = true;
    EXPECT_EQ(rig.Run("Sure?", "Yes", "No", "", "Ask again", checked,
                      [](MessageboxSkin& b) {
                        b.PressCheck();
                        b.ClickButton(2);
                      }),
              2);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(rig.tickedAtStart);
    EXPECT_EQ(rig.crossPixel, 0x000000u);
    const MessageboxSkin::Control& check = rig.check;
    EXPECT_TRUE(check.visible);
    EXPECT_EQ(check.left, CLng(0.05 * kBoxW));
    EXPECT_EQ(check.top, CLng(0.75 * kBoxH - 20));
    EXPECT_EQ(check.width, 20);
    // Its text right of it, the main text centred above it.
    const MessageboxSkin::Control& label = rig.labels[1];
    EXPECT_EQ(label.text, "Ask again");
    EXPECT_EQ(label.left, check.left + 30);
    // Centred on the box in whole pixels: an odd difference leaves half a pixel.
    EXPECT_NEAR(label.top, check.top - (20 - label.height) / 2, 0.5);
    const MessageboxSkin::Control& text = rig.labels[0];
    EXPECT_EQ(text.top, CLng((check.top - text.height) * 0.5));
    EXPECT_EQ(text.left, CLng((kBoxW - text.width) * 0.5));
  }
  {
    // Without a check text: no check box, the state comes back false, and
    // the main text is centred in the area above the buttons. A press on the
    // empty box ticks it.
    Rig rig;
    bool checked = true;
    rig.Run("Line one\r\nLine two", "OK", "", "", "", checked, ClickOne);
    EXPECT_FALSE(checked);
    EXPECT_FALSE(rig.check.visible);
    const MessageboxSkin::Control& text = rig.labels[0];
    EXPECT_GT(text.height, rig.labels[1].height);  // two lines
    EXPECT_EQ(text.top, CLng((kBoxH - 26 - text.height) * 0.5));
    checked = false;
    rig.Run("Tick?", "OK", "", "", "Tick", checked, [](MessageboxSkin& b) {
      const MessageboxSkin::Control check = b.CheckPicture();
      b.Form_MouseDown(2, 0, float(check.left + 5), float(check.top + 5));
      b.KeyDown(13);
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(rig.tickedAtStart);
  }
  {
    // A text wider than the window starts at its left edge.
    Rig rig;
    bool checked = false;
    rig.Run(std::string(200, 'W'), "OK", "", "", "", checked, ClickOne);
    EXPECT_EQ(rig.labels[0].left, 0);
  }
}

TEST(MessageboxSkin, ButtonsAndKeysEndTheRunWithTheirAnswer) {
  ASSERT_TRUE(gfx::ensureGuiApplication());
  struct Case {
    const char* what;
    std::function<void(MessageboxSkin&)> act;
    int32_t result;
  };
  const Case cases[] = {
      {"Enter", [](MessageboxSkin& b) { b.Form_KeyDown(13, 0); }, 1},
      {"Space", [](MessageboxSkin& b) { b.KeyDown(32); }, 1},
      {"Esc", [](MessageboxSkin& b) { b.KeyDown(27); }, 0},
      {"another key does nothing, then Esc",
       [](MessageboxSkin& b) {
         b.KeyDown('A');
         EXPECT_TRUE(b.Loaded());
         b.KeyDown(27);
       },
       0},
      {"a click on the third button",
       [](MessageboxSkin& b) {
         const MessageboxSkin::Control third = b.Button(3);
         b.Form_MouseDown(1, 0, float(third.left + 4), float(third.top + 4));
       },
       3},
      {"the window closed", [](MessageboxSkin& b) { b.CloseWindow(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    bool checked = false;
    EXPECT_EQ(rig.Run("Which?", "One", "Two", "Three", "", checked, c.act), c.result);
    EXPECT_FALSE(rig.box.Loaded());
  }
}

TEST(MessageboxSkin, SetUpResetsFontAndSizeAndTheSkinFileGivesTheLook) {
  ASSERT_TRUE(gfx::ensureGuiApplication());
  testsupport::TempDir dir("msgbox-skin");
  const std::string skin = dir.Folder() + "dialog.skn";
  testsupport::WriteFile(skin, "form.back=&H102030\r\nSkinButton.back=&H00FF00\r\nnonsense\r\n");
  Rig rig;
  rig.box.SetFontName("Serif");
  rig.box.SetLabelFontSize(20);
  rig.box.MeldungInit(skin);
  bool checked = false;
  gfx::Colour back = 0, face = 0;
  rig.Run("Look", "OK", "", "", "", checked, [&](MessageboxSkin& b) {
    back = b.InnerPixel(1, 1);
    const MessageboxSkin::Control button = b.Button(1);
    face = b.InnerPixel(int32_t(button.left) + 2, int32_t(button.top) + 2);
    b.ClickButton(1);
  });
  EXPECT_EQ(rig.labels[0].font.face, "ARIAL");
  EXPECT_EQ(rig.labels[0].font.pixelSize, 12);  // 8.8 points
  EXPECT_EQ(back, 0x102030u);
  EXPECT_EQ(face, 0x00FF00u);

  // After set-up the settings hold for the run: 12 points are 16 pixels.
  rig.box.MeldungInit(skin);
  rig.box.SetFontName("Serif");
  rig.box.SetLabelFontSize(12);
  rig.Run("Look", "OK", "", "", "", checked, ClickOne);
  EXPECT_EQ(rig.labels[0].font.face, "Serif");
  EXPECT_EQ(rig.labels[0].font.pixelSize, 16);
}

class Counter : public ModalTimerCallback {
 public:
  int calls = 0;
  void TimerCallbackEvent() override {
    ++calls;
    if (calls == 1) throw zvac::CZvMessageException("a failing callback is passed over");
  }
};

TEST(MessageboxSkin, TheCallbackObjectIsCalledOnlyWhileTheBoxWaits) {
  ASSERT_TRUE(gfx::ensureGuiApplication());
  const auto counter = std::make_shared<Counter>();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  RQMessagebox2* shown = nullptr;
  // The user answers once the callback ran twice (or the time is up).
  RQMessagebox2 facade([&] {
    platform::win::pumpOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (counter->calls >= 2 || std::chrono::steady_clock::now() > deadline)
      shown->Window()->ClickButton(1);
  });
  shown = &facade;
  facade.InitSkinMessagebox("");
  // None before a run.
  facade.Set_ModalTimer_CallBackObject(counter, 5);
  for (int i = 0; i < 20; ++i) platform::win::pumpOnce();
  EXPECT_EQ(counter->calls, 0);
  bool checked = false;
  EXPECT_EQ(facade.ShowSkinMessagebox("Wait", "Waiting", "OK", "", "", "", &checked), 1);
  EXPECT_GE(counter->calls, 2);
  const int after = counter->calls;
  for (int i = 0; i < 20; ++i) {
    platform::win::pumpOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(counter->calls, after);
  EXPECT_EQ(facade.Window()->Title(), "Wait");

  // The facade without its window does nothing.
  facade.UnloadAll();
  EXPECT_EQ(facade.Window(), nullptr);
  EXPECT_EQ(facade.ShowSkinMessagebox("Gone", "Gone", "OK", "", "", ""), 0);
}

}  // namespace
}  // namespace korvan
