// The scene registry and the screen switch.
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/scenes/OrganizerSupport.h"
#include "shell/scenes/RQSceneOrganizer.h"
#include "shell/seams/ZvToolLibrary.h"

namespace korvan {

using namespace organizer;

namespace organizer {

// Nothing is sent unless UniMatrix::debugOn is set; the text then goes to ToolBox().MakeMSG inside
// a Step.
void Trace(const std::string& text) {
  if (UniMatrix::debugOn) Step([&] { ToolBox().MakeMSG(text, true, true, true); });
}

}  // namespace organizer

RQSceneOrganizer::RQSceneOrganizer(ZvToolLibrary* tools) : m_tools(tools) {}

// A null m_tools, which the constructor allows, falls back to ZvToolLibrary::Process().
ZvToolLibrary& RQSceneOrganizer::Tools() {
  return m_tools != nullptr ? *m_tools : ZvToolLibrary::Process();
}

// Indexes run from 1 to the skin's count; a count of 0 or less is traced, registers nothing and is
// returned as it is. Every index gets a not-loaded entry, named or not, so SzeneLaden can load a
// nameless scene by its index. emplace leaves an existing flag alone, so calling this again does
// not reset loaded scenes.
int32_t RQSceneOrganizer::GetScenes() {
  int32_t n = 0;
  Step([&] { n = Skin().GetSceneNumber(); });
  if (n <= 0) Trace("GetSceneNumber: " + std::to_string(n));
  for (int32_t i = 1; i <= n; ++i) {
    std::string name;
    Step([&] { name = Skin().GetSceneName(i); });
    // A scene without a name cannot be asked for by name.
    if (!name.empty()) m_szenenCol.Add(i, name);
    m_sceneLoaded.emplace(i, false);
  }
  // Only traced: the registry is left as it is when the main scene is not index 1.
  if (GetSceneIndex(kMain) != 1) Trace("Main Scene Number One");
  return n;
}

// 0 for an unknown name; registration starts at 1, so 0 never stands for a real scene.
int32_t RQSceneOrganizer::GetSceneIndex(const std::string& scenename) {
  const int32_t* index = m_szenenCol.Find(scenename);
  return index != nullptr ? *index : 0;
}

// An unknown name gives an empty std::any without asking the skin; a known one passes its index as
// the single argument of YR_GetSceneWindow.
std::any RQSceneOrganizer::GetSceneWindow(const std::string& scenename) {
  const int32_t* index = m_szenenCol.Find(scenename);
  if (index == nullptr) return {};
  std::any window;
  Step([&] { window = Skin().UniversalBefehl("YR_GetSceneWindow", EventArgs{std::any(*index)}); });
  return window;
}

// OrganizePlay and the recording-studio steps run before Dispatch, while actualScene can still
// name the screen being left. The display texts are shown after Dispatch, from actualScene as it
// then stands.
int32_t RQSceneOrganizer::SzenenUmschalten(const std::string& requested) {
  // A copy: callers may pass actualScene itself, which the switch changes.
  const std::string scenename = requested;
  // Names of the screens with a transport of their own, and of those without
  // a sample pool.
  const auto ownTransport = [](const std::string& name) {
    return Is(name, kRecordingStudio) || Is(name, kFxBox) || Is(name, kVoiceGenerator) ||
           Is(name, kNoiseGenerator);
  };
  const auto noPool = [](const std::string& name) {
    return Is(name, kMixer) || Is(name, kRecordingStudio) || Is(name, kVoiceGenerator) ||
           Is(name, kNoiseGenerator);
  };
  // Shows or hides the arranger's seven transport elements; with no arranger module nothing
  // changes.
  const auto setTransportVisible = [](bool visible) {
    ArrangerModule* a = Modules().arranger;
    if (a == nullptr) return;
    for (int32_t element :
         {a->START_I, a->END_I, a->LOOP_I, a->PLAY_I, a->REWIND_I, a->STOP_I, a->WIND_I}) {
      Step([&] { Skin().SetElementVisible(element, visible); });
    }
  };

  UniMatrix::dialogOpen = false;
  Trace("SzenenUmschalten: START");
  if (UniMatrix::debugToWindow) Step([] { ToolBox().Debugger().Loesen(); });
  Step([] { ToolBox().ZeigeUhr(); });
  Step([&] { OrganizePlay(scenename); });
  if (RecordingStudioModule* studio = Modules().recordingStudio) studio->afterPlayBack = false;

  // The recording studio's playback type and wave input, left and entered
  // (both when it shows one of its pages again).
  if (Is(actualScene, kRecordingStudio)) {
    // On leaving, the playback type becomes 1 and input stops. On entering, it becomes the sum of
    // UniMatrix's playback, metronome and count-in bits.
    Step([] { Bridge().R_SetPlaybackType(1); });
    Step([&] { Tools().AStopInput(); });
  }
  if (Is(scenename, kRecordingStudio)) {
    Step([] {
      Bridge().R_SetPlaybackType(UniMatrix::playbackSwitchBit + UniMatrix::metroSwitchBit +
                                 UniMatrix::countInSwitchBit);
    });
    Step([&] { Tools().AStartInput(); });
  }

  // Example: going from the recording studio, where the transport is hidden, to the main screen
  // gives transportStays false and noPlay true, so the transport and the pool button are shown
  // again. Going to the sample pool or the imprint leaves a hidden transport hidden.
  const bool transportStays =
      Is(scenename, kSamplePool) || Is(scenename, kImpressum) || ownTransport(scenename);
  // m_poolButtonHidden mirrors the button's state, so the skin is called only when that state
  // changes.
  if (!noPool(scenename) && !Is(scenename, kImpressum) && m_poolButtonHidden) {
    Step([] { Skin().SetElementVisible(Arranger().SAMPLEPOOL_I, true); });
    m_poolButtonHidden = false;
  }
  // The LOOP button's active state is set again, silently, when the arranger still loops.
  if (!transportStays && noPlay) {
    setTransportVisible(true);
    Step([] {
      if (Arranger().isLooping) Skin().SetButtonStateSilent(Arranger().LOOP_I, "active", true);
    });
    noPlay = false;
  }

  // Elements are shown again before Dispatch and hidden only after it.
  Dispatch(scenename);

  if (noPool(scenename) && !m_poolButtonHidden) {
    Step([] { Skin().SetElementVisible(Arranger().SAMPLEPOOL_I, false); });
    m_poolButtonHidden = true;
  }
  // noPlay becomes true here only for screens with a transport of their own.
  if (ownTransport(scenename) && !noPlay) {
    setTransportVisible(false);
    noPlay = true;
  }
  Step([&] { ShowDisplayTexts(actualScene); });
  if (poolInUse) Universal("YR_SetFocus", GetSceneIndex(kSamplePool));
  Step([] { ToolBox().ZeigeZeiger(); });
  Universal("YR_SetFocus");
  if (UniMatrix::debugToWindow) Step([] { ToolBox().Debugger().Verankern(UniMatrix::skinEngine); });
  Trace("SzenenUmschalten: FERTIG");
  return 0;
}

// Only the first matching name runs, so a switch runs at most one routine; a name outside the
// table, such as kDrumPads or kShortcutBox, runs none.
void RQSceneOrganizer::Dispatch(const std::string& scenename) {
  using Routine = void (RQSceneOrganizer::*)();
  // Tested in this order; the boxes leave the current screen as it is.
  static constexpr std::pair<const char*, Routine> kRoutines[] = {
      {kAnimator, &RQSceneOrganizer::SwitchAnimator},
      {kMain, &RQSceneOrganizer::SwitchMain},
      {kBassGenerator, &RQSceneOrganizer::SwitchBassGenerator},
      {kNoiseGenerator, &RQSceneOrganizer::SwitchNoiseGenerator},
      {kGrooveGenerator, &RQSceneOrganizer::SwitchGrooveGenerator},
      {kHyperGenerator, &RQSceneOrganizer::SwitchHyperGenerator},
      {kImpressum, &RQSceneOrganizer::SwitchImpressum},
      {kMixer, &RQSceneOrganizer::SwitchMixer},
      {kRecordingStudio, &RQSceneOrganizer::SwitchRecordingStudio},
      {kSamplePool, &RQSceneOrganizer::SwitchSamplePool},
      {kFxBox, &RQSceneOrganizer::SwitchFxBox},
      {kVideoExport, &RQSceneOrganizer::SwitchVideoExport},
      {kVideoExportAdvanced, &RQSceneOrganizer::SwitchVideoExportAdvanced},
      {kVoiceGenerator, &RQSceneOrganizer::SwitchVoiceGenerator},
  };
  for (const auto& [name, routine] : kRoutines) {
    if (Is(scenename, name)) {
      Step([&] { (this->*routine)(); });
      return;
    }
  }
}

}  // namespace korvan
