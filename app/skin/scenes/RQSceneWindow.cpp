/*
 * Implements a scene window: a hidden window without a taskbar entry whose messages go to
 * DispatchFormMessage and whose drops go to Drop. It forwards pointer, key, drag and universal
 * events to the application master under the scene's name and index. SetIndex, SetInterface and
 * SetApplicationMaster connect it, and until a master is set most handlers return early.
 * ichDarfNichtSenden and the three send flags decide what is forwarded. Shortcut targets are
 * checked on button and key presses before the master's handlers and replace them when one fires.
 * It also creates shape boxes over elements, picture boxes whose members 7 to 10 are frame edges,
 * and a quick tip.
 */
#include "skin/scenes/RQSceneWindow.h"

#include "elements/buttons/RQButton.h"
#include "elements/pictures/RQAnimation.h"
#include "elements/pictures/ShapeBox.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/windows/FormMessages.h"
#include "foundation/windows/QuicktipForm.h"
#include "skin/RQAppMaster2.h"
#include "window/Message.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace win = platform::win;

// One picture box: a borderless child window that keeps its drawing.
struct RQSceneWindow::PictureBox {
  static constexpr gfx::Colour kWindowColour = 0xFFFFFF;  // the system colour of window backgrounds
  gfx::Surface surface;
  win::Window window;
  // Each picture box is a hidden one-pixel child of the given parent window.
  explicit PictureBox(int32_t parent) : surface(1, 1), window(surface) {
    surface.backColour = kWindowColour;
    surface.canvas().fill(kWindowColour);
    surface.foreColour = 0xFFFFFF;
    window.setParent(parent);
    window.hide();
  }
};

RQSceneWindow::RQSceneWindow() : m_surface(1, 1), m_window(m_surface) {
  // The load event: an empty list of child windows.
  ChildHwnds = std::make_unique<KeyedList<int32_t>>();
  m_surface.backColour = kFrameColour;
  m_surface.canvas().fill(kFrameColour);
  m_window.setTaskbar(false);
  m_window.setKeyPreview(true);
  m_window.hide();
  m_window.setProcedure([this](win::Message& m) { return Procedure(m); });
  m_window.setDropHandler([this](win::DropEvent& e) { Drop(e); });
}

RQSceneWindow::~RQSceneWindow() = default;

// Returns 0 without a parent. Otherwise it returns the shape box's handle, which is also added to
// ChildHwnds under its decimal text when it is nonzero and the list still exists.
int32_t RQSceneWindow::CreateShapeBox(RQElement* parent) {
  if (parent == nullptr) return 0;
  auto box = std::make_shared<ShapeBox>(hWnd(), parent->BLeft, parent->BTop, parent->BWidth,
                                        parent->BHeight);
  auto* button = dynamic_cast<RQButton*>(parent);
  auto* strip = dynamic_cast<RQAnimation*>(parent);
  // Only buttons and animation strips can be click-transparent or give a database index; any other
  // element is never transparent and reports index 0.
  const bool transparent = (button != nullptr && button->clickTransparent) ||
                           (strip != nullptr && strip->clickTransparent);
  const int32_t index =
      button != nullptr ? button->GetDBIndex() : (strip != nullptr ? strip->GetDBIndex() : 0);
  box->onMouseDown = [this, parent, transparent, index](int16_t b, int16_t shift, float x,
                                                        float y) {
    // Box coordinates become scene coordinates, e.g. a press at (3, 4) in an element at (100, 50)
    // becomes (103, 54). A transparent box passes the press on as a click on the scene; otherwise
    // the interface object receives it with the element index.
    const float sx = x + float(parent->BLeft), sy = y + float(parent->BTop);
    if (transparent) {
      Form_MouseDown(b, shift, sx, sy);
    } else if (m_interfaceObject != nullptr) {
      m_interfaceObject->ElementMouse_Down(b, shift, sx, sy, mvarSceneName, mvarSceneIndex, index);
    }
  };
  const int32_t handle = box->Handle();
  if (handle != 0 && ChildHwnds) ChildHwnds->Add(handle, std::to_string(handle));
  // The box is shared: kept in m_shapeBoxes and also handed to the element.
  m_shapeBoxes.push_back(box);
  parent->SetShapeBox(std::any(box));
  return handle;
}

int32_t RQSceneWindow::SetIndex(const std::string& sceneName, int32_t sceneIndex) {
  mvarSceneName = sceneName;
  mvarSceneIndex = sceneIndex;
  return 0;
}

int32_t RQSceneWindow::SetInterface(RQInterface* interfaceObject) {
  m_interfaceObject = interfaceObject;
  return 0;
}

