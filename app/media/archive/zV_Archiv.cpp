#include "media/archive/zV_Archiv.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <utility>

#include "foundation/forms/Forms.h"
#include "media/Download.h"
#include "media/FormTimer.h"
#include "window/Window.h"
#include "window/dialogs/TextBrowser.h"

namespace korvan {

namespace {

// Where the browser waits until its first page: far right of the window.
constexpr int32_t kHiddenBrowserLeftTwips = 24000;
constexpr int32_t kBrowserWidthTwips = 5580;
constexpr int32_t kBrowserHeightTwips = 4560;
constexpr uint32_t kPollMs = 50;
// The archive's pages are small; a bigger answer is no page.
constexpr uint64_t kMaxPageBytes = 4ull * 1024 * 1024;

bool Fetchable(const std::string& address) {
  const std::string upper = UCase(address);
  return upper.rfind("HTTP://", 0) == 0 || upper.rfind("HTTPS://", 0) == 0;
}

int32_t Pixels(int32_t twips, int32_t perPixel) { return perPixel > 0 ? twips / perPixel : twips; }

// The address as text of the page: the characters that HTML reads as markup
// become their entities.
std::string Escaped(const std::string& text) {
  static const std::pair<char, const char*> kEntities[] = {
      {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'"', "&quot;"}};
  std::string out;
  for (const char c : text) {
    const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                      [c](const auto& e) { return e.first == c; });
    if (entity != std::end(kEntities))
      out += entity->second;
    else
      out += c;
  }
  return out;
}

// The panel's own page when the archive cannot be shown: the address (or
// that none is set) as text, nothing fetched.
std::string UnreachablePage(const std::string& address) {
  const std::string where = address.empty() ? std::string("No address of the sound archive is set.")
                                            : "Its address: " + Escaped(address);
  // Light text on the window's own dark blue.
  return "<html><body bgcolor=\"#000040\"><font color=\"#f0ece8\"><h3>The sound archive "
         "cannot be reached.</h3><p>" +
         where + "</p></font></body></html>";
}

std::string FetchPage(const std::string& address, const std::atomic<bool>& cancel) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (error) return {};
  // One file per fetch and thread; removed when read.
  std::ostringstream name;
  name << "korvan-archive-" << ::getpid() << "-"
       << std::hash<std::thread::id>()(std::this_thread::get_id()) << ".html";
  const fs::path file = folder / name.str();
  platform::DownloadLimits limits;
  limits.maxBytes = kMaxPageBytes;
  limits.totalSeconds = 60;
  const platform::DownloadResult result =
      platform::DownloadToFile(address, file.string(), limits, &cancel);
  std::string page;
  if (result.ok) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    page = bytes.str();
  }
  fs::remove(file, error);
  return page;
}

}  // namespace

zV_Archiv::zV_Archiv(int32_t twipsX, int32_t twipsY)
    : m_twipsX(twipsX), m_twipsY(twipsY), m_timer(WindowTimer()) {
  platform::win::Window::Options options;
  options.taskbar = false;
  options.background = platform::gfx::rgb(0x00, 0x00, 0x40);  // dark blue
  m_window = std::make_unique<platform::win::Window>(options);
  m_browser = std::make_unique<platform::win::TextBrowser>(*m_window);
  m_browserLeft = Pixels(kHiddenBrowserLeftTwips, m_twipsX);
  m_browser->setGeometry(m_browserLeft, 0, Pixels(kBrowserWidthTwips, m_twipsX),
                         Pixels(kBrowserHeightTwips, m_twipsY));
  m_window->resize(Pixels(m_widthTwips, m_twipsX), Pixels(m_heightTwips, m_twipsY));
  // A followed link is fetched like any address.
  m_browser->onLink = [this](const std::string& address) { SetURL(address); };
}

zV_Archiv::~zV_Archiv() {
  m_timer->Stop();
  m_cancel = true;
  if (m_fetch.joinable()) m_fetch.join();
  m_browser.reset();
  m_window.reset();
}

void zV_Archiv::ApplySize() {
  // The browser fills the window.
  const int32_t width = WindowWidth(), height = WindowHeight();
  m_window->resize(width, height);
  m_browser->setGeometry(m_browserLeft, 0, width, height);
}

void zV_Archiv::SetVisible(bool visible) {
  visible ? m_window->show() : m_window->hide();
  ApplySize();
}

void zV_Archiv::SetHeigth(int32_t pixels) {
  m_heightTwips = pixels * m_twipsY;
  ApplySize();
}

void zV_Archiv::SetWidth(int32_t pixels) {
  m_widthTwips = pixels * m_twipsX;
  ApplySize();
}

void zV_Archiv::SetTop(int32_t pixels) { m_window->move(WindowLeft(), pixels); }

void zV_Archiv::SetLeft(int32_t pixels) { m_window->move(pixels, WindowTop()); }

bool zV_Archiv::SetURL(const std::string& adresse) {
  if (!Fetchable(adresse)) {
    // An address that is no web address (or none) is not fetched: the panel
    // says so instead of staying empty.
    m_cancel = true;
    if (m_fetch.joinable()) m_fetch.join();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_arrived.reset();
    }
    ShowPage(UnreachablePage(adresse), "");
    return false;
  }
  Fetch(adresse);
  ApplySize();
  return true;
}

void zV_Archiv::Fetch(const std::string& address) {
  // An older fetch ends first; its page is not shown.
  m_cancel = true;
  if (m_fetch.joinable()) m_fetch.join();
  m_cancel = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arrived.reset();
  }
  m_fetch = std::thread([this, address] {
    std::string page = FetchPage(address, m_cancel);
    if (m_cancel) return;
    // Without a page (no network, no server, an error answer) the panel
    // tells that the archive cannot be reached.
    if (page.empty()) page = UnreachablePage(address);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arrived.emplace(address, std::move(page));
  });
  m_timer->Start(kPollMs, [this] {
    if (TakeArrivedPage()) m_timer->Stop();
  });
}

bool zV_Archiv::TakeArrivedPage() {
  std::optional<std::pair<std::string, std::string>> page;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    page.swap(m_arrived);
  }
  if (!page) return false;
  ShowPage(page->second, page->first);
  return true;
}

void zV_Archiv::ShowPage(const std::string& html, const std::string& address) {
  m_browser->setPage(html, address);
  // A page arrived: the browser comes into view.
  m_browserLeft = 0;
  ApplySize();
}

bool zV_Archiv::Visible() const { return m_window->isVisible(); }
int32_t zV_Archiv::WindowLeft() const { return m_window->geometry().left; }
int32_t zV_Archiv::WindowTop() const { return m_window->geometry().top; }
int32_t zV_Archiv::WindowWidth() const { return Pixels(m_widthTwips, m_twipsX); }
int32_t zV_Archiv::WindowHeight() const { return Pixels(m_heightTwips, m_twipsY); }
int32_t zV_Archiv::BrowserLeft() const { return m_browser->geometry().left; }
std::string zV_Archiv::PageText() const { return m_browser->plainText(); }
int32_t zV_Archiv::Handle() const { return m_window->handle(); }

}  // namespace korvan
