/*
 * Draws a combo box on the scene from up to five state pictures and keeps its drop-down list in an
 * RQListBoxForm window, which CreateElement makes and sizes from the element's specials. Pushing
 * the start button swaps the passive and active states. A partial Paint in the active state opens
 * the list through OpenList; in the passive state it folds the list by sending itself "Zuklappen",
 * which reports the pick as COMBOBOXEVENT. The list form and an optional scroller send their
 * events back through UniversalObjectBefehl, which picks, relays to the bridge, closes or scrolls.
 * An open list is registered in the shared collection under the element index and removed when it
 * folds. CreateElement must run first, since most members do nothing without the form.
 */
#include "elements/lists/RQComboBox.h"
#include "elements/lists/ListSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "elements/buttons/RQScroller.h"
#include "elements/lists/RQListBoxForm.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Surface.h"

namespace korvan {

namespace {

// Picture slots, by the state each is drawn in.
enum ComboPicture {
  // Picture() indexes these slots by the state number itself, so their order has to follow the
  // state values.
  kComboPassive,
  kComboPassiveRollover,
  kComboActive,
  kComboActiveRollover,
  kComboInvisible
};

// An empty std::any counts as missing, just like an index past the end.
const std::any* ComboValue(const EventArgs& values, size_t i) {
  return i < values.size() && values[i].has_value() ? &values[i] : nullptr;
}

// A value the list form or the scroller sent, as a number; nothing for a
// value that is missing or no number.
std::optional<double> ComboNumber(const EventArgs& values, size_t i) {
  const std::any* v = ComboValue(values, i);
  if (v == nullptr) return std::nullopt;
  if (const auto* p = std::any_cast<double>(v)) return *p;
  if (const auto* p = std::any_cast<float>(v)) return double(*p);
  if (const auto* p = std::any_cast<int32_t>(v)) return double(*p);
  if (const auto* p = std::any_cast<int16_t>(v)) return double(*p);
  // Strings count only when IsNumeric accepts them; any other type gives nothing.
  if (const auto* p = std::any_cast<std::string>(v); p != nullptr && IsNumeric(*p)) return Val(*p);
  return std::nullopt;
}

// A whole number passes as it is; a double or a numeric string must lie strictly inside
// ±2147483647, and the negated comparison also rejects NaN. Example: 3.0 gives 3, while 3e10 gives
// nothing.
std::optional<int32_t> ComboIndex(const IndexValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  double d = 0;
  if (const auto* f = std::get_if<double>(&value)) {
    d = *f;
  } else if (const auto* s = std::get_if<std::string>(&value); s != nullptr && IsNumeric(*s)) {
    d = Val(*s);
  } else {
    return std::nullopt;
  }
  if (!(std::fabs(d) < 2147483647.0)) return std::nullopt;
  return CLng(d);
}

}  // namespace

RQComboBox::RQComboBox() { ActiveElement = true; }
RQComboBox::~RQComboBox() = default;

void RQComboBox::CreateElement(const RQTransferbutton& TB, KeyedList<RQTransferBitmap*>* BMPC,
                               KeyedList<RQTransferbutton*>* buttoncoll,
                               RQPersistanceMaster2* PersistanceMaster,
                               RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                               RQInterface* interfaceobject, int32_t elementindex,
                               KeyedList<int32_t>* listcollection) {
  // The services are kept before the common creation, because the picture and form steps below use
  // them.
  m_bridge = interfaceobject;
  m_tool = toolobject;
  m_persistence = PersistanceMaster;
  m_openLists = listcollection;
  // The copy of the description and its shortcut and special tables.
  RQCommon::CreateElement(TB, BMPC, buttoncoll, PersistanceMaster, sourcemaster, toolobject,
                          interfaceobject, elementindex);

  // Slots whose name is empty or has no description stay null; Paint and SetText skip null slots.
  const std::pair<ComboPicture, const std::string*> names[] = {
      {kComboActive, &TB.Active},
      {kComboInvisible, &TB.Invisible},
      {kComboActiveRollover, &TB.ActiveRollover},
      {kComboPassive, &TB.Passive},
      {kComboPassiveRollover, &TB.PassiveRollover}};
  for (const auto& [slot, name] : names) {
    if (BMPC == nullptr || name->empty()) continue;
    RQTransferBitmap* const* description = BMPC->Find(*name);
    if (description == nullptr || *description == nullptr) continue;
    m_pictures[slot] = std::make_unique<RQBitmap>();
    m_pictures[slot]->CreateBitmap(**description, m_bridge, false, m_tool);
  }

  std::string stored;
  // The stored word wins when there is one; otherwise the description's state word is used.
  if (!BPersistenz.empty() && m_persistence != nullptr) {
    stored =
        m_persistence->GetPersistantValue(BName, RQPersistanceMaster2::CPersistenz(TB.Persistent));
  }
  SetStatus(CF::ParseStateWord(!stored.empty() ? stored : TB.state));

  // The form must exist before the specials are applied, since ApplySpecial hands text specials to
  // it.
  m_form = std::make_unique<RQListBoxForm>();
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value);
  }
  // An empty font becomes the fallback font.
  m_form->FillTextDefaults(m_bridge != nullptr ? m_bridge->NotSchrift : std::string());
  // INTEGRALITEM set to TRUE turns the form's full height off.
  m_form->FullHeight = !m_integralHeight;
  // The form adds the element's size back; the differences stay within 32 bits.
  const auto less = [](int32_t a, int32_t b) {
    // Example: ListWidth 200 and BWidth 150 give an offset of 50, which the form adds back to 200;
    // the 64-bit difference is clamped so extreme values cannot wrap.
    return int32_t(std::clamp<int64_t>(int64_t(a) - b, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
  };
  m_form->CreateElement(this, m_persistence, m_tool, m_bridge, elementindex, AppPath(), m_listLeft,
                        m_listTop, less(m_listWidth, BWidth), less(m_listHeight, BHeight));
  m_form->comboBoxListe = true;
}

void RQComboBox::ApplySpecial(const std::string& name, const std::string& value) {
  const auto coordinate = [&](int32_t& target) {
    // A coordinate is taken only when the value is numeric and a bridge exists to scale it;
    // otherwise the field keeps its previous value.
    if (IsNumeric(value) && m_bridge != nullptr) target = m_bridge->CalcKoord(CLng(Val(value)));
  };
  if (EqualsText(name, "TextFieldLeft")) {
    coordinate(m_textField.left);
  } else if (EqualsText(name, "TextFieldTop")) {
    coordinate(m_textField.top);
  } else if (EqualsText(name, "TextFieldWidth")) {
    coordinate(m_textField.width);
  } else if (EqualsText(name, "TextFieldHeight")) {
    coordinate(m_textField.height);
  } else if (EqualsText(name, "StartButtonLeft")) {
    coordinate(m_startButton.left);
  } else if (EqualsText(name, "StartButtonTop")) {
    coordinate(m_startButton.top);
  } else if (EqualsText(name, "StartButtonWidth")) {
    coordinate(m_startButton.width);
  } else if (EqualsText(name, "StartButtonHeight")) {
    coordinate(m_startButton.height);
  } else if (EqualsText(name, "ListLeft")) {
    coordinate(m_listLeft);
  } else if (EqualsText(name, "ListTop")) {
    coordinate(m_listTop);
  } else if (EqualsText(name, "ListWidth")) {
    coordinate(m_listWidth);
  } else if (EqualsText(name, "ListHeight")) {
    coordinate(m_listHeight);
  } else if (m_form->TakeTextSpecial(name, value)) {
    return;
  } else if (EqualsText(name, "ListScroller")) {
    m_scrollerName = value;
  } else if (EqualsText(name, "INTEGRALITEM")) {
    // Any value other than TRUE turns integral height off.
    m_integralHeight = EqualsText(value, "TRUE");
  }
}

RQBitmap* RQComboBox::Picture(int32_t state) const {
  return state >= 0 && state < int32_t(m_pictures.size()) ? m_pictures[size_t(state)].get()
                                                          : nullptr;
}

// ---- the list scroller

void RQComboBox::SetListScroller(RQElement* scroller) {
  m_scroller = scroller;
  // Only an RQScroller is told to send its events to the combo box; any other element is still
  // kept as m_scroller.
  if (auto* s = dynamic_cast<RQScroller*>(scroller)) s->SetSendEventsToObject(this);
  if (m_form) m_form->SendEventsToParent = true;
}

void RQComboBox::ShowScroller() {
  auto* scroller = dynamic_cast<ScrollerFamily*>(m_scroller);
  if (scroller == nullptr || !m_form || m_form->List1 == nullptr) return;
  const int32_t count = m_form->List1->ListCount();
  const int32_t visible = m_form->elementsvisible;
  if (visible >= count) return;  // the whole list fits
  const int32_t range = count - visible;
  const int32_t top = m_form->List1->TopIndex();
  // The scroller is moved only when the list is scrolled or the selection lies below the first
  // page; otherwise it keeps its position.
  if (top != 0 || m_form->List1->ListIndex() > visible) {
    // Position 1000 is the top. Example: 20 entries, 5 visible and top entry 3 give a range of 15
    // and 1000 − 66.67 × 3 = 800.
    const auto promille = int32_t(std::nearbyint(1000.0 - (1000.0 / range) * top));
    scroller->SetScrollerByPromille(promille, true, true);
    // The top entry follows the scroller's own rounding.
    ScrollTo(scroller->StartWert);
  }
  scroller->ShowPopUpScrollerAtPos(m_scroller->BLeft, m_scroller->BTop, true, false);
}

void RQComboBox::ScrollTo(double promille) {
  if (!m_form || m_form->List1 == nullptr) return;
  const int32_t range = m_form->List1->ListCount() - m_form->elementsvisible;
  // This is the inverse of ShowScroller's formula: promille 800 with range 15 gives 200 / 66.67 =
  // 3. A range of 0 puts entry 0 on top, and negative results are ignored.
  const double top = range == 0 ? 0.0 : std::nearbyint((1000.0 - promille) / (1000.0 / range));
  if (top >= 0 && top <= std::numeric_limits<int32_t>::max())
    m_form->List1->SetTopIndex(int32_t(top));
}

// ---- the list

int32_t RQComboBox::AddToList(const std::string& element) {
  if (!m_form || m_form->List1 == nullptr) return 0;
  m_form->List1->AddItem(element);
  // Answers 0 whether or not there is a list.
  return 0;
}

int32_t RQComboBox::GetSelectedIndex() {
  return m_form && m_form->List1 != nullptr ? m_form->List1->ListIndex() : 0;
}

int32_t RQComboBox::SetSelectedElement(int32_t selectindex) {
  // Both setters record the index as the last report, which CloseList brings back; this one passes
  // true to the form, the silent one false.
  if (m_form) m_form->SetSelectedIndex(selectindex, true);
  m_lastReported = selectindex;
  return 0;
}

int32_t RQComboBox::SetSelectedElementSilent(int32_t selectindex) {
  if (m_form) m_form->SetSelectedIndex(selectindex, false);
  m_lastReported = selectindex;
  return 0;
}

int32_t RQComboBox::GetElementsVisible() { return m_form ? m_form->elementsvisible : 0; }

int32_t RQComboBox::SetTopElement(const IndexValue& topelementindex) {
  const std::optional<int32_t> index = ComboIndex(topelementindex);
  // Only compares: -1 when the index already is the top entry, 0 otherwise, also for a value that
  // is no index; the list itself is not moved.
  return index && *index == GetTopIndex() ? -1 : 0;
}

int32_t RQComboBox::GetTopIndex() {
  return m_form && m_form->List1 != nullptr ? m_form->List1->TopIndex() : 0;
}

std::string RQComboBox::GetElement(int32_t entry) {
  return m_form && m_form->List1 != nullptr ? m_form->List1->List(entry) : std::string();
}

int32_t RQComboBox::GetElementNumber() {
  return m_form && m_form->List1 != nullptr ? m_form->List1->ListCount() : 0;
}

int32_t RQComboBox::RemoveFromList(int32_t entry) {
  if (m_form && m_form->List1 != nullptr) m_form->List1->RemoveItem(entry);
  return 0;
}

// The argument is ignored: the text is always that of the selected entry.
std::string RQComboBox::GetItemText(int32_t) { return GetElement(GetSelectedIndex()); }

void RQComboBox::List_SetListFocus() {
  if (m_form) m_form->SetFocus();
}

// ---- events from the list form and the scroller

std::any RQComboBox::UniversalObjectBefehl(const std::string& FunctionName,
                                           const EventArgs& values) {
  const std::string& word = FunctionName;
  if (EqualsText(word, "ListClick") || EqualsText(word, "ListDblClick") ||
      EqualsText(word, "Zuklappen")) {
    TakePick(values);
  } else if (EqualsText(word, "ListKeyDown")) {
    // Key code 13 (Return) at value 1 picks like a click; other keys are passed on.
    if (ComboNumber(values, 1) == 13.0) {
      TakePick(values);
    } else {
      // Key reports are cut to their first six values, mouse reports below to eight.
      Relay(word, values, 6);
    }
  } else if (EqualsText(word, "ListKeyUp")) {
    Relay(word, values, 6);
  } else if (EqualsText(word, "ListMouseUp") || EqualsText(word, "ListMouseMove")) {
    Relay(word, values, 8);
  } else if (EqualsText(word, "CloseList")) {
    CloseList(values);
  } else if (EqualsText(word, "ScrollerChanged")) {
    // Value 4 is the scroller's position in promille.
    if (const auto v = ComboNumber(values, 4)) ScrollTo(*v);
  } else if (EqualsText(word, "OLEDragDrop")) {
    RQCommon::UniversalObjectBefehl(word, values);
  }
  return {};
}

void RQComboBox::Relay(const std::string& word, const EventArgs& values, size_t count) {
  if (m_bridge == nullptr) return;
  // When there are fewer values than count, all of them are passed.
  EventArgs relayed(values.begin(), values.begin() + std::min(count, values.size()));
  m_bridge->SendUniversalereignis(word, relayed);
}

void RQComboBox::RemoveOpenEntry() {
  if (m_openLists != nullptr) m_openLists->Remove(std::to_string(ElementIndex()));
}

void RQComboBox::Fold(int32_t index) {
  // The text is read before the form is hidden; a negative index leaves the text field as it is.
  const std::string text = index >= 0 ? GetItemText(index) : std::string();
  // Only an active combo box drops to passive here, with a forced repaint.
  if (BStatus == ElementState::Active) SetElementState(ElementState::Passive, true);
  if (m_bridge != nullptr) m_bridge->SetFocusTo(0);
  if (m_form) m_form->Hide();
  if (!m_scrollerName.empty()) {
    // The scroller is hidden only when a scroller name was given.
    if (auto* scroller = dynamic_cast<ScrollerFamily*>(m_scroller)) scroller->HidePopUpScroller();
  }
  RemoveOpenEntry();
  if (index >= 0) SetText(text, "");
}

void RQComboBox::TakePick(const EventArgs& values) {
  const int32_t index = GetSelectedIndex();
  // With nothing selected the list stays open and the text stays.
  if (index >= 0) Fold(index);
  // Missing values become empty entries, so the event always carries five values, the last being
  // the selected index, even when nothing is selected.
  const auto value = [&values](size_t i) { return i < values.size() ? values[i] : std::any(); };
  if (m_bridge != nullptr)
    m_bridge->SendUniversalereignis("COMBOBOXEVENT",
                                    {value(0), value(1), value(2), value(3), index});
  m_lastReported = index;
}

void RQComboBox::CloseList(const EventArgs& values) {
  const std::any* first = ComboValue(values, 0);
  // Only a string first value can be the NOEVENT word.
  const auto* word = first != nullptr ? std::any_cast<std::string>(first) : nullptr;
  const bool noEvent = word != nullptr && EqualsText(*word, "NOEVENT");
  // The last pick comes back unless the caller takes what is selected now.
  if (noEvent || first == nullptr) {
    if (m_form) m_form->SetSelectedIndex(m_lastReported, false);
  }
  // Example: a first value of "KEEP" keeps the current selection, folds at it and reports it;
  // NOEVENT restores the last pick and reports nothing.
  const int32_t index = GetSelectedIndex();
  Fold(index);
  if (!noEvent && m_bridge != nullptr) {
    m_bridge->SendUniversalereignis(
        "COMBOBOXEVENT",
        {ElementIndex(), scene, m_bridge->GetSceneIndex(scene), BName, int16_t(index)});
  }
  m_lastReported = index;
}

// ---- text field

void RQComboBox::SetText(const std::string& text, const std::string& Textcolor, int32_t) {
  std::string colour = Textcolor;
  // A non-empty colour is converted by the tool box's RGBHexen first.
  if (!colour.empty() && m_tool != nullptr) colour = m_tool->RGBHexen(colour);
  for (ComboPicture slot :
       {kComboPassive, kComboPassiveRollover, kComboActive, kComboActiveRollover}) {
    // The invisible picture gets no text.
    if (m_pictures[slot]) m_pictures[slot]->SetText(text, colour);
  }
  // Only the passive picture is redrawn, and only within the text field's rectangle.
  if (m_pictures[kComboPassive]) {
    m_pictures[kComboPassive]->PartialPaint(m_canvasForm, m_textField.left, m_textField.top,
                                            m_textField.width, m_textField.height, BLeft, BTop,
                                            m_textField.left, m_textField.top, true);
  }
}

// ---- mouse and state

bool RQComboBox::HitTest(int32_t x, int32_t y) const {
  // A locked or invisible combo box never hits.
  if (buttonlocked || BStatus == ElementState::Invisible) return false;
  // The hit area runs horizontally from the text field's left to the start button's right and
  // vertically over the start button's band only, all edges excluded. Example: BLeft 100, text
  // field left 5, button left 150 and width 20 give 105 < x < 270. The 64-bit sums cannot
  // overflow.
  const int64_t left = int64_t(BLeft) + m_textField.left;
  const int64_t right = int64_t(BLeft) + m_startButton.left + m_startButton.width;
  const int64_t top = int64_t(BTop) + m_startButton.top;
  const int64_t bottom = top + m_startButton.height;
  return left < x && x < right && top < y && y < bottom;
}

bool RQComboBox::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) {
  return HitTest(mausx, mausy);
}

