// Start-up of the skin engine on the default skin and on a skin of full
// product size, its caches already written (reading the XML is skindb_bench's),
// with the build's pauses taking no time (what is left is the engine's own
// work: database, pictures, fonts, windows, masks); the largest
// window mask of the skin made from its picture against read from its region
// file; painting the main scene at 1280 x 1024; the element factory with and
// without its pause of 1 ms per element; and one main-loop tick, idle and
// with running fades and a scroll drag.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Ruvenn/Ruvenn.h"
#include "common/RepeatedSkin.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQElement.h"
#include "gfx/Surface.h"
#include "skin/EngineSeam.h"
#include "skin/RQAppMaster2.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"

namespace {

// A private copy of the generated application folder, removed at exit, every
// scene of its skin there n times.
class AppCopy : public bench::RepeatedSkin {
 public:
  explicit AppCopy(int repeat = 1)
      : RepeatedSkin(bench::ProgramDir(KORVAN_PROGRAM_DIR),
                     {"Zorvo_AM.ini", "skin", "db", "t_zorvo4", "fonts", "logo.wav", "icon.ico"},
                     repeat, "skin-bench") {}
};

// The real machine, except that the pauses do not sleep.
// One copy for each repeat count, made at its first use and shared by the
// benchmarks: copying the program folder's pictures and repeating the scenes
// is what took the time, not the runs (the runs read the copy; what they
// write, caches and region files, each makes again before it measures).
const AppCopy& App(int repeat = 1) {
  static std::map<int, std::unique_ptr<AppCopy>> copies;
  std::unique_ptr<AppCopy>& copy = copies[repeat];
  if (!copy) copy = std::make_unique<AppCopy>(repeat);
  return *copy;
}

class NoSleep : public korvan::EngineSeam {
 public:
  void Sleep(int32_t) override {}
};

// The real machine on a screen of 1280 x 1024 (the tier of the main scene's
// full size), sleeping or not.
class Screen1280 : public korvan::EngineSeam {
 public:
  explicit Screen1280(bool sleep) : m_sleep(sleep) {}
  korvan::ScreenMetrics Screen() override { return {1280, 1024, 15, 15}; }
  void Sleep(int32_t ms) override {
    if (m_sleep) korvan::EngineSeam::Sleep(ms);
  }

 private:
  bool m_sleep;
};

// The engine with its element factory open to the benchmark.
class FactoryEngine : public korvan::RQAppMaster2 {
 public:
  explicit FactoryEngine(bool sleep) : RQAppMaster2(std::make_unique<Screen1280>(sleep)) {}
  using RQAppMaster2::CreateElements;
};

// Starts the engine on the default skin and shows its main scene.
void ShowMainScene(korvan::RQAppMaster2& engine, const AppCopy& app, benchmark::State& state) {
  if (engine.init("Zorvo_AM.ini", "Korvan 4", app.Path(), "", true, "", false, 0) != 0)
    state.SkipWithError("the default skin did not start");
  int32_t scene = 1;
  engine.LoadSources(scene);
  engine.SetScene(1);
}

int32_t StartAndRelease(const AppCopy& app) {
  korvan::RQAppMaster2 engine(std::make_unique<NoSleep>());
  engine.SetFlags("Nointro");
  const int32_t result =
      engine.init("Zorvo_AM.ini", "Korvan 4", app.Path(), "icon.ico", true, "", false, 0);
  engine.UnloadAll();
  return result;
}

// Argument: how often every scene of the default skin is there (1: the
// default skin; 40: some three thousand entries, a full product skin).
void BM_InitFromCaches(benchmark::State& state) {
  const AppCopy& app = App(static_cast<int>(state.range(0)));
  if (StartAndRelease(app) != 0)
    state.SkipWithError("the default skin did not start");  // writes the caches
  for (auto _ : state) {
    benchmark::DoNotOptimize(StartAndRelease(app));
    platform::win::pumpMessages();
  }
}
BENCHMARK(BM_InitFromCaches)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// The dialog's mask at the largest tier.
std::string LargestMask(const AppCopy& app) { return app.Path() + "db/pics/grafikk/dialog_mask"; }

void BM_ConvertLargestMask(benchmark::State& state) {
  const AppCopy& app = App();
  const std::string base = LargestMask(app);
  for (auto _ : state) {
    if (ConvertBmpToRgn((base + ".bmp").c_str(), (base + ".msk").c_str()) != 1) {
      state.SkipWithError("no mask picture");
      break;
    }
  }
}
BENCHMARK(BM_ConvertLargestMask)->Unit(benchmark::kMicrosecond);

void BM_ReadLargestRegionFile(benchmark::State& state) {
  const AppCopy& app = App();
  const std::string base = LargestMask(app);
  ConvertBmpToRgn((base + ".bmp").c_str(), (base + ".msk").c_str());
  platform::gfx::Surface window(600, 300);
  for (auto _ : state) {
    if (SetRgnResizedAbsolutely(window.handle(), (base + ".msk").c_str(), 600, 300) != 1) {
      state.SkipWithError("no region file");
      break;
    }
  }
}
BENCHMARK(BM_ReadLargestRegionFile)->Unit(benchmark::kMicrosecond);

void BM_PaintSceneMain(benchmark::State& state) {
  const AppCopy& app = App();
  FactoryEngine engine(false);
  engine.SetFlags("Nointro");
  ShowMainScene(engine, app, state);
  for (auto _ : state) benchmark::DoNotOptimize(engine.PaintScene(1));
  engine.UnloadAll();
}
BENCHMARK(BM_PaintSceneMain)->Unit(benchmark::kMillisecond);

// Argument 1: with the pause of 1 ms per element, 0: without.
void BM_CreateElements(benchmark::State& state) {
  const AppCopy& app = App();
  FactoryEngine engine(state.range(0) != 0);
  engine.SetFlags("Nointro");
  if (engine.init("Zorvo_AM.ini", "Korvan 4", app.Path(), "", true, "", false, 0) != 0)
    state.SkipWithError("the default skin did not start");
  for (auto _ : state) benchmark::DoNotOptimize(engine.CreateElements());
  state.counters["elements"] = engine.GetElementNumber();
  engine.UnloadAll();
}
BENCHMARK(BM_CreateElements)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The machine of a tick: the cursor and the left button where the benchmark
// puts them, no sleeping.
class TickSeam : public Screen1280 {
 public:
  TickSeam() : Screen1280(false) {}
  korvan::ScreenPoint cursor{640, 500};
  bool leftHeld = false;
  korvan::ScreenPoint CursorPos() override { return cursor; }
  bool IsKeyDown(int32_t key) override {
    return key == platform::win::vk::LButton ? leftHeld : false;
  }
};

// A fade that never ends and a scroller that follows the drag.
class BenchElement : public korvan::RQElement, public korvan::ScrollerFamily {
 public:
  bool DoFadeControl(int32_t x, int32_t y) override {
    ++steps;
    return true;
  }
  void DoScrollControl(int32_t x, int32_t y) override { StartWert = x; }
  bool MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool) override {
    return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
  }
  int64_t steps = 0;
};

