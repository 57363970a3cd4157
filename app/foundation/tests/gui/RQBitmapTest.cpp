/*
 * Tests of RQBitmap: how it parses its source-type keyword, where Paint moves the picture's source
 * rectangle for each phase-driven element kind, how copies are clipped, and how brushes and text
 * are drawn. Paint reads numbers and texts from an ElementMemberTable and keeps BMPTop, BMPLeft
 * and the current phase between calls, so the tests check this state after each paint. Strip feeds
 * a picture through a memory canvas handle that it registers itself. PaintTest writes probe
 * pictures into a scratch skin folder and loads them through an RQSourceMaster cache before
 * painting onto a Surface.
 */
#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/pictures/RQBrushManager.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/pictures/RQText.h"
#include "foundation/tests/gui/PictureTestSupport.h"
#include "foundation/toolbox/Reporter.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

namespace fs = std::filesystem;

// A reporter that keeps the text of each message and answers no to every question, so the tests
// can check what Paint reports.
class RecordingReporter : public Reporter {
 public:
  std::vector<std::string> messages;
  void ShowMessage(const std::string&, const std::string& text) override {
    messages.push_back(text);
  }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

// An empty word and unknown words such as "Gif" fall back to type 0; every keyword is matched
// regardless of letter case.
TEST(RQBitmapSourceType, KeywordsInAnyLetterCase) {
  const struct {
    const char* word;
    int32_t type;
  } cases[] = {
      {"SingleBitmap", 0},  {"bmp", 0},  {"", 0},          {"Gif", 0},
      {"MultiBitmap", 1},   {"MBM", 1},  {"mbmp", 1},      {"Jpg", 2},
      {"SINGLEJPEG", 2},    {"mjpg", 3}, {"MultiJpeg", 3}, {"Pattern", 4},
      {"BitmapPattern", 4}, {"RGB", 5},  {"brush", 5},     {"RGBBrush", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RQBitmap::ParseSourceType(c.word), c.type) << c.word;
  }
}

// A picture painter over a strip picture held in a memory canvas of its own.
class Strip {
 public:
  // Pixel (x, y) of the strip is rgb(x, y, 77), with x and y cut to 8 bits. A copy is registered
  // as a memory canvas, and the record marks it loaded with that handle, so CreateBitmap takes it
  // without reading a file.
  Strip(int32_t width, int32_t height) {
    platform::gfx::Canvas c(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        c.setPixel(x, y, platform::gfx::rgb(uint8_t(x), uint8_t(y), 77));
      }
    }
    handle = platform::gfx::addMemoryCanvas(c.copy());
    RQTransferBitmap record;
    record.SubTyp = "MultiBitmap";
    record.width = width;
    record.height = height;
    record.loaded = 1;
    record.memdc = handle;
    bitmap.CreateBitmap(record, &bridge, false, nullptr);
  }
  // The canvas is deleted in the destructor body, while `bitmap` still exists; the members are
  // destroyed afterwards in reverse order, so `bitmap` goes before the `bridge` it was given.
  ~Strip() { platform::gfx::deleteMemoryCanvas(handle); }

  int32_t handle = 0;
  RQInterface bridge;
  RQBitmap bitmap;
};

struct PhaseCase {
  const char* name;
  const char* subTyp;
  const char* orientation;
  int32_t phases, actualPhase, mbmPhases, promille, offset;
  int32_t top, left;  // expected BMPTop and BMPLeft after the paint
};

