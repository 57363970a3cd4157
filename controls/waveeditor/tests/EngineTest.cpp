// The wave editor engine in a 500-pixel toolkit window: view and zoom,
// selection, edits with undo, saves, and playback pulled by the host.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WaveSupport.h"
#include "audio/SoundOutput.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "waveeditor/WaveEditorEngine.h"
#include "waveeditor/display/WavePainter.h"
#include "waveeditor/document/RangeReader.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/toolkit/Surface.h"
#include "waveeditor/toolkit/WidgetWindow.h"
#include "zvac/ZvClock.h"
#include "zvac/handoff/SpscQueue.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;

// Sink that keeps each event word in order, checks that both extra strings are empty, and counts
// the words on request.
class RecordingSink : public IEngineSink {
 public:
  void Fire(const std::string& word, const std::string& a, const std::string& b) override {
    words.push_back(word);
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "");
  }
  int Count(const std::string& word) const {
    int n = 0;
    for (const std::string& w : words) n += w == word;
    return n;
  }
  std::vector<std::string> words;
};

// The mono ramp k -> k mod 32768.
std::vector<int16_t> MonoRamp(int32_t n) {
  // Taken modulo 32768 so every value fits in int16.
  std::vector<int16_t> v(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) v[static_cast<size_t>(k)] = static_cast<int16_t>(k % 32768);
  return v;
}

// Frames of the ramp, each twice (the stereo twin: left k, right -k).
std::vector<int16_t> StereoTwin(int32_t n) {
  std::vector<int16_t> v;
  for (int32_t k = 0; k < n; ++k) {
    v.push_back(static_cast<int16_t>(k % 32768));
    // k % 32768 is at most 32767, so its negation always fits in int16.
    v.push_back(static_cast<int16_t>(-(k % 32768)));
  }
  return v;
}

// Every sample of the document (interleaved when stereo).
std::vector<int16_t> Samples(const CWaveDocument& d) {
  std::vector<int16_t> out(static_cast<size_t>(d.Length()) * (d.IsStereo() ? 2 : 1));
  CRangeReader r(&d);
  r.SetRange(0, d.Length());
  r.Seek(0);
  if (!out.empty()) r.Read(out.data(), d.Length(), false, false);
  return out;
}

// Copies n elements from `from`; from + n must not pass the end.
std::vector<int16_t> Slice(const std::vector<int16_t>& v, size_t from, size_t n) {
  return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n)};
}

class Engine : public ::testing::Test {
 protected:
  // The window is 500 × 100 pixels, 0–499 by 0–99 inclusive. The sink is set before Create, so
  // events fired during creation are recorded. The "t_" prefix is how later tests find rendered
  // temporary files.
  void SetUp() override {
    RegisterWindowClass(0);
    ASSERT_EQ(window.CreateWindow({0, 0, 499, 99}, 0, 1, 0, 0), 1);
    engine = std::make_unique<CWaveEditorEngine>(registry);
    engine->SetNotificationSink(&sink);
    ASSERT_EQ(engine->Create({0, 0, 499, 99}, &window, 1, 0, 0), 1);
    engine->SetTemporaryNames(dir.Folder(), "t_", ".wav");
  }
  // The engine goes first, before the window it draws into.
  void TearDown() override {
    engine.reset();
    window.Destroy();
  }
  std::string Write(const std::string& name, const std::vector<int16_t>& v, int channels = 1,
                    uint32_t rate = 44100) {
    return WriteWav(dir / name, v, channels, rate);
  }
  // One file a length: the registry knows a name once.
  void LoadRamp(int32_t n) {
    ASSERT_TRUE(engine->Load(Write("ramp" + std::to_string(n) + ".wav", MonoRamp(n))));
  }
  std::vector<int16_t> Now() { return Samples(engine->Document()); }
  std::pair<int32_t, int32_t> Sel() {
    return {engine->GetSelectionStart(), engine->GetSelectionEnd()};
  }

  testsupport::TempDir dir{"wavecore"};
  CSampleRegistry registry;
  CWidgetWindow window;
  RecordingSink sink;
  std::unique_ptr<CWaveEditorEngine> engine;
};

