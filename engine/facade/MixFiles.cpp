// The song as a whole: opening a mix file and sorting what it holds into
// the facade's tracks, saving it, building a new one and clearing it.
#include <sys/stat.h>

#include <string>

#include "arrangement/DocCommandInterpreter.h"
#include "arrangement/MixGenerator.h"
#include "arrangement/ObjectParams.h"
#include "arrangement/RoutineGuard.h"
#include "document/DocInfo.h"
#include "facade/ArrangerTracks.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"
#include "zvac/files/ZvPathCase.h"

namespace vandrel {

using namespace quillet;

namespace {

// The audio tracks a cleared song has.
constexpr int32_t kClearedSongTracks = 48;

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The generator that owns tracks of that type, and where its number goes.
MixGenerator* GeneratorForType(const ZVGUID& type, int32_t*& number) {
  FacadeState& f = Facade();
  if (type == GUID_HyperTrack) {
    number = &f.hyperTrack;
    return f.hyper.get();
  }
  if (type == GUID_BassTrack) {
    number = &f.bassTrack;
    return f.bass.get();
  }
  if (type == GUID_DrumTrack) {
    number = &f.grooveTrack;
    return f.groove.get();
  }
  return nullptr;
}

// Sorts the document's top level into the facade's tracks: audio tracks
// into the track set, generator tracks to their generators, every other
// track into the 3D track list. Then the samples are re-pathed.
void BindOpenedMix() {
  FacadeState& f = Facade();
  CDoc& doc = *f.document;
  Target().SetLoop(0.0, doc.GetLength());
  Target().UseLoop(0);
  f.topLevelCount = doc.GetChildPosCnt(&doc);
  f.audioTrackCount = 0;
  for (int i = 0; i < f.topLevelCount; ++i) {
    void* location = doc.GetChildPos(&doc, i);
    void* object = doc.GetArrangeObjAt(location);
    ZVGUID type{};
    doc.GetObjGUID(object, type);
    int32_t* number = nullptr;
    if (type == GUID_AudioTrack) {
      f.tracks->LoadTrack(location);
      ++f.audioTrackCount;
    } else if (type == GUID_HyperTrack || type == GUID_BassTrack || type == GUID_DrumTrack) {
      MixGenerator* generator = GeneratorForType(type, number);
      if (!generator) continue;  // a mix made with a generator this song lacks
      *number = generator->LoadFromMix(location);
      if (*number == -1) {
        *number = i;
        doc.SetObjParam(object, GUID_TopLevelIndex, UNIPARAM::FromInt(i));
      }
      if (generator == f.groove.get()) {
        generator->CreatePads(true);
        generator->RefreshPadPaths();
      }
    } else {
      const int32_t stored = IntParam(doc, object, GUID_TopLevelIndex, -1);
      f.threeDTracks.push_back({object, location, stored == -1 ? i : stored});
    }
  }
  f.tracks->PlaceWaitingTracks();
  {
    UndoableEdit edit(true);
    RefreshSongSamplePaths();
  }
  BindTracksToController();
  f.undoProxy->EmptyUndoList();
  // The song as read is the song as saved: nothing to lose yet.
  f.undoProxy->MarkSaved();
}

}  // namespace

MixRead OpenMix(const std::string& path) {
  FacadeState& f = Facade();
  // Every sample of the song is resolved against listings read once per folder.
  zvac::PathCaseBatch samples;
  const std::string file = zvac::ResolvePathCase(path);
  if (!IsRegularFile(file)) return MixRead::NoFile;
  CDoc& doc = *f.document;
  doc.Play(0);
  ClearAllTracks();
  f.threeDTracks.clear();
  if (f.groove) f.groove->ReleasePads();
  if (f.mainArranger)
    f.mainArranger->SetParam(GUID_NoAnimationAfterNextEmpty, UNIPARAM::FromInt(0));
  Target().EmptyAll();
  doc.Seek(0.0, MM_START);
  // What a damaged file held up to the damage is bound like a whole file.
  const int read = Guarded<int>(0, [&] { return Target().OpenDocument(file.c_str()); });
  BindOpenedMix();
  return read ? MixRead::Whole : MixRead::Damaged;
}

void BuildNewMix(int32_t audioTracks) {
  FacadeState& f = Facade();
  if (audioTracks < 0 || audioTracks > kLastTrackNumber + 1)
    FailWith("A song cannot have %s audio tracks", std::to_string(audioTracks).c_str());
  f.audioTrackCount = f.topLevelCount = audioTracks;
  Target().NewDocument();
  if (f.tracks->CreateTracks(audioTracks) != 0)
    FailWith("The tracks of a new song could not be made");
  const struct {
    MixGenerator* generator;
    int32_t* number;
  } generators[] = {{f.hyper.get(), &f.hyperTrack},
                    {f.bass.get(), &f.bassTrack},
                    {f.groove.get(), &f.grooveTrack}};
  for (const auto& g : generators) {
    if (!g.generator) continue;
    *g.number = f.topLevelCount++;
    g.generator->CreateTrackObject(*g.number);
    if (g.generator == f.groove.get()) g.generator->CreatePads(false);
  }
}

void ClearAllTracks() {
  FacadeState& f = Facade();
  if (f.tracks) f.tracks->RemoveAll(true);
  for (MixGenerator* g : {f.bass.get(), f.hyper.get(), f.groove.get()})
    if (g) g->Detach(true);
  if (f.groove) f.groove->ReleasePads();
}

void BindTracksToController() {
  FacadeState& f = Facade();
  if (f.tracks) f.tracks->SetController(f.controller.get());
  for (MixGenerator* g : {f.hyper.get(), f.bass.get(), f.groove.get(), f.chord.get()})
    if (g) g->Track().SetController(f.controller.get());
}

int32_t RefreshSongSamplePaths() {
  FacadeState& f = Facade();
  zvac::PathCaseBatch samples;
  const int32_t result = f.tracks ? f.tracks->RefreshPaths() : 0;
  for (MixGenerator* g : {f.hyper.get(), f.bass.get(), f.groove.get()})
    if (g) g->RefreshSamplePaths();
  return result;
}

MixGenerator* GeneratorForTrackNumber(int32_t number) {
  FacadeState& f = Facade();
  if (f.bass && number == f.bassTrack) return f.bass.get();
  if (f.hyper && number == f.hyperTrack) return f.hyper.get();
  if (f.groove && number == f.grooveTrack) return f.groove.get();
  return nullptr;
}

}  // namespace vandrel

