// A skin picture painted into a borderless window that takes the picture's
// outline, on a real X server; the screenshot is kept for a person to look at.
#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/tests/gui/PictureTestSupport.h"
#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"
#include "gfx/Surface.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace korvan {
namespace {

constexpr QRgb kMagenta = qRgb(255, 0, 255);

TEST(ShapedPictureWindow, TakesTheOutlineOfItsPicture) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");

  // The skin picture: a play button, a red disc with a yellow triangle, on
  // the transparency colour.
  const testsupport::TempDir scratch{"shaped-window"};
  const std::filesystem::path dir = scratch.Path();
  QImage art(120, 120, QImage::Format_RGB32);
  art.fill(kMagenta);
  {
    QPainter p(&art);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QRect(10, 10, 100, 100));
    p.setBrush(QColor(250, 220, 40));
    const QPoint triangle[] = {QPoint(45, 35), QPoint(90, 60), QPoint(45, 85)};
    p.drawPolygon(triangle, 3);
  }
  test::SavePicture(art, dir / "skin" / "play.bmp");

  RQInterface bridge;
  RQSourceMaster cache;
  cache.SetAppPath(dir.string());
  cache.SetPicPath("\\skin");
  RQTransferBitmap record;
  record.SubTyp = "Bitmap";
  record.Path = "\\play.bmp";
  RQBitmap picture;
  picture.CreateBitmap(record, &bridge, false, nullptr);
  picture.LoadGraphics(&cache, false);
  ASSERT_TRUE(picture.loaded);

  // Away from the corner where other screen tests put their windows.
  constexpr int kX = 500, kY = 400;
  platform::gfx::Surface back(300, 200);
  back.canvas().fill(0x705030);
  back.move(kX, kY);
  back.show();
  ASSERT_TRUE(back.waitExposed());

  platform::gfx::Surface window(120, 120);
  ElementMemberTable element;
  element.numbers = {{"BLeft", 0}, {"BTop", 0}, {"BWidth", 120}, {"BHeight", 120}};
  element.texts = {{"BSubTyp", "BUTTON shaped"}, {"BName", "play"}};
  picture.Paint(&window, element, 0, 0, true, false);
  picture.Stanzen(&window, 0xFF00FF, true, (dir / "skin" / "play.msk").string());
  window.move(kX + 90, kY + 40);
  window.show();
  window.raise();
  ASSERT_TRUE(window.waitExposed());
  for (int i = 0; i < 10; ++i) {
    QGuiApplication::processEvents();
  }

  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0, kX, kY, 300, 200).toImage();
  // Kept for a person to look at, when a screenshot folder is set.
  if (const std::string shot = testsupport::ScreenshotPath("shaped_picture_window.png");
      !shot.empty()) {
    ASSERT_TRUE(screen.save(QString::fromStdString(shot), "PNG"));
  }

  auto at = [&](int x, int y) { return platform::gfx::fromQRgb(screen.pixel(90 + x, 40 + y)); };
  EXPECT_EQ(at(20, 60), platform::gfx::rgb(200, 30, 30));   // the disc
  EXPECT_EQ(at(55, 60), platform::gfx::rgb(250, 220, 40));  // the triangle
  EXPECT_EQ(at(3, 3), 0x705030u);  // a cut-away corner shows the window behind
  EXPECT_EQ(at(115, 60), 0x705030u);
  EXPECT_TRUE(std::filesystem::exists(dir / "skin" / "play.msk"));
  cache.DeLoadAll();
}

}  // namespace
}  // namespace korvan
