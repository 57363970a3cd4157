// Arrange objects: the types the modules make, creation, deep copy,
// emptying and destruction, and the object parameters gathered from the
// facets of arrange objects and property objects.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "document/Doc.h"
#include "modules/ModuleFactory.h"

namespace quillet {

namespace {

// Distinct types listed by the registered modules, in identifier order.
template <class Count, class Get>
std::set<ZVGUID> GatherTypes(const CModuleGroups::View& view, Count count, Get get) {
  std::set<ZVGUID> types;
  for (const auto& e : view) {
    const int n = (e.module->*count)();
    for (int i = 0; i < n; ++i) {
      ZVGUID type;
      (e.module->*get)(i, type);
      types.insert(type);
    }
  }
  return types;
}

void NthOf(const std::set<ZVGUID>& ids, int index, ZVGUID& id) {
  if (index < 0 || index >= static_cast<int>(ids.size())) return;
  id = *std::next(ids.begin(), index);
}

void AddListed(IParamObj* holder, std::set<ZVGUID>& ids) {
  const int count = holder->GetParamCnt();
  for (int i = 0; i < count; ++i) {
    ZVGUID id;
    holder->GetParamGUID(i, id);
    ids.insert(id);
  }
}

}  // namespace

// ---- types ----------------------------------------------------------------

int CDoc::GetArrangeObjCnt() {
  CModuleGroups::View view(m_modules);
  return static_cast<int>(
      GatherTypes(view, &IModule::GetArrangeObjCnt, &IModule::GetArrangeObjGUID).size());
}

void CDoc::GetArrangeObjGUID(int index, ZVGUID& type) {
  CModuleGroups::View view(m_modules);
  NthOf(GatherTypes(view, &IModule::GetArrangeObjCnt, &IModule::GetArrangeObjGUID), index, type);
}

int CDoc::GetPropertyCnt() {
  CModuleGroups::View view(m_modules);
  return static_cast<int>(
      GatherTypes(view, &IModule::GetPropertyCnt, &IModule::GetPropertyGUID).size());
}

void CDoc::GetPropertyGUID(int index, ZVGUID& type) {
  CModuleGroups::View view(m_modules);
  NthOf(GatherTypes(view, &IModule::GetPropertyCnt, &IModule::GetPropertyGUID), index, type);
}

void CDoc::GetObjGUID(void* obj, ZVGUID& type) {
  if (CArrangeContainer* o = AsArrangeObj(obj)) {
    if (!o->facets.empty()) o->facets.begin()->second->GetGUID(type);
  } else if (CPropertyContainer* p = AsPropertyObj(obj)) {
    if (!p->facets.empty()) p->facets.begin()->second->GetGUID(type);
  }
}

// ---- life of an object ----------------------------------------------------

void* CDoc::CreateArrangeObj(const ZVGUID& type) {
  auto obj = std::make_unique<CArrangeContainer>();
  try {
    CModuleGroups::View view(m_modules);
    obj->facets.reserve(view.size());
    for (const auto& e : view) {
      if (e.repeated) continue;
      IArrangeObj* facet = m_factory->CreateArrangeObj(e.module, type);
      if (!facet) continue;  // the module takes no part in this object
      obj->facets[e.module] = facet;
      facet->SetOwner(obj.get());
    }
  } catch (...) {
    // Not entered in the document: the facets made so far go back.
    DestroyFacets(obj.get());
    throw;
  }
  CArrangeContainer* made = m_arrangeObjs.Add(std::move(obj));
  Changed();
  return made;
}

void CDoc::DestroyFacets(CArrangeContainer* obj) {
  Changed();
  while (!obj->facets.empty()) {
    auto [module, facet] = *obj->facets.begin();
    obj->facets.erase(obj->facets.begin());
    m_factory->DestroyArrangeObj(module, facet);
  }
}

void CDoc::DestroyFacets(CPropertyContainer* prop) {
  Changed();
  while (!prop->facets.empty()) {
    auto [module, facet] = *prop->facets.begin();
    prop->facets.erase(prop->facets.begin());
    m_factory->DestroyPropertyObj(module, facet);
  }
}

void CDoc::PlayArrangeObj(void*) {}

void* CDoc::CopyArrangeObj(void* obj) {
  CArrangeContainer* source = AsArrangeObj(obj);
  return source ? _Clone(source) : nullptr;
}

CArrangeContainer* CDoc::_Clone(CArrangeContainer* source) {
  // The copy is in the document from the start: should a module throw, it
  // stays with what was made so far.
  CArrangeContainer* copy = m_arrangeObjs.Add(std::make_unique<CArrangeContainer>());
  Changed();

  for (const auto& [module, facet] : source->facets) {
    IArrangeObj* clone = facet->Clone();
    if (!clone) continue;
    copy->facets[module] = clone;
    clone->Realize();
    clone->SetOwner(copy);
  }

  if (!source->facets.empty()) {
    // The children are laid out as the facet with the most child placements
    // reports them (the first in module order among equals), paired in
    // position order with the document's own children.
    IArrangeObj* master = source->facets.begin()->second;
    int masterCount = master->GetChildPosCnt();
    for (const auto& [module, facet] : source->facets) {
      const int n = facet->GetChildPosCnt();
      if (n > masterCount) {
        master = facet;
        masterCount = n;
      }
    }
    for (int i = 0; i < masterCount && i < source->children.Count(); ++i) {
      void* handle = master->GetChildPos(i);
      const double position = master->GetPosition(handle);
      const double length = master->GetLength(handle);
      const double offset = master->GetOffset(handle);
      CArrangeContainer* childCopy = _Clone(source->children.At(i)->Child());

      auto location = std::make_unique<CChildPos>(childCopy, copy, position);
      for (const auto& [module, facet] : copy->facets)
        if (IArrangeObj* childFacet = childCopy->Facet(module))
          location->SetHandle(module,
                              facet->InsertArrangeObj(childFacet, position, length, offset));
      // A copy is not a new use of the child's facet: no AddRef.
      AddChildLocation(std::move(location));
    }
  }

  for (const auto& [slot, entry] : source->slots) AssignSlot(copy, slot, entry.property);
  return copy;
}

void CDoc::EmptyArrangeObj(void* obj) {
  if (CArrangeContainer* o = AsArrangeObj(obj)) EmptyChildren(o);
}

void CDoc::EmptyChildren(CArrangeContainer* obj) {
  // Location-address order; every placement is ended in the modules and its
  // location destroyed, then the lists are cleared at once.
  const std::vector<CChildPos*> locations = obj->children.ByLocation().Sorted();
  for (CChildPos* location : locations) {
    EndPlacementInModules(obj, location);
    location->Child()->DropUsage(location);
  }
  obj->children.Clear();
}

void CDoc::DestroyArrangeObj(void* obj) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o) return;
  // Its own children are let go first, so no child keeps a location whose
  // parent no longer exists.
  EmptyChildren(o);
  // Every placement of the object ends, the top-level ones included, so no
  // enumeration, save or empty meets a destroyed object.
  std::vector<CChildPos*> usages;
  for (const auto& u : o->usages) usages.push_back(u.get());
  for (CChildPos* location : usages) {
    CArrangeContainer* parent = location->Parent();
    if (!parent && AsTopLocation(location))
      EndTopPlacement(location);
    else if (parent && AsChildLocation(AsArrangeObj(parent), location))
      EndChildPlacement(parent, location);
  }
  o->usages.clear();
  // Its slots are emptied: the facets that took a property object are told
  // and the references are released.
  while (!o->slots.empty()) ClearSlot(o, o->slots.begin()->first);
  DestroyFacets(o);
  m_arrangeObjs.Destroy(o);
}

