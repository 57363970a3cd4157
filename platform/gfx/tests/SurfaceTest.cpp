// Windows that show a canvas, the pinned pixel scale, pictures and text.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Picture.h"
#include "gfx/QtBridge.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "testsupport/TempDir.h"

namespace {

// The desktop asks for double-size drawing before the application starts;
// pinning must win over it.
const bool kDesktopAsksForScaling = [] {
  // These run during static initialisation, before any test creates the Qt application, so Qt sees
  // both variables at start-up.
  qputenv("QT_SCALE_FACTOR", "2");
  qputenv("QT_SCREEN_SCALE_FACTORS", "2");
  return true;
}();

using platform::gfx::Canvas;
using platform::gfx::Rect;
using platform::gfx::Surface;

TEST(PixelScale, OneSkinPixelIsOneScreenPixel) {
  ASSERT_TRUE(kDesktopAsksForScaling);
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  // A ratio of exactly 1 and 96 logical dpi show that the environment's factor of 2 was
  // overridden.
  EXPECT_EQ(platform::gfx::devicePixelRatio(), 1.0);
  EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);

  Surface s(7, 5);
  ASSERT_TRUE(s.hasWindow());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) s.canvas().setPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x0000FF);
  QWidget* w = platform::gfx::widgetOf(s);
  EXPECT_EQ(w->devicePixelRatioF(), 1.0);
  // What the window shows: a 7 x 5 picture, pixel for pixel the canvas.
  const QImage shown = w->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(7, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(platform::gfx::fromQRgb(shown.pixel(x, y)), s.canvas().pixel(x, y))
          << x << "," << y;
}

TEST(SurfaceHandles, FindTheWindowWhileItLives) {
  int32_t handle = 0;
  {
    // With window false the surface still gets a handle.
    Surface s(4, 4, false);
    handle = s.handle();
    EXPECT_GT(handle, 0);
    EXPECT_EQ(Surface::fromHandle(handle), &s);
    EXPECT_FALSE(s.hasWindow());
    s.invalidate(Rect{0, 0, 4, 4});  // no window: nothing to do, no harm
  }
  // Destroying the surface removes it from the handle table, so the old handle finds nothing.
  EXPECT_EQ(Surface::fromHandle(handle), nullptr);
}

TEST(SurfaceRegion, WindowKeepsItsOwnCopyAndEmptyMeansNothingVisible) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  Surface s(10, 10);
  {
    const platform::gfx::Region r = platform::gfx::Region::fromRect(Rect{2, 2, 5, 5});
    // The region goes out of scope right after this call; the checks below show the surface kept a
    // copy.
    s.setRegion(&r);
  }
  ASSERT_TRUE(s.region());
  EXPECT_TRUE(s.region()->contains(3, 3));
  // Rect {2,2,5,5}, with exclusive right and bottom edges, is the 3 x 3 QRegion at (2,2).
  EXPECT_EQ(platform::gfx::widgetOf(s)->mask(), QRegion(2, 2, 3, 3));
  const platform::gfx::Region empty;
  s.setRegion(&empty);
  // An empty QRegion mask means no mask in Qt, so an empty region must become a non-empty mask
  // lying wholly outside the 10 x 10 window.
  EXPECT_FALSE(platform::gfx::widgetOf(s)->mask().isEmpty());
  EXPECT_FALSE(platform::gfx::widgetOf(s)->mask().intersects(QRect(0, 0, 10, 10)));
  s.setRegion(nullptr);
  EXPECT_FALSE(s.region());
  // nullptr clears the mask, so the full rectangle shows again.
  EXPECT_TRUE(platform::gfx::widgetOf(s)->mask().isEmpty());
}

TEST(Picture, LoadsBmpAndJpegByAnyCaseAndEitherSeparator) {
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(qRgb(0x11, 0x22, 0x33));
  img.setPixel(2, 1, qRgb(0xFF, 0, 0));
  const testsupport::TempDir dir("pictures");
  ASSERT_TRUE(img.save(QString::fromStdString(dir / "Knob.bmp"), "BMP"));
  ASSERT_TRUE(img.save(QString::fromStdString(dir / "Photo.jpg"), "JPEG"));

  const std::string folder = dir.Folder();
  // Builds the path with an upper-case name and backslashes in place of every slash.
  std::string windowsStyle = folder + "KNOB.BMP";
  for (char& c : windowsStyle)
    if (c == '/') c = '\\';
  // The folder is absolute, so its first character is the root '/', which the loop turned into a
  // backslash.
  windowsStyle[0] = '/';  // the root stays a root
  const auto bmp = platform::gfx::loadPicture(windowsStyle);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->width(), 3);
  EXPECT_EQ(bmp->pixel(0, 0), platform::gfx::rgb(0x11, 0x22, 0x33));
  EXPECT_EQ(bmp->pixel(2, 1), platform::gfx::rgb(0xFF, 0, 0));
  // A lower-case name with an upper-case extension must find Photo.jpg on disk.
  const auto jpg = platform::gfx::loadPicture(folder + "photo.JPG");
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(jpg->height(), 2);
  // Both a missing file and a file that is not a picture give nullptr.
  EXPECT_EQ(platform::gfx::loadPicture(folder + "none.bmp"), nullptr);
  std::ofstream(dir / "broken.bmp") << "not a picture";
  EXPECT_EQ(platform::gfx::loadPicture(folder + "broken.bmp"), nullptr);
}