TEST_F(Engine, SetsViewZoomAndScroll) {
  LoadRamp(1000);
  EXPECT_EQ(engine->GetSurfaceWidth(), 500);
  sink.words.clear();
  // Start 1000 with 100 frames runs past the 1000-frame end and is clamped to 900; a 2000-frame
  // view is cut to the whole 1000. Each call fires one Scrolled.
  EXPECT_TRUE(engine->SetView(1000, 100, true));
  EXPECT_EQ(engine->GetViewStart(), 900);
  EXPECT_EQ(engine->GetViewLength(), 100);
  EXPECT_TRUE(engine->SetView(0, 2000, false));
  EXPECT_EQ(engine->GetViewStart(), 0);
  EXPECT_EQ(engine->GetViewLength(), 1000);
  EXPECT_EQ(sink.words, (std::vector<std::string>{"Scrolled", "Scrolled"}));
  EXPECT_EQ(engine->GetZoom1000(), 1000);

  // For 1000 frames, Zoom(0) narrows the view to 21 frames, 0.5 gives 95 (zoom 499 per thousand)
  // and 1 the whole wave; with 50 frames the narrowest view is 6.
  engine->Zoom(0);
  EXPECT_EQ(engine->GetViewLength(), 21);
  engine->Zoom(0.5);
  EXPECT_EQ(engine->GetViewLength(), 95);
  EXPECT_EQ(engine->GetZoom1000(), 499);
  engine->Zoom(1);
  EXPECT_EQ(engine->GetViewLength(), 1000);

  // With a caret, zooming keeps its frame at its pixel.
  engine->SetSelection(600, 0);
  const int32_t pixel = engine->SampleToPixel(600);
  engine->Zoom(0.5);
  EXPECT_NEAR(engine->SampleToPixel(600), pixel, 3);
  // Scroll(1) moves the view to the end: view end 1000, scroll 1000 per thousand.
  engine->Scroll(1);
  EXPECT_EQ(engine->GetViewEnd(), 1000);
  EXPECT_EQ(engine->GetScroll1000(), 1000);

  LoadRamp(50);
  engine->Zoom(0);
  EXPECT_EQ(engine->GetViewLength(), 6);
  // One frame: all of it is in view.
  LoadRamp(1);
  EXPECT_EQ(engine->GetZoom1000(), 1000);
}

// An engine that was never created has no surface width. Zoom, Scroll, PixelToSample and Tick must
// still answer, with pixel 10 mapping to the view start.
TEST_F(Engine, NothingDividesByZeroBeforeTheFirstLayout) {
  CWaveEditorEngine loose(registry);
  ASSERT_TRUE(loose.Load(Write("r.wav", MonoRamp(1000))));
  loose.Zoom(0.5);
  loose.Scroll(0.5);
  EXPECT_EQ(loose.GetViewLength(), 95);
  EXPECT_EQ(loose.PixelToSample(10), loose.GetViewStart());
  EXPECT_EQ(loose.Tick(), 1);
  // No number from the host changes nothing.
  const int32_t start = loose.GetViewStart();
  // A NaN from the host leaves view start and length as they were.
  loose.Zoom(std::nan(""));
  loose.Scroll(std::nan(""));
  EXPECT_EQ(loose.GetViewStart(), start);
  EXPECT_EQ(loose.GetViewLength(), 95);
}

TEST_F(Engine, ADragHeldPastTheRightEdgeScrollsEachTick) {
  LoadRamp(10000);
  ASSERT_TRUE(engine->SetView(0, 1000, true));
  // The view of 1000 frames on 500 pixels gives 2 frames a pixel, so pixel 100 is frame 200.
  engine->LButtonDown(0, {100, 50});
  engine->MouseMove(0, {600, 50});
  EXPECT_EQ(Sel(), std::make_pair(200, 200));  // a move outside is only noted
  // Each tick while the button is held outside scrolls and extends the selection to the frame
  // under the last pixel, 499.
  engine->Tick();
  EXPECT_EQ(engine->GetViewStart(), 100);  // 50 pixels of 2 frames each
  EXPECT_EQ(Sel(), std::make_pair(200, engine->PixelToSample(499)));
  engine->Tick();
  EXPECT_EQ(engine->GetViewStart(), 200);
  // After the button is released, ticks no longer scroll.
  engine->LButtonUp(0, {600, 50});
  engine->Tick();
  EXPECT_EQ(engine->GetViewStart(), 200);
}

// A marker over a 600 x 4 surface whose pixels are frames (view 0 ... 500).
struct MarkerBench {
  // 600 × 4 pixels of 3 bytes each, all 0x10. The pixel-to-frame map is the identity, frames map
  // to pixels shifted by viewStart (-1 left of the view), and each change counts a notification.
  MarkerBench() : pixels(600 * 3 * 4, 0x10) {
    m.SetCallbacks([](int32_t x) { return x; },
                   [this](int32_t s) { return s < viewStart ? -1 : s - viewStart; },
                   [this] { ++notified; });
    m.Layout({pixels.data(), 600, 4, 600 * 3});
  }
  // Bytes that differ from 0x10, divided by 3, give the pixels changed.
  int Inverted() const {
    int n = 0;
    for (uint8_t b : pixels) n += b != 0x10;
    return n / 3;
  }
  std::vector<uint8_t> pixels;
  CSelectionMarker m;
  int32_t viewStart = 0;
  int notified = 0;
};

