/*
 * Lays out and drives the modal progress dialog from sizes designed in twips. Starten computes the
 * window and centres it on the screen. It sizes the title, frame and bar from fractions of the
 * window and scales the title and Cancel once from the design's 12 twips per pixel. Present then
 * pushes the result to the platform dialog. SetProzent widens the bar inside the frame, and
 * Cancel_Click or Beenden closes the dialog, which ends ShowModal.
 */
#include "media/convert/VBVerlauf.h"

#include <cmath>

#include "foundation/forms/Forms.h"
#include "window/Screen.h"
#include "window/dialogs/ProgressDialog.h"

namespace korvan {

namespace {

using platform::gfx::Rect;

// Controls as designed at 12 twips per pixel, before the one-time scaling.
constexpr Rect kCancelDesign = Rect::sized(0, 0, 65, 20);
constexpr double kFontDesign = 8.25;

int32_t AtLeastZero(double v) { return std::max(0, CLng(v)); }

}  // namespace

// The dialog's Cancel button is routed to Cancel_Click, so the flag is set before the dialog
// closes.
VBVerlauf::VBVerlauf() : m_dialog(std::make_unique<platform::win::ProgressDialog>()) {
  m_titel.fontSize = kFontDesign;
  m_cancel.fontSize = kFontDesign;
  m_cancel.rect = kCancelDesign;
  m_dialog->setOnCancel([this] { Cancel_Click(); });
}

VBVerlauf::~VBVerlauf() = default;

void VBVerlauf::Cancel_Click() {
  CancelClick = true;
  Beenden();
}

void VBVerlauf::Starten(const std::string& title) {
  awert = 0;
  CancelClick = false;
  m_title = title;

  // With the class constants, 4380 and 1425 twips over 15 give a 292 by 95 pixel window; its top
  // sits 8 pixels above the centre.
  const int32_t width = IntDiv(kWidthTwips, kTwipsPerPixel);
  const int32_t height = IntDiv(kHeightTwips, kTwipsPerPixel);
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  const int32_t top = std::max(0, IntDiv(screen.height - height, 2) - 8);
  const int32_t left = std::max(0, IntDiv(screen.width - width, 2));
  m_window = Rect::sized(left, top, width, height);

  // At 292 by 95 the bar is 204 by 14 pixels.
  const int32_t barWidth = CLng(0.7 * width);
  const int32_t barHeight = CLng(0.15 * height);
  m_titel.rect = Rect::sized(0, 0, barWidth, barHeight);
  if (!FontEinmal) {
    // Scaled once from the 12 twips per pixel of the design.
    // The title, sized just before, is scaled with the others this once.
    const double f = kTwipsPerPixel / 12.0;
    // With f = 1.25, the 65 by 20 Cancel becomes about 81 by 25, and the 8.25 point font becomes
    // 10.3125 points.
    for (Control* c : {&m_titel, &m_cancel}) {
      const Rect r = c->rect;
      c->rect =
          Rect::sized(CLng(r.left * f), CLng(r.top * f), CLng(r.width() * f), CLng(r.height() * f));
      c->fontSize *= f;
    }
  }
  m_farbe.rect = Rect::sized(0, 0, barWidth, barHeight);
  m_rahmen.rect = Rect::sized(0, 0, barWidth, barHeight);

  // Centres a control across the window and puts its top at the given fraction of the free height;
  // a control wider or taller than the window is pinned to 0.
  auto place = [&](Control& c, double fraction) {
    const int32_t w = c.rect.width(), h = c.rect.height();
    c.rect =
        Rect::sized(AtLeastZero(0.5 * (width - w)), AtLeastZero(fraction * (height - h)), w, h);
  };
  place(m_cancel, 0.8);
  place(m_titel, 0.1);
  place(m_farbe, 0.4);
  place(m_rahmen, 0.4);
  FontEinmal = true;

  // The bar starts one pixel inside the frame, empty and hidden.
  m_farbe.rect =
      Rect::sized(m_farbe.rect.left + 1, m_farbe.rect.top + 1, 0, m_rahmen.rect.height() - 1);
  m_farbeVisible = false;
  Present();
}

void VBVerlauf::SetProzent(double fraction) {
  if (!(fraction >= 0)) fraction = 0;  // also NaN
  if (fraction > 1) fraction = 1;
  // Starten resets awert to 0, so a first SetProzent(0) draws nothing.
  if (fraction == awert) return;
  const Rect f = m_farbe.rect;
  // Half done in a 204-pixel frame gives a 102-pixel bar.
  m_farbe.rect = Rect::sized(f.left, f.top, CLng(fraction * m_rahmen.rect.width()), f.height());
  m_farbeVisible = true;
  awert = fraction;
  ++m_draws;
  m_dialog->setBar(m_farbe.rect, kBarColour, m_farbeVisible);
}

void VBVerlauf::Beenden() { m_dialog->close(); }

void VBVerlauf::ShowModal() { m_dialog->runModal(); }

void VBVerlauf::Present() {
  m_dialog->setGeometry(m_window);
  m_dialog->setTitle(m_title, m_titel.fontSize, true);
  m_dialog->setTitleRect(m_titel.rect);
  m_dialog->setFrameRect(m_rahmen.rect);
  m_dialog->setBar(m_farbe.rect, kBarColour, m_farbeVisible);
  m_dialog->setCancel(m_cancel.rect, "Cancel", m_cancel.fontSize);
}

}  // namespace korvan
