/*
 * Implements Apply and Revert for each kind of undo step. Apply makes the document change and
 * first saves whatever Revert needs, and Revert puts that state back. A step that destroys and
 * later re-creates an object, or re-inserts a placement, gets a new handle or location from the
 * document. It reports the swap through the context's ReplaceHandle and ReplaceLocation calls, so
 * other steps can update the pointers they hold, and each step's own ReplaceHandle and
 * ReplaceLocation answer those calls. The base class holds the saved parameters, property slots
 * and children, which are always saved before a destroy or empty and restored after a create.
 */
#include "undo/UndoStep.h"

#include <algorithm>
#include <climits>

#include "document/Doc.h"

namespace quillet {

// ---- saved values -------------------------------------------------------------

void CSavedValue::Set(const UNIPARAM& value, bool isText) {
  m_value = value;
  m_isText = isText;
  // A null text is kept as an empty string, so Get never hands back a null text for a text value.
  m_text = isText && value.text ? value.text : "";
}

UNIPARAM CSavedValue::Get() const {
  UNIPARAM v = m_value;
  // The text points into m_text, so it is valid only while this CSavedValue lives and until Set is
  // called again.
  if (m_isText) v.text = m_text.c_str();
  return v;
}

// ---- CDocUndoStep -------------------------------------------------------------

int CDocUndoStep::ReplaceHandle(void* oldHandle, void* newHandle, int, ILoaderTarget&) {
  // Swaps every matching handle field, then the saved children and slots. It returns 0 because a
  // step that only refers to the object does not own it.
  for (void** h : {&m_object, &m_previousObject, &m_parent, &m_sourceParent})
    if (*h == oldHandle) *h = newHandle;
  ReplaceSaved(oldHandle, newHandle);
  return 0;
}

int CDocUndoStep::ReplaceLocation(void* oldLocation, void* newLocation, int direction,
                                  ILoaderTarget&) {
  // Direction 1 checks only the before-location and direction 0 checks only the location. It
  // returns 1 when that one field matched and was replaced.
  void*& mine = direction == 1 ? m_beforeLocation : m_location;
  if (mine != oldLocation) return 0;
  mine = newLocation;
  return 1;
}

void CDocUndoStep::ReplaceSaved(void* oldHandle, void* newHandle) {
  // Both the saved children and the saved property slot objects are searched, so a later restore
  // uses the re-created object.
  for (SavedChild& c : m_children)
    if (c.child == oldHandle) c.child = newHandle;
  for (auto& [slot, prop] : m_propertyObjs)
    if (prop == oldHandle) prop = newHandle;
}

ZVGUID CDocUndoStep::TypeOf(ILoaderTarget& doc, void* obj) {
  // Zero-initialised, so if GetObjGUID fills nothing the result stays all zero.
  ZVGUID type{};
  doc.GetObjGUID(obj, type);
  return type;
}

void CDocUndoStep::SaveObjParams(ILoaderTarget& doc) {
  // Cleared first, so parameters from an earlier save do not linger.
  m_params.clear();
  for (int i = 0; i < doc.GetObjParamCnt(m_object); ++i) {
    ZVGUID id{};
    doc.GetObjParamGUID(m_object, i, id);
    PARAMTYPE type = doc.GetObjParamType(m_object, id);
    UNIPARAM value{};
    doc.GetObjParam(m_object, id, value);
    // The text flag comes from the parameter type, so text values are copied into the step rather
    // than pointing into the document.
    m_params[id].Set(value, type == PT_TEXT);
  }
}

void CDocUndoStep::RestoreObjParams(ILoaderTarget& doc) {
  // Writes back every saved parameter, then calls RealizeParam once after all of them are set.
  for (const auto& [id, value] : m_params) doc.SetObjParam(m_object, id, value.Get());
  doc.RealizeParam(m_object);
}

void CDocUndoStep::SavePropertyObjs(ILoaderTarget& doc) {
  m_propertyObjs.clear();
  for (int i = 0; i < doc.GetPropertySlotCnt(m_object); ++i) {
    ZVGUID slot{};
    doc.GetPropertySlotGUID(m_object, i, slot);
    // An empty slot is saved as null and is skipped again on restore.
    m_propertyObjs[slot] = doc.GetPropertyObj(m_object, slot);
  }
}

void CDocUndoStep::RestorePropertyObjs(ILoaderTarget& doc) {
  // Null entries are skipped, so a slot that was empty when saved is left as the new object has
  // it.
  for (const auto& [slot, prop] : m_propertyObjs)
    if (prop) doc.SetPropertyObj(m_object, slot, prop);
}

void CDocUndoStep::SaveChildren(ILoaderTarget& doc) {
  m_children.clear();
  // Each child position gives the child handle and its position, length and offset at that
  // location.
  for (int i = 0; i < doc.GetChildPosCnt(m_object); ++i) {
    void* loc = doc.GetChildPos(m_object, i);
    m_children.push_back({doc.GetArrangeObjAt(m_object, loc), doc.GetPosition(m_object, loc),
                          doc.GetLength(m_object, loc), doc.GetOffset(m_object, loc)});
  }
}

void CDocUndoStep::RestoreChildren(ILoaderTarget& doc) {
  // Each child is re-inserted with its saved placement. The locations returned here are not kept.
  for (const SavedChild& c : m_children)
    doc.InsertArrangeObj(c.child, m_object, c.position, c.length, c.offset);
}

// The create, copy and destroy steps own their object: a re-creation of it
// ends the walk at them.
static int TakeOver(void*& object, void*& previous, void* oldHandle, void* newHandle) {
  // Matches only the step's own object. The old handle goes into previous, which Apply and Revert
  // use to tell whether they are re-creating.
  if (object != oldHandle) return 0;
  previous = oldHandle;
  object = newHandle;
  return 1;
}

// ---- info ---------------------------------------------------------------------

CSetInfoStep::CSetInfoStep(int groupStart, CUndoContext& context, const char* text1,
                           const char* text2, const char* text3, const ZVGUID& id,
                           const char* text4)
    : CDocUndoStep(groupStart, context), m_newId(id) {
  // Null texts become empty strings, so Apply always passes valid pointers.
  const char* texts[4] = {text1, text2, text3, text4};
  for (int i = 0; i < 4; ++i) m_new[i] = texts[i] ? texts[i] : "";
}

int CSetInfoStep::Apply(ILoaderTarget& doc) {
  CDoc& whole = m_context.GetDocument();  // the old texts whole, whatever their length
  // GetInfoText numbers the texts from 1, so m_old[0] holds text 1.
  for (int i = 0; i < 4; ++i) m_old[i] = whole.GetInfoText(i + 1);
  m_oldId = whole.GetInfoGUID();
  // SetInfo takes the id between the third and fourth texts, as the constructor does.
  doc.SetInfo(m_new[0].c_str(), m_new[1].c_str(), m_new[2].c_str(), m_newId, m_new[3].c_str());
  return 1;
}

int CSetInfoStep::Revert(ILoaderTarget& doc) {
  // Apply re-reads the old texts on every run, so this restores the state from just before the
  // latest Apply.
  doc.SetInfo(m_old[0].c_str(), m_old[1].c_str(), m_old[2].c_str(), m_oldId, m_old[3].c_str());
  return 1;
}

// ---- arrange objects ----------------------------------------------------------

int CCreateArrangeObjStep::Apply(ILoaderTarget& doc) {
  // Every Apply makes a fresh object. On the first run m_object is null, so m_previousObject is
  // null and nothing is restored.
  void* obj = doc.CreateArrangeObj(m_type);
  m_previousObject = m_object;
  m_object = obj;
  // On redo, m_object still holds the handle that Revert destroyed. Its saved parameters and slots
  // go onto the new object, and later steps learn the new address.
  if (m_previousObject) {  // a redo after an undo
    RestoreObjParams(doc);
    RestorePropertyObjs(doc);
    m_context.ReplaceHandleForward(m_previousObject, m_object);
  }
  return 1;
}

int CCreateArrangeObjStep::Revert(ILoaderTarget& doc) {
  // Parameters and slots are saved before the destroy, while the handle still answers.
  SaveObjParams(doc);
  SavePropertyObjs(doc);
  doc.DestroyArrangeObj(m_object);
  return 1;
}

int CCreateArrangeObjStep::ReplaceHandle(void* oldHandle, void* newHandle, int, ILoaderTarget&) {
  // When this step owns the object, it takes the new handle and returns 1. Otherwise it only
  // updates its saved references.
  if (TakeOver(m_object, m_previousObject, oldHandle, newHandle)) return 1;
  ReplaceSaved(oldHandle, newHandle);
  return 0;
}

int CCopyArrangeObjStep::Apply(ILoaderTarget& doc) {
  // The first Apply lets the document make the copy. It reads the copy's type and clears m_source,
  // so every later Apply takes the create path with that type.
  if (m_source) {
    m_object = doc.CopyArrangeObj(m_source);
    if (!m_object) return 0;  // not an object of the document: nothing was copied
    m_type = TypeOf(doc, m_object);
    m_source = nullptr;
    return 1;
  }
  // On redo, the base re-creates the object with its parameters and slots, then the children saved
  // by Revert are placed under it.
  CCreateArrangeObjStep::Apply(doc);
  RestoreChildren(doc);
  return 1;
}

int CCopyArrangeObjStep::Revert(ILoaderTarget& doc) {
  // Children are saved and taken out before the base Revert saves the parameters and slots and
  // destroys the object.
  SaveChildren(doc);
  doc.EmptyArrangeObj(m_object);
  return CCreateArrangeObjStep::Revert(doc);
}

int CDestroyArrangeObjStep::Apply(ILoaderTarget& doc) {
  // The type and all saved state are read before DestroyArrangeObj, because Revert needs them to
  // rebuild the object.
  m_type = TypeOf(doc, m_object);
  SaveObjParams(doc);
  SavePropertyObjs(doc);
  SaveChildren(doc);
  m_usages.clear();
  ZvHandleArray parents;
  doc.GetArrangeObjParents(m_object, &parents);
  std::vector<void*> seen;
  for (void* parent : parents) {
    // A parent listed more than once is asked for its usages only once, since GetUsages already
    // returns every location under it.
    if (std::find(seen.begin(), seen.end(), parent) != seen.end()) continue;
    seen.push_back(parent);
    ZvHandleArray locations;
    doc.GetUsages(parent, m_object, &locations);
    for (void* loc : locations) {
      // A usage under a parent keeps its placement with index 0. A top-level usage (null parent)
      // keeps its index from GetPosition and zero placement values.
      if (parent)
        m_usages.push_back({parent, loc, 0, doc.GetPosition(parent, loc),
                            doc.GetLength(parent, loc), doc.GetOffset(parent, loc)});
      else
        m_usages.push_back({nullptr, loc, doc.GetPosition(loc), 0.0, 0.0, 0.0});
    }
  }
  // Top-level placements come back in index order, before the others.
  auto key = [](const Usage& u) { return u.parent ? INT_MAX : u.index; };
  // Example: usages [under P, top 3, top 1] become [top 1, top 3, under P]. Usages under parents
  // all share key INT_MAX, and the stable sort keeps their order.
  std::stable_sort(m_usages.begin(), m_usages.end(),
                   [&](const Usage& a, const Usage& b) { return key(a) < key(b); });
  doc.DestroyArrangeObj(m_object);
  return 1;
}

int CDestroyArrangeObjStep::Revert(ILoaderTarget& doc) {
  // Revert rebuilds the object under a new handle. It restores parameters, slots and children
  // before telling earlier steps of the handle swap.
  void* obj = doc.CreateArrangeObj(m_type);
  m_previousObject = m_object;
  m_object = obj;
  RestoreObjParams(doc);
  RestorePropertyObjs(doc);
  RestoreChildren(doc);
  m_context.ReplaceHandleBackward(m_previousObject, m_object);
  for (Usage& u : m_usages) {
    // The old location is kept so the context can swap it for the new one in earlier steps.
    void* old = u.location;
    u.location = u.parent ? doc.InsertArrangeObj(m_object, u.parent, u.position, u.length, u.offset)
                          : doc.InsertArrangeObj(m_object, u.index);
    // The step passes itself, so the context can tell which step made the new location.
    m_context.ReplaceLocationBackward(old, u.location, this);
    if (u.parent) {
      ZVGUID type = TypeOf(doc, u.parent);
      // Only placements under a parent are reported for reload. Top-level ones are not.
      m_context.NotifyReload(u.parent, type, u.location);
    }
  }
  return 1;
}

int CDestroyArrangeObjStep::ReplaceHandle(void* oldHandle, void* newHandle, int, ILoaderTarget&) {
  // Usage parents are updated first, because a TakeOver match returns before ReplaceSaved runs.
  for (Usage& u : m_usages)
    if (u.parent == oldHandle) u.parent = newHandle;
  if (TakeOver(m_object, m_previousObject, oldHandle, newHandle)) return 1;
  ReplaceSaved(oldHandle, newHandle);
  return 0;
}

int CDestroyArrangeObjStep::ReplaceLocation(void* oldLocation, void* newLocation, int,
                                            ILoaderTarget&) {
  // Only the first usage with that location is replaced, and the direction is not used.
  for (Usage& u : m_usages)
    if (u.location == oldLocation) {
      u.location = newLocation;
      return 1;
    }
  return 0;
}

int CEmptyArrangeObjStep::Apply(ILoaderTarget& doc) {
  // Children are saved before emptying. The object itself stays, so Revert only re-inserts them.
  SaveChildren(doc);
  doc.EmptyArrangeObj(m_object);
  return 1;
}

int CEmptyArrangeObjStep::Revert(ILoaderTarget& doc) {
  RestoreChildren(doc);
  return 1;
}

// ---- property objects ---------------------------------------------------------

int CCreatePropertyObjStep::Apply(ILoaderTarget& doc) {
  // Decided only on the first Apply, while m_object is still null. An empty path always counts as
  // new, and an IsPropertyLoaded result other than -1 marks the path as already loaded.
  if (!m_object) m_existed = !m_path.empty() && doc.IsPropertyLoaded(m_path.c_str()) != -1;
  void* prop = doc.CreatePropertyObj(m_type, m_path.c_str());
  m_previousObject = m_object;
  m_object = prop;
  // A redo restores parameters and forwards the handle only when this step made the object itself.
  if (m_previousObject && !m_existed) {
    RestoreObjParams(doc);
    m_context.ReplaceHandleForward(m_previousObject, m_object);
  }
  return 1;
}

int CCreatePropertyObjStep::Revert(ILoaderTarget& doc) {
  if (m_existed) return 1;  // the call found an object it did not make
  // Parameters are saved before destroying, so a redo can restore them onto the new object.
  SaveObjParams(doc);
  doc.DestroyPropertyObj(m_object);
  return 1;
}

int CCreatePropertyObjStep::ReplaceHandle(void* oldHandle, void* newHandle, int, ILoaderTarget&) {
  // No saved references need swapping here, only the step's own object.
  return TakeOver(m_object, m_previousObject, oldHandle, newHandle);
}

CDestroyPropertyObjStep::CDestroyPropertyObjStep(int groupStart, CUndoContext& context,
                                                 ILoaderTarget& doc, void* prop)
    : CDocUndoStep(groupStart, context), m_type(TypeOf(doc, prop)) {
  m_object = prop;
  const char* path = doc.GetPropertyFilePath(prop);
  m_path = path ? path : "";
}

int CDestroyPropertyObjStep::Apply(ILoaderTarget& doc) {
  // The document keeps an object that slots still hold; then there is
  // nothing to re-create at undo.
  m_destroyed =
      m_context.GetDocument().IsPropertyObj(m_object) && doc.GetNumPropertyObjRefs(m_object) <= 0;
  // The test is redone on every Apply. When it fails, the object is left alone and Revert does
  // nothing.
  if (!m_destroyed) return 1;
  SaveObjParams(doc);
  doc.DestroyPropertyObj(m_object);
  return 1;
}

int CDestroyPropertyObjStep::Revert(ILoaderTarget& doc) {
  if (!m_destroyed) return 1;
  // The object is re-created at the same path with its saved type and parameters, then earlier
  // steps are told of the new handle.
  void* prop = doc.CreatePropertyObj(m_type, m_path.c_str());
  m_previousObject = m_object;
  m_object = prop;
  RestoreObjParams(doc);
  m_context.ReplaceHandleBackward(m_previousObject, m_object);
  return 1;
}

int CDestroyPropertyObjStep::ReplaceHandle(void* oldHandle, void* newHandle, int, ILoaderTarget&) {
  return TakeOver(m_object, m_previousObject, oldHandle, newHandle);
}

// ---- parameters ---------------------------------------------------------------

CSetArrangerParamStep::CSetArrangerParamStep(int groupStart, CUndoContext& context,
                                             ILoaderTarget& doc, const ZVGUID& id,
                                             const UNIPARAM& value)
    : CDocUndoStep(groupStart, context),
      m_id(id),
      m_new(value, doc.GetArrangerParamType(id) == PT_TEXT) {}

int CSetArrangerParamStep::Apply(ILoaderTarget& doc) {
  // The old value is read on every Apply, so Revert restores the value from just before the latest
  // run.
  PARAMTYPE type = doc.GetArrangerParamType(m_id);
  UNIPARAM old{};
  doc.GetArrangerParam(m_id, old);
  m_old.Set(old, type == PT_TEXT);
  doc.SetArrangerParam(m_id, m_new.Get());
  return 1;
}

int CSetArrangerParamStep::Revert(ILoaderTarget& doc) {
  doc.SetArrangerParam(m_id, m_old.Get());
  return 1;
}

CSetObjParamStep::CSetObjParamStep(int groupStart, CUndoContext& context, ILoaderTarget& doc,
                                   void* obj, const ZVGUID& id, const UNIPARAM& value)
    : CDocUndoStep(groupStart, context),
      m_id(id),
      m_new(value, doc.GetObjParamType(obj, id) == PT_TEXT) {
  m_object = obj;
}

int CSetObjParamStep::Apply(ILoaderTarget& doc) {
  PARAMTYPE type = doc.GetObjParamType(m_object, m_id);
  UNIPARAM old{};
  doc.GetObjParam(m_object, m_id, old);
  m_old.Set(old, type == PT_TEXT);
  doc.SetObjParam(m_object, m_id, m_new.Get());
  ZVGUID objType = TypeOf(doc, m_object), param = m_id;
  // The context hears of the change in both directions, after the document holds the new value.
  m_context.NotifyParamChanged(m_object, objType, param);
  return 1;
}

int CSetObjParamStep::Revert(ILoaderTarget& doc) {
  doc.SetObjParam(m_object, m_id, m_old.Get());
  ZVGUID objType = TypeOf(doc, m_object), param = m_id;
  m_context.NotifyParamChanged(m_object, objType, param);
  return 1;
}

// ---- the object tree ----------------------------------------------------------

int CInsertTopObjStep::Apply(ILoaderTarget& doc) {
  // The old location is null on the first Apply. On a redo, later steps are told only when the
  // document returned a different location.
  void* old = m_location;
  m_location = doc.InsertArrangeObj(m_object, m_index);
  if (!m_location) return 0;  // not an object of the document
  if (old && old != m_location) m_context.ReplaceLocationForward(old, m_location, this);
  return 1;
}

int CInsertTopObjStep::Revert(ILoaderTarget& doc) {
  // m_location keeps the removed address, which the next Apply compares with.
  doc.RemoveArrangeObj(m_location);
  return 1;
}

// Insertions and removals act on their location in both directions.
static int TakeOverLocation(void*& location, void* oldLocation, void* newLocation) {
  // Direction is not used. Only a match with this step's one location is taken over.
  if (location != oldLocation) return 0;
  location = newLocation;
  return 1;
}

int CInsertTopObjStep::ReplaceLocation(void* oldLocation, void* newLocation, int, ILoaderTarget&) {
  return TakeOverLocation(m_location, oldLocation, newLocation);
}

CInsertArrangeObjStep::CInsertArrangeObjStep(int groupStart, CUndoContext& context, void* child,
                                             void* parent, double position, double length,
                                             double offset)
    : CDocUndoStep(groupStart, context), m_position(position), m_length(length), m_offset(offset) {
  m_object = child;
  m_parent = parent;
}

int CInsertArrangeObjStep::Apply(ILoaderTarget& doc) {
  void* old = m_location;
  m_location = doc.InsertArrangeObj(m_object, m_parent, m_position, m_length, m_offset);
  if (!m_location) return 0;  // refused (foreign handle or a cycle)
  // Unlike the top-level insert, the swap is reported whenever an old location exists, even when
  // it is unchanged.
  if (old) m_context.ReplaceLocationForward(old, m_location, this);
  ZVGUID type = TypeOf(doc, m_parent);
  // The parent is told to reload at the new location. Revert tells it to dispose the child
  // instead.
  m_context.NotifyReload(m_parent, type, m_location);
  return 1;
}

int CInsertArrangeObjStep::Revert(ILoaderTarget& doc) {
  doc.RemoveArrangeObj(m_parent, m_location);
  ZVGUID type = TypeOf(doc, m_parent);
  m_context.NotifyDispose(m_parent, type, m_object);
  return 1;
}

int CInsertArrangeObjStep::ReplaceLocation(void* oldLocation, void* newLocation, int,
                                           ILoaderTarget&) {
  return TakeOverLocation(m_location, oldLocation, newLocation);
}

int CRemoveTopObjStep::Apply(ILoaderTarget& doc) {
  // Index and object are read before the removal, and a null object leaves the document untouched.
  m_index = doc.GetPosition(m_location);
  m_object = doc.GetArrangeObjAt(m_location);
  if (!m_object) return 0;  // not a top-level location
  doc.RemoveArrangeObj(m_location);
  return 1;
}

int CRemoveTopObjStep::Revert(ILoaderTarget& doc) {
  void* old = m_location;
  m_location = doc.InsertArrangeObj(m_object, m_index);
  // The object is re-inserted at its saved index, and earlier steps are told only when the
  // location changed.
  if (old != m_location) m_context.ReplaceLocationBackward(old, m_location, this);
  return 1;
}

int CRemoveTopObjStep::ReplaceLocation(void* oldLocation, void* newLocation, int, ILoaderTarget&) {
  return TakeOverLocation(m_location, oldLocation, newLocation);
}

int CRemoveArrangeObjStep::Apply(ILoaderTarget& doc) {
  m_object = doc.GetArrangeObjAt(m_parent, m_location);
  // The placement is read only after the object check, so a foreign location returns before the
  // document is asked for it.
  if (!m_object) return 0;  // not a child location of the parent
  m_position = doc.GetPosition(m_parent, m_location);
  m_length = doc.GetLength(m_parent, m_location);
  m_offset = doc.GetOffset(m_parent, m_location);
  doc.RemoveArrangeObj(m_parent, m_location);
  ZVGUID type = TypeOf(doc, m_parent);
  m_context.NotifyDispose(m_parent, type, m_object);
  return 1;
}

int CRemoveArrangeObjStep::Revert(ILoaderTarget& doc) {
  void* old = m_location;
  m_location = doc.InsertArrangeObj(m_object, m_parent, m_position, m_length, m_offset);
  // The swap is always reported to earlier steps, even when the location is unchanged.
  m_context.ReplaceLocationBackward(old, m_location, this);
  m_beforeLocation = nullptr;
  ZVGUID type = TypeOf(doc, m_parent);
  m_context.NotifyReload(m_parent, type, m_location);
  return 1;
}

int CRemoveArrangeObjStep::ReplaceLocation(void* oldLocation, void* newLocation, int,
                                           ILoaderTarget&) {
  return TakeOverLocation(m_location, oldLocation, newLocation);
}

int CMoveTopObjStep::Apply(ILoaderTarget& doc) {
  // The old index is read before moving, so Revert can move the object back there.
  m_oldIndex = doc.GetPosition(m_beforeLocation);
  void* old = m_location;
  m_location = doc.MoveArrangeObj(m_beforeLocation, m_newIndex);
  if (!m_location) return 0;  // not a top-level location
  // A location that changed since this step last ran: the later steps still
  // name the old one.
  if (old && old != m_location) m_context.ReplaceLocationForward(old, m_location, this);
  return 1;
}

int CMoveTopObjStep::Revert(ILoaderTarget& doc) {
  void* old = m_beforeLocation;
  // The location after moving back becomes the before-location that the next Apply moves from.
  // Earlier steps are told when it changed.
  m_beforeLocation = doc.MoveArrangeObj(m_location, m_oldIndex);
  if (old != m_beforeLocation) m_context.ReplaceLocationBackward(old, m_beforeLocation, this);
  return 1;
}

void* CMovePlacementStep::KeepOldPlacement(ILoaderTarget& doc, void* parent) {
  // When no child sits at the location, nothing is stored, so the caller can return 0 without
  // moving.
  void* child = doc.GetArrangeObjAt(parent, m_beforeLocation);
  if (!child) return nullptr;
  m_oldPosition = doc.GetPosition(parent, m_beforeLocation);
  m_oldLength = doc.GetLength(parent, m_beforeLocation);
  m_oldOffset = doc.GetOffset(parent, m_beforeLocation);
  return child;
}

int CMoveArrangeObjStep::Apply(ILoaderTarget& doc) {
  // The old placement is kept before the move, so Revert can restore its position, length and
  // offset.
  void* child = KeepOldPlacement(doc, m_parent);
  if (!child) return 0;  // not a child location of the parent
  void* old = m_location;
  m_location =
      doc.MoveArrangeObj(m_parent, m_beforeLocation, m_newPosition, m_newLength, m_newOffset);
  if (old) m_context.ReplaceLocationForward(old, m_location, this);
  ZVGUID type = TypeOf(doc, m_parent);
  // The parent first disposes the child at its old placement, then reloads at the new location.
  m_context.NotifyDispose(m_parent, type, child);
  m_context.NotifyReload(m_parent, type, m_location);
  return 1;
}

int CMoveArrangeObjStep::Revert(ILoaderTarget& doc) {
  // The child is read at its current location before it is moved back.
  void* child = doc.GetArrangeObjAt(m_parent, m_location);
  void* old = m_beforeLocation;
  m_beforeLocation =
      doc.MoveArrangeObj(m_parent, m_location, m_oldPosition, m_oldLength, m_oldOffset);
  m_context.ReplaceLocationBackward(old, m_beforeLocation, this);
  ZVGUID type = TypeOf(doc, m_parent);
  m_context.NotifyDispose(m_parent, type, child);
  m_context.NotifyReload(m_parent, type, m_beforeLocation);
  return 1;
}

int CMoveArrangeObjToOtherStep::Apply(ILoaderTarget& doc) {
  // The old placement is read under the source parent, where the child sits before the move.
  void* child = KeepOldPlacement(doc, m_sourceParent);
  if (!child) return 0;  // not a child location of the source parent
  void* old = m_location;
  m_location = doc.MoveArrangeObjToOther(m_sourceParent, m_beforeLocation, m_parent, m_newPosition,
                                         m_newLength, m_newOffset);
  // A refusal comes after the old placement was kept, but nothing is forwarded or notified.
  if (!m_location) return 0;  // refused (a cycle, or the destination is foreign)
  if (old) m_context.ReplaceLocationForward(old, m_location, this);
  ZVGUID sourceType = TypeOf(doc, m_sourceParent), type = TypeOf(doc, m_parent);
  m_context.NotifyDispose(m_sourceParent, sourceType, child);
  m_context.NotifyReload(m_parent, type, m_location);
  return 1;
}

int CMoveArrangeObjToOtherStep::Revert(ILoaderTarget& doc) {
  void* child = doc.GetArrangeObjAt(m_parent, m_location);
  void* old = m_beforeLocation;
  m_beforeLocation = doc.MoveArrangeObjToOther(m_parent, m_location, m_sourceParent, m_oldPosition,
                                               m_oldLength, m_oldOffset);
  m_context.ReplaceLocationBackward(old, m_beforeLocation, this);
  ZVGUID sourceType = TypeOf(doc, m_sourceParent), type = TypeOf(doc, m_parent);
  // Revert mirrors Apply: the destination disposes the child and the source reloads it at its
  // restored location.
  m_context.NotifyDispose(m_parent, type, child);
  m_context.NotifyReload(m_sourceParent, sourceType, m_beforeLocation);
  return 1;
}

// ---- property slots -----------------------------------------------------------

int CSetPropertyObjStep::Apply(ILoaderTarget& doc) {
  // The slot's current object, possibly null, is saved on every Apply. Revert puts it back, so an
  // empty slot becomes empty again.
  m_previousObject = doc.GetPropertyObj(m_parent, m_slot);
  doc.SetPropertyObj(m_parent, m_slot, m_object);
  ZVGUID type = TypeOf(doc, m_parent), slot = m_slot;
  // The parent's listener hears of the slot change after each Apply and each Revert.
  m_context.NotifyPropChanged(m_parent, type, slot);
  return 1;
}

int CSetPropertyObjStep::Revert(ILoaderTarget& doc) {
  doc.SetPropertyObj(m_parent, m_slot, m_previousObject);
  ZVGUID type = TypeOf(doc, m_parent), slot = m_slot;
  m_context.NotifyPropChanged(m_parent, type, slot);
  return 1;
}

}  // namespace quillet
