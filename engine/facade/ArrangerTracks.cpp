/*
 * Keeps the song's audio tracks in a vector indexed by track number; each CTrack holds one audio
 * track object at the top level of the document reached through the holder given to Bind. Tracks
 * enter by CreateTracks and AddTrack, which make and append new objects, or by LoadTrack for
 * objects of a loaded document. Loaded tracks with an unusable number wait in a second list until
 * PlaceWaitingTracks numbers them after the rest. Bind must come first; without a document, DocOf
 * throws, and guarded routines answer -1.
 */
#include "facade/ArrangerTracks.h"

#include <unordered_set>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/ObjectParams.h"
#include "arrangement/RoutineGuard.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace quillet;

std::unique_ptr<CTrack> NewAudioTrack() {
  // An audio track whose clips are audio clips; the third identifier is the empty one.
  return std::make_unique<CTrack>(GUID_AudioTrack, GUID_AudioClip, ZVGUID{});
}

namespace {

ILoaderTarget& DocOf(DocumentHolder* holder) {
  // Throws for a null holder and for a holder without a document.
  if (!holder || !holder->Get()) throw zvac::CZvMessageException("The track set has no document");
  return *holder->Get();
}

}  // namespace

CArrangerTracks::~CArrangerTracks() {
  Guarded<int>(0, [&] {
    // The engine stops writing the levels before they go.
    if (m_holder && m_holder->Get())
      m_holder->Get()->SetArrangerParam(GUID_MasterLevelAddress, UNIPARAM::FromAddress(nullptr));
    return 0;
  });
  // With destroy set, the track objects and clips also leave the document; the guard above keeps a
  // failure there from skipping this.
  RemoveAll(true);
}

void CArrangerTracks::Bind(DocumentHolder* holder) {
  m_holder = holder;
  ILoaderTarget& doc = DocOf(holder);
  float* block = nullptr;
  // The engine is given the address of a local pointer and writes its equaliser block address into
  // it. The level array belongs to this object, which is why the destructor withdraws its address.
  doc.SetArrangerParam(GUID_MasterEqAddress, UNIPARAM::FromAddress(&block));
  m_masterEq = block;
  doc.SetArrangerParam(GUID_MasterLevelAddress, UNIPARAM::FromAddress(m_masterLevels.data()));
}

int32_t CArrangerTracks::CreateTracks(int32_t n) {
  return Guarded<int32_t>(-1, [&] {
    ILoaderTarget& doc = DocOf(m_holder);
    for (int32_t i = 0; i < n; ++i) {
      std::unique_ptr<CTrack> track = NewAudioTrack();
      void* object = doc.CreateArrangeObj(GUID_AudioTrack);
      track->SetTrackObject(object);
      // The numbers written are 0 to n - 1 whatever tracks exist already. The loop stops at the
      // first failing AddTrack, and the tracks added before it stay.
      doc.SetObjParam(object, GUID_TopLevelIndex, UNIPARAM::FromInt(i));
      if (AddTrack(std::move(track)) != 0) return -1;
    }
    return 0;
  });
}

int32_t CArrangerTracks::AddTrack(std::unique_ptr<CTrack> track) {
  if (!track) return -1;
  CTrack& added = *track;
  // The track joins the array before the document step, so a failed insert still leaves it owned
  // here; added stays valid because only the pointer moves.
  m_tracks.push_back(std::move(track));
  return Guarded<int32_t>(-1, [&] {
    ILoaderTarget& doc = DocOf(m_holder);
    added.SetTopLevelLocation(doc.InsertArrangeObj(added.GetTrackObject(), -1));
    doc.SetObjParam(added.GetTrackObject(), GUID_TrackVU, UNIPARAM::FromAddress(added.LevelCell()));
    return 0;
  });
}

void CArrangerTracks::Store(int32_t number, std::unique_ptr<CTrack> track) {
  const auto at = static_cast<size_t>(number);
  // Grows with null slots: number 5 in an array of 2 gives size 6, with 2 to 4 null. Callers pass
  // only numbers of 0 or more.
  if (m_tracks.size() <= at) m_tracks.resize(at + 1);
  m_tracks[at] = std::move(track);
}

