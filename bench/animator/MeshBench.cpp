/*
 * Benchmarks the animator's mesh paths: reading a generated 100,000-face 3DS file from memory and
 * finishing it, re-uploading six mipmapped textures after all were released, and drawing the mesh
 * lit at 1280 × 1024. The GL benchmarks create an offscreen context first and skip with an error
 * when none can be made current.
 */
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "animator/graphics/3DSReader.h"
#include "animator/graphics/AnimMesh.h"
#include "animator/graphics/TextureList.h"
#include "docfile/DocMemoryStream.h"
#include "gl/GlWindow.h"
#include "mesh3ds/Mesh3DSWriter.h"

namespace {

namespace m3 = korvan::mesh3ds;

const m3::Bytes& HundredThousandFaces() {
  // The static local generates the file once on first call and shares it among all benchmarks.
  static const m3::Bytes file = m3::Write(m3::Grid(100000));
  return file;
}

bool Read(animator::CAnimMesh& mesh) {
  quillet::CDocMemoryStream stream(HundredThousandFaces());
  // Finish runs only after a successful Read.
  if (!animator::C3DSReader().Read(stream, mesh)) return false;
  mesh.Finish();
  return true;
}

// Reading a 100,000-face file from memory and finishing it for drawing.
void BM_ReadAndFinish100kFaces(benchmark::State& state) {
  // Generating the file before the loop keeps that cost out of the first timed iteration.
  HundredThousandFaces();
  for (auto _ : state) {
    animator::CAnimMesh mesh;
    if (!Read(mesh)) state.SkipWithError("the file did not read");
    benchmark::DoNotOptimize(mesh.Objects().data());
  }
  // Counting 100,000 faces per iteration makes the report show faces per second.
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadAndFinish100kFaces)->Unit(benchmark::kMillisecond);

// Six 512 × 512 pictures with mipmaps uploaded again after every texture
// was deleted (as after the context is made anew).
void BM_UploadTexturesAfterRebuild(benchmark::State& state) {
  platform::gl::GlOffscreen gl;
  if (!gl.create(64, 64) || !gl.makeCurrent()) {
    state.SkipWithError("no GL context (run under an X server)");
    return;
  }
  // Runs after makeCurrent so the extensions are loaded with this context current.
  animator::CGLExtensions::Module().Load();
  animator::CAnimTextureList list;
  for (int i = 0; i < 6; ++i) {
    animator::CAnimPicture picture(512, 512, 3);
    for (size_t b = 0; b < picture.ByteCount(); ++b)
      picture.Pixels()[b] = static_cast<uint8_t>(b * (i + 3));
    list.AddUse(list.NewNodeFromPicture(picture, 1, 1, 1, 0, 0));
  }
  // The first Update uploads the textures; the loop then times release and re-upload, and glFinish
  // makes the time include the GL work.
  list.Update();
  for (auto _ : state) {
    list.ReleaseAll();
    list.Update();
    glFinish();
  }
  // Releases the textures while the context is still current.
  list.ReleaseAll();
}
BENCHMARK(BM_UploadTexturesAfterRebuild)->Unit(benchmark::kMillisecond);

// The 100,000-face model drawn lit in perspective at 1280 × 1024.
void BM_Draw100kFacesAt1280x1024(benchmark::State& state) {
  platform::gl::GlOffscreen gl;
  if (!gl.create(1280, 1024) || !gl.makeCurrent()) {
    state.SkipWithError("no GL context (run under an X server)");
    return;
  }
  animator::CAnimMesh mesh;
  if (!Read(mesh)) {
    state.SkipWithError("the file did not read");
    return;
  }
  glViewport(0, 0, 1280, 1024);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The frustum is 2.5 wide by 2 high at the near plane, the same 1.25 ratio as 1280 × 1024.
  glFrustum(-1.25, 1.25, -1.0, 1.0, 1.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(-64.0f, -200.0f, -250.0f);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    mesh.Draw(0.0f, 0);
    // Both passes, 0 and 1, are drawn in each frame.
    mesh.Draw(0.0f, 1);
    glFinish();
  }
}
BENCHMARK(BM_Draw100kFacesAt1280x1024)->Unit(benchmark::kMillisecond);

}  // namespace
