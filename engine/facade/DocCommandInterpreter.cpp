/*
 * Turns the arranger's commands and the document's notifications into edits of the loaded document
 * and of the CTrack objects that keep clip lists for some tracks. Most commands act only on the
 * GUID_Selection kind, and the archive kind drives the drag, preview and context-menu state.
 * FindTrackOwner sorts each pair two ways: an owned track is changed through its CTrack's clip
 * methods, and any other track is changed straight in the document at the location FindLocation
 * returns. Copy and cut fill a clipboard of CClip objects and lower a paste origin, so that paste
 * keeps the clips' distances from one another. Notifications act only while m_reactionFlag is 1,
 * and keep the owners' clip lists matching what lies on each track.
 */
#include "arrangement/DocCommandInterpreter.h"

#include <algorithm>
#include <cmath>

#include "arrangement/MixGenerator.h"
#include "arrangement/Positions.h"
#include "arrangement/RoutineGuard.h"
#include "arrangement/Track.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace quillet;

namespace {

// Parent types whose children are clips; OnDispose and OnReload use this to pick their track
// branch.
bool IsTrackType(const ZVGUID& t) {
  return t == GUID_AudioTrack || t == GUID_HyperTrack || t == GUID_BassTrack || t == GUID_DrumTrack;
}

bool IsClipType(const ZVGUID& t) {
  return t == GUID_AudioClip || t == GUID_HyperClip || t == GUID_BassClip || t == GUID_DrumClip;
}

// Only changes to objects of these types reach the generators in OnParamChanged.
bool IsStrokeType(const ZVGUID& t) {
  return t == GUID_HyperStroke || t == GUID_BassStroke || t == GUID_DrumStroke;
}

// The generators in the order the controller asks them.
std::vector<MixGenerator*> Generators() {
  // Entries may be null. FindGenerator skips null entries and returns the first match in this
  // order.
  FacadeState& f = Facade();
  return {f.hyper.get(), f.groove.get(), f.bass.get(), f.chord.get()};
}

// An undoable edit of the controller: the holder has the proxy and the
// controller is quiet until the guard ends, on every exit.
struct ControllerEdit {
  // Members are built in declaration order, so the undoable edit starts before the controller goes
  // quiet. They are destroyed in reverse, so the quiet ends before the edit closes.
  explicit ControllerEdit(CDocCommandInterpreter* c) : quiet(c) {}
  UndoableEdit edit{true};
  ControllerQuiet quiet;
};

}  // namespace

// Linear search by address that returns the first matching record, or null when there is none.
const ArchiveClipRecord* ArchiveTrack::Find(void* clip) const {
  for (const ArchiveClipRecord& r : clips)
    if (r.clip == clip) return &r;
  return nullptr;
}

CDocCommandInterpreter::CDocCommandInterpreter(ILoaderTarget* document) : m_document(document) {}

CDocCommandInterpreter::~CDocCommandInterpreter() = default;

ILoaderTarget& CDocCommandInterpreter::Doc() {
  // Every method that reaches the document throws here when the interpreter was built with a null
  // document.
  if (!m_document) throw zvac::CZvMessageException("The controller has no document");
  return *m_document;
}

// The facade's track list is asked first, then the generators. For a generator track the
// generator's own Track() is returned, so callers treat both kinds alike.
CTrack* CDocCommandInterpreter::FindTrackOwner(void* track) {
  if (!track) return nullptr;
  FacadeState& f = Facade();
  if (f.tracks)
    if (CTrack* t = f.tracks->FindTrack(track)) return t;
  MixGenerator* g = FindGenerator(track);
  return g ? &g->Track() : nullptr;
}

MixGenerator* CDocCommandInterpreter::FindGenerator(void* track) {
  if (!track) return nullptr;
  for (MixGenerator* g : Generators())
    if (g && g->Track().GetTrackObject() == track) return g;
  return nullptr;
}

// Two-pass query: a count with a null buffer, then the fill. A count of zero or less returns null
// without the second call, and only the first usage is returned. m_scratch is shared with
// FindParent and overwritten by each call.
void* CDocCommandInterpreter::FindLocation(void* parent, void* object) {
  ILoaderTarget& doc = Doc();
  m_scratch.clear();
  if (doc.GetUsages(parent, object, nullptr) <= 0) return nullptr;
  doc.GetUsages(parent, object, &m_scratch);
  return m_scratch.empty() ? nullptr : m_scratch.front();
}