bool RQComboBox::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (!HitTest(mausx, mausy)) return false;
  // Toggles without sending the element's command.
  PushMe(false);
  return true;
}

bool RQComboBox::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

void RQComboBox::PushMe(bool DoCalls) {
  // Each switch happens only when the target state has a picture.
  if ((BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) &&
      m_pictures[kComboActive]) {
    SetStatus(ElementState::Active);
  } else if ((BStatus == ElementState::Active || BStatus == ElementState::ActiveRollover) &&
             m_pictures[kComboPassive]) {
    SetStatus(ElementState::Passive);
  }
  // Repainting the start button is what opens or folds the list, through Paint's state switch.
  Paint(m_startButton.left, m_startButton.top, m_startButton.width, m_startButton.height);
  if (DoCalls && m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQComboBox::SetStatus(int32_t state) {
  // Unlike ListElementBase, every state is passed on, so active is stored too; rollover states
  // store nothing.
  BStatus = state;
  StoreElementState(m_persistence, BPersistenz, BName, state);
}

void RQComboBox::PaintSilent(int32_t elementState) {
  SetStatus(elementState);
  // Repaints whether or not the state changed.
  Paint();
}

void RQComboBox::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
}

void RQComboBox::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (!Paintforceflag && elementState == BStatus) return;
  SetStatus(elementState);
  Paint();
  // The report follows every repaint this makes.
  if (m_bridge != nullptr)
    m_bridge->BefehlDown(BFunctionName, BFunctionValue, BName, ElementIndex(), "");
}

