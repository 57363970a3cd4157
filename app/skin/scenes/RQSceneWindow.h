// The window of one scene: a borderless window without a task-bar entry,
// hidden until the engine shows it, whose canvas keeps what the scene's
// elements draw. It draws nothing itself: it is the entry of all input of its
// scene into the skin engine. Mouse, key, drag-over, drop and generic events
// become calls on the engine; four switches decide what passes (blocked by a
// modal scene, mouse events, drag events, generic events).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/elementbridge/EventSink.h"
#include "foundation/forms/KeyedList.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace platform::win {
struct DataObject;
struct DropEvent;
}  // namespace platform::win

namespace korvan {

class ShapeBox;

class QuicktipForm;
class RQAppMaster2;
class RQElement;
class RQInterface;

class RQSceneWindow {
 public:
  // The system colour of window frames (black on the systems the skins were
  // made for), the window's background.
  static constexpr platform::gfx::Colour kFrameColour = 0x000000;
  static constexpr int32_t kPictureBoxes = 10;

  RQSceneWindow();
  virtual ~RQSceneWindow();
  RQSceneWindow(const RQSceneWindow&) = delete;
  RQSceneWindow& operator=(const RQSceneWindow&) = delete;

  // ---- public fields, read and written by the engine and the elements
  std::string mvarSceneName;
  int32_t mvarSceneIndex = 0;
  bool Free = false;          // a top-level window of its own, with its own quicktip
  bool alwaysOnTop = false;   // a free window that goes back on top when deactivated
  bool freeMoveable = false;  // rises on every click
  int32_t BGHwnd = 0;         // the background window
  int32_t parent_Hwnd = 0;    // the window it is put into
  std::unique_ptr<QuicktipForm> QT;
  bool SendMausEvents = false;  // mouse events also go to the event sink
  bool SendShortcuts = false;   // the shortcut table is consulted
  // Handles of element windows on this scene, each under its decimal text.
  std::unique_ptr<KeyedList<int32_t>> ChildHwnds;
  bool ichDarfNichtSenden = false;  // blocked while another scene is modal

  // ---- set-up; each stores its arguments. 0.
  int32_t SetIndex(const std::string& sceneName, int32_t sceneIndex);
  int32_t SetInterface(RQInterface* interfaceObject);
  int32_t SetApplicationMaster(RQAppMaster2* appMaster);

  // ---- geometry, screen pixels as of the last UpdateRect
  void UpdateRect();
  // myLeft < x <= myRight and myTop < y <= myBottom; a never measured window
  // measures itself first.
  bool CheckRect(int32_t globalX, int32_t globalY);
  int32_t GetMyLeft() const { return m_myLeft; }
  int32_t GetMyTop() const { return m_myTop; }
  int32_t GetMyRight() const { return m_myRight; }
  int32_t GetMyBottom() const { return m_myBottom; }
  int32_t GetMyWidth() const { return m_myWidth; }
  int32_t GetMyHeight() const { return m_myHeight; }

  // ---- event switches. 0.
  int32_t ActivateEvents();
  int32_t DeActivateEvents();
  int32_t ActivateDragEvents();
  int32_t DeActivateDragEvents();
  bool DoYouSendDragEvents() const { return m_sendDragEvents; }
  int32_t ActivateUniversalEvents();
  int32_t DeActivateUniversalEvents();
  bool DoYouSendUniversalEvents() const { return m_sendUniversalEvents; }

  // A generic event: relayed to the engine with the values given up to the
  // first missing one, unless the window is blocked or its switch is off.
  // Always an empty value.
  std::any Universalereignis(const std::string& eventName, const EventArgs& values = {});

  // ---- the ten picture boxes; the last four are the rubber-band frame's
  // edges, one pixel wide or high and hidden.
  void LoadPictureBoxes();
  void UnloadPictureBoxes();
  bool PictureBoxesLoaded() const { return m_pictureBoxesLoaded; }
  // Member 1 to 10; nullptr when not loaded.
  platform::win::Window* Picture1(int32_t index);

  // The window's own quicktip window (font size in points, colours as "&H"
  // texts): hidden, a disabled child of this window.
  void LoadQuicktip(const std::string& font, int32_t fontSize, const std::string& backColor,
                    const std::string& foreColor);

  // Shows the text in the window's own quicktip window at the screen point:
  // its left edge at the point, its lower edge 10 pixels above it (20 pixels
  // below it when there is no room above), flush with the window's right
  // edge when it would pass it. Nothing without an own quicktip window. 0.
  int32_t ShowQuicktip(const std::string& qtText, int32_t CenterX, int32_t Centery);
  // Hides the own quicktip and repaints the window at once. 0.
  int32_t HideQuickTip();

  // Unloads the quicktip window, forgets the engine, the bridge and the child
  // windows. 0.
  int32_t UnloadAll();