// Same two-pass pattern as FindLocation, for the object's first parent.
void* CDocCommandInterpreter::FindParent(void* object) {
  ILoaderTarget& doc = Doc();
  m_scratch.clear();
  if (doc.GetArrangeObjParents(object, nullptr) <= 0) return nullptr;
  doc.GetArrangeObjParents(object, &m_scratch);
  return m_scratch.empty() ? nullptr : m_scratch.front();
}

// The clip's placement is read from the object's first location on the track. If no location is
// found, null is passed to the document's getters.
void CDocCommandInterpreter::FillClipPlacement(void* track, void* object, CClip& clip) {
  ILoaderTarget& doc = Doc();
  void* location = FindLocation(track, object);
  clip.SetLocation(location);
  clip.SetLength(doc.GetLength(track, location));
  clip.SetPosition(doc.GetPosition(track, location));
  clip.SetOffset(doc.GetOffset(track, location));
}

// Slots are read by index from 0 up to the count. Each property is detached first, so the
// reference count checked next no longer includes this object, and it is destroyed only when that
// count reaches zero.
void CDocCommandInterpreter::ReleaseProperties(void* object) {
  ILoaderTarget& doc = Doc();
  const int n = doc.GetPropertySlotCnt(object);
  for (int i = 0; i < n; ++i) {
    ZVGUID slot{};
    doc.GetPropertySlotGUID(object, i, slot);
    void* p = doc.GetPropertyObj(object, slot);
    if (!p) continue;
    doc.SetPropertyObj(object, slot, nullptr);
    if (doc.GetNumPropertyObjRefs(p) == 0) doc.DestroyPropertyObj(p);
  }
}

// An entry matches only when both its track and its clip's arrange object match.
bool CDocCommandInterpreter::ClipboardHolds(void* track, void* object) const {
  return std::any_of(m_clipboard.begin(), m_clipboard.end(), [&](const ClipboardEntry& e) {
    return e.track == track && e.clip && e.clip->GetArrangeObj() == object;
  });
}

// Keeps the smallest position seen since the clipboard was last cleared.
void CDocCommandInterpreter::LowerPasteOrigin(double position) {
  if (m_pasteOrigin > position) m_pasteOrigin = position;
}

// Does nothing while there is no main arranger.
void CDocCommandInterpreter::SetArrangerParam(const ZVGUID& id, int32_t value) {
  if (m_mainArranger) m_mainArranger->SetParam(id, UNIPARAM::FromInt(value));
}

// ---- selection ---------------------------------------------------------------

void CDocCommandInterpreter::ClearSelection(const ZVGUID& kind) {
  (kind == GUID_Selection ? m_selection : m_archiveSelection).clear();
}

// The archive kind only records the pair. A selected pair on an owned track whose owner has no
// clip of it stays selected but leaves the paste origin as it is.
void CDocCommandInterpreter::AddToSelection(const ZVGUID& kind, const ArrangerObjectPair* pair) {
  if (!pair) return;
  if (kind != GUID_Selection) {
    m_archiveSelection.push_back(*pair);
    return;
  }
  m_selection.push_back(*pair);
  double position = 0.0;
  if (CTrack* owner = FindTrackOwner(pair->track)) {
    CClip* clip = owner->FindClip(pair->object);
    if (!clip) return;
    position = clip->GetPosition();
  } else {
    position = Doc().GetPosition(pair->track, FindLocation(pair->track, pair->object));
  }
  // Selection uses the bar-rounded position, while copy and cut lower the origin to the exact clip
  // position.
  if (m_pasteOrigin > position) m_pasteOrigin = RoundToBar(position);
}

// ---- clipboard and edits -----------------------------------------------------

void CDocCommandInterpreter::ClearClipboard() {
  ILoaderTarget& doc = Doc();
  // Entries leave one by one, so a failure keeps only those not yet gone.
  while (!m_clipboard.empty()) {
    ClipboardEntry entry = std::move(m_clipboard.back());
    m_clipboard.pop_back();
    // Only the document's arrange object is destroyed here; the CClip itself is freed with the
    // entry at the end of the iteration.
    if (entry.clip && entry.clip->GetArrangeObj())
      doc.DestroyArrangeObj(entry.clip->GetArrangeObj());
  }
  // Reset so the next copy or cut sets the origin again from its own clips.
  m_pasteOrigin = kNoPasteOrigin;
}

