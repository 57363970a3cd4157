// The developer's debug list window: numbered trace lines, the newest at the
// top. The window itself is a platform window behind IDebugWindow; this class
// keeps the list and its layout.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class ISkinEngine;

// The platform window that shows the list. Every member does nothing unless
// overridden.
class IDebugWindow {
 public:
  struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
  };
  virtual ~IDebugWindow() = default;
  virtual void Show() {}
  // 0 makes it a top-level window again.
  virtual void SetParentWindow(int32_t hwnd) {}
  virtual void SetListText(const std::string& text) {}
  // The window's own rectangle in pixels.
  virtual Rect WindowRect() { return {}; }
  // Places the window at the top of the window order without activating it.
  virtual void PlaceWindowOnTop(const Rect& rect) {}
  virtual void PlaceList(const Rect& rect) {}
};

class TamselsDebugger {
 public:
  static constexpr const char* kCaption = "Debugger";
  static constexpr int32_t kDesignedWidthTwips = 4680;
  static constexpr int32_t kDesignedHeightTwips = 3240;
  static constexpr int32_t kListMargin = 10;  // pixels the list keeps free at the right and bottom

  void SetWindow(IDebugWindow* window) { m_window = window; }

  // Shows the window as a top-level window.
  void Form_Load();
  // Places the window again and sizes the list to it, less the margin.
  void Form_Resize();
  // Puts one numbered line at the top of the list.
  void PrintListe(const std::string& text);
  // Top-level again.
  void Loesen();
  // Child of the window of scene 1.
  void Verankern(ISkinEngine* skinEngine);

  int32_t LineCount() const { return m_lineCount; }
  const std::string& ListText() const { return m_liste; }

 private:
  IDebugWindow* m_window = nullptr;
  int32_t m_lineCount = 0;
  std::string m_liste;
};

}  // namespace korvan
