// The archive browser against a server on 127.0.0.1: a page fetched while
// the window is hidden brings the browser into view, other schemes are
// refused, sizes convert through the screen's twips per pixel.
#include "media/archive/zV_Archiv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/TinyHttpServer.h"
#include "window/events/Input.h"
#include "window/events/InputState.h"

namespace korvan {
namespace {

// Pumps the windows until the page is in the browser or the deadline passed.
bool PageArrives(zV_Archiv& archiv) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    platform::win::pumpMessages();
    if (archiv.BrowserLeft() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(ArchivWindow, APageFetchedWhileHiddenBringsTheBrowserIntoView) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  testsupport::TinyServer server;
  server.Serve("/archive",
               "<html><body><h1>Sound archive</h1><a href=\"next\">More</a></body></html>");
  zV_Archiv archiv;
  EXPECT_FALSE(archiv.Visible());
  // Outside the window until a page has arrived: 24000 twips.
  EXPECT_EQ(archiv.BrowserLeft(), 1600);
  ASSERT_TRUE(archiv.SetURL(server.Url("/archive")));
  ASSERT_TRUE(PageArrives(archiv));
  EXPECT_FALSE(archiv.Visible());
  EXPECT_NE(archiv.PageText().find("Sound archive"), std::string::npos);
  archiv.SetLeft(40);
  archiv.SetTop(30);
  archiv.SetWidth(500);
  archiv.SetHeigth(200);
  archiv.SetVisible(true);
  EXPECT_TRUE(archiv.Visible());
  EXPECT_EQ(archiv.WindowLeft(), 40);
  EXPECT_EQ(archiv.WindowTop(), 30);
  EXPECT_EQ(archiv.WindowWidth(), 500);
  archiv.SetVisible(false);
  EXPECT_FALSE(archiv.Visible());
}

// A page names no file of this machine that the browser would read.
TEST(ArchivWindow, APageLoadsNoLocalFile) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  testsupport::TempDir dir{"archiv"};
  const std::string secret = dir.Folder() + "secret.txt";
  testsupport::WriteFile(secret, "secret");
  zV_Archiv archiv;
  QWidget* window = platform::win::detail::widgetOf(archiv.Handle());
  ASSERT_NE(window, nullptr);
  auto* browser = window->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  const QUrl local = QUrl::fromLocalFile(QString::fromStdString(secret));
  EXPECT_FALSE(browser->loadResource(QTextDocument::StyleSheetResource, local).isValid());
  EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, local).isValid());
}

// Only http and https are fetched; any other address, none, and a page that
// does not come bring the note that the archive cannot be reached, naming
// the address as text.
TEST(ArchivWindow, OnlyHttpAndHttpsAreFetchedAndAnUnreachableArchiveSaysSo) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  testsupport::TinyServer server;
  struct Case {
    std::string address;
    bool fetched;
    const char* shown;
  };
  const Case cases[] = {
      {"file:///etc/passwd", false, "file:///etc/passwd"},
      {"ftp://127.0.0.1/x", false, "ftp://127.0.0.1/x"},
      {"/etc/hosts", false, "/etc/hosts"},
      {"javascript:alert(1)<b>", false, "javascript:alert(1)<b>"},
      {"", false, "No address of the sound archive is set."},
      {server.Url("/missing"), true, "/missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    zV_Archiv archiv;
    EXPECT_EQ(archiv.SetURL(c.address), c.fetched);
    ASSERT_TRUE(PageArrives(archiv));
    const std::string text = archiv.PageText();
    EXPECT_NE(text.find("The sound archive cannot be reached."), std::string::npos) << text;
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  }
}

TEST(ArchivWindow, SizesFollowTheirOwnTwipsPerPixel) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  zV_Archiv archiv(15, 12);
  archiv.SetHeigth(300);
  archiv.SetWidth(300);
  EXPECT_EQ(archiv.WindowHeight(), 300);
  EXPECT_EQ(archiv.WindowWidth(), 300);
}

}  // namespace
}  // namespace korvan
