/*
 * Implements the animator's view over one GL window: ten parameters (seven render options, the FPS
 * and scene-box switches, the export pixel frame) are read and set by index or GUID. MakeWindow
 * builds the window and SetUpContext turns the stored options into GL state, while ApplySize
 * passes each new size both to glViewport and to the module's SetViewportSize. Redraw either
 * renders into the export frame through a frame buffer object, or draws the frame and the overlays
 * and swaps. Full screen covers the window's screen only while the module plays or previews. It
 * ends through calls queued on the Qt event loop, which check m_self so that a view destroyed in
 * the meantime is never touched.
 */
#include "animator/AnimatorView.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QTimer>
#include <charconv>

#include "animator/AnimatorModule.h"
#include "animator/graphics/ModuleUtilities.h"
#include "interfaces/PixelFrame.h"
#include "interfaces/ZvGuids.h"
#include "window/Message.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace animator {

using quillet::UNIPARAM;
using quillet::ZVGUID;

namespace {

// Holds a reference to the GUID, so each entry refers to a GUID object that must outlive the
// table.
struct ViewParam {
  const ZVGUID& id;
  const char* name;
};

// The position in this table is the parameter index: entries 0 to 6 match the Option enum and
// m_options, 7 is the FPS switch, 8 the scene box, and 9 the pixel frame's address.
const ViewParam kViewParams[10] = {
    {quillet::GUID_ColourDepth, "Farbtiefe"},
    {quillet::GUID_ZBufferDepth, "z-Buffertiefe"},
    {quillet::GUID_Textures16Bit, "16-bit Texturen"},
    {quillet::GUID_Antialias, "Antialias"},
    {quillet::GUID_SmoothShading, "Smoothshading"},
    {quillet::GUID_Dithering, "Dithering"},
    {quillet::GUID_PerspectiveCorrection, "Perspective Correction"},
    {quillet::GUID_ShowFps, "FPS anzeigen"},
    {quillet::GUID_ShowSceneBox, "Scenebox anzeigen"},
    {quillet::GUID_Pixels, "Pixels"},
};

// A linear search over the ten entries. It returns -1 for an unknown GUID, which GetParam and
// SetParam then ignore.
int ViewParamIndex(const ZVGUID& id) {
  for (int i = 0; i < 10; ++i)
    if (kViewParams[i].id == id) return i;
  return -1;
}

// Indices into m_options, in the same order as the first seven table entries.
enum Option { kColourBits, kDepthBits, kSixteenBit, kAntialias, kSmooth, kDither, kPerspective };

// "%.2f FPS" whatever the process's locale.
std::string FpsText(double rate) {
  // std::to_chars uses no locale, so the decimal point stays a point; a rate of 59.9413 gives
  // "59.94 FPS".
  char digits[64];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, rate, std::chars_format::fixed, 2);
  // If the fixed text does not fit in 64 characters, to_chars fails and only " FPS" remains.
  return std::string(digits, result.ec == std::errc() ? result.ptr : digits) + " FPS";
}

// Point, line and polygon antialiasing are switched together, with the matching quality hints set
// to NICEST when on and FASTEST when off.
void SetSmoothing(bool on) {
  for (GLenum cap : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH}) {
    if (on)
      glEnable(cap);
    else
      glDisable(cap);
  }
  const GLenum hint = on ? GL_NICEST : GL_FASTEST;
  glHint(GL_POINT_SMOOTH_HINT, hint);
  glHint(GL_LINE_SMOOTH_HINT, hint);
  glHint(GL_POLYGON_SMOOTH_HINT, hint);
}

}  // namespace

// m_textOverlay is given &m_font, which works because m_font is declared, and so built, before it;
// the overlay is 100 wide and two font lines high.
CAnimatorView::CAnimatorView(CAnimatorDisplayModule* module)
    : m_module(module),
      m_font(GlyphTable::Builtin()),
      m_textOverlay(&m_font),
      m_window(this),
      m_self(std::make_shared<CAnimatorView*>(this)) {
  m_textOverlay.SetRect(0, 0, 100, 2 * m_font.height);
}