void RQComboBox::StartFade() {
  if (BStatus == ElementState::Passive || BStatus == ElementState::PassiveRollover) {
    SetElementState(ElementState::PassiveRollover, true);
  } else if (BStatus == ElementState::Active) {
    SetElementState(ElementState::ActiveRollover, true);
  }
  // The start time is set even when the state has no rollover.
  BFadestarttime = int32_t(TimeGetTime());
}

bool RQComboBox::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  // While the pointer stays over the element, the fade restarts.
  if (HitTest(actualMouseX, actualMouseY)) {
    BFadestarttime = int32_t(TimeGetTime());
    return true;
  }
  // Unsigned subtraction keeps the elapsed time right across a wrap of the timer.
  const auto elapsed = int32_t(TimeGetTime() - uint32_t(BFadestarttime));
  // p is the elapsed share of 240 ms in thousandths. Example: 120 ms gives p 500 and f 0.5, and
  // with Phases 10 ActualPhase becomes 6. The fade ends only when f exceeds 1, so at exactly 240
  // ms it still paints phase 1.
  const int32_t p = CLng(elapsed / 240.0 * 1000.0);
  const float f = float(p) / 1000.0f;
  if (f > 1) {
    if (BStatus == ElementState::PassiveRollover) {
      SetElementState(ElementState::Passive, true);
    } else if (BStatus == ElementState::ActiveRollover) {
      SetElementState(ElementState::Active, true);
    }
    // false ends the fade.
    return false;
  }
  if (BStatus == ElementState::PassiveRollover || BStatus == ElementState::ActiveRollover) {
    ActualPhase = p == 0 ? 1 : int32_t((1.0f - f) * float(Phases)) + 1;
    Paint();
  }
  return true;
}

