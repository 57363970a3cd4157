// Module registration, player and arranger parameters, type descriptions.
// Parameter lists are gathered afresh on every call; the document keeps no
// copy of a module's parameters.
#include <set>

#include "document/Doc.h"

namespace quillet {

namespace {

// Players of the registered modules, in visiting order (null players are
// skipped: the document never calls through a null pointer).
template <class F>
void ForEachPlayer(const CModuleGroups::View& view, F&& f) {
  // Modules that answer no player are passed over, so the callback never receives null.
  for (const auto& e : view)
    if (IModulePlayer* player = e.module->GetPlayer()) f(player);
}

// Distinct identifiers listed by the holders, in identifier order.
template <class Holders>
std::set<ZVGUID> Gather(const Holders& holders) {
  // The set drops duplicates and keeps identifier order. The count and the index lookups both use
  // this order, so an index means the same thing on every call as long as the listings stay the
  // same.
  std::set<ZVGUID> ids;
  for (IParamObj* h : holders) {
    const int count = h->GetParamCnt();
    for (int i = 0; i < count; ++i) {
      ZVGUID id;
      h->GetParamGUID(i, id);
      ids.insert(id);
    }
  }
  return ids;
}

void NthOf(const std::set<ZVGUID>& ids, int index, ZVGUID& id) {
  // An out-of-range index leaves id as the caller passed it.
  if (index < 0 || index >= static_cast<int>(ids.size())) return;
  // std::next walks the set step by step, so the cost grows with the index.
  id = *std::next(ids.begin(), index);
}

// The index at which holder lists id, or -1.
int ListedAt(IParamObj* holder, const ZVGUID& id) {
  const int count = holder->GetParamCnt();
  for (int i = 0; i < count; ++i) {
    ZVGUID listed;
    holder->GetParamGUID(i, listed);
    // The first matching index is returned, even if the holder lists the identifier again later.
    if (listed == id) return i;
  }
  return -1;
}

// The first holder (in visiting order) that lists id, with the index at
// which it lists it; null when none does.
std::pair<IParamObj*, int> FirstLister(const std::vector<IParamObj*>& holders, const ZVGUID& id) {
  for (IParamObj* h : holders) {
    const int at = ListedAt(h, id);
    if (at >= 0) return {h, at};
  }
  return {nullptr, -1};
}

std::vector<IParamObj*> Players(const CModuleGroups::View& view) {
  std::vector<IParamObj*> out;
  ForEachPlayer(view, [&](IModulePlayer* p) { out.push_back(p); });
  return out;
}

std::vector<IParamObj*> Modules(const CModuleGroups::View& view) {
  std::vector<IParamObj*> out;
  for (const auto& e : view) out.push_back(e.module);
  return out;
}

}  // namespace

// ---- registration ---------------------------------------------------------

void* CDoc::AddDisplayModule(IModule* module) {
  // A null module is refused with a null handle; otherwise the module's own address serves as its
  // handle.
  if (!module) return nullptr;
  // The flag says which group the module joins: true for display, false for engine.
  m_modules.Add(module, true);
  return module;
}

void* CDoc::AddEngineModule(IModule* module) {
  if (!module) return nullptr;
  m_modules.Add(module, false);
  return module;
}

void CDoc::RemoveDisplayModule(void* module) {
  // The master clock is reset only when the removal succeeded, the module was the clock, and it is
  // no longer registered in any group. A module registered as both display and engine keeps the
  // clock until its second removal.
  if (m_modules.Remove(module, true) && module == m_masterClock && !m_modules.Find(module))
    SetMasterClock(nullptr);
}

void CDoc::RemoveEngineModule(void* module) {
  if (m_modules.Remove(module, false) && module == m_masterClock && !m_modules.Find(module))
    SetMasterClock(nullptr);
}

void CDoc::GetModuleGUID(void* module, ZVGUID& id) {
  if (IModule* m = m_modules.Find(module)) m->GetGUID(id);
}

void* CDoc::GetModule(const ZVGUID& id) {
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    ZVGUID own;
    e.module->GetGUID(own);
    // The first module in visiting order whose identifier matches is answered; null when none
    // matches.
    if (own == id) return e.module;
  }
  return nullptr;
}

