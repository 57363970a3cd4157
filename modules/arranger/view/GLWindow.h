// The arranger's window with its OpenGL context, over the GL layer of the
// platform: made as a child of a host window or as a top-level popup, drawn
// on request with a buffer swap, switched to full screen and back, and every
// event of it turned into a virtual operation. It shows the pointer the
// scene asks for by number. Its first operations are the module's window
// interface (IModuleView).
//
// Key flags handed with key and mouse events: bit 0 Shift, bit 1 Caps Lock
// (the platform layer does not tell it: always 0), bit 2 Ctrl, bit 3 Alt.
// Mouse points are client pixels with y from the top; wheel points are
// screen pixels.
//
// Destroying the window, in any way, leaves full screen and deletes the
// context; it ends nothing else (the host's message loop runs on).
#pragma once

#include <cstdint>
#include <string>

#include "gl/GlWindow.h"
#include "interfaces/Interfaces.h"

namespace plivor {

struct CGLPoint {
  int32_t x = 0, y = 0;
};

class CGLWindow : public quillet::IModuleView, protected platform::gl::GlWindowListener {
 public:
  // Key flag bits.
  static constexpr int32_t kShift = 1, kCapsLock = 2, kCtrl = 4, kAlt = 8;
  // Cursor numbers 0 to 13; any other number shows no pointer.
  static constexpr int32_t kCursorCount = 14;
  static constexpr int32_t kWaitCursor = 3;

  // A pointer: its kind and the shape the platform shows for it.
  struct CursorRecord {
    int32_t kind = kCursorCount;
    platform::gl::GlCursor cursor = platform::gl::GlCursor::None;
  };

  CGLWindow();
  // Destroys a window that still exists (the context first).
  ~CGLWindow() override;
  CGLWindow(const CGLWindow&) = delete;
  CGLWindow& operator=(const CGLWindow&) = delete;

  // ---- the parameter operations of the interface: nothing
  void GetGUID(quillet::ZVGUID& id) override {}
  int GetParamCnt() override { return 0; }
  void GetParamGUID(int index, quillet::ZVGUID& id) override {}
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override {}
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override {}
  quillet::PARAMTYPE GetParamType(int index) override { return quillet::PT_INTEGER; }
  const char* GetParamDescr(int index) override { return nullptr; }
  void Realize() override {}
  void SetOwner(void* owner) override {}
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override {}
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override {}

  // ---- the window interface
  // A frame (OnDraw between making the context current and swapping, then
  // AfterDraw) while the window is visible and exposed and has a context.
  // Some GL libraries take a new window size only after a swap: the first
  // frame after a size change may still have the old size.
  void Redraw() override;
  // A child of parent when one is given and child is 1, else a top-level
  // popup; shown when visible is set. A window made before is destroyed
  // first. 0 on failure, else OnMove's value.
  int CreateWindow(int x, int y, int w, int h, quillet::WindowHandle parent, int child,
                   int visible) override;
  // 1 when a window was destroyed, 0 without one.
  int DestroyWindow() override;
  // Full screen is a borderless top-level window at (0, 0) of that size, up
  // to the screen's size; larger sizes (and sizes of 0 or less) give 0 and
  // change nothing. The display mode is never changed.
  int FullScreen(int w, int h) override;
  void Move(int x, int y, int w, int h) override;
  // Back from full screen to the rect it left; 0 when not in full screen.
  int LeaveFullScreen() override;
  // A child (clip siblings) of parent when one is given and child is 1,
  // else a top-level popup; visibility stays.
  void SetParent(quillet::WindowHandle parent, int child) override;
  void SetFullScreenNotify(quillet::WindowHandle window, int value) override {}
  void Show(int visible) override;

