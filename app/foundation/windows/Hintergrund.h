// The background window of the skinned user interface: a borderless window
// behind the scene windows. Its rectangle is the reference for placing
// scenes and tips; it owns the quicktip window in which the tips of elements
// appear; it watches the mouse wheel for the element that takes wheel steps;
// and it passes its own keys, mouse and resize events to the skin engine.
#pragma once

#include "foundation/windows/QuicktipForm.h"
#include "foundation/windows/RQHook.h"
#include "gfx/Surface.h"
#include "window/Window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class ISkinEngine;
class RQInterface;

class Hintergrund {
 public:
  // The system colour of window frames (black on the systems the skins were
  // made for), the window's background: on-black starts show it around the
  // parent scene.
  static constexpr platform::gfx::Colour kFrameColour = 0x000000;
  // The name under which its mouse events reach the skin engine.
  static constexpr const char* kSceneName = "Hintergrund";

  Hintergrund();
  ~Hintergrund();
  Hintergrund(const Hintergrund&) = delete;
  Hintergrund& operator=(const Hintergrund&) = delete;

  // ---- the rectangle as of the last UpdateRect, screen pixels
  int32_t GetMyLeft() const { return m_left; }
  int32_t GetMyTop() const { return m_top; }
  int32_t GetMyRight() const { return m_right; }
  int32_t GetMyBottom() const { return m_bottom; }
  int32_t GetMyWidth() const { return m_width; }
  int32_t GetMyHeight() const { return m_height; }

  // ---- the wheel hook
  void HookOn();  // once
  void HookOff();
  void CapitanHook_Before(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal);
  bool HookActive() const { return m_hookActive; }

  // Hides the window, lets go of the skin engine, closes the quicktip window.
  void UnloadAll();
  void UpdateRect();

  // ---- quicktips (positions in screen pixels)
  // The skin engine passes -1 for startX and startY; a start point other than
  // that shows the tip only when it is (0, 0).
  void ShowQuicktip(const std::string& text, int32_t CenterX, int32_t Centery, int32_t startX,
                    int32_t startY);
  void HideQuickTip();
  void LoadQuicktip(const std::string& QTfont, int32_t QTfontsize,
                    const std::string& QTHexBackColor, const std::string& QTHexForeColor);
  QuicktipForm* QT() { return m_qt.get(); }

  // Places the window (twips; a negative size covers the screen) without
  // activating it, at the top of its z-order.
  void init(bool visibleflag, RQInterface* interfaceobject, int32_t x, int32_t y, int32_t breite,
            int32_t hoehe);
  void SetIcon(const std::string& path);
  void SetApplicationMaster(ISkinEngine* applicationMaster) { m_appMaster = applicationMaster; }

  // ---- window events, relayed to the skin engine
  void Form_KeyDown(int16_t KeyCode, int16_t Shift);
  void Form_KeyUp(int16_t KeyCode, int16_t Shift);
  void Form_MouseDown(int16_t Button, int16_t Shift, float x, float y);
  void Form_MouseMove(int16_t Button, int16_t Shift, float x, float y);
  void Form_MouseUp(int16_t Button, int16_t Shift, float x, float y);
  void Form_Resize();
  void DeActivateEvents() { m_eventsActive = false; }
  void ActivateEvents() { m_eventsActive = true; }
  bool EventsActive() const { return m_eventsActive; }

  // ---- the form as the skin engine uses it
  int32_t hWnd() const { return m_window.handle(); }
  platform::win::Window& Window() { return m_window; }
  platform::gfx::Surface& Surface() { return m_surface; }
  bool Visible() const { return m_window.isVisible(); }
  void SetVisible(bool visible);
  int32_t WindowState() const { return m_window.windowState(); }
  void SetWindowState(int32_t state) { m_window.setWindowState(state); }
  void SetCaption(const std::string& caption) { m_window.setTitle(caption); }

  int32_t leftSafe = 0, topSafe = 0, widthSafe = 0, heightSafe = 0;

 private:
  int32_t Procedure(platform::win::Message& m);

  platform::gfx::Surface m_surface;  // the backing image: the drawing persists
  platform::win::Window m_window;    // destroyed before the surface
  std::unique_ptr<QuicktipForm> m_qt;
  ISkinEngine* m_appMaster = nullptr;
  RQInterface* m_interface = nullptr;
  bool m_eventsActive = false;
  bool m_quicktipLoaded = false;
  bool m_hookActive = false;
  std::unique_ptr<RQHook> m_capitanHook;
  int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0, m_width = 0, m_height = 0;
};

}  // namespace korvan