void CDoc::SetModulePriority(void* module, float priority) {
  m_modules.SetPriority(module, priority);
}

// ---- player parameters ----------------------------------------------------

int CDoc::GetPlayerParamCnt() {
  CModuleGroups::View view(m_modules);
  // If one player lists X and Y and another lists Y and Z, the count is 3.
  return static_cast<int>(Gather(Players(view)).size());
}

void CDoc::GetPlayerParamGUID(int index, ZVGUID& id) {
  CModuleGroups::View view(m_modules);
  // The index counts in identifier order across all players, so it need not match any player's own
  // index.
  NthOf(Gather(Players(view)), index, id);
}

void CDoc::GetPlayerParam(const ZVGUID& id, UNIPARAM& value) {
  CModuleGroups::View view(m_modules);
  // Only the first player that lists the identifier is read. Setting also reaches only that one
  // player, unlike arranger parameters.
  if (IParamObj* player = FirstLister(Players(view), id).first) player->GetParam(id, value);
}

void CDoc::SetPlayerParam(const ZVGUID& id, const UNIPARAM& value) {
  CModuleGroups::View view(m_modules);
  if (IParamObj* player = FirstLister(Players(view), id).first) player->SetParam(id, value);
}

void CDoc::RealizePlayerParam() {
  CModuleGroups::View view(m_modules);
  ForEachPlayer(view, [](IModulePlayer* p) { p->Realize(); });
}

// ---- arranger parameters --------------------------------------------------

int CDoc::GetArrangerParamCnt() {
  CModuleGroups::View view(m_modules);
  return static_cast<int>(Gather(Modules(view)).size());
}

void CDoc::GetArrangerParamGUID(int index, ZVGUID& id) {
  CModuleGroups::View view(m_modules);
  NthOf(Gather(Modules(view)), index, id);
}

void CDoc::GetArrangerParam(const ZVGUID& id, UNIPARAM& value) {
  CModuleGroups::View view(m_modules);
  if (IParamObj* module = FirstLister(Modules(view), id).first) module->GetParam(id, value);
}

void CDoc::SetArrangerParam(const ZVGUID& id, const UNIPARAM& value) {
  // Every module that lists the identifier, once per listing.
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    const int count = e.module->GetParamCnt();
    for (int i = 0; i < count; ++i) {
      ZVGUID listed;
      e.module->GetParamGUID(i, listed);
      // A module that lists the identifier twice receives the same value twice.
      if (listed == id) e.module->SetParam(id, value);
    }
  }
}

PARAMTYPE CDoc::GetArrangerParamType(const ZVGUID& id) {
  CModuleGroups::View view(m_modules);
  auto [module, at] = FirstLister(Modules(view), id);
  // The type comes from the first lister at its own index; an identifier nobody lists answers
  // PT_INTEGER.
  return module ? module->GetParamType(at) : PT_INTEGER;
}

void CDoc::RealizeArrangerParam() {
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) e.module->Realize();
}

// ---- type descriptions ----------------------------------------------------

const char* CDoc::GetGUIDDescription(const ZVGUID& id) {
  CModuleGroups::View view(m_modules);
  for (const auto& e : view) {
    IModule* m = e.module;
    bool listed = false;
    // The scan stops at the first match, and a match among the arrange types skips the property
    // types.
    for (int i = 0, n = m->GetArrangeObjCnt(); i < n && !listed; ++i) {
      ZVGUID type;
      m->GetArrangeObjGUID(i, type);
      listed = type == id;
    }
    for (int i = 0, n = m->GetPropertyCnt(); i < n && !listed; ++i) {
      ZVGUID type;
      m->GetPropertyGUID(i, type);
      listed = type == id;
    }
    // The description comes from the first module in visiting order that lists the identifier as
    // either kind of type.
    if (listed) return m->GetGUIDDescription(id);
  }
  return nullptr;
}

}  // namespace quillet