TEST(SelectionMarker, KeepsEndsExtendsAndInvertsWhatChanged) {
  MarkerBench b;
  // Ends given in either order are stored as start ≤ end.
  b.m.Set(500, 100, false);
  EXPECT_EQ(b.m.GetStart(), 100);
  EXPECT_EQ(b.m.GetEnd(), 500);
  struct Case {
    int32_t at;
    int32_t start, end;
  } cases[] = {{300, 100, 300}, {450, 100, 450}};
  for (const Case& c : cases) {
    b.m.Set(100, 500, false);
    // From the selection 100–500, extending to a point inside moves the end: 300 gives 100–300.
    b.m.ExtendTo(c.at, false, CSelectionMarker::DrawMode::Full);
    EXPECT_EQ(b.m.GetStart(), c.start) << c.at;
    EXPECT_EQ(b.m.GetEnd(), c.end) << c.at;
  }

  // Drawn whole, then grown by ten columns: only the strip changes.
  b.m.Set(100, 200, false);
  // 100–200 inclusive is 101 columns × 4 rows = 404 pixels.
  b.m.Draw(CSelectionMarker::DrawMode::Full);
  EXPECT_EQ(b.Inverted(), 101 * 4);
  b.m.Set(100, 210, false);
  // Incremental drawing inverts only the 10 new columns, giving 111 × 4.
  b.m.Draw(CSelectionMarker::DrawMode::Incremental);
  EXPECT_EQ(b.Inverted(), 111 * 4);
  // The same rectangle again inverts nothing.
  b.m.Draw(CSelectionMarker::DrawMode::Incremental);
  EXPECT_EQ(b.Inverted(), 111 * 4);
  // Drawn twice over, the picture is back.
  b.m.Draw(CSelectionMarker::DrawMode::Full);
  EXPECT_EQ(b.Inverted(), 0);

  // A selection left of the view draws nothing.
  b.viewStart = 300;
  b.m.Draw(CSelectionMarker::DrawMode::Full);
  EXPECT_EQ(b.Inverted(), 0);

  // Without the draw flag nothing is drawn, and the change still notifies.
  b.viewStart = 0;
  b.m.SetDrawFlag(false);
  const int before = b.notified;
  // BeginAt and DragTo each notify once, even with drawing off.
  b.m.BeginAt(50, true, CSelectionMarker::DrawMode::Full);
  b.m.DragTo(80, true, CSelectionMarker::DrawMode::Incremental);
  EXPECT_EQ(b.Inverted(), 0);
  EXPECT_EQ(b.notified, before + 2);
  EXPECT_EQ(b.m.GetEnd(), 80);
}

TEST_F(Engine, CutsPastesAndUndoesSampleBySample) {
  LoadRamp(1000);
  const std::vector<int16_t> ramp = MonoRamp(1000);
  ASSERT_TRUE(engine->SetView(100, 500, false));
  sink.words.clear();
  engine->SelectAll();
  // Cutting everything empties the document, collapses the selection to 0 and fires a single
  // DataChanged.
  ASSERT_TRUE(engine->CutToClipboard());
  EXPECT_TRUE(engine->Document().IsEmpty());
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  EXPECT_EQ(sink.Count("DataChanged"), 1);
  // Undo restores the samples, the selection 0–1000 and the view of 500 frames from 100.
  ASSERT_TRUE(engine->Undo());
  EXPECT_EQ(Now(), ramp);
  EXPECT_EQ(Sel(), std::make_pair(0, 1000));
  EXPECT_EQ(engine->GetViewStart(), 100);
  EXPECT_EQ(engine->GetViewLength(), 500);

  // A caret cuts nothing and records nothing.
  const int32_t undos = engine->Editor().Undo().UndoCount();
  engine->SetSelection(10, 0);
  EXPECT_FALSE(engine->Cut());
  EXPECT_EQ(engine->Editor().Undo().UndoCount(), undos);

  // The clipboard holds the whole ramp: paste at a caret, then at the end.
  engine->SetSelection(10, 0);
  // The whole 1000-frame ramp goes in at frame 10, and the selection then covers the pasted
  // frames, 10–1010.
  ASSERT_TRUE(engine->Paste());
  std::vector<int16_t> want = Slice(ramp, 0, 10);
  want.insert(want.end(), ramp.begin(), ramp.end());
  want.insert(want.end(), ramp.begin() + 10, ramp.end());
  EXPECT_EQ(Now(), want);
  EXPECT_EQ(Sel(), std::make_pair(10, 1010));
  // A caret past the end, 2000, appends the clipboard.
  engine->SetSelection(2000, 0);
  ASSERT_TRUE(engine->Paste());
  want.insert(want.end(), ramp.begin(), ramp.end());
  EXPECT_EQ(Now(), want);

  // A new edit empties redo.
  ASSERT_TRUE(engine->Undo());
  EXPECT_EQ(engine->Editor().Undo().RedoCount(), 1);
  engine->SetSelection(0, 5);
  ASSERT_TRUE(engine->Cut());
  EXPECT_EQ(engine->Editor().Undo().RedoCount(), 0);
  // -1 while an edit is newer than the last playback; Stop brings it back to 0.
  EXPECT_EQ(engine->DataChangedSinceLastPlayback(), -1);
  engine->Stop();
  EXPECT_EQ(engine->DataChangedSinceLastPlayback(), 0);

  // A stereo clipboard never enters a mono wave.
  ASSERT_TRUE(engine->Load(Write("st.wav", StereoTwin(100), 2)));
  engine->SelectAll();
  engine->Copy();
  LoadRamp(1000);
  engine->SetSelection(0, 0);
  EXPECT_FALSE(engine->Paste());
  EXPECT_EQ(Now(), ramp);
}

