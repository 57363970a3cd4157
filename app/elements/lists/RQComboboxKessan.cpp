/*
 * A skinned drop-down element: its state pictures show a text field and a start button, and its
 * entries live in a list form (KessanListForm) that is shown when the element is painted Active
 * and hidden through CloseList. CreateElement builds the pictures from the skin's bitmap
 * collection, restores the state from persistence, reads the geometry specials, then feeds
 * columns, fonts and icons to the form before creating it. A press on the start button toggles
 * Passive and Active through PushMe, and the partial repaint that follows carries the side
 * effects: Active shows the form and registers the element in the shared open-list collection,
 * while Passive runs "Zuklappen", which takes the selected entry, if any, into the text field.
 * Events from the form arrive through UniversalObjectBefehl, where a click or Enter takes an entry
 * and other mouse and key events go on to the interface. UnloadAll drops the references, the form
 * and the pictures.
 */
#include "elements/lists/RQComboboxKessan.h"
#include "elements/lists/ListSupport.h"

#include <algorithm>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"
#include "window/Window.h"

namespace korvan {

namespace {

// The fade of a rollover: this long after the pointer left the start button.
constexpr double kComboFadeMs = 240.0;

}  // namespace

RQComboboxKessan::RQComboboxKessan() {
  ActiveElement = true;
  // Nothing sets it: the list opens only through a press of the engine.
  MAUSDOWNEVENT = false;
}

RQComboboxKessan::~RQComboboxKessan() = default;

void RQComboboxKessan::CreateElement(const RQTransferbutton& transferButton,
                                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                                     KeyedList<RQTransferbutton*>* buttoncoll,
                                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster*,
                                     RQToolBox2* toolobject, RQInterface* interfaceobject,
                                     int32_t elementindex, KeyedList<int32_t>* listcollection) {
  // The bridge and tool are stored first because the picture creation, the path building and the
  // coordinate scaling below all use them.
  m_bridge = interfaceobject;
  m_tool = toolobject;
  m_openLists = listcollection;
  m_persistence = PersistanceMaster;
  UseStandardHeader = true;
  NoHeader = true;
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, nullptr,
                          toolobject, interfaceobject, elementindex);
  // Each state slot is paired with the skin's picture name. An empty name or one not found in
  // bitmapcoll leaves the slot empty, and later code tests each slot before use, so that state
  // draws nothing and PushMe will not switch into it.
  const std::pair<Slot, const std::string*> pictures[] = {
      {Active, &transferButton.Active},
      {Invisible, &transferButton.Invisible},
      {ActiveRollover, &transferButton.ActiveRollover},
      {Passive, &transferButton.Passive},
      {PassiveRollover, &transferButton.PassiveRollover}};
  for (const auto& [slot, name] : pictures) {
    if (bitmapcoll == nullptr || name->empty()) continue;
    RQTransferBitmap* const* record = bitmapcoll->Find(*name);
    if (record == nullptr || *record == nullptr) continue;
    auto picture = std::make_unique<RQBitmap>();
    picture->CreateBitmap(**record, m_bridge, false, m_tool);
    m_pictures[size_t(slot)] = std::move(picture);
  }
  // A stored persistent value wins over the skin's state word; with no persistence, or an empty
  // stored value, transferButton.state is parsed instead.
  std::string stored;
  if (!BPersistenz.empty() && m_persistence != nullptr) {
    stored = m_persistence->GetPersistantValue(
        BName, RQPersistanceMaster2::CPersistenz(transferButton.Persistent));
  }
  SetStatus(CF::ParseStateWord(!stored.empty() ? stored : transferButton.state));

