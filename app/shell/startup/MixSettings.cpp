// The values a mix carries in its persistence scope "Gruppe1": written before
// the mix is saved, applied after it was read (with the generators' sounds
// per bar, read back from the engine).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/loop/EngineFollow.h"
#include "shell/loop/FollowParts.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using follow::Arranger;
using follow::Bridge;
using follow::kTextCapacity;
using follow::Skin;
using shellstep::Need;
using shellstep::Step;

namespace {

constexpr int32_t kGruppe1 = 5;
// Generator kinds of the engine's matrix clips.
constexpr int32_t kHyper = 1;
constexpr int32_t kBass = 2;

RQPersistanceMaster2& Store() { return Need(persistenceMaster, "persistence"); }

std::string Read(const char* key) { return Store().GetPersistantValue(key, kGruppe1); }
void Write(const char* key, const std::string& value) {
  Store().SetPersistantValue(kGruppe1, key, value);
}

// A number of a mix file whose whole value fits 32 bits; nothing for any
// other text (mix files are outside input).
std::optional<double> WholeNumber(const std::string& text) {
  if (!IsNumeric(text)) return std::nullopt;
  const double value = Val(text);
  const double rounded = RoundHalfEven(value);
  if (!std::isfinite(value) || rounded < double(std::numeric_limits<int32_t>::min()) ||
      rounded > double(std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  return value;
}

void ShowText(int32_t element, const std::string& text) {
  Skin().SetText(element, text, "", "");
  Skin().RefreshElement(element);
}

// The generator's sound at the bar (1 to 1000), from the name of its clip
// there.
void ReadSoundAtBar(int32_t kind, int32_t bar, std::array<int32_t, kSoundBars + 1>& sounds) {
  std::string name(kTextCapacity, ' ');
  Need(Shell().engineLibrary, "engine library")
      .GetMatrixClipName(kind, double(bar - 1) * 4.0, name);
  name = ToolBox().TrimNull(name);
  const std::optional<double> sound = WholeNumber(name);
  if (sound && bar >= 1 && bar <= kSoundBars) sounds[size_t(bar)] = CLng(*sound);
}

}  // namespace

void MixPersistenzenSchreiben() {
  const AppModules& m = modules;
  Step("maPitch", [] {
    Write("maPitch", std::to_string(Skin().GetScrollerValue(Arranger().PITCH_SCROLL_I)));
  });
  Step("mixer", [&] { Need(m.mixer, "mixer").GetMixerFX(); });
  Step("drum pads", [&] { Need(m.drumPads, "drum pads").GetDrumPads(); });
  Step("3D studio", [&] { Need(m.studio3D, "3D studio").GetAnimPresets(); });
  Step("ledCollMX", [] { Write("ledCollMX", LedCollMXToString()); });
}

void ApplyMixValues() {
  const AppModules& m = modules;
  // 1, 2. The generators' sounds per bar. Bars beyond the last one kept are
  // not asked for: their names would be dropped, and a mix file's length
  // could make the load ask billions of times.
  int32_t bars = 0;
  Step("mix length", [&] { bars = std::min(CLng(Bridge().R_GetMixLength()), kSoundBars); });
  for (int32_t bar = 1; bar <= bars; ++bar) {
    Step("hyper sound", [&] { ReadSoundAtBar(kHyper, bar, hyperSoundAtBar); });
    Step("bass sound", [&] { ReadSoundAtBar(kBass, bar, bassSoundAtBar); });
  }
  // 3. The mix name.
  Step("mix name", [] {
    const std::string name = SharedToolBox2().FindFile(actualMix);
    displayTexts[1].nameText = name;
    displayTexts[7].nameText = name;
    ShowText(Arranger().DISPLAY_NAME_I, name);
  });
  // 4.
  currentBar = 1;
  Step("seek", [] { Bridge().R_AudioSeekToBar(0.0, true); });
  // 5. The tempo; below 1 the base tempo.
  Step("maPitch", [] {
    std::optional<double> pitch = WholeNumber(Read("maPitch"));
    if (!pitch) return;
    if (RoundHalfEven(*pitch) < 1.0) pitch = bpmBase;
    ArrangerModule& arranger = Arranger();
    Skin().SetScrollerValueSilent(arranger.PITCH_SCROLL_I, *pitch);
    ShowText(arranger.PITCH_TEXT_I, std::to_string(CLng(*pitch)));
    tempo = CLng(*pitch);
  });
  // 6 to 8. The modules' values; the pad in edit mode is chosen again, so
  // that the pads refresh its controls.
  Step("mixer", [&] { Need(m.mixer, "mixer").SetMixerFX(); });
  Step("drum pads", [&] { Need(m.drumPads, "drum pads").SetDrumPads(); });
  Step("edit pad", [&] {
    DrumPadsModule& pads = Need(m.drumPads, "drum pads");
    const int32_t pad = pads.editPad;
    pads.editPad = -1;
    char name[24];
    std::snprintf(name, sizeof name, "DP_ED%02d", pad);
    IShellSkin& skin = Skin();
    skin.SetButtonState(skin.GetElementIndex(name), "active", true);
  });
  Step("3D studio", [&] { Need(m.studio3D, "3D studio").SetAnimPresets(); });
  // 9. The mixer's lit effects.
  Step("ledCollMX", [] {
    const std::string leds = Read("ledCollMX");
    if (!leds.empty()) LedCollMXFromString(leds);
  });
}

}  // namespace korvan::UniMatrix
