/*
 * Joins up to nine transport buttons into one player group and keeps their states consistent.
 * CreateElement reads each slot's button name from the specials, looks the button up through the
 * engine and registers the group with it. When a member reports a push, Memberpushed pushes other
 * members, such as stop for a record that went off. A nesting counter bounds the chain of pushes
 * this can start.
 */
#include "elements/buttons/RQPlayerControl.h"

#include "elements/buttons/RQButton.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {

namespace {
// Indexed by slot number; entry 0 is unused because slots start at 1.
constexpr const char* kSlotSpecials[] = {"",     "RECORD",  "FIRSTPOSITION", "REWIND", "PLAY",
                                         "STOP", "FORWARD", "LASTPOSITION",  "LOOP",   "PAUSE"};
}  // namespace

RQButton* RQPlayerControl::Member(int32_t slot) const {
  // Null for slot 0, an out-of-range slot, or a slot whose button was not found.
  return slot > 0 && slot < int32_t(m_members.size()) ? m_members[size_t(slot)] : nullptr;
}

bool RQPlayerControl::Active(int32_t slot) const {
  const RQButton* b = Member(slot);
  // A rollover state counts as its base state.
  return b != nullptr &&
         (b->BStatus == ElementState::Active || b->BStatus == ElementState::ActiveRollover);
}

bool RQPlayerControl::Passive(int32_t slot) const {
  const RQButton* b = Member(slot);
  return b != nullptr &&
         (b->BStatus == ElementState::Passive || b->BStatus == ElementState::PassiveRollover);
}

void RQPlayerControl::Push(int32_t slot) {
  if (RQButton* b = Member(slot)) b->PushMe(true);
}

void RQPlayerControl::CreateElement(const RQTransferbutton& description,
                                    KeyedList<RQTransferBitmap*>* bitmapcoll,
                                    RQPersistanceMaster2* PersistanceMaster,
                                    RQSourceMaster* sourcemaster, RQInterface* interfaceobject,
                                    ISkinEngine* caller) {
  RQCommon::CreateElement(description, bitmapcoll,
                          static_cast<KeyedList<RQTransferbutton*>*>(nullptr), PersistanceMaster,
                          sourcemaster, nullptr, interfaceobject, 0);
  // Without an ElementLookup engine, named slots stay present but have no button, so pushes on
  // them do nothing.
  auto* lookup = dynamic_cast<ElementLookup*>(caller);
  for (int32_t slot = 1; slot <= 9; ++slot) {
    const std::string name = GetSpecialValue(kSlotSpecials[slot]);
    if (name.empty()) continue;
    m_present[size_t(slot)] = true;
    RQButton* member =
        lookup != nullptr ? dynamic_cast<RQButton*>(lookup->GetElement(name)) : nullptr;
    m_members[size_t(slot)] = member;
    if (member != nullptr) member->SetPlayerGroup(this, slot);
  }
}

void RQPlayerControl::Memberpushed(int32_t memberindex) {
  if (memberindex < 1 || memberindex > 9 || !m_present[size_t(memberindex)]) return;
  // Each Push can come back here through the member's group, so nested calls beyond kMaxNesting
  // are dropped.
  if (m_nesting >= kMaxNesting) return;
  ++m_nesting;
  switch (memberindex) {
    case kRecord:
      if (Active(kRecord)) {
        if (Passive(kPlay)) Push(kPlay);
      } else {
        Push(kStop);
      }
      break;
    case kPlay:
      if (Passive(kPlay)) Push(kStop);
      break;
    case kStop:
      // A stop that turned active releases play, loop and record by pushing each one still active.
      if (Active(kStop)) {
        if (Active(kPlay)) Push(kPlay);
        if (Active(kLoop)) Push(kLoop);
        if (Active(kRecord)) Push(kRecord);
      }
      break;
    case kLoop:
      if (Passive(kPlay)) Push(kPlay);
      break;
    default:
      break;
  }
  --m_nesting;
}

void RQPlayerControl::ResetMe() {
  if (RQButton* lit = Member(m_actualMember)) lit->PaintSilent(ElementState::Passive);
}

void RQPlayerControl::UnloadAll() {
  // Cleared before the base unload so no member pointer outlives its button.
  m_members.fill(nullptr);
  RQCommon::UnloadAll();
}

}  // namespace korvan