TEST(RQBitmapPhases, PhasePositionsOfStripsScrollersTurnersAndTurntables) {
  // Worked numbers for the strip height of 200: phase 4 of 4 gives 3 x 200 / 4 = 150. Vertical
  // scrollers move BMPLeft across the width of 80 and leave BMPTop at 7. The "no phases" case
  // resets BMPTop to 0, and a "diagonal" scroller leaves both start values unchanged.
  const PhaseCase cases[] = {
      // phase-driven strips: (phase - 1) x height / phases
      {"strip first of 4", "STRIP", "", 4, 1, 0, 0, 0, 0, 5},
      {"strip last of 4", "strip", "", 4, 4, 0, 0, 0, 150, 5},
      {"animated button", "BUTTON animated", "", 4, 3, 0, 0, 0, 100, 5},
      {"strip of 3 at 2", "STRIP", "", 3, 2, 0, 0, 0, 67, 5},  // 200 / 3 = 66.7
      {"strip with scroller members uses ActualPhase", "STRIP", "horizontal", 4, 2, 11, 1000, 0, 50,
       5},
      // scroller-driven: phase = (MBMPhases - 1) x promille \ 1000
      {"horizontal 1000", "scroller", "horizontal", 0, 0, 11, 1000, 0, 182,
       5},  // 10 x 200 / 11 = 181.8
      {"horizontal 999", "scroller", "Horizontal", 0, 0, 11, 999, 0, 164, 5},  // phase 9: 163.6
      {"horizontal 0", "scroller", "horizontal", 0, 0, 11, 0, 0, 0, 5},
      {"turner", "TURNER", "", 0, 0, 11, 1000, 0, 182, 5},
      {"vertical: side by side", "scroller", "vertical", 0, 0, 4, 1000, 0, 7, 60},  // 3 x 80 / 4
      {"turntable 9 + 5 of 12", "turntable", "", 0, 0, 12, 819, 5, 33, 5},  // phase 2: 2 x 200 / 12
      {"turntable 3 - 11 of 12", "turntable", "", 0, 0, 12, 273, -11, 67, 5},  // phase 4: 66.7
      {"turntable with orientation: no offset", "turntable", "horizontal", 0, 0, 12, 819, 5, 150,
       5},
      {"no phases, no message", "scroller", "horizontal", 0, 0, 0, 500, 0, 0, 5},
      {"other scroller keeps its position", "scroller", "diagonal", 0, 0, 11, 500, 0, 7, 5},
      {"exact half rounds to even", "STRIP", "", 16, 2, 0, 0, 0, 12, 5},  // 200 / 16 = 12.5
  };
  for (const PhaseCase& c : cases) {
    Strip s(80, 200);
    // The start values 7 and 5 show whether a case moved a coordinate or kept it.
    s.bitmap.BMPTop = 7;
    s.bitmap.BMPLeft = 5;
    ElementMemberTable e;
    e.numbers = {{"BLeft", 0}, {"BTop", 0}, {"BWidth", 20}, {"BHeight", 50}};
    e.texts = {{"BSubTyp", c.subTyp}, {"BName", "knob"}, {"ScrollerOrientation", c.orientation}};
    if (c.phases != 0) {
      e.numbers["Phases"] = c.phases;
      e.numbers["ActualPhase"] = c.actualPhase;
    }
    // Only the "no phases" case writes MBMPhases = 0 into the table; the other cases with no MBM
    // phases leave the scroller members out entirely.
    if (c.mbmPhases != 0 || std::string(c.name).find("no phases") != std::string::npos) {
      e.numbers["MBMPhases"] = c.mbmPhases;
      e.numbers["GetScrollerByPromille"] = c.promille;
      e.numbers["phasenOffset"] = c.offset;
    }
    platform::gfx::Surface canvas(40, 60, false);
    s.bitmap.Paint(&canvas, e, 0, 0, true, false);
    EXPECT_EQ(s.bitmap.BMPTop, c.top) << c.name;
    EXPECT_EQ(s.bitmap.BMPLeft, c.left) << c.name;
  }
}

