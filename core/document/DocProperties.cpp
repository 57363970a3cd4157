// Property objects (shared resources such as sample files, found by path)
// and the property slots of arrange objects.
//
// Reference counts follow one rule: the registry count of a property object
// is the number of occupied slots that name it, and its holders list has one
// entry per such slot. So:
// - an assignment no facet accepts changes nothing and adds no reference;
// - assigning into an occupied slot first empties it (the old object loses
//   its reference and holder entry, the facets that took it are told);
// - a copied object's slots are assigned like any other (reference and
//   holder entry included);
// - a property object's path is never changed onto a path another object
//   is registered under (the rename is refused and nothing changes).
// Only facets that accepted a property facet are given it (SetPropertyObj,
// AddRef) and, when the slot empties, told (SetPropertyObj with null,
// Release), so a module's counts of its property facets stay paired.
#include <set>

#include "document/Doc.h"
#include "modules/ModuleFactory.h"

namespace quillet {

// ---- property objects -----------------------------------------------------

void* CDoc::CreatePropertyObj(const ZVGUID& type, const char* path) {
  const char* file = path ? path : "";
  if (void* known = m_registry.Lookup(file)) return known;  // "" never matches

  auto prop = std::make_unique<CPropertyContainer>();
  try {
    CModuleGroups::View view(m_modules);
    prop->facets.reserve(view.size());
    for (const auto& e : view) {
      if (e.repeated) continue;
      IPropertyObj* facet = m_factory->CreatePropertyObj(e.module, type, file);
      if (!facet) continue;
      prop->AddFacet(e.module, facet);
      facet->SetOwner(prop.get());
    }
  } catch (...) {
    DestroyFacets(prop.get());
    throw;
  }
  m_registry.Register(file, prop.get());
  CPropertyContainer* made = m_propertyObjs.Add(std::move(prop));
  Changed();
  return made;
}

void CDoc::DestroyPropertyObj(void* propertyObj) {
  CPropertyContainer* prop = AsPropertyObj(propertyObj);
  if (!prop || m_registry.Count(prop) > 0) return;  // still held by a slot
  DestroyPropertyContainer(prop);
}

void CDoc::DestroyPropertyContainer(CPropertyContainer* prop) {
  // Every holder lets go first, its facets told, so no facet keeps a
  // pointer to a property facet that is about to go.
  while (!prop->holders.empty()) {
    CArrangeContainer* holder = prop->holders.front();
    const ZVGUID* slot = nullptr;
    for (const auto& [id, entry] : holder->slots)
      if (entry.property == prop) {
        slot = &id;
        break;
      }
    if (slot)
      ClearSlot(holder, *slot);
    else
      prop->RemoveHolder(holder);
  }
  DestroyFacets(prop);
  m_registry.Unregister(prop);
  m_propertyObjs.Destroy(prop);
}

long CDoc::IsPropertyLoaded(const char* path) { return m_registry.CountByPath(path); }

void* CDoc::GetPropertyObj(const char* path) { return m_registry.Lookup(path); }

const char* CDoc::GetPropertyFilePath(void* propertyObj) { return m_registry.PathOf(propertyObj); }

void CDoc::SetPropertyFilePath(void* propertyObj, const char* path) {
  const int count = m_registry.Count(propertyObj);
  if (count < 0) return;  // not registered
  const char* file = path ? path : "";
  void* owner = m_registry.Lookup(file);
  if (owner && owner != propertyObj) return;  // the path belongs to another object

  m_registry.Unregister(propertyObj);
  m_registry.Register(file, propertyObj);
  for (int i = 0; i < count; ++i) m_registry.AddRef(propertyObj);
  if (CPropertyContainer* prop = AsPropertyObj(propertyObj))
    for (const auto& [module, facet] : prop->facets) facet->SetFilePath(file);
}

int CDoc::GetNumPropertyObjRefs(void* propertyObj) { return m_registry.Count(propertyObj); }

// ---- slots ----------------------------------------------------------------

namespace {

// Distinct slot identifiers listed by an object's facets, in identifier order.
std::set<ZVGUID> SlotIds(const CArrangeContainer* obj) {
  std::set<ZVGUID> slots;
  for (const auto& [module, facet] : obj->facets)
    for (int i = 0, n = facet->GetPropertySlotCnt(); i < n; ++i) {
      ZVGUID slot;
      facet->GetPropertySlotGUID(i, slot);
      slots.insert(slot);
    }
  return slots;
}

}  // namespace

int CDoc::GetPropertySlotCnt(void* obj) {
  CArrangeContainer* o = AsArrangeObj(obj);
  return o ? static_cast<int>(SlotIds(o).size()) : 0;
}

void CDoc::GetPropertySlotGUID(void* obj, int index, ZVGUID& slot) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o || index < 0) return;
  const std::set<ZVGUID> slots = SlotIds(o);
  if (index < static_cast<int>(slots.size())) slot = *std::next(slots.begin(), index);
}

