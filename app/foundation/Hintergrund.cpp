/*
 * Runs the background window. Its message procedure turns key, mouse and size messages into calls
 * to the skin engine, and its hook adds wheel steps to the interface object. init places the
 * window from twips and records its screen rectangle, which ShowQuicktip uses to place the tip.
 * LoadQuicktip must run before ShowQuicktip or HideQuickTip do anything. Mouse events pass on only
 * between ActivateEvents and DeActivateEvents.
 */
#include "foundation/Hintergrund.h"

#include "foundation/Forms.h"
#include "foundation/RQInterface.h"
#include "foundation/SkinEngine.h"
#include "gfx/Colour.h"
#include "window/Keys.h"
#include "window/Screen.h"

#include <algorithm>
#include <limits>

namespace korvan {

namespace {
// The one message number the wheel hook is set to watch.
constexpr int32_t kWheelMessage = 522;
} // namespace

// The surface is built before the window, which is given it, so member order matters here.
Hintergrund::Hintergrund() : surface_(1, 1), window_(surface_) {
  surface_.canvas().fill(kFrameColour);
  window_.setKeyPreview(true);
  // Every message goes through Procedure, which always answers 0.
  window_.setProcedure([this](win::Message& m) { return Procedure(m); });
}

Hintergrund::~Hintergrund() = default;

int32_t Hintergrund::Procedure(win::Message& m) {
  switch (m.message) {
    // wParam carries the key code, cut to 16 bits.
    case win::msg::KeyDown: Form_KeyDown(static_cast<int16_t>(m.wParam), m.shift); break;
    case win::msg::KeyUp: Form_KeyUp(static_cast<int16_t>(m.wParam), m.shift); break;
    case win::msg::LButtonDown:
    case win::msg::RButtonDown:
    case win::msg::MButtonDown: Form_MouseDown(m.button, m.shift, m.x, m.y); break;
    case win::msg::LButtonUp:
    case win::msg::RButtonUp:
    case win::msg::MButtonUp: Form_MouseUp(m.button, m.shift, m.x, m.y); break;
    case win::msg::MouseMove: Form_MouseMove(m.button, m.shift, m.x, m.y); break;
    // A size message only raises ResizeEvent; the stored rectangle is not refreshed here.
    case win::msg::Size: Form_Resize(); break;
    default: break;
  }
  return 0;
}

// A second call while the hook is active does nothing, so only one hook is installed at a time.
void Hintergrund::HookOn() {
  if (hookActive_) {
    return;
  }
  capitanHook_ = std::make_unique<RQHook>();
  capitanHook_->Before = [this](int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) {
    CapitanHook_Before(uMsg, wParam, lParam, retVal);
  };
  // Installed on this window's handle for the wheel message only, with CapitanHook_Before as its
  // Before callback.
  capitanHook_->Hook(hWnd(), {kWheelMessage});
  hookActive_ = true;
}

void Hintergrund::HookOff() {
  if (!hookActive_) {
    return;
  }
  // Unhooks before the hook object is freed.
  capitanHook_->Unhook();
  capitanHook_.reset();
  hookActive_ = false;
}

void Hintergrund::CapitanHook_Before(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) {
  // Steps are counted only when an interface is set and MouseWheelElement is above 0.
  if (interface_ == nullptr || interface_->MouseWheelElement <= 0) {
    return;
  }
  interface_->SendMouseWheelEvent = true;
  // Whole steps of 120, truncated toward zero; a part step is not carried.
  const int64_t sum = int64_t(interface_->MouseWheelValue) + win::highWord(wParam) / win::kWheelDelta;
  // The sum is formed in 64 bits and clamped, so the stored count never wraps; e.g. a count of 5
  // and a delta of -240 gives 3.
  interface_->MouseWheelValue = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Hintergrund::UnloadAll() {
  // Hides the window and drops the engine link, then unloads and frees the quicktip form; after
  // this ShowQuicktip and HideQuickTip do nothing, because qt_ is empty.
  window_.hide();
  appMaster_ = nullptr;
  if (qt_) {
    qt_->UnloadAll();
  }
  qt_.reset();
}

void Hintergrund::UpdateRect() {
  const gfx::Rect r = window_.screenRect();
  left_ = r.left;
  top_ = r.top;
  right_ = r.right;
  bottom_ = r.bottom;
  // Width and height are derived from the edges; e.g. left 100 and right 900 give width 800.
  width_ = right_ - left_;
  height_ = bottom_ - top_;
}

void Hintergrund::ShowQuicktip(const std::string& text, int32_t CenterX, int32_t Centery, int32_t startX,
                               int32_t startY) {
  if (!quicktipLoaded_ || !qt_) {
    return;
  }
  // The tip is drawn when either start coordinate is -1 or both are 0; e.g. (-1, 50) draws it and
  // (10, 20) returns.
  if (startX != -1 && startY != -1 && (startX != 0 || startY != 0)) {
    return;
  }
  // The tip's size comes from measuring the text in the interface's character set, or in set 0
  // when no interface is set.
  const gfx::Size size = qt_->DrawTip(text, interface_ != nullptr ? interface_->QT_CharSet : 0);
  // Placement is relative to the stored rectangle, so it depends on the last UpdateRect.
  const gfx::Rect place = PlaceQuicktip(CenterX, Centery, left_, top_, width_, size.width, size.height);
  win::Window& tip = qt_->Window();
  tip.setGeometry(place.left, place.top, size.width, size.height);
  tip.raise();
  tip.show();
  tip.repaint();
}

void Hintergrund::HideQuickTip() {
  if (!quicktipLoaded_ || !qt_) {
    return;
  }
  qt_->Window().hide();
  window_.repaint();
}

void Hintergrund::LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                               const std::string& QTHexForeColor) {
  // Marked as loaded before the form exists; calling again replaces the previous quicktip form.
  quicktipLoaded_ = true;
  qt_ = std::make_unique<QuicktipForm>();
  gfx::Surface& pic = qt_->HelpPic();
  pic.font.name = QTfont;
  pic.font.size = QTfontsize;
  // A colour text that is no number leaves that colour as it was.
  if (const auto back = gfx::colourFromText(QTHexBackColor)) {
    qt_->HelpPicBackColor = *back;
  }
  if (const auto fore = gfx::colourFromText(QTHexForeColor)) {
    pic.foreColour = *fore;
  }
  win::Window& tip = qt_->Window();
  tip.hide();
  tip.setGeometry(0, 0, QuicktipForm::kDesignWidth, QuicktipForm::kDesignHeight);
  // Made a child of the background window, so the tip's geometry is set relative to it.
  tip.setParent(hWnd());
  // A disabled child: it never takes the focus or the mouse.
  tip.setEnabled(false);
}

void Hintergrund::init(bool visibleflag, RQInterface* interfaceobject, int32_t x, int32_t y, int32_t breite,
                       int32_t hoehe) {
  interface_ = interfaceobject;
  const win::ScreenInfo screen = win::screenInfo();
  // The four Safe fields keep the pixel geometry as requested, separate from the rectangle that
  // UpdateRect reads back.
  leftSafe = TwipsToPixels(x);
  topSafe = TwipsToPixels(y);
  widthSafe = breite < 0 ? screen.width : TwipsToPixels(breite);
  heightSafe = hoehe < 0 ? screen.height : TwipsToPixels(hoehe);
  window_.setGeometry(leftSafe, topSafe, widthSafe, heightSafe);
  surface_.canvas().fill(kFrameColour);
  window_.raise();
  // Refreshes the stored rectangle after the placement, so tips shown right after init use the new
  // position.
  UpdateRect();
}

void Hintergrund::SetIcon(const std::string& path) { window_.setIcon(path); }

void Hintergrund::SetVisible(bool visible) {
  if (visible) {
    window_.show();
  } else {
    window_.hide();
  }
}

void Hintergrund::Form_KeyDown(int16_t KeyCode, int16_t Shift) {
  // Relayed whatever the skin engine's shortcut test answers; the key is not
  // swallowed here and still reaches the control that has the focus.
  if (appMaster_ != nullptr) {
    appMaster_->KeyDown(KeyCode, Shift);
  }
}

void Hintergrund::Form_KeyUp(int16_t KeyCode, int16_t Shift) {
  if (appMaster_ != nullptr) {
    appMaster_->KeyUp(KeyCode, Shift);
  }
}

void Hintergrund::Form_MouseDown(int16_t Button, int16_t Shift, float x, float y) {
  // Mouse events pass only while events are activated; Form_KeyDown and Form_KeyUp have no such
  // gate.
  if (eventsActive_ && appMaster_ != nullptr) {
    // Always reported as scene index 0 under the fixed scene name.
    appMaster_->SendMausDown(Button, Shift, x, y, kSceneName, 0);
  }
}

void Hintergrund::Form_MouseMove(int16_t Button, int16_t Shift, float x, float y) {
  if (eventsActive_ && appMaster_ != nullptr) {
    appMaster_->SendMausMove(Button, Shift, x, y, kSceneName, 0);
  }
}

void Hintergrund::Form_MouseUp(int16_t Button, int16_t Shift, float x, float y) {
  if (eventsActive_ && appMaster_ != nullptr) {
    appMaster_->SendMausUp(Button, Shift, x, y, kSceneName, 0);
  }
}

void Hintergrund::Form_Resize() {
  // No ResizeEvent is sent while the window state is other than 0, or when no skin engine is set.
  if (WindowState() != 0 || appMaster_ == nullptr) {
    return;
  }
  // Ten argument slots, of which only the first is set, to 0.
  EventArgs values(10);
  values[0] = int16_t{0};
  appMaster_->Universalereignis("ResizeEvent", values);
}

} // namespace korvan
