// A text of the song's audio tracks and clips and of the objects on its 3D
// tracks for tools and tests; the clips and objects of a track by position.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "arrangement/ObjectParams.h"
#include "arrangement/RoutineGuard.h"
#include "facade/ArrangerTracks.h"
#include "facade/FacadeState.h"
#include "interfaces/ZvGuids.h"

using namespace vandrel;
using quillet::UNIPARAM;

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One line per clip: its track, position, length and offset, its text and
// names, and its sound (for a pxd sound also the part of the file).
std::string ClipLine(int32_t number, const CClip& clip) {
  std::string line = "track " + std::to_string(number) + ": clip " + Number(clip.GetPosition()) +
                     " " + Number(clip.GetLength()) + " " + Number(clip.GetOffset()) + " " +
                     Quoted(TextParam(Target(), clip.GetArrangeObj(), quillet::GUID_ClipText)) +
                     " sample " + Quoted(clip.GetSampleName()) + " file " +
                     Quoted(clip.GetFilePath());
  void* sound = clip.GetSound();
  if (!sound) return line + " no sound";
  const char* path = Target().GetPropertyFilePath(sound);
  line += " sound " + Quoted(path ? path : "");
  if (DoubleParam(Target(), sound, quillet::GUID_PxdLoad, 0.0) != 0.0) {
    line += " pxd " + Quoted(TextParam(Target(), sound, quillet::GUID_PxdFileName));
    for (const quillet::ZVGUID& id : {quillet::GUID_PxdLeftOffset, quillet::GUID_PxdLeftSize,
                                      quillet::GUID_PxdRightOffset, quillet::GUID_PxdRightSize})
      line += " " + std::to_string(IntParam(Target(), sound, id, 0));
  }
  return line;
}

// One line per object of a 3D track, by position: the track's number, the
// object's position, length and text.
std::string ThreeDTrackLines(const ThreeDTrackEntry& track) {
  quillet::ILoaderTarget& doc = Target();
  struct Placed {
    double position, length;
    void* object;
  };
  std::vector<Placed> placed;
  const int count = doc.GetChildPosCnt(track.object);
  for (int i = 0; i < count; ++i) {
    void* location = doc.GetChildPos(track.object, i);
    placed.push_back({doc.GetPosition(track.object, location),
                      doc.GetLength(track.object, location),
                      doc.GetArrangeObjAt(track.object, location)});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.position < b.position; });
  std::string lines;
  for (const Placed& p : placed)
    lines += "3D track " + std::to_string(track.number) + ": object " + Number(p.position) + " " +
             Number(p.length) + " " + Quoted(TextParam(doc, p.object, quillet::GUID_ClipText)) +
             "\n";
  return lines;
}

}  // namespace

int32_t DescribeSong(char* text, int32_t textSize) {
  CopyToFlat(std::string(), text, textSize);
  if (!IsReady()) return -1;
  return Guarded<int32_t>(-1, [&] {
    const auto& tracks = Facade().tracks->Tracks();
    int present = 0;
    for (const auto& track : tracks) present += track ? 1 : 0;
    std::string description =
        "audio tracks " + std::to_string(present) + " of " + std::to_string(tracks.size()) + "\n";
    for (size_t n = 0; n < tracks.size(); ++n) {
      if (!tracks[n]) continue;
      std::vector<const CClip*> clips;
      for (const auto& clip : tracks[n]->Clips()) clips.push_back(clip.get());
      std::stable_sort(clips.begin(), clips.end(), [](const CClip* a, const CClip* b) {
        return a->GetPosition() < b->GetPosition();
      });
      for (const CClip* clip : clips)
        description += ClipLine(static_cast<int32_t>(n), *clip) + "\n";
    }
    for (const ThreeDTrackEntry& track : Facade().threeDTracks)
      description += ThreeDTrackLines(track);
    CopyToFlat(description, text, textSize);
    return 0;
  });
}
