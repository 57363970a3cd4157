#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "animator/AnimatorModule.h"
#include "animator/BenchWindow.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"

namespace {

using quillet::UNIPARAM;

// A foreground object that draws nothing.
class Quiet : public animator::CAnimArrangeObj {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_3DSClip; }
  IArrangeObj* Clone() override { return nullptr; }
  void Draw(animator::RenderContext& c) override { benchmark::DoNotOptimize(c.time); }
};

// One frame of a playing module without clips (the empty scene) with the
// frame-rate text, in a window of 1280 x 1024, swapped.
void BM_EmptyFrameWithFps(benchmark::State& state) {
  animator::CAnimatorDisplayModule module;
  animator::CAnimatorView& view = module.View();
  view.SetParam(quillet::GUID_ShowFps, UNIPARAM::FromInt(1));
  if (!ShowAnimatorWindow(view, 1280, 1024, state)) return;
  module.GetPlayer()->Play(1);
  for (auto _ : state) view.Redraw();
}
BENCHMARK(BM_EmptyFrameWithFps)->Unit(benchmark::kMillisecond);

// Three object tracks of 1,000 one-beat clips each.
struct Song {
  animator::CAnimatorDisplayModule module;
  std::vector<std::unique_ptr<animator::CAnimObjTrack>> tracks;
  std::vector<std::unique_ptr<Quiet>> objects;
  Song() {
    for (int t = 0; t < 3; ++t) {
      tracks.push_back(std::make_unique<animator::CAnimObjTrack>());
      module.InsertTopObj(tracks.back().get(), t);
      for (int i = 0; i < 1000; ++i) {
        objects.push_back(std::make_unique<Quiet>());
        tracks.back()->InsertArrangeObj(objects.back().get(), i, 1.0, 0.0);
      }
    }
    module.GetPlayer()->SetActive(0);
    module.GetPlayer()->Play(1);
  }
  ~Song() {
    for (auto& t : tracks) module.RemoveTopObj(t.get());
  }
};

// The document's time moving on by a fraction of a beat.
void BM_TimeIs(benchmark::State& state) {
  Song song;
  quillet::IModulePlayer* player = song.module.GetPlayer();
  double t = 0.0;
  for (auto _ : state) {
    t = t >= 999.0 ? 0.0 : t + 0.37;
    player->TimeIs(t);
  }
}
BENCHMARK(BM_TimeIs);

// The time and one frame's two passes, on an offscreen context.
void BM_TimeIsAndPasses(benchmark::State& state) {
  platform::gl::GlOffscreen gl;
  if (!gl.create(64, 64) || !gl.makeCurrent()) {
    state.SkipWithError("no GL context (run under an X server)");
    return;
  }
  {
    Song song;
    quillet::IModulePlayer* player = song.module.GetPlayer();
    double t = 0.0;
    for (auto _ : state) {
      t = t >= 999.0 ? 0.0 : t + 0.37;
      player->TimeIs(t);
      song.module.FrameProcedure();
    }
  }
  gl.doneCurrent();
}
BENCHMARK(BM_TimeIsAndPasses);

}  // namespace
