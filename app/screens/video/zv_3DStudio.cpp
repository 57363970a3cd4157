// The 3D animator settings screen's elements, the ambient light, the track
// scales, its menu and its settings in the mix.
#include "screens/video/zv_3DStudio.h"

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/zv_Color.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/arranger/ArrangerSupport.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan {

namespace studio3d {

using shellstep::Need;

// Each skin call in this file goes through this; `Need` takes the shell's skin engine, with "skin
// engine" as the label for when it is absent.
IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }
// The engine bridge, taken through `Need` in the same way, is the target of every ambient-light,
// track-scale, clear and full-screen command in this file.
zv_Vandrel& Bridge() { return Need(UniMatrix::bridge, "engine bridge"); }

// Wraps one action in ResumeNext under this module's name, so each skin, bridge or persistence
// call in this file runs as its own step.
template <class F>
void Step(F&& step) {
  ResumeNext("zv_3DStudio", std::forward<F>(step));
}

// The persistence group that GetAnimPresets writes and SetAnimPresets reads. Both use the same
// number, so the six settings round-trip with the mix.
constexpr int32_t kGruppe1 = 5;

// The 3D object tracks behind the 48 audio tracks and the three generators'.
constexpr int32_t kFirstObjectTrack = 51;

// Sends a universal command word with an empty argument list to the skin. OrganizeContextMenu uses
// it for the quick-tips, unlock and focus words.
void Universal(const char* word) {
  Step([&] { Skin().UniversalBefehl(word, {}); });
}

}  // namespace studio3d

// Looks up each element's index by its skin name and stores it in the member the table points at.
// The table drives the loop, so adding an element only needs a new row.
void zv_3DStudio::FirstInit() {
  struct Member {
    int32_t zv_3DStudio::*index;
    const char* name;
  };
  static constexpr Member kMembers[] = {
      {&zv_3DStudio::FULLSCREEN_I, "AN_FULLSCREEN"},
      {&zv_3DStudio::COLOUR01_I, "AN_COLOUR01"},
      {&zv_3DStudio::INTENSITY01_I, "AN_INTENSITY01"},
      {&zv_3DStudio::BRIGHTNESS01_I, "AN_BRIGHTNESS01"},
      {&zv_3DStudio::SCALE01_I, "AN_SCALE01"},
      {&zv_3DStudio::SCALE02_I, "AN_SCALE02"},
      {&zv_3DStudio::SCALE03_I, "AN_SCALE03"},
      {&zv_3DStudio::BACKGROUND_I, "AN_BACKGROUND"},
      {&zv_3DStudio::PREVIEWWINDOW_I, "AN_PREVIEWWINDOW"},
      {&zv_3DStudio::COLOUR_PIC_1_I, "AN_COLOUR_PIC_1"},
      {&zv_3DStudio::COLOUR_PIC_2_I, "AN_COLOUR_PIC_2"},
      {&zv_3DStudio::ANIMATORTRACK_I, "AN_ANIMATORTRACK"},
  };
  for (const Member& m : kMembers) {
    // Starts at -1, so an element whose lookup step does not set it stays -1. TakeCommand's check
    // needs an index above 0, so -1 never matches.
    int32_t index = -1;
    studio3d::Step([&] { index = UniMatrix::GetElementIndexByName(m.name); });
    this->*m.index = index;
  }
}

// SharedColor's palette is set up first. The scene window handle is the skin's window for the
// organizer's "ANIMATOR" scene.
void zv_3DStudio::SecondInit() {
  studio3d::Step([] { SharedColor().InitColors(); });
  studio3d::Step([&] {
    sceneHwnd = studio3d::Skin().GetSceneWindowHwnd(
        studio3d::Need(UniMatrix::organizer, "scene organizer").GetSceneIndex("ANIMATOR"));
  });
}

// Turns the three ambient settings into one RGB colour through the shared palette and hands it to
// the bridge. The colour starts at 0,0,0, so if the conversion step sets nothing, black is sent.
void zv_3DStudio::SendAmbient() {
  int32_t red = 0, green = 0, blue = 0;
  studio3d::Step([&] {
    SharedColor().ChangeColor(m_ambColour, m_ambIntensity, m_ambBrightness, red, green, blue);
  });
  studio3d::Step([&] { studio3d::Bridge().R_SetAmbientColors(red, green, blue); });
}

