/*
 * CTrack mirrors one track of the arrangement document: it owns CClip objects that wrap the
 * document's clip objects, sorts them by position on demand (m_sorted), and keeps a current and a
 * last clip that Forgets clears before a clip is freed. Document access goes through the static
 * holder, and Doc throws when there is no document, so many operations run inside Guarded and
 * answer a failure value instead of throwing. Creating, adopting, loading, moving and removing
 * clips keep the document and the list in step, and the later helpers rename or re-path the clips'
 * sounds.
 */
#include "arrangement/Track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/ObjectParams.h"
#include "arrangement/Positions.h"
#include "arrangement/RoutineGuard.h"
#include "arrangement/SamplePaths.h"
#include "arrangement/SongTempo.h"
#include "interfaces/ZvGuids.h"
#include "zvac/ZvException.h"

namespace vandrel {

using namespace quillet;

// Shared by every track; while the holder is null the destructor does nothing and Doc throws.
DocumentHolder* CTrack::s_holder = nullptr;
IModulePlayer* CTrack::s_enginePlayer = nullptr;

namespace {

// Bytes of 44100 Hz 16-bit stereo.
constexpr double kBytesPerSecond = 176400.0;

// The bytes a clip of that many beats holds at the master beat rate, cut to
// an integer; 0 when that is no number an int32_t holds.
int32_t DataSize(double length) {
  // Seconds per beat times beats gives seconds: at 120 beats per minute a 4-beat clip holds 0.5 *
  // 4 * 176400 = 352800 bytes.
  const double bytes = 60.0 / SongBeatRate() * length * kBytesPerSecond;
  // The bounds lie one past the int32_t range, so 2147483647.5 still cuts to the maximum, while
  // NaN, infinities (as from a zero beat rate) and larger values give 0.
  if (!std::isfinite(bytes) || bytes >= std::numeric_limits<int32_t>::max() + 1.0 ||
      bytes <= std::numeric_limits<int32_t>::min() - 1.0)
    return 0;
  return static_cast<int32_t>(bytes);
}

}  // namespace

CTrack::CTrack(const ZVGUID& trackType, const ZVGUID& clipType, const ZVGUID& strokeType)
    : m_clipType(clipType), m_strokeType(strokeType), m_trackType(trackType) {}

CTrack::~CTrack() {
  // Without a document the clips and the track object are left as they are, since every step below
  // needs Doc.
  if (!s_holder || !s_holder->Get()) return;
  // The clips leave before the track object, which is removed only when both it and its top-level
  // location are known.
  RemoveAllClips(true);
  Guarded<int>(0, [&] {
    if (m_topLevelLocation && m_trackObject) {
      ILoaderTarget& doc = Doc();
      doc.RemoveArrangeObj(m_topLevelLocation);
      doc.DestroyArrangeObj(m_trackObject);
    }
    return 0;
  });
}

// Every document access passes through here; the zvac exception it throws is reported by Guarded
// where a caller guards.
ILoaderTarget& CTrack::Doc() {
  if (!s_holder || !s_holder->Get()) throw zvac::CZvMessageException("The song has no document");
  return *s_holder->Get();
}

// Called before a CClip is freed, so that the current and last pointers do not keep the freed
// clip.
void CTrack::Forgets(const CClip* clip) {
  if (m_currentClip == clip) m_currentClip = nullptr;
  if (m_lastClip == clip) m_lastClip = nullptr;
}

// Drops the CClip objects without touching the document and leaves the track unbound; an empty
// list counts as sorted.
void CTrack::Forget() {
  m_clips.clear();
  m_currentClip = m_lastClip = nullptr;
  m_trackObject = m_topLevelLocation = nullptr;
  m_sorted = true;
}

CClip* CTrack::CreateClipAt(double position, double length, double offset, const std::string& name,
                            const std::string& path, bool isWave, int32_t colour,
                            int32_t leftOffset, int32_t rightOffset, int32_t leftSize,
                            int32_t rightSize, int32_t blockType) {
  // Answers null when any step throws; Guarded reports the throw.
  return Guarded<CClip*>(nullptr, [&]() -> CClip* {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    // Audio clips may share a position, so only other clip types reuse a clip there; the test is
    // exact equality with m_currentPosition, not the search tolerance.
    if (m_clipType != GUID_AudioClip && m_currentPosition == position) {
      // Generators keep one clip per position.
      if (m_currentClip) return m_currentClip;
      if (CClip* there = FindClipAt(m_currentPosition)) {
        m_currentClip = m_lastClip = there;
        return there;
      }
    }
    // The previous current, last and position are kept so that the catch below can put them back.
    CClip* const current = m_currentClip;
    CClip* const last = m_lastClip;
    const double currentPosition = m_currentPosition;
    auto clip = std::make_unique<CClip>();
    // The new clip is made current before it is finished; a failure undoes this.
    m_currentClip = m_lastClip = clip.get();
    try {
      clip->SetClipType(m_clipType);
      clip->SetStrokeType(m_strokeType);
      clip->SetOffset(offset);
      // Audio clips snap to the quarter-beat grid (5.37 becomes 5.25), other clips to their bar
      // start (5.37 becomes 4.0).
      const double at =
          m_clipType == GUID_AudioClip ? SnapToQuarterBeat(position) : BarStart(position);
      clip->SetPosition(at);
      m_currentPosition = at;
      clip->SetLength(length);
      clip->SetArrangeObj(doc.CreateArrangeObj(m_clipType));
      // A wave clip with an empty path gets no sound; any other clip gets its sound through
      // SetPxdSound with a data size from its length, and its name becomes the clip text.
      if (isWave) {
        if (!path.empty()) clip->SetWaveSound(doc, path, name.c_str(), blockType);
      } else {
        clip->SetPxdSound(doc, path, name, leftOffset, rightOffset, leftSize, rightSize, length,
                          DataSize(length), blockType);
        doc.SetObjParam(clip->GetArrangeObj(), GUID_ClipText, UNIPARAM::FromText(name.c_str()));
      }
      // An explicit colour wins over the track's clip colour; -1 in both leaves the clip's colour
      // untouched.
      if (colour != -1) {
        clip->SetColour(doc, colour);
      } else if (m_clipColour != -1) {
        clip->SetColour(doc, m_clipColour);
      }
      // Insertion into the track object is the last step, so a throw before it leaves nothing in
      // the track to remove.
      clip->SetLocation(
          doc.InsertArrangeObj(clip->GetArrangeObj(), m_trackObject, at, length, 0.0));
    } catch (...) {
      // The half-made clip leaves the song again.
      m_currentClip = current;
      m_lastClip = last;
      m_currentPosition = currentPosition;
      // Only a created document object needs undoing; a throw while releasing it is reported, not
      // passed on, so the first exception is the one rethrown.
      if (void* object = clip->GetArrangeObj()) {
        Guarded<int>(0, [&] {
          clip->ReleaseSound(doc);
          doc.DestroyArrangeObj(object);
          return 0;
        });
      }
      throw;
    }
    // Pushed at the end, so the list is marked unsorted for the next FindClipAt.
    m_clips.push_back(std::move(clip));
    m_sorted = false;
    return m_clips.back().get();
  });
}

int32_t CTrack::AdoptClip(std::unique_ptr<CClip>& clip, double position, double length,
                          double offset, const std::string& name) {
  if (!clip) return -1;
  // A clip with no document object stays with the caller, and a new wave clip without sound is
  // made at position in its place; 0 when that succeeds.
  if (!clip->GetArrangeObj())
    return CreateClipAt(position, length, offset, name, std::string(), true, -1, 0, 0, 0, 0, -1)
               ? 0
               : -1;
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    clip->SetPosition(position);
    // A clip with no file path takes name as the path of a wave sound.
    if (clip->GetFilePath().empty() && !name.empty()) clip->SetWaveSound(doc, name, nullptr, -1);
    // After the push the caller's pointer is empty and the track owns the clip.
    m_currentClip = m_lastClip = clip.get();
    m_clips.push_back(std::move(clip));
    m_sorted = false;
    return 0;
  });
}