TEST(RQBitmapPhases, MissingMembersKeepThePreviousPhaseAndNoPhasesIsReported) {
  RecordingReporter reporter;
  InstallReporter(&reporter);
  Strip s(10, 40);
  ElementMemberTable e;
  e.numbers = {{"BWidth", 10}, {"BHeight", 10}, {"Phases", 4}, {"ActualPhase", 3}};
  e.texts = {{"BSubTyp", "STRIP"}, {"BName", "meter"}};
  platform::gfx::Surface canvas(10, 10, false);
  s.bitmap.Paint(&canvas, e, 0, 0, true, false);
  // Phase 3 of 4 on a 40-pixel strip: (3 - 1) x 40 / 4 = 20.
  EXPECT_EQ(s.bitmap.BMPTop, 20);
  e.numbers.erase("ActualPhase");
  e.numbers["Phases"] = 2;
  s.bitmap.Paint(&canvas, e, 0, 0, true, false);
  // Without ActualPhase the phase from the last paint is kept, so phase 3 over 2 phases gives 2 x
  // 40 / 2 = 40.
  EXPECT_EQ(s.bitmap.CurrentPhase(), 3);
  EXPECT_EQ(s.bitmap.BMPTop, 40);  // phase 3 of 2: outside the picture, the copy is clipped
  EXPECT_TRUE(reporter.messages.empty());

  e.numbers["Phases"] = 0;
  s.bitmap.Paint(&canvas, e, 0, 0, true, false);
  EXPECT_EQ(s.bitmap.BMPTop, 0);
  EXPECT_TRUE(reporter.messages.empty());  // only in spy mode
  s.bridge.SPY = true;
  s.bitmap.Paint(&canvas, e, 0, 0, true, false);
  // The message ends with the element's BName.
  EXPECT_EQ(reporter.messages, std::vector<std::string>{"button has no phases meter"});
  // Removes the local reporter before it goes out of scope.
  InstallReporter(nullptr);
}

// A skin folder with a four-phase strip and a single picture, read through
// the picture cache and the picture library.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    // A 6 x 40 strip with blue 5 and an 8 x 8 single picture with blue 9; records name them
    // relative to the app path plus "\\skin".
    test::SavePicture(test::ProbePicture(6, 40, 5), dir / "skin" / "g" / "strip.bmp");
    test::SavePicture(test::ProbePicture(8, 8, 9), dir / "skin" / "g" / "single.bmp");
    cache.SetAppPath(dir.string());
    cache.SetPicPath("\\skin");
    bridge.InitBrushManager();
    // The graphics folder from which pattern brushes take their file.
    bridge.GrafikPath = (dir / "skin" / "g").string() + "/";
  }
  void TearDown() override { cache.DeLoadAll(); }

  RQTransferBitmap Record(const char* subTyp, const char* path) {
    RQTransferBitmap r;
    r.SubTyp = subTyp;
    r.Path = path;
    r.name = "pic";
    return r;
  }

  static ElementMemberTable Element(int32_t left, int32_t top, int32_t width, int32_t height) {
    ElementMemberTable e;
    e.numbers = {{"BLeft", left}, {"BTop", top}, {"BWidth", width}, {"BHeight", height}};
    e.texts = {{"BSubTyp", "BUTTON"}, {"BName", "b"}};
    return e;
  }

  // `dir` is initialised from `scratch`, so `scratch` must be declared first.
  const testsupport::TempDir scratch{"rqbitmap"};
  const fs::path dir{scratch.Path()};
  RQInterface bridge;
  RQSourceMaster cache;
};

// Its blue of 0x40 never matches a probe pixel, whose blue is 5 or 9.
constexpr platform::gfx::Colour kBack = 0x404040;

