// A quicktip shown on the background window, as the screen shows it.
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"
#include "testsupport/Screen.h"
#include "window/events/Input.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace korvan {
namespace {

// Alternates pumping the platform message queue with 5 ms sleeps, so queued map and paint work
// reaches the X server; the default 20 rounds take at least 100 ms.
void Settle(int rounds = 20) {
  for (int i = 0; i < rounds; ++i) {
    platform::win::pumpMessages();
    QThread::msleep(5);
  }
}

// Window id 0 is the root window, so this captures the top-left w by h pixels of the whole primary
// screen, including the background window and any tip above it.
QImage Grab(int w, int h) {
  return QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, w, h).toImage();
}

platform::gfx::Colour At(const QImage& img, int x, int y) {
  return platform::gfx::fromQRgb(img.pixel(x, y));
}

TEST(QuicktipScreen, ATipAppearsAboveThePointOnTheBackgroundWindow) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  RQInterface bridge;
  Hintergrund bg;
  bg.init(true, &bridge, 0, 0, 6000, 4500);  // 400 x 300 pixels at the corner
  bg.LoadQuicktip("DejaVu Sans", 9, "&HE1FFFF", "&H000000");
  bg.SetVisible(true);
  QElapsedTimer t;
  t.start();
  // The loop below polls one settle round at a time until the native window exists and is exposed,
  // giving up after 5000 ms so that a grab never comes before the first map.
  const QWidget* w = platform::gfx::widgetOf(bg.Surface());
  while (!(w->windowHandle() && w->windowHandle()->isExposed()) && t.elapsed() < 5000) Settle(1);
  Settle();

  bg.ShowQuicktip("Plays the mix from the start", 150, 200, -1, -1);
  Settle();
  const QImage shown = Grab(400, 300);
  // Kept for a person to look at, when a screenshot folder is set.
  if (const std::string shot = testsupport::ScreenshotPath("quicktip_on_background.png");
      !shot.empty()) {
    ASSERT_TRUE(shown.save(QString::fromStdString(shot), "PNG"));
  }

  const platform::gfx::Rect tip = bg.QT()->Window().screenRect();
  EXPECT_EQ(tip.left, 150);
  // The tip's bottom edge lies 10 pixels above the point at y 200, so the tip does not cover the
  // point.
  EXPECT_EQ(tip.bottom, 200 - 10);
  EXPECT_EQ(At(shown, tip.left + 1, tip.top + 1), platform::gfx::Colour(0xE1FFFF));
  EXPECT_EQ(At(shown, tip.left - 2, tip.top + 2), Hintergrund::kFrameColour);
  EXPECT_EQ(At(shown, tip.left + 2, tip.bottom + 2), Hintergrund::kFrameColour);
  // Counts the pixels inside the tip whose 24-bit value is below 0x303030; with black text on the
  // light tip colour, more than 30 such pixels means text was drawn.
  int dark = 0;
  for (int y = tip.top; y < tip.bottom; ++y)
    for (int x = tip.left; x < tip.right; ++x) dark += (At(shown, x, y) & 0xFFFFFF) < 0x303030;
  EXPECT_GT(dark, 30);  // the text

  // Near the top the tip goes below the point, at the right edge it stays inside.
  bg.ShowQuicktip("Top right", 390, 8, -1, -1);
  Settle();
  const QImage moved = Grab(400, 300);
  if (const std::string shot = testsupport::ScreenshotPath("quicktip_top_right.png");
      !shot.empty()) {
    ASSERT_TRUE(moved.save(QString::fromStdString(shot), "PNG"));
  }
  const platform::gfx::Rect corner = bg.QT()->Window().screenRect();
  // A tip at x 390 would run past the 400-pixel window, so its right edge is held at 400; its top
  // is 20 pixels below the point at y 8, which gives 28.
  EXPECT_EQ(corner.right, 400);
  EXPECT_EQ(corner.top, 8 + 20);
  EXPECT_EQ(At(moved, corner.left + 1, corner.top + 1), platform::gfx::Colour(0xE1FFFF));

  bg.HideQuickTip();
  Settle();
  const QImage hidden = Grab(400, 300);
  // After hiding, both places the tips covered show the background colour again.
  EXPECT_EQ(At(hidden, corner.left + 1, corner.top + 1), Hintergrund::kFrameColour);
  EXPECT_EQ(At(hidden, tip.left + 1, tip.top + 1), Hintergrund::kFrameColour);
}

}  // namespace
}  // namespace korvan
