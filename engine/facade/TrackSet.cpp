// The routines of the song's audio tracks: clips placed, removed and moved,
// sample folders by block type, the import list, and samples renamed,
// re-pathed or taken out of the song.
#include <cmath>
#include <string>

#include "arrangement/RoutineGuard.h"
#include "arrangement/SamplePaths.h"
#include "facade/ArrangerTracks.h"
#include "facade/FacadeState.h"
#include "interfaces/ArrangerRecords.h"
#include "interfaces/ZvGuids.h"

using namespace vandrel;
using quillet::UNIPARAM;
using quillet::ZVGUID;

namespace {

// Runs work on every audio track in number order.
template <class Work>
int32_t EveryTrack(Work&& work) {
  // -1 before start-up is ready. Tracks that are null are skipped.
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    for (const auto& track : Facade().tracks->Tracks())
      if (track) work(*track);
    // 0 even when no clip on any track matched. The per-track calls give no result here.
    return 0;
  });
}

}  // namespace

int32_t ArrangerCreateNewClip(int32_t track, float position, double length, const char* name,
                              const char* path, int32_t isWave, int32_t colour, int32_t leftOffset,
                              int32_t leftSize, int32_t rightOffset, int32_t rightSize,
                              int32_t blockType) {
  // Only an unready facade answers -1. Everything after this answers 0.
  if (!IsReady()) return -1;
  // A track that is not there, and a failure, change nothing and answer 0.
  return Guarded<int32_t>(0, [&] {
    FacadeState& f = Facade();
    UndoableEdit edit(true);
    CTrack* target = f.tracks->TrackAt(track);
    if (!target) return 0;
    // Exactly -1.0f asks for the default clip position; any other value is used as given. E.g.
    // -1.0f gives DefaultClipPosition() and 8.0f gives 8.0.
    const double at =
        position == -1.0f ? f.tracks->DefaultClipPosition() : static_cast<double>(position);
    // The offsets are passed before the sizes here, while the routine's parameters alternate
    // offset and size.
    target->CreateClipAt(at, length, 0.0, FromFlat(name), FromFlat(path), isWave != 0, colour,
                         leftOffset, rightOffset, leftSize, rightSize, blockType);
    return 0;
  });
}

int32_t ArrangerCreateNewClipAt(int32_t x, int32_t y, double length, const char* name,
                                const char* path, int32_t isWave, int32_t colour,
                                int32_t leftOffset, int32_t leftSize, int32_t rightOffset,
                                int32_t rightSize, int32_t blockType) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    // Without the main arranger the screen point cannot be turned into a track and position.
    if (!f.mainArranger) return -1;
    UndoableEdit edit(true);
    quillet::ArrangerDropRequest request;
    request.x = x;
    request.y = y;
    // The arranger fills request.target and request.position from the point x,y. It receives the
    // stack request by address.
    f.mainArranger->SetParam(quillet::GUID_ArrangerDropRequest, UNIPARAM::FromAddress(&request));
    // A point over no object is not treated as an error: the answer is 0 and no clip is made.
    if (!request.target) return 0;
    ZVGUID type{};
    Target().GetObjGUID(request.target, type);
    // Only an audio track object maps to a CTrack. Any other object type ends in -1.
    CTrack* target =
        type == quillet::GUID_AudioTrack ? f.tracks->FindTrack(request.target) : nullptr;
    if (!target) return -1;
    target->CreateClipAt(request.position, length, 0.0, FromFlat(name), FromFlat(path), isWave != 0,
                         colour, leftOffset, rightOffset, leftSize, rightSize, blockType);
    return 0;
  });
}

int32_t ArrangerRemoveClip(void* clip, int32_t track) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    CTrack* owner = Facade().tracks->TrackAt(track);
    if (!owner) return -1;
    UndoableEdit edit(true);
    owner->RemoveClip(clip, true, true);
    return 0;
  });
}

// The clip leaves the source track and is placed under the target track's
// object at the position, with its own length and offset.
int32_t ArrangerMoveClip(void* clip, void* fromTrack, void* toTrack, int32_t position) {
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    FacadeState& f = Facade();
    UndoableEdit edit(true);
    CTrack* from = f.tracks->FindTrack(fromTrack);
    CTrack* to = f.tracks->FindTrack(toTrack);
    // The clip must belong to the source track; otherwise nothing is removed.
    if (!from || !to || !from->FindClip(clip)) return -1;
    std::unique_ptr<CClip> moved;
    // The removed clip comes back in moved. A nonzero result or an empty moved stops the move.
    if (from->RemoveClip(clip, false, true, &moved) != 0 || !moved) return -1;
    // A reference is taken before AdoptClip receives moved, so the clip stays reachable through
    // adopted afterwards.
    CClip& adopted = *moved;
    // The integer position is used unchanged, e.g. 12 becomes 12.0.
    const double at = position;
    if (to->AdoptClip(moved, at, adopted.GetLength(), adopted.GetOffset(), std::string()) != 0)
      return -1;
    // The document object is inserted under the target track at the same position, length and
    // offset. Its location is stored on the clip.
    adopted.SetLocation(
        Target().InsertArrangeObj(clip, toTrack, at, adopted.GetLength(), adopted.GetOffset()));
    return 0;
  });
}

// Kept before the start too; the song's samples follow at once.
int32_t SetPathForBlockType(const char* folder, int32_t blockType) {
  return Guarded<int32_t>(-1, [&] {
    // The folder is stored even before start-up. The song's samples are refreshed only once the
    // facade is ready, and that refresh's result becomes the answer.
    SetBlockTypeFolder(blockType, FromFlat(folder));
    if (!IsReady()) return 0;
    return RefreshSongSamplePaths();
  });
}

int32_t GetImportSample(char* name, int32_t nameSize) {
  // Emptied first, so the buffer holds an empty text on every failure path.
  CopyToFlat(std::string(), name, nameSize);
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    std::string next;
    const bool more = Facade().tracks->NextImport(next);
    CopyToFlat(next, name, nameSize);
    // 0 while NextImport reports more entries. At the end it is -1, with whatever next holds still
    // copied out.
    return more ? 0 : -1;
  });
}

int32_t ReplacePath(const char* oldPath, const char* newPath) {
  // Both texts are converted once, before any track is visited.
  const std::string from = FromFlat(oldPath), to = FromFlat(newPath);
  return EveryTrack([&](CTrack& t) { t.ReplaceSoundFilePath(from, to); });
}

int32_t ReplaceText(const char* oldName, const char* newName) {
  const std::string from = FromFlat(oldName), to = FromFlat(newName);
  return EveryTrack([&](CTrack& t) { t.RenameClips(from, to); });
}

int32_t ReplacePathForText(const char* name, const char* path) {
  const std::string text = FromFlat(name), file = FromFlat(path);
  return EveryTrack([&](CTrack& t) { t.SetClipFilePathByText(text, file); });
}

int32_t DeleteSound(const char* name) {
  const std::string text = FromFlat(name);
  return EveryTrack([&](CTrack& t) { t.RemoveClipsOfSample(text); });
}
