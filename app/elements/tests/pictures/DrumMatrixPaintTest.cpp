// What the step matrix draws, probed pixel by pixel on an offscreen canvas:
// the cell pictures by state, the overlay pictures at their offsets, the
// playhead on the lit cells of its column, one picture spanning an
// "INTEGRAL" grid; and a PNG of a grid with notes and the playhead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "PictureSupport.h"
#include "elements/pictures/RQDrumMatrix.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "testsupport/ManualClock.h"
#include "testsupport/Screen.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;

constexpr gfx::Colour kWhite = gfx::rgb(255, 255, 255);
constexpr gfx::Colour kDark = gfx::rgb(150, 150, 150);       // Passive
constexpr gfx::Colour kLit = gfx::rgb(200, 30, 30);          // Active
constexpr gfx::Colour kPlaying = gfx::rgb(250, 220, 40);     // PassiveRollover
constexpr gfx::Colour kNeverDrawn = gfx::rgb(1, 2, 3);       // ActiveRollover, the *Passive
constexpr gfx::Colour kAccent = gfx::rgb(30, 30, 220);       // accentActive
constexpr gfx::Colour kAccentPlay = gfx::rgb(40, 220, 220);  // accentPassiveRollover
constexpr gfx::Colour kEnd = gfx::rgb(30, 180, 30);          // connectActive
constexpr gfx::Colour kEndPlay = gfx::rgb(10, 90, 10);       // connectPassiveRollover
constexpr gfx::Colour kUp = gfx::rgb(220, 30, 220);          // slideupActive
constexpr gfx::Colour kUpPlay = gfx::rgb(110, 20, 110);      // slideupPassiveRollover
constexpr gfx::Colour kDown = gfx::rgb(250, 140, 0);         // slidedownActive
constexpr gfx::Colour kDownPlay = gfx::rgb(120, 70, 0);      // slidedownPassiveRollover

using PaintSpecials = std::vector<std::pair<std::string, std::string>>;

class StepMatrixPaint : public ::testing::Test {
 protected:
  StepMatrixPaint() {
    bridge.SetAppMaster(&engine);
    canvas.canvas().fill(kWhite);
    // Cell pictures the size of a cell (40 x 20), overlays 6 x 6.
    const std::pair<const char*, gfx::Colour> cells[] = {
        {"P", kDark}, {"A", kLit}, {"PR", kPlaying}, {"AR", kNeverDrawn}};
    for (const auto& [name, colour] : cells) pictures.Add(name, 40, 20, {colour});
    const std::pair<const char*, gfx::Colour> overlays[] = {
        {"acc", kAccent},      {"accPlay", kAccentPlay}, {"end", kEnd},   {"endPlay", kEndPlay},
        {"up", kUp},           {"upPlay", kUpPlay},      {"down", kDown}, {"downPlay", kDownPlay},
        {"never", kNeverDrawn}};
    for (const auto& [name, colour] : overlays) pictures.Add(name, 6, 6, {colour});
  }
  // A grid at (10, 10) of 4 x 3 cells of 40 x 20 with every overlay picture;
  // the engine scales the offsets to 8/10: accent at the cell's top left,
  // connect top right, slide up bottom left, slide down bottom right.
  RQDrumMatrix& Make(PaintSpecials features) {
    RQTransferbutton d;
    d.Buttonsubtyp = "DRUMMATRIX";
    d.buttonname = "DM_Paint";
    d.left = 10, d.top = 10, d.width = 160, d.height = 60;
    d.Passive = "P", d.Active = "A", d.PassiveRollover = "PR", d.ActiveRollover = "AR";
    PaintSpecials specials = {{"Elements_X", "4"},
                              {"Elements_Y", "3"},
                              {"accentActive", "acc"},
                              {"accentPassiveRollover", "accPlay"},
                              {"accentPassive", "never"},
                              {"connectActive", "end"},
                              {"connectPassiveRollover", "endPlay"},
                              {"connectPassive", "never"},
                              {"ConnectLeft", "40"},
                              {"slideupActive", "up"},
                              {"slideupPassiveRollover", "upPlay"},
                              {"slideupPassive", "never"},
                              {"SlideUpTop", "15"},
                              {"slidedownActive", "down"},
                              {"slidedownPassiveRollover", "downPlay"},
                              {"slidedownPassive", "never"},
                              {"SlideDownLeft", "40"},
                              {"SlideDownTop", "15"}};
    specials.insert(specials.end(), features.begin(), features.end());
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    matrix = std::make_unique<RQDrumMatrix>();
    matrix->CreateElement(d, &pictures.list, nullptr, nullptr, 0, &bridge, 1, &drags);
    matrix->SetLeinwand(&canvas);
    matrix->Paint();
    return *matrix;
  }
  // What cell (x, y) shows: its body, then its four overlay corners.
  struct Shown {
    gfx::Colour body, accent, connect, slideUp, slideDown;
    bool operator==(const Shown&) const = default;
  };
  Shown At(int32_t x, int32_t y) {
    const int32_t left = 10 + (x - 1) * 40, top = 10 + (y - 1) * 20;
    const auto px = [&](int32_t dx, int32_t dy) {
      return canvas.canvas().pixel(left + dx, top + dy);
    };
    return {px(20, 10), px(2, 2), px(34, 2), px(2, 14), px(34, 14)};
  }
  static Shown Plain(gfx::Colour body) { return {body, body, body, body, body}; }

