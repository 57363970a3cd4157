#pragma once
// CDocProxy: the undo-recording front of a document. A caller holding an
// ILoaderTarget cannot tell it from the document: reading, transport and
// module registration pass straight through; every change of the object
// tree, of objects, property objects, arranger and object parameters, slots
// and the info is wrapped in an undo step that is applied to the document
// and kept, so that Undo and Redo can take it back and apply it again.
//
// BeginUndo makes the next recorded step start a group; Undo and Redo work
// on whole groups. Because undo and redo can re-insert or re-create objects
// behind the host's back, the host hears of it through the callbacks it sets
// (dispose, reload, param changed, prop changed, and the handle and location
// replacers when an object or a location got a new address).
//
// The proxy catches nothing: exceptions from the document or a step pass to
// the caller. It runs on its caller's thread and takes no locks.

#include "docfile/DocReader.h"
#include "interfaces/Interfaces.h"
#include "undo/UndoList.h"

namespace quillet {

class CDoc;

class CDocProxy : public ILoaderTarget {
 public:
  explicit CDocProxy(CDoc& doc);
  // A new proxy over the other's document, empty: no steps, no callbacks.
  CDocProxy(const CDocProxy& other);
  CDocProxy& operator=(const CDocProxy&) = delete;
  // Destroys every step; the document stays as it is.
  ~CDocProxy();

  // ---- undo control ----
  void BeginUndo() { m_groupPending = 1; }
  void Undo();
  void Redo();
  int CanUndo() const { return m_undo.CanUndo(); }
  int CanRedo() const { return m_undo.CanRedo(); }
  // The step an undo takes back first; null when there is none.
  const CUndoStep* GetCurrentStep() const { return m_undo.GetCurrentStep(); }
  void EmptyUndoList();
  int IsModified() const { return m_modified; }
  // The document as loaded or saved last: see CUndoContext::MarkSaved.
  void MarkSaved() { m_undo.MarkSaved(); }
  int IsChanged() const { return m_undo.IsChanged(); }

  // ---- host callbacks (null: not called) ----
  void SetLocationReplacer(LocationReplacerFunc f) { m_undo.SetLocationReplacer(f); }
  void SetHandleReplacer(HandleReplacerFunc f) { m_undo.SetHandleReplacer(f); }
  void SetDisposeFunc(DisposeFunc f) { m_undo.SetDisposeFunc(f); }
  void SetReloadFunc(ReloadFunc f) { m_undo.SetReloadFunc(f); }
  void SetParamChangedFunc(ParamChangedFunc f) { m_undo.SetParamChangedFunc(f); }
  void SetPropChangedFunc(PropChangedFunc f) { m_undo.SetPropChangedFunc(f); }

  // ---- the document's members outside the interface ----
  void GetLoop(double& start, double& end);
  void* GetMasterClock();
  void TimeIs(double time);
  double GetTempo();
  double GetLength();

  // ---- ILoaderTarget ----
  void* AddDisplayModule(IModule* module) override;
  void* AddEngineModule(IModule* module) override;
  void RemoveDisplayModule(void* module) override;
  void RemoveEngineModule(void* module) override;
  void GetModuleGUID(void* module, ZVGUID& id) override;
  void* GetModule(const ZVGUID& id) override;
  void SetModulePriority(void* module, float priority) override;
  int GetPlayerParamCnt() override;
  void GetPlayerParamGUID(int index, ZVGUID& id) override;
  void GetPlayerParam(const ZVGUID& id, UNIPARAM& value) override;
  void SetPlayerParam(const ZVGUID& id, const UNIPARAM& value) override;
  void RealizePlayerParam() override;

  int IsPlaying() override;
  void Play(int on) override;
  void Preview(void* parent, void* obj) override;
  void Export(void* parent, void* obj) override;
  double GetPosition(void* parent, void* location) override;
  int GetPosition(void* location) override;
  double GetPosition() override;
  void Seek(double position, MOVEMETHOD method) override;
  int IsLooping() override;
  void UseLoop(int on) override;
  void SetLoop(double start, double end) override;
  void SetMasterClock(void* module) override;
  void SetTempo(double tempo) override;
  void GetInfo(CDocInfo& info) override;
  void SetInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
               const char* text4) override;  // recorded