TEST_F(Engine, TrimsSilencesFadesAndNormalizes) {
  const std::vector<int16_t> ramp = MonoRamp(3000);
  LoadRamp(3000);
  // Trimming to the whole wave changes nothing and reports false; trimming to 0–999 keeps those
  // frames.
  engine->SetSelection(0, 3000);
  EXPECT_FALSE(engine->Trim());
  engine->SetSelection(0, 1000);
  ASSERT_TRUE(engine->Trim());
  EXPECT_EQ(Now(), Slice(ramp, 0, 1000));
  ASSERT_TRUE(engine->Undo());

  // 1000 zeros go in at 500, so the old frame 500 moves to 1500 and the selection covers the
  // silence.
  engine->SetSelection(500, 1000);
  ASSERT_TRUE(engine->InsertSilence());
  std::vector<int16_t> now = Now();
  ASSERT_EQ(now.size(), 4000u);
  EXPECT_EQ(Slice(now, 500, 1000), std::vector<int16_t>(1000, 0));
  EXPECT_EQ(now[1500], 500);
  EXPECT_EQ(Sel(), std::make_pair(500, 1500));
  ASSERT_TRUE(engine->Undo());

  // Frames 100–102 become zero; 99 and 103 keep their ramp values.
  engine->SetSelection(100, 3);
  ASSERT_TRUE(engine->SetSilence());
  EXPECT_EQ(Slice(Now(), 99, 5), (std::vector<int16_t>{99, 0, 0, 0, 103}));

  struct Fade {
    bool in;
    std::vector<int16_t> want;
  } fades[] = {{true, {0, 250, 500, 750}}, {false, {1000, 750, 500, 250}}};
  for (const Fade& f : fades) {
    ASSERT_TRUE(engine->Load(Write("flat.wav", std::vector<int16_t>(4, 1000))));
    engine->SelectAll();
    ASSERT_TRUE(f.in ? engine->FadeIn(0) : engine->FadeOut(0));
    EXPECT_EQ(Now(), f.want) << f.in;
  }

  // Peaks from every sample, whatever the last drawing left the builder:
  // the peaks lie in the partial blocks at the ends of the range.
  std::vector<int16_t> v(1000, 100);
  v[60] = -8000;
  v[940] = 4000;
  ASSERT_TRUE(engine->Load(Write("peaks.wav", v)));
  engine->Editor().Undo().Clear();
  engine->SetSelection(50, 900);
  engine->Peaks().SetSampleScan(false);
  // The peak -8000 is scaled to -32750, a factor of 4.09375, so 4000 becomes 16375 and 100 becomes
  // 409 (409.375 truncated). Frame 10 lies outside the selection and stays 100.
  ASSERT_TRUE(engine->Normalize(1.0f));
  now = Now();
  EXPECT_EQ(now[60], -32750);
  EXPECT_EQ(now[940], 16375);
  EXPECT_EQ(now[10], 100);
  EXPECT_EQ(now[50], 409);

  // The rendered file lives while undo holds it, and goes with Close.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("t_", 0) == 0) files.push_back(e.path().string());
  ASSERT_FALSE(files.empty());
  // The rendered file survives Undo while the history still refers to it; Close then removes it.
  ASSERT_TRUE(engine->Undo());
  for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  EXPECT_TRUE(engine->Close(true, true, true));
  EXPECT_TRUE(engine->Document().IsEmpty());
  for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;

  // Nothing to normalize in silence: no edit, no file left.
  ASSERT_TRUE(engine->Load(Write("zero.wav", std::vector<int16_t>(100, 0))));
  engine->SelectAll();
  // Silence has no peak to scale: Normalize reports false and leaves no "t_" file.
  EXPECT_FALSE(engine->Normalize(1.0f));
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_NE(e.path().filename().string().rfind("t_", 0), 0u) << e.path();
}

// Fakes of the drawing parts that write down what reaches them, in order.
struct DrawLog {
  std::vector<std::string> lines;
};
// Logs "column" once for each run of consecutive columns and paints each column white, so
// selection inversion has pixels to act on.
class LogPainter : public IWavePainter {
 public:
  explicit LogPainter(DrawLog& log) : m_log(&log) {}
  void Prepare(const PaintArea& a) override { m_target.Attach(a); }
  void SetSolidColour(uint32_t) override {}
  void SetColumnColourForZoom(double) override {}
  void Column(const WaveColumn& c) override {
    if (m_log->lines.empty() || m_log->lines.back() != "column") m_log->lines.push_back("column");
    m_target.FillColumn(c.x, c.top, c.bottom - c.top + 1, 0xFFFFFF);
  }
  void SetLanes(bool stereo) override { m_log->lines.push_back(stereo ? "stereo" : "mono"); }
  void PaintBackground(float phase) override {
    m_log->lines.push_back("background " + std::to_string(phase));
  }

 private:
  DrawLog* m_log;
  CPixelWindow m_target;
};
class LogDensity : public IDensityRenderer {
 public:
  explicit LogDensity(DrawLog& log) : m_log(&log) {}
  void Layout(const PaintArea& a) override {
    m_log->lines.push_back("density layout " + std::to_string(a.width));
  }
  void Draw(double v, int32_t n) override {
    m_log->lines.push_back("density " + std::to_string(int(v)) + " " + std::to_string(n));
  }

