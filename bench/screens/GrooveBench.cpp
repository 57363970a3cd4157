// The pads page's work of every main-loop pass while it is shown: one
// CheckDrums pass (sixteen pad keys asked, the held one's button lit) on the
// program's skin engine with the default skin's pads page loaded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/elementbridge/UniMatrix.h"
#include "gfx/GuiApp.h"
#include "screens/generators/zv_DrumPads.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "skin/EngineSeam.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"
#include "zvac/ZvException.h"

namespace {

// The environment variable, when set, overrides the folder compiled in.
std::string ProgramDir() {
  const char* env = std::getenv("KORVAN_PROGRAM_DIR");
  return env != nullptr ? env : KORVAN_PROGRAM_DIR;
}

class NoSleep : public korvan::EngineSeam {
 public:
  // Engine pauses return at once, so the timings hold no sleep.
  void Sleep(int32_t) override {}
};

// "E" held, nothing else.
class OneKeyHeld : public korvan::IShellPlatform {
 public:
  int16_t AsyncKeyState(int32_t virtualKey) override {
    // Only the top bit is set (-32768), so a test of the sign or high bit sees this one key down
    // and every other key up.
    return virtualKey == 69 ? int16_t(-32768) : int16_t(0);
  }
  void CursorPos(int32_t& x, int32_t& y) override { x = y = 0; }
  bool OpenInBrowser(const std::string&) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&,
                    const std::string&) override {
    return false;
  }
};

struct PadsPage {
  PadsPage() {
    namespace fs = std::filesystem;
    using namespace korvan;
    zvac::ZvSetReporter([](const zvac::ZvReport&) {});
    platform::gfx::ensureGuiApplication();
    // Only entries present in the program folder are copied, so a missing one is skipped instead
    // of failing the copy.
    for (const char* entry : {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts"}) {
      if (fs::exists(ProgramDir() + "/" + entry)) {
        fs::copy(ProgramDir() + "/" + entry, dir.Folder() + entry, fs::copy_options::recursive);
      }
    }
    skin.SetFlags("Nointro");
    started = skin.init("Zorvo_AM.ini", "Korvan", dir.Folder(), "", true, "MAIN", false, 0) == 0;
    // started also needs the scene index above zero, but loading and painting run even when it is
    // not.
    const int32_t scene = skin.GetSceneIndex("DRUMPADS");
    started = started && scene > 0;
    skin.LoadSources(scene);
    skin.PaintScene(scene);
    // The shell and UniMatrix globals are pointed at this page's skin and key source before
    // FirstInit runs.
    Shell().skin = &skin;
    UniMatrix::skinEngine = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::platformServices = &keys;
    pads.FirstInit();
  }
  // Unloads the skin and resets the shell, then pumps pending window messages before the members
  // are destroyed.
  ~PadsPage() {
    skin.UnloadAll();
    korvan::ResetShell();
    platform::win::pumpMessages();
  }
  // Declared first, so the folder exists before the skin is built and is removed only after the
  // skin is destroyed.
  testsupport::TempDir dir{"groove-bench"};
  korvan::ProgramSkinEngine skin{std::make_unique<NoSleep>()};
  OneKeyHeld keys;
  korvan::zv_DrumPads pads;
  bool started = false;
};

void BM_CheckDrums(benchmark::State& state) {
  PadsPage page;
  if (!page.started) state.SkipWithError("the default skin has no pads page");
  for (auto _ : state) page.pads.CheckDrums();
}
BENCHMARK(BM_CheckDrums)->Unit(benchmark::kMicrosecond);

}  // namespace