// Clearing the shared cell first makes any still-queued EndFullScreenLater call return without
// touching this object; GL resources are released while the window can still make its context
// current.
CAnimatorView::~CAnimatorView() {
  *m_self = nullptr;
  if (m_window.exists()) {
    ReleaseContext();
    m_window.destroy();
  }
}

void CAnimatorView::GetGUID(ZVGUID& id) { id = quillet::GUID_3DAnimatorModule; }

void CAnimatorView::GetParamGUID(int index, ZVGUID& id) {
  if (index >= 0 && index < 10) id = kViewParams[index].id;
}

void CAnimatorView::GetParam(const ZVGUID& id, UNIPARAM& value) {
  const int index = ViewParamIndex(id);
  if (index >= 0) GetParamByIndex(index, value);
}

// Indices 0 to 6 read the render options; any index out of range leaves value untouched.
void CAnimatorView::GetParamByIndex(int index, UNIPARAM& value) {
  if (index >= 0 && index < 7)
    value.iValue = m_options[index];
  else if (index == 7)
    value.iValue = m_showFps;
  else if (index == 8)
    value.iValue = m_showSceneBox;
  else if (index == 9)
    value.address = m_pixels;
}

// Only "Pixels" carries an address; every other index, out-of-range ones included, reports an
// integer.
quillet::PARAMTYPE CAnimatorView::GetParamType(int index) {
  return index == 9 ? quillet::PT_ADDRESS : quillet::PT_INTEGER;
}

const char* CAnimatorView::GetParamDescr(int index) {
  return index >= 0 && index < 10 ? kViewParams[index].name : nullptr;
}

void CAnimatorView::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  const int index = ViewParamIndex(id);
  if (index >= 0) SetParamByIndex(index, value);
}

// Options 0 to 6 are only stored here: Realize hands on the texture option, and SetUpContext
// applies the rest when a window is made.
void CAnimatorView::SetParamByIndex(int index, const UNIPARAM& value) {
  if (index >= 0 && index < 7)
    m_options[index] = value.iValue;
  else if (index == 7)
    m_showFps = value.iValue;
  else if (index == 8)
    m_showSceneBox = value.iValue;
  else if (index == 9)
    UsePixels(value.address);
}

// A frame is usable only with a buffer and a positive width and height; anything else, null
// included, switches the setting off.
void CAnimatorView::UsePixels(void* address) {
  const auto* frame = static_cast<const quillet::PixelFrame*>(address);
  const bool usable = frame && frame->buffer && frame->width > 0 && frame->height > 0;
  // The window size is saved only on the step from no frame to a frame, so a second frame in a row
  // keeps the size from before the first one.
  if (usable && !m_pixels) {
    m_sizeBeforePixels[0] = m_width;
    m_sizeBeforePixels[1] = m_height;
  }
  const bool had = m_pixels != nullptr;
  m_pixels = usable ? address : nullptr;
  // Without a window only the stored address changes.
  if (!m_window.exists()) return;
  if (usable) {
    m_window.setGeometry(m_left, m_top, frame->width, frame->height);
    ApplySize(frame->width, frame->height);
  } else if (had) {
    m_window.setGeometry(m_left, m_top, m_sizeBeforePixels[0], m_sizeBeforePixels[1]);
    ApplySize(m_sizeBeforePixels[0], m_sizeBeforePixels[1]);
  }
}

// The window is made again at its stored place and size, keeping its visibility, so the new
// context takes up the current options; with left 10 and right 649, the width is 640.
void CAnimatorView::Realize() {
  m_textureList.SetSixteenBit(m_options[kSixteenBit]);
  if (!m_window.exists()) return;
  const bool visible = m_window.isVisible();
  MakeWindow(m_left, m_top, m_right - m_left + 1, m_bottom - m_top + 1, m_parent, m_child, visible);
}

