#pragma once
#include <map>
#include <memory>
#include <unordered_map>

#include "interfaces/Interfaces.h"
#include "interfaces/ZVGUID.h"
#include "sound/EventLock.h"
#include "sound/SoundParamTable.h"

namespace vandrel {

// One placement of a child under a sound object. Its address is the handle
// by which callers name the placement; it does not own the child.
struct ChildPlacement {
  quillet::IArrangeObj* child = nullptr;
  double position = 0.0;  // beats
  double offset = 0.0;
  double length = 0.0;
};

// The engine's own arrange-object facet: parameters, the type of child it
// accepts and its children as placements ordered by position (placements at
// the same position keep the order they were made in). The engine creates
// and calls these objects; the document never holds them.
//
// Changes of the placements take the lock when one is installed. Handles
// that are not placements of this object are answered with neutral values
// and change nothing; so are indexes outside 0..GetChildPosCnt()-1.
class SoundObject : public quillet::IArrangeObj {
 public:
  ~SoundObject() override;

  // IParamObj
  void GetGUID(quillet::ZVGUID& id) override = 0;  // each kind of object its own type
  int GetParamCnt() override { return m_params.Count(); }
  void GetParamGUID(int index, quillet::ZVGUID& id) override { m_params.GetGUID(index, id); }
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override {
    m_params.GetValueByGUID(id, value);
  }
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override {
    m_params.GetValue(index, value);
  }
  quillet::PARAMTYPE GetParamType(int index) override { return m_params.GetType(index); }
  const char* GetParamDescr(int index) override { return m_params.GetDescription(index); }
  void Realize() override {}
  void SetOwner(void*) override {}
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override {
    m_params.SetValueByGUID(id, value);
  }
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override {
    m_params.SetValue(index, value);
  }

  // IArrangeObj
  void GetModuleGUID(quillet::ZVGUID& id) override;
  std::intptr_t AddRef() override;             // the object itself
  quillet::IArrangeObj* Clone() override = 0;  // made by the copy constructor below
  void ModuleSpecific15() override { ClearEvents(); }
  quillet::IArrangeObj* ModuleSpecific16(void* handle) override { return GetChild(handle); }
  void* GetChildPos(int index) override;
  int GetChildPosCnt() override { return static_cast<int>(m_children.size()); }
  double GetLength(void* handle) override;
  double GetTotalLength() override;
  double GetPosition(void* handle) override;
  double GetOffset(void* handle) override;
  int GetPropertySlotCnt() override { return 0; }
  void GetPropertySlotGUID(int, quillet::ZVGUID&) override {}
  void* InsertArrangeObj(quillet::IArrangeObj* child, double position, double length,
                         double offset) override;
  void MoveArrangeObj(void* handle, double position, double length, double offset) override;
  void* MoveArrangeObjToOther(void* handle, quillet::IArrangeObj* other, double position) override;
  int ArrangeObjDropable(const quillet::ZVGUID& type) override {
    return type == m_childType ? 1 : 0;
  }
  int AcceptsPropertyObj(const quillet::ZVGUID&, quillet::IPropertyObj*) override { return 0; }
  int Release() override { return 42; }
  void RemoveArrangeObj(void* handle) override;
  void ModuleSpecific36(void* handle, quillet::IArrangeObj* child) override {
    SetChild(handle, child);
  }
  void ModuleSpecific37(void* handle, double length) override { SetLength(handle, length); }
  void SetPropertyObj(const quillet::ZVGUID&, quillet::IPropertyObj*) override {}
  // The operation after the interface's last: a property object by slot index.
  virtual void SetPropertyObjAt(int index, quillet::IPropertyObj* obj) {}

  // Named forms of the module-specific operations.
  void ClearEvents();
  quillet::IArrangeObj* GetChild(void* handle);
  void SetChild(void* handle, quillet::IArrangeObj* child);
  void SetLength(void* handle, double length);

  SoundParamTable& Params() { return m_params; }
  const quillet::ZVGUID& GetChildType() const { return m_childType; }
  void SetChildType(const quillet::ZVGUID& type) { m_childType = type; }
  EventLock* GetLock() const { return m_lock; }
  void SetLock(EventLock* lock) { m_lock = lock; }

 protected:
  SoundObject() = default;
  // The copy rule of every Clone: the parameters (receivers as they are),
  // the child type and the lock, and no children.
  SoundObject(const SoundObject& source);
  SoundObject& operator=(const SoundObject&) = delete;

  // Runs a change of the placements under the lock, then puts the cursor
  // back on the first placement.
  template <class Change>
  auto Locked(Change&& change) {
    struct Hold {
      EventLock* lock;
      explicit Hold(EventLock* l) : lock(l) {
        if (lock) lock->Take();
      }
      ~Hold() {
        if (lock) lock->Give();
      }
    } hold(m_lock);
    struct Reset {
      SoundObject* self;
      ~Reset() { self->ResetCursor(); }
    } reset{this};
    return change();
  }

 private:
  using Children = std::multimap<double, std::unique_ptr<ChildPlacement>>;

  ChildPlacement* Find(void* handle) const;
  void ResetCursor();
  void Erase(ChildPlacement* placement);

  SoundParamTable m_params;
  quillet::ZVGUID m_childType;
  Children m_children;
  std::unordered_map<const ChildPlacement*, Children::iterator> m_byHandle;
  int m_cursorIndex = 0;
  Children::iterator m_cursor = m_children.end();
  EventLock* m_lock = nullptr;
};

}  // namespace vandrel
