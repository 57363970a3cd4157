// The object tree: placements at the top level and under parents, moves,
// positions and the enumeration of children and usages. Each change is
// carried out in every module that has facets for both ends, and the
// module's own handle for the placement is kept in the location.

#include <algorithm>
#include <iterator>

#include "document/Doc.h"

namespace quillet {

// ---- helpers --------------------------------------------------------------

bool CDoc::WouldCycle(const CArrangeContainer* child, const CArrangeContainer* parent) const {
  // A cycle arises when the child is the parent or one of its ancestors. The
  // parent's ancestors and the child's descendants are walked in turns, one
  // object each, and the walk ends when either side runs out: its cost is
  // that of the smaller side, so a tree built from the top or from the
  // bottom (as documents are read) costs a few steps per placement.
  if (child == parent) return true;
  const std::uint64_t mark = ++m_cycleMark;
  m_walkUp.assign(1, parent);
  m_walkDown.assign(1, child);
  parent->reachedUp = mark;
  child->reachedDown = mark;
  while (!m_walkUp.empty() && !m_walkDown.empty()) {
    const CArrangeContainer* node = m_walkUp.back();
    m_walkUp.pop_back();
    for (const auto& usage : node->usages) {
      const CArrangeContainer* up = usage->Parent();
      if (!up || up->reachedUp == mark) continue;
      if (up->reachedDown == mark) return true;  // child is above parent
      up->reachedUp = mark;
      m_walkUp.push_back(up);
    }
    node = m_walkDown.back();
    m_walkDown.pop_back();
    bool below = false;
    node->children.ByLocation().ForEach([&](const CChildPos* location) {
      const CArrangeContainer* down = location->Child();
      if (below || !down || down->reachedDown == mark) return;
      if (down->reachedUp == mark) {
        below = true;  // parent is below child
        return;
      }
      down->reachedDown = mark;
      m_walkDown.push_back(down);
    });
    if (below) return true;
  }
  return false;
}

CChildPos* CDoc::AddChildLocation(std::unique_ptr<CChildPos> location) {
  CArrangeContainer* parent = location->Parent();
  CChildPos* added = location->Child()->AddUsage(std::move(location));
  parent->children.Insert(added);
  return added;
}

void CDoc::EndPlacementInModules(CArrangeContainer* parent, CChildPos* location) {
  CArrangeContainer* child = location->Child();
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    if (e.repeated) continue;
    IArrangeObj* pf = parent->Facet(e.module);
    IArrangeObj* cf = child->Facet(e.module);
    if (!pf || !cf) continue;
    if (void* handle = location->Handle(e.module)) pf->RemoveArrangeObj(handle);
    cf->Release();
  }
}

void CDoc::EndChildPlacement(CArrangeContainer* parent, CChildPos* location) {
  EndPlacementInModules(parent, location);
  parent->children.Remove(location);
  location->Child()->DropUsage(location);
}

void CDoc::EndTopPlacement(CChildPos* location) {
  CArrangeContainer* obj = location->Child();
  {
    CModuleGroups::View view(m_modules);
    for (const auto& e : view) {
      if (e.repeated) continue;
      IArrangeObj* facet = obj->Facet(e.module);
      if (!facet) continue;
      if (void* handle = location->Handle(e.module)) e.module->RemoveTopObj(handle);
      facet->Release();
    }
  }
  m_topLevelSet.Erase(location);
  // Searched from the back: emptying a document ends its placements last
  // first, so each costs a step and the whole stays linear.
  const auto it = std::find(m_topLevel.rbegin(), m_topLevel.rend(), location);
  if (it != m_topLevel.rend()) m_topLevel.erase(std::next(it).base());
  obj->DropUsage(location);
}

// ---- top level ------------------------------------------------------------