 private:
  DrawLog* m_log;
};
class LogTrail : public IPlayLineTrail {
 public:
  explicit LogTrail(DrawLog& log) : m_log(&log) {}
  void Attach(const PaintArea&) override {}
  void SetWidth(int32_t w) override { m_log->lines.push_back("width " + std::to_string(w)); }
  void SetColour(uint32_t c) override { m_log->lines.push_back("colour " + std::to_string(c)); }
  // An off-view x of -1 returns an empty rectangle; otherwise the trail covers x to x + 4 and y to
  // y + h - 1.
  PixelRect DrawAt(int32_t x, int32_t y, int32_t h) override {
    m_log->lines.push_back("trail " + std::to_string(x));
    return x < 0 ? PixelRect{} : PixelRect{x, y, x + 4, y + h - 1};
  }
  PixelRect Restore() override { return {}; }

 private:
  DrawLog* m_log;
};

TEST_F(Engine, PaintsBackgroundWaveAndSelectionAndMovesThePlayLine) {
  DrawLog log;
  CWaveEditorEngine::Parts parts;
  parts.painter = std::make_unique<LogPainter>(log);
  parts.density = std::make_unique<LogDensity>(log);
  parts.trails = [&log] { return std::make_unique<LogTrail>(log); };
  engine = std::make_unique<CWaveEditorEngine>(registry, std::move(parts));
  ASSERT_EQ(engine->Create({0, 0, 499, 99}, &window, 1, 0, 0), 1);
  engine->SetTemporaryNames(dir.Folder(), "t_", ".wav");
  ASSERT_TRUE(engine->Load(Write("st.wav", StereoTwin(1000), 2)));
  // The renderer is laid out at the surface width during Create. Loading a stereo wave then sets
  // two lanes, paints the background at phase 0 and draws the wave columns.
  EXPECT_EQ(log.lines[0], "density layout 500");
  ASSERT_GE(log.lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(log.lines.end() - 3, log.lines.end()),
            (std::vector<std::string>{"stereo", "background 0.000000", "column"}));

  // The selection is inverted over the painted wave.
  engine->SetSelection(500, 100);
  engine->ReDraw();
  CSurface* buffer = window.GetDoubleBuffer();
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->Row(0)[3 * 300 + 2], 0xFF);  // black under the selection
  // At row 0, pixel 300 lies inside the selection 500–600, which maps to pixels 250–300; pixel 100
  // lies outside it.
  EXPECT_EQ(buffer->Row(0)[3 * 100], 0);

  // The background scrolls with the view; density drawing replaces the wave.
  engine->SetBackgroundScroll(true);
  engine->SetDensityDrawing(true);
  log.lines.clear();
  ASSERT_TRUE(engine->SetView(200, 400, true));
  // With background scrolling on, the phase follows the view (0.875 here), and the density
  // renderer is given the view in place of columns.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"background 0.875000", "density 200 400"}));

  // Each tick draws the play line of every voice where it plays.
  ASSERT_TRUE(engine->SetView(0, 1000, false));
  engine->SetCorrectPlayLine(false);
  engine->SetPlayLineWidth(3);
  engine->SetSelection(0, 0);
  log.lines.clear();
  ASSERT_TRUE(engine->Play(false));
  // Starting playback sets the trail width and colour for the voice.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"width 3", "colour " + std::to_string(0xFF8000)}));
  std::vector<int16_t> out(2 * 600);
  engine->Stream(out.data(), 600);
  log.lines.clear();
  engine->Tick();
  // 600 frames streamed out of 1000 viewed on 500 pixels put the line at pixel 300.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"trail 300"}));
  // Past the end the line goes.
  engine->Stream(out.data(), 600);
  log.lines.clear();
  engine->Tick();
  // The second 600 frames pass the 1000-frame end, so the trail is drawn at -1.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"trail -1"}));
  engine->Stop();
  log.lines.clear();
  engine->Tick();
  EXPECT_TRUE(log.lines.empty() || log.lines[0].rfind("trail", 0) != 0);
}

TEST_F(Engine, APictureGivenToAnEmptyDisplayIsDrawnAtOnce) {
  CWaveEditorEngine::Parts parts;
  parts.painter = std::make_unique<CWavePainter>();
  engine = std::make_unique<CWaveEditorEngine>(registry, std::move(parts));
  ASSERT_EQ(engine->Create({0, 0, 499, 99}, &window, 1, 0, 0), 1);
  // No wave is loaded, so nothing else draws the display again.
  const std::string ground = dir / "ground.bmp";
  testsupport::WriteFile(ground, Bmp(50, 10, [](int32_t, int32_t) { return 0x102030u; }));
  ASSERT_TRUE(engine->SetBackgroundPicture(ground));
  CSurface* buffer = window.GetDoubleBuffer();
  ASSERT_TRUE(buffer);
  for (const auto& [x, y] : {std::pair{0, 0}, {250, 50}, {499, 99}}) {
    // The double buffer holds 3 bytes a pixel in blue, green, red order.
    const uint8_t* p = buffer->Row(y) + 3 * x;  // blue, green, red
    EXPECT_EQ((std::array<uint8_t, 3>{p[0], p[1], p[2]}),
              (std::array<uint8_t, 3>{0x30, 0x20, 0x10}))
        << x << "," << y;
  }
}

