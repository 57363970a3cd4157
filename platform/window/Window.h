#pragma once
// Windows of the forms layer: borderless top-level and child windows found by
// small integer handles, as the system passes window handles around.
//
// Every event of a window becomes a message (Message.h) that runs through the
// window's subclasses, newest first, and then reaches the window's own
// procedure (the form's event handlers) and the platform's processing. A
// subclass may change the message, pass it on, or swallow it: then neither
// the older subclasses, nor the procedure, nor the platform see it. This
// stands in for replacing a window's procedure.
//
// Keys go to the window that has the focus, never on to its parents. A
// window with key preview sees the keys of its controls (platform widgets
// inside it that are no windows of this layer) first, and a key that it (or
// a subclass) swallows goes no further; child windows are forms of their own
// and are not previewed. A procedure swallows a key by setting wParam (the
// key code) to 0. Keys without a virtual-key code are not made into messages
// at all.
//
// The mouse wheel goes to the window under the cursor; a window whose
// procedure and platform processing leave it unused passes it on to its
// parent, as the system's default processing does.
//
// All of this runs on the user-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/Types.h"
#include "window/DragDrop.h"
#include "window/Message.h"

namespace platform::gfx {
class DibSection;
class Surface;
}  // namespace platform::gfx

namespace platform::win {

class Window {
 public:
  struct Options {
    int32_t parent = 0;    // a window handle: a child window; 0: top-level
    bool taskbar = true;   // a top-level window listed in the task bar
    bool topMost = false;  // a top-level window above all others
    platform::gfx::Colour background = 0xFFFFFF;
  };
  // A plain window, hidden, at (0, 0) with size 0 x 0 until placed.
  // Without a platform that can show windows it stays inert.
  explicit Window(const Options& options);
  Window() : Window(Options{}) {}
  // The window of a canvas-backed surface (a form or picture box that keeps
  // its drawing); it takes the surface's handle. The surface keeps owning
  // its platform window: destroy this object before the surface.
  explicit Window(platform::gfx::Surface& surface);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  static Window* fromHandle(int32_t handle);
  int32_t handle() const { return m_handle; }
  // False once the platform window is gone (its parent was destroyed).
  bool exists() const;

  // ---- parent
  // Makes the window a child of parent (0: top-level again). The window keeps
  // its position numbers, which are now read in the new parent's client
  // coordinates (screen coordinates for a top-level window), its size and its
  // visibility. False when parent names no window or would make a cycle.
  bool setParent(int32_t parent);
  int32_t parent() const;

  // ---- placement, never activating the window
  void move(int32_t x, int32_t y);
  void resize(int32_t width, int32_t height);
  void setGeometry(int32_t x, int32_t y, int32_t width, int32_t height);
  // Position numbers in the parent's client coordinates (screen for a
  // top-level window) and size.
  platform::gfx::Rect geometry() const;
  // The window's rectangle in screen pixels.
  platform::gfx::Rect screenRect() const;
  void clientToScreen(int32_t& x, int32_t& y) const;
  void screenToClient(int32_t& x, int32_t& y) const;

  // ---- stacking among siblings (top-level windows: among all windows)
  void raise();
  void lower();
  // Directly below another window of the same parent.
  bool stackUnder(int32_t sibling);
  // A child window is drawn into its parent's surface, under every sibling
  // that holds a platform surface of its own (a GL window): raised, it still
  // stays under those. True when a sibling holds one.
  bool coveredBySiblingSurfaces() const;
  void setTopMost(bool topMost);

  // ---- visibility, input, state
  void show();  // without activation
  void hide();
  // Shown, and so are all its parents.
  bool isVisible() const;
  // A disabled window takes no mouse or key input; the mouse reaches what
  // lies below it, as if it were not there.
  void setEnabled(bool enabled);
  bool isEnabled() const;
  void activate();
  void setFocus();
  bool hasFocus() const;
  // 0 normal, 1 minimised, 2 maximised.
  int32_t windowState() const;
  void setWindowState(int32_t state);
  void setTitle(const std::string& title);
  const std::string& title() const;
  // The window class name a module gives its window, so that others can
  // find it by class (findWindow); empty by default.
  void setClassName(const std::string& className);
  const std::string& className() const;
  // The window's icon from a picture file; false when it cannot be read.
  bool setIcon(const std::string& path);
  void setBackground(platform::gfx::Colour colour);
  // Repaints the window and its children at once.
  void repaint();

  // A top-level window with or without a task-bar entry (kept when the
  // window becomes top-level again after being a child).
  void setTaskbar(bool taskbar);

  // Drops: while a handler is set the window sees drags over it and drops
  // on it (DragDrop.h); without one it refuses them.
  void setDropHandler(DropHandler handler);

