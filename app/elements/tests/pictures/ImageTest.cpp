// The image element: its background colour text, when it shows its form,
// the command of the loud state setter, drops, and a picture stretched over
// the form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/pictures/RQImage.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "testsupport/FakeSkinEngine.h"
#include "testsupport/TempDir.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

class Image : public ::testing::Test {
 protected:
  // Registers scene "MAIN" before any image is made. Drop events go to the sink, while commands
  // are logged by the engine.
  Image() {
    engine.scenes = {{"MAIN", 1}};
    bridge.SetAppMaster(&engine);
    bridge.ComObject = &sink;
  }
  // An image "I_Back" at (10, 20), 40 x 30, index 5.
  RQImage& Make(const std::string& state = "", const Specials& specials = {}) {
    RQTransferbutton d;
    d.Buttonsubtyp = "IMAGE";
    d.buttonname = "I_Back";
    d.scene = "MAIN";
    d.FunctionName = "Show";
    d.FunctionValue = "7";
    d.left = 10, d.top = 20, d.width = 40, d.height = 30;
    d.state = state;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    // Each call replaces the previous image, so one fixture can build several in turn.
    image = std::make_unique<RQImage>();
    image->CreateElement(d, nullptr, nullptr, nullptr, nullptr, &tool, &bridge, 5);
    return *image;
  }
  // Copies the log, then clears it, so each check sees only calls made since the last one.
  Log Calls() {
    Log calls = engine.calls;
    engine.calls.clear();
    return calls;
  }
  // For the 40 x 30 form, this samples pixel (20, 15).
  platform::gfx::Colour Middle() const {
    const auto& drawing = image->Form()->Drawing();
    return drawing.pixel(drawing.width() / 2, drawing.height() / 2);
  }

  testsupport::FakeSkinEngine engine;
  testsupport::RecordingSink sink;
  RQInterface bridge;
  RQToolBox2 tool;
  std::unique_ptr<RQImage> image;
};

TEST_F(Image, TheBackgroundColourIsTheLastAmpersandHSpecial) {
  struct Case {
    Specials specials;
    platform::gfx::Colour colour;
    const char* first;
  };
  // The colour comes from the last special whose value starts with "&H" in any case.
  // GetSpecialValue returns the first value as written. "FF" without the prefix stores its text
  // but leaves black. A later unprefixed value keeps the earlier "&HFF" colour.
  for (const Case& c :
       {Case{{}, 0, ""}, Case{{{"BGCOLOR", "&HFF"}}, 0x0000FF, "&HFF"},
        Case{{{"bgcolor", "FF"}}, 0, "FF"},
        Case{{{"BGCOLOR", "&HFF0000"}, {"BGCOLOR", "&h00FF00"}}, 0x00FF00, "&HFF0000"},
        Case{{{"BGCOLOR", "&HFF"}, {"BGCOLOR", "0000FF"}}, 0x0000FF, "&HFF"}}) {
    SCOPED_TRACE(c.first);
    RQImage& i = Make("", c.specials);
    EXPECT_EQ(i.Form()->BackColour(), c.colour);
    EXPECT_EQ(i.GetSpecialValue("BGColor"), c.first);
    EXPECT_EQ(Middle(), c.colour);
  }
  // Later texts: any number goes, anything else leaves the colour.
  RQImage& i = Make();
  // "green" is not a number, so the colour stays green from the previous call. Plain decimal 255
  // is taken as 0x0000FF.
  i.ImageSetBGColor("&H00FF00");
  i.ImageSetBGColor("green");
  EXPECT_EQ(i.Form()->BackColour(), 0x00FF00u);
  i.ImageSetBGColor("255");
  EXPECT_EQ(i.Form()->BackColour(), 0x0000FFu);
}