CClip* CTrack::LoadClip(void* location) {
  return Guarded<CClip*>(nullptr, [&]() -> CClip* {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    const double position = doc.GetPosition(m_trackObject, location);
    // Clips past kLastLoadedPosition are not loaded; Bind takes the null answer as a child to
    // skip.
    if (position > kLastLoadedPosition) return nullptr;
    void* object = doc.GetArrangeObjAt(m_trackObject, location);
    if (!object) return nullptr;
    auto clip = std::make_unique<CClip>();
    clip->SetClipType(m_clipType);
    clip->SetStrokeType(m_strokeType);
    clip->SetArrangeObj(object);
    clip->SetLocation(location);
    clip->SetLength(doc.GetLength(m_trackObject, location));
    clip->SetOffset(doc.GetOffset(m_trackObject, location));
    clip->SetPosition(position);
    clip->SetSound(doc.GetPropertyObj(object, GUID_WaveClipSlot));
    ReadClipNames(*clip);
    CClip* raw = clip.get();
    m_clips.push_back(std::move(clip));
    m_sorted = false;
    // A loaded clip becomes current only when it lies exactly at the current position.
    if (position == m_currentPosition) m_currentClip = m_lastClip = raw;
    return raw;
  });
}

void CTrack::Bind(void* topLevelLocation) {
  // Bind is not guarded: Doc, GetArrangeObjAt or LoadStrokes may throw to the caller, while a
  // failing LoadClip only skips that child.
  ControllerQuiet quiet(m_controller);
  ILoaderTarget& doc = Doc();
  m_topLevelLocation = topLevelLocation;
  m_trackObject = doc.GetArrangeObjAt(topLevelLocation);
  m_defaultSound.object = nullptr;
  const int count = doc.GetChildPosCnt(m_trackObject);
  // The list grows by the child count in one step; a negative count reserves nothing and the loop
  // does not run.
  m_clips.reserve(m_clips.size() + static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    if (CClip* clip = LoadClip(doc.GetChildPos(m_trackObject, i)))
      clip->LoadStrokes(doc, StrokeRowCount());
  SortClips();
}

void CTrack::ExportClip(const std::string&, double) {}

int32_t CTrack::RemoveClip(void* clipObject, bool destroy, bool removeFromTrack,
                           std::unique_ptr<CClip>* taken) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    const auto it = std::find_if(m_clips.begin(), m_clips.end(),
                                 [&](const auto& c) { return c->GetArrangeObj() == clipObject; });
    // 1 when the clip is not on this track, 0 when it is removed, -1 on a document failure.
    if (it == m_clips.end()) return 1;
    CClip& clip = **it;
    if (m_currentClip == &clip) m_currentClip = nullptr;
    if (destroy) {
      clip.ClearStrokes(doc);
      // The sound that is the default sound is kept, so that it can go on serving new clips.
      if (!m_defaultSound.object || clip.GetSound() != m_defaultSound.object)
        clip.ReleaseSound(doc);
    }
    // Leaving the track and being destroyed are separate, so a clip can leave the track yet live
    // on through taken.
    if (removeFromTrack) doc.RemoveArrangeObj(m_trackObject, clip.GetLocation());
    if (destroy) doc.DestroyArrangeObj(clip.GetArrangeObj());
    std::unique_ptr<CClip> owned = std::move(*it);
    m_clips.erase(it);
    Forgets(owned.get());
    // With destroy set the CClip is freed even when taken was given.
    if (!destroy && taken) *taken = std::move(owned);
    return 0;
  });
}