  void setKeyPreview(bool on) { m_keyPreview = on; }
  bool keyPreview() const { return m_keyPreview; }

  // ---- what a window asks of its input (all off by default)
  // A second click in quick succession arrives as msg::*ButtonDblClk in
  // place of the second msg::*ButtonDown.
  void setDoubleClicks(bool on);
  // Each key press that types a character is followed by msg::Char.
  void setCharMessages(bool on);
  // Every key reaches the window while it has the focus: the program's
  // keyboard shortcuts do not take them first, and keys the window passes on
  // (Tab among them) do not move the focus.
  void setWantAllKeys(bool on);
  bool wantAllKeys() const;
  // Dropped files arrive as msg::DropFiles (the first file is the one a
  // window loads); drags of files over the window are taken as copies. It
  // takes the place of a drop handler.
  void setAcceptFiles(bool on);

  // ---- timers: msg::Timer with the timer's number every interval while the
  // program pumps messages. Setting a number again restarts it.
  bool setTimer(int32_t id, uint32_t intervalMs);
  bool killTimer(int32_t id);

  // ---- the mouse
  // Every mouse message goes to this window, wherever the pointer is, until
  // releaseCapture (or another window takes it). Only a shown window can.
  bool setCapture();
  // The shape of the pointer over the window.
  void setCursorShape(int32_t shape);  // a cursor:: shape
  int32_t cursorShape() const;

  // ---- presenting: the window shows the pixels last presented to it (its
  // device context), kept until presented over; areas never presented show
  // the background colour. Copies the source rectangle of the bitmap to
  // (x, y) of the window, clipped to both; false when the window cannot
  // show pixels.
  bool present(const platform::gfx::DibSection& dib, const platform::gfx::Rect& source, int32_t x,
               int32_t y);
  // What the window shows at (x, y) of what was presented; 0 where nothing was.
  platform::gfx::Colour presentedPixel(int32_t x, int32_t y) const;

  // ---- messages
  // The window's own procedure; its result becomes the message's result.
  using Procedure = std::function<int32_t(Message&)>;
  void setProcedure(Procedure procedure);

  // A subclass gets each message first and decides whether the rest of the
  // chain sees it: callOld passes it on (as the subclass leaves it) and
  // gives the result of the older procedures.
  using CallOld = std::function<int32_t(Message&)>;
  using Subclass = std::function<int32_t(Message&, const CallOld& callOld)>;
  // Returns the subclass's number (never 0), for removeSubclass. Subclasses
  // may be removed in any order, also while a message runs through them.
  int32_t addSubclass(Subclass subclass);
  bool removeSubclass(int32_t id);

  // The usual pair: before runs first and may swallow the message by setting
  // it to 0 (result then stays what before set); after runs once the older
  // procedures had it, and not for a swallowed message.
  using Before = std::function<void(Message&, int32_t& result)>;
  using After = std::function<void(const Message&)>;
  int32_t addHook(Before before, After after);

  // Sends a message through the subclasses to the procedure at once and
  // returns the result (no platform processing).
  int32_t send(Message& message);

  struct Impl;
  Impl& impl() { return *m_d; }

 private:
  void init(bool ownsWidget);
  int32_t m_handle = 0;
  bool m_keyPreview = false;
  std::unique_ptr<Impl> m_d;
};

// The deepest visible, enabled window of this program at a screen point; 0
// over other programs' windows or the desktop.
int32_t windowFromPoint(int32_t x, int32_t y);

// Flags of childWindowFromPoint.
namespace cwp {
inline constexpr uint32_t All = 0, SkipInvisible = 1, SkipDisabled = 2;
}
// The direct child of parent (topmost first) that contains a point given in
// parent's client coordinates; parent itself when the point lies in parent
// but in none of its children; 0 when it lies outside parent.
int32_t childWindowFromPoint(int32_t parent, int32_t x, int32_t y, uint32_t flags = cwp::All);

// The window that has the keyboard focus; 0 when none of ours has it.
int32_t focusWindow();

// The window that holds the mouse capture (0: none) and its release.
int32_t captureWindow();
void releaseCapture();

// Pointer shapes of setCursorShape.
namespace cursor {
inline constexpr int32_t Arrow = 0, ArrowWait = 1, Wait = 2, SizeAll = 3, SizeWE = 4, SizeNS = 5,
                         SizeNESW = 6, SizeNWSE = 7, IBeam = 8, Cross = 9, No = 10, Help = 11,
                         None = 12;  // no pointer visible
}

// The top-level window of this program with that class name and title (the
// lowest handle when several match); 0 when there is none.
int32_t findWindow(const std::string& className, const std::string& title);
// The same, whatever the window's class name.
int32_t findWindowByTitle(const std::string& title);

}  // namespace platform::win