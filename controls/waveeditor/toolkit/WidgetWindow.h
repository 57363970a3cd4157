// A widget with a window of its own (of the toolkit's window class "Zorvo")
// and a 24-bit double buffer the size of the window: the window's messages
// become the operations of the widget tree in it (routed to the widget under
// the pointer, the capture holder or the key-focus widget), and what the
// tree paints into the buffer reaches the window by Present.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "waveeditor/toolkit/Widget.h"

namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace waveeditor {

class CSurface;

class CWidgetWindow : public CWidget {
 public:
  // Frame pictures, drawn over the window's painting.
  static constexpr int32_t kFrameTop = 0, kFrameTopRight = 1, kFrameRight = 2,
                           kFrameBottomRight = 3, kFrameBottom = 4, kFrameBottomLeft = 5,
                           kFrameLeft = 6, kFrameTopLeft = 7;
  // Show bits of Create: 0x8 centres on the work area, 0x8 | 0x10 on the
  // pointer.
  static constexpr int32_t kCentreOnWorkArea = 0x8, kCentreOnPointer = 0x10;

  CWidgetWindow();
  ~CWidgetWindow() override;

  // A window of the class (registered first): a child window of the root of
  // parent's chain with flag kChildWindow, else a top-level window owned by
  // it. rect is in the owner's client coordinates (child) or on the screen.
  int32_t Create(const CRect& rect, CWidget* parent, int32_t showBits, int32_t flags,
                 intptr_t param) override;
  // Asks CanClose, then destroys the window.
  int32_t Destroy() override;
  void SetShowState(int32_t state, int32_t redraw) override;
  void Enable(int32_t enabled, int32_t redraw) override;
  void SetTitle(const std::string& title) override;
  void Move(const CRect& rect, int32_t repaint) override;
  void SetZOrder(int32_t order) override;
  void SetFramePicture(int32_t index, CSurface* picture) override;
  void SetScrollOffset(CPoint offset, int32_t redraw) override {}
  // Copies that area of the double buffer to the window.
  void PresentRect(const CRect& rect) override;
  void Present() override;
  std::unique_ptr<CPaintContext> GetPaintContext(const CRect& rect) override;
  std::unique_ptr<CPaintContext> GetPaintContext() override;
  void ScrollBy(CPoint by, int32_t flag) override {}
  std::string GetTypeName() const override { return "FRAME"; }
  int32_t HasWindow() const override { return 1; }
  int32_t RestoreBackground(const CRect& rect) override { return 0; }
  void BackgroundSave() override {}
  int32_t OnActivate(int32_t active) override;
  int32_t OnDestroy() override;
  int32_t OnPaint(CPaintContext& context) override;
  // Keys go to the key-focus widget first.
  int32_t KeyDown(int32_t modifiers, int32_t key, int32_t scan) override;
  int32_t KeyUp(int32_t modifiers, int32_t key, int32_t scan) override;
  // Pointer input is routed to the widget under the pointer (points in the
  // window's client coordinates; the wheel's on the screen).
  int32_t LButtonDblClk(int32_t modifiers, CPoint point) override;
  int32_t LButtonDown(int32_t modifiers, CPoint point) override;
  int32_t LButtonUp(int32_t modifiers, CPoint point) override;
  int32_t MButtonDblClk(int32_t modifiers, CPoint point) override;
  int32_t MButtonDown(int32_t modifiers, CPoint point) override;
  int32_t MButtonUp(int32_t modifiers, CPoint point) override;
  int32_t MouseMove(int32_t modifiers, CPoint point) override;
  int32_t MouseWheel(int32_t modifiers, CPoint point, int32_t wheel) override;
  int32_t RButtonDblClk(int32_t modifiers, CPoint point) override;
  int32_t RButtonDown(int32_t modifiers, CPoint point) override;
  int32_t RButtonUp(int32_t modifiers, CPoint point) override;
  void QueryCursor(int32_t& number) override { number = 0; }
  // Takes the platform focus and accepts.
  int32_t AcceptFocus() override;
  // A new double buffer of the size and the client rectangle inside the frame.
  int32_t OnSize(CSize size) override;

  // A child window of the class in the platform window parentWindow (flag
  // kChildWindow) or a top-level window; rect in that window's client
  // coordinates.
  virtual int32_t CreateWindow(const CRect& rect, int32_t parentWindow, int32_t showBits,
                               int32_t flags, intptr_t param);
  // Create with the size of GetFrameExtra plus the frame, centred on centre.
  virtual int32_t CreateCentred(CPoint centre, CWidget* parent, int32_t showBits, int32_t flags,
                                intptr_t param);
  // Shows the window centred with its owner disabled and pumps the toolkit's
  // messages until the window is destroyed; 0 at once without an
  // application object to pump.
  virtual int32_t RunModal(CPoint centre, CWidget* owner, int32_t showBits);
  virtual CSize GetFrameExtra() { return {0, 0}; }

  platform::win::Window* GetPlatformWindow() const { return m_window.get(); }
  CWidget* GetOwner() const { return m_owner; }
  void SetOwner(CWidget* owner) { m_owner = owner; }
  bool IsActive() const { return m_active; }
  bool IsModalRunning() const { return m_modalRunning; }
  // The double buffer; null while the window has none.
  CSurface* GetDoubleBuffer() const { return GetSurface(); }
  // The widget under a point of the client area (the window itself where no
  // child takes it) and the point in that widget's coordinates.
  CWidget* HitTestAt(CPoint point, CPoint& local);
  // A point of this window's client area in another window's.
  CPoint ToWindow(const CWidgetWindow& other, CPoint point) const;
  // Chooses the pointer's cursor for a point of the client area.
  void SelectCursor(CPoint point);

 protected:
  // A child window's rectangle from the platform (screen coordinates).
  void RefreshRect();
  // Left press or double click.
  int32_t PressLeft(int32_t modifiers, CPoint point, bool twice);
  // Middle and right buttons: to the widget under the pointer, no capture.
  enum class Button { MDblClk, MDown, MUp, RDblClk, RDown, RUp };
  int32_t RouteButton(Button button, int32_t modifiers, CPoint point);
  int32_t RouteKeyFromWindow(bool down, int32_t modifiers, int32_t key, int32_t scan);
  // Makes the platform window and enters it in the handle map.
  bool MakeWindow(int32_t parentHandle, bool child, bool taskbar, const CRect& rect);
  void DropWindow();
  // The frame pictures' widths and heights.
  CRect FrameBorders() const;

  std::array<CSurface*, 8> m_frame{};
  CWidget* m_owner = nullptr;
  bool m_active = false;
  bool m_modalRunning = false;

 private:
  std::unique_ptr<platform::win::Window> m_window;
  bool m_keyFromFocus = false;
  bool m_restoreSaved = false;
  CRect m_restoreRect;
};

// ---- free functions of the toolkit

// Registers the window class "Zorvo" (a second registration replaces the
// first); 1 on success. Windows are made only while it is registered.
int32_t RegisterWindowClass(intptr_t instance);
void UnregisterWindowClass();
bool IsWindowClassRegistered();
// The window widget of a window handle; null for windows not of the class.
CWidgetWindow* WidgetFromWindow(int32_t handle);
// Fills the cursor table (numbers 0 to 16; 17 to 24 stay empty).
void LoadCursors();
// Shows the cursor of the table's number over the window under the pointer;
// an empty entry shows none, numbers outside 0 to 24 change nothing.
void SetCursorByNumber(int32_t number);
// The modifier word at this input event: bit 0 Shift, bit 1 Caps Lock on,
// bit 2 Ctrl, bit 3 Alt.
int32_t GetModifiers();
// The widgets that hold the toolkit's input state.
CWidget* GetCaptureWidget();
CWidget* GetHoverWidget();
CWidget* GetKeyFocusWidget();
CWidgetWindow* GetPointerWindow();
// Set when the last toolkit window is destroyed; a new window clears it.
bool GetQuitFlag();
// Busy counters: above 0 they choose the cursor (wait 2; with cursor 0,
// background 1 and the third 3).
struct BusyCounters {
  int32_t wait = 0;
  int32_t background = 0;
  int32_t third = 0;
};
BusyCounters& GetBusyCounters();

}  // namespace waveeditor
