/*
 * Builds the hidden tip window and draws tip text into its picture child. DrawTip measures the
 * text through the label and sizes the picture to fit with a small margin. It then fills the
 * picture and draws the text centred. PlaceQuicktip works out where that size goes relative to the
 * background window.
 */
#include "foundation/QuicktipForm.h"

#include "foundation/Forms.h"
#include "foundation/RQCalcForm.h"
#include "gfx/Canvas.h"
#include "gfx/Text.h"

#include <algorithm>
#include <climits>

namespace korvan {

void QuicktipLabel::SetCaption(const std::string& caption) {
  Caption = caption;
  // Passes Width and Height to CalcSize with the label's current font; DrawTip then reads them as
  // the text size.
  RQCalcForm().CalcSize(caption, Width, Height, FontName, FontSize, FontBold, false);
}

QuicktipForm::QuicktipForm()
    : window_(win::Window::Options{0, false, false, 0xFFFFFF}), helpPicSurface_(1, 1), helpPicWindow_(helpPicSurface_) {
  window_.resize(kDesignWidth, kDesignHeight);
  helpPicWindow_.setParent(window_.handle());
  helpPicWindow_.setGeometry(0, 0, kDesignWidth, kDesignHeight);
  helpPicWindow_.show();  // shown inside the form, which stays hidden
  helpPicSurface_.canvas().fill(HelpPicBackColor);
}

QuicktipForm::~QuicktipForm() = default;

void QuicktipForm::UnloadAll() {
  window_.hide();
  appMaster_ = nullptr;
}

gfx::Size QuicktipForm::DrawTip(const std::string& text, int32_t charset) {
  const gfx::CanvasFont& font = helpPicSurface_.font;
  HelpText.FontName = font.name;
  if (HelpText.FontCharset != charset) {
    HelpText.FontCharset = charset;
  }
  HelpText.FontSize = CLng(font.size);
  HelpText.FontBold = font.bold;
  HelpText.SetCaption(text);

  // Adds 8 pixels of width and 2 of height to the measured text; e.g. text of 60 by 14 gives a tip
  // of 68 by 16.
  const int32_t w = HelpText.Width + 8, h = HelpText.Height + 2;
  helpPicWindow_.setGeometry(0, 0, w, h);
  gfx::Canvas& canvas = helpPicSurface_.canvas();
  canvas.fill(HelpPicBackColor);
  gfx::Font drawFont;
  drawFont.face = font.name;
  drawFont.pixelSize = PointsToPixels(font.size);
  drawFont.weight = font.bold ? 700 : 400;
  drawFont.italic = font.italic;
  gfx::drawText(canvas, text, gfx::Rect{0, 0, w, h}, drawFont, helpPicSurface_.foreColour,
                gfx::TextFlag::Center | gfx::TextFlag::NoPrefix);
  helpPicSurface_.invalidate(canvas.bounds());
  return gfx::Size{w, h};
}

gfx::Rect PlaceQuicktip(int32_t CenterX, int32_t Centery, int32_t left, int32_t top, int32_t width, int32_t w,
                        int32_t h) {
  // x starts at the point relative to the background and is pulled left when the tip would pass
  // the right edge. y sits 10 above the point, or moves below it when that would go above the top;
  // e.g. point 20 below top with h 16 gives y = -6, then 40.
  int64_t x = int64_t(CenterX) - left;
  int64_t y = int64_t(Centery) - top - h - 10;
  if (x + w > width) {
    x = int64_t(width) - w;
  }
  if (y < 0) {
    y += int64_t(h) + 30;
  }
  // Clamped to half the int32 range, so adding w or h to x or y cannot overflow.
  const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
  return gfx::Rect::sized(clamp(x), clamp(y), w, h);
}

} // namespace korvan
