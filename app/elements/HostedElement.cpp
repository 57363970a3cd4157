/*
 * Hosts a component element in its own window. HostForm is a window without a taskbar entry: it
 * passes key presses to the bridge and drops to the parent object or the owning element, and it
 * keeps the Visible style bit apart from the rest. HostedElement is built from a transfer
 * description. CreateFrame stores the bridge, persistence and tool objects, makes pictures for the
 * slots given to the constructor, and makes up to three context menus from the element's specials.
 * LoadPictures and PlaceForm come after that. UnloadAll releases pictures, menus and the form
 * before RQCommon's own unloading.
 */
#include "elements/HostedElement.h"

#include <utility>

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

namespace win = platform::win;

namespace {

// The description's picture name of each slot, in the order of PictureSlot.
constexpr std::string RQTransferbutton::*kSlotNames[kPictureSlots] = {
    &RQTransferbutton::Active,          &RQTransferbutton::Invisible,
    &RQTransferbutton::ActiveRollover,  &RQTransferbutton::Passive,
    &RQTransferbutton::PassiveRollover, &RQTransferbutton::ResizePattern_P,
    &RQTransferbutton::ResizePattern_A, &RQTransferbutton::ResizePattern_PR,
    &RQTransferbutton::ResizePattern_AR};

// Converts the enum to an index into kSlotNames, m_pictures and m_loaded. The PictureSlot values
// must run from 0 to kPictureSlots - 1 in the order of kSlotNames.
size_t SlotIndex(PictureSlot slot) { return static_cast<size_t>(slot); }

// The menu a special's name makes (1 to 3), 0 for another name.
int32_t MenuOfSpecial(const std::string& name, HostedElement::Menus menus) {
  // With Menus::None no name makes a menu. Plain "CONTEXTMENU" means menu 1 for every other kind.
  // The numbered names count only when the kind is not One, so under One "CONTEXTMENU2" gives 0.
  if (menus == HostedElement::Menus::None) return 0;
  if (EqualsText(name, "CONTEXTMENU")) return 1;
  if (menus == HostedElement::Menus::One) return 0;
  if (EqualsText(name, "CONTEXTMENU1")) return 1;
  if (EqualsText(name, "CONTEXTMENU2")) return 2;
  if (EqualsText(name, "CONTEXTMENU3")) return 3;
  return 0;
}

}  // namespace

// ---- the host form

HostForm::HostForm() {
  win::Window::Options options;
  options.taskbar = false;
  m_window = std::make_unique<win::Window>(options);
  // Key-downs and key-ups are passed to the bridge with the key code cut to 16 bits. The procedure
  // returns 0 for every message.
  m_window->setKeyPreview(true);
  m_window->setProcedure([this](win::Message& m) -> int32_t {
    if (m.message == win::msg::KeyDown) Form_KeyDown(int16_t(m.wParam), m.shift);
    if (m.message == win::msg::KeyUp) Form_KeyUp(int16_t(m.wParam), m.shift);
    return 0;
  });
  m_window->setDropHandler([this](win::DropEvent& e) {
    if (!e.drop) {
      // Taken as a copy where the source allows one, so that the drop comes.
      e.effect = (e.effect & win::dropeffect::Copy) != 0 ? win::dropeffect::Copy : e.effect;
      return;
    }
    // The drop data is wrapped in std::any and goes out with the effect, the button, the shift
    // state and the position.
    Form_OLEDragDrop(std::any(e.data), e.effect, e.button, e.shift, e.x, e.y);
  });
}

HostForm::~HostForm() = default;

// The window takes the owner's B geometry. A null owner leaves the window where it is and keeps
// key and drop events from reaching an element.
void HostForm::Attach(RQElement* owner, RQInterface* bridge) {
  m_owner = owner;
  m_bridge = bridge;
  if (owner != nullptr)
    m_window->setGeometry(owner->BLeft, owner->BTop, owner->BWidth, owner->BHeight);
}

// The form is hidden, and once the back-pointers are null, any later key or drop event reaches
// nothing.
void HostForm::UnloadAll() {
  SetVisible(false);
  m_owner = nullptr;
  m_bridge = nullptr;
  m_parentObject = nullptr;
}

