// The installed launcher, run as the installation's shortcut runs it
// ("language Korvan") in a copy of the installed folder whose main program is
// a recorder: a click on the German tile (made by the X server's test input)
// switches the language files and starts the recorder once, in the program
// folder.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <filesystem>

#include "../LauncherTestSupport.h"
#include "gfx/GuiApp.h"
#include "gfx/QtBridge.h"
#include "launcher/LangInfo.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"

extern char** environ;

namespace launcher {
namespace {

namespace fs = std::filesystem;
namespace gfx = platform::gfx;

constexpr gfx::Colour kGermanBand = gfx::rgb(0xD0, 0x8A, 0x2F);

template <class Condition>
bool WaitFor(Condition done) {
  return test::WaitUntil(done, [] {});
}

gfx::Colour ScreenPixel(int x, int y) {
  const QImage img = QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage();
  return gfx::fromQRgb(img.pixel(0, 0));
}

// A left click at a screen point, as the X server's test input makes it.
bool ClickAt(int x, int y) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return false;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(x), int16_t(y), 0);
  xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  const bool ok = xcb_flush(c) > 0;
  xcb_disconnect(c);
  return ok;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(LauncherEndToEnd, AClickOnGermanSwitchesTheFilesAndStartsTheProgramOnce) {
  ASSERT_TRUE(gfx::ensureGuiApplication());
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");

  testsupport::TempDir tmp("launcher-e2e");
  const fs::path product = tmp.Path();
  fs::copy(LAUNCHER_INSTALLED, product, fs::copy_options::recursive);
  const fs::path program = product / "Prog" / "Main";
  ASSERT_TRUE(fs::exists(program / "language"));
  fs::copy_file(LAUNCHER_RECORDER, program / "Korvan", fs::copy_options::overwrite_existing);
  const std::string record = tmp / "record.txt";

  LangInfo layout;
  ASSERT_TRUE(ParseLangInfo(testsupport::ReadFile(program / "langinfo"), layout));
  ASSERT_EQ(layout.gridColumns, 2);
  const int left = (1280 - layout.formWidth) / 2;
  const int top = (1024 - layout.formHeight) / 2;
  const int x = left + layout.startPositionX + layout.flagSizeX + layout.distanceX + 6;
  const int y = top + layout.startPositionY + layout.flagSizeY / 2;

  ::setenv("KORVAN_RECORD", record.c_str(), 1);
  const std::string launcherPath = (program / "language").string();
  std::vector<char*> argv = {const_cast<char*>(launcherPath.c_str()), const_cast<char*>("Korvan"),
                             nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, launcherPath.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  ::unsetenv("KORVAN_RECORD");

  // The window is up once the German tile shows at its place.
  const bool shown = WaitFor([&] { return ScreenPixel(x, y) == kGermanBand; });
  if (shown) {
    const std::string shot = testsupport::ScreenshotPath("launcher_installed.png");
    QGuiApplication::primaryScreen()
        ->grabWindow(0, left, top, layout.formWidth, layout.formHeight)
        .save(QString::fromStdString(shot), "PNG");
  }
  // A click that reaches the window before it takes input is lost, so the
  // click is repeated while the tile still shows; a launcher that has acted
  // ignores further clicks, and the record below proves one start.
  int status = -1;
  const auto launcherEnded = [&] { return ::waitpid(pid, &status, WNOHANG) == pid; };
  bool ended = false;
  for (int attempt = 0; shown && !ended && attempt < 20; ++attempt) {
    if (attempt == 0 || ScreenPixel(x, y) == kGermanBand) {
      EXPECT_TRUE(ClickAt(x, y));
    }
    ended = test::WaitUntil(
        launcherEnded, [] {}, std::chrono::seconds(3));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(shown) << "the launcher's window did not show";
  ASSERT_TRUE(ended) << "the launcher did not end after the click";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  ASSERT_TRUE(WaitFor([&] { return !testsupport::ReadFile(record).empty(); }));
  // The recorder ran once, in the program folder, without arguments.
  EXPECT_EQ(LinesOf(testsupport::ReadFile(record)),
            std::vector<std::string>{fs::canonical(program).string()});

  const std::string texts = testsupport::ReadFile(program / "t_zorvo4");
  EXPECT_NE(texts.find("T_CANCEL\r\nAbbrechen\r\n"), std::string::npos);
  EXPECT_NE(texts.find("K_CHARSET\r\n0\r\n"), std::string::npos);  // no German: the English
  EXPECT_EQ(texts, testsupport::ReadFile(program / "t_zorvo4_de"));
  EXPECT_EQ(testsupport::ReadFile(product / "korvan.htm"),
            testsupport::ReadFile(product / "korvan_de.htm"));
}

}  // namespace
}  // namespace launcher