  // Geometry as the skin writes it, not scaled; a value that is no number
  // stays 0.
  const std::pair<const char*, int32_t*> geometry[] = {{"TextFieldLeft", &m_textField.left},
                                                       {"TextFieldTop", &m_textField.top},
                                                       {"TextFieldWidth", &m_textField.width},
                                                       {"TextFieldHeight", &m_textField.height},
                                                       {"StartButtonLeft", &m_startButton.left},
                                                       {"StartButtonTop", &m_startButton.top},
                                                       {"StartButtonWidth", &m_startButton.width},
                                                       {"StartButtonHeight", &m_startButton.height},
                                                       {"ListLeft", &m_listLeft},
                                                       {"ListTop", &m_listTop},
                                                       {"ListWidth", &m_listWidth},
                                                       {"ListHeight", &m_listHeight}};
  // Specials are counted from 1. BGPICTURE sets the background path, a name matching a geometry
  // key writes its number into that field, and other names are ignored; a later special with the
  // same key overwrites an earlier one.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (EqualsText(name, "BGPICTURE")) {
      BGPicPath = SkinPicturePath(m_bridge != nullptr ? m_bridge->GrafikPath : "", value);
      continue;
    }
    for (const auto& [key, field] : geometry) {
      if (!EqualsText(name, key)) continue;
      if (const auto number = listview::NumberOf(value)) *field = *number;
    }
  }

  m_form = std::make_unique<KessanListForm>();
  std::string folder = AppPath();
  if (m_bridge != nullptr && m_tool != nullptr)
    folder = m_tool->AddPaths(m_tool->AddPaths(folder, m_bridge->GetPicPath()),
                              m_bridge->GetGrafikstring());
  // Icons and fonts get their sizes passed through CalcKoord, unlike the geometry read above,
  // which keeps the skin's raw values.
  const auto scaled = [this](int32_t v) {
    return m_bridge != nullptr ? m_bridge->CalcKoord(v) : v;
  };
  listview::ReadIconsAndFonts([this](const std::string& key) { return GetSpecialValue(key); },
                              folder, scaled, m_tool, kMostDefinitions, m_icons, m_fonts);
  // These three lists are walked from index 1 below and cut back to one entry in UnloadAll, so
  // their entry 0 is never handed to the form.
  ListViewColumn column;
  column.width = BWidth;
  column.fontIndex = 1;
  m_columns.push_back(column);

  // The order is kept: Form_Load first, then the columns, fonts and icons, then the form's
  // CreateElement.
  m_form->Form_Load();
  for (size_t i = 1; i < m_columns.size(); ++i) {
    const ListViewColumn& c = m_columns[i];
    m_form->InitColumn(c.title, c.width, c.fontIndex, c.bgPicture, c.bgPictureHeight,
                       c.bgPictureWidth, c.bgBlue, c.bgGreen, c.bgRed);
  }
  for (size_t i = 1; i < m_fonts.size(); ++i) {
    const ListViewFont& f = m_fonts[i];
    m_form->InitFont(f.name, f.red, f.green, f.blue, f.bold, f.italic, f.height, f.width);
  }
  for (size_t i = 1; i < m_icons.size(); ++i)
    m_form->InitIcon(m_icons[i].name, m_icons[i].path, m_icons[i].type);
  // The form is given the list offset and a size reduced by the element's own size; for example,
  // ListWidth 300 on an element 120 wide passes 180. Paint, however, sizes the window with the
  // full ListWidth.
  m_form->CreateElement(this, m_persistence, m_tool, m_bridge, elementindex, AppPath(), m_listLeft,
                        m_listTop, m_listWidth - BWidth, m_listHeight - BHeight);
}

// ---- states and the mouse

void RQComboboxKessan::SetStatus(int32_t state) {
  // Every state change in this file passes through here, so each one is written to persistence.
  BStatus = state;
  StoreElementState(m_persistence, BPersistenz, BName, state);
}

void RQComboboxKessan::PaintSilent(int32_t elementState) {
  SetStatus(elementState);
  Paint();
}

// Unless forced, an unchanged state is neither stored nor repainted. The third argument is
// ignored.
void RQComboboxKessan::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
}

