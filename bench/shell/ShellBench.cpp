// The events that reach the event sink many times a second: a mouse move
// while a sample is dragged out of the archive view, a drag-over of data from
// outside with its image shown (cursor, image moved, engine displays redrawn)
// and a wave editor's scroll report, which the sink drops. The engine is the
// fake library of the bridge tests with its record switched off; the drag
// image and the platform do nothing. Counter: heap allocations per event.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "shell/seams/AppModules.h"
#include "shell/seams/RQCommunicationObject.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/startup/ShellState.h"
#include "testsupport/AllocationCounter.h"
#include "testsupport/FakeVandrel.h"
#include "window/DragDrop.h"
#include "zvac/ZvException.h"

namespace {

using testsupport::allocations;
using testsupport::AllocationsPerIteration;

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

// The shell with its drag image shown and the fake engine started.
korvan::RQCommunicationObject& Sink() {
  static korvan::VandrelLibrary library(KORVAN_FAKE_VANDREL);
  static korvan::zv_Vandrel bridge(library);
  static testsupport::FakeVandrel fake(KORVAN_FAKE_VANDREL);
  static korvan::DragDropForm dragImage;
  static QuietPlatform platform;
  static korvan::RQCommunicationObject sink;
  if (!bridge.audioPI) {
    zvac::ZvSetReporter([](const zvac::ZvReport&) {});
    bridge.R_DoVandrelInit();
    fake.Record(false);
    dragImage.isDrag = true;
    korvan::UniMatrix::bridge = &bridge;
    korvan::UniMatrix::dragDrop = &dragImage;
    korvan::UniMatrix::platformServices = &platform;
    korvan::UniMatrix::archivePress = true;
  }
  return sink;
}

void BM_MausMove(benchmark::State& state) {
  korvan::RQCommunicationObject& sink = Sink();
  const std::string scene = "SAMPLEPOOL";
  float x = 0;
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) sink.MausMove(1, 0, x += 1.0f, 20.0f, scene, 3);
  state.counters["allocs/event"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_MausMove);

void BM_DragOver(benchmark::State& state) {
  korvan::RQCommunicationObject& sink = Sink();
  const std::string scene = "MAIN";
  platform::win::DataObject data;
  int32_t effect = 0;
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) sink.OLEDragOverEvent(data, effect, 1, 0, 40.0f, 30.0f, 2, scene, 1);
  state.counters["allocs/event"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_DragOver);

void BM_DroppedScrollReport(benchmark::State& state) {
  korvan::RQCommunicationObject& sink = Sink();
  const std::string name = "Scroll", value = "WE_ScrollPosCHANGED", element = "FX_WAVEEDITOR";
  const std::optional<std::string> scroll = std::string("512");
  const int64_t before = allocations.load(std::memory_order_relaxed);
  for (auto _ : state) sink.RQBefehl(name, value, element, 4, scroll);
  state.counters["allocs/event"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_DroppedScrollReport);

}  // namespace
