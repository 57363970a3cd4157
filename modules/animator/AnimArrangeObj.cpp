/*
 * Implements the arrange-object interface from two tables filled at registration: parameters, each
 * with a type, name, id, getter and setter, and property slots, each with a description, id,
 * getter and setter. Every accessor, by id or by index, finds an entry and forwards to its
 * callable. Ids are found by linear scan, and the first match wins. An out-of-range index leaves
 * the output untouched or yields a fallback, and registration order fixes the indices that
 * FinishClone uses.
 */
#include "animator/AnimArrangeObj.h"

#include "interfaces/ZvGuids.h"

namespace animator {

using quillet::UNIPARAM;
using quillet::ZVGUID;

void CAnimArrangeObj::AddParam(quillet::PARAMTYPE type, const char* name, const ZVGUID& id,
                               Getter getter, Setter setter) {
  m_params.push_back({type, name, id, std::move(getter), std::move(setter)});
}

void CAnimArrangeObj::AddPropertySlot(const char* description, const ZVGUID& id, SlotGetter getter,
                                      SlotSetter setter) {
  m_slots.push_back({description, id, std::move(getter), std::move(setter)});
}

void CAnimArrangeObj::SetPropertySlotDescr(int index, const std::string& description) {
  if (index >= 0 && index < GetPropertySlotCnt())
    m_slots[static_cast<size_t>(index)].description = description;
}

// The clone must register the same parameters in the same order, since values move by index.
// Realize runs only after all of them are set.
quillet::IArrangeObj* CAnimArrangeObj::FinishClone(CAnimArrangeObj* clone) {
  if (!clone) return nullptr;
  for (int i = 0; i < GetParamCnt(); ++i) {
    UNIPARAM value;
    GetParamByIndex(i, value);
    clone->SetParamByIndex(i, value);
  }
  clone->Realize();
  return clone;
}

int CAnimArrangeObj::FindSlotIndex(const ZVGUID& id) const {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (m_slots[i].id == id) return static_cast<int>(i);
  return -1;
}

const CAnimArrangeObj::Param* CAnimArrangeObj::FindParam(const ZVGUID& id) const {
  for (const Param& p : m_params)
    if (p.id == id) return &p;
  return nullptr;
}

const CAnimArrangeObj::Slot* CAnimArrangeObj::FindSlot(const ZVGUID& id) const {
  for (const Slot& s : m_slots)
    if (s.id == id) return &s;
  return nullptr;
}

void CAnimArrangeObj::GetParamGUID(int index, ZVGUID& id) {
  if (index >= 0 && index < GetParamCnt()) id = m_params[index].id;
}

void CAnimArrangeObj::GetParam(const ZVGUID& id, UNIPARAM& value) {
  if (const Param* p = FindParam(id)) p->get(value);
}

void CAnimArrangeObj::GetParamByIndex(int index, UNIPARAM& value) {
  if (index >= 0 && index < GetParamCnt()) m_params[index].get(value);
}

quillet::PARAMTYPE CAnimArrangeObj::GetParamType(int index) {
  // An out-of-range index reports PT_INTEGER rather than failing.
  return index >= 0 && index < GetParamCnt() ? m_params[index].type : quillet::PT_INTEGER;
}

const char* CAnimArrangeObj::GetParamDescr(int index) {
  return index >= 0 && index < GetParamCnt() ? m_params[index].name.c_str() : nullptr;
}

void CAnimArrangeObj::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  if (const Param* p = FindParam(id)) p->set(value);
}

void CAnimArrangeObj::SetParamByIndex(int index, const UNIPARAM& value) {
  if (index >= 0 && index < GetParamCnt()) m_params[index].set(value);
}

void CAnimArrangeObj::GetModuleGUID(ZVGUID& id) { id = quillet::GUID_3DAnimatorModule; }

quillet::IPropertyObj* CAnimArrangeObj::ModuleSpecific23(const ZVGUID& slot) {
  const Slot* s = FindSlot(slot);
  return s ? s->get() : nullptr;
}

quillet::IPropertyObj* CAnimArrangeObj::ModuleSpecific24(int index) {
  return index >= 0 && index < GetPropertySlotCnt() ? m_slots[index].get() : nullptr;
}

const char* CAnimArrangeObj::ModuleSpecific26(const ZVGUID& slot) {
  const Slot* s = FindSlot(slot);
  return s ? s->description.c_str() : nullptr;
}

void CAnimArrangeObj::GetPropertySlotGUID(int index, ZVGUID& slot) {
  if (index >= 0 && index < GetPropertySlotCnt()) slot = m_slots[index].id;
}

// The slot id is ignored: any slot takes a non-null object whose GUID is GUID_Texture, returning
// 1, and 0 otherwise.
int CAnimArrangeObj::AcceptsPropertyObj(const ZVGUID&, quillet::IPropertyObj* obj) {
  if (!obj) return 0;
  ZVGUID type;
  obj->GetGUID(type);
  return type == quillet::GUID_Texture ? 1 : 0;
}

// Counts down without going below zero and returns what is left; nothing is freed here.
int CAnimArrangeObj::Release() {
  if (m_uses > 0) --m_uses;
  return static_cast<int>(m_uses);
}

// A null object is dropped before the slot is looked up.
void CAnimArrangeObj::SetPropertyObj(const ZVGUID& slot, quillet::IPropertyObj* obj) {
  if (!obj) return;
  if (const Slot* s = FindSlot(slot)) s->set(obj);
}

void CAnimArrangeObj::SetPropertyObjByIndex(int index, quillet::IPropertyObj* obj) {
  if (index >= 0 && index < GetPropertySlotCnt()) m_slots[index].set(obj);
}

}  // namespace animator