// ---- object parameters ----------------------------------------------------

template <class F>
bool CDoc::ForEachParamFacet(const void* obj, F&& f) const {
  if (CArrangeContainer* o = AsArrangeObj(obj)) {
    for (const auto& [module, facet] : o->facets) f(static_cast<IParamObj*>(facet));
    return true;
  }
  if (CPropertyContainer* p = AsPropertyObj(obj)) {
    for (const auto& [module, facet] : p->facets) f(static_cast<IParamObj*>(facet));
    return true;
  }
  return false;
}

const CDoc::GatheredParams* CDoc::ObjParams(const void* obj) {
  if (CArrangeContainer* o = AsArrangeObj(obj)) return ObjParams(*o);
  if (CPropertyContainer* p = AsPropertyObj(obj)) return ObjParams(*p);
  return nullptr;
}

const CDoc::GatheredParams* CDoc::ObjParams(const CArrangeContainer& obj) {
  return GatherParams(&obj, obj.facets);
}

const CDoc::GatheredParams* CDoc::ObjParams(const CPropertyContainer& prop) {
  return GatherParams(&prop, prop.facets);
}

template <class Facets>
const CDoc::GatheredParams* CDoc::GatherParams(const void* obj, const Facets& facets) {
  GatheredParams& g = m_gathered;
  bool current = g.obj == obj && g.changes == m_changes && g.facetCounts.size() == facets.size();
  std::size_t k = 0;
  for (auto it = facets.begin(); current && it != facets.end(); ++it, ++k) {
    IParamObj* facet = it->second;
    current = g.facetCounts[k].first == facet && g.facetCounts[k].second == facet->GetParamCnt();
  }
  if (current) return &g;

  // Gather afresh: every listed identifier with its first lister, sorted by
  // identifier (ties in listing order, so the first lister in module and
  // index order stays first), duplicates dropped. The vectors keep their
  // room from one gathering to the next.
  g.obj = nullptr;
  g.facetCounts.clear();
  g.ids.clear();
  g.firstLister.clear();
  g.listings.clear();
  for (const auto& [module, f] : facets) {
    IParamObj* facet = f;
    const int count = facet->GetParamCnt();
    g.facetCounts.emplace_back(facet, count);
    for (int i = 0; i < count; ++i) {
      ZVGUID id;
      facet->GetParamGUID(i, id);
      g.listings.push_back({id, g.listings.size(), facet, i});
    }
  }
  std::sort(g.listings.begin(), g.listings.end(),
            [](const GatheredParams::Listing& a, const GatheredParams::Listing& b) {
              if (a.id < b.id) return true;
              if (b.id < a.id) return false;
              return a.order < b.order;
            });
  for (const GatheredParams::Listing& l : g.listings) {
    if (!g.ids.empty() && g.ids.back() == l.id) continue;
    g.ids.push_back(l.id);
    g.firstLister.emplace_back(l.facet, l.index);
  }
  g.obj = obj;
  g.changes = m_changes;
  return &g;
}

