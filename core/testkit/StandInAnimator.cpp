/*
 * Builds a fake-module configuration that stands in for the animator module: text and colour
 * arranger parameters, seven clip types dropable onto two track types, and one texture property
 * type. Each view redraw writes the last time the player was told into the start of the frame held
 * as the view's pixel parameter.
 */
#include "testkit/StandInAnimator.h"

#include <algorithm>
#include <cstring>

#include "interfaces/PixelFrame.h"
#include "interfaces/ZvGuids.h"

namespace quillet::testkit {

ModuleConfig AnimatorStandInConfig() {
  ModuleConfig c;
  c.name = "Animator";
  c.id = GUID_3DAnimatorModule;
  const auto colour = [](const ZVGUID& id, const char* name) {
    return ParamSpec{id, PT_INTEGER, name, UNIPARAM::FromInt(0)};
  };
  c.moduleParams = {
      {GUID_BitmapResourceFile, PT_TEXT, "Bitmap Resource Datei", UNIPARAM::FromText("")},
      {GUID_ObjectPath, PT_TEXT, "Pfad f\xfcr Objekte", UNIPARAM::FromText("")},
      colour(GUID_AmbientRed, "Ambient Rot"),
      colour(GUID_AmbientGreen, "Ambient Gr\xfcn"),
      colour(GUID_AmbientBlue, "Ambient Blau"),
      colour(GUID_DiffuseRed, "Diffuse Rot"),
      colour(GUID_DiffuseGreen, "Diffuse Gr\xfcn"),
      colour(GUID_DiffuseBlue, "Diffuse Blau"),
  };
  const std::vector<ParamSpec> track = {
      {GUID_TrackScale3D, PT_DOUBLE, "Skalierung", UNIPARAM::FromDouble(1.0)}};
  const struct {
    ZVGUID type;
    const char* name;
  } clips[] = {{GUID_3DSClip, "3DS"},       {GUID_StarsClip, "Sterne"},
               {GUID_TunnelClip, "Tunnel"}, {GUID_LSystemClip, "LSystem"},
               {GUID_SkyboxClip, "Skybox"}, {GUID_SkywallClip, "Skywall"},
               {GUID_FluidsClip, "Fluids"}};
  std::vector<ZVGUID> clipTypes;
  for (const auto& k : clips) {
    // Clip types list no parameters, slots or dropable children, and keep the defaults for
    // accepting properties and cloning.
    c.arrangeTypes.push_back({k.type, k.name, {}, {}, {}});
    clipTypes.push_back(k.type);
  }
  // Both track types carry the scale parameter, take every clip type, and answer 0 to
  // AcceptsPropertyObj.
  c.arrangeTypes.push_back({GUID_AnimObjTrack, "Object Track", track, {}, clipTypes, false});
  c.arrangeTypes.push_back({GUID_AnimBackTrack, "Hintergrund Track", track, {}, clipTypes, false});
  c.propertyTypes.push_back({GUID_Texture, "Textur", {}, {}, {}});
  c.logTimeIs = true;
  c.onRedraw = [](FakeModule& module) {
    const auto* frame = static_cast<const PixelFrame*>(module.View().Value(GUID_Pixels).address);
    // Frames that are missing, have no buffer or have no pixels are left untouched.
    if (!frame || !frame->buffer || frame->width <= 0 || frame->height <= 0) return;
    const double time = module.Player().LastTime();
    // The copy is capped at the frame's size: a 1x1 frame holds 3 bytes, so only 3 of the double's
    // bytes are written.
    const size_t size = static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) * 3;
    std::memcpy(frame->buffer, &time, std::min(size, sizeof time));
  };
  return c;
}

}  // namespace quillet::testkit
