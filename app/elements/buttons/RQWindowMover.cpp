/*
 * Builds a window-mover element from its description and runs its pictures, states, fading and
 * context menu. CreateElement makes one picture per named state, takes the start state from the
 * store or the description and then reads the specials, which build the context menu and its
 * screen position. Paint draws the picture whose index is the current state number;
 * SetElementState, StartFade and DoFadeControl move between plain and rollover states and repaint.
 * The mouse checks only test the rectangle, and a press inside also shows the menu.
 */
#include "elements/buttons/RQWindowMover.h"

#include <utility>

#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace {
// A special's number: whole digits with an optional sign; anything else 0.
int32_t MoverNumberOrZero(const std::string& value) {
  return IsNumeric(value) ? CLng(Val(value)) : 0;
}
}  // namespace

RQWindowMover::RQWindowMover() { ActiveElement = true; }
RQWindowMover::~RQWindowMover() = default;

void RQWindowMover::CreateElement(const RQTransferbutton& transferButton,
                                  KeyedList<RQTransferBitmap*>* bitmapcoll,
                                  KeyedList<RQTransferbutton*>* buttoncoll,
                                  RQPersistanceMaster2* PersistanceMaster,
                                  RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                  RQInterface* interfaceobject, int32_t elementindex) {
  m_bridge = interfaceobject;
  m_tool = toolobject;
  // The common fields and both tables; the specials are interpreted below.
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  if (bitmapcoll != nullptr) {
    const std::pair<Picture, const std::string*> names[] = {
        {kActive, &transferButton.Active},
        {kInvisible, &transferButton.Invisible},
        {kActiveRollover, &transferButton.ActiveRollover},
        {kPassive, &transferButton.Passive},
        {kPassiveRollover, &transferButton.PassiveRollover}};
    for (const auto& [picture, name] : names) {
      // Empty names and names not in the table leave the slot empty, so that state paints nothing.
      if (name->empty()) continue;
      RQTransferBitmap* const* description = bitmapcoll->Find(*name);
      if (description == nullptr || *description == nullptr) continue;
      m_pictures[picture] = std::make_unique<RQBitmap>();
      m_pictures[picture]->CreateBitmap(**description, m_bridge, false, m_tool);
    }
  }
  // The start state: a stored word wins over the description's; the element
  // never writes its state back.
  std::string word = transferButton.state;
  // The store is asked only when the element has a persistence name; an empty stored word keeps
  // the description's.
  if (!BPersistenz.empty() && PersistanceMaster != nullptr) {
    const std::string stored = PersistanceMaster->GetPersistantValue(
        BName, RQPersistanceMaster2::CPersistenz(transferButton.Persistent));
    if (!stored.empty()) word = stored;
  }
  BStatus = CF::ParseStateWord(word);
  // Specials come after the state and pictures; CONTEXTMENU needs buttoncoll to find the menu's
  // description.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    ApplySpecial(name, value, buttoncoll);
  }
}

void RQWindowMover::ApplySpecial(const std::string& name, const std::string& value,
                                 KeyedList<RQTransferbutton*>* buttoncoll) {
  if (EqualsText(name, "CONTEXTMENU")) {
    auto* maker =
        m_bridge != nullptr ? dynamic_cast<ContextMenuMaker*>(m_bridge->appMaster) : nullptr;
    // A repeated CONTEXTMENU special unloads the earlier menu before replacing it; without a
    // bridge, or with an app master that is not a ContextMenuMaker, the element ends up with no
    // menu.
    if (m_menu) m_menu->UnloadAll();
    m_menu = maker != nullptr ? maker->MakeContextMenu() : nullptr;
    RQTransferbutton* const* description =
        buttoncoll != nullptr ? buttoncoll->Find(value) : nullptr;
    // A name without a description leaves a menu without entries.
    if (m_menu && description != nullptr && *description != nullptr)
      m_menu->CreateElement(**description, this, m_bridge);
  } else if (EqualsText(name, "ContextStartX")) {
    // A non-number gives 0, which still becomes CalcKoord(0) plus the scene's left edge; without a
    // bridge the position stays 0.
    if (m_bridge != nullptr)
      m_contextX = m_bridge->CalcKoord(MoverNumberOrZero(value)) + m_bridge->GetSceneLeft(scene);
  } else if (EqualsText(name, "ContextStartY")) {
    if (m_bridge != nullptr)
      m_contextY = m_bridge->CalcKoord(MoverNumberOrZero(value)) + m_bridge->GetSceneTop(scene);
  }
}

bool RQWindowMover::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift,
                                  bool itsme) {
  const bool inside = CF::InsideElement(*this, mausx, mausy);
  // The menu opens at the stored start position, not at the pointer.
  if (inside && m_menu) m_menu->ShowContext(m_contextX, m_contextY);
  return inside;
}

bool RQWindowMover::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift) {
  return CF::InsideElement(*this, mausx, mausy);
}

