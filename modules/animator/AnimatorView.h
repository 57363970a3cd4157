#pragma once
// The animator's window: a GL window of the program's window table with the
// class name "Zorvo Animator", the render options, the texture list, the
// frame-rate text, full screen and the read-back of frames for the export.
#include <cstdint>
#include <memory>

#include "animator/graphics/AnimPicture.h"
#include "animator/graphics/GlyphTable.h"
#include "animator/graphics/TextureList.h"
#include "animator/objects/TextOverlay.h"
#include "gl/GlFrameBuffer.h"
#include "gl/GlWindow.h"
#include "interfaces/Interfaces.h"
#include "interfaces/PixelFrame.h"

namespace animator {

class CAnimatorDisplayModule;

inline constexpr const char* kAnimatorWindowClass = "Zorvo Animator";
// The key the notify window receives when full screen ends or is refused.
inline constexpr int32_t kFullScreenEndKey = 65;

class CAnimatorView : public quillet::IModuleView, private platform::gl::GlWindowListener {
 public:
  explicit CAnimatorView(CAnimatorDisplayModule* module);
  ~CAnimatorView() override;

  // IParamObj
  void GetGUID(quillet::ZVGUID& id) override;
  int GetParamCnt() override { return 10; }
  void GetParamGUID(int index, quillet::ZVGUID& id) override;
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  quillet::PARAMTYPE GetParamType(int index) override;
  const char* GetParamDescr(int index) override;
  // Hands the texture option on; a window is made again with the options.
  void Realize() override;
  void SetOwner(void*) override {}
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;

  // IModuleView
  void Redraw() override;
  int CreateWindow(int x, int y, int w, int h, quillet::WindowHandle parent, int child,
                   int visible) override;
  int DestroyWindow() override;
  int FullScreen(int w, int h) override;
  void Move(int x, int y, int w, int h) override;
  int LeaveFullScreen() override;
  void SetParent(quillet::WindowHandle parent, int child) override;
  void SetFullScreenNotify(quillet::WindowHandle window, int value) override;
  void Show(int visible) override;

  CAnimTextureList& TextureList() { return m_textureList; }
  CAnimPicture& PictureBuffer() { return m_pictureBuffer; }
  const CTextOverlay& TextOverlay() const { return m_textOverlay; }
  int32_t WindowHandle() const { return m_window.handle(); }
  platform::gl::GlWindow& GlWindow() { return m_window; }
  bool IsFullScreen() const { return m_fullScreen != 0; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }

 private:
  // GlWindowListener
  void onKey(bool down, int32_t virtualKey, int16_t shift, bool repeat) override;
  void onResize(int32_t width, int32_t height) override;
  void onDestroyed() override;
  // The display shows the window again: one frame without overlays.
  void onExpose() override;

  bool MakeWindow(int x, int y, int w, int h, int32_t parent, bool child, bool visible);
  bool SetUpContext();
  void ReleaseContext();
  void ApplySize(int32_t width, int32_t height);
  // The "Pixels" setting: a quillet::PixelFrame to render each frame into at
  // exactly its size (the window takes that size meanwhile), or null. The
  // frame is drawn into a frame buffer object of its size, so whatever
  // covers the window, the frame comes whole.
  void UsePixels(void* frame);
  // The textures brought up to date, then the frame procedure (playing or
  // previewing) or a cleared picture; a context current.
  void DrawFrame();
  void DrawOverlays();
  // One frame into the export frame's buffer; a context current.
  void DrawExportFrame(const quillet::PixelFrame& frame);
  // Leaves full screen and tells the notify window, from a queued call.
  void EndFullScreenLater();
  void PostEndKey();

  CAnimatorDisplayModule* m_module;
  int32_t m_parent = 0;
  bool m_child = true;
  int32_t m_width = 0, m_height = 0;
  int32_t m_fullScreen = 0;
  int32_t m_showFps = 0;
  int32_t m_showSceneBox = 0;
  int32_t m_left = 0, m_top = 0, m_right = -1, m_bottom = -1;
  CAnimTextureList m_textureList;
  quillet::WindowHandle m_notifyWindow = 0;
  int32_t m_notifyValue = 0;
  CAnimPicture m_pictureBuffer{1, 1, 3};
  GlyphTable m_font;
  CTextOverlay m_textOverlay;
  platform::gl::GlWindow m_window;
  void* m_pixels = nullptr;  // a quillet::PixelFrame
  platform::gl::GlFrameBuffer m_frameTarget;
  int32_t m_sizeBeforePixels[2] = {0, 0};
  // "Farbtiefe", "z-Buffertiefe", "16-bit Texturen", "Antialias",
  // "Smoothshading", "Dithering", "Perspective Correction".
  int32_t m_options[7] = {};
  // Queued calls check it before they touch the view.
  std::shared_ptr<CAnimatorView*> m_self;
};

}  // namespace animator
