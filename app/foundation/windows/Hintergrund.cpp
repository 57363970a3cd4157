/*
 * Implements the background window. The constructor gives it a one-pixel surface in the frame
 * colour and routes its messages through DispatchFormMessage to the Form_ handlers. init places
 * the window from twips and records the rectangle that ShowQuicktip places tips against.
 * ShowQuicktip and HideQuickTip do nothing until LoadQuicktip has made the tip form. HookOn adds
 * wheel steps to the bridge's wheel value, and UnloadAll lets go of the skin engine and the tip
 * form.
 */
#include "foundation/windows/Hintergrund.h"

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/windows/FormMessages.h"
#include "gfx/Colour.h"
#include "window/Screen.h"
#include "window/events/Keys.h"

#include <algorithm>
#include <limits>

namespace korvan {

namespace {
// The one message number handed to the hook in HookOn.
constexpr int32_t kWheelMessage = 522;
}  // namespace

// The surface is declared, and so built, before the window that is made on it.
Hintergrund::Hintergrund() : m_surface(1, 1), m_window(m_surface) {
  m_surface.canvas().fill(kFrameColour);
  m_window.setKeyPreview(true);
  m_window.setProcedure([this](platform::win::Message& m) { return Procedure(m); });
}

Hintergrund::~Hintergrund() = default;

int32_t Hintergrund::Procedure(platform::win::Message& m) { return DispatchFormMessage(m, *this); }

void Hintergrund::HookOn() {
  // A repeated HookOn keeps the existing hook rather than making a second one.
  if (m_hookActive) {
    return;
  }
  m_capitanHook = std::make_unique<RQHook>();
  m_capitanHook->Before = [this](int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) {
    CapitanHook_Before(uMsg, wParam, lParam, retVal);
  };
  m_capitanHook->Hook(hWnd(), {kWheelMessage});
  m_hookActive = true;
}

void Hintergrund::HookOff() {
  if (!m_hookActive) {
    return;
  }
  m_capitanHook->Unhook();
  m_capitanHook.reset();
  m_hookActive = false;
}

void Hintergrund::CapitanHook_Before(int32_t& uMsg, int32_t& wParam, int32_t& lParam,
                                     int32_t& retVal) {
  // Acts only when the bridge names an element that takes wheel steps (a number above 0);
  // otherwise the value stays unchanged.
  if (m_interface == nullptr || m_interface->MouseWheelElement <= 0) {
    return;
  }
  m_interface->SendMouseWheelEvent = true;
  // Whole steps of 120, truncated toward zero; a part step is not carried.
  const int64_t sum = int64_t(m_interface->MouseWheelValue) +
                      platform::win::highWord(wParam) / platform::win::kWheelDelta;
  // For example, a value of 5 with a high word of -360 gives 5 + (-3) = 2; the 64-bit sum and the
  // clamp hold the result at the int32 limits instead of wrapping.
  m_interface->MouseWheelValue = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Hintergrund::UnloadAll() {
  // The window is hidden and the engine dropped before the tip form unloads, so events arriving
  // during teardown are not relayed.
  m_window.hide();
  m_appMaster = nullptr;
  if (m_qt) {
    m_qt->UnloadAll();
  }
  m_qt.reset();
}

void Hintergrund::UpdateRect() {
  const platform::gfx::Rect r = m_window.screenRect();
  m_left = r.left;
  m_top = r.top;
  m_right = r.right;
  m_bottom = r.bottom;
  // For example, left 100 and right 900 give a width of 800.
  m_width = m_right - m_left;
  m_height = m_bottom - m_top;
}

void Hintergrund::ShowQuicktip(const std::string& text, int32_t CenterX, int32_t Centery,
                               int32_t startX, int32_t startY) {
  if (!m_quicktipLoaded || !m_qt) {
    return;
  }
  // The tip is shown when either coordinate is -1 or both are 0; (-1, 5) and (0, 0) show it, while
  // (3, 4) and (0, 5) return here.
  if (startX != -1 && startY != -1 && (startX != 0 || startY != 0)) {
    return;
  }
  // The tip is drawn first so that its size is known; the placement is relative to the left and
  // top as of the last UpdateRect.
  const platform::gfx::Size size =
      m_qt->DrawTip(text, m_interface != nullptr ? m_interface->QT_CharSet : 0);
  const platform::gfx::Rect place =
      PlaceQuicktip(CenterX, Centery, m_left, m_top, m_width, size.width, size.height);
  platform::win::Window& tip = m_qt->Window();
  tip.setGeometry(place.left, place.top, size.width, size.height);
  tip.raise();
  tip.show();
  tip.repaint();
}

void Hintergrund::HideQuickTip() {
  if (!m_quicktipLoaded || !m_qt) {
    return;
  }
  m_qt->Window().hide();
  m_window.repaint();
}

void Hintergrund::LoadQuicktip(const std::string& QTfont, int32_t QTfontsize,
                               const std::string& QTHexBackColor,
                               const std::string& QTHexForeColor) {
  // A second call replaces the tip form, and the old form is freed.
  m_quicktipLoaded = true;
  m_qt = LoadQuicktipForm(hWnd(), QTfont, QTfontsize, QTHexBackColor, QTHexForeColor);
}

void Hintergrund::init(bool visibleflag, RQInterface* interfaceobject, int32_t x, int32_t y,
                       int32_t breite, int32_t hoehe) {
  m_interface = interfaceobject;
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  leftSafe = TwipsToPixels(x);
  topSafe = TwipsToPixels(y);
  // A negative size takes the whole screen; for example, breite -1 on a 1920-pixel-wide screen
  // gives 1920 pixels.
  widthSafe = breite < 0 ? screen.width : TwipsToPixels(breite);
  heightSafe = hoehe < 0 ? screen.height : TwipsToPixels(hoehe);
  m_window.setGeometry(leftSafe, topSafe, widthSafe, heightSafe);
  m_surface.canvas().fill(kFrameColour);
  m_window.raise();
  // Refreshes the rectangle so that tip placement uses the new position.
  UpdateRect();
}

void Hintergrund::SetIcon(const std::string& path) { m_window.setIcon(path); }

void Hintergrund::SetVisible(bool visible) {
  if (visible) {
    m_window.show();
  } else {
    m_window.hide();
  }
}

void Hintergrund::Form_KeyDown(int16_t KeyCode, int16_t Shift) {
  // Relayed whatever the skin engine's shortcut test answers; the key is not
  // swallowed here and still reaches the control that has the focus.
  if (m_appMaster != nullptr) {
    m_appMaster->KeyDown(KeyCode, Shift);
  }
}

void Hintergrund::Form_KeyUp(int16_t KeyCode, int16_t Shift) {
  if (m_appMaster != nullptr) {
    m_appMaster->KeyUp(KeyCode, Shift);
  }
}

void Hintergrund::Form_MouseDown(int16_t Button, int16_t Shift, float x, float y) {
  // Mouse events pass only between ActivateEvents and DeActivateEvents, and they start off.
  if (m_eventsActive && m_appMaster != nullptr) {
    m_appMaster->SendMausDown(Button, Shift, x, y, kSceneName, 0);
  }
}

void Hintergrund::Form_MouseMove(int16_t Button, int16_t Shift, float x, float y) {
  if (m_eventsActive && m_appMaster != nullptr) {
    m_appMaster->SendMausMove(Button, Shift, x, y, kSceneName, 0);
  }
}

void Hintergrund::Form_MouseUp(int16_t Button, int16_t Shift, float x, float y) {
  if (m_eventsActive && m_appMaster != nullptr) {
    m_appMaster->SendMausUp(Button, Shift, x, y, kSceneName, 0);
  }
}

void Hintergrund::Form_Resize() {
  // Reports a resize only when WindowState is 0 and an engine is set.
  if (WindowState() != 0 || m_appMaster == nullptr) {
    return;
  }
  // Ten arguments, the first set to 0 as a 16-bit value; the rest stay as EventArgs makes them.
  EventArgs values(10);
  values[0] = int16_t{0};
  m_appMaster->Universalereignis("ResizeEvent", values);
}

}  // namespace korvan