// Phase p copies rows (p - 1) x 10 onward of the 40-row strip; in phase 3, canvas pixel (3, 2)
// shows picture pixel (0, 20).
TEST_F(PaintTest, FourPhaseStripPaintedAtEachPhaseMatchesItsCrop) {
  RQBitmap b;
  b.CreateBitmap(Record("MultiBitmap", "\\g\\strip.bmp"), &bridge, false, nullptr);
  b.LoadGraphics(&cache, false);
  ASSERT_TRUE(b.loaded);
  EXPECT_EQ(b.BMPwidth, 6);  // taken from the file
  EXPECT_EQ(b.BMPheight, 40);
  ElementMemberTable e = Element(3, 2, 6, 10);
  e.texts["BSubTyp"] = "STRIP";
  e.numbers["Phases"] = 4;
  for (int32_t phase = 1; phase <= 4; ++phase) {
    platform::gfx::Surface canvas(12, 14, false);
    canvas.canvas().fill(kBack);
    e.numbers["ActualPhase"] = phase;
    b.Paint(&canvas, e, 0, 0, true, true);
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 3 && x < 9 && y >= 2 && y < 12;
        const platform::gfx::Colour expected =
            inside ? platform::gfx::rgb(uint8_t(x - 3), uint8_t(y - 2 + (phase - 1) * 10), 5)
                   : kBack;
        ASSERT_EQ(canvas.canvas().pixel(x, y), expected)
            << "phase " << phase << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PaintTest, PositionsOutsideThePictureClipTheCopy) {
  RQBitmap b;
  b.CreateBitmap(Record("Bitmap", "\\g\\single.bmp"), &bridge, false, nullptr);
  b.LoadGraphics(&cache, false);
  const struct {
    const char* name;
    int32_t left, top;
    int expectedPixels;  // how many canvas pixels the copy changes
  } cases[] = {
      {"inside", 0, 0, 64},
      {"half past the right", 4, 0, 32},
      {"negative source", -2, -2, 36},
      {"wholly past the bottom", 0, 8, 0},
      {"far away", 100000, -100000, 0},
  };
  for (const auto& c : cases) {
    b.BMPLeft = c.left;
    b.BMPTop = c.top;
    platform::gfx::Surface canvas(8, 8, false);
    canvas.canvas().fill(kBack);
    b.Paint(&canvas, Element(0, 0, 8, 8), 0, 0, true, false);
    int changed = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (canvas.canvas().pixel(x, y) != kBack) {
          ++changed;
          EXPECT_EQ(canvas.canvas().pixel(x, y),
                    platform::gfx::rgb(uint8_t(x + c.left), uint8_t(y + c.top), 9))
              << c.name;
        }
      }
    }
    EXPECT_EQ(changed, c.expectedPixels) << c.name;
    EXPECT_EQ(b.BMPLeft, c.left) << "a single picture keeps its position";
  }
}

TEST_F(PaintTest, APictureInASharedCanvasNeverShowsItsNeighbours) {
  // Three 4 x 4 pictures one below the other; ours is the middle one.
  platform::gfx::Canvas block(4, 12, 0x0000FF);
  // The Rect is left, top, right and bottom, so rows 4 to 7 are green and the rows above and below
  // are blue.
  block.fillRect(platform::gfx::Rect{0, 4, 4, 8}, 0x00FF00);
  const int32_t dc = platform::gfx::addMemoryCanvas(block.copy());
  PictureLibrary lib;
  lib.LoadRGBBitmap = [dc](const std::string&, int32_t& w, int32_t& h, int32_t& pitch,
                           intptr_t& data, int32_t& memDC) {
    w = 4;
    h = 4;
    memDC = dc;
    return 4;
  };
  RQSourceMaster shared(lib);
  shared.SetAppPath(dir.string());
  shared.SetPicPath("\\skin");
  RQBitmap b;
  b.CreateBitmap(Record("MultiBitmap", "\\g\\strip.bmp"), &bridge, false, nullptr);
  b.LoadGraphics(&shared, false);
  ElementMemberTable e = Element(0, 0, 4, 4);
  e.texts["BSubTyp"] = "STRIP";
  e.numbers["Phases"] = 2;
  // With two phases of a 4-row picture, phases 0 and 3 point outside it; no blue pixel may appear.
  for (int32_t phase : {0, 1, 2, 3}) {
    e.numbers["ActualPhase"] = phase;
    platform::gfx::Surface canvas(4, 4, false);
    canvas.canvas().fill(kBack);
    b.Paint(&canvas, e, 0, 0, true, false);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const platform::gfx::Colour p = canvas.canvas().pixel(x, y);
        EXPECT_TRUE(p == kBack || p == 0x00FF00u) << "phase " << phase;
      }
    }
  }
  platform::gfx::deleteMemoryCanvas(dc);
}