void* CDoc::InsertArrangeObj(void* obj, int index) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o) return nullptr;
  auto location = std::make_unique<CChildPos>(o, nullptr, 0.0);
  {
    CModuleGroups::View view(m_modules);
    for (const auto& e : view) {
      if (e.repeated) continue;
      IArrangeObj* facet = o->Facet(e.module);
      if (!facet) continue;
      location->SetHandle(e.module, e.module->InsertTopObj(facet, index));
      facet->AddRef();
    }
  }
  CChildPos* added = o->AddUsage(std::move(location));
  m_topLevel.push_back(added);
  m_topLevelSet.Insert(added);
  return added;
}

void CDoc::RemoveArrangeObj(void* location) {
  if (CChildPos* l = AsTopLocation(location)) EndTopPlacement(l);
}

void* CDoc::MoveArrangeObj(void* location, int index) {
  CChildPos* l = AsTopLocation(location);
  if (!l) return nullptr;
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    if (e.repeated || !l->Child()->Facet(e.module)) continue;
    if (void* handle = l->Handle(e.module)) e.module->MoveTopObj(handle, index);
  }
  return l;
}

int CDoc::GetPosition(void* location) {
  CChildPos* l = AsTopLocation(location);
  if (!l) return -1;
  CModuleGroups::View view(m_modules);
  for (const auto& e : view)
    if (void* handle = l->Handle(e.module)) return e.module->GetTopObjPos(handle);
  return -1;
}

void* CDoc::GetArrangeObjAt(void* location) {
  CChildPos* l = AsTopLocation(location);
  return l ? l->Child() : nullptr;
}

// ---- children -------------------------------------------------------------

void* CDoc::InsertArrangeObj(void* child, void* parent, double position, double length,
                             double offset) {
  CArrangeContainer* c = AsArrangeObj(child);
  CArrangeContainer* p = AsArrangeObj(parent);
  // An object never goes under itself or under one of its descendants:
  // copying such a tree would never end.
  if (!c || !p || WouldCycle(c, p)) return nullptr;
  auto location = std::make_unique<CChildPos>(c, p, position);
  {
    CModuleGroups::View view(m_modules);
    for (const auto& e : view) {
      if (e.repeated) continue;
      IArrangeObj* pf = p->Facet(e.module);
      IArrangeObj* cf = c->Facet(e.module);
      if (!pf || !cf) continue;
      location->SetHandle(e.module, pf->InsertArrangeObj(cf, position, length, offset));
      cf->AddRef();
    }
  }
  return AddChildLocation(std::move(location));
}

void CDoc::RemoveArrangeObj(void* parent, void* location) {
  CArrangeContainer* p = AsArrangeObj(parent);
  if (CChildPos* l = AsChildLocation(p, location)) EndChildPlacement(p, l);
}

void* CDoc::MoveArrangeObj(void* parent, void* location, double position, double length,
                           double offset) {
  CArrangeContainer* p = AsArrangeObj(parent);
  CChildPos* l = AsChildLocation(p, location);
  if (!l) return nullptr;
  CArrangeContainer* c = l->Child();
  auto moved = std::make_unique<CChildPos>(c, p, position);
  {
    CModuleGroups::View view(m_modules);
    for (const auto& e : view) {
      if (e.repeated) continue;
      IArrangeObj* pf = p->Facet(e.module);
      void* handle = l->Handle(e.module);
      if (!pf || !c->Facet(e.module) || !handle) continue;
      pf->MoveArrangeObj(handle, position, length, offset);
      moved->SetHandle(e.module, handle);
    }
  }
  // The new location replaces the old one.
  p->children.Remove(l);
  c->DropUsage(l);
  return AddChildLocation(std::move(moved));
}