int32_t CTrack::MoveClip(void* clipObject, double position, double length, double offset) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    const auto it = std::find_if(m_clips.begin(), m_clips.end(),
                                 [&](const auto& c) { return c->GetArrangeObj() == clipObject; });
    if (it == m_clips.end()) return 1;
    CClip& clip = **it;
    // -1 keeps the clip's own length or offset.
    const double newLength = length != -1.0 ? length : clip.GetLength();
    const double newOffset = offset != -1.0 ? offset : clip.GetOffset();
    // The document answers the location of the moved object, which replaces the stored one.
    void* location =
        Doc().MoveArrangeObj(m_trackObject, clip.GetLocation(), position, newLength, newOffset);
    clip.SetLength(newLength);
    clip.SetOffset(newOffset);
    clip.SetPosition(position);
    clip.SetLocation(location);
    // The moved clip goes to the end of the list and becomes current and last; the list is sorted
    // again at the next search.
    std::unique_ptr<CClip> moved = std::move(*it);
    m_clips.erase(it);
    m_currentClip = m_lastClip = moved.get();
    m_clips.push_back(std::move(moved));
    m_sorted = false;
    return 0;
  });
}

std::unique_ptr<CClip> CTrack::CopyClip(void* clipObject) {
  return Guarded<std::unique_ptr<CClip>>(nullptr, [&]() -> std::unique_ptr<CClip> {
    ControllerQuiet quiet(m_controller);
    CClip* source = FindClip(clipObject);
    if (!source) return nullptr;
    ILoaderTarget& doc = Doc();
    // The copy starts from CClip's copy constructor; its strokes are dropped and then loaded from
    // a copied document object, and the copy joins no track.
    auto copy = std::make_unique<CClip>(*source);
    copy->FreeStrokes();
    copy->SetArrangeObj(doc.CopyArrangeObj(source->GetArrangeObj()));
    copy->LoadStrokes(doc, StrokeRowCount());
    return copy;
  });
}

