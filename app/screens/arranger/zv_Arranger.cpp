// The main screen's element names, its set-up and its commands.
#include "screens/arranger/zv_Arranger.h"

#include <charconv>
#include <cmath>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/arranger/ArrangerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

namespace UniMatrix {
// TakeCommand does not bring the pointer back while this is set.
bool dialogShown = false;
int32_t currentDialog = 0;
}  // namespace UniMatrix

namespace mainscreen {

void ShowHourglass() {
  // A failing toolbox call is reported and passed over like any other step.
  Step([] { ToolBox().ZeigeUhr(); });
}

void ShowPointer() {
  Step([] { ToolBox().ZeigeZeiger(); });
}

// Tabs and blanks are trimmed from both ends first. Then " +12.5\t" gives 12.5, while "12a" and ""
// give nothing. "1e400" fails as out of range, and "inf" parses but is rejected as not finite.
std::optional<double> ScrollNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Only one plus is dropped, because from_chars takes a leading minus but no plus; a blank after
  // the plus makes the text fail.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace mainscreen

using namespace mainscreen;

namespace {

// The tools library's system volume routine, bound by name; a missing
// library or routine skips it.
void SetSystemVolume(int32_t left, int32_t right, int32_t flags) {
  ZvToolLibrary::Process().AMixerVol(left, right, flags);
}

}  // namespace

// Each entry pairs a pointer to an index field with the skin's element name, so one static table
// fills any instance.
struct zv_Arranger::Element {
  int32_t zv_Arranger::*index;
  const char* name;
};

// In the order FirstInit resolves them. The chord generator's button opens
// the noise generator.
const zv_Arranger::Element zv_Arranger::kElements[] = {
    {&zv_Arranger::MAIN_I, "MA_MAIN"},
    {&zv_Arranger::MIXER_I, "MA_MIXER"},
    {&zv_Arranger::FXSTUDIO_I, "MA_FXSTUDIO"},
    {&zv_Arranger::RECORDINGSTUDIO_I, "MA_RECORDINGSTUDIO"},
    {&zv_Arranger::ANIMATOR_I, "MA_ANIMATOR"},
    {&zv_Arranger::VOICEGENERATOR_I, "MA_VOICEGENERATOR"},
    {&zv_Arranger::HYPERGENERATOR_I, "MA_HYPERGENERATOR"},
    {&zv_Arranger::BASSGENERATOR_I, "MA_BASSGENERATOR"},
    {&zv_Arranger::GROOVEGENERATOR_I, "MA_GROOVEGENERATOR"},
    {&zv_Arranger::NOISEGENERATOR_I, "MA_CHORDGENERATOR"},
    {&zv_Arranger::SAMPLEPOOL_I, "MA_SAMPLEPOOL"},
    {&zv_Arranger::IMPRESSUM_I, "MA_IMPRESSUM"},
    {&zv_Arranger::VOLUME_I, "MA_VOLUME"},
    {&zv_Arranger::PITCH_I, "MA_PITCH"},
    {&zv_Arranger::START_I, "MA_START"},
    {&zv_Arranger::REWIND_I, "MA_REWIND"},
    {&zv_Arranger::PLAY_I, "MA_PLAY"},
    {&zv_Arranger::STOP_I, "MA_STOP"},
    {&zv_Arranger::LOOP_I, "MA_LOOP"},
    {&zv_Arranger::WIND_I, "MA_WIND"},
    {&zv_Arranger::END_I, "MA_END"},
    {&zv_Arranger::HELP_I, "MA_HELP"},
    {&zv_Arranger::WWW_I, "MA_WWW"},
    {&zv_Arranger::MIN_I, "MA_MIN"},
    {&zv_Arranger::CLOSE_I, "MA_CLOSE"},
    {&zv_Arranger::CONTEXT_I, "MA_CONTEXT"},
    {&zv_Arranger::VOLUME_PEGEL01_I, "MA_VOLUME_PEGEL01"},
    {&zv_Arranger::VOLUME_PEGEL02_I, "MA_VOLUME_PEGEL02"},
    {&zv_Arranger::VOLUME_SCROLL_I, "MA_VOLUME_SCROLL"},
    {&zv_Arranger::PITCH_SCROLL_I, "MA_PITCH_SCROLL"},
    {&zv_Arranger::SAMPLEVOLUME_SCROLL_I, "MA_SAMPLEVOLUME_SCROLL"},
    {&zv_Arranger::BACKGROUND_I, "MA_BACKGROUND"},
    {&zv_Arranger::PITCH_TEXT_I, "MA_PITCH_TEXT"},
    {&zv_Arranger::VOLUME_TEXT_I, "MA_VOLUME_TEXT"},
    {&zv_Arranger::DISPLAY_NAME_I, "MA_DISPLAY_NAME"},
    {&zv_Arranger::DISPLAY_TIME_I, "MA_DISPLAY_TIME"},
    {&zv_Arranger::DISPLAY_TAKT_I, "MA_DISPLAY_POS"},
    {&zv_Arranger::DISPLAY_NAME_LAB_I, "MA_DISPLAY_NAME_LAB"},
    {&zv_Arranger::DISPLAY_TIME_LAB_I, "MA_DISPLAY_TIME_LAB"},
    {&zv_Arranger::DISPLAY_TAKT_LAB_I, "MA_DISPLAY_POS_LAB"},
    {&zv_Arranger::WORKINGAREA_NAME_I, "MA_WORKINGAREA_NAME"},
    {&zv_Arranger::WWW_KONTEXTMENU_1_I, "MA_WWW_KONTEXTMENU_1"},
    {&zv_Arranger::WWW_KONTEXTMENU_2_I, "MA_WWW_KONTEXTMENU_2"},
    {&zv_Arranger::UNIDLG_LOADMIX_I, "MA_UNIDLG_LOADMIX"},
    {&zv_Arranger::UNIDLG_SAVEMIX_I, "MA_UNIDLG_SAVEMIX"},
    {&zv_Arranger::UNIDLG_SAMPLEIMPORT_I, "MA_UNIDLG_SAMPLEIMPORT"},
    {&zv_Arranger::UNIDLG_SAMPLEIMPORT_FX_I, "MA_UNIDLG_SAMPLEIMPORT_FX"},
    {&zv_Arranger::UNIDLG_WAVEXPORT_I, "MA_UNIDLG_WAVEXPORT"},
    {&zv_Arranger::UNIDLG_AVIEXPORT_I, "MA_UNIDLG_AVIEXPORT"},
    {&zv_Arranger::UNIDLG_BMPLOAD_I, "MA_UNIDLG_BMPLOAD"},
    {&zv_Arranger::UNIDLG_LOADTEXT_I, "MA_UNIDLG_LOADTEXT"},
    {&zv_Arranger::UNIDLG_SAVETEXT_I, "MA_UNIDLG_SAVETEXT"},
    {&zv_Arranger::UNIDLG_LOADSET_I, "MA_UNIDLG_LOADSET"},
    {&zv_Arranger::UNIDLG_SAVESET_I, "MA_UNIDLG_SAVESET"},
    {&zv_Arranger::SCENES_GROUP_I, "MA_SCENES_GROUP"},
    {&zv_Arranger::ARRANGER_CM_I, "MA_ARRANGER_CM"},
    {&zv_Arranger::MIXER_CM_I, "MA_MIXER_CM"},
    {&zv_Arranger::SAMPLEEDITOR_CM_I, "MA_SAMPLEEDITOR_CM"},
    {&zv_Arranger::RECORDINGSTUDIO_CM_I, "MA_RECORDINGSTUDIO_CM"},
    {&zv_Arranger::DREIDSTUDIO_CM_I, "MA_DREIDSTUDIO_CM"},
    {&zv_Arranger::VOICEGENERATOR_CM_I, "MA_VOICEGENERATOR_CM"},
    {&zv_Arranger::GROOVEGENERATOR_CM_I, "MA_GROOVEGENERATOR_CM"},
    {&zv_Arranger::HYPERGENERATOR_CM_I, "MA_HYPERGENERATOR_CM"},
    {&zv_Arranger::BASSGENERATOR_CM_I, "MA_BASSGENERATOR_CM"},
    {&zv_Arranger::NOISEGENERATOR_CM_I, "MA_NOISEGENERATOR_CM"},
    {&zv_Arranger::TRACKWINDOW_I, "MA_TRACKWINDOW"},
};

// An empty setter is replaced by SetSystemVolume, so m_setMixerVolume is never empty when
// SetVolume calls it.
zv_Arranger::zv_Arranger(MixerVolumeSetter setMixerVolume)
    : m_setMixerVolume(setMixerVolume ? std::move(setMixerVolume) : SetSystemVolume) {}

const std::vector<std::string>& zv_Arranger::ElementNames() {
  // The list is built once, at the first call, from kElements, so the names keep the table's
  // order, which is also the order FirstInit resolves them in.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Element& e : kElements) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

void zv_Arranger::FirstInit() {
  // Each index is written through its member pointer. A name the skin lacks gives -1, which never
  // equals a handled index, because TakeCommand acts only on 1 or more.
  for (const Element& e : kElements) this->*e.index = UniMatrix::GetElementIndexByName(e.name);
}

void zv_Arranger::SecondInit() {
  // This needs PITCH_SCROLL_I from FirstInit; the tempo scroller starts at the base tempo, set
  // silently.
  Step([&] { Skin().SetScrollerValueSilent(PITCH_SCROLL_I, UniMatrix::bpmBase); });
}

bool zv_Arranger::IsActive(int32_t element) {
  // Stays false when the skin is missing, when the call fails, or when the state is any text other
  // than active.
  bool active = false;
  Step([&] { active = EqualsText(Skin().GetButtonState(element), "active"); });
  return active;
}

bool zv_Arranger::TakeSceneButton(int32_t elementindex) {
  const std::pair<int32_t, const char*> buttons[] = {
      {MAIN_I, "MAIN"},
      {MIXER_I, "MIXER"},
      {FXSTUDIO_I, "FXBOX"},
      {RECORDINGSTUDIO_I, "RECORDINGSTUDIO"},
      {ANIMATOR_I, "ANIMATOR"},
      {VOICEGENERATOR_I, "VOICEGENERATOR"},
      {HYPERGENERATOR_I, "HYPERGENERATOR"},
      {GROOVEGENERATOR_I, "GrooveGenerator"},
      {NOISEGENERATOR_I, "NOISEGENERATOR"},
      {BASSGENERATOR_I, "BASSGENERATOR"},
      {SAMPLEPOOL_I, "SAMPLEPOOL"},
      {IMPRESSUM_I, "IMPRESSUM"},
  };
  // At most one match: the first button equal to the index switches scenes and ends the search,
  // and no match returns false.
  for (const auto& [button, scene] : buttons) {
    if (elementindex != button) continue;
    ShowHourglass();
    Step([&] { Organizer().SzenenUmschalten(scene); });
    return true;
  }
  return false;
}

// Tries the scene buttons, then the transport, then the element chain; returns 1 when the index
// names one of the module's elements and 0 otherwise.
int32_t zv_Arranger::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                 const std::string& elementname, int32_t elementindex,
                                 const std::string& scrollValue) {
  // An element the skin lacks resolves to -1; commands carry 1 or more.
  int32_t taken = 0;
  // The range check also keeps an index of 0 or -1 from matching a field that was never resolved
  // or that the skin lacks.
  if (elementindex >= 1) {
    taken = 1;
    const auto is = [elementindex](int32_t element) { return elementindex == element; };
    // Passes the whole command to the named module; a missing module skips the step, yet the
    // command still counts as taken.
    const auto forward = [&](IAppModule* module, const char* name) {
      Step([&] {
        Need(module, name)
            .TakeCommand(commandName, commandValue, elementname, elementindex, scrollValue);
      });
    };
    AppModules& m = UniMatrix::modules;
    // The two helpers do all the work for their elements, so this branch body is empty.
    if (TakeSceneButton(elementindex) || TakeTransport(elementindex)) {
    } else if (is(VOLUME_I) || is(PITCH_I)) {
      const int32_t scroller = is(VOLUME_I) ? VOLUME_SCROLL_I : PITCH_SCROLL_I;
      // The popup opens only when the click left the button active.
      if (IsActive(elementindex)) Step([&] { Skin().PopupScroller_Popup(scroller); });
    } else if (is(WWW_I)) {
      ShowHourglass();
      if (IsActive(elementindex)) OrganizeContextMenu("K_MA_WWW_ZORVO_HOME");
    } else if (is(HELP_I)) {
      ShowHourglass();
      Step([] { Organizer().ShowOptions(); });
    } else if (is(MIN_I)) {
      int32_t mainScene = 0;
      Step([&] { mainScene = Skin().GetSceneIndex("MAIN"); });
      // The main scene's index is sent as text; a failed lookup sends 0.
      Universal("YR_Minimize", {std::any(std::to_string(mainScene))});
    } else if (is(CLOSE_I)) {
      Step([] { UniMatrix::AskEndProgram(); });
    } else if (is(CONTEXT_I)) {
      ContextButton(elementindex);
    } else if (is(VOLUME_PEGEL01_I) || is(VOLUME_PEGEL02_I)) {
    } else if (is(VOLUME_SCROLL_I)) {
      SetVolume(scrollValue);
    } else if (is(PITCH_SCROLL_I)) {
      SetTempo(scrollValue);
    } else if (is(SAMPLEVOLUME_SCROLL_I)) {
      Step([&] {
        const double value = Skin().GetScrollerValue(SAMPLEVOLUME_SCROLL_I);
        // The scroller value is in thousandths: 500 sets the clicked clip's volume to 0.5.
        Bridge().R_SetClickedClipVolume(value / 1000.0);
      });
    } else if (is(BACKGROUND_I) || is(PITCH_TEXT_I) || is(DISPLAY_NAME_I) || is(DISPLAY_TIME_I) ||
               is(DISPLAY_TAKT_I)) {
    } else if (is(WWW_KONTEXTMENU_1_I) || is(WWW_KONTEXTMENU_2_I)) {
      OrganizeContextMenu(commandValue);
    } else if (is(UNIDLG_LOADMIX_I) || is(UNIDLG_SAVEMIX_I) || is(UNIDLG_SAMPLEIMPORT_I) ||
               is(UNIDLG_SAMPLEIMPORT_FX_I) || is(UNIDLG_WAVEXPORT_I) || is(UNIDLG_AVIEXPORT_I) ||
               is(UNIDLG_BMPLOAD_I) || is(UNIDLG_LOADTEXT_I) || is(UNIDLG_SAVETEXT_I) ||
               is(UNIDLG_SAVESET_I) || is(UNIDLG_LOADSET_I)) {
      OrganizeFiledialog(commandName, commandValue, elementname, elementindex, scrollValue);
    } else if (is(SCENES_GROUP_I)) {
    } else if (is(ARRANGER_CM_I)) {
      OrganizeContextMenu(commandValue);
    } else if (is(MIXER_CM_I)) {
      forward(m.mixer, "mixer");
    } else if (is(SAMPLEEDITOR_CM_I)) {
      forward(m.sampleEditor, "FX studio");
    } else if (is(RECORDINGSTUDIO_CM_I)) {
      forward(m.recordingStudio, "recording studio");
    } else if (is(DREIDSTUDIO_CM_I)) {
      forward(m.studio3D, "3D studio");
    } else if (is(VOICEGENERATOR_CM_I)) {
      forward(m.voiceGenerator, "voice generator");
    } else if (is(GROOVEGENERATOR_CM_I)) {
      forward(m.drumPads, "drum pads");
    } else if (is(HYPERGENERATOR_CM_I)) {
      forward(m.hyperGenerator, "hyper generator");
    } else if (is(BASSGENERATOR_CM_I)) {
      forward(m.bassGenerator, "bass generator");
    } else if (is(NOISEGENERATOR_CM_I)) {
      forward(m.noiseGenerator, "noise generator");
    } else if (is(TRACKWINDOW_I)) {
    } else {
      // Only an index matching none of the elements reports 0; elements with empty branches, such
      // as the level meters and the track window, still count as taken.
      taken = 0;
    }
  }
  // Runs for every command, taken or not, as long as no file dialog is open.
  if (!UniMatrix::dialogShown) ShowPointer();
  return taken;
}

void zv_Arranger::ContextButton(int32_t elementindex) {
  // Only a press that leaves the button active opens a menu.
  if (!IsActive(elementindex)) return;
  // The menu of each screen: its slot among the context menus' numbers.
  struct SceneMenu {
    const char* scene;
    const char* menu;
  };
  // Both drum screens share the groove generator's menu; a scene that is not listed opens nothing.
  static constexpr SceneMenu kMenus[] = {
      {"ANIMATOR", "MA_DREIDSTUDIO_CM"},
      {"MAIN", "MA_ARRANGER_CM"},
      {"BASSGENERATOR", "MA_BASSGENERATOR_CM"},
      {"DRUMMATRIX", "MA_GROOVEGENERATOR_CM"},
      {"DRUMPADS", "MA_GROOVEGENERATOR_CM"},
      {"HYPERGENERATOR", "MA_HYPERGENERATOR_CM"},
      {"MIXER", "MA_MIXER_CM"},
      {"RECORDINGSTUDIO", "MA_RECORDINGSTUDIO_CM"},
      {"FXBOX", "MA_SAMPLEEDITOR_CM"},
      {"VOICEGENERATOR", "MA_VOICEGENERATOR_CM"},
      {"NOISEGENERATOR", "MA_NOISEGENERATOR_CM"},
  };
  Step([&] {
    // The scene is read inside the step, so a missing organizer skips the menu.
    const std::string& scene = Organizer().actualScene;
    for (const SceneMenu& entry : kMenus) {
      if (!EqualsText(scene, entry.scene)) continue;
      // The menu's name is found in kContextMenuNames, and the number at the same slot in
      // contextMenuNumbers is popped up; the first match ends the step.
      for (size_t slot = 0; slot < UniMatrix::kContextMenuNames.size(); ++slot) {
        if (!EqualsText(entry.menu, UniMatrix::kContextMenuNames[slot])) continue;
        Skin().ContextMenu_PopupContextMenu(elementindex, UniMatrix::contextMenuNumbers[slot]);
        return;
      }
    }
  });
}

void zv_Arranger::SetVolume(const std::string& scrollValue) {
  // A value that is no number changes nothing.
  const std::optional<double> number = ScrollNumber(scrollValue);
  // An empty or non-numeric value leaves both the system volume and the text as they were.
  if (!number) return;
  const int32_t v = CLng(*number);
  // 1000 would give 65536, one past the routine's range, which wraps to
  // silence: the channels stay within 0..65535.
  const double scaled = std::nearbyint(double(v) * 65536.0 / 1000.0);
  // 500 gives 500 × 65536 / 1000 = 32768; 1000 gives 65536, which is clamped to 65535; a negative
  // value gives 0.
  const int32_t channel = int32_t(std::clamp(scaled, 0.0, 65535.0));
  Step([&] { m_setMixerVolume(channel, channel, 3); });
  Step([&] {
    // The text shows a tenth of the rounded value, cut by integer division, so 505 shows 50.
    Skin().SetText(VOLUME_TEXT_I, std::to_string(v / 10), "", "");
    Skin().RefreshElement(VOLUME_TEXT_I);
  });
}

void zv_Arranger::SetTempo(const std::string& scrollValue) {
  const std::optional<double> number = ScrollNumber(scrollValue);
  if (!number) return;
  // The rounded tempo is stored even when the base tempo is 0.
  UniMatrix::tempo = CLng(*number);
  // Without a base tempo there is no factor.
  if (UniMatrix::bpmBase != 0.0) {
    // The engine gets the ratio of tempo to base: 140 against a base of 120 gives about 1.167.
    Step([] { Bridge().R_SetMasterPitch(double(UniMatrix::tempo) / UniMatrix::bpmBase); });
  }
  Step([&] {
    // The text shows the stored tempo whether or not the engine call ran.
    Skin().SetText(PITCH_TEXT_I, std::to_string(UniMatrix::tempo), "", "");
    Skin().RefreshElement(PITCH_TEXT_I);
  });
}

}  // namespace korvan
