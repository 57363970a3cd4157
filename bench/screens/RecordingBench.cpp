// The recording studio's work of every timer pass while a take records: one
// OnTimer pass (the input's time and peak asked, the level meter set, the
// recording time shown) on the program's skin engine with the default
// skin's studio scene and the main scene's displays loaded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "gfx/GuiApp.h"
#include "screens/arranger/zv_Arranger.h"
#include "screens/recording/zv_RecordingStudio.h"
#include "shell/seams/ProgramMachine.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "skin/EngineSeam.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"
#include "zvac/ZvException.h"

namespace {

// The environment variable, when set, overrides the program folder compiled into the build.
std::string StudioProgramDir() {
  const char* env = std::getenv("KORVAN_PROGRAM_DIR");
  return env != nullptr ? env : KORVAN_PROGRAM_DIR;
}

// A step that fails is reported and passed over: the pass must run whole.
std::string g_studioReport;

// The skin engine's waits return at once, so a timed pass holds no sleep.
class NoStudioSleep : public korvan::EngineSeam {
 public:
  void Sleep(int32_t) override {}
};

// A sound input whose level rises with every pass; nothing is written.
class RisingInput : public korvan::IRecordingTools {
 public:
  int32_t AStartInput() override { return 0; }
  int32_t AStopInput() override { return 0; }
  int32_t AUpdateRecordTime(float) override { return 0; }
  // Each call raises the peak by 97 and wraps below 32768: 0, 97, 194 and so on, until 32689 + 97
  // = 32786 wraps to 18. The meter therefore sees a new level on every pass.
  int32_t AGetInputPeek() override { return m_peak = (m_peak + 97) % 32768; }
  int32_t AStartRecord(const std::string&, int32_t) override { return 0; }
  int32_t AStopRecord() override { return 0; }
  int32_t AMixerInput(int32_t, int32_t) override { return 0; }
  int32_t AMixerVol(int32_t&, int32_t&, int32_t) override { return 0; }
  int32_t ASelectInput2(const std::string&) override { return 1; }
  int32_t APitchWaveFile(const std::string&, const std::string&, float) override { return 0; }
  bool HasMixer() override { return false; }

 private:
  int32_t m_peak = 0;
};

class NoTakeGraph : public korvan::ITakeGraph {
 public:
  std::string PictureFolder() override { return "/"; }
  void LoadMix(const std::string&) override {}
  void UserFunction(const std::string&) override {}
  void UserFunctionS(const std::string&, const std::string&) override {}
  void UserFunctionSSS(const std::string&, const std::string&, const std::string&,
                       const std::string&) override {}
  void UserFunctionL(const std::string&, int32_t) override {}
};

struct StudioPage {
  StudioPage() {
    namespace fs = std::filesystem;
    using namespace korvan;
    // Only the first report is kept; later ones are dropped, so the skip message names the first
    // step that failed.
    zvac::ZvSetReporter([](const zvac::ZvReport& r) {
      if (g_studioReport.empty()) g_studioReport = std::string(r.caption) + ": " + r.text;
    });
    platform::gfx::ensureGuiApplication();
    for (const char* entry : {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts"}) {
      if (fs::exists(StudioProgramDir() + "/" + entry)) {
        fs::copy(StudioProgramDir() + "/" + entry, dir.Folder() + entry,
                 fs::copy_options::recursive);
      }
    }
    skin.SetFlags("Nointro");
    started = skin.init("Zorvo_AM.ini", "Korvan", dir.Folder(), "", true, "MAIN", false, 0) == 0;
    const int32_t scene = skin.GetSceneIndex("RECORDINGSTUDIO");
    // The run counts as started only if init returned 0 and the studio scene has an index above 0.
    started = started && scene > 0;
    skin.LoadSources(scene);
    skin.PaintScene(scene);
    Shell().skin = &skin;
    Shell().platform = &machine;
    UniMatrix::skinEngine = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    arranger.FirstInit();
    // The arranger is set up first and then registered in the shared modules, ahead of the
    // studio's own set-up.
    UniMatrix::modules.arranger = &arranger;
    studio.FirstInit();
    // Marks a take as recording, which is the state whose timer pass is measured.
    studio.rec = true;
  }
  ~StudioPage() {
    // The shared pointer is cleared in the destructor body, before the member arranger is
    // destroyed, so it never points at a destroyed object.
    korvan::UniMatrix::modules.arranger = nullptr;
    skin.UnloadAll();
    korvan::ResetShell();
    platform::win::pumpMessages();
  }
  testsupport::TempDir dir{"recording-bench"};
  korvan::ProgramSkinEngine skin{std::make_unique<NoStudioSleep>()};
  korvan::ProgramMachine machine;
  // The input and the graph are declared above the studio, so they are built before it and
  // destroyed after it.
  RisingInput input;
  NoTakeGraph graph;
  korvan::zv_Arranger arranger;
  // The studio holds pointers to the input and the graph; the third part is left empty.
  korvan::zv_RecordingStudio studio{korvan::RecordingParts{&input, &graph, {}}};
  bool started = false;
};

void BM_RecordingOnTimer(benchmark::State& state) {
  StudioPage page;
  if (!page.started) state.SkipWithError("the default skin has no recording studio");
  // One untimed pass runs first: any step it reports ends the run with that report. The text lives
  // in a global, so its pointer stays valid for the skip.
  g_studioReport.clear();
  page.studio.OnTimer();
  if (!g_studioReport.empty()) state.SkipWithError(g_studioReport.c_str());
  for (auto _ : state) page.studio.OnTimer();
}
BENCHMARK(BM_RecordingOnTimer)->Unit(benchmark::kMicrosecond);

}  // namespace
