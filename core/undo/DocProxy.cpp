/*
 * Implements ILoaderTarget over a CDoc so that object, tree, parameter, slot and info changes are
 * recorded as undo steps, while queries, transport, modules and player parameters go straight to
 * the document. Direct calls use Target(), the document itself, so nothing done there is recorded.
 * Recorded calls go through Record: it builds a step with the pending group flag and the undo
 * context, and CUndoContext::RecordStep applies and keeps it. The caller then reads from the step
 * the object or location it produced. m_modified is a plain flag, separate from IsChanged, which
 * the undo list derives from its saved serial.
 */
#include "undo/DocProxy.h"

#include <memory>
#include <utility>

#include "docfile/DocSaveOpen.h"
#include "document/Doc.h"
#include "undo/UndoStep.h"

namespace quillet {

// The undo context is built over the same document the proxy forwards to, so steps act on exactly
// what the proxy's direct calls see.
CDocProxy::CDocProxy(CDoc& doc) : m_doc(doc), m_undo(doc) {}

// Delegates to the main constructor, so the copy shares only the document. Its undo list, group
// flag, modified flag, callbacks and reader all start fresh.
CDocProxy::CDocProxy(const CDocProxy& other) : CDocProxy(other.m_doc) {}

CDocProxy::~CDocProxy() = default;

// Returns the document rather than the proxy, so calls made through it bypass recording. This is
// why steps and pass-through members never record twice.
ILoaderTarget& CDocProxy::Target() { return m_doc; }

void* CDocProxy::Parent(void* parent) {
  // A caller may name the proxy itself as the top-level parent. That address is swapped for the
  // document's, and any other parent passes unchanged.
  return parent == static_cast<void*>(this) ? static_cast<void*>(&m_doc) : parent;
}

// Reading clears the flag, so only the first step recorded after BeginUndo starts a group. For
// example, BeginUndo, then SetObjParam twice, gives group starts 1 and 0, and one Undo takes back
// both.
int CDocProxy::GetUndoStart() {
  int start = m_groupPending;
  m_groupPending = 0;
  return start;
}

template <class Step, class... Args>
Step* CDocProxy::Record(Args&&... args) {
  // GetUndoStart runs before the step is applied. A step whose Apply fails still consumes the
  // pending group flag.
  auto step = std::make_unique<Step>(GetUndoStart(), m_undo, std::forward<Args>(args)...);
  Step* kept = step.get();
  // RecordStep takes ownership; when it answers 0 the step has already been destroyed. That is why
  // the raw pointer is only returned when done is 1.
  const int done = m_undo.RecordStep(std::move(step));
  // Set whether or not the step was kept.
  m_modified = 1;
  return done ? kept : nullptr;
}

// ---- undo control -------------------------------------------------------------

void CDocProxy::Undo() {
  // Marks modified even when there was nothing to undo.
  m_undo.Undo();
  m_modified = 1;
}

void CDocProxy::Redo() {
  m_undo.Redo();
  m_modified = 1;
}

// Empty also resets the saved serial to 0, so after this both IsModified and IsChanged answer 0.
void CDocProxy::EmptyUndoList() {
  m_modified = 0;
  m_undo.Empty();
}

// ---- members outside the interface --------------------------------------------

void CDocProxy::GetLoop(double& start, double& end) { m_doc.GetLoop(start, end); }
// These members are not on ILoaderTarget, so they call the CDoc directly instead of going through
// Target().
void* CDocProxy::GetMasterClock() { return m_doc.GetMasterClock(); }
void CDocProxy::TimeIs(double time) { m_doc.TimeIs(time); }
double CDocProxy::GetTempo() { return m_doc.GetTempo(); }
double CDocProxy::GetLength() { return m_doc.GetLength(); }

// ---- modules, player parameters, transport: passed through ---------------------

void* CDocProxy::AddDisplayModule(IModule* module) { return Target().AddDisplayModule(module); }
void* CDocProxy::AddEngineModule(IModule* module) { return Target().AddEngineModule(module); }
void CDocProxy::RemoveDisplayModule(void* module) { Target().RemoveDisplayModule(module); }
void CDocProxy::RemoveEngineModule(void* module) { Target().RemoveEngineModule(module); }
void CDocProxy::GetModuleGUID(void* module, ZVGUID& id) { Target().GetModuleGUID(module, id); }
void* CDocProxy::GetModule(const ZVGUID& id) { return Target().GetModule(id); }
void CDocProxy::SetModulePriority(void* module, float priority) {
  Target().SetModulePriority(module, priority);
}
int CDocProxy::GetPlayerParamCnt() { return Target().GetPlayerParamCnt(); }
void CDocProxy::GetPlayerParamGUID(int index, ZVGUID& id) {
  Target().GetPlayerParamGUID(index, id);
}
void CDocProxy::GetPlayerParam(const ZVGUID& id, UNIPARAM& value) {
  Target().GetPlayerParam(id, value);
}
void CDocProxy::SetPlayerParam(const ZVGUID& id, const UNIPARAM& value) {
  Target().SetPlayerParam(id, value);
}
void CDocProxy::RealizePlayerParam() { Target().RealizePlayerParam(); }

int CDocProxy::IsPlaying() { return Target().IsPlaying(); }
void CDocProxy::Play(int on) { Target().Play(on); }
void CDocProxy::Preview(void* parent, void* obj) { Target().Preview(parent, obj); }
void CDocProxy::Export(void* parent, void* obj) { Target().Export(parent, obj); }
double CDocProxy::GetPosition(void* parent, void* location) {
  return Target().GetPosition(parent, location);
}
int CDocProxy::GetPosition(void* location) { return Target().GetPosition(location); }
double CDocProxy::GetPosition() { return Target().GetPosition(); }
void CDocProxy::Seek(double position, MOVEMETHOD method) { Target().Seek(position, method); }
int CDocProxy::IsLooping() { return Target().IsLooping(); }
void CDocProxy::UseLoop(int on) { Target().UseLoop(on); }
void CDocProxy::SetLoop(double start, double end) { Target().SetLoop(start, end); }
void CDocProxy::SetMasterClock(void* module) { Target().SetMasterClock(module); }
void CDocProxy::SetTempo(double tempo) { Target().SetTempo(tempo); }
void CDocProxy::GetInfo(CDocInfo& info) { Target().GetInfo(info); }

void CDocProxy::SetInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
                        const char* text4) {
  // The text pointers and id go to the step's constructor. Apply and Revert then set and restore
  // the info through the document.
  Record<CSetInfoStep>(text1, text2, text3, id, text4);
}