// ---------------------------------------------------------------- window and context

bool CAnimatorView::MakeWindow(int x, int y, int w, int h, int32_t parent, bool child,
                               bool visible) {
  // The old context's textures and frame buffer are released first, while that context can still
  // be made current.
  if (m_window.exists()) {
    ReleaseContext();
    m_window.destroy();
  }
  // "z-Buffertiefe": the depth buffer the sprites' visibility test reads.
  m_window.setDepthBits(m_options[kDepthBits]);
  // The window is a child only when a parent is given; child with parent 0 makes a top-level
  // window.
  if (!m_window.create(x, y, w, h, parent, child && parent != 0, visible)) return false;
  if (platform::win::Window* frame = platform::win::Window::fromHandle(m_window.handle())) {
    frame->setClassName(kAnimatorWindowClass);
    frame->setTitle("");
    // Losing activation in full screen ends it, after the event is done.
    frame->addHook(nullptr, [this](const platform::win::Message& m) {
      if (m.message == platform::win::msg::Activate && m.wParam == 0 && m_fullScreen)
        EndFullScreenLater();
    });
  }
  // Parent 0 keeps the parent remembered before, which LeaveFullScreen reparents to.
  if (parent != 0) m_parent = parent;
  m_child = child;
  m_width = w;
  m_height = h;
  m_left = x;
  m_top = y;
  // Right and bottom are inclusive: x 0 with w 640 gives right 639.
  m_right = x + w - 1;
  m_bottom = y + h - 1;
  // If the context can't be made current, the window stays with its geometry recorded, but
  // CreateWindow reports 0.
  if (!SetUpContext()) return false;
  ApplySize(w, h);
  return true;
}

int CAnimatorView::CreateWindow(int x, int y, int w, int h, quillet::WindowHandle parent, int child,
                                int visible) {
  // child counts only when it is exactly 1; visible counts when it is any nonzero value.
  return MakeWindow(x, y, w, h, static_cast<int32_t>(parent), child == 1, visible != 0) ? 1 : 0;
}

bool CAnimatorView::SetUpContext() {
  if (!m_window.makeCurrent()) return false;
  // The result is ignored, so a failed extension load does not stop the set-up.
  CatchToFalse([] { CGLExtensions::Module().Load(); });
  glEnable(GL_TEXTURE_2D);
  glColor3ub(255, 255, 255);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glDisable(GL_DEPTH_TEST);
  SetSmoothing(m_options[kAntialias] == 1);
  glShadeModel(m_options[kSmooth] == 1 ? GL_SMOOTH : GL_FLAT);
  if (m_options[kDither])
    glEnable(GL_DITHER);
  else
    glDisable(GL_DITHER);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, m_options[kPerspective] == 1 ? GL_NICEST : GL_FASTEST);
  // The global ambient is set to black, so ambient light comes only from the lights.
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  const float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  // Loads the texture list into the new context.
  m_textureList.Update();
  m_window.doneCurrent();
  return true;
}

void CAnimatorView::ReleaseContext() {
  // Nothing is released when the context can't be made current.
  if (!m_window.makeCurrent()) return;
  m_textureList.ReleaseAll();
  m_frameTarget.release();
  m_window.doneCurrent();
}

void CAnimatorView::ApplySize(int32_t width, int32_t height) {
  m_width = width;
  m_height = height;
  m_module->SetViewportSize(width, height);
  // The size is stored and handed to the module even when no context can be made current; only
  // glViewport waits for one.
  if (m_window.makeCurrent()) {
    glViewport(0, 0, width, height);
    m_window.doneCurrent();
  }
}

int CAnimatorView::DestroyWindow() {
  // Reports 0 when there was no window to destroy.
  if (!m_window.exists()) return 0;
  ReleaseContext();
  m_window.destroy();
  return 1;
}

