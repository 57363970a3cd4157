/*
 * Owns one frame edge's surface and window and converts the window's pixel geometry to and from
 * twips. Each single-side setter reads the other three values back in twips and moves the whole
 * window through Move, so every value passes through both conversions. PlaceOnTop skips the
 * conversion and takes pixels directly.
 */
#include "skin/scenes/RQFrameForm.h"

#include "foundation/forms/Forms.h"

namespace korvan {

// The one-pixel surface is filled white, and the window is hidden without a taskbar entry until it
// is placed and shown.
RQFrameForm::RQFrameForm() : m_surface(1, 1), m_window(m_surface) {
  m_surface.backColour = kWhite;
  m_surface.canvas().fill(kWhite);
  m_surface.foreColour = kWhite;
  m_window.setTaskbar(false);
  m_window.hide();
}

int32_t RQFrameForm::Left() const { return PixelsToTwips(m_window.geometry().left); }
int32_t RQFrameForm::Top() const { return PixelsToTwips(m_window.geometry().top); }
int32_t RQFrameForm::Width() const { return PixelsToTwips(m_window.geometry().width()); }
int32_t RQFrameForm::Height() const { return PixelsToTwips(m_window.geometry().height()); }

void RQFrameForm::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  m_window.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                       TwipsToPixels(height));
}

// E.g. SetLeft reads Top, Width and Height from the window as it is now and moves with those, so
// the other three sides stay where they are.
void RQFrameForm::SetLeft(int32_t left) { Move(left, Top(), Width(), Height()); }
void RQFrameForm::SetTop(int32_t top) { Move(Left(), top, Width(), Height()); }
void RQFrameForm::SetWidth(int32_t width) { Move(Left(), Top(), width, Height()); }
void RQFrameForm::SetHeight(int32_t height) { Move(Left(), Top(), Width(), height); }

void RQFrameForm::PlaceOnTop(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Pixels here, unlike the twips of Move.
  m_window.setGeometry(x, y, width, height);
  m_window.raise();
}

void RQFrameForm::SetVisible(bool visible) {
  if (visible) {
    m_window.show();
  } else {
    m_window.hide();
  }
}

}  // namespace korvan