int32_t RQSceneWindow::SetApplicationMaster(RQAppMaster2* appMaster) {
  m_appMaster = appMaster;
  return 0;
}

void RQSceneWindow::UpdateRect() {
  const gfx::Rect r = m_window.screenRect();
  m_myLeft = r.left;
  m_myTop = r.top;
  m_myRight = r.right;
  m_myBottom = r.bottom;
  m_myWidth = m_myRight - m_myLeft;
  m_myHeight = m_myBottom - m_myTop;
}

bool RQSceneWindow::CheckRect(int32_t globalX, int32_t globalY) {
  // The rectangle is filled in lazily the first time left equals right, such as when it was never
  // measured. The test excludes the left and top edges and includes the right and bottom: with
  // left 100 and right 200, x = 100 is outside and x = 200 is inside.
  if (m_myLeft == m_myRight) UpdateRect();
  return m_myLeft < globalX && globalX <= m_myRight && m_myTop < globalY && globalY <= m_myBottom;
}

int32_t RQSceneWindow::ActivateEvents() {
  SendMausEvents = true;
  return 0;
}
int32_t RQSceneWindow::DeActivateEvents() {
  SendMausEvents = false;
  return 0;
}
int32_t RQSceneWindow::ActivateDragEvents() {
  m_sendDragEvents = true;
  return 0;
}
int32_t RQSceneWindow::DeActivateDragEvents() {
  m_sendDragEvents = false;
  return 0;
}
int32_t RQSceneWindow::ActivateUniversalEvents() {
  m_sendUniversalEvents = true;
  return 0;
}
int32_t RQSceneWindow::DeActivateUniversalEvents() {
  m_sendUniversalEvents = false;
  return 0;
}

std::any RQSceneWindow::Universalereignis(const std::string& eventName, const EventArgs& values) {
  // Sends nothing while blocked, while universal events are off or without a master; the return
  // value is empty in every case.
  if (ichDarfNichtSenden || !m_sendUniversalEvents || m_appMaster == nullptr) return {};
  EventArgs given = GivenValues(values);
  given.resize(10);  // the rest stay missing
  m_appMaster->Universalereignis(eventName, given);
  return {};
}

void RQSceneWindow::LoadPictureBoxes() {
  // The boxes are created only on the first load, but the edges 7 to 10 are resized and hidden on
  // every call.
  if (!m_pictureBoxesLoaded) {
    for (int32_t i = 1; i <= kPictureBoxes; ++i)
      m_picture1[size_t(i)] = std::make_unique<PictureBox>(hWnd());
  }
  // Members 7 to 10: the frame's left, top, right and bottom edges.
  for (int32_t i = 7; i <= 10; ++i) {
    win::Window& edge = m_picture1[size_t(i)]->window;
    const gfx::Rect g = edge.geometry();
    // Members 7 and 9, the left and right edges, become one pixel wide and keep their height; 8
    // and 10 become one pixel high and keep their width.
    if (i % 2 == 1) {
      edge.resize(1, g.height());
    } else {
      edge.resize(g.width(), 1);
    }
    edge.hide();
  }
  m_pictureBoxesLoaded = true;
}

void RQSceneWindow::UnloadPictureBoxes() {
  if (m_pictureBoxesLoaded) {
    for (auto& box : m_picture1) box.reset();
  }
  m_pictureBoxesLoaded = false;
}

win::Window* RQSceneWindow::Picture1(int32_t index) {
  // Only indexes from 1 to kPictureBoxes are valid. Slot 0 is never filled, and after
  // UnloadPictureBoxes every index gives nullptr.
  if (index < 1 || index > kPictureBoxes || !m_picture1[size_t(index)]) return nullptr;
  return &m_picture1[size_t(index)]->window;
}

void RQSceneWindow::LoadQuicktip(const std::string& font, int32_t fontSize,
                                 const std::string& backColor, const std::string& foreColor) {
  // The loaded flag is set even if no form comes back, so ShowQuicktip and HideQuickTip test QT as
  // well.
  QT = LoadQuicktipForm(hWnd(), font, fontSize, backColor, foreColor);
  m_quicktipLoaded = true;
}

int32_t RQSceneWindow::ShowQuicktip(const std::string& qtText, int32_t CenterX, int32_t Centery) {
  if (!m_quicktipLoaded || !QT) return 0;
  // The tip is drawn first to learn its size. It is then placed against m_myLeft, m_myTop and
  // m_myWidth, which hold whatever the last UpdateRect measured.
  const gfx::Size size =
      QT->DrawTip(qtText, m_interfaceObject != nullptr ? m_interfaceObject->QT_CharSet : 0);
  const gfx::Rect place =
      PlaceQuicktip(CenterX, Centery, m_myLeft, m_myTop, m_myWidth, size.width, size.height);
  win::Window& tip = QT->Window();
  tip.setGeometry(place.left, place.top, size.width, size.height);
  tip.raise();
  tip.show();
  tip.repaint();
  return 0;
}