TEST(UndoHistory, KeepsItsDepthAndClearsRedo) {
  CUndoHistory h;
  h.SetDepth(51);
  CWaveDocument d;
  // With depth 51, 52 pushes keep 51 steps, and undo runs exactly 51 times.
  for (int i = 0; i < 52; ++i) h.Push(d);
  EXPECT_EQ(h.UndoCount(), 51);
  int steps = 0;
  while (h.Undo(d)) ++steps;
  EXPECT_EQ(steps, 51);
  // A push after undoing clears redo.
  h.Push(d);
  EXPECT_EQ(h.RedoCount(), 0);
}

TEST_F(Engine, NoEditPassesTheLargestLength) {
  LoadRamp(1000);
  CWaveDocument huge;
  // Inserting INT32_MAX - 500 frames into 1000 frames would total INT32_MAX + 500, so the edit is
  // refused and nothing is recorded.
  huge.Append({0, INT32_MAX - 500, 0, engine->Document().SegmentAt(0).source});
  EXPECT_FALSE(engine->Editor().Place(huge, 0, 0));
  EXPECT_EQ(engine->Document().Length(), 1000);
  EXPECT_EQ(engine->Editor().Undo().UndoCount(), 0);
  // Over a selection as long as the surplus it fits.
  EXPECT_TRUE(engine->Editor().Place(huge, 0, 500));
  EXPECT_EQ(engine->Document().Length(), INT32_MAX);
}

TEST_F(Engine, LoadsAsOneUndoStepAndAFailedLoadChangesNothing) {
  LoadRamp(100);
  engine->Editor().Undo().Clear();
  ASSERT_TRUE(engine->Load(Write("b.wav", MonoRamp(50))));
  EXPECT_EQ(engine->Editor().Undo().UndoCount(), 1);
  // A missing file and a malformed one both fail without adding an undo step or touching the
  // loaded wave.
  EXPECT_FALSE(engine->Load(dir / "missing.wav"));
  testsupport::WriteFile(dir / "bad.wav", "RIFF not a wave");
  EXPECT_FALSE(engine->Load(dir / "bad.wav"));
  EXPECT_EQ(engine->Editor().Undo().UndoCount(), 1);
  EXPECT_EQ(Now(), MonoRamp(50));
  ASSERT_TRUE(engine->Undo());
  EXPECT_EQ(Now(), MonoRamp(100));
}

// Runs f in a child process; its exit code (-1 when it died).
template <class F>
int InChild(F f) {
  // The child runs f and leaves through _exit, skipping the parent's exit handlers; limits and
  // engine changes made in the child never reach the parent. A child killed by a signal gives -1.
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Engine, SavesLoseNothing) {
  LoadRamp(20000);
  const std::string target = dir / "out.wav";
  const std::string old = Wav(MonoRamp(10));
  testsupport::WriteFile(target, old);

  // A file-size limit below the wave: the save fails, the old file stays.
  const int limited = InChild([&] {
    // SIGXFSZ is ignored so that a write over the 1000-byte limit fails with an error rather than
    // killing the child; 20000 frames need 40000 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    return engine->SaveWave(target) ? 1 : 0;
  });
  EXPECT_EQ(limited, 0);
  // The old content is intact because the save writes a temporary file beside the target.
  EXPECT_EQ(testsupport::ReadFile(target), old);

  // A processed edit that cannot write its file changes nothing and leaves
  // no file behind.
  engine->SelectAll();
  const std::vector<int16_t> before = Now();
  const int faded = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = engine->FadeIn(0) || engine->Normalize(1.0f);
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path(), error))
      if (e.path().filename().string().rfind("t_", 0) == 0) return 2;
    return ok || Now() != before ? 1 : 0;
  });
  EXPECT_EQ(faded, 0);

  // A folder that cannot be written.
  const std::string locked = dir / "locked";
  std::filesystem::create_directory(locked);
  testsupport::WriteFile(locked + "/out.wav", old);
  chmod(locked.c_str(), 0555);
  // Runs only when the folder really refuses new files and the process is not root, which would
  // bypass the permission.
  if (access((locked + "/x").c_str(), F_OK) != 0 && geteuid() != 0) {
    EXPECT_FALSE(engine->SaveWave(locked + "/out.wav"));
    EXPECT_EQ(testsupport::ReadFile(locked + "/out.wav"), old);
  }
  // Made writable again so the temporary folder can be removed.
  chmod(locked.c_str(), 0755);
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();

  // Saved over the loaded file itself: the edit is written and the wave
  // (still the old file's mapping) plays on.
  const std::string self = Write("self.wav", MonoRamp(1000));
  ASSERT_TRUE(engine->Load(self));
  engine->SetSelection(0, 500);
  ASSERT_TRUE(engine->Cut());
  ASSERT_TRUE(engine->SaveWave(self));
  EXPECT_EQ(testsupport::ReadFile(self), Wav(Slice(MonoRamp(1000), 500, 500)));
  engine->SetSelection(0, 0);
  ASSERT_TRUE(engine->Play(false));
  std::vector<int16_t> out(8);
  // After the save, playback from the caret 0 still yields the edited wave: frames 500–503, each
  // in both channels.
  ASSERT_EQ(engine->Stream(out.data(), 4), 1);
  EXPECT_EQ(out, (std::vector<int16_t>{500, 500, 501, 501, 502, 502, 503, 503}));
  // Loading the saved file again gives what was saved, not the wave held
  // before under that name.
  ASSERT_TRUE(engine->Load(self));
  EXPECT_EQ(Now(), Slice(MonoRamp(1000), 500, 500));

  // A slow rate stays slow, in saves and in rendered edits.
  ASSERT_TRUE(engine->Load(Write("slow.wav", MonoRamp(100), 1, 22050)));
  engine->SetSelection(0, 50);
  ASSERT_TRUE(engine->FadeIn(0));
  const std::string slow = dir / "slow-out.wav";
  ASSERT_TRUE(engine->SaveWave(slow));
  const std::string bytes = testsupport::ReadFile(slow);
  ASSERT_GE(bytes.size(), 44u);
  // Bytes 24–27 of the RIFF header hold the sample rate.
  EXPECT_EQ(bytes.substr(24, 4), U32(22050));
  EXPECT_EQ(engine->Document().GetRate(), 22050u);
  ASSERT_TRUE(engine->SaveSelection(dir / "part.wav"));
  // The 50 selected mono frames take 100 bytes after the 44-byte header.
  EXPECT_EQ(testsupport::ReadFile(dir / "part.wav").size(), 44u + 100u);
}