  int GetArrangeObjCnt() override;
  void GetArrangeObjGUID(int index, ZVGUID& type) override;
  void GetObjGUID(void* obj, ZVGUID& type) override;
  void GetPropertyGUID(void* obj, int index, ZVGUID& slot) override;
  void GetPropertyGUID(int index, ZVGUID& type) override;
  int GetPropertyCnt(void* obj) override;
  int GetPropertyCnt() override;
  const char* GetGUIDDescription(const ZVGUID& id) override;
  void* CreateArrangeObj(const ZVGUID& type) override;  // recorded
  void DestroyArrangeObj(void* obj) override;           // recorded
  void PlayArrangeObj(void* obj) override;
  void* CopyArrangeObj(void* obj) override;  // recorded
  void EmptyArrangeObj(void* obj) override;  // recorded
  long IsArrangeObjUsed(void* obj) override;
  long IsPropertyLoaded(const char* path) override;
  void* GetPropertyObj(void* obj, const ZVGUID& slot) override;
  void* GetPropertyObj(const char* path) override;
  const char* GetPropertyFilePath(void* propertyObj) override;
  void SetPropertyFilePath(void* propertyObj, const char* path) override;
  void* CreatePropertyObj(const ZVGUID& type, const char* path) override;  // recorded
  void DestroyPropertyObj(void* propertyObj) override;                     // recorded

  int GetArrangerParamCnt() override;
  void GetArrangerParamGUID(int index, ZVGUID& id) override;
  void GetArrangerParam(const ZVGUID& id, UNIPARAM& value) override;
  void SetArrangerParam(const ZVGUID& id, const UNIPARAM& value) override;  // recorded
  PARAMTYPE GetArrangerParamType(const ZVGUID& id) override;
  void RealizeArrangerParam() override;  // marks modified
  int GetObjParamCnt(void* obj) override;
  int GetObjTypeParamCnt(const ZVGUID& type) override;
  void GetObjParamGUID(void* obj, int index, ZVGUID& id) override;
  void GetObjParam(void* obj, const ZVGUID& id, UNIPARAM& value) override;
  void SetObjParam(void* obj, const ZVGUID& id, const UNIPARAM& value) override;  // recorded
  PARAMTYPE GetObjParamType(void* obj, const ZVGUID& id) override;
  void RealizeParam(void* obj) override;  // marks modified

  // Recorded, each answering the location the document answered.
  void* InsertArrangeObj(void* child, void* parent, double position, double length,
                         double offset) override;
  void* InsertArrangeObj(void* obj, int index) override;
  void RemoveArrangeObj(void* parent, void* location) override;
  void RemoveArrangeObj(void* location) override;
  void* MoveArrangeObj(void* parent, void* location, double position, double length,
                       double offset) override;
  void* MoveArrangeObj(void* location, int index) override;
  void* MoveArrangeObjToOther(void* fromParent, void* location, void* toParent, double position,
                              double length, double offset) override;
  double GetTotalLength(void* obj) override;
  // The proxy, like the document, names the top level.
  int GetChildPosCnt(void* parent) override;
  void* GetChildPos(void* parent, int index) override;
  void* GetArrangeObjAt(void* parent, void* location) override;
  void* GetArrangeObjAt(void* location) override;
  double GetLength(void* parent, void* location) override;
  double GetOffset(void* parent, void* location) override;
  long GetUsages(void* parent, void* obj, ZvHandleArray* locations) override;
  long GetArrangeObjParents(void* obj, ZvHandleArray* parents) override;

  const char* GetPropertyDescr(void* obj, const ZVGUID& slot) override;
  int GetPropertySlotCnt(void* obj) override;
  void GetPropertySlotGUID(void* obj, int index, ZVGUID& slot) override;
  void SetPropertyObj(void* obj, const ZVGUID& slot, void* propertyObj) override;  // recorded
  int GetNumPropertyObjRefs(void* propertyObj) override;
  int ArrangeObjDropable(void* obj, void* target) override;

  // Empties the document, then the undo list.
  void EmptyAll() override;
  // Keeps the undo list (the caller empties it).
  void NewDocument() override;
  // Empties the undo list, then opens.
  int OpenDocument(const char* path) override;
  // Reads the mini mix through the proxy, so every object it makes is
  // recorded; the object of its last arrange-object chunk, or null.
  void* OpenMiniMix(const char* path) override;
  int SaveDocument(const char* path, int flag) override;

 protected:
  // The pending group start, cleared as it is handed to a step.
  int GetUndoStart();

 private:
  // Builds a step of the given kind with GetUndoStart, applies it and hands
  // it to the undo list; marks modified. Answers the step while the list
  // keeps it, or null when its first Apply answered 0.
  template <class Step, class... Args>
  Step* Record(Args&&... args);
  ILoaderTarget& Target();
  // The document object for the proxy itself as a parent.
  void* Parent(void* parent);

  CDoc& m_doc;
  int m_groupPending = 0;
  int m_modified = 0;
  CUndoContext m_undo;
  CDocReader m_reader;  // for mini mixes
};

}  // namespace quillet
