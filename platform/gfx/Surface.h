#pragma once
// A window whose content is kept in a canvas (a form or picture box that
// keeps its drawing): code draws into canvas(), then invalidates what it
// drew, and the window shows it. Windows are found by a small integer
// handle, as the system passes window handles around.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Canvas.h"
#include "gfx/Region.h"
#include "gfx/Types.h"

namespace platform::gfx {

// The drawing state a form keeps for text drawn on it.
struct CanvasFont {
  std::string name;
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

class Surface {
 public:
  // A borderless top-level window, hidden at start. With window false no
  // window is made: drawing works, showing and shaping do nothing.
  Surface(int32_t width, int32_t height, bool window = true);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  static Surface* fromHandle(int32_t handle);
  int32_t handle() const { return m_handle; }
  bool hasWindow() const;

  Canvas& canvas() {
    if (m_pendingSize) applyPendingSize();
    return *m_canvas;
  }
  int32_t width() const { return m_pendingSize ? m_pendingSize->width : m_canvas->width(); }
  int32_t height() const { return m_pendingSize ? m_pendingSize->height : m_canvas->height(); }

  // Shows r of the canvas again at the next repaint, without erasing.
  void invalidate(const Rect& r);
  // The window's shape: nothing gives the full rectangle back, an empty
  // region leaves nothing visible. The window keeps its own copy.
  void setRegion(const Region* region);
  std::optional<Region> region() const { return m_region; }

  void show();
  void hide();
  bool isVisible() const;
  void move(int32_t x, int32_t y);
  // Keeps the top-left drawing that still fits; a growing window shows its
  // back colour in the new area. A hidden window's canvas takes its new size
  // when it is next drawn into or shown: windows made at start and never
  // shown take no pixel memory.
  void resize(int32_t width, int32_t height);
  void raise();
  // Waits (pumping events) until the window is shown on screen; false after
  // timeoutMs milliseconds.
  bool waitExposed(int timeoutMs = 5000);

  CanvasFont font;
  Colour foreColour = 0;
  Colour backColour = 0;

  struct Window;
  Window* window() { return m_window.get(); }

 private:
  struct PendingSize {
    int32_t width, height;
    Colour fill;
  };
  void applyPendingSize();

  int32_t m_handle = 0;
  std::unique_ptr<Canvas> m_canvas;
  std::optional<PendingSize> m_pendingSize;  // the size a hidden window waits to give its canvas
  std::unique_ptr<Window> m_window;
  std::optional<Region> m_region;
};

}  // namespace platform::gfx