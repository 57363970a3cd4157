// The arranger's window: the GL window that carries the arranger view. It
// turns window events into view calls: mouse points get y counted from the
// bottom of the window and the toolkit's key flags (Alt 1, Ctrl 2, Shift 4;
// Caps Lock dropped), the GL context is current around every view call, a
// frame is drawn when the host asks for a redraw, the scene follows the
// window's size, dropped files and drop requests go on, and a set of keys
// drives the display for testing (the keys need the window to have the
// keyboard focus, which only the host gives it).
#pragma once

#include <cstdint>
#include <string>

#include "arranger/view/ArrangerView.h"
#include "arranger/view/GLWindow.h"
#include "interfaces/ArrangerRecords.h"

namespace plivor {

class CArrangerDisplayModule;

class CArrangerWindow : public CGLWindow {
 public:
  // The test file of the second key table, below the module folder.
  static constexpr const char* kTestConstantsFile = "__ArrangerTest\\PlivorTest_Constants.txt";

  explicit CArrangerWindow(CArrangerDisplayModule* module = nullptr);
  // The view goes (with the context current), then the window.
  ~CArrangerWindow() override;

  int DestroyWindow() override;
  void Move(int x, int y, int w, int h) override;
  int32_t OnCreated() override;
  void OnContextReleasing() override;
  void OnKeyDown(int32_t flags, int32_t key) override;
  void OnLeftDown(int32_t flags, CGLPoint point) override;
  void OnLeftUp(int32_t flags, CGLPoint point) override;
  void OnLeftDoubleClick(int32_t flags, CGLPoint point) override;
  void OnMouseMove(int32_t flags, CGLPoint point) override;
  void OnWheel(int32_t flags, CGLPoint point, uint32_t delta) override;
  void OnRightDown(int32_t flags, CGLPoint point) override;
  void OnRightUp(int32_t flags, CGLPoint point) override;
  void OnRightDoubleClick(int32_t flags, CGLPoint point) override;
  void OnDraw() override;
  // The view's own wish, or the pointer left the window since the last
  // frame (the hover glow fades).
  bool NeedsFrame() override;
  void OnSize(int32_t width, int32_t height) override;
  int32_t OnMove(int32_t x, int32_t y) override;
  void OnDropFile(const std::string& file, CGLPoint point) override;

  // The context current and the view emptied (the context stays current).
  void EmptyAll();
  // Archive view for a value other than 0; the document arranger accepts
  // dropped files, the archive view does not.
  void SetArchive(uint16_t value);
  // The record's point converted as for the mouse, then the view's drop test.
  void DropRequest(quillet::ArrangerDropRequest* record);
  void SetWaitCursor(bool on) { m_view.SetWaitCursor(on); }
  // The window's rectangle in screen pixels: left, top, right, bottom.
  void GetWindowRectF(float& left, float& top, float& right, float& bottom) const;
  // The last mouse point as the events gave it (y from the top).
  CGLPoint GetLastMouse() const { return m_lastMouse; }
  // A screen point as a window point with y from the bottom.
  CGLPoint ScreenToWindow(CGLPoint screen) const;
  CArrangerView& GetView() { return m_view; }
  CArrangerDisplayModule* GetModule() const { return m_module; }
  // The window rect as last placed or sized.
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }

 private:
  // The point stored as the last mouse position, the context made current,
  // and the point with y from the bottom.
  CGLPoint Convert(CGLPoint point);
  // Window key flags to the toolkit's.
  static int32_t ToolkitFlags(int32_t flags);
  // A mouse event converted, handed to the view's operation, the context
  // released.
  using MouseOperation = void (CArrangerView::*)(int32_t, int32_t, int32_t);
  void Forward(int32_t flags, CGLPoint point, MouseOperation operation);
  void UpdateClientOrigin();
  bool PointerOver() const;

  CArrangerView m_view;
  CGLPoint m_lastMouse;
  bool m_pointerOver = false;  // at the last frame
  CArrangerDisplayModule* m_module;
  int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  CGLPoint m_clientOrigin;
};

}  // namespace plivor
