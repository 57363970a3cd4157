// The generator screens follow the engine: their step matrices copied from
// the engine when a screen is shown or the engine flags a change, the sound
// name, the play cursors, the end of a one-bar preview and the stop of the
// cursor displays.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/loop/FollowParts.h"
#include "shell/loop/ScreenJobs.h"
#include "shell/startup/StartUpState.h"

namespace korvan::UniMatrix {

using follow::Arranger;
using follow::Bridge;
using follow::Skin;
using shellstep::Need;
using shellstep::Step;

std::vector<std::vector<int32_t>> matrixStateGrid;

namespace {

constexpr int32_t kColumns = 16;
constexpr double kBeatsPerBar = 4.0;

using MatrixRead = int32_t (zv_Vandrel::*)(std::span<int32_t>, int32_t, int32_t);

struct Generator {
  const char* scene;
  GeneratorModule* module;
  std::vector<int32_t>* state;
  int32_t rows;
  MatrixRead read;
};

Generator Hyper() {
  return {"HYPERGENERATOR", modules.hyperGenerator, &hyperMatrixState, 25,
          &zv_Vandrel::R_HyperGetMatrixState};
}
Generator Bass() {
  return {"BASSGENERATOR", modules.bassGenerator, &bassMatrixState, 25,
          &zv_Vandrel::R_BassGetMatrixState};
}
Generator Groove() {
  return {"DRUMMATRIX", modules.drumMatrix, &grooveMatrixState, 16,
          &zv_Vandrel::R_GrooveGetMatrixState};
}

std::string SceneShown() { return organizer != nullptr ? organizer->actualScene : std::string(); }

// The engine's matrix into the state array, then onto the matrix element.
void ShowEngineMatrix(const Generator& g) {
  std::vector<int32_t>& state = *g.state;
  const size_t cells = size_t(g.rows) * kColumns;
  if (state.size() < cells) state.resize(cells, 0);
  Step("matrix state", [&] { (Bridge().*g.read)(std::span<int32_t>(state), g.rows, kColumns); });
  Step("matrix", [&] {
    ToolBox().SwitchDim(state, matrixStateGrid, g.rows, kColumns);
    ShowMatrixState(Need(g.module, "generator").MATRIX_I, matrixStateGrid, g.rows, kColumns);
  });
}

// The generator's sound at the current bar on the arranger's name display;
// a sound without a name shows the one chosen last. A bar or record the
// catalogue does not hold leaves the name as it is.
void ShowSoundName(const std::array<int32_t, kSoundBars + 1>& soundAtBar, int32_t displayMode) {
  if (currentBar < 0 || currentBar > kSoundBars || catalogue == nullptr) return;
  std::optional<std::string> name = catalogue->DisplayName(soundAtBar[size_t(currentBar)]);
  if (!name) return;
  if (name->empty()) {
    name = catalogue->DisplayName(soundAtBar[0]);
    if (!name) return;
  }
  const std::string shown = UCase(*name);
  displayTexts[displayMode].nameText = shown;
  Step("name display", [&] {
    const int32_t display = Arranger().DISPLAY_NAME_I;
    Skin().SetText(display, shown, "", "");
    Skin().RefreshElement(display);
  });
}

void MoveCursors(const GeneratorModule& g, double time, double barWidth) {
  Step("bar strip cursor", [&] { Skin().PlayMe(g.TAKTLEISTE_I, time, barWidth); });
  Step("matrix cursor", [&] { Skin().PlayMe(g.MATRIX_I, time, barWidth); });
}

void SyncMatrixPlay(GeneratorModule* module) {
  GeneratorModule& g = Need(module, "generator");
  ArrangerModule& arranger = Arranger();
  double position = 0.0;
  if (g.isLoopy || arranger.isPlaying) {
    Step("play position", [&] { Bridge().R_GetPlayPos(position); });
    MoveCursors(g, position - arranger.playStart, kBeatsPerBar);
    return;
  }
  Step("offline position", [&] { Bridge().R_GetOfflinePlayPos(position); });
  // A one-bar preview ends once four beats were played.
  if (position - g.playStart >= kBeatsPerBar) {
    g.matrixStop = true;
    Step("stop", [] { Bridge().R_MainPlay(0); });
    return;
  }
  MoveCursors(g, position - g.playStart, kBeatsPerBar);
}

}  // namespace

int32_t ShowMatrixState(int32_t element, const std::vector<std::vector<int32_t>>& grid,
                        int32_t rows, int32_t columns) {
  Step("clear matrix", [&] { Skin().UniversalBefehl("YR_ResetDrumMatrix", {element}); });
  if (columns != kColumns) return 0;
  IShellSkin* skin = Shell().skin;
  if (skin == nullptr) return 0;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < kColumns; ++c) {
      // A cell the grid does not hold is skipped.
      if (size_t(r) >= grid.size() || size_t(c) >= grid[size_t(r)].size()) continue;
      const int32_t value = grid[size_t(r)][size_t(c)];
      Step("matrix cell", [&] { skin->SetDrumMatrixElement(element, c + 1, r + 1, value); });
    }
  }
  return 0;
}