TEST_F(PaintTest, UnloadedPicturesDrawNothingNotEvenTheirText) {
  RQTransferBitmap r = Record("Bitmap", "\\g\\missing.bmp");
  r.text = "Play";
  RQBitmap b;
  b.CreateBitmap(r, &bridge, false, nullptr);
  b.LoadGraphics(&cache, false);
  EXPECT_FALSE(b.loaded);
  EXPECT_TRUE(b.hasText);
  platform::gfx::Surface canvas(40, 20, false);
  canvas.canvas().fill(kBack);
  b.Paint(&canvas, Element(0, 0, 40, 20), 0, 0, true, true);
  b.PartialPaint(&canvas, 0, 0, 40, 20, 0, 0, 0, 0, true);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(canvas.canvas().pixel(x, y), kBack);
    }
  }
}

// Counts the pixels in `area` that differ from `colour`; right and bottom are exclusive.
int CountNot(const platform::gfx::Canvas& c, platform::gfx::Colour colour,
             const platform::gfx::Rect& area) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      n += c.pixel(x, y) != colour ? 1 : 0;
    }
  }
  return n;
}

TEST_F(PaintTest, BrushPicturesFillTheElementAndDrawTheirText) {
  RQTransferBitmap r = Record("RGBBrush", "grafikc\\&H0000FF");
  r.text = "Go";
  r.Color = "&HFFFFFF";
  r.Size = 9;
  RQBitmap b;
  b.CreateBitmap(r, &bridge, false, nullptr);
  b.LoadGraphics(&cache, false);
  EXPECT_FALSE(b.loaded);  // brushes are never loaded
  platform::gfx::Surface canvas(60, 30, false);
  canvas.canvas().fill(kBack);
  // The element at (10, 5), shifted by the offsets (2, 1), is filled from (12, 6) through (51,
  // 25).
  b.Paint(&canvas, Element(10, 5, 40, 20), 2, 1, true, true);
  EXPECT_EQ(canvas.canvas().pixel(12, 6), platform::gfx::rgb(255, 0, 0));  // &H0000FF is red
  EXPECT_EQ(canvas.canvas().pixel(51, 25), platform::gfx::rgb(255, 0, 0));
  EXPECT_EQ(canvas.canvas().pixel(11, 6), kBack);
  EXPECT_GT(
      CountNot(canvas.canvas(), platform::gfx::rgb(255, 0, 0), platform::gfx::Rect{12, 6, 52, 26}),
      5);  // the text

  platform::gfx::Surface partial(60, 30, false);
  partial.canvas().fill(kBack);
  b.PartialPaint(&partial, 0, 0, 60, 30, 0, 0, 0, 0, true);
  // A brush's PartialPaint changes no pixel.
  EXPECT_EQ(CountNot(partial.canvas(), kBack, partial.canvas().bounds()), 0);

  // A pattern brush takes its file from the tier's graphics folder, whatever
  // folder its path names.
  RQBitmap pattern;
  pattern.CreateBitmap(Record("Pattern", "elsewhere\\Single.bmp"), &bridge, false, nullptr);
  pattern.LoadGraphics(&cache, false);
  platform::gfx::Surface p(8, 8, false);
  pattern.Paint(&p, Element(0, 0, 8, 8), 0, 0, true, false);
  EXPECT_EQ(p.canvas().pixel(3, 5), platform::gfx::rgb(3, 5, 9));
}