void CAnimatorView::Move(int x, int y, int w, int h) {
  if (!m_window.exists()) return;
  // A place given while in full screen means the program took the view back
  // (its own Esc): the view leaves full screen, so a later one starts anew.
  if (m_fullScreen) LeaveFullScreen();
  m_window.setGeometry(x, y, w, h);
  m_left = x;
  m_top = y;
  m_right = x + w - 1;
  m_bottom = y + h - 1;
  ApplySize(w, h);
}

void CAnimatorView::SetParent(quillet::WindowHandle parent, int child) {
  if (!m_window.exists()) return;
  const auto handle = static_cast<int32_t>(parent);
  // Parent 0 detaches the window but keeps the remembered parent.
  m_window.setParent(handle, handle != 0 && child == 1);
  if (handle != 0) m_parent = handle;
}

void CAnimatorView::SetFullScreenNotify(quillet::WindowHandle window, int value) {
  m_notifyWindow = window;
  m_notifyValue = value;
}

void CAnimatorView::Show(int visible) { m_window.show(visible != 0); }

// ---------------------------------------------------------------- full screen

int CAnimatorView::FullScreen(int w, int h) {
  // A second request while already in full screen returns 0 and sends no key.
  if (m_fullScreen) return 0;
  // Refused when there is nothing to show; the notify window still gets the end key, so the caller
  // learns full screen is over.
  if (!m_module->IsPlaying() && !m_module->IsPreviewing()) {
    PostEndKey();
    return 0;
  }
  if (!m_window.exists()) {
    PostEndKey();
    return 0;
  }
  // Display modes are virtual: full screen covers the window's screen
  // whatever size was asked for.
  (void)w;
  (void)h;
  const platform::win::ScreenInfo screen = platform::win::screenInfo();
  // Reparented as a top-level window to cover the screen, while m_parent and the stored place stay
  // for LeaveFullScreen.
  m_window.setParent(m_parent, false);
  m_window.setGeometry(0, 0, screen.width, screen.height);
  m_window.show(true);
  m_window.setCursor(platform::gl::GlCursor::None);
  // Shown, the window takes the keyboard, so that Esc reaches it.
  m_window.setFocus();
  m_fullScreen = 1;
  ApplySize(screen.width, screen.height);
  return 1;
}

int CAnimatorView::LeaveFullScreen() {
  if (!m_fullScreen) return 0;
  m_fullScreen = 0;
  // The window is restored from the stored inclusive place; this path sends no key, only
  // EndFullScreenLater does.
  const int32_t w = m_right - m_left + 1, h = m_bottom - m_top + 1;
  m_window.setParent(m_parent, m_parent != 0 && m_child);
  m_window.setGeometry(m_left, m_top, w, h);
  m_window.setCursor(platform::gl::GlCursor::Arrow);
  m_window.show(true);
  ApplySize(w, h);
  return 1;
}

void CAnimatorView::PostEndKey() {
  // Only the handle is captured, so the queued call never needs the view.
  const auto window = static_cast<int32_t>(m_notifyWindow);
  // Like a posted message: it arrives after the caller's event is done.
  QTimer::singleShot(0, QCoreApplication::instance(),
                     [window] { platform::win::sendKey(window, kFullScreenEndKey, 0, true); });
}

void CAnimatorView::EndFullScreenLater() {
  // The lambda holds a weak pointer and goes on only if the cell still exists and still points at
  // a live view.
  std::weak_ptr<CAnimatorView*> self = m_self;
  QTimer::singleShot(0, QCoreApplication::instance(), [self] {
    auto view = self.lock();
    // Full screen already left by then, for example through Move, means nothing is done and no key
    // is sent.
    if (!view || !*view || !(*view)->m_fullScreen) return;
    (*view)->LeaveFullScreen();
    platform::win::sendKey(static_cast<int32_t>((*view)->m_notifyWindow), kFullScreenEndKey, 0,
                           true);
  });
}

// ---------------------------------------------------------------- events

void CAnimatorView::onKey(bool down, int32_t virtualKey, int16_t, bool) {
  // Virtual key 27 is Esc.
  if (down && virtualKey == 27 && m_fullScreen) EndFullScreenLater();
}

