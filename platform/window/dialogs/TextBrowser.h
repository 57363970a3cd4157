#pragma once
// A read-only rich-text page inside a window of this layer: it shows an HTML
// page and tells its owner of a followed link. It is a control of its window,
// like a text box, and fetches nothing itself.
//
// Without a platform that can show windows it stays inert.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/Types.h"

namespace platform::win {

class Window;

class TextBrowser {
 public:
  explicit TextBrowser(Window& owner);
  ~TextBrowser();
  TextBrowser(const TextBrowser&) = delete;
  TextBrowser& operator=(const TextBrowser&) = delete;

  bool usable() const;

  // A link of the page was followed: its address, resolved against the
  // page's own address.
  std::function<void(const std::string& address)> onLink;

  // The page (HTML, UTF-8) and the address it came from, for its relative
  // links.
  void setPage(const std::string& html, const std::string& address);
  // The page's text without its markup.
  std::string plainText() const;

  void setGeometry(int32_t left, int32_t top, int32_t width, int32_t height);
  platform::gfx::Rect geometry() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> m_d;
};

}  // namespace platform::win