TEST_F(PaintTest, PartialPaintOfAMultiPictureDrawsOnlyItsText) {
  RQTransferBitmap r = Record("MultiBitmap", "\\g\\strip.bmp");
  r.text = "WWWW";
  r.Color = "&H000000";
  r.Size = 10;
  RQBitmap b;
  b.CreateBitmap(r, &bridge, false, nullptr);
  b.LoadGraphics(&cache, false);
  platform::gfx::Surface canvas(60, 30, false);
  canvas.canvas().fill(0xFFFFFF);
  b.PartialPaint(&canvas, 0, 0, 60, 30, 0, 0, 0, 0, true);
  // No picture pixel (blue 5, not grey) anywhere, but ink of the text.
  int textInk = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      const platform::gfx::Colour p = canvas.canvas().pixel(x, y);
      // Grey pixels are excluded because the black text on white leaves grey edge pixels, and the
      // probe's own pixel (5, 5) is grey as well.
      const bool grey = platform::gfx::redOf(p) == platform::gfx::greenOf(p) &&
                        platform::gfx::greenOf(p) == platform::gfx::blueOf(p);
      EXPECT_FALSE(platform::gfx::blueOf(p) == 5 && !grey) << "picture pixel at " << x << "," << y;
      textInk += p != 0xFFFFFFu ? 1 : 0;
    }
  }
  EXPECT_GT(textInk, 10);
}

TEST_F(PaintTest, ScrollheadsDrawThePictureInItsOwnSize) {
  RQBitmap b;
  b.CreateBitmap(Record("Bitmap", "\\g\\single.bmp"), &bridge, false, nullptr);
  b.LoadGraphics(&cache, false);
  for (const char* orientation : {"horizontal", "VERTICAL", "diagonal"}) {
    ElementMemberTable e = Element(2, 2, 3, 3);
    e.texts["ScrollerOrientation"] = orientation;
    platform::gfx::Surface canvas(12, 12, false);
    canvas.canvas().fill(kBack);
    // The whole 8 x 8 picture is drawn whatever the 3 x 3 element size, at the element position
    // plus the x offset of 1; pixel (10, 9) shows picture pixel (7, 7).
    b.PaintScrollhead(&canvas, e, 1, 0);
    const bool drawn = std::string(orientation) != "diagonal";
    EXPECT_EQ(CountNot(canvas.canvas(), kBack, canvas.canvas().bounds()), drawn ? 64 : 0)
        << orientation;
    if (drawn) {
      EXPECT_EQ(canvas.canvas().pixel(3 + 7, 2 + 7), platform::gfx::rgb(7, 7, 9));
    }
  }
}

TEST_F(PaintTest, ForcedTextCanBeSetLaterAndTextOperationsNeedText) {
  RQBitmap plain;
  plain.CreateBitmap(Record("Bitmap", "\\g\\single.bmp"), &bridge, false, nullptr);
  EXPECT_FALSE(plain.hasText);
  EXPECT_EQ(plain.GetRQText(), nullptr);
  // Without text, SetText and SetRQText leave GetRQText() null.
  plain.SetText("ignored", "");
  plain.SetRQText(std::make_shared<RQText>());
  EXPECT_EQ(plain.GetRQText(), nullptr);

  RQBitmap forced;
  // Passing true creates an empty text even though the record has none.
  forced.CreateBitmap(Record("Bitmap", "\\g\\single.bmp"), &bridge, true, nullptr);
  ASSERT_TRUE(forced.hasText);
  ASSERT_NE(forced.GetRQText(), nullptr);
  EXPECT_EQ(forced.GetRQText()->TText, "");
  forced.SetText("A & B", "&HFF");
  // An ampersand is doubled, and the colour "&HFF" is padded to six digits.
  EXPECT_EQ(forced.GetRQText()->TText, "A && B");
  EXPECT_EQ(forced.GetRQText()->TColor, "&H0000FF");
  forced.UnloadAll();
  EXPECT_EQ(forced.GetRQText(), nullptr);
}

}  // namespace
}  // namespace korvan
