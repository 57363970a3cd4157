// The elements that carry a component, as the real engine builds and shows
// them on a small skin: a waveform picture drawn from a sample beside the
// skin, and a wave editor whose form lies in the scene window at its
// rectangle with its sample of two seconds. Probed on the X screen; leaves
// screenshots.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QRect>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FixtureSkinSupport.h"
#include "SkinScreenSupport.h"
#include "elements/RQWaveEditor2.h"
#include "elements/RQWaveGraph.h"
#include "foundation/windows/Hintergrund.h"
#include "gfx/Canvas.h"
#include "skin/scenes/RQSceneWindow.h"
#include "testsupport/Files.h"
#include "testsupport/WaveBytes.h"
#include "window/Screen.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;
using fixture::Colour;
using fixture::Element;
using skingen::PictureSpec;

constexpr gfx::Colour kHostedGrey = gfx::rgb(0x40, 0x40, 0x40);
constexpr gfx::Colour kHostedWave = gfx::rgb(0xFF, 0xC0, 0x00),
                      kHostedZero = gfx::rgb(0xFF, 0xFF, 0xFF),
                      kHostedBack = gfx::rgb(0x10, 0x20, 0x60);
constexpr skingen::Rect kHostedGraph = {20, 20, 200, 50};
constexpr skingen::Rect kHostedEditor = {20, 100, 360, 120};

// A stereo sine of 441 Hz, the given seconds long, falling off towards its end.
std::string HostedSine(double seconds) {
  const int frames = int(seconds * 44100);
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    const double level = 20000.0 * (1.0 - 0.7 * i / frames);
    const auto v = int16_t(std::lround(level * std::sin(2 * M_PI * 441 * i / 44100.0)));
    samples.push_back(v);
    samples.push_back(v);
  }
  return testsupport::WaveBytes(samples, 2);
}

skingen::SkinSpec HostedSkin() {
  skingen::SkinSpec skin;
  skin.databaseName = "Hosted skin";
  skin.baseName = "hosted";
  skin.title = "Hosted";
  skin.application = {{"BPM", "120"}};
  skingen::SceneSpec s;
  s.name = "H";
  s.file = "h.xml";
  s.window = {0, 0, 400, 240};
  s.defaultSubtyp = "Bitmap";
  s.pictures = {Colour("H_Grey", "&H404040"),
                PictureSpec{"BITMAP",
                            "H_WavePicture",
                            "",
                            "wave.bmp",
                            {0, 0, kHostedGraph.width, kHostedGraph.height},
                            [](QPainter& p, const QRect& r) { p.fillRect(r, QColor(0, 0, 0)); },
                            {}}};
  skingen::ElementSpec back = Element("H_BACK", "BUTTON notouch", {0, 0, 400, 240}, "first");
  back.group = "BUTTON";
  back.source = {{"PASSIVE", "H_Grey"}};
  skingen::ElementSpec graph = Element("H_WAVE", "WAVEGRAPH", kHostedGraph, "second");
  graph.source = {{"PASSIVE", "H_WavePicture"}};
  graph.specials = {{"COLORSET", "true"},      {"FORECOLOR", "&H00C0FF"},
                    {"ZEROCOLOR", "&HFFFFFF"}, {"BACKCOLOR", "&H602010"},
                    {"FORECOLOR", "&H00C0FF"}, {"SAMPLEPATH", "Waves\\sine1.wav"}};
  skingen::ElementSpec editor = Element("H_EDITOR", "WAVEEDITOR", kHostedEditor, "last");
  editor.specials = {{"NEWEditor", "true"}, {"SAMPLEPATH", "Waves/sine2.wav"}};
  s.elements = {back, graph, editor};
  skin.scenes.push_back(std::move(s));
  return skin;
}

class HostedScreen : public SkinScreen {
 protected:
  HostedScreen() {
    Show(HostedSkin(),
         {{"Waves/sine1.wav", HostedSine(1.0)}, {"Waves/sine2.wav", HostedSine(2.0)}});
  }
  template <class T>
  T& Named(const char* name) {
    return dynamic_cast<T&>(*engine.ElementAt(engine.Index(name)));
  }
};

TEST_F(HostedScreen, TheWaveformPictureShowsTheSampleAboutItsMiddleRow) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  std::unique_ptr<gfx::Canvas> screen = Grab("hosted-waveform.png");
  ASSERT_NE(screen, nullptr);
  const int32_t middle = kHostedGraph.top + kHostedGraph.height / 2;
  for (int32_t x = kHostedGraph.left; x < kHostedGraph.left + kHostedGraph.width; x += 7) {
    SCOPED_TRACE(x);
    EXPECT_EQ(At(*screen, x, middle), kHostedZero);
    EXPECT_EQ(At(*screen, x, kHostedGraph.top), kHostedBack);
  }
  // The wave reaches out from the zero line on both sides, loudest at the
  // start: each column's wave is as high above as below the middle row.
  int32_t above = 0, below = 0;
  for (int32_t y = 1; y < kHostedGraph.height / 2; ++y) {
    above += At(*screen, kHostedGraph.left + 5, middle - y) == kHostedWave;
    below += At(*screen, kHostedGraph.left + 5, middle + y) == kHostedWave;
  }
  EXPECT_GT(above, 10);
  EXPECT_EQ(above, below);
  EXPECT_GT(above, [&] {
    int32_t n = 0;
    for (int32_t y = 1; y < kHostedGraph.height / 2; ++y)
      n += At(*screen, kHostedGraph.left + kHostedGraph.width - 5, middle - y) == kHostedWave;
    return n;
  }());
}

TEST_F(HostedScreen, EachPaintLaysTheEditorsFormIntoTheSceneAtItsRectangle) {
  ASSERT_TRUE(engine.m_hintergrund->Surface().waitExposed());
  auto& editor = Named<RQWaveEditor2>("H_EDITOR");
  ASSERT_NE(editor.editor, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      // Moved out of the scene and back: the next paint puts it right.
      editor.editor->SetParent(0);
      editor.editor->SetWindowPos(5, 5, 10, 10);
      engine.PaintScene(1);
    }
    EXPECT_EQ(editor.editor->window()->parent(), Scene().Window().handle());
    EXPECT_EQ(editor.editor->window()->geometry(),
              gfx::Rect::sized(kHostedEditor.left, kHostedEditor.top, kHostedEditor.width,
                               kHostedEditor.height));
    EXPECT_EQ(editor.editor->Style(), 0x46000000u | WindowStyle::Visible);
  }
  // The control shows the two seconds of the sample: many colours where the
  // scene's grey would be.
  std::unique_ptr<gfx::Canvas> screen = Grab("hosted-wave-editor.png");
  ASSERT_NE(screen, nullptr);
  std::set<gfx::Colour> colours;
  int32_t grey = 0;
  for (int32_t y = kHostedEditor.top + 2; y < kHostedEditor.top + kHostedEditor.height - 2;
       y += 3) {
    for (int32_t x = kHostedEditor.left + 2; x < kHostedEditor.left + kHostedEditor.width - 2;
         x += 3) {
      const gfx::Colour c = At(*screen, x, y);
      colours.insert(c);
      grey += c == kHostedGrey;
    }
  }
  EXPECT_GT(colours.size(), 3u);
  EXPECT_EQ(grey, 0);
}

}  // namespace
}  // namespace korvan::test