void UpdateSceneClip() {
  const std::string scene = SceneShown();
  if (EqualsText(scene, "HYPERGENERATOR")) {
    if (hyperClipFlag != 1) return;
    ShowEngineMatrix(Hyper());
    ShowSoundName(hyperSoundAtBar, 5);
    hyperClipFlag = 0;
  } else if (EqualsText(scene, "BASSGENERATOR")) {
    if (bassClipFlag != 1) return;
    ShowEngineMatrix(Bass());
    ShowSoundName(bassSoundAtBar, 6);
    bassClipFlag = 0;
  } else if (EqualsText(scene, "DRUMMATRIX")) {
    if (grooveClipFlag != 1) return;
    ShowEngineMatrix(Groove());
    grooveClipFlag = 0;
  }
}

void ShowGeneratorMatrix() {
  const std::string scene = SceneShown();
  for (const Generator& g : {Hyper(), Bass(), Groove()}) {
    if (EqualsText(scene, g.scene)) {
      ShowEngineMatrix(g);
      return;
    }
  }
}

void SyncHyperPlay() { SyncMatrixPlay(modules.hyperGenerator); }
void SyncBassPlay() { SyncMatrixPlay(modules.bassGenerator); }
void SyncDrumMatrixPlay() { SyncMatrixPlay(modules.drumMatrix); }

void SyncNoisePlay() {
  NoiseGeneratorModule& noise = Need(modules.noiseGenerator, "noise generator");
  int32_t step = 0;
  Step("synthesizer step",
       [&] { step = (jobSources != nullptr ? *jobSources : ProgramJobSources()).SynthStepPos(); });
  MoveCursors(noise, step + 0.1, 16.0);
}

void StopMatrixDisplays() {
  const AppModules& m = modules;
  for (GeneratorModule* g : {static_cast<GeneratorModule*>(m.hyperGenerator), m.bassGenerator,
                             static_cast<GeneratorModule*>(m.noiseGenerator),
                             static_cast<GeneratorModule*>(m.drumMatrix)}) {
    if (g == nullptr || !g->matrixStop) continue;
    Step("matrix animation", [&] { Skin().StopMe(g->MATRIX_I); });
    Step("bar strip animation", [&] { Skin().StopMe(g->TAKTLEISTE_I); });
    Step("PLAY button", [&] { Skin().SetButtonStateSilent(g->PLAY_I, "passive", true); });
    g->matrixStop = false;
    g->matrixPlay = false;
    // The meters fall back once the pattern no longer plays.
    if (!Arranger().isPlaying) Step("levels", [] { Arranger().ShowPegel(true); });
    return;
  }
}

}  // namespace korvan::UniMatrix
