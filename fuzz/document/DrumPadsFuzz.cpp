// A mix's pad scope ("Gruppe3") as arbitrary text, taken into the pad table
// with neither skin nor engine (those steps are reported and passed over):
// whatever the text, each pad's volume and panorama lie in 0..1000, its
// pitch in -12..12, and a name that is a path is never taken. The table
// written back into the scope reads again to the same pads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/generators/GrooveSupport.h"
#include "screens/generators/zv_DrumPads.h"
#include "shell/startup/StartUpState.h"
#include "zvac/ZvException.h"

namespace {

void Quiet(const zvac::ZvReport&) {}

bool SamePads(const std::vector<korvan::DrumPad>& a, const std::vector<korvan::DrumPad>& b) {
  if (a.size() != b.size()) return false;
  for (size_t n = 0; n < a.size(); ++n) {
    if (a[n].volume != b[n].volume || a[n].panorama != b[n].panorama || a[n].pitch != b[n].pitch ||
        a[n].useFX != b[n].useFX || a[n].reverse != b[n].reverse ||
        a[n].sampleName != b[n].sampleName || a[n].sampleNumber != b[n].sampleNumber)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using korvan::zv_DrumPads;
  zvac::ZvSetReporter(&Quiet);
  korvan::RQPersistanceMaster2 store;
  korvan::UniMatrix::persistenceMaster = &store;
  korvan::UniMatrix::drumPadCount = korvan::groovescreen::kPads;
  // A scope string that could not stand in the file is refused whole.
  if (store.SetPersistanceString(korvan::groovescreen::kGruppe3,
                                 std::string(reinterpret_cast<const char*>(data), size)) != 0)
    return 0;
  zv_DrumPads pads;
  pads.InitDrums();
  pads.SetDrumPads();
  for (int32_t n = 1; n <= korvan::groovescreen::kPads; ++n) {
    const korvan::DrumPad& p = korvan::drumPadTable[size_t(n)];
    if (!(p.volume >= 0.0 && p.volume <= zv_DrumPads::kSliderTop) ||
        !(p.panorama >= 0.0 && p.panorama <= zv_DrumPads::kSliderTop) ||
        p.pitch < -zv_DrumPads::kPitchRange || p.pitch > zv_DrumPads::kPitchRange ||
        !zv_DrumPads::SafeSoundName(p.sampleName))
      std::abort();
  }
  const std::vector<korvan::DrumPad> taken = korvan::drumPadTable;
  pads.GetDrumPads();
  pads.InitDrums();
  pads.SetDrumPads();
  if (!SamePads(taken, korvan::drumPadTable)) std::abort();
  korvan::UniMatrix::persistenceMaster = nullptr;
  korvan::drumPadTable.clear();
  return 0;
}
