/*
 * Parameter table and base behaviour of arranger display objects. Each facet parameter call turns
 * the identifier into an index with IndexOf and hands it to the class's GetParamByIndex or
 * SetParamByIndex. Child handles are facets turned back with FromHandle. Each call here that edits
 * parameters or children notes a scene change before acting, and a move sorts the children again
 * by left edge.
 */
#include "arranger/items/ArrangeItem.h"

#include "arranger/ArrangerRoot.h"

#include <algorithm>

#include "arranger/view/SceneChanges.h"
#include "arranger/view/SceneContext.h"

namespace plivor {

// ---------------------------------------------------------------- parameter table

void CItemParamTable::Add(quillet::PARAMTYPE type, const char* name, const quillet::ZVGUID& id) {
  // A duplicate identifier keeps its first entry and index.
  if (m_index.count(id)) return;
  // The new index is the count before the push, so map and vector stay in step.
  m_index[id] = GetCount();
  // Only the address of id is kept, so id must outlive the table.
  m_entries.push_back({type, name, &id});
}

const CItemParamTable::Entry* CItemParamTable::At(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &m_entries[static_cast<size_t>(index)];
}

int32_t CItemParamTable::IndexOf(const quillet::ZVGUID& id) const {
  const auto it = m_index.find(id);
  return it == m_index.end() ? -1 : it->second;
}

const CItemParamTable& CItemParamTable::Empty() {
  static const CItemParamTable empty;
  return empty;
}

// ---------------------------------------------------------------- item

void* CArrangeItem::GetParentDocObject() {
  auto* parent = dynamic_cast<CArrangeItem*>(GetParent());
  // Null when there is no parent or the parent is no arrange item.
  return parent ? parent->GetDocObject() : nullptr;
}

void CArrangeItem::SetContext(CSceneContext* context) {
  m_context = context;
  OnContextSet();
}

void CArrangeItem::NotePendingInsert() {
  if (std::vector<CArrangeItem*>* batch = CArrangerRoot::OpenBatch()) batch->push_back(this);
}

quillet::ArrangerObjectPair CArrangeItem::GetDocPair() {
  return {GetDocObject(), GetParentDocObject()};
}

CGLNode* CArrangeItem::NewNode() {
  CArrangeItem* item = CreateNew();
  // The new object shares this object's context; a null from CreateNew stays null.
  if (item) item->SetContext(m_context);
  return item;
}

int CArrangeItem::GetParamCnt() { return GetParamTable().GetCount(); }

void CArrangeItem::GetParamGUID(int index, quillet::ZVGUID& id) {
  if (const CItemParamTable::Entry* e = GetParamTable().At(index)) id = *e->id;
}

void CArrangeItem::GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) {
  // An unknown identifier passes -1, which the class's GetParamByIndex has to ignore.
  GetParamByIndex(GetParamTable().IndexOf(id), value);
}

quillet::PARAMTYPE CArrangeItem::GetParamType(int index) {
  const CItemParamTable::Entry* e = GetParamTable().At(index);
  return e ? e->type : quillet::PT_INTEGER;
}

const char* CArrangeItem::GetParamDescr(int index) {
  const CItemParamTable::Entry* e = GetParamTable().At(index);
  return e ? e->name.c_str() : "";
}

void CArrangeItem::SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) {
  // The change is noted even when the identifier is unknown and nothing is set.
  NoteSceneChange();
  SetParamByIndex(GetParamTable().IndexOf(id), value);
}

quillet::IArrangeObj* CArrangeItem::Clone() {
  // A fresh object of the same class with this context; no parameters or children are copied here,
  // and the base class yields null.
  auto* copy = static_cast<CArrangeItem*>(NewNode());
  return copy ? Facet(copy) : nullptr;
}

void CArrangeItem::ModuleSpecific15() {
  NoteSceneChange();
  DeleteChildren();
  RequestRefresh(false, 0);
}

void* CArrangeItem::GetChildPos(int index) {
  if (index < 0 || index >= GetChildPosCnt()) return nullptr;
  auto* child = dynamic_cast<CArrangeItem*>(m_children[static_cast<size_t>(index)]);
  // Null for a child that is no arrange item.
  return child ? static_cast<void*>(Facet(child)) : nullptr;
}

double CArrangeItem::GetLength(void* handle) {
  CArrangeItem* child = FromHandle(handle);
  return child ? child->GetTotalLength() : 0.0;
}

double CArrangeItem::GetPosition(void* handle) {
  CArrangeItem* child = FromHandle(handle);
  return child ? child->m_rect.x0 : 0.0;
}

double CArrangeItem::GetOffset(void* handle) {
  CArrangeItem* child = FromHandle(handle);
  return child ? child->GetOffset() : 0.0;
}

void CArrangeItem::MoveArrangeObj(void* handle, double position, double length, double offset) {
  NoteSceneChange();
  CArrangeItem* child = FromHandle(handle);
  if (!child) return;
  // Only the left edge moves; the length and offset arguments are not applied.
  child->MoveTo(static_cast<float>(position), child->m_rect.y0);
  SortByLeft();
}

void* CArrangeItem::MoveArrangeObjToOther(void* handle, quillet::IArrangeObj* newParent,
                                          double position) {
  NoteSceneChange();
  CArrangeItem* child = FromHandle(handle);
  if (!child || !newParent) return nullptr;
  // Same parent: moved in place, and the handle stays valid.
  if (FromFacet(newParent) == this) {
    MoveArrangeObj(handle, position, child->GetTotalLength(), 0.0);
    return handle;
  }
  // The length is read before removal; the child is only taken out, and the new parent's insert
  // gives the returned handle, null from a plain item.
  const double length = child->GetTotalLength();
  RemoveArrangeObj(handle);
  return newParent->InsertArrangeObj(Facet(child), position, length, 0.0);
}

void CArrangeItem::RemoveArrangeObj(void* handle) {
  NoteSceneChange();
  CArrangeItem* child = FromHandle(handle);
  if (!child) return;
  if (child->IsSelectable() && child->IsSelected()) child->Deselect();
  RemoveChild(child, true);
  RequestRefresh(false, 0);
}

void CArrangeItem::SortByLeft() {
  // Stable, so children with equal left edges keep their order.
  std::stable_sort(m_children.begin(), m_children.end(),
                   [](const CGLNode* a, const CGLNode* b) { return a->m_rect.x0 < b->m_rect.x0; });
}

}  // namespace plivor