// The clipboard is cleared first, so pairs that yield no clip leave nothing behind. Each copy's
// position also lowers the paste origin.
void CDocCommandInterpreter::CopyObjects(const ZVGUID& kind) {
  if (kind != GUID_Selection) return;
  ClearClipboard();
  for (const ArrangerObjectPair& pair : m_selection) {
    std::unique_ptr<CClip> c;
    if (CTrack* owner = FindTrackOwner(pair.track)) {
      // A pair whose owner has no clip of the object has nothing to copy.
      CClip* source = owner->FindClip(pair.object);
      if (!source) continue;
      c = owner->CopyClip(pair.object);
      if (!c) continue;
      // The copy takes the position of the clip it came from.
      c->SetPosition(source->GetPosition());
    } else {
      c = std::make_unique<CClip>();
      // The copy is not on any track yet, so its placement is read from the original object's
      // location.
      c->SetArrangeObj(Doc().CopyArrangeObj(pair.object));
      FillClipPlacement(pair.track, pair.object, *c);
    }
    LowerPasteOrigin(c->GetPosition());
    m_clipboard.push_back({std::move(c), pair.track});
  }
}

// The whole cut is one undoable edit. On an owned track RemoveClip hands the clip over through its
// last argument, and a nonzero result or a null clip skips the pair. Unowned tracks are cut only
// when IsThreeDTrack holds.
void CDocCommandInterpreter::CutObjects(const ZVGUID& kind) {
  if (kind != GUID_Selection) return;
  ControllerEdit edit(this);
  ClearClipboard();
  for (const ArrangerObjectPair& pair : m_selection) {
    std::unique_ptr<CClip> c;
    if (CTrack* owner = FindTrackOwner(pair.track)) {
      if (!owner->FindClip(pair.object)) continue;
      if (owner->RemoveClip(pair.object, false, true, &c) != 0 || !c) continue;
    } else {
      if (!IsThreeDTrack(pair.track)) continue;
      c = std::make_unique<CClip>();
      c->SetArrangeObj(pair.object);
      FillClipPlacement(pair.track, pair.object, *c);
      // The object leaves the track but stays alive: the clipboard's clip keeps it until
      // ClearClipboard destroys it.
      Doc().RemoveArrangeObj(pair.track, c->GetLocation());
    }
    LowerPasteOrigin(c->GetPosition());
    m_clipboard.push_back({std::move(c), pair.track});
  }
  // The whole selection is cleared, including pairs that were skipped.
  m_selection.clear();
}

// Each entry lands at its distance from the paste origin plus the paste position, snapped to a
// quarter beat. Example: origin 4, clip at 6, paste at 10 gives 12 before snapping. The clipboard
// stays filled, so pasting can be repeated.
void CDocCommandInterpreter::PasteObjects(const ZVGUID& kind, double position) {
  if (kind != GUID_Selection) return;
  ControllerEdit edit(this);
  ILoaderTarget& doc = Doc();
  SetArrangerParam(GUID_MarkFollowingObjects, 1);
  for (const ClipboardEntry& entry : m_clipboard) {
    const CClip& c = *entry.clip;
    void* copy = doc.CopyArrangeObj(c.GetArrangeObj());
    const double at = SnapToQuarterBeat(c.GetPosition() - m_pasteOrigin + position);
    CTrack* owner = FindTrackOwner(entry.track);
    if (owner)
      while (CClip* there = owner->FindClipAt(at)) {
        if (owner->RemoveClip(there->GetArrangeObj(), true, true) != 0) break;
      }
    // A fresh copy is inserted each time, and the owner then loads its clip from the new location.
    void* location = doc.InsertArrangeObj(copy, entry.track, at, c.GetLength(), c.GetOffset());
    if (owner) owner->LoadClip(location);
  }
  SetArrangerParam(GUID_MarkFollowingObjects, 0);
  // Example: an origin of 4.75 becomes 4.0 for the next paste.
  m_pasteOrigin = std::trunc(m_pasteOrigin);
}

// The arranger is told before anything goes. Properties are released only for unowned objects, and
// the selection is emptied afterwards.
void CDocCommandInterpreter::DeleteObjects(const ZVGUID& kind) {
  if (kind != GUID_Selection) return;
  Guarded<int>(0, [&] {
    ControllerEdit edit(this);
    SetArrangerParam(GUID_BeforeDelete, 0);
    DeletePairs(m_selection, true);
    m_selection.clear();
    return 0;
  });
}

