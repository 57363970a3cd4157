// What keeps playing across a screen switch, and the caption of the screen's
// button in the main screen's name field.
#include <string>

#include "shell/scenes/OrganizerSupport.h"
#include "shell/scenes/RQSceneOrganizer.h"

namespace korvan {

using namespace organizer;

namespace {

void Push(int32_t element) {
  Step([&] { Skin().PushButton(element); });
}

// Set passive through the button's own command, so its module stops as after
// a click.
void SetPassive(int32_t element) {
  Step([&] { Skin().SetButtonState(element, "passive", true); });
}

bool IsActive(int32_t element) { return Skin().GetButtonState(element) == "active"; }

void StopPreview(PreviewPlayer* player) {
  if (player != nullptr && player->imPlaying) Step([&] { player->PlayerStop(); });
}

// A generator screen being left: its playback and its metronome.
void LeaveGenerator(GeneratorModule* generator, const char* name, int32_t metronome) {
  Step([&] {
    GeneratorModule& g = Need(generator, name);
    if (IsActive(g.PLAY_I)) Push(g.STOP_I);
    if (g.isClicky) SetPassive(metronome);
  });
}

}  // namespace

void RQSceneOrganizer::OrganizePlay(const std::string& sceneBatch) {
  // 1. The pool's previews, while the pool is shown.
  if (poolInUse) {
    StopPreview(UniMatrix::pxdPreview);
    Step([] { StopPreview(Arranger().mp3_Player); });
  }
  // 2. The pool opens or closes over everything that plays.
  if (Is(sceneBatch, kSamplePool)) return;

  // 3. The song: it goes on only between the main screen and the mixer. The
  // screens with a transport of their own hide the main screen's stop button,
  // so the song stops there without it.
  Step([&] {
    if (!Arranger().isPlaying) return;
    const auto arrangerScreen = [](const std::string& name) {
      return Is(name, kMain) || Is(name, kMixer);
    };
    if (arrangerScreen(actualScene) && arrangerScreen(sceneBatch)) return;
    if (Is(sceneBatch, kRecordingStudio) || Is(sceneBatch, kFxBox) ||
        Is(sceneBatch, kVoiceGenerator) || Is(sceneBatch, kNoiseGenerator)) {
      Arranger().TuStop();
    } else {
      Push(Arranger().STOP_I);
    }
  });

  // 4. The players of the screen being left.
  AppModules& m = Modules();
  if (Is(actualScene, kRecordingStudio)) {
    Step([&] {
      RecordingStudioModule& studio = Need(m.recordingStudio, "recording studio");
      studio.fillList = false;
      if (studio.Playing || studio.rec) Push(studio.STOP_I);
      if (studio.grabPlay) Push(studio.GRABBING_STOP_I);
      if (studio.isClicky) SetPassive(studio.METRO_I);
    });
  } else if (Is(actualScene, kFxBox)) {
    Step([&] {
      SampleEditorModule& editor = Need(m.sampleEditor, "FX studio");
      const bool again = Is(sceneBatch, kFxBox);
      if (again && Is(editor.actualSubScene, "TIME")) return;
      // Shown again, the editor keeps playing.
      if (!again && editor.playEditor) Push(editor.STOP_I);
      if (editor.isClicky) SetPassive(editor.METRO_I);
      if (editor.isA) SetPassive(editor.A_I);
    });
  } else if (Is(actualScene, kVoiceGenerator)) {
    Step([&] {
      VoiceGeneratorModule& voice = Need(m.voiceGenerator, "voice generator");
      if (voice.isSpeaking) Push(voice.STOP_I);
    });
  } else if (Is(actualScene, kAnimator)) {
    Step([] { Bridge().R_MainPlay(0); });
  } else if (Is(actualScene, kBassGenerator)) {
    LeaveGenerator(m.bassGenerator, "bass generator",
                   m.bassGenerator != nullptr ? m.bassGenerator->METRO_I : 0);
  } else if (Is(actualScene, kNoiseGenerator)) {
    Step([&] {
      NoiseGeneratorModule& noise = Need(m.noiseGenerator, "noise generator");
      if (IsActive(noise.PLAY_I)) Push(noise.STOP_I);
    });
  } else if (Is(actualScene, kDrumMatrix)) {
    LeaveGenerator(m.drumMatrix, "drum matrix",
                   m.drumMatrix != nullptr ? m.drumMatrix->METRONOME_I : 0);
  } else if (Is(actualScene, kHyperGenerator)) {
    LeaveGenerator(m.hyperGenerator, "hyper generator",
                   m.hyperGenerator != nullptr ? m.hyperGenerator->METRO_I : 0);
  }
}

void RQSceneOrganizer::ShowCaption(int32_t Button) {
  lastButton = Button;
  Step([&] {
    ArrangerModule& a = Arranger();
    const std::string colour = Skin().GetElemetSpecial(a.WORKINGAREA_NAME_I, "COLOR2");
    const std::string caption = Skin().GetElemetSpecial(Button, "CAPTION");
    bool sceneButton = false;
    for (int32_t button : {a.ANIMATOR_I, a.RECORDINGSTUDIO_I, a.VOICEGENERATOR_I, a.MIXER_I,
                           a.MAIN_I, a.FXSTUDIO_I, a.BASSGENERATOR_I, a.CHORDGENERATOR_I,
                           a.GROOVEGENERATOR_I, a.HYPERGENERATOR_I, a.NOISEGENERATOR_I}) {
      sceneButton = sceneButton || Button == button;
    }
    if (!sceneButton) return;
    Step([&] { Skin().SetText(a.WORKINGAREA_NAME_I, caption, colour, ""); });
    Step([&] { Skin().RefreshElement(a.WORKINGAREA_NAME_I); });
  });
}

}  // namespace korvan