// ---- types and objects --------------------------------------------------------

int CDocProxy::GetArrangeObjCnt() { return Target().GetArrangeObjCnt(); }
void CDocProxy::GetArrangeObjGUID(int index, ZVGUID& type) {
  Target().GetArrangeObjGUID(index, type);
}
void CDocProxy::GetObjGUID(void* obj, ZVGUID& type) { Target().GetObjGUID(obj, type); }
void CDocProxy::GetPropertyGUID(void* obj, int index, ZVGUID& slot) {
  Target().GetPropertyGUID(obj, index, slot);
}
void CDocProxy::GetPropertyGUID(int index, ZVGUID& type) { Target().GetPropertyGUID(index, type); }
int CDocProxy::GetPropertyCnt(void* obj) { return Target().GetPropertyCnt(obj); }
int CDocProxy::GetPropertyCnt() { return Target().GetPropertyCnt(); }
const char* CDocProxy::GetGUIDDescription(const ZVGUID& id) {
  return Target().GetGUIDDescription(id);
}

void* CDocProxy::CreateArrangeObj(const ZVGUID& type) {
  // The object is created by the step's Apply, not here. A failed Apply gives null and no step is
  // kept.
  auto* step = Record<CCreateArrangeObjStep>(type);
  return step ? step->GetObject() : nullptr;
}

void CDocProxy::DestroyArrangeObj(void* obj) { Record<CDestroyArrangeObjStep>(obj); }

void CDocProxy::PlayArrangeObj(void* obj) { Target().PlayArrangeObj(obj); }

void* CDocProxy::CopyArrangeObj(void* obj) {
  auto* step = Record<CCopyArrangeObjStep>(obj);
  return step ? step->GetObject() : nullptr;
}

void CDocProxy::EmptyArrangeObj(void* obj) { Record<CEmptyArrangeObjStep>(obj); }

