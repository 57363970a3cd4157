// The archive browser: a borderless window without a task-bar entry that
// shows a web page of the online sound archive. A page is fetched over http
// or https on a worker thread; the browser inside the window lies outside
// the window's visible part until the first page has arrived, then moves to
// the window's left edge. An address that cannot be fetched (none, another
// scheme, no network or no page there) brings the browser's own note that
// the archive cannot be reached instead. Sizes and places are screen pixels; the window
// keeps its size in twips, converted with the screen's twips per pixel.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::win {
class TextBrowser;
class Window;
}  // namespace platform::win

namespace korvan {

class IFormTimer;

class zV_Archiv {
 public:
  // twipsX, twipsY: twips per pixel across and down.
  explicit zV_Archiv(int32_t twipsX = 15, int32_t twipsY = 15);
  ~zV_Archiv();
  zV_Archiv(const zV_Archiv&) = delete;
  zV_Archiv& operator=(const zV_Archiv&) = delete;

  void SetVisible(bool visible);
  void SetHeigth(int32_t pixels);
  void SetWidth(int32_t pixels);
  void SetTop(int32_t pixels);
  void SetLeft(int32_t pixels);
  // Fetches the page; only http and https addresses are fetched, any other
  // is refused (false) and the note that the archive cannot be reached shows.
  bool SetURL(const std::string& adresse);

  // Takes a page that has arrived into the browser (the window's timer does
  // this while messages are pumped); true when one was taken.
  bool TakeArrivedPage();

  // What tests and the pool read back.
  bool Visible() const;
  int32_t WindowLeft() const;
  int32_t WindowTop() const;
  int32_t WindowWidth() const;   // pixels
  int32_t WindowHeight() const;  // pixels
  int32_t BrowserLeft() const;
  std::string PageText() const;
  int32_t Handle() const;

 private:
  void ApplySize();
  void Fetch(const std::string& address);
  void ShowPage(const std::string& html, const std::string& address);

  int32_t m_twipsX;
  int32_t m_twipsY;
  // The window's size in twips.
  int32_t m_widthTwips = 9690;
  int32_t m_heightTwips = 8280;
  int32_t m_browserLeft;
  std::unique_ptr<platform::win::Window> m_window;
  std::unique_ptr<platform::win::TextBrowser> m_browser;
  std::unique_ptr<IFormTimer> m_timer;

  // The fetch: one at a time; a newer address replaces an older one's page.
  std::thread m_fetch;
  std::atomic<bool> m_cancel{false};
  std::mutex m_mutex;
  std::optional<std::pair<std::string, std::string>> m_arrived;  // address, page
};

}  // namespace korvan