bool CDoc::StillListed(const GatheredParams& g, std::size_t at) const {
  ZVGUID id = g.ids[at];
  for (auto& word : id.w) word = ~word;  // a value GetParamGUID must overwrite
  g.firstLister[at].first->GetParamGUID(g.firstLister[at].second, id);
  return id == g.ids[at];
}

int CDoc::GetObjParamCnt(void* obj) {
  const GatheredParams* g = ObjParams(obj);
  return g ? static_cast<int>(g->ids.size()) : 0;
}

void CDoc::GetObjParamGUID(void* obj, int index, ZVGUID& id) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const GatheredParams* g = ObjParams(obj);
    if (!g || index < 0 || index >= static_cast<int>(g->ids.size())) return;
    if (StillListed(*g, index)) {
      id = g->ids[index];
      return;
    }
    Changed();  // a facet lists something else now: gather again
  }
}

namespace {

// Position of id among the gathered identifiers, or -1.
std::ptrdiff_t Locate(const std::vector<ZVGUID>& ids, const ZVGUID& id) {
  auto it = std::lower_bound(ids.begin(), ids.end(), id);
  return it != ids.end() && *it == id ? it - ids.begin() : -1;
}

}  // namespace

std::pair<IParamObj*, int> CDoc::FirstListerOf(const void* obj, const ZVGUID& id) const {
  std::pair<IParamObj*, int> first{nullptr, -1};
  ForEachParamFacet(obj, [&](IParamObj* facet) {
    const int count = first.first ? 0 : facet->GetParamCnt();
    for (int i = 0; i < count; ++i) {
      ZVGUID listed{};
      facet->GetParamGUID(i, listed);
      if (listed == id) {
        first = {facet, i};
        return;
      }
    }
  });
  return first;
}

