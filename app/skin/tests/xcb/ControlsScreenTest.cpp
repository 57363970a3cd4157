// The skinned controls as the real engine builds and shows them on a test
// skin of one colour per state and frame: a toggle button, a caption, a
// scroller, a knob and an image on a grey panel, probed on the X screen; a
// click turns the button active, and a press on a button with a context
// menu opens it as a skinned window whose pick reaches the application. Leaves screenshots.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "FixtureSkinSupport.h"
#include "SkinScreenSupport.h"
#include "elements/buttons/RQTurnButton.h"
#include "elements/lists/ContextMenuForms.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Message.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;
using fixture::Colour;
using fixture::Element;
using skingen::PictureSpec;

// kGrey is the colour T_BACK fills the whole 400 x 300 scene with, so any point outside the other
// controls, such as (250, 250), shows it.
constexpr gfx::Colour kGrey = gfx::rgb(0x40, 0x40, 0x40);
// The skin writes colours blue first, as &H BBGGRR: C_Red "&H0000FF" shows as kRed, C_DarkGreen
// "&H008000" as rgb(0, 0x80, 0), and contextBgColor "&HFFFF00" as kCyan.
constexpr gfx::Colour kRed = gfx::rgb(255, 0, 0), kGreen = gfx::rgb(0, 255, 0),
                      kBlue = gfx::rgb(0, 0, 255), kYellow = gfx::rgb(255, 255, 0),
                      kWhite = gfx::rgb(255, 255, 255), kBlack = 0, kCyan = gfx::rgb(0, 255, 255),
                      kMagenta = gfx::rgb(255, 0, 255);

// A file picture of one colour, or of frames stacked top to bottom.
PictureSpec Frames(const std::string& name, const std::string& file, skingen::Rect at,
                   std::vector<QColor> frames, const std::string& subtyp = "") {
  return PictureSpec{"BITMAP",
                     name,
                     subtyp,
                     file,
                     at,
                     [frames](QPainter& p, const QRect& r) {
                       const int n = int(frames.size());
                       for (int k = 0; k < n; ++k) {
                         // Frame k covers rows top + k·h/n up to top + (k+1)·h/n, so the frames
                         // leave no gap and integer division spreads any remainder: the knob's 160
                         // rows in 4 frames give red 0–39, green 40–79, blue 80–119 and white
                         // 120–159.
                         const int y0 = r.top() + k * r.height() / n;
                         const int y1 = r.top() + (k + 1) * r.height() / n;
                         p.fillRect(QRect(r.left(), y0, r.width(), y1 - y0), frames[size_t(k)]);
                       }
                     },
                     {}};
}