// The default skin's main scene shown, with elements of the benchmark added
// to it.
class TickEngine : public korvan::RQAppMaster2 {
 public:
  explicit TickEngine(TickSeam* seam) : RQAppMaster2(std::unique_ptr<korvan::EngineSeam>(seam)) {}
  BenchElement& Add(const std::string& keyword) {
    auto element = std::make_unique<BenchElement>();
    BenchElement& e = *element;
    e.BSubTyp = keyword;
    e.scene = "MAIN";
    e.BLeft = 600;
    e.BTop = 100;
    e.BWidth = 200;
    e.BHeight = 20;
    m_elements.push_back(std::move(element));
    const int32_t index = int32_t(m_elements.size()) - 1;
    m_lastElements[1]->Add(index, std::to_string(index));
    return e;
  }
  void Fade(int32_t index) { m_fadeColl.Add(index, std::to_string(index)); }
  int32_t Count() const { return int32_t(m_elements.size()) - 1; }
};

// Argument 1: ten fades running and a scroller dragged by a moving cursor;
// 0: idle (nothing running, the cursor at rest).
void BM_MainLoopTick(benchmark::State& state) {
  const AppCopy& app = App();
  auto* seam = new TickSeam;
  TickEngine engine(seam);
  engine.SetFlags("Nointro NoSleep");
  ShowMainScene(engine, app, state);
  engine.MainLoop();
  const bool busy = state.range(0) != 0;
  if (busy) {
    for (int i = 0; i < 10; ++i) {
      engine.Add("BUTTON rollover");
      engine.Fade(engine.Count());
    }
    engine.Add("scroller");
    seam->leftHeld = true;
    engine.mausDown(1, 0, 700, 110, "MAIN", 1);
  }
  int32_t step = 0;
  for (auto _ : state) {
    if (busy) seam->cursor.x = 600 + (++step & 63);
    benchmark::DoNotOptimize(engine.MainLoop());
  }
  engine.UnloadAll();
}
BENCHMARK(BM_MainLoopTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One element call of those the tick makes each pass: lookup, family cast,
// conversion, on a table of 200 elements.
class CallEngine : public korvan::RQAppMaster2 {
 public:
  CallEngine() : RQAppMaster2(std::make_unique<TickSeam>()) {
    m_elements.resize(1);
    for (int i = 0; i < 200; ++i) {
      auto element = std::make_unique<BenchElement>();
      element->BSubTyp = "scroller";
      element->StartWert = 2.5 + i;
      m_elements.push_back(std::move(element));
    }
  }
};

void BM_ElementCallGetScrollerValue(benchmark::State& state) {
  CallEngine engine;
  int32_t index = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine.GetScrollerValue(index++ % 200 + 1));
}
BENCHMARK(BM_ElementCallGetScrollerValue)->Unit(benchmark::kNanosecond);

void BM_ElementCallSetButtonStateSilent(benchmark::State& state) {
  CallEngine engine;
  int32_t index = 0;
  for (auto _ : state) engine.SetButtonStateSilent(index++ % 200 + 1, "active", false);
}
BENCHMARK(BM_ElementCallSetButtonStateSilent)->Unit(benchmark::kNanosecond);

}  // namespace
