// The effects studio on the program's skin engine with the default skin's
// studio scene and its four pages loaded, the engine library started on the
// null sound device, and the elements' commands going back to the studio
// the way the program's event sink routes them:
// - its set-up (SecondInit) with all 47 settings keys of the scope "Globale"
//   present, so every remembered list, slider, type and switch is restored
//   through the controls' commands, and the all-effects bank read from its
//   file;
// - one step of the linked equaliser: band 1 moved, bands 2 to 6 follow,
//   each with its slider set and its fader sent to the engine.
// Needs an X server (the skin engine opens its windows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "common/EngineLibrary.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "gfx/GuiApp.h"
#include "screens/effects/zv_SampleEditor.h"
#include "screens/mixer/FxPresetBank.h"
#include "shell/seams/ProgramMachine.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "skin/EngineSeam.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"

namespace {

constexpr int32_t kGlobaleScope = 2;

std::string SettingsProgramDir() {
  const char* env = std::getenv("KORVAN_PROGRAM_DIR");
  return env != nullptr ? env : KORVAN_PROGRAM_DIR;
}

class NoSettingsSleep : public korvan::EngineSeam {
 public:
  void Sleep(int32_t) override {}
};

// The event sink's part the studio needs: its elements' commands.
class StudioSink : public korvan::IEventSink {
 public:
  explicit StudioSink(korvan::zv_SampleEditor& studio) : m_studio(studio) {}
  void RQBefehl(const std::string& befehl, const std::string& befehlvalue,
                const std::string& elementname, int32_t elementindex,
                const std::optional<std::string>& scrollerValue) override {
    if (elementname.size() < 3 || elementname.compare(0, 3, "FX_") != 0) return;
    ++commands;
    m_studio.TakeCommand(befehl, befehlvalue, elementname, elementindex,
                         scrollerValue.value_or(std::string()));
  }

  int64_t commands = 0;