void CAnimatorView::onResize(int32_t width, int32_t height) {
  // Sizes are not applied before a context exists; MakeWindow applies the size itself after
  // setting up the context.
  if (m_window.hasContext()) ApplySize(width, height);
}

// Clearing the flag lets a later FullScreen start again; the stored place is kept.
void CAnimatorView::onDestroyed() { m_fullScreen = 0; }

void CAnimatorView::onExpose() {
  if (!m_window.hasContext() || !m_window.makeCurrent()) return;
  DrawFrame();
  m_window.swapBuffers();
  m_window.doneCurrent();
}

// ---------------------------------------------------------------- drawing

void CAnimatorView::Redraw() {
  if (!m_window.hasContext()) return;
  // An export frame is rendered even while the window is hidden.
  if (!m_pixels && !m_window.isVisible()) return;
  if (!m_window.makeCurrent()) return;
  if (m_pixels) {
    DrawExportFrame(*static_cast<const quillet::PixelFrame*>(m_pixels));
  } else {
    DrawFrame();
    DrawOverlays();
    m_window.swapBuffers();
  }
  m_window.doneCurrent();
}

void CAnimatorView::DrawExportFrame(const quillet::PixelFrame& frame) {
  // Without a frame buffer object of the frame's size nothing is written:
  // the window alone may be covered or smaller than the frame.
  if (!m_frameTarget.bind(frame.width, frame.height, true)) return;
  glViewport(0, 0, frame.width, frame.height);
  m_module->SetViewportSize(frame.width, frame.height);
  DrawFrame();
  // Rows of three bytes a pixel packed tightly: exactly the frame's
  // width x height x 3, bottom row first.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frame.width, frame.height, GL_BGR, GL_UNSIGNED_BYTE, frame.buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  m_frameTarget.unbind();
  // Puts back the window's viewport and the module's aspect, so the next window frame is not drawn
  // at the frame's size.
  glViewport(0, 0, m_width, m_height);
  m_module->SetViewportSize(m_width, m_height);
}

void CAnimatorView::DrawFrame() {
  if (!m_textureList.IsUpToDate()) m_textureList.Update();
  // When neither playing nor previewing, only the colour buffer is cleared; while playing, only
  // depth is cleared and the colour is left to the frame procedure.
  if (m_module->IsPlaying() || m_module->IsPreviewing()) {
    glClear(GL_DEPTH_BUFFER_BIT);
    m_module->FrameProcedure();
  } else {
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

void CAnimatorView::DrawOverlays() {
  // Draws a wireframe cube of side 100 around the origin; culling is off so all edges show, and
  // the depth test lets objects hide them.
  if (m_showSceneBox == 1) {
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    const float s = 50.0f;
    // Bottom, top, front, back.
    glVertex3f(-s, -s, -s), glVertex3f(s, -s, -s), glVertex3f(s, -s, s), glVertex3f(-s, -s, s);
    glVertex3f(-s, s, -s), glVertex3f(-s, s, s), glVertex3f(s, s, s), glVertex3f(s, s, -s);
    glVertex3f(-s, -s, s), glVertex3f(s, -s, s), glVertex3f(s, s, s), glVertex3f(-s, s, s);
    glVertex3f(-s, -s, -s), glVertex3f(-s, s, -s), glVertex3f(s, s, -s), glVertex3f(s, -s, -s);
    glEnd();
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  if (m_showFps == 1) {
    const double duration = m_module->FrameDuration();
    // The rate comes from the last measured frame time: 0.02 s shows "50.00 FPS", and no measured
    // frame yet shows "0.00 FPS".
    const double rate = duration > 0.0 ? 1.0 / duration : 0.0;
    m_textOverlay.Render(FpsText(rate).c_str());
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The text is placed using the projection that is current at this point.
    CapturedProjection projection;
    projection.Capture();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_textOverlay.Draw(white, projection);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
  }
}

}  // namespace animator