void HostForm::SetWindowPos(int32_t left, int32_t top, int32_t width, int32_t height) {
  m_window->setGeometry(left, top, width, height);
  m_window->raise();
}

bool HostForm::SetParent(int32_t parent) { return m_window->setParent(parent); }

// The Visible bit is stored only in m_shown. For example, Visible|X leaves m_style = X and shows
// the window, and Style() then returns X|Visible again.
void HostForm::SetStyle(uint32_t style) {
  m_style = style & ~WindowStyle::Visible;
  SetVisible((style & WindowStyle::Visible) != 0);
}

void HostForm::SetVisible(bool visible) {
  if (visible) {
    m_window->show();
  } else {
    m_window->hide();
  }
  m_shown = visible;
}

void HostForm::PlaceInScene(int32_t canvas, int32_t left, int32_t top, int32_t width,
                            int32_t height, bool show) {
  SetWindowPos(left, top, width, height);
  if (canvas != 0) SetParent(canvas);
  if (show) {
    // The style, then shown again at once: a shown form is not hidden in
    // between, so that its control keeps the focus.
    m_style = kHostedStyle;
    SetVisible(true);
  } else {
    // In the hidden path, the Visible bit of kHostedStyle itself decides whether the window shows.
    SetStyle(kHostedStyle);
  }
}

int32_t HostForm::hWnd() const { return m_window->handle(); }

uint32_t HostForm::Style() const { return m_style | (m_shown ? WindowStyle::Visible : 0u); }

bool HostForm::Visible() const { return m_shown; }

void HostForm::Form_KeyDown(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyDown(keyCode, shift);
}

void HostForm::Form_KeyUp(int16_t keyCode, int16_t shift) {
  if (m_bridge != nullptr) m_bridge->KeyUp(keyCode, shift);
}

void HostForm::Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                                float x, float y) {
  // A set parent object takes the drop before the owner. With neither set, the drop is ignored.
  RQElement* target = m_parentObject != nullptr ? m_parentObject : m_owner;
  if (target != nullptr)
    target->UniversalObjectBefehl("OLEDragDrop", {data, effect, button, shift, x, y});
}

// ---- the element frame

HostedElement::HostedElement(std::initializer_list<PictureSlot> slots, bool mouseDownEvent,
                             Menus menus)
    : m_slots(slots), m_menuKinds(menus) {
  MAUSDOWNEVENT = mouseDownEvent;
  ActiveElement = false;
}

HostedElement::~HostedElement() {
  // Menus and form go before the element they point back to.
  for (auto& menu : m_menus) {
    if (menu) menu->UnloadAll();
    menu.reset();
  }
  if (m_form) m_form->UnloadAll();
  m_form.reset();
}

void HostedElement::CreateFrame(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* bitmapcoll,
                                KeyedList<RQTransferbutton*>* buttoncoll,
                                RQPersistanceMaster2* PersistanceMaster, RQToolBox2* toolobject,
                                RQInterface* interfaceobject, int32_t elementindex) {
  // These are stored before RQCommon::CreateElement, and MakeMenu below needs m_bridge to find the
  // menu maker.
  m_bridge = interfaceobject;
  m_persistence = PersistanceMaster;
  m_tool = toolobject;
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, nullptr,
                          toolobject, interfaceobject, elementindex);
  // Only slots named to the constructor get a picture. Each needs a picture name and a matching
  // bitmap description, and CreateRQBitmap fills that slot's loaded flag and picture.
  for (PictureSlot slot : m_slots) {
    const std::string& name = transferButton.*kSlotNames[SlotIndex(slot)];
    if (name.empty() || bitmapcoll == nullptr) continue;
    RQTransferBitmap* const* description = bitmapcoll->Find(name);
    // A name without a picture description makes no picture.
    if (description == nullptr || *description == nullptr) continue;
    CF::CreateRQBitmap(m_loaded[SlotIndex(slot)], m_pictures[SlotIndex(slot)], **description,
                       false);
  }
  // A later special for the same menu replaces the earlier one.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (const int32_t number = MenuOfSpecial(name, m_menuKinds))
      MakeMenu(number, value, buttoncoll);
  }
}