// Behaves like SetElementState, then reports the element's function to the interface. An unforced,
// unchanged state reports nothing.
void RQComboboxKessan::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
  if (m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQComboboxKessan::SetElementVisible(bool visiblestate) {
  // Acts only when InStrText finds "Invisible" in the sub-type. Becoming visible always lands on
  // Passive, whatever state the element was in before it was hidden.
  if (InStrText(BSubTyp, "Invisible") == 0) return;
  if (visiblestate && BStatus == ElementState::Invisible) {
    SetStatus(ElementState::Passive);
    Paint();
  } else if (!visiblestate && BStatus != ElementState::Invisible) {
    SetStatus(ElementState::Invisible);
    Paint();
  }
}

// Only the start button is hit, not the text field, and the bounds are strict. For example, with
// BLeft 100 and a button at left 80 and width 20, x from 181 to 199 hits, while 180 and 200 miss.
// A locked or invisible element never hits. The sums are widened to 64 bits so they cannot
// overflow.
bool RQComboboxKessan::HitTest(int32_t x, int32_t y) const {
  const int64_t left = int64_t(BLeft) + m_startButton.left;
  const int64_t top = int64_t(BTop) + m_startButton.top;
  return !buttonlocked && BStatus != ElementState::Invisible && left < x &&
         x < left + m_startButton.width && top < y && y < top + m_startButton.height;
}

bool RQComboboxKessan::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) {
  return HitTest(mausx, mausy);
}

bool RQComboboxKessan::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (!HitTest(mausx, mausy)) return false;
  // Toggles and paints without reporting to the interface.
  PushMe(false);
  return true;
}

bool RQComboboxKessan::MausUpCheck(int32_t mausx, int32_t mausy, bool) {
  return HitTest(mausx, mausy);
}

void RQComboboxKessan::PushMe(bool DoCalls) {
  // The state flips only when the target picture exists. Any other state stays unchanged, but the
  // start button area is still repainted, which runs that state's side effects in Paint.
  if ((BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) &&
      m_pictures[Active]) {
    SetStatus(ElementState::Active);
  } else if ((BStatus == ElementState::Active || BStatus == ElementState::ActiveRollover) &&
             m_pictures[Passive]) {
    SetStatus(ElementState::Passive);
  }
  Paint(m_startButton.left, m_startButton.top, m_startButton.width, m_startButton.height);
  if (DoCalls && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQComboboxKessan::StartFade() {
  // PassiveRollover is set again, even if it is already the state. ActiveRollover has no branch
  // and keeps its state, but in every case the fade clock restarts.
  if (BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) {
    SetElementState(ElementState::PassiveRollover, true);
  } else if (BStatus == ElementState::Active) {
    SetElementState(ElementState::ActiveRollover, true);
  }
  BFadestarttime = int32_t(TimeGetTime());
}

bool RQComboboxKessan::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  // While the pointer stays on the button, the fade clock restarts and true keeps the fade
  // running.
  if (HitTest(actualMouseX, actualMouseY)) {
    BFadestarttime = int32_t(TimeGetTime());
    return true;
  }
  // The subtraction is done in unsigned 32-bit arithmetic, so a wrap of the millisecond timer
  // still yields the elapsed time.
  const auto elapsed = int32_t(TimeGetTime() - uint32_t(BFadestarttime));
  // p is the progress in thousandths of kComboFadeMs. For example, 120 ms gives p 500 and f 0.5;
  // past 240 ms f exceeds 1, the rollover falls back to its base state, and false ends the fade.
  const int32_t p = CLng(elapsed / kComboFadeMs * 1000.0);
  const float f = float(p) / 1000.0f;
  if (f > 1) {
    if (BStatus == ElementState::PassiveRollover) {
      SetElementState(ElementState::Passive, true);
    } else if (BStatus == ElementState::ActiveRollover) {
      SetElementState(ElementState::Active, true);
    }
    return false;
  }
  if (BStatus == ElementState::PassiveRollover || BStatus == ElementState::ActiveRollover) {
    // The phase counts down from Phases plus 1 as f grows. For example, f 0.5 with Phases 10 gives
    // 6, while p 0 forces phase 1.
    const int32_t phase = int32_t((1.0f - f) * float(Phases)) + 1;
    if (phase >= 1) {
      ActualPhase = p == 0 ? 1 : phase;
      Paint();
    } else {
      ActualPhase = 1;
    }
  }
  return true;
}

// ---- painting

void RQComboboxKessan::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (Slot slot : {Active, Passive, ActiveRollover, PassiveRollover, Invisible})
    if (m_pictures[slot]) m_pictures[slot]->LoadGraphics(sourcemaster, false);
}

