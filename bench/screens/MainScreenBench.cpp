// The main screen's work of every main-loop pass while the mix plays, on the
// program's skin engine with the default skin's main scene loaded and the
// engine the fake library of the bridge tests (its record switched off):
// the level meters set from the master levels, and one scroll of the
// arranger view with the bar scrollers of the generator screens.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "gfx/GuiApp.h"
#include "screens/arranger/zv_Arranger.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "skin/EngineSeam.h"
#include "testsupport/FakeVandrel.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"
#include "zvac/ZvException.h"

namespace {

std::string ProgramDir() {
  const char* env = std::getenv("KORVAN_PROGRAM_DIR");
  return env != nullptr ? env : KORVAN_PROGRAM_DIR;
}

class NoSleep : public korvan::EngineSeam {
 public:
  void Sleep(int32_t) override {}
};

// The skin engine started on a copy of the program folder's skin, the main
// scene loaded, the module's names resolved and the engine bridge ready.
struct MainScreen {
  MainScreen() {
    namespace fs = std::filesystem;
    using namespace korvan;
    zvac::ZvSetReporter([](const zvac::ZvReport&) {});
    platform::gfx::ensureGuiApplication();
    for (const char* entry : {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts"}) {
      if (fs::exists(ProgramDir() + "/" + entry)) {
        fs::copy(ProgramDir() + "/" + entry, dir.Folder() + entry, fs::copy_options::recursive);
      }
    }
    skin.SetFlags("Nointro");
    started = skin.init("Zorvo_AM.ini", "Korvan", dir.Folder(), "", true, "MAIN", false, 0) == 0;
    const int32_t scene = skin.GetSceneIndex("MAIN");
    skin.LoadSources(scene);
    skin.PaintScene(scene);
    fake.Record(false);
    bridge.R_DoVandrelInit();
    fake.Answer("GetMasterVolume", 0, 40.0, 60.0);
    Shell().skin = &skin;
    UniMatrix::skinEngine = &skin;
    UniMatrix::bridge = &bridge;
    UniMatrix::organizer = &organizer;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    AppModules& m = UniMatrix::modules;
    m.studio3D = &studio3D;
    m.bassGenerator = &bass;
    m.hyperGenerator = &hyper;
    m.drumMatrix = &drums;
    m.sampleEditor = &editor;
    organizer.actualScene = "MAIN";
    arranger.FirstInit();
  }
  ~MainScreen() {
    skin.UnloadAll();
    korvan::ResetShell();
    platform::win::pumpMessages();
  }
  testsupport::TempDir dir{"mainscreen-bench"};
  korvan::ProgramSkinEngine skin{std::make_unique<NoSleep>()};
  testsupport::FakeVandrel fake{KORVAN_FAKE_VANDREL};
  korvan::VandrelLibrary library{KORVAN_FAKE_VANDREL};
  korvan::zv_Vandrel bridge{library};
  korvan::SceneOrganizer organizer;
  korvan::Studio3DModule studio3D;
  korvan::GeneratorModule bass, hyper;
  korvan::DrumMatrixModule drums;
  korvan::SampleEditorModule editor;
  korvan::zv_Arranger arranger{[](int32_t, int32_t, int32_t) {}};
  bool started = false;
};

void BM_ShowPegel(benchmark::State& state) {
  MainScreen screen;
  if (!screen.started) state.SkipWithError("the default skin did not start");
  for (auto _ : state) screen.arranger.ShowPegel(false);
}
BENCHMARK(BM_ShowPegel)->Unit(benchmark::kMicrosecond);

void BM_ScrollTracksSilent(benchmark::State& state) {
  MainScreen screen;
  if (!screen.started) state.SkipWithError("the default skin did not start");
  screen.studio3D.SCROLL_HOR_I = screen.arranger.VOLUME_PEGEL01_I;
  for (auto _ : state) screen.arranger.ScrollTracksSilent("", 12.0, false, false, true);
}
BENCHMARK(BM_ScrollTracksSilent)->Unit(benchmark::kMicrosecond);

}  // namespace