int32_t RQSceneWindow::HideQuickTip() {
  if (!m_quicktipLoaded || !QT) return 0;
  QT->Window().hide();
  m_window.repaint();
  return 0;
}

int32_t RQSceneWindow::AddShortcutTarget(int32_t elementindex, const std::string& message,
                                         int16_t key, int16_t shift) {
  // Registering any target turns shortcut checking on. Targets are never removed, and when several
  // match, the first one registered wins.
  SendShortcuts = true;
  m_shortcutTargets.push_back(ShortcutTarget{key, shift, elementindex, message});
  return 0;
}

int32_t RQSceneWindow::SendShortcutsToElements(bool send) {
  // While the window is blocked the flag keeps its value.
  if (!ichDarfNichtSenden) SendShortcuts = send;
  return 0;
}

int32_t RQSceneWindow::CheckShortcuts(int16_t code, int16_t shift, float x, float y) {
  if (ichDarfNichtSenden) return 0;
  m_shortcutHandled = false;
  for (const ShortcutTarget& target : m_shortcutTargets) {
    if (target.key != code) continue;
    // A target shift of -1 matches any shift state.
    if (target.shift != shift && target.shift != -1) continue;
    // The left and right buttons fire only inside the element (an element
    // the engine does not know has no rectangle); keys and the middle
    // button anywhere.
    if (code == win::button::Left || code == win::button::Right) {
      if (m_appMaster == nullptr) continue;
      const double left = m_appMaster->GetElemetLeft(target.elementindex);
      const double top = m_appMaster->GetElemetTop(target.elementindex);
      const double width = m_appMaster->GetElemetWidth(target.elementindex);
      const double height = m_appMaster->GetElemetHeight(target.elementindex);
      // The test is strict, so a press exactly on an element's edge does not fire, e.g. x = 100
      // for an element whose left is 100.
      if (!(left < x && x < left + width && top < y && y < top + height)) continue;
    }
    // Copied: the element's handling may re-enter this window.
    const ShortcutTarget fired = target;
    m_shortcutHandled = true;
    if (m_appMaster != nullptr) {
      m_appMaster->SendShortcut(fired.elementindex, fired.message, code, shift, CLng(x), CLng(y));
    }
    // Only the first matching target fires: 1 means one fired, 0 that none did or the window is
    // blocked.
    return 1;
  }
  return 0;
}

int32_t RQSceneWindow::UnloadAll() {
  if (m_quicktipLoaded && QT) QT->UnloadAll();
  QT.reset();
  m_quicktipLoaded = false;
  // Without the master and interface, the handlers that need them return early afterwards. Picture
  // boxes and shape boxes are not released here.
  m_appMaster = nullptr;
  m_interfaceObject = nullptr;
  ChildHwnds.reset();
  return 0;
}

void RQSceneWindow::SetVisible(bool visible) {
  if (visible) {
    m_window.show();
  } else {
    m_window.hide();
  }
}

int32_t RQSceneWindow::left() const { return PixelsToTwips(m_window.geometry().left); }
int32_t RQSceneWindow::top() const { return PixelsToTwips(m_window.geometry().top); }
int32_t RQSceneWindow::width() const { return PixelsToTwips(m_window.geometry().width()); }
int32_t RQSceneWindow::height() const { return PixelsToTwips(m_window.geometry().height()); }

void RQSceneWindow::PlaceOnTop(int32_t x, int32_t y, int32_t width, int32_t height) {
  m_window.setGeometry(x, y, width, height);
  m_window.raise();
}

// ---- events

int32_t RQSceneWindow::Procedure(win::Message& m) { return DispatchFormMessage(m, *this); }

void RQSceneWindow::Drop(win::DropEvent& e) {
  if (e.drop) {
    Form_OLEDragDrop(e.data, e.effect, e.button, e.shift, e.x, e.y);
  } else {
    Form_OLEDragOver(e.data, e.effect, e.button, e.shift, e.x, e.y, e.state);
  }
}