long CDocProxy::IsArrangeObjUsed(void* obj) { return Target().IsArrangeObjUsed(obj); }
long CDocProxy::IsPropertyLoaded(const char* path) { return Target().IsPropertyLoaded(path); }
void* CDocProxy::GetPropertyObj(void* obj, const ZVGUID& slot) {
  return Target().GetPropertyObj(obj, slot);
}
void* CDocProxy::GetPropertyObj(const char* path) { return Target().GetPropertyObj(path); }
const char* CDocProxy::GetPropertyFilePath(void* propertyObj) {
  return Target().GetPropertyFilePath(propertyObj);
}
void CDocProxy::SetPropertyFilePath(void* propertyObj, const char* path) {
  Target().SetPropertyFilePath(propertyObj, path);
}

void* CDocProxy::CreatePropertyObj(const ZVGUID& type, const char* path) {
  auto* step = Record<CCreatePropertyObjStep>(type, path);
  return step ? step->GetObject() : nullptr;
}

void CDocProxy::DestroyPropertyObj(void* propertyObj) {
  // Unlike the create call, the step also receives the document interface at construction.
  Record<CDestroyPropertyObjStep>(Target(), propertyObj);
}

// ---- parameters ---------------------------------------------------------------

int CDocProxy::GetArrangerParamCnt() { return Target().GetArrangerParamCnt(); }
void CDocProxy::GetArrangerParamGUID(int index, ZVGUID& id) {
  Target().GetArrangerParamGUID(index, id);
}
void CDocProxy::GetArrangerParam(const ZVGUID& id, UNIPARAM& value) {
  Target().GetArrangerParam(id, value);
}

void CDocProxy::SetArrangerParam(const ZVGUID& id, const UNIPARAM& value) {
  // Recorded like the object parameter setter, whereas RealizeArrangerParam below is not recorded
  // and only raises the modified flag.
  Record<CSetArrangerParamStep>(Target(), id, value);
}

PARAMTYPE CDocProxy::GetArrangerParamType(const ZVGUID& id) {
  return Target().GetArrangerParamType(id);
}

void CDocProxy::RealizeArrangerParam() {
  Target().RealizeArrangerParam();
  m_modified = 1;
}

int CDocProxy::GetObjParamCnt(void* obj) { return Target().GetObjParamCnt(obj); }
int CDocProxy::GetObjTypeParamCnt(const ZVGUID& type) { return Target().GetObjTypeParamCnt(type); }
void CDocProxy::GetObjParamGUID(void* obj, int index, ZVGUID& id) {
  Target().GetObjParamGUID(obj, index, id);
}
void CDocProxy::GetObjParam(void* obj, const ZVGUID& id, UNIPARAM& value) {
  Target().GetObjParam(obj, id, value);
}

void CDocProxy::SetObjParam(void* obj, const ZVGUID& id, const UNIPARAM& value) {
  Record<CSetObjParamStep>(Target(), obj, id, value);
}

PARAMTYPE CDocProxy::GetObjParamType(void* obj, const ZVGUID& id) {
  return Target().GetObjParamType(obj, id);
}

void CDocProxy::RealizeParam(void* obj) {
  Target().RealizeParam(obj);
  m_modified = 1;
}

// ---- object tree --------------------------------------------------------------

void* CDocProxy::InsertArrangeObj(void* child, void* parent, double position, double length,
                                  double offset) {
  auto* step = Record<CInsertArrangeObjStep>(child, parent, position, length, offset);
  // Returns the location the step's Apply produced. A later undo and redo may give the location a
  // new address, which the host hears of through the location replacer.
  return step ? step->GetLocation() : nullptr;
}

void* CDocProxy::InsertArrangeObj(void* obj, int index) {
  // The index form addresses the top level and so uses the top-level step kind, which differs from
  // the parent/position form above.
  auto* step = Record<CInsertTopObjStep>(obj, index);
  return step ? step->GetLocation() : nullptr;
}

void CDocProxy::RemoveArrangeObj(void* parent, void* location) {
  Record<CRemoveArrangeObjStep>(parent, location);
}

void CDocProxy::RemoveArrangeObj(void* location) { Record<CRemoveTopObjStep>(location); }

void* CDocProxy::MoveArrangeObj(void* parent, void* location, double position, double length,
                                double offset) {
  auto* step = Record<CMoveArrangeObjStep>(parent, location, position, length, offset);
  return step ? step->GetLocation() : nullptr;
}

void* CDocProxy::MoveArrangeObj(void* location, int index) {
  auto* step = Record<CMoveTopObjStep>(location, index);
  return step ? step->GetLocation() : nullptr;
}