int32_t zv_3DStudio::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                 const std::string& elementname, int32_t elementindex,
                                 const std::string& scrollValue) {
  // Before the menu opens, the bridge is asked to refresh the 3D view and the arranger. This path
  // answers 0, as an unhandled element does.
  if (EqualsText(commandName, "KontextMenu")) {
    studio3d::Step([] { studio3d::Bridge().R_SendProxyCommand("Update3D", 0); });
    studio3d::Step([] { studio3d::Bridge().R_SendProxyCommand("UpdateArranger", 0); });
    OrganizeContextMenu(commandValue);
    return 0;
  }
  // Matches only a positive element index, so an element whose lookup left 0 or -1 is never taken.
  const auto is = [elementindex](int32_t element) {
    return elementindex > 0 && element == elementindex;
  };
  const std::optional<double> value = mainscreen::ScrollNumber(scrollValue);
  int32_t taken = 1;
  if (is(FULLSCREEN_I)) {
    studio3d::Step([] { studio3d::Bridge().R_AnimatorFullScreen(640, 480); });
    studio3d::Step([&] { studio3d::Skin().SetButtonStateSilent(FULLSCREEN_I, "passive", true); });
  } else if (is(COLOUR01_I) || is(INTENSITY01_I) || is(BRIGHTNESS01_I)) {
    // A value that is no number leaves the setting as it was.
    if (value) {
      // Picks which of the three ambient members the number goes into. After the branch,
      // SendAmbient sends all three again, even when the text was no number.
      int32_t& target = is(COLOUR01_I)      ? m_ambColour
                        : is(INTENSITY01_I) ? m_ambIntensity
                                            : m_ambBrightness;
      target = CLng(*value);
    }
    SendAmbient();
  } else if (is(SCALE01_I) || is(SCALE02_I) || is(SCALE03_I)) {
    // SCALE01..03 map to object tracks 51, 52 and 53.
    const int32_t track = studio3d::kFirstObjectTrack + (is(SCALE01_I) ? 0 : is(SCALE02_I) ? 1 : 2);
    // Maps the slider's 0..1000 onto a scale from 0.5 to 2.0. For example, 0 gives 0.5, 500 gives
    // 1.25 and 1000 gives 2.0; a value that is no number counts as 0 and gives 0.5.
    const double scale = value.value_or(0.0) / 1000.0 * 3.0 / 2.0 + 0.5;
    studio3d::Step([&] { studio3d::Bridge().R_SetTrackScale(track, scale); });
  } else if (is(BACKGROUND_I) || is(PREVIEWWINDOW_I)) {
  } else {
    taken = 0;
  }
  // The pointer is shown again on every path after the menu check, including the untaken one.
  studio3d::Step([] { ToolBox().ZeigeZeiger(); });
  return taken;
}

void zv_3DStudio::OrganizeContextMenu(const std::string& key) {
  // A playing arranger is stopped first by pressing its stop button, so the 3D clear or the export
  // does not run against playback.
  studio3d::Step([] {
    ArrangerModule& arranger = studio3d::Need(UniMatrix::modules.arranger, "main screen");
    if (arranger.isPlaying) studio3d::Skin().PushButton(arranger.STOP_I);
  });
  if (EqualsText(key, "K_RESET_VIDEO")) {
    studio3d::Step([] { studio3d::Bridge().R_Clear3D(); });
  } else if (EqualsText(key, "K_EXPORT_AVI")) {
    // The same video export as the main screen's entry of this key.
    studio3d::Step([] { ToolBox().ZeigeUhr(); });
    studio3d::Step([] {
      studio3d::Need(UniMatrix::organizer, "scene organizer").SzenenUmschalten("VIDEOEXPORT");
    });
  }
  // Whatever the key, the menu ends by restoring quick tips (when they are on), unlocking the
  // surface and giving back focus.
  if (UniMatrix::quickTipsOn) studio3d::Universal("YR_QuickTipsOn");
  studio3d::Universal("YR_UnLockSurface");
  studio3d::Universal("YR_SetFocus");
  studio3d::Step([] { ToolBox().ZeigeZeiger(); });
}

// Saves the three ambient members and the three scale sliders' current positions, each as decimal
// text under its own key. The scales are read from the sliders because no member holds them.
void zv_3DStudio::GetAnimPresets() {
  const auto write = [](const char* key, int32_t value) {
    studio3d::Step([&] {
      studio3d::Need(UniMatrix::persistenceMaster, "persistence")
          .SetPersistantValue(studio3d::kGruppe1, key, std::to_string(value));
    });
  };
  write("anAmbColour", m_ambColour);
  write("anAmbInt", m_ambIntensity);
  write("anAmbBright", m_ambBrightness);
  const std::pair<const char*, int32_t> scales[] = {
      {"scale01", SCALE01_I}, {"scale02", SCALE02_I}, {"scale03", SCALE03_I}};
  for (const auto& [key, slider] : scales) {
    int32_t value = 0;
    studio3d::Step([&] { value = studio3d::Skin().GetScrollerValue(slider); });
    write(key, value);
  }
}

// Restores the saved settings; a key that is missing or is no number is skipped and keeps its
// current value.
void zv_3DStudio::SetAnimPresets() {
  const auto read = [](const char* key) {
    std::string text;
    studio3d::Step([&] {
      text = studio3d::Need(UniMatrix::persistenceMaster, "persistence")
                 .GetPersistantValue(key, studio3d::kGruppe1);
    });
    return mainscreen::ScrollNumber(text);
  };
  const struct {
    const char* key;
    int32_t zv_3DStudio::*member;
    int32_t zv_3DStudio::*slider;
  } ambient[] = {{"anAmbColour", &zv_3DStudio::m_ambColour, &zv_3DStudio::COLOUR01_I},
                 {"anAmbInt", &zv_3DStudio::m_ambIntensity, &zv_3DStudio::INTENSITY01_I},
                 {"anAmbBright", &zv_3DStudio::m_ambBrightness, &zv_3DStudio::BRIGHTNESS01_I}};
  // Each ambient value is set both in its member and on its slider, so the member and the slider
  // agree.
  for (const auto& a : ambient) {
    const std::optional<double> value = read(a.key);
    if (!value) continue;
    this->*a.member = CLng(*value);
    // The slider holds the value to its range and sends its command.
    studio3d::Step([&] { studio3d::Skin().SetScrollerValue(this->*a.slider, *value); });
  }
  const std::pair<const char*, int32_t> scales[] = {
      {"scale01", SCALE01_I}, {"scale02", SCALE02_I}, {"scale03", SCALE03_I}};
  for (const auto& [key, slider] : scales) {
    const std::optional<double> value = read(key);
    // For the scales only the slider is set; its command applies the track scale.
    if (value) studio3d::Step([&] { studio3d::Skin().SetScrollerValue(slider, *value); });
  }
  // Sends the ambient colour once more, from the restored members.
  SendAmbient();
}

}  // namespace korvan