uint32_t g_now = 1000;
uint32_t FakeClock() { return g_now; }

TEST_F(Engine, StreamsVoicesToTheHost) {
  LoadRamp(1000);
  std::vector<int16_t> out(2 * 10000);
  engine->SetSelection(0, 0);
  ASSERT_TRUE(engine->Play(false));
  // A mono ramp comes out as stereo pairs, each value in both channels.
  ASSERT_EQ(engine->Stream(out.data(), 3), 1);
  EXPECT_EQ(Slice(out, 0, 6), (std::vector<int16_t>{0, 0, 1, 1, 2, 2}));
  // A null buffer or a negative count returns 0.
  EXPECT_EQ(engine->Stream(nullptr, 3), 0);
  EXPECT_EQ(engine->Stream(out.data(), -1), 0);

  struct Case {
    bool loop;
    std::vector<int16_t> want;  // left channel of 150 frames
  } cases[] = {{false, {}}, {true, {}}};
  for (int32_t k = 0; k < 150; ++k) {
    // Without looping, the selection 100–199 plays once and then gives zeros; with looping it
    // restarts at 100 every 100 frames.
    cases[0].want.push_back(static_cast<int16_t>(k < 100 ? 100 + k : 0));
    cases[1].want.push_back(static_cast<int16_t>(100 + k % 100));
  }
  for (const Case& c : cases) {
    engine->SetSelection(100, 100);
    engine->SetLoopMode(c.loop);
    ASSERT_TRUE(engine->Play(false));
    ASSERT_EQ(engine->Stream(out.data(), 150), 1);
    std::vector<int16_t> left;
    for (int32_t k = 0; k < 150; ++k) left.push_back(out[2 * static_cast<size_t>(k)]);
    EXPECT_EQ(left, c.want) << c.loop;
  }
  engine->SetLoopMode(false);

  // Two full-scale voices saturate.
  ASSERT_TRUE(engine->Load(Write("loud.wav", {32767, -32768, 20000})));
  engine->SetSelection(0, 0);
  ASSERT_TRUE(engine->Play(false));
  ASSERT_TRUE(engine->Play(true));
  ASSERT_EQ(engine->Stream(out.data(), 3), 1);
  // The voices add and clamp: 32767 + 32767 gives 32767, two -32768 give -32768, and 20000 + 20000
  // = 40000 gives 32767.
  EXPECT_EQ(Slice(out, 0, 6), (std::vector<int16_t>{32767, 32767, -32768, -32768, 32767, 32767}));

  // Two voices and one pull past the mix buffer.
  LoadRamp(12000);
  engine->SetSelection(0, 0);
  ASSERT_TRUE(engine->Play(false));
  engine->SetSelection(1000, 0);
  ASSERT_TRUE(engine->Play(true));
  ASSERT_EQ(engine->Stream(out.data(), 10000), 1);
  bool right = true;
  for (int32_t k = 0; k < 10000; ++k) {
    // Voice one is at frame k, voice two at 1000 + k; their sum is clamped to 32767.
    const int32_t want = std::min(32767, k + (1000 + k < 12000 ? 1000 + k : 0));
    right = right && out[2 * static_cast<size_t>(k)] == want &&
            out[2 * static_cast<size_t>(k) + 1] == want;
  }
  EXPECT_TRUE(right);

  // Into nowhere: the voice moves on by the frames asked for.
  engine->SetSelection(0, 0);
  ASSERT_TRUE(engine->Play(false));
  // The voice advances 5000 frames without output, so the next frame starts at 5000.
  engine->StreamToNowhere(5000);
  ASSERT_EQ(engine->Stream(out.data(), 1), 1);
  EXPECT_EQ(out[0], 5000);

  // The play line runs on with the clock between pulls, then snaps back.
  const zvac::ClockSource before = zvac::SetClockOverride(&FakeClock);
  engine->SetCorrectPlayLine(true);
  ASSERT_TRUE(engine->Play(false));
  CPlayVoice* voice = engine->Player().Voice(engine->Voices().back());
  engine->Stream(out.data(), 100);
  EXPECT_EQ(voice->QueryPosition(), 100);
  g_now += 100;
  // 100 clock units move the estimate by 4410 frames, that is 44100 × 100 / 1000.
  EXPECT_EQ(voice->QueryPosition(), 100 + 4410);
  engine->Stream(out.data(), 100);
  // The next pull snaps the position back to the 200 frames actually streamed, and Seek keeps it
  // there.
  EXPECT_EQ(voice->QueryPosition(), 200);
  engine->Seek();
  EXPECT_EQ(voice->QueryPosition(), 200);
  zvac::SetClockOverride(before);
}