  // ---- shortcuts: (key or mouse button, shift bits or -1 for any) of an
  // element, with the message it gets when they fire
  // Appends a shortcut (the first of equal ones wins) and switches the
  // shortcut handling on. 0.
  int32_t AddShortcutTarget(int32_t elementindex, const std::string& message, int16_t key,
                            int16_t shift);
  // Switches the shortcut handling; not while the window is blocked. 0.
  int32_t SendShortcutsToElements(bool send);
  // Fires the first shortcut of the code and shift (a left or right button
  // only strictly inside its element's rectangle, x and y in client pixels);
  // 1 when one fired, 0 otherwise and always while the window is blocked.
  int32_t CheckShortcuts(int16_t code, int16_t shift, float x = -1, float y = -1);

  // ---- the rubber-band frame (SceneFrame.cpp): an outline from the press
  // point to the pointer, kept inside a lock rectangle (bounds included; -1:
  // the window's edge), optionally of a fixed width or height (0 or -1:
  // none). It starts only for a point inside the lock rectangle, and moves
  // with the pointer while active; a move beyond a limit stays on it and
  // reports that border ("FrameLeftBorderHit" ...).
  virtual void StartFrame(int32_t x, int32_t y, int32_t LockLeft, int32_t LockRight,
                          int32_t LockTop, int32_t LockBottom, int32_t constWidth = 0,
                          int32_t constHeight = 0);
  // Ends the frame; its rectangle with left <= right and top <= bottom.
  virtual void HideFrame(int32_t& frameLeft, int32_t& frameTop, int32_t& frameRight,
                         int32_t& frameBottom);
  // Moves the frame's free corner to (x, y), clamped to the lock rectangle.
  void DragFrame(int32_t x, int32_t y);
  bool FrameActive() const { return m_frame.active; }
  // A new own window for a shaped element at its rectangle, handed to it
  // (SetShapeBox) and listed among the child windows; its presses go to the
  // scene (a click-transparent button) or to the element. Its handle.
  virtual int32_t CreateShapeBox(RQElement* parent);

  // ---- the form
  int32_t hWnd() const { return m_window.handle(); }
  int32_t hdc() const { return m_surface.handle(); }
  platform::gfx::Surface& Surface() { return m_surface; }
  platform::win::Window& Window() { return m_window; }
  bool Visible() const { return m_window.isVisible(); }
  void SetVisible(bool visible);
  int32_t WindowState() const { return m_window.windowState(); }
  void SetWindowState(int32_t state) { m_window.setWindowState(state); }
  virtual void Refresh() { m_window.repaint(); }
  // Position and size in twips.
  int32_t left() const;
  int32_t top() const;
  int32_t width() const;
  int32_t height() const;
  // Places the window at the top of its siblings, in pixels, without
  // activating it.
  void PlaceOnTop(int32_t x, int32_t y, int32_t width, int32_t height);

  // ---- window events (the platform calls them through the window)
  void Form_MouseDown(int16_t Button, int16_t Shift, float x, float y);
  void Form_MouseMove(int16_t Button, int16_t Shift, float x, float y);
  void Form_MouseUp(int16_t Button, int16_t Shift, float x, float y);
  void Form_KeyDown(int16_t KeyCode, int16_t Shift);
  void Form_KeyUp(int16_t KeyCode, int16_t Shift);
  void Form_OLEDragOver(platform::win::DataObject& Data, int32_t& Effect, int16_t Button,
                        int16_t Shift, float x, float y, int16_t State);
  void Form_OLEDragDrop(platform::win::DataObject& Data, int32_t& Effect, int16_t Button,
                        int16_t Shift, float x, float y);
  void Form_Deactivate();

 protected:
  bool m_shortcutHandled = false;

 private:
  struct PictureBox;
  int32_t Procedure(platform::win::Message& m);
  void Drop(platform::win::DropEvent& e);

  platform::gfx::Surface m_surface;  // the kept drawing
  platform::win::Window m_window;    // destroyed before the surface
  RQAppMaster2* m_appMaster = nullptr;
  RQInterface* m_interfaceObject = nullptr;
  bool m_sendUniversalEvents = false;
  bool m_sendDragEvents = false;
  bool m_pictureBoxesLoaded = false;
  std::array<std::unique_ptr<PictureBox>, kPictureBoxes + 1> m_picture1;  // 1 to 10
  bool m_quicktipLoaded = false;
  struct ShortcutTarget {
    int16_t key = 0;
    int16_t shift = 0;  // -1: any
    int32_t elementindex = 0;
    std::string message;
  };
  std::vector<ShortcutTarget> m_shortcutTargets;  // in the order of registration
  int32_t m_myLeft = 0;
  int32_t m_myTop = 0;
  int32_t m_myRight = 0;
  int32_t m_myBottom = 0;
  int32_t m_myWidth = 0;
  int32_t m_myHeight = 0;
  struct Frame {
    bool active = false;
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    int32_t lockLeft = 0, lockRight = 0, lockTop = 0, lockBottom = 0;
    int32_t constWidth = 0, constHeight = 0;
  };
  Frame m_frame;
  // Declared last: the own windows go before the scene's window.
  std::vector<std::shared_ptr<ShapeBox>> m_shapeBoxes;
};

}  // namespace korvan