int32_t CArrangerTracks::LoadTrack(void* location) {
  return Guarded<int32_t>(-1, [&] {
    ILoaderTarget& doc = DocOf(m_holder);
    std::unique_ptr<CTrack> track = NewAudioTrack();
    try {
      track->Bind(location);
    } catch (...) {
      // Forgetting the object keeps the track's destruction from removing it from the document.
      track->Forget();  // the track stays in the song
      throw;
    }
    void* object = track->GetTrackObject();
    doc.SetObjParam(object, GUID_TrackVU, UNIPARAM::FromAddress(track->LevelCell()));
    const int32_t n = IntParam(doc, object, GUID_TopLevelIndex, -1);
    if (n < 0 || n > kLastTrackNumber ||
        (static_cast<size_t>(n) < m_tracks.size() && m_tracks[static_cast<size_t>(n)])) {
      m_waiting.push_back(std::move(track));
    } else {
      Store(n, std::move(track));
    }
    return 0;
  });
}

void CArrangerTracks::PlaceWaitingTracks() {
  std::vector<std::unique_ptr<CTrack>> waiting = std::move(m_waiting);
  // A moved-from vector's contents are unspecified; clearing makes the waiting list surely empty.
  m_waiting.clear();
  for (auto& track : waiting) {
    // Each stored track raises the size by one: size 4 with two waiting gives them 4 and 5.
    const auto number = static_cast<int32_t>(m_tracks.size());
    void* object = track->GetTrackObject();
    Store(number, std::move(track));
    // Written under a guard per track, so one failure neither stops the rest nor unstores this
    // track.
    Guarded<int>(0, [&] {
      DocOf(m_holder).SetObjParam(object, GUID_TopLevelIndex, UNIPARAM::FromInt(number));
      return 0;
    });
  }
}

CTrack* CArrangerTracks::FindTrack(void* trackObject) const {
  if (!trackObject) return nullptr;
  for (const auto& track : m_tracks)
    if (track && track->GetTrackObject() == trackObject) return track.get();
  return nullptr;
}

CTrack* CArrangerTracks::TrackAt(int32_t number) const {
  if (number < 0 || static_cast<size_t>(number) >= m_tracks.size()) return nullptr;
  return m_tracks[static_cast<size_t>(number)].get();
}

void CArrangerTracks::RemoveAll(bool destroy) {
  // Every track's clips go before the first track does: a display module
  // moves the rows below a removed track, and rows without clips move cheaply.
  for (auto* list : {&m_tracks, &m_waiting})
    for (auto& track : *list)
      if (track) track->RemoveAllClips(destroy);
  for (auto* list : {&m_tracks, &m_waiting}) {
    for (auto& track : *list) {
      if (!track) continue;
      // Without destroy, the track forgets its object before deletion, so the object stays in the
      // document.
      if (!destroy) track->Forget();
      track.reset();
    }
    list->clear();
  }
}

void CArrangerTracks::ClearClips(bool destroy) {
  for (const auto& track : m_tracks)
    if (track) track->RemoveAllClips(destroy);
}

void CArrangerTracks::SetMuteAll(bool on) {
  for (const auto& track : m_tracks)
    if (track) track->SetMute(on ? 1 : (track->GetRememberedMute() ? 1 : 0));
}

void CArrangerTracks::SetController(CDocCommandInterpreter* controller) {
  for (const auto& track : m_tracks)
    if (track) track->SetController(controller);
}

int32_t CArrangerTracks::RefreshPaths() {
  return Guarded<int32_t>(-1, [&] {
    std::vector<int32_t> skip;
    for (const auto& track : m_tracks)
      if (track && track->RefreshBlockTypePaths(skip)) break;
    return 0;
  });
}

void CArrangerTracks::CollectImports() {
  m_imports.clear();
  // The seen set spans all tracks, so a sample name is listed once.
  std::unordered_set<std::string> seen;
  for (const auto& track : m_tracks)
    if (track) track->CollectUnloadedSampleNames(m_imports, seen);
}

bool CArrangerTracks::NextImport(std::string& name) {
  // -1 means no walk is running. Example with the names a and b: a, b, then false, and the next
  // call collects afresh.
  if (m_importCursor == -1) {
    CollectImports();
    m_importCursor = 0;
  }
  if (static_cast<size_t>(m_importCursor) < m_imports.size()) {
    name = m_imports[static_cast<size_t>(m_importCursor++)];
    return true;
  }
  m_importCursor = -1;
  name.clear();
  return false;
}

}  // namespace vandrel
