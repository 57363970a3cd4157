/*
 * Keeps one chosen button among up to 99 members that the engine finds by the names in the group's
 * specials. Members live in a vector indexed from 1, slot 0 being a placeholder, with an optional
 * master button appended after the last member. A member that becomes active calls Memberpushed,
 * which paints the previous choice passive without sound and repaints the new one. CreateElement
 * must run after the members exist, since it looks each one up and registers the group with it.
 */
#include "elements/buttons/RQRadioGroup.h"

#include <cstdio>

#include "elements/buttons/RQButton.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {

namespace {
// A null button counts as neither active nor passive, so callers need no null check of their own.
bool IsActive(const RQButton* b) {
  return b != nullptr &&
         (b->BStatus == ElementState::Active || b->BStatus == ElementState::ActiveRollover);
}
bool IsPassive(const RQButton* b) {
  return b != nullptr &&
         (b->BStatus == ElementState::Passive || b->BStatus == ElementState::PassiveRollover);
}
}  // namespace

// The empty slot 0 lets member numbers, which start at 1, be used directly as vector indexes.
RQRADIOGROUP::RQRADIOGROUP() : m_members(1, nullptr) {}

RQButton* RQRADIOGROUP::Member(int32_t index) const {
  // Index 0 and any index past the vector give nullptr, so a stale or zero choice is simply
  // skipped by the paint calls.
  return index > 0 && size_t(index) < m_members.size() ? m_members[size_t(index)] : nullptr;
}

void RQRADIOGROUP::CreateElement(const RQTransferbutton& description,
                                 KeyedList<RQTransferBitmap*>* bitmapcoll,
                                 RQPersistanceMaster2* PersistanceMaster,
                                 RQSourceMaster* sourcemaster, ISkinEngine* caller) {
  RQCommon::CreateElement(description, bitmapcoll,
                          static_cast<KeyedList<RQTransferbutton*>*>(nullptr), PersistanceMaster,
                          sourcemaster, nullptr, nullptr, 0);
  // If the engine offers no lookup, every member found is nullptr; those slots still count, and
  // they count as active.
  auto* lookup = dynamic_cast<ElementLookup*>(caller);
  const auto find = [&](const std::string& name) {
    return lookup != nullptr ? dynamic_cast<RQButton*>(lookup->GetElement(name)) : nullptr;
  };
  // Names run "member01", "member02" and on; the first empty special ends the list, so any names
  // after a gap are never read.
  for (int32_t i = 1; i <= 99; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "member%02d", i);
    const std::string name = GetSpecialValue(key);
    if (name.empty()) break;
    m_memberCount = i;
    RQButton* member = find(name);
    m_members.push_back(member);
    // A slot without a button cannot be asked its state: it counts as active.
    if (member == nullptr || IsActive(member)) m_actualMember = i;
    if (member != nullptr) member->SetRadioGroup(this, i);
  }
  const std::string master = GetSpecialValue("MASTER");
  if (!master.empty()) {
    m_master = find(master);
    m_masterPresent = true;
    // The master's own slot holds it, unregistered: its pushes never reach
    // the group.
    m_members.push_back(m_master);
  }
  if (m_actualMember == 0 && m_memberCount > 0) {
    m_actualMember = 1;
    if (RQButton* first = Member(1)) first->SetElementState(ElementState::Active, true, false);
  }
}

void RQRADIOGROUP::Memberpushed(int32_t memberindex, bool loud) {
  const bool masterLocked = m_master != nullptr && m_master->buttonlocked;
  // A master push passes only while the master is locked; it then becomes the choice like any
  // member.
  if (memberindex > m_memberCount && m_masterPresent) {
    if (!masterLocked) return;
  } else if (m_masterPresent && !masterLocked && loud && IsPassive(m_master)) {
    m_master->SetElementStateLoud(ElementState::Active, true);
  }
  // m_actualMember is 0 only when the group has no members.
  if (m_actualMember == memberindex || m_actualMember == 0) return;
  PaintPassive(Member(m_actualMember));
  m_actualMember = memberindex;
  if (RQButton* chosen = Member(m_actualMember)) chosen->Paint();
}

void RQRADIOGROUP::ResetMe() { PaintPassive(Member(m_actualMember)); }

void RQRADIOGROUP::PaintPassive(RQButton* member) {
  // A hidden member stays hidden: painted passive it would show again and
  // take the clicks meant for the button shown in its place.
  if (member != nullptr && member->BStatus != ElementState::Invisible)
    member->PaintSilent(ElementState::Passive);
}

void RQRADIOGROUP::UnloadAll() {
  // Restores the slot-0 placeholder so Member keeps its indexing.
  m_members.assign(1, nullptr);
  m_master = nullptr;
  RQCommon::UnloadAll();
}

}  // namespace korvan