  // ---- events, in the order of the table; the defaults do nothing unless
  // said otherwise
  virtual void OnActivate(bool active) {}
  virtual void OnChar(uint32_t character) {}
  // Runs OnContextCreated with the new context current; 1 with a context,
  // 0 without a window or a context.
  virtual int32_t OnCreated();
  virtual void OnContextCreated() {}
  // The window is gone: full screen left, context released, handle forgotten.
  virtual void OnDestroyed();
  virtual void OnContextReleasing() {}
  virtual void OnDisplayChange(int32_t depth, int32_t width, int32_t height) {}
  virtual void OnKeyDown(int32_t flags, int32_t key) {}
  virtual void OnKeyUp(int32_t flags, int32_t key) {}
  virtual void OnLeftDown(int32_t flags, CGLPoint point) {}
  virtual void OnLeftUp(int32_t flags, CGLPoint point) {}
  virtual void OnLeftDoubleClick(int32_t flags, CGLPoint point) {}
  virtual void OnMiddleDown(int32_t flags, CGLPoint point) {}
  virtual void OnMiddleUp(int32_t flags, CGLPoint point) {}
  virtual void OnMiddleDoubleClick(int32_t flags, CGLPoint point) {}
  virtual void OnMouseMove(int32_t flags, CGLPoint point) {}
  // delta: the wheel's 16-bit step as an unsigned number (65416 is -120).
  virtual void OnWheel(int32_t flags, CGLPoint point, uint32_t delta) {}
  virtual void Reserved40(int32_t value) {}
  virtual void OnRightDown(int32_t flags, CGLPoint point) {}
  virtual void OnRightUp(int32_t flags, CGLPoint point) {}
  virtual void OnRightDoubleClick(int32_t flags, CGLPoint point) {}
  virtual void OnDraw() {}
  // Whether a frame is to be drawn although no window event came since the
  // last one (something in the scene moves or changed); true by default.
  virtual bool NeedsFrame() { return true; }
  // The record of the window's cursor number; unchanged for other numbers.
  virtual void GetCursor(CursorRecord& record);
  // The GL viewport follows the size.
  virtual void OnSize(int32_t width, int32_t height);
  virtual int32_t OnMove(int32_t x, int32_t y) { return 0; }
  virtual void AfterDraw() {}
  virtual void OnDropFile(const std::string& file, CGLPoint point) {}

  // ---- context
  // True: the context current on this thread (false without one); false:
  // no context current.
  bool MakeCurrent(bool on);
  // The context released: OnContextReleasing with it current, then none
  // current.
  void ReleaseContext();

  // ---- state
  bool HasWindow() const { return m_window.exists(); }
  bool HasContext() const { return m_window.hasContext(); }
  // The window's handle in the window table; 0 without a window.
  int32_t GetHandle() const { return m_window.handle(); }
  bool IsVisible() const { return m_window.isVisible(); }
  bool IsFullScreen() const { return m_fullScreen != 0; }
  int32_t GetCursorNumber() const { return m_cursorNumber; }
  // The pointer shown over the window follows the number.
  void SetCursorNumber(int32_t number);
  void SetAcceptDrops(bool on) { m_window.setAcceptDrops(on); }
  // The pixel format asked for: the GL layer gives every window RGB 8-8-8
  // without depth, whatever is asked.
  void SetPixelFormat(int32_t colourBits, int32_t depthBits) {
    m_colourBits = colourBits;
    m_depthBits = depthBits;
  }
  int32_t GetColourBits() const { return m_colourBits; }
  int32_t GetDepthBits() const { return m_depthBits; }
  // The window of the GL layer.
  platform::gl::GlWindow& GetGlWindow() { return m_window; }
  // The next Redraw draws a frame, as after an expose, though nothing in
  // the scene asks for one.
  void WantFrame() { m_frameWanted = true; }
  // The pointer records, once a window was made: what cursor number n shows.
  static CursorRecord CursorOf(int32_t number);
  // Frames drawn by every GL window of the module so far.
  static int64_t FramesDrawn();

 protected:
  // The GL layer's events.
  void onMouse(const platform::gl::GlMouseEvent& event) override;
  void onWheel(int32_t delta, int32_t screenX, int32_t screenY, int16_t shift,
               int16_t buttons) override;
  void onKey(bool down, int32_t virtualKey, int16_t shift, bool repeat) override;
  void onChar(uint32_t character) override;
  void onResize(int32_t width, int32_t height) override;
  void onMove(int32_t x, int32_t y) override;
  void onDropFile(const std::string& path, int32_t x, int32_t y) override;
  void onDestroyed() override;
  void onExpose() override { m_frameWanted = true; }

  // The window's key flags from the layer's modifier mask.
  static int32_t KeyFlags(int16_t shift);

  platform::gl::GlWindow m_window;
  // A window event or call since the last frame: the next Redraw draws.
  bool m_frameWanted = true;

 private:
  void ApplyCursor();

  int32_t m_fullScreen = 0;
  int32_t m_savedLeft = 0, m_savedTop = 0, m_savedWidth = 0, m_savedHeight = 0;
  int32_t m_colourBits = 16, m_depthBits = 32, m_fullScreenBits = 16;
  int32_t m_cursorNumber = 0;
  bool m_creating = false;  // events of the layer while a window is being made
};

}  // namespace plivor