  testsupport::ManualClock clock{1000};
  test::LookupEngine engine;
  RQInterface bridge;
  test::Pictures pictures;
  KeyedList<int32_t> drags;
  gfx::Surface canvas{200, 100, false};
  std::unique_ptr<RQDrumMatrix> matrix;
};

TEST_F(StepMatrixPaint, CellsShowTheirPictureAndTheOverlaysOfTheirBits) {
  RQDrumMatrix& m =
      Make({{"accent", "TRUE"}, {"connect", "TRUE"}, {"slideup", "TRUE"}, {"slidedown", "TRUE"}});
  for (int32_t x = 1; x <= 4; ++x)
    for (int32_t y = 1; y <= 3; ++y) EXPECT_EQ(At(x, y), Plain(kDark)) << x << "," << y;
  // A single step carries the end-of-note mark; a tied run only on its last
  // cell.
  m.SetMatrixElement(1, 1, 1);
  m.SetMatrixElement(2, 1, 5);
  m.SetMatrixElement(3, 1, 1);
  EXPECT_EQ(At(1, 1), (Shown{kLit, kLit, kEnd, kLit, kLit}));
  EXPECT_EQ(At(2, 1), Plain(kLit));
  EXPECT_EQ(At(3, 1), (Shown{kLit, kLit, kEnd, kLit, kLit}));
  m.SetMatrixElement(1, 2, 1 + 4 + 8 + 16);
  m.SetMatrixElement(2, 2, 1);
  m.SetMatrixElement(1, 3, 1 + 32);
  EXPECT_EQ(At(1, 2), (Shown{kLit, kAccent, kLit, kUp, kLit}));
  EXPECT_EQ(At(1, 3), (Shown{kLit, kLit, kEnd, kLit, kDown}));
  // A cell set dark shows the passive picture again, and its left
  // neighbour, no longer tied into it, its end mark.
  m.SetMatrixElement(3, 1, 0);
  EXPECT_EQ(At(3, 1), Plain(kDark));
  EXPECT_EQ(At(2, 1), (Shown{kLit, kLit, kEnd, kLit, kLit}));
  // Nothing is drawn outside the grid.
  EXPECT_EQ(canvas.canvas().pixel(5, 5), kWhite);
  EXPECT_EQ(canvas.canvas().pixel(175, 75), kWhite);
}

TEST_F(StepMatrixPaint, ThePlayheadShowsOnTheLitCellsOfItsColumnOnly) {
  // No overlay is switched on: normally only the bits' cells show nothing,
  // under the playhead the bits alone choose the overlays.
  RQDrumMatrix& m = Make({});
  m.SetMatrixElement(2, 1, 1 + 8);
  m.SetMatrixElement(2, 3, 1 + 4);
  m.SetMatrixElement(3, 1, 1);
  EXPECT_EQ(At(2, 1), Plain(kLit));
  m.PlayElement(2);
  EXPECT_EQ(At(2, 1), (Shown{kPlaying, kAccentPlay, kEndPlay, kPlaying, kPlaying}));
  EXPECT_EQ(At(2, 2), Plain(kDark));
  EXPECT_EQ(At(2, 3), Plain(kPlaying));
  EXPECT_EQ(At(3, 1), Plain(kLit));
  // The next column takes the playhead; the last is drawn normal again.
  m.PlayMeExtern(2.0, 4.0);
  EXPECT_EQ(m.PlayColumn, 3);
  EXPECT_EQ(At(2, 1), Plain(kLit));
  EXPECT_EQ(At(3, 1), (Shown{kPlaying, kPlaying, kEndPlay, kPlaying, kPlaying}));
  // Stopping draws the column normal and keeps it: the same column again
  // draws nothing until the playhead moves on.
  m.StopMe();
  EXPECT_EQ(At(3, 1), Plain(kLit));
  m.PlayElement(3);
  EXPECT_EQ(At(3, 1), Plain(kLit));
  m.PlayElement(4);
  m.PlayElement(3);
  EXPECT_EQ(At(3, 1).body, kPlaying);
  // A full repaint draws every cell normal and leaves the column as it is.
  m.Paint();
  EXPECT_EQ(At(3, 1), Plain(kLit));
  EXPECT_EQ(m.PlayColumn, 3);
  // Columns outside the grid draw nothing.
  m.PlayElement(0);
  m.PlayElement(9);
  EXPECT_EQ(At(3, 1), Plain(kLit));
}

