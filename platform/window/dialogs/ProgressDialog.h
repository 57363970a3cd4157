#pragma once
// A small modal window for long work: a title line, a framed bar and a
// Cancel button, each placed by its owner in client pixels. Esc counts as
// Cancel. Off the task bar, without a close box.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/Types.h"

namespace platform::win {

class ProgressDialog {
 public:
  ProgressDialog();
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  // The window's client rectangle in screen pixels.
  void setGeometry(const platform::gfx::Rect& rect);
  void setTitle(const std::string& text, double pointSize, bool bold);
  void setTitleRect(const platform::gfx::Rect& rect);
  void setFrameRect(const platform::gfx::Rect& rect);
  // The bar: filled with colour (0xBBGGRR), shown or not.
  void setBar(const platform::gfx::Rect& rect, uint32_t colour, bool visible);
  void setCancel(const platform::gfx::Rect& rect, const std::string& caption, double pointSize);

  // Called when the user presses Cancel or Esc (the window stays up until
  // close is called).
  void setOnCancel(std::function<void()> onCancel);

  // Shows the window modally and returns when close is called; timers and
  // other windows' messages keep running meanwhile. Without a platform that
  // shows windows it returns at once.
  void runModal();
  void close();
  bool isShown() const;
  // Presses Cancel as the user would (tests).
  void clickCancel();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_d;
};

}  // namespace platform::win