// ---- painting

void RQComboBox::LoadGraphics(RQSourceMaster* sourcemaster) {
  for (ComboPicture slot : {kComboActive, kComboPassive, kComboActiveRollover,
                            kComboPassiveRollover, kComboInvisible}) {
    if (m_pictures[slot]) m_pictures[slot]->LoadGraphics(sourcemaster, false);
  }
}

void RQComboBox::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  m_canvasForm = F;
}

void RQComboBox::Paint(int32_t pleft, int32_t pTop, int32_t pWidth, int32_t pHeight) {
  // The centring shift happens once, on the paint after the form was attached: the first paint
  // attaches and arms m_centring, and the next moves the form by the bridge's centre offsets.
  if (m_form && m_centring) {
    m_centring = false;
    const int32_t cx = m_bridge != nullptr ? m_bridge->Get_CenterX() : 0;
    const int32_t cy = m_bridge != nullptr ? m_bridge->Get_CenterY() : 0;
    m_form->Move(m_form->Left() + cx, m_form->FormTop() + cy);
  }
  if (m_form && !m_attached) {
    m_form->Move(m_form->Left(), m_form->FormTop());
    if (m_canvasForm != nullptr) m_form->SetParent(m_canvasForm->handle());
    m_attached = true;
    m_centring = true;
  }
  // Any -1 paints the state's whole picture and neither opens nor folds the list.
  if (pleft == -1 || pTop == -1 || pWidth == -1 || pHeight == -1) {
    if (RQBitmap* picture = Picture(BStatus))
      picture->Paint(m_canvasForm, *this, 0, 0, false, false);
    return;
  }
  const auto part = [&](RQBitmap* picture) {
    if (picture != nullptr)
      picture->PartialPaint(m_canvasForm, pleft, pTop, pWidth, pHeight, BLeft, BTop, pleft, pTop,
                            false);
  };
  switch (BStatus) {
    case ElementState::Passive:
      part(m_pictures[kComboPassive].get());
      // Each partial passive paint sends Zuklappen to itself, which folds the list and reports the
      // pick.
      UniversalObjectBefehl("Zuklappen", {ElementIndex(), 0, 0, 0});
      break;
    case ElementState::PassiveRollover:
    case ElementState::ActiveRollover:
      part(Picture(BStatus));
      break;
    case ElementState::Active:
      part(m_pictures[kComboActive].get());
      // An active partial paint opens the list.
      OpenList();
      break;
    case ElementState::Invisible:
      if (m_pictures[kComboInvisible])
        m_pictures[kComboInvisible]->Paint(m_canvasForm, *this, 0, 0, false, true);
      break;
    default:
      break;
  }
}