bool RQWindowMover::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  return CF::InsideElement(*this, mausx, mausy);
}

bool RQWindowMover::HasPicture(int32_t state) const {
  // The state number serves directly as the picture index; negative or too large states count as
  // having none.
  return state >= 0 && state < kPictures && m_pictures[size_t(state)] != nullptr;
}

void RQWindowMover::Paint() {
  if (!HasPicture(BStatus)) return;
  m_pictures[size_t(BStatus)]->Paint(m_canvasForm, *this, 0, 0, false, true);
}

void RQWindowMover::PaintSilent(int32_t elementState) {
  BStatus = elementState;
  Paint();
}

void RQWindowMover::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  // An unforced call with the current state does nothing.
  if (!Paintforceflag && BStatus == elementState) return;
  BStatus = elementState;
  Paint();
}

void RQWindowMover::ResetElement() {
  if (BStatus != ElementState::Passive) SetElementState(ElementState::Passive, true);
}

void RQWindowMover::ResetRadioGroup(const std::string& RadioGroupName) {
  // Only an active member of the named group falls back to passive; rollover states are left as
  // they are.
  if (EqualsText(RadioGroupName, BRadiogroup) && BStatus == ElementState::Active) ResetElement();
}

void RQWindowMover::SetText(const std::string& text, const std::string& Textcolor,
                            int32_t Buttonstate) {
  // A given colour goes through RGBHexen when a toolbox is there; otherwise it is passed on as
  // written.
  const std::string colour =
      !Textcolor.empty() && m_tool != nullptr ? m_tool->RGBHexen(Textcolor) : Textcolor;
  for (const Picture picture : {kPassive, kPassiveRollover, kActive, kActiveRollover}) {
    // Buttonstate is compared with the picture slot, and the loop never visits kInvisible.
    if (Buttonstate != -1 && Buttonstate != picture) continue;
    if (m_pictures[picture]) m_pictures[picture]->SetText(text, colour);
  }
}

void RQWindowMover::StartFade() {
  // Only one of these can fire: once Active has become ActiveRollover the second test no longer
  // matches. The start time is stored even when the state was already a rollover.
  if (BStatus == ElementState::Active) SetElementState(ElementState::ActiveRollover, true);
  if (BStatus == ElementState::Passive) SetElementState(ElementState::PassiveRollover, true);
  BFadestarttime = int32_t(zvac::TimeGetTime());
}

bool RQWindowMover::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  const int32_t now = int32_t(zvac::TimeGetTime());
  if (CF::InsideElement(*this, actualMouseX, actualMouseY)) {
    BFadestarttime = now;
    return true;
  }
  // The clock's difference is taken unsigned, so its wrap ends no fade early.
  const int32_t elapsed = zvac::ClockDiff(uint32_t(now), uint32_t(BFadestarttime));
  // The fade lasts about 500 ms after the pointer leaves: elapsed 500 gives 0 and keeps it going,
  // 501 gives -2 and ends it.
  if (CLng((1.0 - elapsed / 500.0) * 1000.0) >= 0) return true;
  // At the end each rollover state falls back to its plain state, repainted, and false is
  // returned.
  if (BStatus == ElementState::PassiveRollover) SetElementState(ElementState::Passive, true);
  if (BStatus == ElementState::ActiveRollover) SetElementState(ElementState::Active, true);
  return false;
}

void RQWindowMover::LoadGraphics(RQSourceMaster* sourcemaster) {
  // The invisible picture is loaded too, though SetText never writes to it.
  for (const Picture picture : {kActive, kPassive, kActiveRollover, kPassiveRollover, kInvisible})
    if (m_pictures[picture]) m_pictures[picture]->LoadGraphics(sourcemaster, false);
}

void RQWindowMover::SetLeinwand(platform::gfx::Surface* F) {
  RQCommon::SetLeinwand(F);
  m_canvasForm = F;
}

void RQWindowMover::SetRadioGroup(RQElement* RGroup, int32_t mindex) {
  m_radioGroup = RGroup;
  m_radioIndex = mindex;
}

void RQWindowMover::SetPlayerGroup(RQElement* Group, int32_t mindex) {
  m_playerGroup = Group;
  m_playerIndex = mindex;
}

void RQWindowMover::UnloadAll() {
  // The menu is unloaded before its pointer goes, outside pointers are cleared, and RQCommon's own
  // unloading comes last, after the pictures.
  if (m_menu) m_menu->UnloadAll();
  m_menu.reset();
  m_radioGroup = nullptr;
  m_playerGroup = nullptr;
  m_bridge = nullptr;
  m_tool = nullptr;
  m_canvasForm = nullptr;
  for (auto& picture : m_pictures) {
    if (picture) picture->UnloadAll();
    picture.reset();
  }
  RQCommon::UnloadAll();
}

}  // namespace korvan
