#pragma once
#include <map>
#include <memory>
#include <unordered_map>

#include "Interfaces.h"
#include "ZVGUID.h"
#include "sound/EventLock.h"
#include "sound/SoundParamTable.h"

// One placement of a child under a sound object. Its address is the handle
// by which callers name the placement; it does not own the child.
struct ChildPlacement {
  IArrangeObj* child = nullptr;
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
class SoundObject : public IArrangeObj {
public:
  ~SoundObject() override;

  // IParamObj
  void GetGUID(ZVGUID& id) override = 0;  // each kind of object its own type
  int GetParamCnt() override { return params_.Count(); }
  void GetParamGUID(int index, ZVGUID& id) override { params_.GetGUID(index, id); }
  void GetParam(const ZVGUID& id, UNIPARAM& value) override { params_.GetValueByGUID(id, value); }
  void GetParamByIndex(int index, UNIPARAM& value) override { params_.GetValue(index, value); }
  PARAMTYPE GetParamType(int index) override { return params_.GetType(index); }
  const char* GetParamDescr(int index) override { return params_.GetDescription(index); }
  void Realize() override {}
  void SetOwner(void*) override {}
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override {
    params_.SetValueByGUID(id, value);
  }
  void SetParamByIndex(int index, const UNIPARAM& value) override {
    params_.SetValue(index, value);
  }

  // IArrangeObj
  void GetModuleGUID(ZVGUID& id) override;
  std::intptr_t AddRef() override;  // the object itself
  IArrangeObj* Clone() override = 0;  // made by the copy constructor below
  void ModuleSpecific15() override { ClearEvents(); }
  IArrangeObj* ModuleSpecific16(void* handle) override { return GetChild(handle); }
  void* GetChildPos(int index) override;
  int GetChildPosCnt() override { return static_cast<int>(children_.size()); }
  double GetLength(void* handle) override;
  double GetTotalLength() override;
  double GetPosition(void* handle) override;
  double GetOffset(void* handle) override;
  int GetPropertySlotCnt() override { return 0; }
  void GetPropertySlotGUID(int, ZVGUID&) override {}
  void* InsertArrangeObj(IArrangeObj* child, double position, double length,
                         double offset) override;
  void MoveArrangeObj(void* handle, double position, double length, double offset) override;
  void* MoveArrangeObjToOther(void* handle, IArrangeObj* other, double position) override;
  int ArrangeObjDropable(const ZVGUID& type) override { return type == childType_ ? 1 : 0; }
  int AcceptsPropertyObj(const ZVGUID&, IPropertyObj*) override { return 0; }
  int Release() override { return 42; }
  void RemoveArrangeObj(void* handle) override;
  void ModuleSpecific36(void* handle, IArrangeObj* child) override { SetChild(handle, child); }
  void ModuleSpecific37(void* handle, double length) override { SetLength(handle, length); }
  void SetPropertyObj(const ZVGUID&, IPropertyObj*) override {}
  // The operation after the interface's last: a property object by slot index.
  virtual void SetPropertyObjAt(int index, IPropertyObj* obj) {}

  // Named forms of the module-specific operations.
  void ClearEvents();
  IArrangeObj* GetChild(void* handle);
  void SetChild(void* handle, IArrangeObj* child);
  void SetLength(void* handle, double length);

  SoundParamTable& Params() { return params_; }
  const ZVGUID& GetChildType() const { return childType_; }
  void SetChildType(const ZVGUID& type) { childType_ = type; }
  EventLock* GetLock() const { return lock_; }
  void SetLock(EventLock* lock) { lock_ = lock; }

protected:
  SoundObject() = default;
  // The copy rule of every Clone: the parameters (receivers as they are),
  // the child type and the lock, and no children.
  SoundObject(const SoundObject& source);
  SoundObject& operator=(const SoundObject&) = delete;

  // Runs a change of the placements under the lock, then puts the cursor
  // back on the first placement.
  template <class Change> auto Locked(Change&& change) {
    struct Hold {
      EventLock* lock;
      explicit Hold(EventLock* l) : lock(l) {
        if (lock)
          lock->Take();
      }
      ~Hold() {
        if (lock)
          lock->Give();
      }
    } hold(lock_);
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

  SoundParamTable params_;
  ZVGUID childType_;
  Children children_;
  std::unordered_map<const ChildPlacement*, Children::iterator> byHandle_;
  int cursorIndex_ = 0;
  Children::iterator cursor_ = children_.end();
  EventLock* lock_ = nullptr;
};