void RQComboBox::OpenList() {
  if (!m_form) return;
  // The list lies on the background window, so it may reach past the scene:
  // its place on the scene moves by the scene's place there.
  int32_t sceneLeft = 0, sceneTop = 0;
  if (m_bridge != nullptr && !scene.empty()) {
    sceneLeft = m_bridge->GetSceneLeft(scene);
    sceneTop = m_bridge->GetSceneTop(scene);
  }
  // m_sceneShift holds the scene offset already added, so it is taken off before the new one is
  // added. Example: a form left of 350 after a shift of 50 stays 350 while the scene is still at
  // 50.
  m_form->Move(m_form->Left() - m_sceneShift[0] + sceneLeft,
               m_form->FormTop() - m_sceneShift[1] + sceneTop);
  m_sceneShift = {sceneLeft, sceneTop};
  if (m_bridge != nullptr) m_form->SetParent(m_bridge->GetsceneHwnd(""));
  m_form->Show();
  m_form->SetFocus();
  if (!m_scrollerName.empty()) ShowScroller();
  if (m_openLists != nullptr) {
    const std::string key = std::to_string(ElementIndex());
    // Registered once under the element index as text; Fold removes that key.
    if (m_openLists->Find(key) == nullptr) m_openLists->Add(ElementIndex(), key);
  }
}

void RQComboBox::UnloadAll() {
  for (auto& picture : m_pictures) {
    // Each picture is unloaded before its pointer is released.
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  m_bridge = nullptr;
  m_tool = nullptr;
  m_persistence = nullptr;
  m_fadeColl = nullptr;
  m_scroller = nullptr;
  // The form is unloaded before it is destroyed, and the common unload runs last.
  if (m_form) m_form->UnloadAll();
  m_form.reset();
  m_openLists = nullptr;
  m_canvasForm = nullptr;
  RQCommon::UnloadAll();
}

}  // namespace korvan