// The location is found before properties are released and the object is removed, because it can
// be found only while the object is still on the track. Owned tracks leave all of this to
// RemoveClip.
void CDocCommandInterpreter::DeletePairs(const std::vector<ArrangerObjectPair>& pairs,
                                         bool releaseProperties) {
  ILoaderTarget& doc = Doc();
  for (const ArrangerObjectPair& pair : pairs) {
    if (CTrack* owner = FindTrackOwner(pair.track)) {
      owner->RemoveClip(pair.object, true, true);
      continue;
    }
    void* location = FindLocation(pair.track, pair.object);
    if (releaseProperties) ReleaseProperties(pair.object);
    doc.RemoveArrangeObj(pair.track, location);
    doc.DestroyArrangeObj(pair.object);
  }
}

// The length and offset are passed on as given, to the owner or to the document.
void CDocCommandInterpreter::MoveObject(const ZVGUID& kind, const ArrangerObjectPair* pair,
                                        double position, double length, double offset) {
  if (kind != GUID_Selection || !pair) return;
  ControllerEdit edit(this);
  if (CTrack* owner = FindTrackOwner(pair->track)) {
    owner->MoveClip(pair->object, position, length, offset);
  } else {
    Doc().MoveArrangeObj(pair->track, FindLocation(pair->track, pair->object), position, length,
                         offset);
  }
}

// For an owned source: no target removes the clip, the same track moves it with -1.0 for length
// and offset, and another track needs an owned target that adopts the clip. Unowned sources are
// removed, moved or moved across tracks in the document.
void CDocCommandInterpreter::MoveRecord(const ArrangerDropRecord& r) {
  ILoaderTarget& doc = Doc();
  CTrack* from = FindTrackOwner(r.fromTrack);
  if (from) {
    if (!r.toTrack) {
      from->RemoveClip(r.object, true, true);
    } else if (r.toTrack == r.fromTrack) {
      from->MoveClip(r.object, r.position, -1.0, -1.0);
    } else {
      // A clip goes only between owned tracks: the owner keeps its list.
      CTrack* to = FindTrackOwner(r.toTrack);
      if (!to || !from->FindClip(r.object)) return;
      std::unique_ptr<CClip> c;
      if (from->RemoveClip(r.object, false, true, &c) != 0 || !c) return;
      const double length = c->GetLength(), offset = c->GetOffset();
      // AdoptClip is handed c, so the raw pointer is kept to reach the clip afterwards.
      CClip* raw = c.get();
      if (to->AdoptClip(c, r.position, length, offset, std::string()) != 0) return;
      // The clip's location is set only after adoption succeeds, from the document insertion at
      // the target.
      raw->SetLocation(doc.InsertArrangeObj(r.object, r.toTrack, r.position, length, offset));
    }
    return;
  }
  // An unowned source going to an owned track is left untouched.
  if (r.toTrack && FindTrackOwner(r.toTrack)) return;  // unowned to owned: skipped
  void* location = FindLocation(r.fromTrack, r.object);
  if (!r.toTrack) {
    // A drop with no target track deletes the object the same way DeletePairs does with properties
    // released.
    ReleaseProperties(r.object);
    doc.RemoveArrangeObj(r.fromTrack, location);
    doc.DestroyArrangeObj(r.object);
    return;
  }
  // A move keeps the length and offset read from the source location.
  const double length = doc.GetLength(r.fromTrack, location);
  const double offset = doc.GetOffset(r.fromTrack, location);
  if (r.toTrack == r.fromTrack)
    doc.MoveArrangeObj(r.fromTrack, location, r.position, length, offset);
  else
    doc.MoveArrangeObjToOther(r.fromTrack, location, r.toTrack, r.position, length, offset);
}

// Nothing happens without a target track.
void CDocCommandInterpreter::CopyRecord(const ArrangerDropRecord& r) {
  if (!r.toTrack) return;
  ILoaderTarget& doc = Doc();
  CTrack* from = FindTrackOwner(r.fromTrack);
  CTrack* to = FindTrackOwner(r.toTrack);
  // Copies go only between two owned or two unowned tracks.
  if ((from == nullptr) != (to == nullptr)) return;
  if (!from) {
    // The unowned copy takes its length and offset from the source object's location.
    void* location = FindLocation(r.fromTrack, r.object);
    const double length = doc.GetLength(r.fromTrack, location);
    const double offset = doc.GetOffset(r.fromTrack, location);
    doc.InsertArrangeObj(doc.CopyArrangeObj(r.object), r.toTrack, r.position, length, offset);
    return;
  }
  // The owned copy is inserted into the document first, and its location is stored before the
  // target owner adopts it.
  std::unique_ptr<CClip> c = from->CopyClip(r.object);
  if (!c) return;
  c->SetPosition(r.position);
  c->SetLocation(doc.InsertArrangeObj(c->GetArrangeObj(), r.toTrack, r.position, c->GetLength(),
                                      c->GetOffset()));
  // The path is read out before AdoptClip is handed c.
  const std::string path = c->GetFilePath();
  to->AdoptClip(c, r.position, c->GetLength(), c->GetOffset(), path);
}