skingen::SkinSpec ControlsSkin() {
  skingen::SkinSpec skin;
  skin.databaseName = "Controls skin";
  skin.baseName = "controls";
  skin.title = "Controls";
  skin.application = {{"BPM", "120"}};
  // The second test reads the menu's frame pixel as black, the fore colour, and a row pixel as
  // cyan, the back colour.
  skin.specials = {{"contextBgColor", "&HFFFF00"}, {"contextForeColor", "&H000000"}};
  skin.texts = {{"T_CAP", "Caption", ""}, {"K_ONE", "One", ""}, {"K_TWO", "Two", ""}};
  skingen::SceneSpec s;
  s.name = "T";
  s.file = "t.xml";
  s.window = {0, 0, 400, 300};
  s.defaultSubtyp = "Bitmap";
  s.defaultText = {
      {"FONT", "DejaVu Sans"}, {"SIZE", "14"}, {"COLOR", "&HFFFFFF"}, {"ALIGNMENT", "left"}};
  s.pictures = {
      Colour("C_Grey", "&H404040"),
      Colour("C_Red", "&H0000FF"),
      Colour("C_DarkRed", "&H000080"),
      Colour("C_Green", "&H00FF00"),
      Colour("C_DarkGreen", "&H008000"),
      PictureSpec{"BITMAP", "C_Caption", "RGBBrush", "&H000000", {}, {}, {{"TEXT", "T_CAP"}}},
      Frames("C_Track", "parts.bmp", {0, 0, 220, 20}, {QColor(0, 0, 255)}),
      Frames("C_Head", "parts.bmp", {0, 20, 20, 20}, {QColor(255, 255, 0)}),
      Frames("C_Knob", "knob.bmp", {0, 0, 40, 160},
             {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 255)},
             "MultiBitmap")};
  // After a click the pointer still rests on the button, so the first test accepts either ACTIVE
  // (green) or ACTIVEROLLOVER (dark green).
  const skingen::Attributes toggle = {{"PASSIVE", "C_Red"},
                                      {"PASSIVEROLLOVER", "C_DarkRed"},
                                      {"ACTIVE", "C_Green"},
                                      {"ACTIVEROLLOVER", "C_DarkGreen"}};
  skingen::ElementSpec back = Element("T_BACK", "BUTTON notouch", {0, 0, 400, 300}, "first");
  back.group = "BUTTON";
  back.source = {{"PASSIVE", "C_Grey"}};
  skingen::ElementSpec button = Element("T_BUTTON", "BUTTON on off nofade", {10, 10, 60, 30});
  button.group = "BUTTON";
  button.source = toggle;
  button.function = {{"FUNCTIONNAME", "Toggle"}};
  skingen::ElementSpec menuButton =
      Element("T_MENUBUTTON", "BUTTON nofade", {100, 10, 60, 30}, "", {});
  menuButton.group = "BUTTON";
  menuButton.source = toggle;
  menuButton.function = {{"FUNCTIONNAME", "Menu"}};
  // ContextStartX 0 and ContextStartY 40 place the menu relative to the scene's origin; the second
  // test checks this against the background's and the scene's offsets.
  menuButton.specials = {
      {"CONTEXTMENU", "T_MENU"}, {"ContextStartX", "0"}, {"ContextStartY", "40"}};
  // The RGBBrush of "&H000000" gives the caption a black ground, and T_CAP's text "Caption" is
  // drawn over it in the scene's default white font, aligned left.
  skingen::ElementSpec caption =
      Element("T_CAPTION", "BUTTON notouch", {10, 60, 200, 30}, "second");
  caption.group = "BUTTON";
  caption.source = {{"PASSIVE", "C_Caption"}};
  skingen::ElementSpec scroller = Element("T_SCROLL", "scroller", {10, 100, 220, 20}, "second");
  scroller.group = "SCROLLER";
  scroller.source = {{"SCROLLERBACKGROUND", "C_Track"}, {"SCROLLERHEAD", "C_Head"}};
  scroller.function = {{"FUNCTIONNAME", "Scroll"}};
  // Value 500 lies halfway between MIN 0 and MAX 1000, and the first test expects the 20-pixel
  // head over x 120, the middle of the track: 10 + 220 / 2.
  scroller.values = {{"ORIENTATION", "horizontal"},
                     {"MIN", "0"},
                     {"MAX", "1000"},
                     {"MED", "500"},
                     {"STARTWERT", "500"},
                     {"POINTERWIDTH", "20"},
                     {"POINTERHEIGHT", "20"},
                     {"SCROLLHEADMINSIZE", "20"}};
  skingen::ElementSpec knob = Element("T_KNOB", "TURNER", {300, 10, 40, 40}, "second");
  knob.group = "MULTIBITMAP";
  knob.source = {{"PASSIVE", "C_Knob"}};
  knob.function = {{"FUNCTIONNAME", "Knob"}};
  // The four PHASES match the four frames of C_Knob: STARTWERT 0 shows frame 0 (red), and 1000
  // promille shows the last frame (white).
  knob.values = {{"PHASES", "4"}, {"MIN", "0"}, {"MAX", "100"}, {"MED", "50"}, {"STARTWERT", "0"}};
  skingen::ElementSpec image = Element("T_IMAGE", "IMAGE", {300, 100, 60, 40}, "second");
  image.specials = {{"BGCOLOR", "&HFF00FF"}};
  // context01 and context02 give the rows the texts One and Two; the menu test picks the second
  // row, so K_TWO reaches the application.
  skingen::ElementSpec menu = Element("T_MENU", "CONTEXTMENU", {0, 0, 10, 10});
  menu.specials = {{"context01", "K_ONE"}, {"context02", "K_TWO"}};
  s.elements = {back, button, menuButton, caption, scroller, knob, image, menu};
  skin.scenes.push_back(std::move(s));
  return skin;
}

class ControlsScreen : public SkinScreen {
 protected:
  ControlsScreen() { Show(ControlsSkin()); }
  // Sends the button's down and then its up message to the scene window at (x, y) in the scene's
  // coordinates, which are the same as the element rectangles in the skin.
  void Click(int16_t down, int16_t up, int32_t x, int32_t y) {
    win::sendMouse(Scene().Window().handle(), uint32_t(down), float(x), float(y));
    win::sendMouse(Scene().Window().handle(), uint32_t(up), float(x), float(y));
  }
  // What reached the application, without the background window's events.
  std::vector<std::string> Commands() const { return Taken("RQBefehl"); }
};

