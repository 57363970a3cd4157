/*
 * Builds and draws the tip window: a hidden form that holds a child picture, on which DrawTip
 * measures the text, resizes the picture and draws the text centred. LoadQuicktipForm creates the
 * form, sets its font and colours through LoadFreeQuickColors, and makes it a disabled, hidden
 * child of the given window. The owner then draws with DrawTip and places the result with
 * PlaceQuicktip, while ShowFreeQuicktip does both against the screen. Keys on the form go to the
 * skin engine when one is set.
 */
#include "foundation/windows/QuicktipForm.h"

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQCalcForm.h"
#include "gfx/Canvas.h"
#include "gfx/Colour.h"
#include "gfx/Text.h"
#include "window/Message.h"
#include "window/Screen.h"

#include <algorithm>
#include <climits>

namespace korvan {

void QuicktipLabel::SetCaption(const std::string& caption) {
  Caption = caption;
  // Width and Height follow each caption change, measured without italic.
  RQCalcForm().CalcSize(caption, Width, Height, FontName, FontSize, FontBold, false);
}

QuicktipForm::QuicktipForm()
    : m_window(platform::win::Window::Options{0, false, false, 0xFFFFFF}),
      m_helpPicSurface(1, 1),
      m_helpPicWindow(m_helpPicSurface) {
  m_window.setKeyPreview(true);
  m_window.setProcedure([this](platform::win::Message& m) {
    if (m.message == platform::win::msg::KeyDown) Form_KeyDown(int16_t(m.wParam), m.shift);
    if (m.message == platform::win::msg::KeyUp) Form_KeyUp(int16_t(m.wParam), m.shift);
    return 0;
  });
  // Starts at the design size; DrawTip later resizes the picture to fit each text.
  m_window.resize(kDesignWidth, kDesignHeight);
  m_helpPicWindow.setParent(m_window.handle());
  m_helpPicWindow.setGeometry(0, 0, kDesignWidth, kDesignHeight);
  m_helpPicWindow.show();  // shown inside the form, which stays hidden
  m_helpPicSurface.canvas().fill(HelpPicBackColor);
}

QuicktipForm::~QuicktipForm() = default;

void QuicktipForm::UnloadAll() {
  m_window.hide();
  m_appMaster = nullptr;
}

void QuicktipForm::LoadFreeQuickColors(const std::string& QTfont, int32_t QTfontsize,
                                       const std::string& QTHexBackColor,
                                       const std::string& QTHexForeColor) {
  platform::gfx::Surface& pic = HelpPic();
  pic.font.name = QTfont;
  pic.font.size = QTfontsize;
  // A colour text that does not parse leaves that colour unchanged.
  if (const auto back = platform::gfx::colourFromText(QTHexBackColor)) HelpPicBackColor = *back;
  if (const auto fore = platform::gfx::colourFromText(QTHexForeColor)) pic.foreColour = *fore;
}

void QuicktipForm::ShowFreeQuicktip(const std::string& qtText, int32_t screenposX,
                                    int32_t screenposY) {
  // An empty text shows nothing and leaves the window as it was.
  if (qtText.empty()) return;
  const platform::gfx::Size size =
      DrawTip(qtText, m_interfaceObject != nullptr ? m_interfaceObject->QT_CharSet : 0);
  const int64_t w = size.width, h = size.height;
  const int64_t screenWidth = platform::win::screenInfo().width;
  int64_t left = screenposX;
  // Places the tip 10 pixels above the point; for example, y 300 with height 20 gives top 270.
  int64_t top = int64_t(screenposY) - h - 10;
  // Pulled left to end 5 pixels inside the screen; for example, screen 1024, left 1000 and width
  // 60 give 959.
  if (left + w > screenWidth) left = screenWidth - w - 5;
  // Too near the top, the tip moves to 20 pixels below the point; for example, y 5 and h 20 turn
  // top -25 into 25.
  if (top < 0) top += h + 30;
  // Limited to half the int32 range before narrowing, so a far-off position cannot wrap.
  const auto clamp = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
  };
  m_window.setGeometry(clamp(left), clamp(top), size.width, size.height);
  m_window.raise();
  m_window.show();
  m_window.repaint();
}