TEST_F(StepMatrixPaint, AnIntegralGridTakesEachCellsPartOfOnePicture) {
  // A picture as wide as the grid whose columns of pixels are numbered by
  // their red and green: 500 pixels over 16 columns of 31.25.
  auto strip = std::make_unique<gfx::Canvas>(500, 10);
  for (int32_t x = 0; x < 500; ++x)
    for (int32_t y = 0; y < 10; ++y)
      strip->setPixel(x, y, gfx::rgb(uint8_t(x % 256), uint8_t(x / 256), 7));
  pictures.Add("strip", std::move(strip));
  gfx::Surface wide{520, 30, false};
  wide.canvas().fill(kWhite);
  for (const bool integral : {true, false}) {
    SCOPED_TRACE(integral ? "integral" : "whole pixels");
    RQTransferbutton d;
    d.left = 10, d.top = 10, d.width = 500, d.height = 10;
    d.Active = "strip", d.Passive = "P";
    d.AddSpecial("Elements_X", "16");
    d.AddSpecial("Elements_Y", "1");
    if (integral) d.AddSpecial("INTEGRAL", "TRUE");
    RQDrumMatrix m;
    m.CreateElement(d, &pictures.list, nullptr, nullptr, 0, &bridge, 1, &drags);
    m.SetLeinwand(&wide);
    m.SetMatrixElement(2, 1, 1);
    // Cell 2 starts at 31 and is 31 wide either way; its source is 31 of
    // the strip in an integral grid, else the strip's start.
    const int32_t source = integral ? 31 : 0;
    EXPECT_EQ(wide.canvas().pixel(10 + 31, 15), gfx::rgb(uint8_t(source), 0, 7));
    EXPECT_EQ(wide.canvas().pixel(10 + 61, 15), gfx::rgb(uint8_t(source + 30), 0, 7));
    EXPECT_EQ(wide.canvas().pixel(10 + 62, 15), kWhite);  // cell 3 was never drawn
  }
}

TEST_F(StepMatrixPaint, AGridWithNotesAndThePlayheadAsAPicture) {
  // Cell pictures with a frame, as a skin draws them.
  const auto framed = [](gfx::Colour fill) {
    auto c = std::make_unique<gfx::Canvas>(20, 20, gfx::rgb(60, 60, 60));
    c->fillRect(gfx::Rect::sized(2, 2, 16, 16), fill);
    return c;
  };
  pictures.Add("cellP", framed(gfx::rgb(200, 200, 200)));
  pictures.Add("cellA", framed(gfx::rgb(220, 60, 40)));
  pictures.Add("cellPR", framed(gfx::rgb(255, 210, 60)));
  gfx::Surface shot{340, 100, false};
  shot.canvas().fill(kWhite);
  RQTransferbutton d;
  d.left = 10, d.top = 10, d.width = 320, d.height = 80;
  d.Passive = "cellP", d.Active = "cellA", d.PassiveRollover = "cellPR";
  for (const auto& [name, value] : PaintSpecials{{"Elements_X", "16"},
                                                 {"Elements_Y", "4"},
                                                 {"accent", "TRUE"},
                                                 {"accentActive", "acc"},
                                                 {"accentPassiveRollover", "accPlay"},
                                                 {"Elementborder_Left", "2"}})
    d.AddSpecial(name, value);
  RQDrumMatrix m;
  m.CreateElement(d, &pictures.list, nullptr, nullptr, 120, &bridge, 1, &drags);
  m.SetLeinwand(&shot);
  m.Paint();
  for (int32_t step = 1; step <= 16; step += 4) m.SetMatrixElement(step, 4, 1);      // kick
  for (int32_t step = 5; step <= 16; step += 8) m.SetMatrixElement(step, 3, 1 + 8);  // snare
  for (int32_t step = 1; step <= 16; step += 2) m.SetMatrixElement(step, 1, 1);      // hat
  m.SetMatrixElement(11, 2, 5);
  m.SetMatrixElement(12, 2, 1);
  // Half a bar after the start at 120 beats per minute: the ninth step.
  m.StartMe(0);
  clock.Advance(1000);
  m.PlayMe();
  ASSERT_EQ(m.PlayColumn, 9);
  const auto cell = [&](int32_t x, int32_t y) {
    return shot.canvas().pixel(10 + (x - 1) * 20 + 10, 10 + (y - 1) * 20 + 10);
  };
  EXPECT_EQ(cell(9, 4), gfx::rgb(255, 210, 60));  // under the playhead
  EXPECT_EQ(cell(9, 2), gfx::rgb(200, 200, 200));
  EXPECT_EQ(cell(5, 4), gfx::rgb(220, 60, 40));
  EXPECT_EQ(cell(6, 4), gfx::rgb(200, 200, 200));
  EXPECT_EQ(shot.canvas().pixel(10 + 4 * 20 + 2, 10 + 2 * 20 + 2), kAccent);
  const std::string path = testsupport::ScreenshotPath("step-matrix.png");
  if (!path.empty()) {
    EXPECT_TRUE(shot.canvas().savePng(path)) << path;
  }
}

}  // namespace
}  // namespace korvan