void RQComboboxKessan::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  // This canvas is used both for painting the pictures and as the parent of the list window.
  m_canvas = F;
}

void RQComboboxKessan::Paint(int32_t pleft, int32_t pTop, int32_t pWidth, int32_t pHeight) {
  // The list window is placed only on the first paint: at the element's position plus the list
  // offset, with width and height clamped at 0, and parented to the canvas if one is set.
  if (!m_listPlaced && m_form) {
    if (platform::win::Window* window = m_form->Window()) {
      window->setGeometry(BLeft + m_listLeft, BTop + m_listTop, std::max(0, m_listWidth),
                          std::max(0, m_listHeight));
      if (m_canvas != nullptr) window->setParent(m_canvas->handle());
    }
    m_listPlaced = true;
  }
  // Any -1 paints the whole picture of the current state and skips the side effects of the switch
  // below. A state outside the slot range paints nothing.
  if (pleft == -1 || pTop == -1 || pWidth == -1 || pHeight == -1) {
    if (BStatus >= 0 && BStatus < kSlots && m_pictures[size_t(BStatus)])
      m_pictures[size_t(BStatus)]->Paint(m_canvas, *this, 0, 0, false, false);
    return;
  }
  const auto part = [&](Slot slot) {
    if (m_pictures[slot])
      m_pictures[slot]->PartialPaint(m_canvas, pleft, pTop, pWidth, pHeight, BLeft, BTop, pleft,
                                     pTop, false);
  };
  switch (BStatus) {
    case ElementState::Passive: {
      part(Passive);
      // The arguments are laid out as UniversalObjectBefehl reads them: 0 is the element index, 1
      // to 4 are zeros, 5 is the scene, 6 its index and 7 the name. All of them are passed on to
      // SendMouseDown.
      const int32_t sceneIndex = m_bridge != nullptr ? m_bridge->GetSceneIndex(scene) : 0;
      UniversalObjectBefehl("Zuklappen",
                            {std::any(ElementIndex()), std::any(0), std::any(0), std::any(0),
                             std::any(0), std::any(scene), std::any(sceneIndex), std::any(BName)});
      break;
    }
    case ElementState::PassiveRollover:
      part(PassiveRollover);
      break;
    case ElementState::Active:
      part(Active);
      if (m_form) m_form->Zeigen(-1);
      if (m_openLists != nullptr) {
        // Entered once; a second entry under the same key fails.
        const std::string key = std::to_string(ElementIndex());
        // The element index is the key, so the open-list collection shows which combo boxes have
        // their list showing; CloseList removes it.
        if (m_openLists->Find(key) == nullptr) m_openLists->Add(ElementIndex(), key);
      }
      break;
    case ElementState::ActiveRollover:
      part(ActiveRollover);
      break;
    case ElementState::Invisible:
      if (m_pictures[Invisible]) m_pictures[Invisible]->Paint(m_canvas, *this, 0, 0, false, true);
      break;
    default:
      break;
  }
}

// ---- the text field

void RQComboboxKessan::SetText(const std::string& text, const std::string& Textcolor, int32_t) {
  std::string colour = Textcolor;
  // A given colour is converted through RGBHexen, while an empty one stays empty. The text goes
  // into the four visible-state pictures so it survives state changes; the Invisible picture gets
  // none.
  if (!colour.empty() && m_tool != nullptr) colour = m_tool->RGBHexen(colour);
  for (Slot slot : {Passive, PassiveRollover, Active, ActiveRollover})
    if (m_pictures[slot]) m_pictures[slot]->SetText(text, colour);
  m_fieldText = text;
  RepaintTextField();
}

