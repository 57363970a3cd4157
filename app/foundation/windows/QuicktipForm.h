// The quicktip window: a borderless window, hidden at start and kept out of
// the task bar, holding the picture box HelpPic (the tip's font, colours and
// drawn text) and the hidden label HelpText that sizes itself to a text.
#pragma once

#include "gfx/Surface.h"
#include "gfx/Types.h"
#include "window/Window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class ISkinEngine;
class RQInterface;

// The hidden auto-sizing label.
struct QuicktipLabel {
  std::string FontName;
  int32_t FontCharset = 0;
  int32_t FontSize = 8;
  bool FontBold = false;
  std::string Caption;
  int32_t Width = 0, Height = 0;
  // Sets the caption and sizes the label to it.
  void SetCaption(const std::string& caption);
};

class QuicktipForm {
 public:
  // The designed size of the form, in pixels.
  static constexpr int32_t kDesignWidth = 100, kDesignHeight = 20;

  QuicktipForm();
  ~QuicktipForm();
  QuicktipForm(const QuicktipForm&) = delete;
  QuicktipForm& operator=(const QuicktipForm&) = delete;

  platform::win::Window& Window() { return m_window; }
  int32_t hWnd() const { return m_window.handle(); }
  bool Visible() const { return m_window.isVisible(); }

  // HelpPic: a picture box that keeps its drawing; its font and fore colour
  // are the surface's, its back colour is HelpPicBackColor.
  platform::gfx::Surface& HelpPic() { return m_helpPicSurface; }
  platform::gfx::Colour HelpPicBackColor = 0xFFFFFF;
  QuicktipLabel HelpText;

  // The engine gets the keys typed while the tip window has the focus.
  void SetAppMaster(ISkinEngine* engine) { m_appMaster = engine; }
  ISkinEngine* AppMaster() const { return m_appMaster; }
  // The bridge whose character set the free tip is measured in.
  void SetInterfaceobject(RQInterface* interfaceObject) { m_interfaceObject = interfaceObject; }
  // Hides the window and lets go of the skin engine.
  void UnloadAll();

  // The tip's font (size in points) and colours ("&H" texts; one that is no
  // number keeps its colour).
  void LoadFreeQuickColors(const std::string& QTfont, int32_t QTfontsize,
                           const std::string& QTHexBackColor, const std::string& QTHexForeColor);
  // Shows the text as a free tip at the screen point: its left edge at the
  // point and its lower edge 10 pixels above it; 5 pixels from the screen's
  // right edge when it would pass it; 20 pixels below the point when there
  // is no room above. Nothing for an empty text.
  void ShowFreeQuicktip(const std::string& qtText, int32_t screenposX, int32_t screenposY);

  // Key events of the tip window, relayed to the engine.
  void Form_KeyDown(int16_t KeyCode, int16_t Shift);
  void Form_KeyUp(int16_t KeyCode, int16_t Shift);

  // Measures the text with HelpText in HelpPic's font (the character set
  // given), sizes HelpPic to the text plus 8 x 2 pixels at (0, 0), clears it
  // and draws the text in its fore colour, each line centred, from the top.
  // The tip's size in pixels.
  platform::gfx::Size DrawTip(const std::string& text, int32_t charset);

 private:
  platform::win::Window m_window;
  platform::gfx::Surface m_helpPicSurface;
  platform::win::Window m_helpPicWindow;
  ISkinEngine* m_appMaster = nullptr;
  RQInterface* m_interfaceObject = nullptr;
};

// A quicktip window with that font (size in points) and colours ("&H"
// texts; one that is no number keeps the default), loaded hidden at (0, 0)
// as a disabled child of the window `parent`: it never takes the focus or
// the mouse.
std::unique_ptr<QuicktipForm> LoadQuicktipForm(int32_t parent, const std::string& font,
                                               int32_t fontSize, const std::string& backColor,
                                               const std::string& foreColor);

// Where a tip of size w x h goes in a window at (left, top) of the given
// width, for the screen point (CenterX, Centery): its left edge at the point,
// its lower edge 10 pixels above it; flush with the window's right edge when
// it would pass it; 20 pixels below the point when it would pass the top.
platform::gfx::Rect PlaceQuicktip(int32_t CenterX, int32_t Centery, int32_t left, int32_t top,
                                  int32_t width, int32_t w, int32_t h);

}  // namespace korvan