// Moves run before copies, and both run inside one undoable edit.
void CDocCommandInterpreter::MoveAndCopyObjects(const ArrangerDropList* moved,
                                                const ArrangerDropList* copied) {
  ControllerEdit edit(this);
  if (moved)
    for (const ArrangerDropRecord& r : *moved) MoveRecord(r);
  if (copied)
    for (const ArrangerDropRecord& r : *copied) CopyRecord(r);
}

// Without a CDocProxy the value is simply set. Otherwise a new undo step begins only when the
// object, the parameter or the proxy's current step differs from the last call. Example: three
// volume changes on one track with no other step between them share one step.
void CDocCommandInterpreter::SetStripParam(void* object, const ZVGUID& param,
                                           const UNIPARAM& value) {
  auto* proxy = dynamic_cast<CDocProxy*>(&Doc());
  if (!proxy) {
    Doc().SetObjParam(object, param, value);
    return;
  }
  const bool goesOn = m_stripStep != nullptr && proxy->GetCurrentStep() == m_stripStep &&
                      m_stripObject == object && m_stripParam == param;
  if (!goesOn) proxy->BeginUndo();
  proxy->SetObjParam(object, param, value);
  m_stripObject = object;
  m_stripParam = param;
  // The step is recorded after the set, so the next call compares against the step this change
  // made.
  m_stripStep = proxy->GetCurrentStep();
}

// The five strip parameters go to SetStripParam. Every other parameter except actual mute is set
// directly.
void CDocCommandInterpreter::SetObjParam(const ZVGUID& kind, void* object, const ZVGUID* param,
                                         const UNIPARAM* value) {
  if (kind != GUID_Selection || !param || !value) return;
  Guarded<int>(0, [&] {
    const ZVGUID& id = *param;
    if (id == GUID_TrackVolume || id == GUID_TrackPanorama || id == GUID_TrackEcho ||
        id == GUID_TrackChorus || id == GUID_TrackReverb) {
      SetStripParam(object, id, *value);
      return 0;
    }
    if (*param != GUID_TrackActualMute) {
      Doc().SetObjParam(object, *param, *value);
      return 0;
    }
    // The arranger sends every track's actual mute again whenever it builds
    // its view: a value the track holds already is no edit of the song.
    UNIPARAM now;
    Doc().GetObjParam(object, *param, now);
    if (now.iValue != value->iValue) Doc().SetObjParam(object, *param, *value);
    // The owner remembers the mute even when the value did not change.
    if (CTrack* owner = FindTrackOwner(object)) owner->SetRememberedMute(value->iValue != 0);
    return 0;
  });
}

// Returns 1 when there is no clicked clip or no owner holds it, and 0 after setting. The volume is
// squared: 0.5 becomes 0.25.
int32_t CDocCommandInterpreter::ApplyClickedClipVolume(double v) {
  return Guarded<int32_t>(-1, [&] {
    if (!m_clickedClip.object) return 1;
    CTrack* owner = FindTrackOwner(m_clickedClip.track);
    if (!owner || !owner->FindClip(m_clickedClip.object)) return 1;
    ControllerQuiet quiet(this);
    Doc().SetObjParam(m_clickedClip.object, GUID_ClipVolume, UNIPARAM::FromDouble(v * v));
    return 0;
  });
}

// ---- transport -----------------------------------------------------------------

void CDocCommandInterpreter::SeekTo(double position, int32_t) {
  // The second parameter is ignored. The seek goes to the bar start, and the groove, hyper and
  // bass generators follow it; the chord generator is not told.
  Guarded<int>(0, [&] {
    OnArrangerLeftClick(nullptr);
    const double p = BarStart(position);
    Doc().Seek(p, MM_START);
    FacadeState& f = Facade();
    for (MixGenerator* g : {f.groove.get(), f.hyper.get(), f.bass.get()})
      if (g) g->SetCurrentPosition(p);
    return 0;
  });
}

// Seeks only for clips of generator tracks; clips on other owned tracks do nothing.
void CDocCommandInterpreter::SeekToClip(const ArrangerObjectPair* pair) {
  if (!pair) return;
  MixGenerator* g = FindGenerator(pair->track);
  if (!g) return;
  if (CClip* clip = g->Track().FindClip(pair->object)) SeekTo(clip->GetPosition(), 0);
}

