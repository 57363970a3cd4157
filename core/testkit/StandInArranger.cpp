#include "testkit/StandInArranger.h"

#include "interfaces/ZvGuids.h"

namespace quillet::testkit {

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
  return c;
}

}  // namespace quillet::testkit
