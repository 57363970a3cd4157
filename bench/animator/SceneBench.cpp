/*
 * Benchmarks single frames of the animator's scene objects (stars, tunnel, fluids, an L-system and
 * a mixed full scene) on a 1280 × 1024 offscreen context. Stage owns the context, the camera, the
 * light, a seeded random generator and the RenderContext handed to every Draw. Each benchmark
 * builds a Stage and leaves through Ready when no context was made. Every iteration then calls
 * Begin, draws, and calls End, which waits for the GL work and moves the context's time on by a
 * sixtieth of a second.
 */
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>

#include "animator/AnimatorModule.h"
#include "animator/CameraLight.h"
#include "animator/graphics/3DSReader.h"
#include "animator/graphics/AnimMesh.h"
#include "animator/objects/AnimFleisch.h"
#include "animator/objects/AnimFluids.h"
#include "animator/objects/AnimLSystem.h"
#include "animator/objects/AnimSkybox.h"
#include "animator/objects/AnimSterne.h"
#include "docfile/DocMemoryStream.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "mesh3ds/Mesh3DSWriter.h"
#include "zvac/ZvRand15.h"

namespace {

using quillet::UNIPARAM;

// A 1280 × 1024 frame buffer with a depth buffer, a camera at (0, 0, 100)
// looking at the origin and the light above.
struct Stage {
  platform::gl::GlOffscreen gl;
  animator::CAnimCamera camera;
  animator::CAnimLight light;
  // The fixed seed makes random-driven objects draw the same sequence on every run.
  zvac::ZvRand15 random{3};
  animator::RenderContext context;
  bool ready = false;

  Stage() {
    // When create or makeCurrent fails, the constructor returns before any setup and ready stays
    // false.
    if (!gl.create(1280, 1024, 24) || !gl.makeCurrent()) return;
    animator::CGLExtensions::Module().Load();
    glViewport(0, 0, 1280, 1024);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_TEXTURE_2D);
    // 1.25 is 1280 / 1024, the same ratio as the frustum set in Begin.
    context.aspect = 1.25;
    context.width = 1280;
    context.height = 1024;
    context.frameDuration = 1.0 / 60.0;
    context.camera = &camera;
    context.light = &light;
    context.random = &random;
    // Every component of the ambient light is 0.2 and every component of the diffuse light is 0.8.
    std::fill(std::begin(context.ambient), std::end(context.ambient), 0.2f);
    std::fill(std::begin(context.diffuse), std::end(context.diffuse), 0.8f);
    ready = true;
  }
  // Clears and sets the camera's view, as the background track would.
  void Begin() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The camera function fills the camera from the context; MultViewMatrix runs after the switch
    // to GL_MODELVIEW so the view lands on that stack.
    animator::CreateCameraFunction(0)->Apply(context);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.625, 0.625, -0.5, 0.5, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    camera.MultViewMatrix();
  }
  void End(benchmark::State& state) {
    glFinish();
    // Moving the time on makes animated objects advance from frame to frame.
    context.time += 1.0 / 60.0;
    benchmark::DoNotOptimize(state.iterations());
  }
};

bool Ready(const Stage& stage, benchmark::State& state) {
  // The error tells the reader why the benchmark produced no numbers.
  if (!stage.ready) state.SkipWithError("no GL context (run under an X server)");
  return stage.ready;
}

// Stars programme 1: a sprite per star, each with its depth read.
void BM_StarsFountainFrame(benchmark::State& state) {
  Stage s;
  if (!Ready(s, state)) return;
  animator::CAnimSterne stars;
  stars.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(1));
  for (auto _ : state) {
    s.Begin();
    stars.Draw(s.context);
    stars.DrawSecond(s.context);
    s.End(state);
  }
  // The counter is read after the loop, so it reflects the programme's star count at the end.
  state.counters["stars"] = static_cast<double>(stars.Programme().Stars().size());
}
BENCHMARK(BM_StarsFountainFrame)->Unit(benchmark::kMillisecond);