void HostedElement::MakeMenu(int32_t number, const std::string& elementName,
                             KeyedList<RQTransferbutton*>* buttoncoll) {
  // The menu maker is the bridge's appMaster, if it is a ContextMenuMaker. Without a maker, any
  // earlier menu in that slot is unloaded and the slot stays empty.
  auto* maker =
      m_bridge != nullptr ? dynamic_cast<ContextMenuMaker*>(m_bridge->appMaster) : nullptr;
  // The number is 1 to 3 from MenuOfSpecial, so menu n lives at index n - 1.
  std::unique_ptr<ContextMenuElement>& menu = m_menus[size_t(number - 1)];
  if (menu) menu->UnloadAll();
  menu = maker != nullptr ? maker->MakeContextMenu() : nullptr;
  RQTransferbutton* const* description =
      buttoncoll != nullptr ? buttoncoll->Find(elementName) : nullptr;
  // A name without a description leaves a menu without entries.
  if (menu && description != nullptr && *description != nullptr)
    menu->CreateElement(**description, this, m_bridge);
}

void HostedElement::UnloadAll() {
  for (size_t i = 0; i < kPictureSlots; ++i) {
    // Only pictures marked as loaded are unloaded. Every slot's pointer and flag are cleared
    // anyway, so nothing is left for a second call.
    if (m_loaded[i] && m_pictures[i]) m_pictures[i]->UnloadAll();
    m_pictures[i].reset();
    m_loaded[i] = false;
  }
  for (auto& menu : m_menus) {
    if (menu) menu->UnloadAll();
    menu.reset();
  }
  if (m_form) m_form->UnloadAll();
  m_form.reset();
  m_bridge = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_leinwand = nullptr;
  RQCommon::UnloadAll();
}

void HostedElement::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  // The surface is kept so that CanvasHandle can give its handle to PlaceForm.
  m_leinwand = F;
}

int32_t HostedElement::CanvasHandle() const {
  // 0 without a canvas. PlaceInScene then sets the geometry but no parent.
  return m_leinwand != nullptr ? m_leinwand->handle() : 0;
}

bool HostedElement::HitTest(int32_t x, int32_t y) const { return CF::InsideElement(*this, x, y); }

// The active and passive families swap, and rollover collapses into the plain state:
// ActiveRollover becomes Passive, and PassiveRollover becomes Active. Any other state stays as it
// is. It is repainted in every case.
void HostedElement::TogglePress(int32_t& state) {
  if (state == ElementState::Active || state == ElementState::ActiveRollover) {
    state = ElementState::Passive;
  } else if (state == ElementState::Passive || state == ElementState::PassiveRollover) {
    state = ElementState::Active;
  }
  Paint();
}

void HostedElement::SendPush(bool doCalls) {
  // The press reaches the bridge only when doCalls is set and a bridge is attached. It carries the
  // element's function name, function value, name and index, with an empty last argument.
  if (doCalls && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void HostedElement::LoadPictures(RQSourceMaster* sourcemaster,
                                 std::initializer_list<PictureSlot> exclusive) {
  // Slots without a picture are skipped. A slot listed in exclusive loads with the second argument
  // true, and the others with false. For example, exclusive {Active} marks only the Active
  // picture.
  for (PictureSlot slot : m_slots) {
    RQBitmap* picture = m_pictures[SlotIndex(slot)].get();
    if (picture == nullptr) continue;
    bool own = false;
    for (PictureSlot e : exclusive) own = own || e == slot;
    picture->LoadGraphics(sourcemaster, own);
  }
}

RQBitmap* HostedElement::Picture(PictureSlot slot) const {
  return m_pictures[SlotIndex(slot)].get();
}

bool HostedElement::PictureLoaded(PictureSlot slot) const { return m_loaded[SlotIndex(slot)]; }

ContextMenuElement* HostedElement::Menu(int32_t number) const {
  // Any number outside 1 to 3 gives nullptr instead of indexing past the three menus.
  return number >= 1 && number <= 3 ? m_menus[size_t(number - 1)].get() : nullptr;
}

void HostedElement::PlaceForm(bool show) {
  // Without a form there is nothing to place. Otherwise it goes to the element's B geometry on the
  // canvas.
  if (!m_form) return;
  m_form->PlaceInScene(CanvasHandle(), BLeft, BTop, BWidth, BHeight, show);
}

}  // namespace korvan
