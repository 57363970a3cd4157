// The step-matrix module's element names, its set-up and its commands.
#include "screens/generators/zv_DrumMatrix.h"

#include <any>

#include "foundation/persistence/RQPersistanceMaster2.h"
#include "screens/generators/GrooveSupport.h"
#include "shell/startup/StartUpState.h"

namespace korvan {

using namespace groovescreen;

namespace {

// The persistence scope of the metronome state, apart from the pads' kGruppe3.
constexpr int32_t kMetroScope = 2;

// Sixteen numbered names: ("DM_", "_16TH") gives DM_01_16TH up to DM_16_16TH.
std::vector<std::string> MatrixNames(const char* prefix, const char* suffix) {
  std::vector<std::string> names;
  for (int32_t n = 1; n <= kPads; ++n) names.push_back(prefix + PadDigits(n) + suffix);
  return names;
}

// The 1-based position of elementindex among indices, so the third label gives pad 3; entries
// below 1 (unresolved) never match, and 0 means none.
int32_t PadAmong(const std::vector<int32_t>& indices, int32_t elementindex) {
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= 1 && indices[i] == elementindex) return int32_t(i) + 1;
  }
  return 0;
}

ArrangerModule& MatrixArranger() { return Need(UniMatrix::modules.arranger, "main screen"); }

}  // namespace

// Built once, in the same order FirstInit resolves the names.
const std::vector<std::string>& zv_DrumMatrix::ElementNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = {"DM_PLAY",        "DM_LOOP_MATRIX", "DM_STOP",
                                    "DM_RECORD",      "DM_METRONOME",   "DM_RESET",
                                    "DM_GG_DRUMPADS", "DM_GG_MATRIX"};
    for (const std::string& name : MatrixNames("DM_", "_16TH")) out.push_back(name);
    out.emplace_back("DM_BACKGROUND");
    for (const std::string& name : MatrixNames("DM_SAMPLENAME", "_TEXT")) out.push_back(name);
    for (const char* name :
         {"DM_MATRIX", "DM_TAKTLEISTE", "DM_DRUMTRACK", "DM_UNIDLG_SAVEMIX", "DM_SCENEGROUP"}) {
      out.emplace_back(name);
    }
    return out;
  }();
  return names;
}

void zv_DrumMatrix::FirstInit() {
  const auto index = [](const std::string& name) { return UniMatrix::GetElementIndexByName(name); };
  PLAY_I = index("DM_PLAY");
  LOOP_MATRIX_I = index("DM_LOOP_MATRIX");
  STOP_I = index("DM_STOP");
  RECORD_I = index("DM_RECORD");
  METRONOME_I = index("DM_METRONOME");
  RESET_I = index("DM_RESET");
  GG_DRUMPADS_I = index("DM_GG_DRUMPADS");
  GG_MATRIX_I = index("DM_GG_MATRIX");
  // Cleared so a repeated FirstInit does not append a second set of sixteen.
  m_sixteenths.clear();
  for (const std::string& name : MatrixNames("DM_", "_16TH")) m_sixteenths.push_back(index(name));
  BACKGROUND_I = index("DM_BACKGROUND");
  m_labels.clear();
  for (const std::string& name : MatrixNames("DM_SAMPLENAME", "_TEXT"))
    m_labels.push_back(index(name));
  MATRIX_I = index("DM_MATRIX");
  TAKTLEISTE_I = index("DM_TAKTLEISTE");
  DRUMTRACK_I = index("DM_DRUMTRACK");
  UNIDLG_SAVEMIX_I = index("DM_UNIDLG_SAVEMIX");
  SCENEGROUP_I = index("DM_SCENEGROUP");
}

void zv_DrumMatrix::SecondInit() {
  std::string state;
  GrooveTry([&] {
    state = Need(UniMatrix::persistenceMaster, "persistence")
                .GetPersistantValue("dmMetro", kMetroScope);
  });
  // Nothing stored shows the metronome button as passive.
  if (state.empty()) state = "passive";
  // The button's command hands the engine the matching playback type.
  GrooveTry([&] {
    if (METRONOME_I >= 1) Skin().SetButtonState(METRONOME_I, state, true);
  });
  GrooveTry([] { Need(UniMatrix::modules.drumPads, "drum pads").InitLabels(); });
  GrooveTry(
      [&] { sceneHwnd = Skin().GetSceneWindowHwnd(Organizer().GetSceneIndex(kMatrixScene)); });
}