// The tunnel: 20 tubes of 99 strips of 30 vertices (59,400 vertices).
void BM_TunnelFrame(benchmark::State& state) {
  Stage s;
  if (!Ready(s, state)) return;
  animator::CAnimFleisch tunnel;
  // The tunnel is activated once with the context before any frame is drawn.
  tunnel.Activate(s.context);
  for (auto _ : state) {
    s.Begin();
    tunnel.Draw(s.context);
    s.End(state);
  }
}
BENCHMARK(BM_TunnelFrame)->Unit(benchmark::kMillisecond);

// The fluids: the warped redraw and the copy of the frame into its texture.
void BM_FluidsFrame(benchmark::State& state) {
  Stage s;
  if (!Ready(s, state)) return;
  animator::CAnimatorDisplayModule module;
  animator::CAnimFluids fluids;
  // The fluids use the module view's texture list, which Update fills before the loop. The module
  // is declared after Stage, so it is destroyed before the GL context.
  fluids.BindTextureList(&module.View().TextureList());
  fluids.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(2));
  module.View().TextureList().Update();
  for (auto _ : state) {
    s.Begin();
    fluids.Draw(s.context);
    fluids.DrawSecond(s.context);
    s.End(state);
  }
  // Textures are released while the Stage's context is still current.
  module.View().TextureList().ReleaseAll();
}
BENCHMARK(BM_FluidsFrame)->Unit(benchmark::kMillisecond);

// An L-system at depth 7: a quad inset whose five children use the rule
// again (about 160,000 faces).
void BM_LSystemDepth7Frame(benchmark::State& state) {
  Stage s;
  if (!Ready(s, state)) return;
  animator::CAnimLSystem shape;
  UNIPARAM text;
  text.text =
      "#(4,3,0,0,300,0,0,0,600,0,0,1,1,1,1,1) *(1,1,0,0,4,-40,-40,0,40,-40,0,40,40,0,-40,40,0)";
  shape.SetParam(quillet::GUID_AnimFunction, text);
  shape.SetParam(quillet::GUID_AnimDepth, UNIPARAM::FromInt(7));
  // Realize builds the shape once outside the loop, so only drawing is timed.
  shape.Realize();
  for (auto _ : state) {
    s.Begin();
    shape.Draw(s.context);
    s.End(state);
  }
  state.counters["faces"] = static_cast<double>(shape.Shape().Faces().size());
}
BENCHMARK(BM_LSystemDepth7Frame)->Unit(benchmark::kMillisecond);

// A full scene: sky box, a 10,000-face mesh, stars and tunnel, per frame.
void BM_FullSceneFrame(benchmark::State& state) {
  Stage s;
  if (!Ready(s, state)) return;
  animator::CAnimSkybox box;
  animator::CAnimSterne stars;
  stars.SetParam(quillet::GUID_AnimFunction, UNIPARAM::FromInt(1));
  animator::CAnimFleisch tunnel;
  tunnel.Activate(s.context);
  animator::CAnimMesh mesh;
  const korvan::mesh3ds::Bytes file = korvan::mesh3ds::Write(korvan::mesh3ds::Grid(10000));
  quillet::CDocMemoryStream stream(file);
  if (!animator::C3DSReader().Read(stream, mesh)) {
    state.SkipWithError("the mesh did not read");
    return;
  }
  mesh.Finish();
  for (auto _ : state) {
    // This benchmark clears by itself instead of calling Begin, and the sky box is drawn first.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    box.Draw(s.context);
    // The push and pop keep the translation to the first mesh pass, leaving the tunnel, the stars
    // and the second pass untouched.
    glPushMatrix();
    glTranslatef(-35.0f, -35.0f, -50.0f);
    mesh.Draw(static_cast<float>(s.context.time), 0);
    glPopMatrix();
    tunnel.Draw(s.context);
    stars.Draw(s.context);
    mesh.Draw(static_cast<float>(s.context.time), 1);
    stars.DrawSecond(s.context);
    box.DrawSecond(s.context);
    s.End(state);
  }
  // kIsRate divides the iteration count by the elapsed time, and UseRealTime makes that time
  // wall-clock time, so the counter reads as frames per second.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