void CDocCommandInterpreter::SetLoop(double start, double end) { Doc().SetLoop(start, end); }

// ---- notifications ---------------------------------------------------------------

void CDocCommandInterpreter::OnDispose(void* parent, const ZVGUID& parentType, void* child) {
  // A clipboard clip of the disposed object empties the whole clipboard with clear(), not
  // ClearClipboard, so no document object is destroyed. For a clip parent, the generator of the
  // clip's own track hears of the removed stroke.
  if (m_reactionFlag != 1) return;
  if (IsTrackType(parentType)) {
    // The clipboard's clips are forgotten; their objects stay with the
    // document and its undo steps.
    if (ClipboardHolds(parent, child)) {
      m_clipboard.clear();
      m_pasteOrigin = kNoPasteOrigin;
    }
    // The owner forgets its clip of the object all the same, so that its
    // list holds only what lies on the track.
    CTrack* owner = FindTrackOwner(parent);
    if (owner && owner->FindClip(child)) owner->RemoveClip(child, false, false);
  } else if (IsClipType(parentType)) {
    if (MixGenerator* g = FindGenerator(FindParent(parent))) g->StrokeRemovedHook(parent, child);
  }
}

// The owner loads a clip only when it has none for the object at that location, so a reload adds
// no duplicate.
void CDocCommandInterpreter::OnReload(void* parent, const ZVGUID& parentType, void* location) {
  if (m_reactionFlag != 1) return;
  if (IsTrackType(parentType)) {
    CTrack* owner = FindTrackOwner(parent);
    if (owner && !owner->FindClip(Doc().GetArrangeObjAt(parent, location)))
      owner->LoadClip(location);
  } else if (IsClipType(parentType)) {
    if (MixGenerator* g = FindGenerator(FindParent(parent)))
      g->StrokeInsertedHook(parent, location, true);
  }
}

// The stroke's parent clip, its location in that clip and the clip's track are found in turn, and
// the stroke is sent to the generator again as inserted, with the controller quiet.
void CDocCommandInterpreter::OnParamChanged(void* object, const ZVGUID& objectType, const ZVGUID&) {
  if (m_reactionFlag != 1 || !IsStrokeType(objectType)) return;
  void* clip = FindParent(object);
  if (!clip) return;
  void* location = FindLocation(clip, object);
  MixGenerator* g = FindGenerator(FindParent(clip));
  if (!g) return;
  ControllerQuiet quiet(this);
  g->StrokeInsertedHook(clip, location, true);
}

// A sample wave change goes only to the groove generator. For an owned clip the sound is refreshed
// from the wave slot, and the file path changes only when a sound is present; a null path becomes
// empty.
void CDocCommandInterpreter::OnPropChanged(void* object, const ZVGUID& objectType, const ZVGUID&) {
  if (m_reactionFlag != 1) return;
  ControllerQuiet quiet(this);
  ILoaderTarget& doc = Doc();
  if (objectType == GUID_SampleWave) {
    if (Facade().groove) Facade().groove->PadSoundChanged(object);
    return;
  }
  if (!IsClipType(objectType)) return;
  CTrack* owner = FindTrackOwner(FindParent(object));
  CClip* c = owner ? owner->FindClip(object) : nullptr;
  if (!c) return;
  void* sound = doc.GetPropertyObj(object, GUID_WaveClipSlot);
  c->SetSound(sound);
  if (sound) {
    const char* path = doc.GetPropertyFilePath(sound);
    c->SetFilePath(path ? path : "");
  }
}

// ---- archive drag and drop -----------------------------------------------------

void CDocCommandInterpreter::BeginArchiveDrag(const ArchiveDragRecord* record) {
  // A null record or an empty file name ends the drag. m_dragged is replaced only when the archive
  // holds the pair, so otherwise it keeps the earlier record.
  m_dropped = false;
  Write(m_flags.drop, 0);
  if (!record || record->fileName.empty()) {
    m_dragging = false;
    Write(m_flags.drag, 0);
    return;
  }
  Write(m_flags.drag, 1);
  m_dragging = true;
  m_dragWidth = record->width;
  m_dragHeight = record->height;
  m_grabX = record->grabX;
  m_grabY = record->grabY;
  m_dragPair = record->pair;
  if (const ArchiveClipRecord* r = FindArchiveClip(&record->pair)) m_dragged = *r;
}