void CDoc::GetObjParam(void* obj, const ZVGUID& id, UNIPARAM& value) {
  if (m_gathered.obj != obj || m_gathered.changes != m_changes) {
    // Nothing gathered for this object as it stands (callers read a few
    // values of one object after another): the first lister answers without
    // gathering and sorting every identifier for one question.
    if (IParamObj* facet = FirstListerOf(obj, id).first) facet->GetParam(id, value);
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    const GatheredParams* g = ObjParams(obj);
    const std::ptrdiff_t at = g ? Locate(g->ids, id) : -1;
    if (at < 0) return;
    if (StillListed(*g, at)) {
      g->firstLister[at].first->GetParam(id, value);
      return;
    }
    Changed();
  }
}

PARAMTYPE CDoc::GetObjParamType(void* obj, const ZVGUID& id) {
  if (m_gathered.obj != obj || m_gathered.changes != m_changes) {
    // Nothing gathered for this object as it stands (a loader sets one
    // parameter after another, and every set may change the listings): the
    // first lister in module and index order is found by asking the facets,
    // without gathering and sorting every identifier for one question.
    const auto [facet, index] = FirstListerOf(obj, id);
    return facet ? facet->GetParamType(index) : PT_INTEGER;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    const GatheredParams* g = ObjParams(obj);
    const std::ptrdiff_t at = g ? Locate(g->ids, id) : -1;
    if (at < 0) return PT_INTEGER;
    if (StillListed(*g, at))
      return g->firstLister[at].first->GetParamType(g->firstLister[at].second);
    Changed();
  }
  return PT_INTEGER;
}

void CDoc::SetObjParam(void* obj, const ZVGUID& id, const UNIPARAM& value) {
  // Every facet, listed or not: facets ignore identifiers they do not know.
  ForEachParamFacet(obj, [&](IParamObj* facet) { facet->SetParam(id, value); });
  Changed();
}

void CDoc::RealizeParam(void* obj) {
  if (CArrangeContainer* o = AsArrangeObj(obj)) {
    for (const auto& [module, facet] : o->facets) facet->Realize();
  } else if (CPropertyContainer* p = AsPropertyObj(obj)) {
    for (const auto& [module, facet] : p->facets) {
      facet->GetFilePath();
      facet->SetParamByIndex(0, UNIPARAM::FromInt(0));
      facet->Realize();
    }
  }
  Changed();
}

int CDoc::GetObjTypeParamCnt(const ZVGUID& type) {
  // Objects of the type would list what a temporary facet of each module
  // lists; the temporary facets go straight back to their module.
  std::set<ZVGUID> ids;
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    IModule* m = e.module;
    for (int i = 0, n = m->GetArrangeObjCnt(); i < n; ++i) {
      ZVGUID listed;
      m->GetArrangeObjGUID(i, listed);
      if (!(listed == type)) continue;
      IArrangeObj* facet = m_factory->CreateArrangeObj(m, type);
      if (!facet) continue;
      std::unique_ptr<IArrangeObj, std::function<void(IArrangeObj*)>> temporary(
          facet, [&](IArrangeObj* f) { m_factory->DestroyArrangeObj(m, f); });
      AddListed(facet, ids);
    }
    for (int i = 0, n = m->GetPropertyCnt(); i < n; ++i) {
      ZVGUID listed;
      m->GetPropertyGUID(i, listed);
      if (!(listed == type)) continue;
      IPropertyObj* facet = m_factory->CreatePropertyObj(m, type, "");
      if (!facet) continue;
      std::unique_ptr<IPropertyObj, std::function<void(IPropertyObj*)>> temporary(
          facet, [&](IPropertyObj* f) { m_factory->DestroyPropertyObj(m, f); });
      AddListed(facet, ids);
    }
  }
  return static_cast<int>(ids.size());
}

}  // namespace quillet