// What a host does: pulls "Stream" on its own thread into the real-time
// queue that the sound device drains.
class QueueDrain : public platform::SoundPullCallback {
 public:
  static constexpr unsigned kFrames = 512;
  using Block = std::array<int16_t, 2 * kFrames>;
  // Runs on the device's pull. A missing block plays as silence, and only popped blocks are
  // recorded in heard.
  void PullFrames(int16_t* out, unsigned frames) noexcept override {
    std::optional<Block> b = queue.TryPop();
    for (unsigned i = 0; i < 2 * frames; ++i) out[i] = b ? (*b)[i] : 0;
    if (b) heard.insert(heard.end(), b->begin(), b->begin() + 2 * frames);
  }
  zvac::SpscQueue<Block> queue{8};
  std::vector<int16_t> heard;
};

TEST_F(Engine, AHostLoopFeedsTheSoundDevice) {
  const int32_t n = 3000;
  LoadRamp(n);
  QueueDrain drain;
  platform::SoundOutputFormat format;
  format.framesPerPull = QueueDrain::kFrames;
  std::unique_ptr<platform::SoundOutputStream> stream =
      platform::OpenNullSoundOutput(format, drain, platform::NullClock::Manual);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(stream->Start());
  engine->SetSelection(0, n);
  ASSERT_TRUE(engine->Play(false));
  // 3000 frames in 512-frame blocks take 6 rounds, 3072 frames; each block is pushed and then
  // pulled once by the manual clock.
  for (int32_t done = 0; done < n; done += QueueDrain::kFrames) {
    QueueDrain::Block block{};
    ASSERT_EQ(engine->Stream(block.data(), QueueDrain::kFrames), 1);
    ASSERT_TRUE(drain.queue.TryPush(block));
    ASSERT_EQ(stream->PullNow(1), 1u);
  }
  stream->Stop();
  std::vector<int16_t> want;
  for (int16_t v : MonoRamp(n)) want.insert(want.end(), {v, v});
  ASSERT_GE(drain.heard.size(), want.size());
  EXPECT_EQ(Slice(drain.heard, 0, want.size()), want);
  // The 72 frames after the wave's end come out as zeros.
  for (size_t i = want.size(); i < drain.heard.size(); ++i) EXPECT_EQ(drain.heard[i], 0);
}

TEST_F(Engine, KeysEditOnlyWithTheirExactModifierWord) {
  // (modifier word, key, result, frames left of 1000 after cutting 100)
  struct Case {
    int32_t modifiers, key, result, length;
  };
  // Ctrl+X cuts only with Ctrl alone; CapsLock or Shift added blocks it. Delete cuts alone or with
  // CapsLock+Ctrl, but not with Ctrl alone.
  for (const Case& c :
       std::vector<Case>{{kModCtrl, 'X', 1, 900},
                         {kModCtrl | kModCapsLock, 'X', 0, 1000},
                         {kModCtrl | kModShift, 'X', 0, 1000},
                         {kModCtrl, CWaveEditorEngine::kDeleteKey, 0, 1000},
                         {0, CWaveEditorEngine::kDeleteKey, 1, 900},
                         {kModCapsLock | kModCtrl, CWaveEditorEngine::kDeleteKey, 1, 900},
                         {0, 'X', 0, 1000}}) {
    LoadRamp(1000);
    engine->SetSelection(100, 100);
    EXPECT_EQ(engine->KeyDown(c.modifiers, c.key, 0), c.result) << c.modifiers << " " << c.key;
    EXPECT_EQ(engine->GetLengthSamples(), c.length) << c.modifiers << " " << c.key;
  }
  engine->SetSelection(100, 100);
  // With the keyboard off, even a plain Delete returns 0 and cuts nothing.
  engine->SetKeyboard(false);
  EXPECT_EQ(engine->KeyDown(0, CWaveEditorEngine::kDeleteKey, 0), 0);
  EXPECT_EQ(engine->GetLengthSamples(), 1000);
}

}  // namespace
}  // namespace waveeditor