void* CDoc::MoveArrangeObjToOther(void* fromParent, void* location, void* toParent, double position,
                                  double length, double offset) {
  CArrangeContainer* from = AsArrangeObj(fromParent);
  CArrangeContainer* to = AsArrangeObj(toParent);
  CChildPos* l = AsChildLocation(from, location);
  if (!l || !to) return nullptr;
  CArrangeContainer* c = l->Child();
  if (WouldCycle(c, to)) return nullptr;
  auto moved = std::make_unique<CChildPos>(c, to, position);
  {
    CModuleGroups::View view(m_modules);
    for (const auto& e : view) {
      if (e.repeated) continue;
      IArrangeObj* ff = from->Facet(e.module);
      IArrangeObj* tf = to->Facet(e.module);
      IArrangeObj* cf = c->Facet(e.module);
      void* handle = l->Handle(e.module);
      if (!cf) continue;
      if (ff && tf) {
        // The facet keeps the child's length and offset.
        if (handle) moved->SetHandle(e.module, ff->MoveArrangeObjToOther(handle, tf, position));
      } else if (ff) {
        // The new parent has no facet in this module: the placement ends
        // here, so the old parent's facet keeps no child the document
        // no longer places under it.
        if (handle) ff->RemoveArrangeObj(handle);
        cf->Release();
      } else if (tf) {
        // The old parent had no facet here: the placement starts here.
        moved->SetHandle(e.module, tf->InsertArrangeObj(cf, position, length, offset));
        cf->AddRef();
      }
    }
  }
  from->children.Remove(l);
  c->DropUsage(l);
  return AddChildLocation(std::move(moved));
}

void* CDoc::GetArrangeObjAt(void* parent, void* location) {
  CChildPos* l = AsChildLocation(AsArrangeObj(parent), location);
  return l ? l->Child() : nullptr;
}

double CDoc::ReadPlacement(void* parent, void* location, double (IArrangeObj::*read)(void*),
                           double none) const {
  // Read from the parent's facet of the first module (address order) that
  // holds a handle for the location.
  CArrangeContainer* p = AsArrangeObj(parent);
  CChildPos* l = AsChildLocation(p, location);
  return l ? ReadPlacementOf(*p, *l, read, none) : none;
}

double CDoc::ReadPlacementOf(const CArrangeContainer& parent, const CChildPos& location,
                             double (IArrangeObj::*read)(void*), double none) {
  for (const auto& [module, handle] : location.Handles())
    if (IArrangeObj* facet = parent.Facet(module)) return (facet->*read)(handle);
  return none;
}

double CDoc::GetPosition(void* parent, void* location) {
  return ReadPlacement(parent, location, &IArrangeObj::GetPosition, -1.0);
}

double CDoc::GetLength(void* parent, void* location) {
  return ReadPlacement(parent, location, &IArrangeObj::GetLength, 0.0);
}

double CDoc::GetOffset(void* parent, void* location) {
  return ReadPlacement(parent, location, &IArrangeObj::GetOffset, 0.0);
}

double CDoc::GetTotalLength(void* obj) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o || o->facets.empty()) return 0.0;
  return o->facets.begin()->second->GetTotalLength();
}

// ---- enumeration ----------------------------------------------------------

int CDoc::GetChildPosCnt(void* parent) {
  if (IsDocument(parent)) return static_cast<int>(m_topLevel.size());
  CArrangeContainer* p = AsArrangeObj(parent);
  return p ? p->children.Count() : 0;
}

void* CDoc::GetChildPos(void* parent, int index) {
  if (IsDocument(parent)) {
    if (index < 0 || index >= static_cast<int>(m_topLevel.size())) return nullptr;
    return m_topLevel[index];
  }
  CArrangeContainer* p = AsArrangeObj(parent);
  return p ? p->children.At(index) : nullptr;
}

long CDoc::IsArrangeObjUsed(void* obj) {
  CArrangeContainer* o = AsArrangeObj(obj);
  return o ? static_cast<long>(o->usages.size()) : 0;
}

long CDoc::GetUsages(void* parent, void* obj, ZvHandleArray* locations) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o) return 0;
  if (locations)
    for (const auto& usage : o->usages)
      if (usage->Parent() == parent) locations->push_back(usage.get());
  return static_cast<long>(o->usages.size());
}

long CDoc::GetArrangeObjParents(void* obj, ZvHandleArray* parents) {
  CArrangeContainer* o = AsArrangeObj(obj);
  if (!o) return 0;
  if (parents)
    for (const auto& usage : o->usages) parents->push_back(usage->Parent());
  return static_cast<long>(o->usages.size());
}

}  // namespace quillet
