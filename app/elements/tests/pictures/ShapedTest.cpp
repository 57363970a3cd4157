// A shaped button on its own window: the mask file written at the first start
// and read at the next, a press inside the rectangle but outside the outline,
// and mask names that would leave the picture folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LookupEngine.h"
#include "elements/buttons/RQButton.h"
#include "elements/pictures/ShapeBox.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"
#include "testsupport/TempDir.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace fs = std::filesystem;

class Shaped : public ::testing::Test {
 protected:
  Shaped() {
    bridge.SetAppMaster(&engine);
    bridge.picPath = dir.Path() + "/";
    bridge.GrafikPath = dir.Path() + "/";
    // The passive picture: its left 20 columns are the transparency colour.
    auto canvas = std::make_unique<gfx::Canvas>(50, 30, gfx::rgb(255, 255, 255));
    canvas->fillRect(gfx::Rect::sized(0, 0, 20, 30), 0);
    pixels = canvas.get();
    handle = gfx::addMemoryCanvas(std::move(canvas));
    picture.name = "P";
    picture.SubTyp = "Bitmap";
    picture.width = 50;
    picture.height = 30;
    picture.loaded = 1;
    picture.memdc = handle;
    pictures.Add(&picture, "P");
  }
  ~Shaped() override { gfx::deleteMemoryCanvas(handle); }

  // A shaped button at (10, 20), 50 x 30, its passive picture from `path`.
  RQButton& Start(const std::string& path, const std::string& mask = "") {
    picture.Path = path;
    RQTransferbutton d;
    d.Buttonsubtyp = "BUTTON shaped";
    d.buttonname = "B_Round";
    d.FunctionName = "Round";
    d.left = 10, d.top = 20, d.width = 50, d.height = 30;
    d.Passive = "P";
    if (!mask.empty()) d.AddSpecial("Mask", mask);
    button = std::make_unique<RQButton>();
    button->CreateElement(d, &pictures, nullptr, nullptr, nullptr, nullptr, &bridge, &engine, 5);
    button->LoadGraphics(nullptr);
    engine.calls.clear();
    return *button;
  }
  std::optional<gfx::Region> Region() { return button->OwnWindow()->Surface().region(); }

  testsupport::TempDir dir{"shaped"};
  test::LookupEngine engine;
  RQInterface bridge;
  RQTransferBitmap picture;
  KeyedList<RQTransferBitmap*> pictures;
  gfx::Canvas* pixels = nullptr;
  int32_t handle = 0;
  std::unique_ptr<RQButton> button;
};

TEST_F(Shaped, TheFirstStartWritesTheMaskFileAndTheNextReadsIt) {
  Start("round.bmp");
  ASSERT_NE(button->OwnWindow(), nullptr);
  const fs::path mask = fs::path(dir.Path()) / "round.msk";
  EXPECT_TRUE(fs::exists(mask));
  ASSERT_TRUE(Region());
  EXPECT_FALSE(Region()->contains(5, 10));
  EXPECT_TRUE(Region()->contains(30, 10));

  // The picture changes; the second start takes the outline from the file.
  pixels->fill(gfx::rgb(255, 255, 255));
  Start("round.bmp");
  ASSERT_TRUE(Region());
  EXPECT_FALSE(Region()->contains(5, 10));
  // A name that is no .bmp gets its own mask file beside it.
  Start("round.png");
  EXPECT_TRUE(fs::exists(fs::path(dir.Path()) / "round.png.msk"));
}

TEST_F(Shaped, MaskNamesThatLeaveThePictureFolderGetNoMaskFile) {
  fs::create_directories(fs::path(dir.Path()) / "abs");
  const std::string absolute = dir.Path() + "/abs/round.bmp";
  for (const std::string path : {"../round.bmp", "sub/../../round.bmp", absolute.c_str()}) {
    Start(path);
    ASSERT_TRUE(Region()) << path;  // cut from the picture all the same
    EXPECT_FALSE(Region()->contains(5, 10)) << path;
  }
  EXPECT_FALSE(fs::exists(fs::path(dir.Path()).parent_path() / "round.msk"));
  EXPECT_FALSE(fs::exists(fs::path(dir.Path()) / "abs" / "round.msk"));
  // A brush picture takes its outline from the "Mask" special only.
  picture.SubTyp = "RGBBrush";
  Start("", "../outside");
  EXPECT_FALSE(Region());
}

TEST_F(Shaped, APressHitsOnlyWhereTheOwnWindowLiesUnderTheMouse) {
  RQButton& b = Start("round.bmp");
  b.Paint();
  EXPECT_TRUE(b.OwnWindow()->IsShown());
  // Clicks on the scene reach a shaped button only from its own window.
  engine.windowUnder = b.OwnWindow()->Handle();
  EXPECT_FALSE(b.MausDownCheck(40, 30, 1, 0));
  if (b.OwnWindow()->Handle() != 0) {
    EXPECT_TRUE(b.MausDownCheck(40, 30, 1, 0, true));
    EXPECT_EQ(engine.calls.size(), 1u);
  }
  // Inside the rectangle, outside the outline: the scene window is under it.
  engine.windowUnder = 4242;
  EXPECT_FALSE(b.MausDownCheck(15, 30, 1, 0, true));
  EXPECT_FALSE(b.MausMoveCheck(15, 30));
  b.ignoreFindWindowCheck = true;
  EXPECT_TRUE(b.MausMoveCheck(15, 30));
  b.UnloadAll();
}

}  // namespace
}  // namespace korvan
