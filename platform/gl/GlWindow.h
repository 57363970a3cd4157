#pragma once
// Windows with an OpenGL context, for the display modules that draw with GL
// into windows of the program. A GL window is found by its handle in the
// window table like every window of the forms layer: a host makes it a child
// of one of its windows, moves and shows it by handle.
//
// The context: a compatibility profile of OpenGL 2.1 (the fixed-function
// pipeline), RGB 8-8-8 without alpha, no stencil buffer and no depth buffer
// unless one is asked for (setDepthBits), double
// buffered, swapped without waiting for the display. Code draws with the
// context current (makeCurrent ... doneCurrent) and the GL and GLU libraries
// directly.
//
// Mouse, wheel, key, size and drop events and the window's end reach a
// listener. While a button is held the window keeps the mouse (moves and the
// release arrive even outside it). A click does not give the window the
// keyboard focus: a child GL window hears keys only once given the focus
// (setFocus), and every key that reaches it goes on to the window it sits
// in, so the host's keys work whatever the pointer is over. Everything runs
// on the user-interface thread.
#include <cstdint>
#include <memory>
#include <string>

#include "gl/GlFrame.h"

class QWindow;

namespace platform::gl {

struct GlMouseEvent {
  enum class Kind { Down, Up, DoubleClick, Move };
  Kind kind = Kind::Move;
  int16_t button = 0;    // the button pressed or released (win::button); 0 for moves
  int16_t buttons = 0;   // the buttons held
  int16_t shift = 0;     // Shift 1, Control 2, Alt 4
  int32_t x = 0, y = 0;  // client pixels, y from the top
};

class GlWindowListener {
 public:
  virtual ~GlWindowListener() = default;
  virtual void onMouse(const GlMouseEvent& event) {}
  // delta: 120 a notch, positive away from the user; the point in screen
  // pixels.
  virtual void onWheel(int32_t delta, int32_t screenX, int32_t screenY, int16_t shift,
                       int16_t buttons) {}
  // A virtual-key code (window/events/Keys.h); keys without one are not reported.
  virtual void onKey(bool down, int32_t virtualKey, int16_t shift, bool repeat) {}
  // A typed character (a Unicode code point).
  virtual void onChar(uint32_t character) {}
  virtual void onResize(int32_t width, int32_t height) {}
  virtual void onMove(int32_t x, int32_t y) {}
  // The first file of a drop and the drop point in client pixels.
  virtual void onDropFile(const std::string& path, int32_t x, int32_t y) {}
  // The window is gone (destroyed by its owner or with its parent).
  virtual void onDestroyed() {}
  // The display shows the window again (mapped, uncovered): its contents
  // are to be drawn anew.
  virtual void onExpose() {}
};

// Pointer shapes a GL window shows.
enum class GlCursor {
  Arrow,
  Forbidden,
  AppStarting,
  Wait,
  SizeAll,
  SizeVertical,
  SizeHorizontal,
  SizeNeSw,
  SizeNwSe,
  Cross,
  IBeam,
  Help,
  None,  // no pointer over the window
};

class GlWindow {
 public:
  explicit GlWindow(GlWindowListener* listener = nullptr);
  // Destroys the window.
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // The GL window with this handle; nullptr for any other handle.
  static GlWindow* fromHandle(int32_t handle);
  // Frames shown by every GL window of the program so far (swaps).
  static uint64_t framesShown();

  // Makes the window: a child of parent when child is set and parent names a
  // window, else a top-level popup (no task-bar entry); shown when visible is
  // set. A window made before is destroyed first. False when no window can
  // be made (no display). The context is made with it: hasContext tells
  // whether that worked.
  bool create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t parent, bool child,
              bool visible);
  // Bits of the depth buffer of the windows made from now on (0: none, the
  // default; at most 32). What the context got is read with glGetIntegerv.
  void setDepthBits(int32_t bits);
  // Destroys the window and its context; the listener hears onDestroyed.
  void destroy();
  bool exists() const;
  // The window's number in the window table; 0 without a window.
  int32_t handle() const;

  // A child of parent (child set and parent a window), else a top-level
  // popup; position, size and visibility stay.
  bool setParent(int32_t parent, bool child);
  void setGeometry(int32_t x, int32_t y, int32_t width, int32_t height);
  void show(bool on);
  bool isVisible() const;
  // Visible and exposed by the display (mapped, with an area to draw in):
  // only then does a swap of its buffers show anything.
  bool isExposed() const;
  int32_t width() const;
  int32_t height() const;
  void setCursor(GlCursor cursor);
  void setAcceptDrops(bool on);
  // Gives the window the keyboard focus (the display grants it once the
  // window is shown); hasFocus tells when it has it.
  void setFocus();
  bool hasFocus() const;

  bool hasContext() const;
  // Makes the context current on this thread (false without one).
  bool makeCurrent();
  void doneCurrent();
  // Shows the back buffer (the context must be current).
  void swapBuffers();
  // The back buffer as drawn so far (the context must be current).
  GlFrame readFrame();

  struct Impl;

 private:
  friend QWindow* surfaceWindow(GlWindow& window);
  std::unique_ptr<Impl> m_d;
};

// The same context over an RGBA8 frame buffer object, for drawing that no
// window shows (tests, benchmarks, pictures); with depth bits above 0 it
// has a depth buffer of 24 bits.
class GlOffscreen {
 public:
  GlOffscreen();
  ~GlOffscreen();
  GlOffscreen(const GlOffscreen&) = delete;
  GlOffscreen& operator=(const GlOffscreen&) = delete;

  // False when no GL context or frame buffer can be made.
  bool create(int32_t width, int32_t height, int32_t depthBits = 0);
  bool hasContext() const;
  // The context current with the frame buffer bound (false without one).
  bool makeCurrent();
  void doneCurrent();
  int32_t width() const;
  int32_t height() const;
  // The frame buffer (the context must be current).
  GlFrame readFrame();

  struct Impl;

 private:
  std::unique_ptr<Impl> m_d;
};

}  // namespace platform::gl
