// The track window element: the passive picture's canvas lent by name, a
// checked press that sends its command before it opens its menu, and a
// paint that draws nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "PictureSupport.h"
#include "elements/pictures/RQTrackwindow.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Surface.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;

class TrackWindow : public ::testing::Test {
 protected:
  TrackWindow() {
    // Commands and menus the element sends reach the lookup engine, which records them in calls.
    bridge.SetAppMaster(&engine);
    pictures.Add("Back", 30, 20, {gfx::rgb(1, 2, 3)});
    pictures.Add("Front", 30, 20, {gfx::rgb(4, 5, 6)});
    menu.buttonname = "MA_TRACK_KONTEXT";
    menu.AddSpecial("context01", "M_ANY");
    // The only menu description, registered under its own name with one special entry.
    descriptions.Add(&menu, "MA_TRACK_KONTEXT");
  }
  RQTrackwindow& Make(const std::string& menuName, bool load = true) {
    RQTransferbutton d;
    d.Buttonsubtyp = "TRACKWINDOW";
    d.buttonname = "MA_TRACKWINDOW";
    d.FunctionName = "Tracks";
    d.left = 10, d.top = 20, d.width = 300, d.height = 100;
    d.Passive = "Back";
    d.Active = "Front";
    d.state = "active";
    if (!menuName.empty()) d.AddSpecial("CONTEXTMENU", menuName);
    element = std::make_unique<RQTrackwindow>();
    // Pictures and descriptions come from the fixture; index 4 appears in sent commands as "#4".
    element->CreateElement(d, &pictures.list, &descriptions, nullptr, nullptr, nullptr, &bridge, 4);
    if (load) element->LoadGraphics(nullptr);
    // Drops whatever creation and loading sent, so each test sees only its own calls.
    engine.calls.clear();
    return *element;
  }

  test::LookupEngine engine;  // its menus write what they do among its calls
  RQInterface bridge;
  test::Pictures pictures;
  RQTransferbutton menu;
  KeyedList<RQTransferbutton*> descriptions;
  std::unique_ptr<RQTrackwindow> element;
};

TEST_F(TrackWindow, LendsOnlyItsLoadedPassivePicture) {
  RQTrackwindow& w = Make("");
  // Although the record says "active", the loaded element reports status 2.
  EXPECT_EQ(w.BStatus, 2);
  const int32_t passive = (*pictures.list.Find("Back"))->memdc;
  // Only the word passive, in any case, lends the memory DC of the "Back" picture; any other name,
  // even the picture's own, gives 0.
  for (const char* name : {"passive", "PASSIVE", "Passive"}) EXPECT_EQ(w.GetMemDC(name), passive);
  for (const char* name : {"active", "Back", ""}) EXPECT_EQ(w.GetMemDC(name), 0) << name;
  element->UnloadAll();
  EXPECT_EQ(element->GetMemDC("passive"), 0);
}

TEST_F(TrackWindow, ACheckedPressSendsItsCommandThenOpensTheMenu) {
  RQTrackwindow& w = Make("MA_TRACK_KONTEXT");
  EXPECT_FALSE(w.MAUSDOWNEVENT);
  EXPECT_TRUE(w.HasMenu(1));
  // A press at x 10 returns false and sends nothing; the press at 50,50 sends the command and then
  // shows the menu at -1,-1.
  EXPECT_FALSE(w.MausDownCheck(10, 50, 1, 0));
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(w.MausDownCheck(50, 50, 2, 0));
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"SendBefehl Tracks= MA_TRACKWINDOW#4 []",
                                                    "Menu MA_TRACK_KONTEXT shown at -1,-1"}));
  // Without a menu the press only sends; a menu name without a description
  // still makes an (empty) menu.
  RQTrackwindow& plain = Make("");
  // 309,119 is the last pixel inside 10+300 by 20+100 and still hits; the release at 310 does not.
  EXPECT_TRUE(plain.MausDownCheck(309, 119, 1, 0));
  EXPECT_EQ(engine.calls, std::vector<std::string>{"SendBefehl Tracks= MA_TRACKWINDOW#4 []"});
  EXPECT_TRUE(Make("NO_SUCH_MENU").HasMenu(1));
  EXPECT_TRUE(element->MausMoveCheck(11, 21));
  EXPECT_FALSE(element->MausUpCheck(310, 21));
}

TEST_F(TrackWindow, PaintingDrawsNothing) {
  RQTrackwindow& w = Make("");
  gfx::Surface canvas{400, 200, false};
  canvas.canvas().fill(gfx::rgb(9, 9, 9));
  w.SetLeinwand(&canvas);
  w.Paint();
  // All three sampled pixels keep the fill colour after Paint.
  for (int32_t x : {11, 100, 309}) EXPECT_EQ(canvas.canvas().pixel(x, 50), gfx::rgb(9, 9, 9));
}

}  // namespace
}  // namespace korvan
