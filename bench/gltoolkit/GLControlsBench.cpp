// Fonts, labels and pictures of the GL toolkit: loading a font into a texture
// as wide as GL allows (with the texture's memory), laying out the labels
// the arranger's time bar rebuilds at every camera move, and building the
// mipmaps of a full-HD picture. The GL ones need an X server.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gl/GlWindow.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/GLTextureList.h"
#include "gltoolkit/resources/TextureManager.h"
#include "testsupport/TempDir.h"

namespace {

// A font like the arranger's: 15 rows, 223 glyphs of 5 to 12 columns.
std::string FontFileBytes() {
  std::string s;
  const auto put16 = [&s](int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  put16(15);
  for (int n = 0; n < 223; ++n) {
    const int width = 5 + n % 8;
    put16(width);
    for (int i = 0; i < width * 15; ++i) s += static_cast<char>((i * 37 + n) & 0xFF);
  }
  return s;
}

const std::string& FontPath() {
  static const std::string path = [] {
    static const testsupport::TempDir folder("glcontrols-bench");  // removed at exit
    const std::string p = folder / "bench.fnt";
    std::ofstream(p, std::ios::binary) << FontFileBytes();
    return p;
  }();
  return path;
}

void BM_FontLoad(benchmark::State& state) {
  platform::gl::GlOffscreen gl;
  if (!gl.create(64, 64) || !gl.makeCurrent()) {
    state.SkipWithError("no GL (run under an X server)");
    return;
  }
  int64_t texels = 0;
  for (auto _ : state) {
    plivor::CTextureManager textures;
    plivor::CBitmapFont font;
    font.SetTextureManager(&textures);
    if (!font.Load(FontPath(), 4)) {
      state.SkipWithError("the font did not load");
      break;
    }
    texels = int64_t{font.GetTextureWidth()} * font.GetTextureHeight();
    glFinish();
  }
  state.counters["texture_width"] = static_cast<double>(plivor::GLGetMaxTextureSize());
  // RGBA, and a third more for the mipmaps.
  state.counters["texture_KiB"] = static_cast<double>(texels * 4 * 4 / 3) / 1024.0;
  gl.doneCurrent();
}
BENCHMARK(BM_FontLoad)->Unit(benchmark::kMillisecond);

void BM_Layout1000Labels(benchmark::State& state) {
  const std::string bytes = FontFileBytes();
  plivor::CBitmapFont font;
  font.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
             16384);
  plivor::CGLFontFace face;
  face.Build(font, plivor::CVector3(1, 0, 0), plivor::CVector3(0, 0.4f, 0));
  plivor::CGLNode parent;
  parent.Create(0, 0, 4000, 1, nullptr, -1, false);
  std::vector<plivor::CGLText*> labels;
  for (int i = 0; i < 1000; ++i) {
    auto* label = new plivor::CGLText;
    label->Create(4.0f * i, 0, 4.0f * i, 0, &parent, -1, true);
    labels.push_back(label);
  }
  int bar = 1;
  for (auto _ : state) {
    for (plivor::CGLText* label : labels) label->SetText(std::to_string(bar++), &face);
    benchmark::DoNotOptimize(labels.back()->m_rect);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Layout1000Labels)->Unit(benchmark::kMicrosecond);

void BM_MipmapFullHd(benchmark::State& state) {
  platform::gl::GlOffscreen gl;
  if (!gl.create(64, 64) || !gl.makeCurrent()) {
    state.SkipWithError("no GL (run under an X server)");
    return;
  }
  plivor::CGLTextureList list;
  for (auto _ : state) {
    plivor::CByteBuffer pixels;
    uint8_t* p = pixels.Allocate(int64_t{1920} * 1080 * 3);
    for (int64_t i = 0; i < pixels.GetSize(); i += 4096) p[i] = static_cast<uint8_t>(i);
    benchmark::DoNotOptimize(list.AddTexture(std::move(pixels), 1920, 1080, 3, GL_RGB, true));
    glFinish();
    list.Clear();
  }
  gl.doneCurrent();
}
BENCHMARK(BM_MipmapFullHd)->Unit(benchmark::kMillisecond);

}  // namespace