void RQComboboxKessan::RepaintTextField() {
  // Only the text field rectangle is repainted, always from the Passive picture whatever the
  // state, and nothing is drawn without that picture.
  if (m_pictures[Passive])
    m_pictures[Passive]->PartialPaint(m_canvas, m_textField.left, m_textField.top,
                                      m_textField.width, m_textField.height, BLeft, BTop,
                                      m_textField.left, m_textField.top, true);
}

// ---- the list

void RQComboboxKessan::CloseList() {
  // This full repaint in the Passive state skips the Zuklappen branch of Paint, so closing does
  // not re-enter itself. The form is then hidden and the key dropped.
  if (BStatus == ElementState::Active) SetElementState(ElementState::Passive, true);
  if (m_form) m_form->Zeigen(0);
  if (m_openLists != nullptr) m_openLists->Remove(std::to_string(ElementIndex()));
}

void RQComboboxKessan::TakeItem(int32_t item, bool closeWithoutItem) {
  if (item >= 0) {
    // The entry's text is read from column 0 before the list closes, then written into the text
    // field. A negative item closes the list only when closeWithoutItem is set.
    const std::string text = m_form ? m_form->GetListItemText(item, 0) : std::string();
    CloseList();
    SetText(text, "");
  } else if (closeWithoutItem) {
    CloseList();
  }
}

std::any RQComboboxKessan::UniversalObjectBefehl(const std::string& FunctionName,
                                                 const EventArgs& values) {
  using listview::FloatOf;
  using listview::Int16Of;
  using listview::Int32Of;
  using listview::TextOf;
  // Indices past the end yield an empty std::any instead of reading out of range.
  const auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::any(); };
  // A click takes the last clicked entry, and Zuklappen takes the selected one. Neither closes the
  // list when there is no entry, and both then report a mouse down carrying that entry index (-1
  // when there is none).
  if (EqualsText(FunctionName, "ListMouseDown") || EqualsText(FunctionName, "Zuklappen")) {
    const bool click = EqualsText(FunctionName, "ListMouseDown");
    int32_t item = -1;
    if (m_form) item = click ? m_form->LastClickedListItem() : m_form->GetSelectedListItem();
    TakeItem(item, false);
    if (m_bridge != nullptr)
      m_bridge->SendMouseDown(Int16Of(value(1)), Int16Of(value(2)), FloatOf(value(3)),
                              FloatOf(value(4)), TextOf(value(5)), Int32Of(value(6)),
                              Int32Of(value(0)), TextOf(value(7)), "ListMouseDown", item);
  } else if (EqualsText(FunctionName, "ListMouseMove") || EqualsText(FunctionName, "ListMouseUp")) {
    if (m_bridge != nullptr) {
      const bool up = EqualsText(FunctionName, "ListMouseUp");
      (m_bridge->*(up ? &RQInterface::SendMouseUp : &RQInterface::SendMouseMove))(
          Int16Of(value(1)), Int16Of(value(2)), FloatOf(value(3)), FloatOf(value(4)),
          TextOf(value(5)), Int32Of(value(6)), Int32Of(value(0)), TextOf(value(7)),
          up ? "ListMouseUp" : "ListMouseMove");
    }
  } else if (EqualsText(FunctionName, "ListKeyDown") || EqualsText(FunctionName, "ListKeyUp")) {
    const bool down = EqualsText(FunctionName, "ListKeyDown");
    // Only key code 13 on key down is handled here; a key up of Enter is still passed on.
    if (down && Int16Of(value(1)) == 13) {
      // Enter takes the selected item and reports nothing.
      TakeItem(m_form ? m_form->GetSelectedListItem() : -1, false);
    } else if (m_bridge != nullptr) {
      (m_bridge->*(down ? &RQInterface::SendKeyDown : &RQInterface::SendKeyUp))(
          Int16Of(value(1)), Int16Of(value(2)), TextOf(value(3)), Int32Of(value(4)),
          Int32Of(value(0)), TextOf(value(5)), down ? "ListKeyDown" : "ListKeyUp");
    }
  } else if (EqualsText(FunctionName, "CloseList")) {
    // Unlike Zuklappen, this closes the list even when no entry is selected.
    TakeItem(m_form ? m_form->GetSelectedListItem() : -1, true);
  } else if (EqualsText(FunctionName, "OLEDragDrop") && m_dragDrop && m_bridge != nullptr) {
    m_bridge->DragDropEvent(FunctionName, value(0), value(1), value(2), value(3), value(4),
                            value(5));
  }
  return {};
}

