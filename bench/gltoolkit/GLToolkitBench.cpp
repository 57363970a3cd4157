/*
 * Times the GL toolkit's text-configuration parser on a generated file of about 1 MB, hit testing
 * and sorted gathering over a node with 5,000 children, and the work of an empty scene's frame on
 * an offscreen GL surface and on a window. The config file and the lane are built outside the
 * timed loops. The two GL benchmarks skip when no context can be made current, and release it with
 * doneCurrent at the end.
 */
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gl/GlWindow.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLRoot.h"
#include "gltoolkit/resources/TextConfig.h"
#include "testsupport/TempDir.h"
#include "window/events/Input.h"

namespace {

using plivor::CGLNode;
using plivor::CGLRect;

// A configuration file of about 1 MB: sections of groups of pairs, some
// values quoted.
const std::string& ConfigFile() {
  static const std::string path = [] {
    static const testsupport::TempDir folder("gltoolkit-bench");  // removed at exit
    const std::string p = folder / "config.txt";
    std::ofstream out(p, std::ios::binary);
    size_t written = 0;
    // Whole blocks are written until at least 1 << 20 = 1,048,576 bytes are out, so the file ends
    // slightly over 1 MiB.
    for (int s = 0; written < (1u << 20); ++s) {
      std::string block = "#begin_ Section" + std::to_string(s) + "\r\n";
      for (int g = 0; g < 4; ++g) {
        block += "#begin Group" + std::to_string(g) + "\r\n";
        // Odd keys take a quoted value (Key1 = "a quoted value 1"), even keys the list 0.125,2,3.
        for (int k = 0; k < 8; ++k)
          block += "Key" + std::to_string(k) + " = " +
                   (k % 2 ? "\"a quoted value " + std::to_string(k) + "\"" : "0.125,2,3") + "\r\n";
        block += "#end\r\n";
      }
      block += "#end\r\n";
      out << block;
      written += block.size();
    }
    std::atexit([] { std::remove(ConfigFile().c_str()); });
    return p;
  }();
  return path;
}

void BM_ConfigParse1MB(benchmark::State& state) {
  const std::string& path = ConfigFile();
  // Read once, for the bytes-per-second figure.
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    // A fresh config each run, so every Load starts empty.
    plivor::CTextConfig config;
    config.Load(path);
    benchmark::DoNotOptimize(config.GetSectionCount());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ConfigParse1MB)->Unit(benchmark::kMillisecond);

// 5,000 children side by side on x, each 1 unit wide with a gap of 1.
std::unique_ptr<CGLNode> Lane() {
  auto lane = std::make_unique<CGLNode>();
  lane->Create(0, 0, 10000, 1, nullptr, -1, false);
  for (int i = 0; i < 5000; ++i) {
    auto* child = new CGLNode;
    // Child i spans 2i to 2i + 1: child 3 covers 6 to 7, the last 9998 to 9999.
    child->Create(2.0f * i, 0, 2.0f * i + 1, 1, lane.get(), -1, true);
  }
  return lane;
}

void BM_HitTest5000(benchmark::State& state) {
  const auto lane = Lane();
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lane->HitTest(x, 0.5f));
    // Some probes fall in gaps: 97.3 lies between child 48 (96 to 97) and child 49 (98 to 99).
    x = x > 9990 ? 0.5f : x + 97.3f;  // spread over the whole lane
  }
}
BENCHMARK(BM_HitTest5000);

void BM_SortedGather5000(benchmark::State& state) {
  const auto lane = Lane();
  float x = 0;
  for (auto _ : state) {
    // A visible window of 200 units: about 100 children.
    benchmark::DoNotOptimize(lane->GatherSortedByLeft(CGLRect(x, 0, x + 200, 1)));
    // Wrapping above 9700 keeps the window's right edge below 9900, inside the lane.
    x = x > 9700 ? 0 : x + 97.3f;
  }
}
BENCHMARK(BM_SortedGather5000);

// The frame work of an empty scene: state, clear, the root's render.
void EmptyFrame(plivor::CGLRoot& root) {
  plivor::GLInitState();
  plivor::GLClearBuffers(true, false);
  root.ProcessRefreshQueue();
  root.Render();
  root.TickCountdowns();
}

void BM_EmptyFrameOffscreen(benchmark::State& state) {
  platform::gl::GlOffscreen gl;
  if (!gl.create(1280, 1024) || !gl.makeCurrent()) {
    state.SkipWithError("no GL (run under an X server)");
    return;
  }
  plivor::GLSetViewportSize(1280, 1024);
  plivor::CGLRoot root;
  root.CreateSelectionNodes();
  for (auto _ : state) {
    EmptyFrame(root);
    glFinish();
  }
  gl.doneCurrent();
}
BENCHMARK(BM_EmptyFrameOffscreen)->Unit(benchmark::kMillisecond);

void BM_EmptyFrameWindow(benchmark::State& state) {
  platform::gl::GlWindow gl;
  if (!gl.create(0, 0, 1280, 1024, 0, false, true) || !gl.makeCurrent()) {
    state.SkipWithError("no GL window (run under an X server)");
    return;
  }
  // Pending window events are handled once, before the timing starts.
  platform::win::pumpMessages();
  plivor::GLSetViewportSize(1280, 1024);
  plivor::CGLRoot root;
  root.CreateSelectionNodes();
  for (auto _ : state) {
    EmptyFrame(root);
    gl.swapBuffers();
    glFinish();
  }
  gl.doneCurrent();
}
BENCHMARK(BM_EmptyFrameWindow)->Unit(benchmark::kMillisecond);

}  // namespace
