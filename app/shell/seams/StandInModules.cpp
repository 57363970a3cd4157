#include "shell/seams/StandInModules.h"

#include <cmath>
#include <type_traits>

#include "foundation/elementbridge/UniMatrix.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"

namespace korvan {

// Appends only when the shell holds a log vector; with a null moduleLog the call does nothing. For
// example, module "mixer" and what "GetMixerFX" give the entry "mixer.GetMixerFX".
void RecordModuleCall(const std::string& module, const std::string& what) {
  if (std::vector<std::string>* log = Shell().moduleLog) log->push_back(module + "." + what);
}

void StandInArranger::FirstInit() {
  Record("FirstInit");
  // Pairs a pointer-to-member of ArrangerModule with the skin element name whose index it
  // receives, so that one loop fills every field in the table.
  struct Member {
    int32_t ArrangerModule::*index;
    const char* name;
  };
  static constexpr Member kMembers[] = {
      {&ArrangerModule::MAIN_I, "MA_MAIN"},
      {&ArrangerModule::MIXER_I, "MA_MIXER"},
      {&ArrangerModule::FXSTUDIO_I, "MA_FXSTUDIO"},
      {&ArrangerModule::RECORDINGSTUDIO_I, "MA_RECORDINGSTUDIO"},
      {&ArrangerModule::ANIMATOR_I, "MA_ANIMATOR"},
      {&ArrangerModule::VOICEGENERATOR_I, "MA_VOICEGENERATOR"},
      {&ArrangerModule::HYPERGENERATOR_I, "MA_HYPERGENERATOR"},
      {&ArrangerModule::BASSGENERATOR_I, "MA_BASSGENERATOR"},
      {&ArrangerModule::GROOVEGENERATOR_I, "MA_GROOVEGENERATOR"},
      // The chord generator's button switches to the noise generator.
      {&ArrangerModule::NOISEGENERATOR_I, "MA_CHORDGENERATOR"},
      {&ArrangerModule::SAMPLEPOOL_I, "MA_SAMPLEPOOL"},
      {&ArrangerModule::IMPRESSUM_I, "MA_IMPRESSUM"},
      {&ArrangerModule::START_I, "MA_START"},
      {&ArrangerModule::REWIND_I, "MA_REWIND"},
      {&ArrangerModule::PLAY_I, "MA_PLAY"},
      {&ArrangerModule::STOP_I, "MA_STOP"},
      {&ArrangerModule::LOOP_I, "MA_LOOP"},
      {&ArrangerModule::WIND_I, "MA_WIND"},
      {&ArrangerModule::END_I, "MA_END"},
      {&ArrangerModule::HELP_I, "MA_HELP"},
      {&ArrangerModule::CLOSE_I, "MA_CLOSE"},
      {&ArrangerModule::CONTEXT_I, "MA_CONTEXT"},
      {&ArrangerModule::VOLUME_SCROLL_I, "MA_VOLUME_SCROLL"},
      {&ArrangerModule::PITCH_SCROLL_I, "MA_PITCH_SCROLL"},
      {&ArrangerModule::SAMPLEVOLUME_SCROLL_I, "MA_SAMPLEVOLUME_SCROLL"},
      {&ArrangerModule::PITCH_TEXT_I, "MA_PITCH_TEXT"},
      {&ArrangerModule::DISPLAY_NAME_I, "MA_DISPLAY_NAME"},
      {&ArrangerModule::DISPLAY_TIME_I, "MA_DISPLAY_TIME"},
      {&ArrangerModule::DISPLAY_TAKT_I, "MA_DISPLAY_POS"},
      {&ArrangerModule::DISPLAY_NAME_LAB_I, "MA_DISPLAY_NAME_LAB"},
      {&ArrangerModule::DISPLAY_TIME_LAB_I, "MA_DISPLAY_TIME_LAB"},
      {&ArrangerModule::DISPLAY_TAKT_LAB_I, "MA_DISPLAY_POS_LAB"},
      {&ArrangerModule::WORKINGAREA_NAME_I, "MA_WORKINGAREA_NAME"},
      {&ArrangerModule::TRACKWINDOW_I, "MA_TRACKWINDOW"},
  };
  // Writes each looked-up index through its member pointer into this object, in table order.
  for (const Member& m : kMembers) this->*m.index = UniMatrix::GetElementIndexByName(m.name);
}

int32_t StandInArranger::TakeCommand(const std::string& commandName,
                                     const std::string& commandValue,
                                     const std::string& elementname, int32_t elementindex,
                                     const std::string& scrollValue) {
  Record("TakeCommand " + elementname);
  // Indices of 0 and below are refused before any comparison, so a member still at 0 can never
  // match an incoming index of 0.
  if (elementindex <= 0) return 0;
  if (elementindex == MAIN_I) {
    // Without an organizer the main-screen button is still answered with 1, but no scene switches.
    if (UniMatrix::organizer != nullptr)
      UniMatrix::organizer->SzenenUmschalten(UniMatrix::mainScene);
    return 1;
  }
  if (elementindex == CLOSE_I) {
    UniMatrix::AskEndProgram();
    return 1;
  }
  // Any element other than the two buttons is answered with 0.
  return 0;
}

void zv_3DStudio::FirstInit() {
  Record("FirstInit");
  ANIMATORTRACK_I = UniMatrix::GetElementIndexByName("AN_ANIMATORTRACK");
}

// The base type decides which member receives the index: a DrumMatrixModule base stores it in
// METRONOME_I, any other base in METRO_I. The if constexpr discards the other branch, so each
// instantiation compiles only against its own base.
template <class Base>
void GeneratorStandIn<Base>::FirstInit() {
  this->Record("FirstInit");
  const int32_t metronome = UniMatrix::GetElementIndexByName(m_metronome);
  if constexpr (std::is_base_of_v<DrumMatrixModule, Base>) {
    this->METRONOME_I = metronome;
  } else {
    this->METRO_I = metronome;
  }
}

// Explicit instantiation, because the definition of this template's FirstInit exists only in this
// file.
template class GeneratorStandIn<GeneratorModule>;

void StandInSampleEditor::FirstInit() {
  Record("FirstInit");
  TIMEANDTUNE_I = UniMatrix::GetElementIndexByName("FX_TIMEANDTUNE");
}

void StandInSampleEditor::OrganizeTT(double x, double y) {
  // Rounds both coordinates for the record; for example (12.6, -3.4) gives "OrganizeTT 13 -3". The
  // same text, prefixed with "sampleEditor.", also goes to the trace.
  const std::string what = "OrganizeTT " + std::to_string(int64_t(std::lround(x))) + " " +
                           std::to_string(int64_t(std::lround(y)));
  Record(what);
  UniMatrix::Trace("sampleEditor." + what);
}

void zv_HyperGenerator::FirstInit() {
  // Runs the generator part first, which records FirstInit and resolves the metronome, then finds
  // the transport buttons and the bar strip.
  GeneratorStandIn::FirstInit();
  PLAY_I = UniMatrix::GetElementIndexByName("HG_PLAY");
  STOP_I = UniMatrix::GetElementIndexByName("HG_STOP");
  TAKTLEISTE_I = UniMatrix::GetElementIndexByName("HG_TAKTLEISTE");
}

int32_t zv_HyperGenerator::TakeCommand(const std::string& commandName,
                                       const std::string& commandValue,
                                       const std::string& elementname, int32_t elementindex,
                                       const std::string& scrollValue) {
  Record("TakeCommand " + elementname);
  IShellSkin* skin = Shell().skin;
  // Answers 0 when the element index is not positive, when the bar strip index is not positive, or
  // when no skin engine is attached.
  if (elementindex <= 0 || TAKTLEISTE_I <= 0 || skin == nullptr) return 0;
  // The play button maps to the start word and the stop button to the stop word; any other element
  // yields null and is not handled.
  const char* word = elementindex == PLAY_I   ? "YR_StartDrumTaktleiste"
                     : elementindex == STOP_I ? "YR_StopDrumTaktleiste"
                                              : nullptr;
  if (word == nullptr) return 0;
  // Sends the word with the bar strip's index as its only argument.
  skin->UniversalBefehl(word, {TAKTLEISTE_I});
  return 1;
}
template class GeneratorStandIn<DrumMatrixModule>;

void zv_NoiseGenerator::FirstInit() {
  Record("FirstInit");
  LENGTH_COMBO_I = UniMatrix::GetElementIndexByName("NG_LENGTH_COMBO");
}

}  // namespace korvan
