// Screen switches on the default skin, the skin engine real and the engine the
// fake library of the bridge tests (its record switched off): the switch to
// the main screen when its scene is shown for the first time (its pictures
// load and paint, its module is set up), against the same switch once it is
// loaded, and the message box put over the screen and taken away again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "shell/scenes/RQSceneOrganizer.h"
#include "shell/seams/AppModules.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/ShellState.h"
#include "skin/EngineSeam.h"
#include "skin/RQAppMaster2.h"
#include "testsupport/FakeVandrel.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"
#include "zvac/ZvException.h"

namespace {

std::string ProgramDir() {
  const char* env = std::getenv("KORVAN_PROGRAM_DIR");
  return env != nullptr ? env : KORVAN_PROGRAM_DIR;
}

// A private copy of the generated application folder.
class AppFolder {
 public:
  AppFolder() {
    namespace fs = std::filesystem;
    for (const char* entry : {"Zorvo_AM.ini", "skin", "fonts", "logo.wav", "icon.ico"}) {
      if (fs::exists(ProgramDir() + "/" + entry)) {
        fs::copy(ProgramDir() + "/" + entry, m_dir / entry, fs::copy_options::recursive);
      }
    }
  }
  std::string Path() const { return m_dir.Folder(); }

 private:
  testsupport::TempDir m_dir{"scene-bench"};
};

// The real machine, except that the engine's pauses do not sleep.
class NoSleep : public korvan::EngineSeam {
 public:
  void Sleep(int32_t) override {}
};

class QuietPlatform : public korvan::IShellPlatform {
 public:
  int16_t AsyncKeyState(int32_t) override { return 0; }
  void CursorPos(int32_t& x, int32_t& y) override { x = y = 100; }
  bool OpenInBrowser(const std::string&) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&,
                    const std::string&) override {
    return false;
  }
};

// The shell's objects the organizer reaches, made once.
struct Shell {
  Shell() {
    zvac::ZvSetReporter([](const zvac::ZvReport&) {});
    fake.Record(false);
    bridge.R_DoVandrelInit();
    korvan::AppModules& m = korvan::UniMatrix::modules;
    m.arranger = &arranger;
    m.samplePool = &pool;
    m.message = &message;
    korvan::UniMatrix::bridge = &bridge;
    korvan::UniMatrix::routines = &routines;
    korvan::UniMatrix::catalogue = &catalogue;
    korvan::UniMatrix::platformServices = &platform;
  }
  testsupport::FakeVandrel fake{KORVAN_FAKE_VANDREL};
  korvan::VandrelLibrary library{KORVAN_FAKE_VANDREL};
  korvan::zv_Vandrel bridge{library};
  korvan::ArrangerModule arranger;
  korvan::SamplePoolModule pool;
  korvan::MessageModule message;
  korvan::IShellRoutines routines;
  korvan::CatalogueModule catalogue;
  QuietPlatform platform;
  korvan::ZvToolLibrary tools{"/nonexistent/libZv_Tool.so"};
};

Shell& TheShell() {
  static Shell shell;
  return shell;
}

// The skin engine started on the folder and its scenes registered.
struct Screens {
  explicit Screens(const AppFolder& app) : engine(std::make_unique<NoSleep>()) {
    engine.SetFlags("Nointro");
    started = engine.init("Zorvo_AM.ini", "Korvan 4", app.Path(), "", true, "MAIN", false, 0) == 0;
    korvan::UniMatrix::skinEngine = &engine;
    organizer.actualScene = "MAIN";
    organizer.GetScenes();
  }
  ~Screens() {
    engine.UnloadAll();
    korvan::UniMatrix::skinEngine = nullptr;
    platform::win::pumpMessages();
  }
  korvan::RQAppMaster2 engine;
  korvan::RQSceneOrganizer organizer{&TheShell().tools};
  bool started = false;
};

void BM_SwitchFirstShowing(benchmark::State& state) {
  TheShell();
  AppFolder app;
  for (auto _ : state) {
    state.PauseTiming();
    auto screens = std::make_unique<Screens>(app);
    if (!screens->started) state.SkipWithError("the default skin did not start");
    state.ResumeTiming();
    screens->organizer.SzenenUmschalten("MAIN");
    state.PauseTiming();
    screens.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwitchFirstShowing)->Unit(benchmark::kMillisecond);

void BM_SwitchLoaded(benchmark::State& state) {
  TheShell();
  AppFolder app;
  Screens screens(app);
  if (!screens.started) state.SkipWithError("the default skin did not start");
  screens.organizer.SzenenUmschalten("MAIN");
  for (auto _ : state) screens.organizer.SzenenUmschalten("MAIN");
  platform::win::pumpMessages();
}
BENCHMARK(BM_SwitchLoaded)->Unit(benchmark::kMillisecond);

void BM_MessageBoxOverTheScreen(benchmark::State& state) {
  TheShell();
  AppFolder app;
  Screens screens(app);
  if (!screens.started) state.SkipWithError("the default skin did not start");
  screens.organizer.SzenenUmschalten("MAIN");
  screens.organizer.SceneSwitch(-1, {}, true);  // the box's pictures load once
  for (auto _ : state) {
    screens.organizer.SceneSwitch(-1, {}, false);
    screens.organizer.SceneSwitch(-1, {}, true);
  }
  platform::win::pumpMessages();
}
BENCHMARK(BM_MessageBoxOverTheScreen)->Unit(benchmark::kMillisecond);

}  // namespace