 private:
  korvan::zv_SampleEditor& m_studio;
};

// The scope's keys that begin with "fx": the studio's own settings.
int StudioKeys(const std::string& scope) {
  const std::string terminator = korvan::RQPersistanceMaster2::kEntryTerminator;
  int keys = 0;
  for (size_t at = 0; at < scope.size();) {
    const size_t end = scope.find(terminator, at);
    keys += scope.compare(at, 2, "fx") == 0;
    if (end == std::string::npos) break;
    at = end + terminator.size();
  }
  return keys;
}

struct StudioOnTheSkin {
  StudioOnTheSkin() {
    namespace fs = std::filesystem;
    using namespace korvan;
    if (bench::StartEngineLibrary(dir) == nullptr) return;
    bridge.audioPI = true;
    UniMatrix::bridge = &bridge;
    platform::gfx::ensureGuiApplication();
    for (const char* entry : {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts"}) {
      if (fs::exists(SettingsProgramDir() + "/" + entry)) {
        fs::copy(SettingsProgramDir() + "/" + entry, dir.Folder() + entry,
                 fs::copy_options::recursive);
      }
    }
    skin.SetFlags("Nointro");
    if (skin.init("Zorvo_AM.ini", "Korvan", dir.Folder(), "", true, "MAIN", false, 0) != 0) return;
    for (const char* scene : {"FXBOX", "EQ", "POWERSWEEP", "VOCODER", "TIME"}) {
      const int32_t index = skin.GetSceneIndex(scene);
      if (index <= 0) return;
      skin.LoadSources(index);
      skin.PaintScene(index);
    }
    Shell().skin = &skin;
    Shell().platform = &machine;
    UniMatrix::skinEngine = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &store;
    UniMatrix::appPath = dir.Folder();
    UniMatrix::bpmBase = 140.0;
    UniMatrix::fxEQPresets.fill(std::string());
    skin.SetComObject(&sink);
    studio.FirstInit();
    studio.SetPresetStrings();
    studio.SetUserStringsGlobal();
    // A first set-up, the controls moved off their start values, and their
    // settings captured: every key is present, and most differ from what the
    // controls show, so the next set-up restores them all.
    studio.SecondInit();
    const auto index = [](const char* name) { return UniMatrix::GetElementIndexByName(name); };
    for (const char* name : {"FX_ECHO_TIME", "FX_ECHO_VOLUME", "FX_REVERB_TIME", "FX_CHORUS_SPEED",
                             "FX_POWERSWEEP_CUTOFF", "FX_OVERDRIVE_DRIVE"}) {
      skin.SetScrollerValue(index(name), 730);
    }
    for (const char* name : {"FX_ECHO_DREI", "FX_REVERB_VIER", "FX_ECHO_ON", "FX_REVERB_ON",
                             "FX_CHORUS_ON", "FX_EQ_ON", "FX_LINKEDFADERS"}) {
      skin.SetButtonState(index(name), "active", true);
    }
    studio.GetFXPresetsGlobal();
    keys = StudioKeys(store.GetPersistanceString(kGlobaleScope));
    // A full bank beside it.
    fxbank::Bank bank;
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = "0500 0300 0600 " + std::to_string(i % 5);
    started = keys == 47 && fxbank::Save(dir / fxbank::kFileName, bank);
  }
  ~StudioOnTheSkin() {
    using namespace korvan;
    skin.SetComObject(nullptr);
    skin.UnloadAll();
    UniMatrix::bridge = nullptr;
    UniMatrix::persistenceMaster = nullptr;
    UniMatrix::effectPresetStrings.clear();
    ResetShell();
    platform::win::pumpMessages();
  }

  // The six preset lists emptied: the set-up appends their entries.
  void EmptyTheLists() {
    for (const int32_t combo :
         {studio.EQ_COMBOBOX_I, studio.POWERSWEEP_COMBOBOX_I, studio.CHORUS_COMBOBOX_I,
          studio.ECHO_COMBOBOX_I, studio.REVERB_COMBOBOX_I, studio.COMBOBOX_PRESET_I}) {
      for (int32_t n = skin.ComboBox2_GetListCount(combo); n > 0; --n)
        skin.ComboBox2_DeleteElement(combo, 0);
    }
  }

  testsupport::TempDir dir{"studio-settings-bench"};
  korvan::VandrelLibrary library{VANDREL_PATH};
  korvan::zv_Vandrel bridge{library};
  korvan::ProgramSkinEngine skin{std::make_unique<NoSettingsSleep>()};
  korvan::ProgramMachine machine;
  korvan::RQPersistanceMaster2 store;
  korvan::zv_SampleEditor studio;
  StudioSink sink{studio};
  int keys = 0;
  bool started = false;
};

void BM_StudioSetUpWithAllSettingsKeys(benchmark::State& state) {
  StudioOnTheSkin s;
  if (!s.started) {
    state.SkipWithError("the engine library, the default skin's studio or its 47 keys are missing");
    return;
  }
  const int64_t before = s.sink.commands;
  for (auto _ : state) {
    state.PauseTiming();
    s.EmptyTheLists();
    state.ResumeTiming();
    s.studio.SecondInit();
  }
  state.counters["keys"] = s.keys;
  // The controls' commands each set-up sends back to the studio.
  state.counters["commands"] =
      double(s.sink.commands - before) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_StudioSetUpWithAllSettingsKeys)->Unit(benchmark::kMillisecond);

void BM_StudioLinkedFaderStep(benchmark::State& state) {
  StudioOnTheSkin s;
  if (!s.started) {
    state.SkipWithError("the engine library or the default skin's studio did not start");
    return;
  }
  const int32_t band1 = korvan::UniMatrix::GetElementIndexByName("FX_EQ_01");
  s.studio.TakeCommand("FX_LINKEDFADERS", "", "FX_LINKEDFADERS",
                       korvan::UniMatrix::GetElementIndexByName("FX_LINKEDFADERS"), "");
  if (!s.studio.eqLinked || band1 <= 0) {
    state.SkipWithError("the equaliser is not linked");
    return;
  }
  // Up and down between 300 and 700, so the neighbours never stop at an end.
  int step = 0;
  for (auto _ : state) {
    const std::string value = std::to_string(step++ % 2 == 0 ? 700 : 300);
    s.studio.TakeCommand("FX_EQ_01", "", "FX_EQ_01", band1, value);
  }
  benchmark::DoNotOptimize(s.studio.eqBands.data());
}
BENCHMARK(BM_StudioLinkedFaderStep)->Unit(benchmark::kMicrosecond);

}  // namespace
