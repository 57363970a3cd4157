#include "testkit/StandInArranger.h"

#include <locale>
#include <memory>
#include <sstream>
#include <vector>

#include "interfaces/ArrangerRecords.h"
#include "interfaces/ZvGuids.h"

namespace quillet::testkit {

namespace {

struct DropLine {
  int32_t x, y;
  int index;
  double position;
};

using DropScript = std::vector<DropLine>;

DropScript ReadDropScript(const char* text) {
  DropScript script;
  std::istringstream in(text ? text : "");
  in.imbue(std::locale::classic());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    words.imbue(std::locale::classic());
    DropLine d{};
    if (words >> d.x >> d.y >> d.index >> d.position) script.push_back(d);
  }
  return script;
}

// Fills a drop request as the arranger does: the track under the point, the
// time there and the clips of that track lying over that time.
void AnswerDrop(FakeModule& module, const DropScript& script, ArrangerDropRequest& request) {
  request.target = nullptr;
  request.replace.clear();
  for (const DropLine& d : script) {
    if (d.x != request.x || d.y != request.y) continue;
    const std::vector<IArrangeObj*> top = module.TopLevel();
    if (d.index < 0 || d.index >= static_cast<int>(top.size())) return;
    FakeArrangeFacet* track = module.Own(top[static_cast<size_t>(d.index)]);
    if (!track) return;
    request.target = track->Owner();
    request.position = d.position;
    for (const Placement* p : track->Children())
      if (p->child && p->position <= d.position && d.position < p->position + p->length)
        request.replace.push_back({p->child->Owner(), track->Owner()});
    return;
  }
}

}  // namespace

ModuleConfig ArrangerStandInConfig() {
  ModuleConfig c;
  c.name = "Arranger";
  c.id = GUID_ArrangerDisplayModule;
  const auto dbl = [](double v) { return UNIPARAM::FromDouble(v); };
  const std::vector<ParamSpec> strip = {
      {GUID_TrackVU, PT_ADDRESS, "TrackVU", UNIPARAM::FromAddress(nullptr)},
      {GUID_TrackVolume, PT_DOUBLE, "TrackVolume", dbl(1.0)},
      {GUID_TrackPanorama, PT_DOUBLE, "TrackPanorama", dbl(0.0)},
      {GUID_TrackEcho, PT_DOUBLE, "TrackEcho", dbl(0.0)},
      {GUID_TrackChorus, PT_DOUBLE, "TrackChorus", dbl(0.0)},
      {GUID_TrackReverb, PT_DOUBLE, "TrackReverb", dbl(0.0)},
      {GUID_TrackSoloButtonState, PT_INTEGER, "TrackSoloButtonState", UNIPARAM::FromInt(0)},
      {GUID_TrackMuteButtonState, PT_INTEGER, "TrackMuteButtonState", UNIPARAM::FromInt(0)},
      {GUID_TrackActualMute, PT_INTEGER, "TrackActualMute", UNIPARAM::FromInt(0)},
  };
  const struct {
    ZVGUID track, clip;
    const char* name;
  } kinds[] = {{GUID_AudioTrack, GUID_AudioClip, "Audio"},
               {GUID_HyperTrack, GUID_HyperClip, "Hyper"},
               {GUID_BassTrack, GUID_BassClip, "Bass"},
               {GUID_DrumTrack, GUID_DrumClip, "Drum"}};
  for (const auto& k : kinds) {
    c.arrangeTypes.push_back({k.track, std::string(k.name) + " track", strip, {}, {k.clip}});
    c.arrangeTypes.push_back({k.clip, std::string(k.name) + " clip", {}, {}, {}});
  }
  c.arrangeTypes.push_back({GUID_AnimObjTrack, "3D object track", strip, {}, {}});
  c.arrangeTypes.push_back({GUID_AnimBackTrack, "3D background track", strip, {}, {}});

  auto script = std::make_shared<DropScript>();
  c.onSetParam = [script](FakeModule& module, const ZVGUID& id, const UNIPARAM& value) {
    if (id == StandInDropScriptParam) {
      *script = ReadDropScript(value.text);
      return true;
    }
    if (id == GUID_ArrangerDropRequest && value.address)
      AnswerDrop(module, *script, *static_cast<ArrangerDropRequest*>(value.address));
    return false;
  };
  return c;
}

}  // namespace quillet::testkit
