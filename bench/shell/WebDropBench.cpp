// The window while a dropped address is fetched: one pass of the main loop's
// web-drop job with a 10 MB transfer from a server on 127.0.0.1 running on
// its own thread. A finished transfer is started again (not timed); its file
// is removed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "shell/handlers/DragsAndDrops.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/TempDir.h"
#include "testsupport/TinyHttpServer.h"
#include "zvac/ZvException.h"

namespace {

void BM_LoopPassWhileFetching10MB(benchmark::State& state) {
  namespace um = korvan::UniMatrix;
  testsupport::TinyServer server;
  server.Serve("/take.wav", std::string(10 * 1024 * 1024, 'x'));
  testsupport::TempDir dir("webdrop");
  zvac::ZvSetReporter([](const zvac::ZvReport&) {});
  um::webWavesFolder = dir.Folder();
  int64_t transfers = 0;
  for (auto _ : state) {
    if (!um::WebDropsRunning()) {
      state.PauseTiming();
      std::filesystem::remove(dir.Folder() + "take.wav");
      um::StartWebDrop(server.Url("/take.wav"));
      ++transfers;
      state.ResumeTiming();
    }
    um::PollWebDrops();
  }
  um::CancelWebDrops();
  state.counters["transfers"] = double(transfers);
}
BENCHMARK(BM_LoopPassWhileFetching10MB);

}  // namespace