void QuicktipForm::Form_KeyDown(int16_t KeyCode, int16_t Shift) {
  if (m_appMaster != nullptr) m_appMaster->KeyDown(KeyCode, Shift);
}

void QuicktipForm::Form_KeyUp(int16_t KeyCode, int16_t Shift) {
  if (m_appMaster != nullptr) m_appMaster->KeyUp(KeyCode, Shift);
}

platform::gfx::Size QuicktipForm::DrawTip(const std::string& text, int32_t charset) {
  const platform::gfx::CanvasFont& font = m_helpPicSurface.font;
  HelpText.FontName = font.name;
  if (HelpText.FontCharset != charset) {
    HelpText.FontCharset = charset;
  }
  HelpText.FontSize = CLng(font.size);
  HelpText.FontBold = font.bold;
  HelpText.SetCaption(text);

  // Adds 8 pixels of width and 2 of height to the measured text; for example, 60 x 14 becomes 68 x
  // 16.
  const int32_t w = HelpText.Width + 8, h = HelpText.Height + 2;
  m_helpPicWindow.setGeometry(0, 0, w, h);
  platform::gfx::Canvas& canvas = m_helpPicSurface.canvas();
  canvas.fill(HelpPicBackColor);
  platform::gfx::Font drawFont;
  drawFont.face = font.name;
  drawFont.pixelSize = PointsToPixels(font.size);
  drawFont.weight = font.bold ? 700 : 400;
  drawFont.italic = font.italic;
  // NoPrefix draws an ampersand as itself rather than as an underline mark.
  platform::gfx::drawText(canvas, text, platform::gfx::Rect{0, 0, w, h}, drawFont,
                          m_helpPicSurface.foreColour,
                          platform::gfx::TextFlag::Center | platform::gfx::TextFlag::NoPrefix);
  // The whole canvas is invalidated, as it was filled whole, not just the tip rectangle.
  m_helpPicSurface.invalidate(canvas.bounds());
  return platform::gfx::Size{w, h};
}

std::unique_ptr<QuicktipForm> LoadQuicktipForm(int32_t parent, const std::string& font,
                                               int32_t fontSize, const std::string& backColor,
                                               const std::string& foreColor) {
  auto qt = std::make_unique<QuicktipForm>();
  qt->LoadFreeQuickColors(font, fontSize, backColor, foreColor);
  platform::win::Window& tip = qt->Window();
  // Stays hidden until a caller places and shows it.
  tip.hide();
  tip.setGeometry(0, 0, QuicktipForm::kDesignWidth, QuicktipForm::kDesignHeight);
  tip.setParent(parent);
  tip.setEnabled(false);
  return qt;
}

platform::gfx::Rect PlaceQuicktip(int32_t CenterX, int32_t Centery, int32_t left, int32_t top,
                                  int32_t width, int32_t w, int32_t h) {
  // Positions are relative to the owner's left and top; for example, CenterX 500 with left 100
  // gives x 400.
  int64_t x = int64_t(CenterX) - left;
  int64_t y = int64_t(Centery) - top - h - 10;
  // Kept inside the owner's width with no margin; for example, x 760, w 80 and width 800 give x
  // 720.
  if (x + w > width) {
    x = int64_t(width) - w;
  }
  // Flipped below the point; for example, Centery 110, top 100 and h 20 give y -20, which then
  // becomes 30.
  if (y < 0) {
    y += int64_t(h) + 30;
  }
  const auto clamp = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
  };
  return platform::gfx::Rect::sized(clamp(x), clamp(y), w, h);
}

}  // namespace korvan
