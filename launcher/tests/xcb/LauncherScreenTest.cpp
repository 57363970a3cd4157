// The bundled launcher window on a real X server: centred, painted from the
// build's content, kept as a screenshot; the form's pointer over a flag.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "../Fakes.h"
#include "../LauncherTestSupport.h"
#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"
#include "gfx/Surface.h"
#include "launcher/Sprachauswahl.h"
#include "testsupport/Screen.h"
#include "window/events/Input.h"

namespace launcher {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

// Colours the content generator paints: the background, and the band of each
// language's tile.
constexpr gfx::Colour kBackground = gfx::rgb(0x16, 0x1A, 0x22);
constexpr gfx::Colour kEnglishBand = gfx::rgb(0x2F, 0x6F, 0xD0);
constexpr gfx::Colour kGermanBand = gfx::rgb(0xD0, 0x8A, 0x2F);

template <class Condition>
bool PumpUntil(Condition done) {
  return test::WaitUntil(done, [] { win::pumpMessages(); });
}

TEST(LauncherScreen, TheBundledWindowShowsItsFlagsAndPointer) {
  ASSERT_TRUE(gfx::ensureGuiApplication());
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  test::FakeStarter starter;
  test::ScriptedReporter reporter;
  Sprachauswahl form(starter, {"Korvan"}, LAUNCHER_PROGRAM_DIR);
  form.Form_Load();
  ASSERT_NE(form.Surface(), nullptr) << "the build's langinfo is missing or damaged";
  ASSERT_TRUE(form.Surface()->waitExposed());
  for (int i = 0; i < 10; ++i) {
    win::pumpMessages();
  }

  // 480 x 320 pixels in the middle of the 1280 x 1024 screen.
  const LangInfo& layout = form.Layout();
  ASSERT_EQ(layout.formWidth, 480);
  ASSERT_EQ(layout.formHeight, 320);
  const int left = (1280 - 480) / 2;
  const int top = (1024 - 320) / 2;
  const QImage screen =
      QGuiApplication::primaryScreen()->grabWindow(0, left, top, 480, 320).toImage();
  const std::string shot = testsupport::ScreenshotPath("launcher_window.png");
  ASSERT_FALSE(shot.empty());
  ASSERT_TRUE(screen.save(QString::fromStdString(shot), "PNG"));

  auto at = [&](int x, int y) { return gfx::fromQRgb(screen.pixel(x, y)); };
  EXPECT_EQ(at(8, 8), kBackground);
  EXPECT_EQ(at(470, 140), kBackground);
  ASSERT_EQ(layout.gridColumns, 2);
  const FlagCell& en = layout.Cell(0, 0);
  const FlagCell& de = layout.Cell(1, 0);
  EXPECT_EQ(en.language, "en");
  EXPECT_EQ(de.language, "de");
  EXPECT_EQ(at(en.left + 6, en.top + 50), kEnglishBand);
  EXPECT_EQ(at(de.left + 6, de.top + 50), kGermanBand);
  EXPECT_NE(at(en.left + 6, en.top + 10), kEnglishBand);  // the panel above the band

  // The real pointer moved over the German tile: the form's own pointer.
  win::setCursorPos(left + 10, top + 10);
  ASSERT_TRUE(PumpUntil([] { return win::appPointer() == win::Pointer::Arrow; }));
  win::setCursorPos(left + (de.left + de.right) / 2, top + (de.top + de.bottom) / 2);
  ASSERT_TRUE(PumpUntil([] { return win::appPointer() == win::Pointer::Custom; }));
  const QCursor* cursor = QGuiApplication::overrideCursor();
  ASSERT_NE(cursor, nullptr);
  const win::PointerShape& shape = form.FlagPointer();
  EXPECT_EQ(cursor->hotSpot(), QPoint(shape.hotX, shape.hotY));
  const QImage picture = cursor->pixmap().toImage();
  ASSERT_EQ(picture.width(), shape.width);
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      const char c = shape.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      const QRgb p = picture.pixel(x, y);
      if (c == '#') {
        ASSERT_EQ(p, qRgba(0, 0, 0, 255)) << x << "," << y;
      } else if (c == '-') {
        ASSERT_EQ(p, qRgba(255, 255, 255, 255)) << x << "," << y;
      } else {
        ASSERT_EQ(qAlpha(p), 0) << x << "," << y;
      }
    }
  }
  win::setCursorPos(0, 0);
  EXPECT_TRUE(starter.calls.empty());
}

}  // namespace
}  // namespace launcher