TEST_F(ControlsScreen, EachControlShowsItsColourAndAClickTurnsTheButtonActive) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  ASSERT_TRUE(Scene().Visible());
  std::unique_ptr<gfx::Canvas> screen = Grab("controls-scene.png");
  ASSERT_NE(screen, nullptr);
  struct Probe {
    const char* what;
    int32_t x, y;
    gfx::Colour colour;
  };
  // Each probe lies inside one control: (40, 25) is the centre of the button at {10, 10, 60, 30},
  // (320, 30) the centre of the knob, (330, 120) the centre of the image, and (205, 75) is inside
  // the caption's 10..210 span but right of its text.
  const Probe probes[] = {
      {"panel", 250, 250, kGrey},
      {"button, passive", 40, 25, kRed},
      {"caption's ground", 205, 75, kBlack},
      {"scroller's track", 15, 110, kBlue},
      {"scroller's head at 500", 10 + 110, 110, kYellow},
      {"knob at 0: frame 0", 320, 30, kRed},
      {"image's colour", 330, 120, kMagenta},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(*screen, p.x, p.y), p.colour) << p.what;
  // The caption is drawn at the left in white.
  int32_t white = 0;
  // Counts white pixels on the caption's middle row across its left 100 pixels; a single one shows
  // that the text was drawn.
  for (int32_t x = 10; x < 110; ++x) white += At(*screen, x, 75) == kWhite;
  EXPECT_GT(white, 0);

  // The knob is moved from code rather than by the pointer, and only the button's Toggle command
  // is expected below; the command names the element with its index after '#'.
  Click(win::msg::LButtonDown, win::msg::LButtonUp, 40, 25);
  auto* knob = dynamic_cast<RQTurnButton*>(engine.ElementAt(engine.Index("T_KNOB")));
  ASSERT_NE(knob, nullptr);
  // 1000 promille is the top of the knob's range, which selects its last frame.
  knob->SetScrollerByPromille(1000, true);
  screen = Grab("controls-clicked.png");
  ASSERT_NE(screen, nullptr);
  const gfx::Colour button = At(*screen, 40, 25);
  EXPECT_TRUE(button == kGreen || button == gfx::rgb(0, 0x80, 0)) << std::hex << button;
  EXPECT_EQ(At(*screen, 320, 30), kWhite);  // the knob's last frame
  EXPECT_EQ(Commands(), std::vector<std::string>{"RQBefehl Toggle= T_BUTTON#" +
                                                 std::to_string(engine.Index("T_BUTTON"))});
}

TEST_F(ControlsScreen, ARightClickOpensTheSkinnedMenuAndThePickReachesTheApplication) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  std::vector<gfx::Colour> seen;
  int32_t menuX = 0, menuY = 0, shown = 0;
  // Replaces the engine's menu-form factory, so the test acts while the popup is shown: it grabs
  // the screen, records the popup's position and two pixels, and then clicks the second row.
  engine.contextFormMaker = [&](ContextFormKind kind) -> std::unique_ptr<ContextMenuForm> {
    // The callback is built before the form exists, so it reaches the form through this shared
    // cell, which is filled once the form has been made.
    auto self = std::make_shared<ContextMenuForm*>(nullptr);
    auto form = std::make_unique<ContextPopupMenu>(kind == ContextFormKind::Skinned, [&, self] {
      ContextPopupWindow& popup = *(*self)->Popup();
      // Once only: a pick that went astray ends the menu.
      if (shown++ > 0) return popup.Close(-1);
      EXPECT_TRUE(popup.Surface().waitExposed());
      const std::unique_ptr<gfx::Canvas> screen = Grab("controls-context-menu.png");
      const gfx::Rect r = win::Window::fromHandle(popup.Handle())->screenRect();
      menuX = r.left;
      menuY = r.top;
      // The first pixel is the popup's top-left corner, its frame; the second is two pixels in
      // from the right edge, one pixel below the top of row 1, inside that row's back colour.
      seen = {screen->pixel(r.left, r.top),
              screen->pixel(r.right - 2, r.top + popup.RowTop(1) + 1)};
      // RowTop(1) + 2 is just inside the second row, K_TWO, and x 4 is near the left edge, inside
      // the row.
      const float y = float(popup.RowTop(1) + 2);
      win::sendMouse(popup.Handle(), win::msg::LButtonDown, 4, y);
      win::sendMouse(popup.Handle(), win::msg::LButtonUp, 4, y);
    });
    *self = form.get();
    return form;
  };
  // A right press and release at (130, 25), the centre of the menu button at {100, 10, 60, 30}.
  Click(win::msg::RButtonDown, win::msg::RButtonUp, 130, 25);
  // Frame in the fore colour, a row in the back colour.
  EXPECT_EQ(seen, (std::vector<gfx::Colour>{kBlack, kCyan}));
  // At the menu's start in the scene, over the background.
  RQInterface& bridge = *engine.m_interfaceObject;
  // The popup's screen position is the background's offset plus the scene's offset plus
  // ContextStartX 0, and on the vertical axis plus ContextStartY 40.
  EXPECT_EQ(menuX, bridge.GetSceneLeft("") + bridge.GetSceneLeft("T"));
  EXPECT_EQ(menuY, bridge.GetSceneTop("") + bridge.GetSceneTop("T") + 40);
  const std::string menu = "T_MENU#" + std::to_string(engine.Index("T_MENU"));
  // The press first sends the button's Menu command; the pick then arrives as Kontextmenu with the
  // row's text key, followed by the menu's name and index.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"RQBefehl Menu= T_MENUBUTTON#" +
                                                      std::to_string(engine.Index("T_MENUBUTTON")),
                                                  "RQBefehl Kontextmenu=K_TWO " + menu}));
}

}  // namespace
}  // namespace korvan::test
