// A borderless window cut to the shape of its picture, on a real X server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"
#include "gfx/Region.h"
#include "gfx/Surface.h"
#include "testsupport/Screen.h"

namespace {

using platform::gfx::Colour;
using platform::gfx::Rect;
using platform::gfx::Surface;

constexpr Colour kBlue = 0xC04010, kRed = 0x2020E0, kMagenta = 0xFF00FF;

TEST(ShapedWindow, ShowsOnlyThePictureAndLetsTheBackgroundThrough) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");

  Surface back(240, 160);
  back.canvas().fill(kBlue);
  back.move(0, 0);
  back.show();
  ASSERT_TRUE(back.waitExposed());

  // A ring on the transparency colour: the window keeps the ring only.
  Surface shaped(120, 100);
  shaped.canvas().fill(kMagenta);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) {
      const int dx = x - 60, dy = y - 50, d2 = dx * dx + dy * dy;
      if (d2 <= 45 * 45 && d2 >= 20 * 20) shaped.canvas().setPixel(x, y, kRed);
    }
  const platform::gfx::Region shape = platform::gfx::Region::fromRuns(
      platform::gfx::opaqueRuns(shaped.canvas(), 120, 100, kMagenta));
  shaped.setRegion(&shape);
  shaped.move(60, 30);
  shaped.show();
  shaped.raise();
  ASSERT_TRUE(shaped.waitExposed());
  for (int i = 0; i < 10; ++i) QGuiApplication::processEvents();

  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 240, 160).toImage();
  ASSERT_EQ(screen.size(), QSize(240, 160));
  // Kept for a person to look at, when a screenshot folder is set.
  if (const std::string shot = testsupport::ScreenshotPath("shaped_window.png"); !shot.empty()) {
    ASSERT_TRUE(screen.save(QString::fromStdString(shot), "PNG"));
  }

  auto at = [&](int x, int y) { return platform::gfx::fromQRgb(screen.pixel(x, y)); };
  EXPECT_EQ(at(60 + 60 + 30, 30 + 50), kRed);  // on the ring
  EXPECT_EQ(at(60 + 60, 30 + 50), kBlue);      // the hole in the middle
  EXPECT_EQ(at(60 + 2, 30 + 2), kBlue);        // a corner of the window's rectangle
  EXPECT_EQ(at(10, 10), kBlue);                // beside the window
  // Pixel for pixel: the window's top row of the ring lies at y = 50 - 45.
  EXPECT_EQ(at(60 + 60, 30 + 5), kRed);
  EXPECT_EQ(at(60 + 60, 30 + 4), kBlue);
}

}  // namespace