TEST(Text, DrawsInsideItsRectangleAndMeasuresItsExtent) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  platform::gfx::Font font;
  font.pixelSize = 13;
  const Rect room{10, 10, 200, 30};
  const Rect one =
      platform::gfx::measureText("Play", room, font, platform::gfx::TextFlag::SingleLine);
  const Rect two =
      platform::gfx::measureText("Play Play", room, font, platform::gfx::TextFlag::SingleLine);
  // The measured rectangle keeps r's left and top; only right and bottom move.
  EXPECT_EQ(one.left, 10);
  EXPECT_EQ(one.top, 10);
  EXPECT_GT(one.width(), 10);
  EXPECT_GT(two.width(), one.width());
  EXPECT_GE(one.height(), 13);
  // "&&" shows one "&"; "&P" shows P: neither is wider than the plain text.
  EXPECT_EQ(
      platform::gfx::measureText("&Play", room, font, platform::gfx::TextFlag::SingleLine).width(),
      one.width());
  // With NoPrefix the "&" is drawn, so the text is wider than plain "Play".
  EXPECT_GT(platform::gfx::measureText(
                "&Play", room, font,
                platform::gfx::TextFlag::SingleLine | platform::gfx::TextFlag::NoPrefix)
                .width(),
            one.width());
  // Word-wrapped text grows downwards within the width.
  const Rect narrow{0, 0, one.width() + 4, 10};
  // narrow fits one "Play" plus 4 pixels, so the three words take three lines. The check allows 3
  // pixels less than three single-line heights.
  const Rect wrapped = platform::gfx::measureText("Play Play Play", narrow, font,
                                                  platform::gfx::TextFlag::WordBreak);
  EXPECT_GE(wrapped.height(), 3 * one.height() - 3);

  Canvas c(60, 20, 0xFFFFFF);
  const Rect box{5, 3, 40, 17};
  // Twelve W's are much wider than the 35-pixel box, so only clipping keeps the ink inside it.
  platform::gfx::drawText(c, "WWWWWWWWWWWW", box, font, 0x000000,
                          platform::gfx::TextFlag::SingleLine);
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      if (c.pixel(x, y) != 0xFFFFFF) {
        ++inked;
        EXPECT_TRUE(box.contains(x, y)) << "ink outside the rectangle at " << x << "," << y;
      }
  // More than 20 inked pixels proves text was drawn, so the inside check cannot pass on an
  // untouched canvas.
  EXPECT_GT(inked, 20);
  // Measuring draws nothing.
  Canvas blank(20, 20, 0xFFFFFF);
  platform::gfx::drawText(blank, "W", Rect{0, 0, 20, 20}, font, 0,
                          platform::gfx::TextFlag::CalcRect);
  EXPECT_EQ(blank.pixel(5, 8), 0xFFFFFFu);
}

// A hidden window's canvas takes a new size when it is next drawn into or
// shown; what it then holds is what a canvas resized at once holds (a
// surface without window is resized at once).
TEST(SurfaceResize, AHiddenWindowEndsWithWhatAnImmediateResizeGives) {
  using platform::gfx::Surface;
  using Step = std::function<void(Surface&)>;
  // Every step is applied alike to both surfaces. The never-shown hidden surface defers its canvas
  // resize, while immediate, having no window, resizes at once.
  const auto resize = [](int w, int h) { return Step([=](Surface& s) { s.resize(w, h); }); };
  const auto back = [](platform::gfx::Colour c) {
    return Step([=](Surface& s) { s.backColour = c; });
  };
  // Drawing calls canvas(), which on the hidden surface first applies any pending size.
  const Step draw = [](Surface& s) { s.canvas().fillRect({2, 2, 6, 5}, 0x123456); };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"grows", {back(0x00FF00), resize(40, 30)}},
      {"shrinks then grows", {draw, resize(4, 3), resize(40, 30)}},
      {"grows in two colours", {back(0xFF0000), resize(20, 10), back(0x0000FF), resize(40, 30)}},
      {"drawn between", {resize(20, 10), draw, back(0x00FFFF), resize(40, 30)}},
      {"grows then shrinks", {draw, back(0xFF00FF), resize(40, 30), resize(5, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface hidden(10, 8), immediate(10, 8, false);
    for (Surface* s : {&hidden, &immediate}) {
      // The starting fill differs from every back colour used, so each added area shows which back
      // colour it received.
      s->canvas().fill(0xABCDEF);
      for (const Step& step : c.steps) step(*s);
    }
    // width() and height() report the pending size before the hidden canvas is touched.
    ASSERT_EQ(hidden.width(), immediate.width());
    ASSERT_EQ(hidden.height(), immediate.height());
    const QImage& want = platform::gfx::qimage(immediate.canvas());
    // canvas() applies the hidden surface's pending size, and the two images must then match pixel
    // for pixel. In "grows in two colours", columns 10..19 of rows 0..9 must be red and everything
    // beyond 20 x 10 blue, the back colour current at each resize.
    EXPECT_EQ(platform::gfx::qimage(hidden.canvas()), want);
  }
}

}  // namespace