void RQSceneWindow::Form_MouseDown(int16_t Button, int16_t Shift, float x, float y) {
  // Raising, activating and reordering happen before the blocked check. The scene's key moves to
  // the end of sceneBatch only if it is already there; a scene not in the batch is not added.
  if (freeMoveable) {
    // Even a blocked window rises and becomes the topmost of the shown scenes.
    m_window.raise();
    m_window.activate();
    if (m_appMaster != nullptr) {
      const std::string key = std::to_string(mvarSceneIndex);
      IndexCollection& batch = m_appMaster->sceneBatch;
      if (batch.Contains(key)) {
        batch.Remove(key);
        batch.Add(mvarSceneIndex, key);
      }
    }
  }
  if (ichDarfNichtSenden) return;
  m_shortcutHandled = false;
  // A fired shortcut consumes the press, so neither mausDown nor SendMausDown sees it.
  if (SendShortcuts) m_shortcutHandled = CheckShortcuts(Button, Shift, x, y) != 0;
  if (m_shortcutHandled || m_appMaster == nullptr) return;
  // mausDown receives every unconsumed press with whole-number coordinates; SendMausDown receives
  // it only when mouse events are on, with the original floats.
  m_appMaster->mausDown(Button, Shift, CLng(x), CLng(y), mvarSceneName, mvarSceneIndex);
  if (SendMausEvents && m_appMaster != nullptr) {
    m_appMaster->SendMausDown(Button, Shift, x, y, mvarSceneName, mvarSceneIndex);
  }
}

void RQSceneWindow::Form_MouseMove(int16_t Button, int16_t Shift, float x, float y) {
  // While the frame is being dragged, a fixed height takes precedence over a fixed width: lockTop
  // 100 with constHeight 50 pins cy to 150 whatever y is. This part runs even while the window is
  // blocked.
  if (m_frame.active) {
    // The free corner: the pointer, or the fixed extent from the lock edge.
    int32_t cx = CLng(x), cy = CLng(y);
    if (m_frame.constHeight != 0) {
      cy = m_frame.lockTop + m_frame.constHeight;
    } else if (m_frame.constWidth != 0) {
      cx = m_frame.lockLeft + m_frame.constWidth;
    }
    DragFrame(cx, cy);
  }
  if (SendMausEvents && m_appMaster != nullptr) {
    m_appMaster->SendMausMove(Button, Shift, x, y, mvarSceneName, mvarSceneIndex);
  }
}

void RQSceneWindow::Form_MouseUp(int16_t Button, int16_t Shift, float x, float y) {
  // Releases are not checked against shortcuts.
  if (ichDarfNichtSenden || m_appMaster == nullptr) return;
  m_appMaster->MausUp(Button, Shift, CLng(x), CLng(y), mvarSceneName, mvarSceneIndex);
  if (SendMausEvents && m_appMaster != nullptr) {
    m_appMaster->SendMausUp(Button, Shift, x, y, mvarSceneName, mvarSceneIndex);
  }
}

void RQSceneWindow::Form_KeyDown(int16_t KeyCode, int16_t Shift) {
  if (ichDarfNichtSenden) return;
  m_shortcutHandled = false;
  // Keys pass (-1, -1) as the position, which CheckShortcuts only reads for the left and right
  // buttons.
  if (SendShortcuts) m_shortcutHandled = CheckShortcuts(KeyCode, Shift, -1, -1) != 0;
  if (m_shortcutHandled || m_appMaster == nullptr) return;
  m_appMaster->KeyDown(KeyCode, Shift);
}

void RQSceneWindow::Form_KeyUp(int16_t KeyCode, int16_t Shift) {
  if (ichDarfNichtSenden || m_appMaster == nullptr) return;
  m_appMaster->KeyUp(KeyCode, Shift);
}

void RQSceneWindow::Form_OLEDragOver(win::DataObject& Data, int32_t& Effect, int16_t Button,
                                     int16_t Shift, float x, float y, int16_t State) {
  if (ichDarfNichtSenden || !m_sendDragEvents || m_appMaster == nullptr) {
    Effect = win::dropeffect::None;  // nothing is accepted
    return;
  }
  m_appMaster->OLEDragOver(Data, Effect, Button, Shift, x, y, State, mvarSceneName, mvarSceneIndex);
}

void RQSceneWindow::Form_OLEDragDrop(win::DataObject& Data, int32_t& Effect, int16_t Button,
                                     int16_t Shift, float x, float y) {
  if (ichDarfNichtSenden || !m_sendDragEvents || m_appMaster == nullptr) {
    Effect = win::dropeffect::None;
    return;
  }
  m_appMaster->OLEDragDrop(Data, Effect, Button, Shift, x, y, mvarSceneName, mvarSceneIndex);
}

void RQSceneWindow::Form_Deactivate() {
  // Back on top at its place and size, without activation.
  if (Free && alwaysOnTop) m_window.raise();
}

}  // namespace korvan
