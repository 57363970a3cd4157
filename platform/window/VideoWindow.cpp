/*
 * Shows pictures from a PictureSource in a window of its own. Place positions and shows the window
 * and starts a 10 ms timer; each tick asks the source for a picture at the window's size and, when
 * it holds width x height x 4 bytes, copies it into a DibSection and presents it.
 */
#include "window/VideoWindow.h"

#include <vector>

#include "gfx/DibSection.h"
#include "window/Window.h"

namespace platform::win {

namespace {

constexpr int32_t kPictureTimer = 1;
constexpr uint32_t kPictureIntervalMs = 10;

class VideoWindow final : public platform::media::IVideoWindow {
 public:
  VideoWindow(int32_t parent, platform::media::PictureSource source)
      : m_window(Window::Options{parent, false, false, 0x000000}), m_source(std::move(source)) {
    m_window.setProcedure([this](Message& m) {
      if (m.message == msg::Timer && m.wParam == kPictureTimer) ShowDue();
      return 0;
    });
  }
  // Stops the timer while m_window still exists; members are destroyed only after this body.
  ~VideoWindow() override { m_window.killTimer(kPictureTimer); }

  void Place(int32_t x, int32_t y, int32_t width, int32_t height) override {
    m_window.setGeometry(x, y, width, height);
    m_window.show();
    m_window.raise();
    m_window.setTimer(kPictureTimer, kPictureIntervalMs);
    // With sizeChanged set the window is redrawn even when the source reports no new picture,
    // using the kept pixels if they still fit the size.
    ShowDue(true);
  }

 private:
  void ShowDue(bool sizeChanged = false) {
    const platform::gfx::Rect r = m_window.geometry();
    if (r.width() < 1 || r.height() < 1) return;
    if (!m_source(r.width(), r.height(), m_pixels) && !sizeChanged) return;
    if (m_pixels.size() != static_cast<size_t>(r.width()) * static_cast<size_t>(r.height()) * 4)
      return;
    // The section is recreated only when the window size changes.
    if (!m_dib || m_dib->width() != r.width() || m_dib->height() != r.height())
      m_dib = platform::gfx::DibSection::create(r.width(), r.height(), 4, true);
    if (!m_dib) return;
    // The source rows are packed at width x 4 bytes while the section's rows lie stride bytes
    // apart, so each row is copied on its own.
    for (int32_t y = 0; y < r.height(); ++y)
      std::copy_n(m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(r.width()) * 4,
                  static_cast<size_t>(r.width()) * 4,
                  m_dib->bits() + static_cast<size_t>(y) * static_cast<size_t>(m_dib->stride()));
    m_window.present(*m_dib, platform::gfx::Rect{0, 0, r.width(), r.height()}, 0, 0);
  }

  Window m_window;
  platform::media::PictureSource m_source;
  std::vector<uint8_t> m_pixels;
  std::unique_ptr<platform::gfx::DibSection> m_dib;
};

}  // namespace

std::unique_ptr<platform::media::IVideoWindow> MakeVideoWindow(
    int32_t parent, platform::media::PictureSource source) {
  // Parent 0 is accepted without a lookup; any other handle must name an existing window.
  if (parent != 0 && Window::fromHandle(parent) == nullptr) return nullptr;
  if (!source) return nullptr;
  return std::make_unique<VideoWindow>(parent, std::move(source));
}

}  // namespace platform::win
