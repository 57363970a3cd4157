// The XY pad and its slider panel: specials, the mapping between slider
// places and values (value, promille, percent), the pointer rules, the
// shortcuts, what goes up as "SliderChanged", and shaping sliders from
// pixels or from a mask file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "PictureSupport.h"
#include "elements/buttons/RQTimeAndTune.h"
#include "elements/buttons/TimeAndTuneForm.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan {
namespace {

using Specials = std::vector<std::pair<std::string, std::string>>;

// Coordinates at scale 1.
class PadEngine : public test::LookupEngine {
 public:
  int32_t CalcKoordinate(int32_t value, int32_t xResolution) override { return value; }
};

class SliderPad : public ::testing::Test {
 protected:
  SliderPad() { bridge.SetAppMaster(&engine); }
  // A pad at (10, 20), 110 x 210 pixels, with sliders of 10 x 10: a slider
  // travels 100 x 200 pixels.
  RQTimeAndTune& Make(const Specials& specials, int32_t width = 110, int32_t height = 210,
                      KeyedList<RQTransferBitmap*>* pictures = nullptr) {
    RQTransferbutton d;
    d.Buttonsubtyp = "TIMEANDTUNE";
    d.buttonname = "X_Pad";
    d.left = 10, d.top = 20, d.width = width, d.height = height;
    d.AddShortCut("PLUSX", "Right");
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    if (pad) pad->UnloadAll();
    pad = std::make_unique<RQTimeAndTune>();
    pad->CreateElement(d, pictures, nullptr, nullptr, nullptr, nullptr, &bridge, 4);
    engine.calls.clear();
    return *pad;
  }
  static Specials Ranged(Specials more = {}) {
    Specials s = {{"minX", "0"},         {"maxX", "1000"},      {"minY", "-12"},
                  {"maxY", "12"},        {"SLIDERWIDTH", "10"}, {"SLIDERHEIGHT", "10"},
                  {"STARTWERTX", "500"}, {"STARTWERTY", "0"}};
    s.insert(s.end(), more.begin(), more.end());
    return s;
  }
  TimeAndTuneForm& Panel() { return *pad->Form(); }
  std::pair<double, double> Values(int32_t slider = 1) {
    double x = -1, y = -1;
    pad->GetTTValues(x, y, slider);
    return {x, y};
  }
  std::pair<int32_t, int32_t> Promille(int32_t slider = 1) {
    int32_t x = -1, y = -1;
    pad->GetTTValuesByPromille(x, y, slider);
    return {x, y};
  }
  // The events that went up.
  std::vector<std::string> Reports() {
    std::vector<std::string> reports;
    for (const std::string& call : engine.calls)
      if (call.rfind("Universalereignis", 0) == 0) {
        std::string report = call;  // without the values not given
        while (report.size() >= 2 && report.compare(report.size() - 2, 2, " -") == 0)
          report.resize(report.size() - 2);
        reports.push_back(report);
      }
    engine.calls.clear();
    return reports;
  }