// Both the groove and the main screen's transport end up stopped; the arranger's play button is
// turned passive only when it shows active.
void zv_DrumMatrix::StopGroove() {
  GrooveTry([] { Bridge().R_GroovePlay(0); });
  // The song's transport has stopped too.
  GrooveTry([] {
    ArrangerModule& arranger = MatrixArranger();
    if (arranger.PLAY_I >= 1 && ButtonOn(arranger.PLAY_I)) {
      Skin().SetButtonStateSilent(arranger.PLAY_I, "passive", false);
    }
    arranger.isPlaying = false;
  });
}

void zv_DrumMatrix::PlayPassive() {
  GrooveTry([&] {
    if (PLAY_I >= 1) Skin().SetButtonStateSilent(PLAY_I, "passive", true);
  });
}

int32_t zv_DrumMatrix::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                   const std::string& elementname, int32_t elementindex,
                                   const std::string& scrollValue) {
  // 1 when the element is one of this module's, 0 otherwise; is() never matches an index below 1,
  // so unresolved elements fall through.
  int32_t taken = 1;
  const auto is = [elementindex](int32_t element) {
    return element >= 1 && element == elementindex;
  };
  if (is(PLAY_I)) {
    ShowHourglass();
    // The play button's state decides: active starts the groove, otherwise it is stopped.
    if (ButtonOn(PLAY_I)) {
      matrixPlay = true;
      if (isLoopy) {
        // In a loop the start position goes to the main screen's playStart; played once, the
        // preview's position goes to this module's own.
        GrooveTry([] { Bridge().R_GetPlayPos(MatrixArranger().playStart); });
        GrooveTry([] { Bridge().R_GroovePlay(1); });
      } else {
        // The position after the start: the preview player's own.
        GrooveTry([] { Bridge().R_GroovePreview(); });
        GrooveTry([&] { Bridge().R_GetOfflinePlayPos(playStart); });
      }
    } else {
      matrixPlay = false;
      matrixStop = true;
      StopGroove();
    }
  } else if (is(LOOP_MATRIX_I)) {
    ShowHourglass();
    if (ButtonOn(LOOP_MATRIX_I)) {
      isLoopy = true;
    } else {
      isLoopy = false;
      matrixPlay = false;
      matrixStop = true;
      StopGroove();
      PlayPassive();
    }
  } else if (is(STOP_I)) {
    ShowHourglass();
    // Stop acts only while the matrix plays.
    if (matrixPlay) {
      matrixPlay = false;
      matrixStop = true;
      StopGroove();
      PlayPassive();
    }
  } else if (is(RECORD_I)) {
    const int32_t on = ButtonOn(RECORD_I) ? 1 : 0;
    GrooveTry([&] { Bridge().R_GrooveRecordPads(on); });
  } else if (is(METRONOME_I)) {
    isClicky = ButtonOn(METRONOME_I);
    // Playback type 3 with the metronome, 1 without.
    GrooveTry([&] { Bridge().R_SetPlaybackType(isClicky ? 3 : 1); });
  } else if (is(RESET_I)) {
    // The matrix element is reset on screen, then the engine's matrix is cleared.
    Universal("YR_ResetDrumMatrix", {std::any(MATRIX_I)});
    GrooveTry([] { Bridge().R_GrooveClearMatrix(); });
  } else if (is(GG_DRUMPADS_I)) {
    ShowHourglass();
    GrooveTry([] {
      DrumPadsModule& pads = Need(UniMatrix::modules.drumPads, "drum pads");
      // The pads page is chosen and its button lit before the scene switch.
      pads.actualSubScene = kPadsScene;
      if (pads.GG_DRUMPADS_I >= 1) Skin().SetButtonState(pads.GG_DRUMPADS_I, "active", true);
    });
    GrooveTry([] { Organizer().SzenenUmschalten(kGrooveWord); });
  } else if (const int32_t pad = PadAmong(m_labels, elementindex)) {
    padActive = pad;
    GrooveTry([&] { Need(UniMatrix::modules.drumPads, "drum pads").MakeDrumActive(padActive); });
  } else if (is(GG_MATRIX_I) || PadAmong(m_sixteenths, elementindex) != 0 || is(BACKGROUND_I) ||
             is(MATRIX_I) || is(TAKTLEISTE_I) || is(DRUMTRACK_I) || is(UNIDLG_SAVEMIX_I) ||
             is(SCENEGROUP_I)) {
  } else {
    // Elements of this module without an action of their own are taken above with nothing done;
    // only other elements reach here.
    taken = 0;
  }
  // The pointer is restored after every command, including those that showed the hourglass.
  ShowPointer();
  return taken;
}

}  // namespace korvan