using namespace vandrel;

int32_t LoadMix(const char* path) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] { return OpenMix(FromFlat(path)) == MixRead::Whole ? 0 : -1; });
}

int32_t SaveMix(const char* path, int32_t flag) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    CDoc& doc = *f.document;
    const int playing = doc.IsPlaying();
    doc.Play(0);
    if (f.groove) f.groove->SavePads();
    if (doc.SaveDocument(FromFlat(path).c_str(), flag != 0 ? 1 : 0) == 1) f.undoProxy->MarkSaved();
    doc.Play(playing != 0 ? 1 : 0);
    return 0;
  });
}

int32_t GetMixInfo(int32_t, int32_t, int32_t, int32_t) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    CDocInfo info;
    Target().GetInfo(info);
    return 0;
  });
}

// Every step runs; a step that fails is reported and makes the answer -1.
int32_t ClearAll() {
  if (!IsReady()) return -1;
  FacadeState& f = Facade();
  bool done = true;
  const auto step = [&done](auto&& work) {
    done &= Guarded<bool>(false, [&] {
      work();
      return true;
    });
  };
  step([&] {
    f.document->Play(0);
    f.document->Seek(0.0, MM_START);
  });
  step(ClearAllTracks);
  step([&] {
    if (f.groove) f.groove->ReleasePads();
  });
  f.threeDTracks.clear();
  step([&] {
    if (f.mainArranger)
      f.mainArranger->SetParam(GUID_NoAnimationAfterNextEmpty, UNIPARAM::FromInt(1));
  });
  step([&] {
    if (f.controller) f.controller->ClearClipboard();
  });
  step([&] { Target().EmptyAll(); });
  step([&] { BuildNewMix(kClearedSongTracks); });
  step([&] {
    if (f.animator) Create3DTracks(3);
  });
  step([&] {
    BindTracksToController();
    f.undoProxy->EmptyUndoList();
    // A new empty song holds nothing to lose.
    f.undoProxy->MarkSaved();
  });
  return done ? 0 : -1;
}

int32_t ClearAudio() {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    MainPlay(0);
    for (const auto& track : f.tracks->Tracks())
      if (track) track->RemoveAllClips(true);
    for (MixGenerator* g : {f.bass.get(), f.hyper.get(), f.groove.get()}) {
      if (!g) continue;
      g->ClearCells(true);
      g->Track().RemoveAllClips(true);
    }
    return 0;
  });
}