  PadEngine engine;
  RQInterface bridge;
  std::unique_ptr<RQTimeAndTune> pad;
};

TEST_F(SliderPad, SpecialsGiveTheSettings) {
  Make({{"SLIDERWIDTH", "10"}, {"SLIDERHEIGHT", "10"}});
  pad->Paint();
  EXPECT_EQ(Values(), std::make_pair(0.0, 0.0));  // no limits: every value is 0

  const struct {
    const char* value;
    bool disabled;
  } notouch[] = {{"true", true}, {"TRUE", true}, {"1", false}, {"", false}};
  for (const auto& c : notouch) {
    Make(Ranged({{"NOTOUCH", c.value}}));
    pad->Paint();
    EXPECT_EQ(pad->NoTouch(), c.disabled) << c.value;
    EXPECT_EQ(Panel().PanelEnabled(), !c.disabled) << c.value;
  }

  const struct {
    const char* number;
    int32_t sliders;
  } numbers[] = {{"3", 3}, {"0", 0}, {"2.6", 3}, {"-1", 1}, {"32768", 1}, {"many", 1}};
  for (const auto& c : numbers) {
    Make(Ranged({{"SLIDERNUMBER", c.number}, {"STARTWERTX", "30"}, {"STARTWERTY", "40"}}));
    pad->Paint();
    EXPECT_EQ(pad->SliderNumber(), c.sliders) << c.number;
    EXPECT_EQ(Panel().SliderCount(), c.sliders) << c.number;
    // Sliders after the first keep the pixel they were made at.
    for (int32_t i = 2; i <= c.sliders; ++i)
      EXPECT_EQ(Panel().SliderRect(i), platform::gfx::Rect::sized(30, 40, 10, 10)) << i;
  }
  // A slider 15 high has a half height of 8, one 13 high of 6.
  Make(Ranged({{"SLIDERHEIGHT", "15"}, {"SLIDERNUMBER", "1"}}));
  EXPECT_EQ(Panel().HalfHeight(1), 8);
  Make(Ranged({{"SLIDERHEIGHT", "13"}}));
  EXPECT_EQ(Panel().HalfHeight(1), 6);
}

TEST_F(SliderPad, PlacesMapToValuesPromilleAndPercent) {
  Make(Ranged());
  pad->Paint();
  // Start 500, 0: the slider in the middle.
  EXPECT_EQ(Panel().SliderRect(1), platform::gfx::Rect::sized(50, 100, 10, 10));
  const struct {
    double x, y;
    double readX, readY;
    int32_t px, py;
  } cases[] = {
      {0, 12, 0, 12, 0, 1000},            // top left corner
      {1000, -12, 1000, -12, 1000, 0},    // bottom right
      {5000, 100, 1000, 12, 1000, 1000},  // beyond the limits: on the border
      {250, 6, 250, 6, 250, 750},
  };
  for (const auto& c : cases) {
    pad->SetTTValues(c.x, c.y, 1);
    EXPECT_EQ(Values(), std::make_pair(c.readX, c.readY)) << c.x << "," << c.y;
    EXPECT_EQ(Promille(), std::make_pair(c.px, c.py)) << c.x << "," << c.y;
  }
  // Percent is promille times ten; reading rounds half to even.
  pad->SetTTValuesByPercent(50, 50, 1);
  const auto byPercent = Panel().SliderRect(1);
  pad->SetTTValuesByPromille(500, 500, 1);
  EXPECT_EQ(Panel().SliderRect(1), byPercent);
  EXPECT_TRUE(Reports().empty());  // no setter reports

  // On a pad 1010 pixels wide the slider travels 1000 pixels, a promille
  // each: reading percent rounds half to even.
  Make(Ranged(), 1010);
  for (const auto& [promille, percent] : {std::pair{505, 50}, {515, 52}, {0, 0}, {1000, 100}}) {
    pad->SetTTValuesByPromille(promille, 0, 1);
    int32_t x = 0, y = 0;
    pad->GetTTValuesByPercent(x, y, 1);
    EXPECT_EQ(x, percent) << promille;
  }

  // 101 pixels wide: the slider's edge travels 91 pixels; x 300 puts it on
  // pixel 27 (nearest 27.3) and reads 1000 x 27 / 91.
  Make(Ranged(), 101);
  pad->SetTTValues(300, 0, 1);
  EXPECT_EQ(Panel().SliderRect(1).left, 27);
  EXPECT_NEAR(Values().first, 296.7033, 1e-3);
}

TEST_F(SliderPad, TheWholeSliderStaysOnThePadOverBothRanges) {
  Make(Ranged());
  pad->Paint();
  const platform::gfx::Rect padArea = platform::gfx::Rect::sized(0, 0, 110, 210);
  const auto inside = [&] {
    const platform::gfx::Rect r = Panel().SliderRect(1);
    return r.left >= padArea.left && r.top >= padArea.top && r.right <= padArea.right &&
           r.bottom <= padArea.bottom;
  };
  // By value and by promille, each limit and beyond: the slider's edge lies
  // on the border and reads the limit.
  const struct {
    double x, y;
    int32_t left, top;
    double readX, readY;
  } values[] = {{1000, -12, 100, 200, 1000, -12},  {0, 12, 0, 0, 0, 12},
                {1000, 12, 100, 0, 1000, 12},      {0, -12, 0, 200, 0, -12},
                {5000, -100, 100, 200, 1000, -12}, {500, 0, 50, 100, 500, 0}};
  for (const auto& c : values) {
    pad->SetTTValues(c.x, c.y, 1);
    EXPECT_TRUE(inside()) << c.x << "," << c.y;
    EXPECT_EQ(Panel().SliderRect(1).left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(Panel().SliderRect(1).top, c.top) << c.x << "," << c.y;
    EXPECT_EQ(Values(), std::make_pair(c.readX, c.readY)) << c.x << "," << c.y;
  }
  for (const auto& [px, py] : {std::pair{1000, 0}, {0, 1000}, {1000, 1000}, {2000, -500}}) {
    pad->SetTTValuesByPromille(px, py, 1);
    EXPECT_TRUE(inside()) << px << "," << py;
    EXPECT_EQ(Promille(), std::make_pair(std::clamp(px, 0, 1000), std::clamp(py, 0, 1000)));
  }
  // The pointer at or beyond the corners: on the panel and on the slider.
  for (const auto& [x, y] : {std::pair{110.f, 210.f}, {0.f, 0.f}, {109.f, 1.f}}) {
    Panel().Form_MouseDown(1, 0, x, y);
    EXPECT_TRUE(inside()) << x << "," << y;
    Panel().Form_MouseMove(1, 0, x * 3 - 100, y * 3 - 200);
    EXPECT_TRUE(inside()) << x << "," << y;
    Panel().Regler_MouseDown(1, 1, 0, x * 2, y * 2);
    EXPECT_TRUE(inside()) << x << "," << y;
    Panel().Regler_MouseMove(1, 1, 0, -x, -y);
    EXPECT_TRUE(inside()) << x << "," << y;
  }
  Reports();
}

TEST_F(SliderPad, AxesThatCannotMapKeepTheCentreAndReadTheMinimum) {
  const struct {
    Specials specials;
    int32_t width, height;
  } cases[] = {
      // Equal limits; a pad without pixels.
      {Ranged({{"maxX", "0"}, {"maxY", "-12"}, {"STARTWERTX", "30"}, {"STARTWERTY", "40"}}), 100,
       200},
      {Ranged(), 0, 0},
  };
  for (const auto& c : cases) {
    Make(c.specials, c.width, c.height);
    const platform::gfx::Rect before = Panel().SliderRect(1);
    pad->SetTTValues(700, 5, 1);
    pad->SetTTValues(std::nan(""), std::numeric_limits<double>::infinity(), 1);
    if (c.width != 0) {
      EXPECT_EQ(Panel().SliderRect(1), before);
    }
    EXPECT_EQ(Values(), std::make_pair(0.0, -12.0));
  }
  // A value that is no number leaves that axis where it is.
  Make(Ranged());
  pad->SetTTValues(250, 6, 1);
  pad->SetTTValues(std::nan(""), -12, 1);
  EXPECT_EQ(Values(), std::make_pair(250.0, -12.0));
  // Sliders not loaded: nothing moves, nothing breaks.
  for (int32_t slider : {0, 2, -1, 40000}) {
    pad->SetTTValues(0, 0, slider);
    Panel().SetSliderTo(5, 5, slider);
    Panel().Regler_MouseDown(slider, 1, 0, 3, 3);
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SliderPad, ThePointerMovesSlidersAndReports) {
  Make(Ranged());
  pad->Paint();
  const std::string prefix = "Universalereignis SliderChanged s'4' ";
  // A click on the panel centres slider 1 there and reports, moved or not.
  Panel().Form_MouseDown(1, 0, 55, 105);
  Panel().Form_MouseDown(1, 0, 55, 105);
  EXPECT_EQ(Reports(), (std::vector<std::string>{prefix + "d500 d0", prefix + "d500 d0"}));
  // A drag with other buttons than the left alone does nothing.
  Panel().Form_MouseMove(3, 0, 10, 10);
  EXPECT_TRUE(Reports().empty());
  // A drag beyond the top edge holds the slider on it: maxY, 1000 promille.
  Panel().Form_MouseMove(1, 0, 55, -40);
  EXPECT_EQ(Values(), std::make_pair(500.0, 12.0));
  EXPECT_EQ(Promille(), std::make_pair(500, 1000));
  Reports();

  // On a slider: pressing and dragging keep the whole slider on the pad.
  const struct {
    bool drag;
    float x, y;  // inside the slider window
    int32_t left, top;
  } cases[] = {{false, -500, 5, 0, 0},  {true, -500, 5, 0, 0},     {true, 900, 5, 100, 0},
               {false, 900, 5, 100, 0}, {false, 5, 900, 100, 200}, {true, 5, 900, 100, 200},
               {true, -2, -3, 93, 192}};
  for (const auto& c : cases) {
    if (c.drag)
      Panel().Regler_MouseMove(1, 1, 0, c.x, c.y);
    else
      Panel().Regler_MouseDown(1, 1, 0, c.x, c.y);
    EXPECT_EQ(Panel().SliderRect(1).left, c.left) << c.drag << " " << c.x << "," << c.y;
    EXPECT_EQ(Panel().SliderRect(1).top, c.top) << c.drag << " " << c.x << "," << c.y;
    EXPECT_EQ(Reports().size(), 1u);
  }
  Panel().Regler_MouseMove(1, 2, 0, 5, 5);  // the right button: nothing
  EXPECT_TRUE(Reports().empty());

  // NOTOUCH: nothing moves, nothing goes up.
  Make(Ranged({{"NOTOUCH", "True"}}));
  pad->Paint();
  const platform::gfx::Rect before = Panel().SliderRect(1);
  Panel().Form_MouseDown(1, 0, 10, 10);
  Panel().Regler_MouseDown(1, 1, 0, 0, 0);
  Panel().Regler_MouseMove(1, 1, 0, 0, 0);
  EXPECT_EQ(Panel().SliderRect(1), before);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SliderPad, PaintPutsSliderOneBackSilently) {
  Make(Ranged({{"SLIDERNUMBER", "2"}}));
  pad->Paint();
  pad->SetTTValues(100, 10, 1);
  pad->SetTTValues(900, -9, 2);
  pad->Paint();
  EXPECT_EQ(Values(1), std::make_pair(500.0, 0.0));
  EXPECT_EQ(Values(2), std::make_pair(900.0, -9.0));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SliderPad, ShortcutsActOnSliderOneAndReport) {
  const std::string prefix = "Universalereignis sliderchanged s'4' ";
  Make(Ranged());
  pad->Paint();
  pad->ShortcutEvent("minusx", 0, 0, 0, 0);  // no step given: still reports
  EXPECT_EQ(Reports(), std::vector<std::string>{prefix + "d500 d0"});
  pad->ShortcutEvent("OTHER", 0, 0, 0, 0);
  EXPECT_TRUE(Reports().empty());

  const struct {
    Specials steps;
    std::vector<const char*> keys;
    int32_t fromX, fromY;  // promille
    int32_t toX, toY;
  } cases[] = {
      {{{"SHORTCUTPLUSSTEPXPROMILLE", "100"}}, {"PLUSX", "PLUSX"}, 950, 500, 1000, 500},
      // The later of a pair counts.
      {{{"SHORTCUTPLUSSTEPXPROMILLE", "100"}, {"SHORTCUTPLUSSTEPX", "50"}},
       {"PLUSX"},
       500,
       500,
       550,
       500},
      {{{"SHORTCUTMINUSSTEPY", "6"}}, {"MINUSY"}, 500, 500, 500, 250},
      {{}, {"MAXX", "MINY"}, 300, 300, 1000, 0},
      {{}, {"MINX", "MAXY"}, 300, 300, 0, 1000},
      {{{"SHORTCUTNEUTRALVALUEX", "250"}, {"SHORTCUTNEUTRALVALUEYPROMILLE", "750"}},
       {"NEUTRAL"},
       0,
       0,
       250,
       750},
      {{{"SHORTCUTNEUTRALVALUEXPROMILLE", "100"}, {"SHORTCUTNEUTRALVALUEYPROMILLE", "200"}},
       {"NEUTRAL"},
       0,
       0,
       100,
       200},
      {{}, {"NEUTRAL"}, 0, 0, 0, 500},  // neutral values 0, 0: X at 0, Y at 0 (the middle)
  };
  for (const auto& c : cases) {
    Make(Ranged(c.steps));
    pad->SetTTValuesByPromille(c.fromX, c.fromY, 1);
    for (const char* key : c.keys) pad->ShortcutEvent(key, 0, 0, 0, 0);
    EXPECT_EQ(Promille(), std::make_pair(c.toX, c.toY)) << c.keys.front();
    EXPECT_EQ(Reports().size(), c.keys.size()) << c.keys.front();
  }
}

// Slider pictures: a disc on the transparent colour, shaped from its pixels
// the first time and from the mask file written then afterwards.
class SliderShapes : public SliderPad {
 protected:
  static std::unique_ptr<platform::gfx::Canvas> Disc() {
    auto canvas = std::make_unique<platform::gfx::Canvas>(10, 10);
    canvas->fill(0xFF00FF);
    canvas->fillRect(platform::gfx::Rect::sized(3, 0, 4, 10), 0x2080F0);
    canvas->fillRect(platform::gfx::Rect::sized(0, 3, 10, 4), 0x2080F0);
    return canvas;
  }
  void AddPicture(const std::string& name, const std::string& path) {
    pictures.Add(name, Disc());
    (*pictures.list.Find(name))->Path = path;
  }
  std::optional<platform::gfx::Region> ShapeOf(int32_t slider) {
    return Panel().Slider(slider)->region();
  }
  testsupport::TempDir dir{"korvan-pad"};
  test::Pictures pictures;
};

TEST_F(SliderShapes, ABmpSliderWritesItsMaskOnceThenReadsIt) {
  bridge.picPath = dir.Folder();
  AddPicture("Knob", "SLIDER.BMP");
  Make(Ranged({{"Slider", "Knob"}, {"TRANSPARENCY", "&HFF00FF"}, {"SLIDERNUMBER", "2"}}), 100, 200,
       &pictures.list);
  pad->LoadGraphics(nullptr);
  const std::string mask = dir.Folder() + "SLIDER.msk";
  ASSERT_TRUE(std::filesystem::exists(mask));
  const auto written = std::filesystem::last_write_time(mask);
  for (int32_t i : {1, 2}) {
    ASSERT_TRUE(ShapeOf(i).has_value()) << i;
    EXPECT_FALSE(ShapeOf(i)->contains(0, 0)) << i;
    EXPECT_TRUE(ShapeOf(i)->contains(5, 5)) << i;
  }
  // Another transparency later: the mask file decides, and is not rewritten.
  Make(Ranged({{"Slider", "Knob"}, {"TRANSPARENCY", "&H000000"}}), 100, 200, &pictures.list);
  pad->LoadGraphics(nullptr);
  EXPECT_EQ(std::filesystem::last_write_time(mask), written);
  ASSERT_TRUE(ShapeOf(1).has_value());
  EXPECT_FALSE(ShapeOf(1)->contains(0, 0));
}

TEST_F(SliderShapes, OtherNamesNeverGetOrOverwriteAMask) {
  bridge.picPath = dir.Folder();
  // A picture file that exists under another ending: read as its own mask,
  // it holds none, so the slider stays rectangular and the file stays.
  testsupport::WriteFile(dir.Folder() + "slider.png", "picture bytes");
  AddPicture("Png", "slider.png");
  Make(Ranged({{"Slider", "Png"}, {"TRANSPARENCY", "&HFF00FF"}}), 100, 200, &pictures.list);
  pad->LoadGraphics(nullptr);
  EXPECT_FALSE(ShapeOf(1).has_value() && !ShapeOf(1)->contains(0, 0));
  EXPECT_EQ(testsupport::ReadFile(dir.Folder() + "slider.png"), "picture bytes");
  // A name leaving the picture folder is cut from its pixels, no file written.
  AddPicture("Outside", "../outside.bmp");
  Make(Ranged({{"Slider", "Outside"}, {"TRANSPARENCY", "&HFF00FF"}}), 100, 200, &pictures.list);
  pad->LoadGraphics(nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.Folder() + "../outside.msk"));
  ASSERT_TRUE(ShapeOf(1).has_value());
  EXPECT_FALSE(ShapeOf(1)->contains(0, 0));
  // A picture of another ending that is not there: cut from its pixels, and
  // nothing is written under its name.
  AddPicture("Jpeg", "slider.jpg");
  Make(Ranged({{"Slider", "Jpeg"}, {"TRANSPARENCY", "&HFF00FF"}}), 100, 200, &pictures.list);
  pad->LoadGraphics(nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.Folder() + "slider.jpg"));
  ASSERT_TRUE(ShapeOf(1).has_value());
  EXPECT_FALSE(ShapeOf(1)->contains(0, 0));
  // Without a transparency the sliders get neither picture nor shape.
  Make(Ranged({{"Slider", "Knob2"}}), 100, 200, &pictures.list);
  pad->LoadGraphics(nullptr);
  EXPECT_FALSE(ShapeOf(1).has_value());
}

}  // namespace
}  // namespace korvan
