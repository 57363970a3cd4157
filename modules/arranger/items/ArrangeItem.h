// The base of every display object of the arranger: a node of the scene that
// also carries the document's facet of an arrange object (IArrangeObj). The
// document holds facets, never nodes; a facet converts back to its display
// object (FromFacet). Children lie in a list sorted by left edge; a handle
// given out for a child is the child's facet.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gltoolkit/nodes/GLNode.h"
#include "interfaces/ArrangerRecords.h"
#include "interfaces/Interfaces.h"

namespace plivor {

class CSceneContext;

// The parameters a display class publishes, in insertion order, found by
// identifier.
class CItemParamTable {
 public:
  struct Entry {
    quillet::PARAMTYPE type;
    std::string name;
    const quillet::ZVGUID* id;
  };
  // An identifier already present changes nothing.
  void Add(quillet::PARAMTYPE type, const char* name, const quillet::ZVGUID& id);
  int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
  // Null for an index out of range.
  const Entry* At(int32_t index) const;
  // The entry's position; -1 when the identifier is not there.
  int32_t IndexOf(const quillet::ZVGUID& id) const;
  // The table of classes without parameters.
  static const CItemParamTable& Empty();

 private:
  std::vector<Entry> m_entries;
  std::map<quillet::ZVGUID, int32_t> m_index;
};

class CArrangeItem : public CGLNode, public quillet::IArrangeObj {
 public:
  CArrangeItem() = default;
  ~CArrangeItem() override = default;

  static quillet::IArrangeObj* Facet(CArrangeItem* item) { return item; }
  // The display object of one of this module's facets (null stays null).
  static CArrangeItem* FromFacet(quillet::IArrangeObj* facet) {
    return static_cast<CArrangeItem*>(facet);
  }
  static CArrangeItem* FromHandle(void* handle) {
    return FromFacet(static_cast<quillet::IArrangeObj*>(handle));
  }

  // ---- the display object's own operations
  virtual CArrangeItem* CreateChildDisplay(void* child) { return nullptr; }
  virtual CGLNode* GetParent() { return m_parent; }
  // A new, unconfigured object of the same class; none from the base.
  virtual CArrangeItem* CreateNew() { return nullptr; }
  // The start offset of the item's material.
  virtual double GetOffset() { return 0.0; }
  virtual void* GetDocObject() { return m_owner; }
  virtual void* GetParentDocObject();
  // Called at the end of SetContext.
  virtual void OnContextSet() {}
  // A clip's body in world units; false for everything that is no clip.
  virtual bool GetBodyRect(CGLRect& body) { return false; }
  // Appends the item to the open batch of inserted objects, if there is one.
  void NotePendingInsert();

  void SetContext(CSceneContext* context);
  CSceneContext* GetContext() const { return m_context; }
  // (own document object, parent's document object).
  quillet::ArrangerObjectPair GetDocPair();

  // ---- node operations
  CGLNode* NewNode() override;

  // ---- the facet (IArrangeObj), in the interface's order
  void GetGUID(quillet::ZVGUID& id) override {}
  int GetParamCnt() override;
  void GetParamGUID(int index, quillet::ZVGUID& id) override;
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override {}
  quillet::PARAMTYPE GetParamType(int index) override;
  const char* GetParamDescr(int index) override;
  void Realize() override {}
  void SetOwner(void* owner) override { m_owner = owner; }
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override {}
  void GetModuleGUID(quillet::ZVGUID& id) override {}
  std::intptr_t AddRef() override { return 0; }
  quillet::IArrangeObj* Clone() override;
  // Every child deleted, a refresh queued.
  void ModuleSpecific15() override;
  quillet::IArrangeObj* ModuleSpecific16(void* handle) override {
    return static_cast<quillet::IArrangeObj*>(handle);
  }
  // The facet of child number index; null out of range.
  void* GetChildPos(int index) override;
  int GetChildPosCnt() override { return static_cast<int>(m_children.size()); }
  double GetLength(void* handle) override;
  // The own width.
  double GetTotalLength() override { return m_rect.x1 - m_rect.x0; }
  double GetPosition(void* handle) override;
  double GetOffset(void* handle) override;
  int GetPropertySlotCnt() override { return 0; }
  void GetPropertySlotGUID(int index, quillet::ZVGUID& slot) override {}
  // A plain item takes no children.
  void* InsertArrangeObj(quillet::IArrangeObj* child, double position, double length,
                         double offset) override {
    return nullptr;
  }
  // The child's left edge to the position, its top kept; the children
  // sorted again by left edge.
  void MoveArrangeObj(void* handle, double position, double length, double offset) override;
  void* MoveArrangeObjToOther(void* handle, quillet::IArrangeObj* newParent,
                              double position) override;
  int ArrangeObjDropable(const quillet::ZVGUID& type) override { return 1; }
  int ModuleSpecific32(quillet::IArrangeObj* obj) override { return 1; }
  int AcceptsPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override {
    return 1;
  }
  int Release() override { return 0; }
  // The child (deselected first) taken out of the list, not destroyed.
  void RemoveArrangeObj(void* handle) override;
  void SetPropertyObj(const quillet::ZVGUID& slot, quillet::IPropertyObj* obj) override {}
  virtual void ItemReserved40(void* a, void* b, void* c) {}
  virtual const CItemParamTable& GetParamTable() { return CItemParamTable::Empty(); }

 protected:
  void* m_owner = nullptr;
  CSceneContext* m_context = nullptr;

 private:
  void SortByLeft();
};

// A display object that answers one type identifier and makes more of its
// kind.
template <const quillet::ZVGUID& Type>
class CTypedItem : public CArrangeItem {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = Type; }
  CArrangeItem* CreateNew() override { return new CTypedItem; }
};

}  // namespace plivor