// Ends the drag and stores the drop point for GetDropPosition.
void CDocCommandInterpreter::ArchiveDrop(int32_t x, int32_t y) {
  m_dragging = false;
  m_dropped = true;
  Write(m_flags.drag, 0);
  Write(m_flags.drop, 1);
  m_dropX = x;
  m_dropY = y;
}

void CDocCommandInterpreter::GetDropPosition(int32_t* x, int32_t* y) const {
  if (x) *x = m_dropX;
  if (y) *y = m_dropY;
}

void CDocCommandInterpreter::GetDragRectangle(int32_t& dx, int32_t& dy, int32_t& width,
                                              int32_t& height) const {
  dx = m_grabX;
  dy = m_grabY;
  width = m_dragWidth;
  height = m_dragHeight;
}

const ArchiveClipRecord* CDocCommandInterpreter::FindArchiveClip(
    const ArrangerObjectPair* pair) const {
  if (!pair) return nullptr;
  const ArchiveTrack* track = FindArchiveTrack(pair->track);
  return track ? track->Find(pair->object) : nullptr;
}

// The arranger is handed the request's address and fills its target, position and replace list.
// Example: y 100 with a drag height of 40 asks at 120. Returns 1 with no target, 2 for a generator
// track, and 0 after a clip is created on an owned track for a record that is not 3D; anything
// else goes to DropArchiveObject.
int32_t CDocCommandInterpreter::FollowDrag(int32_t x, int32_t y) {
  return Guarded<int32_t>(-1, [&]() -> int32_t {
    Write(m_flags.drop, 0);
    m_dropRequest = ArrangerDropRequest{};
    m_dropRequest.x = x;
    m_dropRequest.y = y + m_dragHeight / 2;
    if (m_mainArranger)
      m_mainArranger->SetParam(GUID_ArrangerDropRequest, UNIPARAM::FromAddress(&m_dropRequest));
    void* target = m_dropRequest.target;
    if (!target) return 1;
    if (FindGenerator(target)) return 2;
    {
      // The edit ends with this block, before DropArchiveObject runs.
      ControllerEdit edit(this);
      CTrack* owner = FindTrackOwner(target);
      if (owner && !m_dragged.is3D) {
        // Replaced pairs go without releasing their properties.
        DeletePairs(m_dropRequest.replace, false);
        const ArchiveClipRecord& d = m_dragged;
        owner->CreateClipAt(m_dropRequest.position, d.length, 0.0, d.name, d.path, d.isWave,
                            d.colour, d.leftOffset, d.rightOffset, d.leftSize, d.rightSize,
                            d.blockType);
        return 0;
      }
    }
    return DropArchiveObject();
  });
}

// The dragged record's leftOffset serves as the kind and must be 1 or -1. Anim object tracks take
// only 1 and anim back tracks only -1, and a mismatch returns 3; other track types accept either.
int32_t CDocCommandInterpreter::DropArchiveObject() {
  return Guarded<int32_t>(-1, [&]() -> int32_t {
    ILoaderTarget& doc = Doc();
    void* target = m_dropRequest.target;
    ZVGUID type{};
    doc.GetObjGUID(target, type);
    const int32_t kind = m_dragged.leftOffset;
    if (kind != 1 && kind != -1) return -1;
    if ((type == GUID_AnimObjTrack && kind != 1) || (type == GUID_AnimBackTrack && kind != -1))
      return 3;
    // The wait cursor goes on every exit.
    struct WaitCursor {
      CDocCommandInterpreter& c;
      explicit WaitCursor(CDocCommandInterpreter& c) : c(c) {
        c.SetArrangerParam(GUID_MouseCursorWait, 1);
      }
      // Guarded, so resetting the cursor cannot throw out of the destructor.
      ~WaitCursor() {
        Guarded<int>(0, [&] {
          c.SetArrangerParam(GUID_MouseCursorWait, 0);
          return 0;
        });
      }
    } wait(*this);
    return PlaceMiniMixObject(doc, target, m_dragged.path, m_dropRequest.position, m_dragged.length,
                              m_dragged.colour, m_dragged.name,
                              [&] { DeletePairs(m_dropRequest.replace, false); });
  });
}