int32_t CTrack::RemoveAllClips(bool destroy) {
  return Guarded<int32_t>(-1, [&] {
    ControllerQuiet quiet(m_controller);
    ILoaderTarget& doc = Doc();
    // Front to back, each clip leaving the list once it is gone: the list is
    // turned round so that each one leaves from its end rather than its start
    // (which moved every clip behind it), and turned back should a step fail.
    std::reverse(m_clips.begin(), m_clips.end());
    try {
      while (!m_clips.empty()) {
        CClip& clip = *m_clips.back();
        // Every clip's sound is released with or without destroy; strokes and document objects go
        // only with destroy.
        clip.ReleaseSound(doc);
        if (destroy) clip.ClearStrokes(doc);
        doc.RemoveArrangeObj(m_trackObject, clip.GetLocation());
        if (destroy) doc.DestroyArrangeObj(clip.GetArrangeObj());
        Forgets(&clip);
        m_clips.pop_back();
      }
    } catch (...) {
      std::reverse(m_clips.begin(), m_clips.end());
      throw;
    }
    m_currentClip = nullptr;
    m_sorted = true;
    return 0;
  });
}

CClip* CTrack::FindClipAt(double position) {
  // Sorting first makes the search answer the earliest clip within kClipSearchTolerance when
  // several lie near position.
  if (!m_sorted) SortClips();
  for (const auto& clip : m_clips)
    if (std::fabs(clip->GetPosition() - position) < kClipSearchTolerance) return clip.get();
  return nullptr;
}

CClip* CTrack::FindClip(void* clipObject) {
  for (const auto& clip : m_clips)
    if (clip->GetArrangeObj() == clipObject) return clip.get();
  return nullptr;
}

void CTrack::SortClips() {
  // std::sort is not stable, so clips at equal positions may change their order.
  std::sort(m_clips.begin(), m_clips.end(),
            [](const auto& a, const auto& b) { return a->GetPosition() < b->GetPosition(); });
  m_sorted = true;
}

// ---- mixer values ------------------------------------------------------------

void CTrack::SetParam(const ZVGUID& id, double value) {
  // The setters and getters share m_scratch, so GetParam answers whatever the last call left in it
  // until the document writes a value.
  m_scratch = UNIPARAM::FromDouble(value);
  Doc().SetObjParam(m_trackObject, id, m_scratch);
}

double CTrack::GetParam(const ZVGUID& id) {
  Doc().GetObjParam(m_trackObject, id, m_scratch);
  return m_scratch.dValue;
}

