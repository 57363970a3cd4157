// What the elements that carry a component share: the host form, a borderless
// window that is laid into the scene window at the element's rectangle at
// every scene paint and relays keys and drops; and the element frame on
// RQCommon with its picture slots, the strict hit test, the two kinds of
// push (toggle or send), context menus made through the engine and the switch
// of the engine's mouse-down test.
//
// A member of the element protocol that a class does not override stays the
// protocol's no-op.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"

namespace platform::win {
class Window;
}  // namespace platform::win

namespace korvan {

class RQBitmap;
class RQInterface;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

// Window style bits of a hosted form. A scene paint replaces the whole style
// with kHostedStyle, which takes the visible bit away.
namespace WindowStyle {
inline constexpr uint32_t Child = 0x40000000;
inline constexpr uint32_t Visible = 0x10000000;
inline constexpr uint32_t ClipSiblings = 0x04000000;
inline constexpr uint32_t ClipChildren = 0x02000000;
inline constexpr uint32_t Popup = 0x80000000;
}  // namespace WindowStyle
inline constexpr uint32_t kHostedStyle =
    WindowStyle::Child | WindowStyle::ClipSiblings | WindowStyle::ClipChildren;

// The host form: a borderless window without caption or task-bar entry,
// measured in pixels, hidden and top-level until its element places it. With
// key preview it sees every key before its component does and passes it on
// to the bridge unchanged; a drop on it goes to its parent object (or, when
// none is set, its owner) as "OLEDragDrop".
class HostForm {
 public:
  HostForm();
  virtual ~HostForm();
  HostForm(const HostForm&) = delete;
  HostForm& operator=(const HostForm&) = delete;

  // Keeps the owner and the bridge and gives the window the owner's
  // rectangle (not yet shown, still top-level).
  void Attach(RQElement* owner, RQInterface* bridge);
  // The object that receives the form's drops.
  void SetParentobject(RQElement* parent) { m_parentObject = parent; }
  // Hides the form and lets go of owner, bridge and parent object; the
  // window stays (it goes with the form).
  virtual void UnloadAll();

  // ---- the window calls of a placement
  // Top of its siblings at the rectangle, without activation.
  void SetWindowPos(int32_t left, int32_t top, int32_t width, int32_t height);
  // A child of that window (0: top-level) keeping its position numbers; false
  // when the window cannot be made its child.
  bool SetParent(int32_t parent);
  // Replaces the whole style; the window is shown exactly when the visible
  // bit is in it.
  void SetStyle(uint32_t style);
  void SetVisible(bool visible);

  // The placement of a scene paint in one routine: top of its siblings
  // without activation at the rectangle, a child of the canvas window keeping
  // its numbers, the style kHostedStyle, then shown when show is true.
  // Without a canvas (0) the window is not moved to another parent.
  void PlaceInScene(int32_t canvas, int32_t left, int32_t top, int32_t width, int32_t height,
                    bool show);

  // ---- what the window is
  int32_t hWnd() const;
  // The style last set, with the visible bit while the window is shown.
  uint32_t Style() const;
  bool Visible() const;
  platform::win::Window* window() const { return m_window.get(); }
  RQElement* Owner() const { return m_owner; }
  RQInterface* Bridge() const { return m_bridge; }

  // ---- the form's events (the window's messages and drops arrive here)
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  void Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                        float x, float y);

 private:
  std::unique_ptr<platform::win::Window> m_window;
  RQElement* m_owner = nullptr;
  RQElement* m_parentObject = nullptr;
  RQInterface* m_bridge = nullptr;
  uint32_t m_style = WindowStyle::Popup;
  bool m_shown = false;
};

// The picture names of an element description a class can hold.
enum class PictureSlot : uint8_t {
  Active,
  Invisible,
  ActiveRollover,
  Passive,
  PassiveRollover,
  ResizePattern_P,
  ResizePattern_A,
  ResizePattern_PR,
  ResizePattern_AR,
};
inline constexpr size_t kPictureSlots = 9;

// The element frame. A class names its picture slots and its switch of the
// engine's mouse-down test at construction, runs CreateFrame in its
// CreateElement and adopts its host form when it carries one.
class HostedElement : public RQCommon, public MouseDownFamily {
 public:
  // The menu specials an element reads: "CONTEXTMENU" only, or also
  // "CONTEXTMENU1" to "CONTEXTMENU3".
  enum class Menus { None, One, Three };

  HostedElement(std::initializer_list<PictureSlot> slots, bool mouseDownEvent,
                Menus menus = Menus::None);
  ~HostedElement() override;

  // Copies the description with its shortcuts and specials, keeps the
  // services, makes the pictures of the class's slots that the description
  // names and the menus its specials name.
  void CreateFrame(const RQTransferbutton& transferButton, KeyedList<RQTransferBitmap*>* bitmapcoll,
                   KeyedList<RQTransferbutton*>* buttoncoll,
                   RQPersistanceMaster2* PersistanceMaster, RQToolBox2* toolobject,
                   RQInterface* interfaceobject, int32_t elementindex);

  // The common release: pictures, menus, the host form (its UnloadAll, then
  // released), services, canvas and both tables.
  void UnloadAll() override;
  void SetLeinwand(platform::gfx::Surface* F) override;

  // ---- the frame's parts, for the classes
  // Strictly inside the rectangle on all four sides.
  bool HitTest(int32_t x, int32_t y) const;
  // The toggle push: 2 or 3 becomes 0, 0 or 1 becomes 2, any other state
  // stays; then Paint. Sends nothing.
  void TogglePress(int32_t& state);
  // The send push: the element's command when doCalls is true.
  void SendPush(bool doCalls);
  // Loads the pictures that were made: exclusive ones as own copies.
  void LoadPictures(RQSourceMaster* sourcemaster,
                    std::initializer_list<PictureSlot> exclusive = {});
  RQBitmap* Picture(PictureSlot slot) const;
  bool PictureLoaded(PictureSlot slot) const;
  // Menu 1 to 3; nullptr when that menu was not made.
  ContextMenuElement* Menu(int32_t number) const;
  bool HasMenu(int32_t number) const { return Menu(number) != nullptr; }
  // The host form the element carries; nullptr before AdoptForm or after
  // UnloadAll.
  HostForm* Form() const { return m_form.get(); }

  RQInterface* Bridge() const { return m_bridge; }
  RQPersistanceMaster2* Persistence() const { return m_persistence; }
  RQToolBox2* Tool() const { return m_tool; }
  platform::gfx::Surface* Leinwand() const { return m_leinwand; }
  // The handle of the canvas window; 0 without canvas.
  int32_t CanvasHandle() const;

 protected:
  void AdoptForm(std::unique_ptr<HostForm> form) { m_form = std::move(form); }
  // The placement of a scene paint for the adopted form.
  void PlaceForm(bool show);

 private:
  void MakeMenu(int32_t number, const std::string& elementName,
                KeyedList<RQTransferbutton*>* buttoncoll);

  std::vector<PictureSlot> m_slots;
  Menus m_menuKinds;
  std::array<std::unique_ptr<RQBitmap>, kPictureSlots> m_pictures;
  std::array<bool, kPictureSlots> m_loaded{};
  std::array<std::unique_ptr<ContextMenuElement>, 3> m_menus;
  std::unique_ptr<HostForm> m_form;
  RQInterface* m_bridge = nullptr;
  RQPersistanceMaster2* m_persistence = nullptr;
  RQToolBox2* m_tool = nullptr;
  platform::gfx::Surface* m_leinwand = nullptr;
};

}  // namespace korvan