TEST_F(Image, OnlyStateZeroShowsTheFormAndFourHidesIt) {
  struct Case {
    const char* word;
    bool afterPaint, afterVisible;
  };
  // A blank state shows on Paint. "Active" and "PassiveRollover" stay hidden until state 0.
  // "Invisible" ignores Paint but shows on SetElementVisible(true).
  for (const Case& c : {Case{"", true, true}, Case{"Active", false, false},
                        Case{"PassiveRollover", false, false}, Case{"Invisible", false, true}}) {
    SCOPED_TRACE(c.word);
    RQImage& i = Make(c.word);
    EXPECT_FALSE(i.Form()->IsShown());
    i.Paint();
    EXPECT_EQ(i.Form()->IsShown(), c.afterPaint);
    i.SetElementVisible(true);
    EXPECT_EQ(i.Form()->IsShown(), c.afterVisible);
    i.SetElementState(0, false);
    EXPECT_TRUE(i.Form()->IsShown());
    // Hiding also forces BStatus to 4.
    i.SetElementVisible(false);
    EXPECT_EQ(i.BStatus, 4);
    EXPECT_FALSE(i.Form()->IsShown());
  }
}

TEST_F(Image, TheLoudSetterSendsOnlyWhenItChangesOrIsForced) {
  RQImage& i = Make();
  Calls();
  // State is already 0 and the call is not forced, so nothing is sent. The next call is forced,
  // and the third changes the state, so each sends the command built as FunctionName=FunctionValue
  // name#index.
  i.SetElementStateLoud(0, false);
  EXPECT_EQ(Calls(), Log{});
  i.SetElementStateLoud(0, true);
  i.SetElementStateLoud(4, false);
  const std::string command = "SendBefehl Show=7 I_Back#5 []";
  EXPECT_EQ(Calls(), (Log{command, command}));
  EXPECT_EQ(i.BStatus, 4);
}

TEST_F(Image, NoMouseMemberTakesAClickAndDropsPassOnlyWhenActive) {
  RQImage& i = Make();
  i.Paint();
  EXPECT_FALSE(i.ActiveElement);
  EXPECT_FALSE(i.MausDownCheck(20, 30, 1, 0));
  EXPECT_FALSE(i.MausUpCheck(20, 30));
  // This drop comes before ActivateDragDrop, so the sink must stay empty.
  i.Form()->Form_OLEDragDrop(std::string("file"), 1, 1, 0, 3.0f, 4.0f);
  EXPECT_EQ(sink.calls, Log{});
  i.ActivateDragDrop(true);
  i.Form()->Form_OLEDragDrop(std::string("file"), 1, 1, 0, 3.0f, 4.0f);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("Universalereignis OLEDragDrop", 0), 0u) << sink.calls[0];
}

TEST_F(Image, APictureShowsStretchedAndABadFileKeepsIt) {
  testsupport::TempDir dir;
  // Left half red, right half blue, 4 x 2 pixels.
  platform::gfx::Canvas picture(4, 2, platform::gfx::rgb(255, 0, 0));
  picture.fillRect(platform::gfx::Rect::sized(2, 0, 2, 2), platform::gfx::rgb(0, 0, 255));
  const std::string path = dir.Path() + "/pic.png";
  ASSERT_TRUE(picture.savePng(path));
  RQImage& i = Make("", {{"BGCOLOR", "&H00FF00"}});
  i.Load_Picture(path);
  ASSERT_TRUE(i.Form()->HasPicture());
  const auto& drawing = i.Form()->Drawing();
  EXPECT_EQ(drawing.pixel(5, 15), platform::gfx::rgb(255, 0, 0));
  EXPECT_EQ(drawing.pixel(34, 15), platform::gfx::rgb(0, 0, 255));
  // A single-line border frames the picture.
  EXPECT_EQ(drawing.pixel(39, 29), drawing.pixel(0, 0));
  EXPECT_NE(drawing.pixel(39, 29), platform::gfx::rgb(0, 0, 255));
  // A file that cannot be loaded leaves the drawn picture in place.
  i.Load_Picture(dir.Path() + "/missing.bmp");
  EXPECT_EQ(drawing.pixel(34, 15), platform::gfx::rgb(0, 0, 255));
}

}  // namespace
}  // namespace korvan