void CTrack::SetVolume(double value) { SetParam(GUID_TrackVolume, value); }
void CTrack::SetPanorama(double value) { SetParam(GUID_TrackPanorama, value); }
void CTrack::SetChorus(double value) { SetParam(GUID_TrackChorus, value); }
void CTrack::SetEcho(double value) { SetParam(GUID_TrackEcho, value); }
void CTrack::SetReverb(double value) { SetParam(GUID_TrackReverb, value); }
void CTrack::SetMute(int32_t on) {
  // The mute is written as an integer to the actual-mute parameter, not as a double.
  m_scratch = UNIPARAM::FromInt(on);
  Doc().SetObjParam(m_trackObject, GUID_TrackActualMute, m_scratch);
}
double CTrack::GetVolume() { return GetParam(GUID_TrackVolume); }
double CTrack::GetPanorama() { return GetParam(GUID_TrackPanorama); }
double CTrack::GetChorus() { return GetParam(GUID_TrackChorus); }
double CTrack::GetEcho() { return GetParam(GUID_TrackEcho); }
double CTrack::GetReverb() { return GetParam(GUID_TrackReverb); }

// ---- sample maintenance ------------------------------------------------------

void CTrack::RenameClips(const std::string& oldName, const std::string& newName) {
  ILoaderTarget& doc = Doc();
  for (const auto& clip : m_clips) {
    void* object = clip->GetArrangeObj();
    // Clip texts match without letter case, so oldName "Kick" also renames a clip text "KICK".
    if (EqualNoCase(TextParam(doc, object, GUID_ClipText), oldName))
      doc.SetObjParam(object, GUID_ClipText, UNIPARAM::FromText(newName.c_str()));
  }
}

void CTrack::SetClipFilePathByText(const std::string& name, const std::string& path) {
  ILoaderTarget& doc = Doc();
  for (const auto& clip : m_clips) {
    // Only clips that have a sound and a matching clip text get the new path.
    if (!clip->GetSound() ||
        !EqualNoCase(TextParam(doc, clip->GetArrangeObj(), GUID_ClipText), name))
      continue;
    doc.SetPropertyFilePath(clip->GetSound(), path.c_str());
    // A wave's clip names its sound by the sound's path.
    if (DoubleParam(doc, clip->GetSound(), GUID_PxdLoad, 0.0) == 0.0) clip->SetFilePath(path);
  }
}

bool CTrack::ReplaceSoundFilePath(const std::string& oldPath, const std::string& newPath) {
  ILoaderTarget& doc = Doc();
  for (const auto& clip : m_clips) {
    void* sound = clip->GetSound();
    // Only sounds whose load value is zero are matched, on an exact path with case; the first
    // match is re-pathed and ends the search.
    if (!sound || DoubleParam(doc, sound, GUID_PxdLoad, 0.0) != 0.0) continue;
    const char* path = doc.GetPropertyFilePath(sound);
    if (!path || oldPath != path) continue;
    doc.SetPropertyFilePath(sound, newPath.c_str());
    clip->SetFilePath(newPath);
    return true;
  }
  return false;
}

void CTrack::RemoveClipsOfSample(const std::string& name) {
  // The objects are gathered first because RemoveClip erases from m_clips, which would upset a
  // loop over that list.
  std::vector<void*> objects;
  for (const auto& clip : m_clips)
    if (!clip->GetSampleName().empty() && EqualNoCase(clip->GetSampleName(), name))
      objects.push_back(clip->GetArrangeObj());
  for (void* object : objects) RemoveClip(object, true, true);
}

void CTrack::CollectUnloadedSampleNames(std::vector<std::string>& list,
                                        std::unordered_set<std::string>& seen) const {
  ILoaderTarget& doc = Doc();
  for (const auto& clip : m_clips) {
    // Only sounds whose load value is zero are listed, and seen keeps each clip text once across
    // calls, so several tracks can fill one list.
    if (!clip->GetSound() || DoubleParam(doc, clip->GetSound(), GUID_PxdLoad, 0.0) != 0.0) continue;
    std::string name = TextParam(doc, clip->GetArrangeObj(), GUID_ClipText);
    if (seen.insert(name).second) list.push_back(std::move(name));
  }
}

