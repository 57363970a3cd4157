/*
 * Holds SlotRecords by slot number and mirrors a slot's value into one parameter of object_ on the
 * loader target. Add and SetPosition both store first and then call Write, which does nothing for
 * a null document or a record whose param is a default ZVGUID.
 */
#include "ClipSlotMap.h"

void ClipSlotMap::Write(ILoaderTarget* document, const SlotRecord& record, double value) const {
  if (document != nullptr && record.param != ZVGUID{})
    document->SetObjParam(object_, record.param, UNIPARAM::FromDouble(value));
}

void ClipSlotMap::Add(ILoaderTarget* document, std::unique_ptr<SlotRecord> record, int32_t slot,
                      double value) {
  if (!record)
    return;
  SlotRecord& r = *record;
  // An existing record in the same slot is replaced and destroyed.
  slots_[slot] = std::move(record);
  // Writes value unless it equals kNoSlotValue, in which case it writes the record's position; the
  // position itself is not changed here.
  Write(document, r, value == kNoSlotValue ? r.position : value);
}

void ClipSlotMap::SetPosition(ILoaderTarget* document, int32_t slot, double value) {
  SlotRecord* r = Find(slot);
  if (r == nullptr)
    return;
  r->position = value;
  Write(document, *r, value);
}

double ClipSlotMap::GetPosition(int32_t slot) const {
  const SlotRecord* r = Find(slot);
  return r ? r->position : kNoSlotValue;
}

SlotRecord* ClipSlotMap::Find(int32_t slot) const {
  const auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : it->second.get();
}
