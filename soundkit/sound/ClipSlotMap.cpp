/*
 * Keeps slot records by slot number and mirrors their values into the document. Add and
 * SetPosition update the map, then go through Write. Write does nothing for a null document or for
 * a record whose param equals a default-constructed ZVGUID.
 */
#include "sound/ClipSlotMap.h"

namespace vandrel {

void ClipSlotMap::Write(quillet::ILoaderTarget* document, const SlotRecord& record,
                        double value) const {
  if (document != nullptr && record.param != quillet::ZVGUID{})
    document->SetObjParam(m_object, record.param, quillet::UNIPARAM::FromDouble(value));
}

void ClipSlotMap::Add(quillet::ILoaderTarget* document, std::unique_ptr<SlotRecord> record,
                      int32_t slot, double value) {
  if (!record) return;
  // r stays valid after the move, since the map now owns that same record.
  SlotRecord& r = *record;
  m_slots[slot] = std::move(record);
  // Add never stores value in the record; r.position stays as it was even when a value is given.
  Write(document, r, value == kNoSlotValue ? r.position : value);
}

void ClipSlotMap::SetPosition(quillet::ILoaderTarget* document, int32_t slot, double value) {
  SlotRecord* r = Find(slot);
  if (r == nullptr) return;
  r->position = value;
  Write(document, *r, value);
}

double ClipSlotMap::GetPosition(int32_t slot) const {
  const SlotRecord* r = Find(slot);
  return r ? r->position : kNoSlotValue;
}

SlotRecord* ClipSlotMap::Find(int32_t slot) const {
  const auto it = m_slots.find(slot);
  return it == m_slots.end() ? nullptr : it->second.get();
}

}  // namespace vandrel
