// The routine of each screen (which scenes form it, where the arranger
// display goes, the pool's group, the caption) and the toggles of the boxes
// shown over the screens.
#include <optional>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "shell/scenes/OrganizerSupport.h"
#include "shell/scenes/RQSceneOrganizer.h"
#include "shell/seams/ShellPlatform.h"

namespace korvan {

using namespace organizer;

namespace {

// The arranger view's follow rule of the screen.
void Layout(int32_t margin, int32_t page) {
  // Only two UniMatrix globals are written. The arranger screens use margin 10 or 11 with page 20;
  // the mixer uses 4 with 8.
  UniMatrix::cursorMargin = margin;
  UniMatrix::scrollPage = page;
}

// Wrapped in Step like every module call here, so a failure is reported and skipped and the screen
// switch goes on.
void ChangePool(const std::string& scene) {
  Step([&] { Need(Modules().samplePool, "sample pool").ChangePool(scene, false); });
}

void BarChanged() {
  Step([] { Need(UniMatrix::routines, "shell routines").OnBarChanged(); });
}

}  // namespace

// m_shownScenes holds the parent scene plus ten child slots, with 0 for an empty slot. The slots
// in use are 0 for the screen, 1 for its page, 3 for the advanced video export, 4 for the video
// export, 5 for the pool, 6 for shortcuts, 7 for options and 8 for the imprint.
void RQSceneOrganizer::ShowComposite() {
  std::array<int32_t, 10> children;
  for (size_t slot = 0; slot < children.size(); ++slot) children[slot] = m_shownScenes[Child(slot)];
  SceneSwitch(m_shownScenes[kParent], children, false);
  // Child scenes stack by scene index: a screen's scene of a higher index
  // than the pool's would cover the pool's buttons. The open pool stays on
  // top of the screen it is shown over.
  if (m_shownScenes[Child(5)] != 0)
    Step([&] { Skin().Scene_SetFreeSceneOnTop(m_shownScenes[Child(5)]); });
  // The archive browser and the explorer, windows of their own over the
  // pool's sample window, go with the pool.
  if (m_shownScenes[Child(5)] == 0) {
    // A missing pool module is not an error here: the step returns quietly.
    Step([] {
      SamplePoolModule* pool = Modules().samplePool;
      if (pool == nullptr) return;
      if (pool->archivDa) pool->HideArchiv();
      if (pool->explorerDa) pool->HideExplorer();
    });
  }
}

// Only the screen slots and the video export slots change. Clearing 3 and 4 closes the export
// dialog on any screen switch, while the pool, shortcuts, options and imprint slots keep their
// scenes.
void RQSceneOrganizer::ShowScreen(int32_t child0, int32_t child1) {
  m_shownScenes[kParent] = GetSceneIndex(kMain);
  m_shownScenes[Child(0)] = child0;
  m_shownScenes[Child(1)] = child1;
  m_shownScenes[Child(3)] = 0;
  m_shownScenes[Child(4)] = 0;
  ShowComposite();
}

// Does nothing when the pool is not open. Otherwise it turns the pool button passive and clears
// slot 5, but does not redraw; the caller's ShowScreen does that.
void RQSceneOrganizer::ClosePool() {
  if (!poolInUse) return;
  Step([] { Skin().SetButtonStateSilent(Arranger().SAMPLEPOOL_I, "passive", true); });
  poolInUse = false;
  m_shownScenes[Child(5)] = 0;
}

// button is a pointer to member, so each screen names its own ArrangerModule button. It is
// resolved against the arranger module present when the step runs.
void RQSceneOrganizer::Caption(int32_t ArrangerModule::*button) {
  Step([&] { ShowCaption(Arranger().*button); });
}

// ---------------------------------------------------------------- screens

void RQSceneOrganizer::ArrangerScreen(const char* scene, int32_t margin,
                                      int32_t ArrangerModule::*button) {
  Layout(margin, 20);
  JustDoIt(scene);
  // actualScene must be set before YR_UpdateWindow, which takes its index.
  actualScene = scene;
  Universal("YR_UpdateWindow", GetSceneIndex(actualScene));
  // The parent is already the main scene, so the main screen leaves slot 0 empty. For example,
  // SwitchMain gives ShowScreen(0, 0), while the animator gives ShowScreen(index of kAnimator, 0).
  ShowScreen(Is(scene, kMain) ? 0 : GetSceneIndex(scene), 0);
  ChangePool(scene);
  Caption(button);
}

void RQSceneOrganizer::SwitchAnimator() {
  ArrangerScreen(kAnimator, 10, &ArrangerModule::ANIMATOR_I);
}

void RQSceneOrganizer::SwitchMain() { ArrangerScreen(kMain, 11, &ArrangerModule::MAIN_I); }

void RQSceneOrganizer::SwitchBassGenerator() {
  ArrangerScreen(kBassGenerator, 11, &ArrangerModule::BASSGENERATOR_I);
  // Generator screens refresh from the current bar after they are shown.
  BarChanged();
}

void RQSceneOrganizer::SwitchHyperGenerator() {
  ArrangerScreen(kHyperGenerator, 11, &ArrangerModule::HYPERGENERATOR_I);
  BarChanged();
}

void RQSceneOrganizer::SwitchGrooveGenerator() {
  std::string page;
  // The page comes from the drum pads module. If the step fails, page stays empty, matrix is false
  // and the pads scene is set up.
  Step([&] { page = Need(Modules().drumPads, "drum pads").actualSubScene; });
  const bool matrix = Is(page, kDrumMatrix);
  Layout(11, 20);
  // The pads page has no arranger view.
  JustDoIt(matrix ? kDrumMatrix : kDrumPads);
  // actualScene becomes the drum page's own name, so SwitchSamplePool's group choice matches
  // kDrumPads or kDrumMatrix.
  actualScene = page;
  Universal("YR_UpdateWindow", GetSceneIndex(actualScene));
  ShowScreen(GetSceneIndex(page), 0);
  ChangePool(page);
  Caption(&ArrangerModule::GROOVEGENERATOR_I);
  if (matrix) BarChanged();
}

void RQSceneOrganizer::SwitchMixer() {
  // The mixer is one of the screens that refuse the pool (see SwitchSamplePool), so an open pool
  // is closed first.
  ClosePool();
  Layout(4, 8);
  JustDoIt(kMixer);
  actualScene = kMixer;
  std::string page;
  Step([&] { page = Need(Modules().mixer, "mixer").actualSubScene; });
  // The window update takes the mixer page's index, not that of kMixer.
  Universal("YR_UpdateWindow", GetSceneIndex(page));
  // The mixer's page shows only while the main screen's mixer button is on;
  // otherwise the main screen alone, with the mixer's layout all the same.
  bool mixerOn = false;
  Step([&] { mixerOn = Skin().GetButtonState(Arranger().MIXER_I) == "active"; });
  // For example, with the main screen's mixer button active the page's index goes into slot 1 over
  // the main scene; otherwise ShowScreen(0, 0) leaves the main screen alone.
  ShowScreen(0, mixerOn ? GetSceneIndex(page) : 0);
  mixerInUse = mixerOn;
  Caption(&ArrangerModule::MIXER_I);
}

// There is no Layout call, so the arranger follow rule stays as the previous screen set it.
void RQSceneOrganizer::SwitchNoiseGenerator() {
  ClosePool();
  JustDoIt(kNoiseGenerator);
  actualScene = kNoiseGenerator;
  ShowScreen(GetSceneIndex(kNoiseGenerator), 0);
  Caption(&ArrangerModule::NOISEGENERATOR_I);
}

void RQSceneOrganizer::SwitchRecordingStudio() {
  // The studio's second set-up runs on a visit while secondInitFlag is false, before its page is
  // read.
  Step([] {
    RecordingStudioModule& studio = Need(Modules().recordingStudio, "recording studio");
    if (!studio.secondInitFlag) studio.SecondInit();
  });
  ClosePool();
  JustDoIt(kRecordingStudio);
  actualScene = kRecordingStudio;
  std::string page;
  Step([&] { page = Need(Modules().recordingStudio, "recording studio").actualSubScene; });
  ShowScreen(GetSceneIndex(kRecordingStudio), GetSceneIndex(page));
  // Trace writes only while debugOn is set.
  Trace("SwitchRecordingStudio: " + std::to_string(m_shownScenes[Child(0)]) + "    " +
        std::to_string(m_shownScenes[Child(1)]));
  Caption(&ArrangerModule::RECORDINGSTUDIO_I);
}

// The pool is not closed: the FX box keeps it, and ChangePool moves it to the FX box's group.
void RQSceneOrganizer::SwitchFxBox() {
  JustDoIt(kFxBox);
  actualScene = kFxBox;
  std::string page;
  Step([&] { page = Need(Modules().sampleEditor, "FX studio").actualSubScene; });
  ShowScreen(GetSceneIndex(kFxBox), GetSceneIndex(page));
  ChangePool(kFxBox);
  Caption(&ArrangerModule::FXSTUDIO_I);
}

void RQSceneOrganizer::SwitchVoiceGenerator() {
  ClosePool();
  JustDoIt(kVoiceGenerator);
  actualScene = kVoiceGenerator;
  // gabEsMichSchon skips the window update and the second set-up once it is set.
  Step([] {
    VoiceGeneratorModule& voice = Need(Modules().voiceGenerator, "voice generator");
    if (voice.gabEsMichSchon) return;
    Universal("YR_UpdateWindow");
    voice.SecondInit();
  });
  ShowScreen(GetSceneIndex(kVoiceGenerator), 0);
  Caption(&ArrangerModule::VOICEGENERATOR_I);
}

// ---------------------------------------------------------------- boxes

void RQSceneOrganizer::SwitchSamplePool() {
  // The pointer is read once and checked by Need inside each step, or by the explicit test further
  // down.
  SamplePoolModule* pool = Modules().samplePool;
  Step([&] {
    if (!Need(pool, "sample pool").firstPool) return;
    // The pool's first opening: the group of the screen under it.
    std::optional<int32_t> group;
    // The scene names differ, so at most one test matches. For example, on kHyperGenerator ACID_I
    // is pushed. For screens not listed no button is pushed, but the pool defaults are still set.
    if (Is(actualScene, kMain) || Is(actualScene, kFxBox)) group = pool->BEATS_I;
    if (Is(actualScene, kAnimator)) group = pool->BACKGROUNDS_01_I;
    if (Is(actualScene, kBassGenerator)) group = pool->SAMPLES_I;
    if (Is(actualScene, kHyperGenerator)) group = pool->ACID_I;
    if (Is(actualScene, kDrumPads) || Is(actualScene, kDrumMatrix)) group = pool->KICK_I;
    // This is a nested Step, so a failed push still lets SetPoolDefaults run.
    if (group) Step([&] { Skin().PushButton(*group); });
    Step([&] { pool->SetPoolDefaults(); });
  });

  bool opened = false;
  // The pool button's state decides: "active" opens the pool; any other state, or a failed read,
  // closes it.
  Step([&] { opened = Skin().GetButtonState(Arranger().SAMPLEPOOL_I) == "active"; });
  if (!opened) {
    m_shownScenes[Child(5)] = 0;
    // Closing the pool also stops its preview player if it is playing.
    Step([] {
      if (PreviewPlayer* preview = UniMatrix::pxdPreview; preview != nullptr && preview->imPlaying)
        preview->PlayerStop();
    });
    poolInUse = false;
  } else {
    // This is the same list of screens that call ClosePool when they are switched to.
    const bool refused = Is(actualScene, kMixer) || Is(actualScene, kVoiceGenerator) ||
                         Is(actualScene, kRecordingStudio) || Is(actualScene, kNoiseGenerator);
    if (!refused) {
      m_shownScenes[Child(5)] = GetSceneIndex(kSamplePool);
      Step([&] {
        // On the first opening the group was already pushed above, so ChangePool runs only on
        // later openings.
        if (!Need(pool, "sample pool").firstPool) pool->ChangePool(actualScene, false);
      });
      poolInUse = true;
    } else {
      m_shownScenes[Child(5)] = 0;
      poolInUse = false;
      // The button is turned back so it does not show active while no pool is shown.
      Step([] { Skin().SetButtonStateSilent(Arranger().SAMPLEPOOL_I, "passive", true); });
    }
    // Any press that leaves the button active, refused or not, ends the first opening. The group
    // choice above then never runs again.
    if (pool != nullptr) pool->firstPool = false;
  }
  // The composite raises the pool when it shows.
  ShowComposite();
}

void RQSceneOrganizer::SwitchImpressum() {
  Universal("YR_SetFocus");
  // The imprint always goes over the main scene; the state flag is the global impressumShown.
  m_shownScenes[kParent] = GetSceneIndex(kMain);
  if (UniMatrix::impressumShown) {
    m_shownScenes[Child(8)] = 0;
    UniMatrix::impressumShown = false;
    Universal("YR_SetFocus");
  } else {
    m_shownScenes[Child(8)] = GetSceneIndex(kImpressum);
    UniMatrix::impressumShown = true;
    Step([&] {
      Need(UniMatrix::platformServices, "platform")
          .CursorPos(m_impressumMousePos.x, m_impressumMousePos.y);
    });
    // The imprint closes when the pointer leaves this place.
    Universal("YR_LockMousePos", m_impressumMousePos.x, m_impressumMousePos.y, int32_t{50},
              int32_t{50});
    // Focus is set again after the pointer lock.
    Universal("YR_SetFocus");
  }
  ShowComposite();
  // ShowComposite raises only the pool, so the imprint is raised here, also when it has just been
  // cleared.
  Step([&] { Skin().Scene_SetFreeSceneOnTop(GetSceneIndex(kImpressum)); });
}

void RQSceneOrganizer::SwitchVideoExport() {
  // dialogOpen is raised and the advanced slot cleared, so only the plain export shows. The
  // module's second set-up runs after the composite is shown.
  UniMatrix::dialogOpen = true;
  m_shownScenes[Child(4)] = GetSceneIndex(kVideoExport);
  m_shownScenes[Child(3)] = 0;
  ShowComposite();
  Step([] {
    VideoExportModule& video = Need(Modules().videoExport, "video export");
    if (video.gabEsMichSchon) return;
    Universal("YR_UpdateWindow");
    video.SecondInit();
  });
}

void RQSceneOrganizer::SwitchVideoExportAdvanced() {
  UniMatrix::dialogOpen = true;
  // The advanced box shows in slot 3 together with the plain export in slot 4.
  m_shownScenes[Child(4)] = GetSceneIndex(kVideoExport);
  m_shownScenes[Child(3)] = GetSceneIndex(kVideoExportAdvanced);
  ShowComposite();
}

void RQSceneOrganizer::ToggleBox(bool& inUse, size_t slot, const char* scene) {
  // inUse is read before it flips. For example, with optionsInUse false, slot 7 gets kOptionBox's
  // index and the flag becomes true; the next call clears slot 7 and sets it false.
  m_shownScenes[Child(slot)] = inUse ? 0 : GetSceneIndex(scene);
  inUse = !inUse;
  Universal("YR_SetFocus");
  ShowComposite();
  Step([&] { Skin().Scene_SetFreeSceneOnTop(GetSceneIndex(scene)); });
}

void RQSceneOrganizer::ShowOptions() { ToggleBox(optionsInUse, 7, kOptionBox); }

void RQSceneOrganizer::ShowShorts() { ToggleBox(shortsInUse, 6, kShortcutBox); }

}  // namespace korvan
