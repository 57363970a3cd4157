// A text of the song's audio tracks and clips for tools and tests; the clips
// of a track by position.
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
    CopyToFlat(description, text, textSize);
    return 0;
  });
}