void RQComboboxKessan::List_SetListFocus() {
  if (m_form) m_form->ListSetListFocus();
}

void RQComboboxKessan::AddListEntry(int32_t itemindex, const std::string& text, int32_t iconIndex,
                                    int32_t Fontindex) {
  // These accessors forward to the form, and without a form the setters do nothing.
  if (m_form) m_form->InsertListItem(itemindex, text, iconIndex, Fontindex);
}
void RQComboboxKessan::SetItemText(int32_t itemindex, int32_t subindex, const std::string& text) {
  if (m_form) m_form->SetListItemText(itemindex, subindex, text);
}
std::string RQComboboxKessan::GetItemText(int32_t itemindex, int32_t subindex) {
  return m_form ? m_form->GetListItemText(itemindex, subindex) : std::string();
}
void RQComboboxKessan::DeleteItem(int32_t itemindex) {
  if (m_form) m_form->DeleteListItem(itemindex);
}
void RQComboboxKessan::SelectItem(int32_t itemindex) {
  if (m_form) m_form->SelectListItem(itemindex);
}
// Without a form both getters return 0, which TakeItem would treat as an entry, whereas
// UniversalObjectBefehl uses -1 in that case.
int32_t RQComboboxKessan::GetSelectedItem() { return m_form ? m_form->GetSelectedListItem() : 0; }
int32_t RQComboboxKessan::LastClickedItem() { return m_form ? m_form->LastClickedListItem() : 0; }
void RQComboboxKessan::SetItemFont(int32_t itemindex, int32_t Font) {
  if (m_form) m_form->SetListItemFont(itemindex, Font);
}
void RQComboboxKessan::SetItemColor(int32_t itemindex, int32_t Red, int32_t Green, int32_t Blue) {
  if (m_form) m_form->SetListItemColor(itemindex, Red, Green, Blue);
}

// ---- release

void RQComboboxKessan::UnloadAll() {
  // The references are cleared first. The form is then unloaded and its window detached from the
  // canvas before the library-wide unload and the form's destruction.
  m_bridge = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_canvas = nullptr;
  m_fadeColl = nullptr;
  if (m_form) {
    m_form->UnloadAll();
    if (platform::win::Window* window = m_form->Window()) window->setParent(0);
  }
  // Releases every list of the library, not only this element's.
  if (auto* unload = DeclaredRoutine<void()>("ZorvoTreeList", "UnloadAllVB")) unload();
  m_form.reset();
  m_openLists = nullptr;
  // Each picture is unloaded before its slot is freed.
  for (Slot slot : {Invisible, Passive, Active, ActiveRollover, PassiveRollover}) {
    if (m_pictures[slot]) m_pictures[slot]->UnloadAll();
    m_pictures[slot].reset();
  }
  // Cutting back to one entry keeps the placeholder entry 0 that the loops in CreateElement skip.
  m_fonts.resize(1);
  m_icons.resize(1);
  m_columns.resize(1);
  // The base element is released last, after everything this element holds.
  RQCommon::UnloadAll();
}

}  // namespace korvan