int CDoc::GetPropertyCnt(void* obj) {
  CArrangeContainer* o = AsArrangeObj(obj);
  return o ? static_cast<int>(o->slots.size()) : 0;
}

void CDoc::GetPropertyGUID(void* obj, int index, ZVGUID& slot) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o || index < 0 || index >= static_cast<int>(o->slots.size())) return;
  slot = std::next(o->slots.begin(), index)->first;
}

void* CDoc::GetPropertyObj(void* obj, const ZVGUID& slot) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o) return nullptr;
  auto it = o->slots.find(slot);
  return it == o->slots.end() ? nullptr : it->second.property;
}

const char* CDoc::GetPropertyDescr(void*, const ZVGUID&) { return nullptr; }

void CDoc::SetPropertyObj(void* obj, const ZVGUID& slot, void* propertyObj) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o) return;
  if (!propertyObj) {
    ClearSlot(o, slot);
    return;
  }
  CPropertyContainer* prop = AsPropertyObj(propertyObj);
  if (!prop) return;
  auto it = o->slots.find(slot);
  if (it != o->slots.end() && it->second.property == prop) return;  // already there
  AssignSlot(o, slot, prop);
}

bool CDoc::AssignSlot(CArrangeContainer* obj, const ZVGUID& slot, CPropertyContainer* prop) {
  struct Taker {
    IModule* module;
    IArrangeObj* facet;
    IPropertyObj* property;
  };
  std::vector<Taker> takers;
  for (const auto& [module, facet] : obj->facets)
    if (IPropertyObj* p = prop->Facet(module))
      if (facet->AcceptsPropertyObj(slot, p)) takers.push_back({module, facet, p});
  if (takers.empty()) return false;  // refused: nothing changes

  ClearSlot(obj, slot);  // a replaced object lets go of the slot properly
  CPropertySlot& entry = obj->slots[slot];
  entry.property = prop;
  prop->AppendHolder(obj);
  m_registry.AddRef(prop);
  for (const Taker& t : takers) {
    t.facet->SetPropertyObj(slot, t.property);
    entry.modules.push_back(t.module);
    t.property->AddRef();
  }
  return true;
}

void CDoc::ClearSlot(CArrangeContainer* obj, const ZVGUID& slotRef) {
  const ZVGUID slot = slotRef;  // callers may pass the key of the entry erased here
  auto it = obj->slots.find(slot);
  if (it == obj->slots.end()) return;
  const CPropertySlot entry = it->second;
  obj->slots.erase(it);
  entry.property->RemoveHolder(obj);
  m_registry.Release(entry.property);
  for (IModule* module : entry.modules) {
    if (IArrangeObj* facet = obj->Facet(module)) facet->SetPropertyObj(slot, nullptr);
    if (IPropertyObj* p = entry.property->Facet(module)) p->Release();
  }
}

// ---- drop test ------------------------------------------------------------

int CDoc::ArrangeObjDropable(void* obj, void* target) {
  CArrangeContainer* o = AsArrangeObj(obj);
  CArrangeContainer* t = AsArrangeObj(target);
  if (!o || !t) return 0;
  // Only the engine modules decide.
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    if (e.display) continue;
    IArrangeObj* of = o->Facet(e.module);
    IArrangeObj* tf = t->Facet(e.module);
    if (!of || !tf) continue;
    ZVGUID type;
    of->GetGUID(type);
    if (tf->ArrangeObjDropable(type) == 1) return 1;
  }
  return 0;
}

}  // namespace quillet
