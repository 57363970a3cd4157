// The background window of the skinned user interface: a borderless window
// behind the scene windows. Its rectangle is the reference for placing
// scenes and tips; it owns the quicktip window in which the tips of elements
// appear; it watches the mouse wheel for the element that takes wheel steps;
// and it passes its own keys, mouse and resize events to the skin engine.
#pragma once

#include "foundation/QuicktipForm.h"
#include "foundation/RQHook.h"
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
  // The system colour of window frames, the window's background.
  static constexpr gfx::Colour kFrameColour = 0x646464;
  // The name under which its mouse events reach the skin engine.
  static constexpr const char* kSceneName = "Hintergrund";

  Hintergrund();
  ~Hintergrund();
  Hintergrund(const Hintergrund&) = delete;
  Hintergrund& operator=(const Hintergrund&) = delete;

  // ---- the rectangle as of the last UpdateRect, screen pixels
  int32_t GetMyLeft() const { return left_; }
  int32_t GetMyTop() const { return top_; }
  int32_t GetMyRight() const { return right_; }
  int32_t GetMyBottom() const { return bottom_; }
  int32_t GetMyWidth() const { return width_; }
  int32_t GetMyHeight() const { return height_; }

  // ---- the wheel hook
  void HookOn();  // once
  void HookOff();
  void CapitanHook_Before(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal);
  bool HookActive() const { return hookActive_; }

  // Hides the window, lets go of the skin engine, closes the quicktip window.
  void UnloadAll();
  void UpdateRect();

  // ---- quicktips (positions in screen pixels)
  // The skin engine passes -1 for startX and startY; a start point other than
  // that shows the tip only when it is (0, 0).
  void ShowQuicktip(const std::string& text, int32_t CenterX, int32_t Centery, int32_t startX, int32_t startY);
  void HideQuickTip();
  void LoadQuicktip(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                    const std::string& QTHexForeColor);
  QuicktipForm* QT() { return qt_.get(); }

  // Places the window (twips; a negative size covers the screen) without
  // activating it, at the top of its z-order.
  void init(bool visibleflag, RQInterface* interfaceobject, int32_t x, int32_t y, int32_t breite, int32_t hoehe);
  void SetIcon(const std::string& path);
  void SetApplicationMaster(ISkinEngine* applicationMaster) { appMaster_ = applicationMaster; }

  // ---- window events, relayed to the skin engine
  void Form_KeyDown(int16_t KeyCode, int16_t Shift);
  void Form_KeyUp(int16_t KeyCode, int16_t Shift);
  void Form_MouseDown(int16_t Button, int16_t Shift, float x, float y);
  void Form_MouseMove(int16_t Button, int16_t Shift, float x, float y);
  void Form_MouseUp(int16_t Button, int16_t Shift, float x, float y);
  void Form_Resize();
  void DeActivateEvents() { eventsActive_ = false; }
  void ActivateEvents() { eventsActive_ = true; }

  // ---- the form as the skin engine uses it
  int32_t hWnd() const { return window_.handle(); }
  win::Window& Window() { return window_; }
  gfx::Surface& Surface() { return surface_; }
  bool Visible() const { return window_.isVisible(); }
  void SetVisible(bool visible);
  int32_t WindowState() const { return window_.windowState(); }
  void SetWindowState(int32_t state) { window_.setWindowState(state); }
  void SetCaption(const std::string& caption) { window_.setTitle(caption); }

  int32_t leftSafe = 0, topSafe = 0, widthSafe = 0, heightSafe = 0;

private:
  int32_t Procedure(win::Message& m);

  gfx::Surface surface_;  // the backing image: the drawing persists
  win::Window window_;    // destroyed before the surface
  std::unique_ptr<QuicktipForm> qt_;
  ISkinEngine* appMaster_ = nullptr;
  RQInterface* interface_ = nullptr;
  bool eventsActive_ = false;
  bool quicktipLoaded_ = false;
  bool hookActive_ = false;
  std::unique_ptr<RQHook> capitanHook_;
  int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, width_ = 0, height_ = 0;
};

} // namespace korvan
