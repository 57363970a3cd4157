// The undo list of the undo-recording proxy: recorded steps in order, the
// current position (the last step applied), group starts, the remapping of
// handles and locations that undo and redo make new, and the host callbacks.
#pragma once

#include <cstdint>
#include <memory>

#include "interfaces/Interfaces.h"
#include "zvac/containers/ZvList.h"

namespace quillet {

class CDoc;
class CUndoStep;
class CDocUndoStep;

// Host callbacks; an unset (null) callback is skipped.
using LocationReplacerFunc = void (*)(void* sourceParent, void* parent, void* oldLocation,
                                      void* newLocation);
using HandleReplacerFunc = void (*)(void* oldHandle, void* newHandle);
using DisposeFunc = void (*)(void* parent, ZVGUID& parentType, void* child);
using ReloadFunc = void (*)(void* parent, ZVGUID& parentType, void* location);
using ParamChangedFunc = void (*)(void* obj, ZVGUID& objType, ZVGUID& param);
using PropChangedFunc = void (*)(void* obj, ZVGUID& objType, ZVGUID& slot);

// Base of every undo step. A step applies its change (when recorded and at
// every redo) and takes it back (at undo); 1 means done.
class CUndoStep {
 public:
  explicit CUndoStep(int groupStart) : m_groupStart(groupStart) {}
  CUndoStep(const CUndoStep&) = delete;
  CUndoStep& operator=(const CUndoStep&) = delete;
  virtual ~CUndoStep() = default;
  virtual int Apply(ILoaderTarget& doc) = 0;
  virtual int Revert(ILoaderTarget& doc) = 0;

  // 1 when the step begins a group.
  int IsGroupStart() const { return m_groupStart; }
  // The number the list gave the step when it kept it (never 0).
  uint64_t Serial() const { return m_serial; }
  void SetSerial(uint64_t serial) { m_serial = serial; }

 private:
  uint64_t m_serial = 0;
  int m_groupStart;
};

class CUndoContext {
 public:
  explicit CUndoContext(CDoc& doc);
  CUndoContext(const CUndoContext&) = delete;
  CUndoContext& operator=(const CUndoContext&) = delete;
  ~CUndoContext();

  // The interface every step acts on (calls through it are not recorded),
  // and the document behind it for what the interface cannot say whole.
  ILoaderTarget& GetTarget();
  CDoc& GetDocument() { return m_doc; }

  // Applies a new step and keeps it (the context takes it over): the steps
  // after the current position are destroyed, the step is appended and
  // becomes the current position. A step whose first Apply answers 0 is
  // destroyed and 0 returned. Exceptions from Apply pass (the step is
  // destroyed); when no list node can be made the change stays applied
  // without a step and CZvNoMemoryException is thrown.
  int RecordStep(std::unique_ptr<CUndoStep> step);
  // Takes back the current group: steps back to and including the next
  // group start (or the first step). Stops at a step that answers 0.
  void Undo();
  // Applies again the group after the current position.
  void Redo();
  int CanUndo() const { return m_pCurrent ? 1 : 0; }
  int CanRedo() const;
  // The step an undo takes back first; null when there is none.
  const CUndoStep* GetCurrentStep() const {
    return m_pCurrent ? m_pCurrent->GetValue().get() : nullptr;
  }
  // Forgets the current position and destroys every step; with nothing left
  // to undo the list is at its saved position again.
  void Empty();
  // The current position becomes the saved one (the document was loaded or
  // saved); 1 while the position differs from it: undo or redo back to it
  // answers 0 again, and a saved position whose steps were dropped is never
  // reached again.
  void MarkSaved();
  int IsChanged() const;
  int GetStepCount() const { return m_list.GetCount(); }

  // An undo or redo re-created an object at a new address: the steps that
  // will act on the old one next are told, then the host.
  void ReplaceHandleForward(void* oldHandle, void* newHandle);
  void ReplaceHandleBackward(void* oldHandle, void* newHandle);
  // The same for a location that an insertion, removal or move made anew;
  // step is the step that made it.
  void ReplaceLocationForward(void* oldLocation, void* newLocation, CDocUndoStep* step);
  void ReplaceLocationBackward(void* oldLocation, void* newLocation, CDocUndoStep* step);

  void NotifyDispose(void* parent, ZVGUID& type, void* child);
  void NotifyReload(void* parent, ZVGUID& type, void* location);
  void NotifyParamChanged(void* obj, ZVGUID& type, ZVGUID& param);
  void NotifyPropChanged(void* obj, ZVGUID& type, ZVGUID& slot);

  void SetLocationReplacer(LocationReplacerFunc f) { m_locationReplacer = f; }
  void SetHandleReplacer(HandleReplacerFunc f) { m_handleReplacer = f; }
  void SetDisposeFunc(DisposeFunc f) { m_dispose = f; }
  void SetReloadFunc(ReloadFunc f) { m_reload = f; }
  void SetParamChangedFunc(ParamChangedFunc f) { m_paramChanged = f; }
  void SetPropChangedFunc(PropChangedFunc f) { m_propChanged = f; }

 private:
  // The list owns its steps; a node's step goes with the node.
  using Node = zvac::ZvListNode<std::unique_ptr<CUndoStep>>;
  // The node after the current position (the first node without one).
  Node* NextNode() const;
  void RemoveFrom(Node* node);  // destroys node and every node after it

  CDoc& m_doc;
  zvac::ZvList<std::unique_ptr<CUndoStep>> m_list;
  Node* m_pCurrent = nullptr;
  // Serials of kept steps; 0 names the position before the first step.
  uint64_t m_nextSerial = 1;
  static constexpr uint64_t kLostPosition = ~uint64_t(0);
  uint64_t m_savedSerial = 0;
  LocationReplacerFunc m_locationReplacer = nullptr;
  HandleReplacerFunc m_handleReplacer = nullptr;
  DisposeFunc m_dispose = nullptr;
  ReloadFunc m_reload = nullptr;
  ParamChangedFunc m_paramChanged = nullptr;
  PropChangedFunc m_propChanged = nullptr;
};

}  // namespace quillet