bool CTrack::RefreshBlockTypePaths(std::vector<int32_t>& skipTypes) {
  ILoaderTarget& doc = Doc();
  for (const auto& clip : m_clips) {
    void* sound = clip->GetSound();
    if (!sound) continue;
    const int32_t blockType = IntParam(doc, sound, GUID_PxdPathType, -1);
    // Block types listed in skipTypes are passed over.
    if (std::find(skipTypes.begin(), skipTypes.end(), blockType) != skipTypes.end()) continue;
    const std::string* folder = BlockTypeFolder(blockType);
    // A clip is re-pathed only when its block type has a folder and that folder differs from the
    // one stored in its sound.
    if (folder && TextParam(doc, sound, GUID_PxdPathVariable) != *folder)
      UpdateClipPath(sound, *clip, blockType);
  }
  return false;
}

void CTrack::UpdateClipPath(void* sound, CClip& clip, int32_t blockType) {
  const std::string* folder = BlockTypeFolder(blockType);
  if (!folder) return;
  ILoaderTarget& doc = Doc();
  const std::string constant = TextParam(doc, sound, GUID_PxdPathConstant);
  // A sound with a nonzero load value keeps its object and gets the new folder, full file name and
  // load value 1.0 written into it.
  if (DoubleParam(doc, sound, GUID_PxdLoad, 0.0) != 0.0) {
    doc.SetObjParam(sound, GUID_PxdPathVariable, UNIPARAM::FromText(folder->c_str()));
    const std::optional<std::string> full = FolderForBlockType(blockType, constant);
    if (!full) {
      // The stored name would leave the folder: the clip stays, silent.
      clip.ReleaseSound(doc);
      zvac::ZvSendReport(zvac::zvReportCheck, "Vandrel",
                         ("The sample path \"" + constant + "\" leaves its folder").c_str());
      return;
    }
    doc.SetObjParam(sound, GUID_PxdFileName, UNIPARAM::FromText(full->c_str()));
    doc.SetObjParam(sound, GUID_PxdLoad, UNIPARAM::FromDouble(1.0));
    clip.SetFilePath(*full);
  } else {
    // A wave sound is the object of its file: the clip takes the object of
    // the new file, which carries the new folder. The old object keeps its
    // folder, so the other clips that share it are re-pathed too.
    const std::string name = clip.GetSampleName();
    clip.SetWaveSound(doc, constant, name.empty() ? nullptr : name.c_str(), blockType);
    // The folder is written only when the new sound object was made.
    if (clip.GetSound())
      doc.SetObjParam(clip.GetSound(), GUID_PxdPathVariable, UNIPARAM::FromText(folder->c_str()));
  }
}

void CTrack::ReadClipNames(CClip& clip) {
  void* sound = clip.GetSound();
  if (!sound) return;
  ILoaderTarget& doc = Doc();
  const char* soundPath = doc.GetPropertyFilePath(sound);
  // A sound with a nonzero load value gives its path as the sample name and its file-name
  // parameter as the file path; otherwise the sound's path is the file path and the clip text the
  // sample name.
  if (DoubleParam(doc, sound, GUID_PxdLoad, 0.0) != 0.0) {
    clip.SetSampleName(soundPath);
    clip.SetFilePath(TextParam(doc, sound, GUID_PxdFileName));
  } else {
    clip.SetFilePath(soundPath ? soundPath : "");
    clip.SetSampleName(TextParam(doc, clip.GetArrangeObj(), GUID_ClipText));
  }
}

std::string CTrack::SampleNameFromPath(const std::string& path) {
  // Both '\' and '/' end a folder, and the extension is matched without case, so "Drums\Kick.WAV"
  // gives "Kick"; only ".wav" is cut.
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() >= 4 && EqualNoCase(std::string_view(name).substr(name.size() - 4), ".wav"))
    name.erase(name.size() - 4);
  return name;
}

}  // namespace vandrel