// Returns 3 when opening fails or the object cannot be dropped there, in which case the object is
// destroyed. beforeInsert runs only after the drop check passes, so replaced pairs are deleted
// only when the insertion goes ahead.
int32_t PlaceMiniMixObject(ILoaderTarget& doc, void* track, const std::string& path,
                           double position, double length, int32_t colour, const std::string& text,
                           const std::function<void()>& beforeInsert) {
  void* object = doc.OpenMiniMix(path.c_str());
  if (!object) return 3;
  if (doc.ArrangeObjDropable(object, track) == 0) {
    doc.DestroyArrangeObj(object);
    return 3;
  }
  if (beforeInsert) beforeInsert();
  doc.InsertArrangeObj(object, track, position, length, 0.0);
  doc.SetObjParam(object, GUID_ClipColourRgb, UNIPARAM::FromInt(colour));
  doc.SetObjParam(object, GUID_ClipText, UNIPARAM::FromText(text.c_str()));
  return 0;
}

// ---- relays to the program -----------------------------------------------------

void CDocCommandInterpreter::PreviewObject(const ZVGUID& kind, const ArrangerObjectPair* pair) {
  // For the archive kind, a 3D dragged record is previewed by its path, whatever the pair. The
  // name comes from the pair, and is set only when the preview flag exists.
  if (!pair) return;
  if (kind == GUID_Selection) {
    Doc().Preview(pair->track, pair->object);
    return;
  }
  if (m_dragged.is3D) PreviewMiniMix(m_dragged.path);
  if (!m_flags.archivePreview) return;
  *m_flags.archivePreview = 1;
  const ArchiveClipRecord* r = FindArchiveClip(pair);
  m_clickedArchiveName = r ? r->name : std::string();
}

// Always returns null. In the selection only an audio clip is remembered; any other click clears
// the object, after which ApplyClickedClipVolume returns 1.
void* CDocCommandInterpreter::ContextClick(const ZVGUID& kind, const ZVGUID* type,
                                           const ArrangerObjectPair* pair) {
  if (kind == GUID_Selection) {
    if (type && pair && *type == GUID_AudioClip) {
      m_clickedClip = *pair;
      Write(m_flags.clipMenu, 1);
    } else {
      m_clickedClip.object = nullptr;
    }
    return nullptr;
  }
  Write(m_flags.otherMenu, 1);
  m_clickedArchiveName.clear();
  // An ArrangerObjectState click leaves the name empty.
  if (!type || *type != GUID_ArrangerObjectState)
    if (const ArchiveClipRecord* r = FindArchiveClip(pair)) m_clickedArchiveName = r->name;
  return nullptr;
}

void CDocCommandInterpreter::ShowQuickTipp(const ZVGUID&, int32_t x, int32_t y, int32_t,
                                           const char* text) {
  Write(m_flags.quickTip, 1);
  m_quickTipX = x;
  m_quickTipY = y;
  // A null text becomes empty.
  m_quickTipText = text ? text : "";
}

void CDocCommandInterpreter::HideQuickTipp() { Write(m_flags.quickTip, -1); }

void CDocCommandInterpreter::GetQuickTipp(int32_t* x, int32_t* y, std::string& text) const {
  if (x) *x = m_quickTipX;
  if (y) *y = m_quickTipY;
  text = m_quickTipText;
}

int32_t CDocCommandInterpreter::ShowNumber(const ZVGUID& kind, int32_t flag) {
  if (kind != GUID_Selection) return 0;
  // Only the low 8 bits are written: 0x1234 gives 0x34.
  Write(m_flags.shownNumber, flag & 0xff);
  return 1;
}

void CDocCommandInterpreter::SetNumberToShow(const ZVGUID& kind, double number) {
  if (kind == GUID_Selection) m_numberToShow = number;
}

void CDocCommandInterpreter::SetExplorerFile(const ZVGUID& kind, const char* text, int32_t,
                                             int32_t) {
  if (kind == GUID_Selection) m_explorerFile = text ? text : "";
}

// An index of -1 means the list is rebuilt from the archive selection's wave records. Each call
// returns the next name, and after the last one it returns empty and resets to -1. Example: with
// waves a and b the calls return a, b, empty, then a again.
std::string CDocCommandInterpreter::NextSelectedWave() {
  if (m_waveIndex == -1) {
    m_selectedWaves.clear();
    for (const ArrangerObjectPair& pair : m_archiveSelection)
      if (const ArchiveClipRecord* r = FindArchiveClip(&pair))
        if (r->isWave) m_selectedWaves.push_back(r->name);
    m_waveIndex = 0;
  }
  if (m_waveIndex < static_cast<int32_t>(m_selectedWaves.size()))
    return m_selectedWaves[static_cast<size_t>(m_waveIndex++)];
  m_waveIndex = -1;
  return std::string();
}

}  // namespace vandrel