void* CDocProxy::MoveArrangeObjToOther(void* fromParent, void* location, void* toParent,
                                       double position, double length, double offset) {
  auto* step =
      Record<CMoveArrangeObjToOtherStep>(fromParent, location, toParent, position, length, offset);
  return step ? step->GetLocation() : nullptr;
}

double CDocProxy::GetTotalLength(void* obj) { return Target().GetTotalLength(obj); }
// Only the child-position queries map the proxy to the document through Parent; the other tree
// queries pass the parent unchanged.
int CDocProxy::GetChildPosCnt(void* parent) { return Target().GetChildPosCnt(Parent(parent)); }
void* CDocProxy::GetChildPos(void* parent, int index) {
  return Target().GetChildPos(Parent(parent), index);
}
void* CDocProxy::GetArrangeObjAt(void* parent, void* location) {
  return Target().GetArrangeObjAt(parent, location);
}
void* CDocProxy::GetArrangeObjAt(void* location) { return Target().GetArrangeObjAt(location); }
double CDocProxy::GetLength(void* parent, void* location) {
  return Target().GetLength(parent, location);
}
double CDocProxy::GetOffset(void* parent, void* location) {
  return Target().GetOffset(parent, location);
}
long CDocProxy::GetUsages(void* parent, void* obj, ZvHandleArray* locations) {
  return Target().GetUsages(parent, obj, locations);
}
long CDocProxy::GetArrangeObjParents(void* obj, ZvHandleArray* parents) {
  return Target().GetArrangeObjParents(obj, parents);
}

// ---- property slots -----------------------------------------------------------

const char* CDocProxy::GetPropertyDescr(void* obj, const ZVGUID& slot) {
  return Target().GetPropertyDescr(obj, slot);
}
int CDocProxy::GetPropertySlotCnt(void* obj) { return Target().GetPropertySlotCnt(obj); }
void CDocProxy::GetPropertySlotGUID(void* obj, int index, ZVGUID& slot) {
  Target().GetPropertySlotGUID(obj, index, slot);
}

void CDocProxy::SetPropertyObj(void* obj, const ZVGUID& slot, void* propertyObj) {
  Record<CSetPropertyObjStep>(obj, slot, propertyObj);
}

int CDocProxy::GetNumPropertyObjRefs(void* propertyObj) {
  return Target().GetNumPropertyObjRefs(propertyObj);
}
int CDocProxy::ArrangeObjDropable(void* obj, void* target) {
  return Target().ArrangeObjDropable(obj, target);
}

// ---- whole document -----------------------------------------------------------

void CDocProxy::EmptyAll() {
  // The document is emptied first. The list is then emptied too, since its steps would name
  // objects that no longer exist, and the modified flag is cleared.
  Target().EmptyAll();
  EmptyUndoList();
}

void CDocProxy::NewDocument() {
  Target().NewDocument();
  // The undo list and its saved serial are left as they are, so IsChanged may still answer 1 until
  // the caller empties the list.
  m_modified = 0;
}

int CDocProxy::OpenDocument(const char* path) {
  // Emptied before opening and whatever the result, so a failed open still loses all steps.
  m_undo.Empty();
  int result = Target().OpenDocument(path);
  // Only a result of 1 counts as loaded. The list is then empty, so MarkSaved stores serial 0 and
  // IsChanged answers 0.
  if (result == 1) {
    m_modified = 0;
    m_undo.MarkSaved();
  }
  return result;
}

void* CDocProxy::OpenMiniMix(const char* path) {
  // The loader writes into the proxy rather than the document, so each object the file creates
  // goes through Record and can be undone.
  CDocLoader loader(*this);
  // On failure, steps already recorded stay applied and m_modified may already be 1 from them.
  // Only the return value tells of the failure.
  if (!ReadDocumentFile(path, m_reader, loader)) return nullptr;
  m_modified = 1;
  return loader.GetLastArrangeObj();
}

int CDocProxy::SaveDocument(const char* path, int flag) {
  // Steps are kept across a save; only the saved position moves.
  int result = Target().SaveDocument(path, flag);
  if (result == 1) {
    m_modified = 0;
    // The current step's serial becomes the saved one, so undoing past it makes IsChanged answer 1
    // until a redo returns there.
    m_undo.MarkSaved();
  }
  return result;
}

}  // namespace quillet
