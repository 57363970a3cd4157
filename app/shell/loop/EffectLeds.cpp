// The lit effect keys of the mixer's master effects and the FX studio's clip
// effects: kept in step with the effect buttons, darkened per group when the
// group's last key goes, and carried as text by the mix and the settings.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/forms/Forms.h"
#include "shell/loop/EngineFollow.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

using shellstep::Need;
using shellstep::Step;

std::vector<std::string> ledCollMX;
std::vector<std::string> ledCollFX;

namespace {

// The two-digit count, this three-character separator and the keys make the text: ["mxEffects1",
// "mxBooster2"] gives "02$%$mxEffects1$%$mxBooster2$%$". FromText reads the key after the count
// from character 6 and skips each separator with at + 3, so it relies on both lengths.
constexpr const char* kSeparator = "$%$";
// The phase Update gives each LED of a group once none of the group's keys is held.
constexpr int32_t kDarkPhase = 1;

// A group of effect keys and the LEDs it darkens when none is left, in the
// order they are darkened.
struct LedGroup {
  std::vector<std::string_view> keys;
  // The function is called only when the group is darkened, so the module is looked up then. If
  // that lookup fails, the step fails, the list stays empty and no LED changes.
  std::vector<int32_t> (*leds)();
};

// Built once, on the first call. Each key of a group gives that group's two LEDs, in this order.
const std::vector<LedGroup>& MixerGroups() {
  static const std::vector<LedGroup> groups = {
      {{"mxEffects1", "mxEffects2", "mxEffects3"},
       [] {
         const MixerModule& mixer = Need(modules.mixer, "mixer");
         return std::vector<int32_t>{mixer.BO_LED_ACTIVE01_I, mixer.EFF_LED_ACTIVE01_I};
       }},
      {{"mxBooster1", "mxBooster2", "mxBooster3"},
       [] {
         const MixerModule& mixer = Need(modules.mixer, "mixer");
         return std::vector<int32_t>{mixer.BO_LED_ACTIVE02_I, mixer.EFF_LED_ACTIVE02_I};
       }},
  };
  return groups;
}

const std::vector<LedGroup>& StudioGroups() {
  static const std::vector<LedGroup> groups = {
      {{"fxEQ"},
       [] { return std::vector<int32_t>{Need(modules.sampleEditor, "FX studio").LED_ACTIVE01_I}; }},
      {{"fxEcho1", "fxEcho2", "fxPower1", "fxPower2", "fxPower3"},
       [] { return std::vector<int32_t>{Need(modules.sampleEditor, "FX studio").LED_ACTIVE02_I}; }},
      {{"fxVoc1", "fxVoc2"},
       [] { return std::vector<int32_t>{Need(modules.sampleEditor, "FX studio").LED_ACTIVE04_I}; }},
      {{"fxTime"},
       [] { return std::vector<int32_t>{Need(modules.sampleEditor, "FX studio").LED_ACTIVE05_I}; }},
  };
  return groups;
}

// Keys match when EqualsText says so, so adding, finding and erasing all go by the same
// comparison.
std::vector<std::string>::iterator Find(std::vector<std::string>& set, std::string_view key) {
  return std::find_if(set.begin(), set.end(),
                      [&](const std::string& held) { return EqualsText(held, key); });
}

bool Holds(std::vector<std::string>& set, std::string_view key) {
  return Find(set, key) != set.end();
}

void Update(std::vector<std::string>& set, const std::vector<LedGroup>& groups, int32_t buttonIndex,
            const std::string& key) {
  // A state that cannot be asked is no "active" one.
  std::string state;
  Step("button state",
       [&] { state = Need(Shell().skin, "skin engine").GetButtonState(buttonIndex); });
  // If the button's state could not be read, state stays empty and the key is treated as released.
  if (EqualsText(state, "active")) {
    // Lighting is the animation job's.
    if (!Holds(set, key)) set.push_back(key);
    return;
  }
  const auto held = Find(set, key);
  if (held != set.end()) set.erase(held);
  // A key that belongs to no group is only removed; no LED changes.
  const auto group = std::find_if(groups.begin(), groups.end(), [&](const LedGroup& g) {
    return std::any_of(g.keys.begin(), g.keys.end(),
                       [&](std::string_view k) { return EqualsText(k, key); });
  });
  if (group == groups.end()) return;
  for (std::string_view k : group->keys) {
    // Another key of the same group is still held, so the group's LEDs stay lit.
    if (Holds(set, k)) return;
  }
  std::vector<int32_t> leds;
  Step("LEDs", [&] { leds = group->leds(); });
  for (int32_t led : leds) {
    Step("dark LED",
         [&] { Need(Shell().skin, "skin engine").Animation_SetPhase(led, kDarkPhase); });
  }
}

std::string ToText(const std::vector<std::string>& set) {
  char count[16];
  // Two digits for fewer than 100 keys, which is all that FromText's Left(text, 2) reads.
  std::snprintf(count, sizeof count, "%02zu", set.size());
  std::string text = std::string(count) + kSeparator;
  for (const std::string& key : set) text += key + kSeparator;
  return text;
}

void FromText(std::vector<std::string>& set, const std::string& text) {
  const std::string head = Left(text, 2);
  // A head that is not numeric gives a count of 0, and nothing is added.
  const int32_t count = IsNumeric(head) ? CLng(Val(head)) : 0;
  // Behind the count and its separator.
  std::string rest = Mid(text, 6);
  for (int32_t i = 0; i < count; ++i) {
    // InStrText gives a 1-based position, or 0 when no separator is left. A text cut short stops
    // the loop early.
    const int32_t at = InStrText(rest, kSeparator);
    if (at == 0) break;
    std::string key = Left(rest, at - 1);
    // With rest "mxEffects1$%$mxBooster2$%$", at is 11: the key is the first 10 characters, and
    // Mid(rest, 14) starts just past the separator at "mxBooster2".
    rest = Mid(rest, at + 3);
    // Keys already held are not added again, so reading a text twice changes nothing.
    if (!Holds(set, key)) set.push_back(std::move(key));
  }
}

}  // namespace

void UpdateMixerLeds(int32_t buttonIndex, const std::string& key) {
  Update(ledCollMX, MixerGroups(), buttonIndex, key);
}

void UpdateFXLeds(int32_t buttonIndex, const std::string& key) {
  Update(ledCollFX, StudioGroups(), buttonIndex, key);
}

std::string LedCollMXToString() { return ToText(ledCollMX); }
std::string LedCollFXToString() { return ToText(ledCollFX); }
void LedCollMXFromString(const std::string& text) { FromText(ledCollMX, text); }
void LedCollFXFromString(const std::string& text) { FromText(ledCollFX, text); }

}  // namespace korvan::UniMatrix
