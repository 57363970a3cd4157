// The scratch element and its surface on recording calls: the colour and the
// sample from the definition, the Faden dragged with its wrap and pointer
// jump, renders and live steps with their positions, the volume and the
// working copy; then once through the real outside libraries.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "elements/pictures/RQScratchModul.h"
#include "elements/pictures/ScratchSurface.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "window/Window.h"

namespace korvan::test {
namespace {

namespace gfx = platform::gfx;
using Log = std::vector<std::string>;

std::string N(int32_t v) { return std::to_string(v); }

// Writes the calls that matter as text; the memory picture is a real memory
// canvas of one colour, so that what the surface shows can be seen.
class RecordingCalls final : public ScratchCalls {
 public:
  ~RecordingCalls() override { DeleteBitmap(); }
  int32_t CreateBitmap(int32_t w, int32_t h) override {
    calls.push_back("CreateBitmap(" + N(w) + "," + N(h) + ")");
    DeleteBitmap();
    if (w > 0 && h > 0)
      picture = gfx::addMemoryCanvas(std::make_unique<gfx::Canvas>(w, h, gfx::rgb(10, 200, 30)));
    return picture;
  }
  void DeleteBitmap() override {
    if (picture != 0) gfx::deleteMemoryCanvas(picture);
    picture = 0;
  }
  void RGB(int32_t r, int32_t g, int32_t b) override {
    calls.push_back("RGB(" + N(r) + "," + N(g) + "," + N(b) + ")");
  }
  void LoadWave(const std::string& path) override { calls.push_back("LoadWave(" + path + ")"); }
  void DrawWave() override {}
  void DeleteWave() override {}
  void DrawLine(int32_t x, int32_t) override { lines.push_back(x); }
  void GetLineUpdate(int32_t&, int32_t&, int32_t&, int32_t&) override {}
  void StartFlow(const std::string&) override {}
  void DrawFlow(int32_t, int32_t, int32_t, int32_t) override {}
  void GetFlowUpdate(int32_t&, int32_t&, int32_t&, int32_t&) override {}
  void StopFlow() override {}
  void StartAbsoluteCursor(int32_t l, int32_t t, int32_t r, int32_t b, int32_t f) override {
    calls.push_back("Cursor(" + N(l) + "," + N(t) + "," + N(r) + "," + N(b) + "," + N(f) + ")");
  }
  int32_t GetAbsoluteCursorX() override {
    if (readings.empty()) return 0;
    const int32_t x = readings.front();
    readings.pop_front();
    return x;
  }
  void StopAbsoluteCursor() override { calls.push_back("StopCursor"); }
  int32_t StartRecord(const std::string& path) override {
    calls.push_back("StartRecord(" + path + ")");
    return 7;
  }
  int32_t StopRecord() override { return 9; }
  void SaveAudioStreamWithVolume(const std::string& wave, const std::string& target,
                                 const std::string& flow, int32_t start, int32_t factor,
                                 int32_t attenuation) override {
    calls.push_back("Save(" + wave + "," + target + "," + flow + "," + N(start) + "," + N(factor) +
                    "," + N(attenuation) + ")");
  }
  void Sinit(const std::string& wave, int32_t start, int32_t factor, int32_t volume) override {
    calls.push_back("Sinit(" + wave + "," + N(start) + "," + N(factor) + "," + N(volume) + ")");
  }
  void Supdate(int32_t reading) override { calls.push_back("Supdate(" + N(reading) + ")"); }
  void Sclose() override { calls.push_back("Sclose"); }
  int32_t AWaveDauer(const std::string&) override { return waveBytes; }
  void SetCursorPos(int32_t x, int32_t y) override {
    calls.push_back("SetCursorPos(" + N(x) + "," + N(y) + ")");
  }
  bool LeftButtonDown() override { return leftDown; }

  Log Take() { return std::exchange(calls, {}); }
  Log calls;
  std::vector<int32_t> lines;
  std::deque<int32_t> readings;
  int32_t picture = 0;
  int32_t waveBytes = 176400;  // 1000 ms
  bool leftDown = true;
};

class ScratchElement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::gfx::ensureGuiApplication());
    bridge.appPath = "C:\\App\\";
  }
  // "SC_SCRATCH" at (10, 20), width x 40.
  RQScratchModul& Make(int32_t width = 100,
                       const std::vector<std::pair<std::string, std::string>>& specials = {},
                       const std::string& persistent = "", ScratchCalls* lent = nullptr) {
    RQTransferbutton d;
    d.Buttonsubtyp = "SCRATCHWINDOW";
    d.buttonname = "SC_SCRATCH";
    d.left = 10, d.top = 20, d.width = width, d.height = 40;
    d.Persistent = persistent;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    element.reset();
    calls.calls.clear();
    element = std::make_unique<RQScratchModul>(lent != nullptr ? lent : &calls);
    element->CreateElement(d, nullptr, &persistence, nullptr, &bridge);
    return *element;
  }
  zv_Scratch& S() { return *element->Surface(); }

  RecordingCalls calls;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  std::unique_ptr<RQScratchModul> element;
};

TEST_F(ScratchElement, TheDefinitionGivesColourFadenAndSample) {
  // Colour: the digits of "&HBBGGRR" as red, green, blue; none is black.
  Make(100, {{"FORECOLOR", "&H0080FF"}});
  EXPECT_EQ(calls.calls, (Log{"RGB(255,128,0)", "CreateBitmap(100,40)", "Sclose"}));
  EXPECT_EQ(S().window()->geometry(), gfx::Rect::sized(10, 20, 100, 40));
  EXPECT_EQ(S().window()->presentedPixel(5, 5), gfx::rgb(10, 200, 30));
  EXPECT_EQ(Make().ForeColour(), "");
  EXPECT_EQ(calls.calls.front(), "RGB(0,0,0)");
  // The Faden in the middle, an exact half to the even number.
  for (const auto& [width, faden] :
       std::vector<std::pair<int32_t, int32_t>>{{101, 50}, {103, 52}, {100, 50}, {0, 0}})
    EXPECT_EQ(Make(width).GetFadenPosition(), faden) << width;

  // The first "SamplePath" special, behind the application folder, is loaded.
  RQScratchModul& s = Make(100, {{"SamplePath", "Samples\\a.wav"}, {"SAMPLEPATH", "b.wav"}});
  EXPECT_EQ(s.Samplepath(), "C:\\App\\Samples\\a.wav");
  EXPECT_EQ(calls.calls[3], "Sclose");
  EXPECT_EQ(calls.calls[6], "LoadWave(C:\\App\\Samples\\a.wav)");
  EXPECT_EQ(S().Length(), 1000);
  // A persistent element with nothing stored loads nothing; a stored value
  // wins over the special.
  EXPECT_EQ(Make(100, {{"SamplePath", "a.wav"}}, "Mix").Samplepath(), "");
  for (const std::string& call : calls.calls)
    EXPECT_EQ(call.rfind("LoadWave", 0), std::string::npos);
  persistence.SetPersistantValue(RQPersistanceMaster2::CPersistenz("Mix"), "SC_SCRATCH", "/s.wav");
  EXPECT_EQ(Make(100, {{"SamplePath", "a.wav"}}, "Mix").Samplepath(), "/s.wav");
}

TEST_F(ScratchElement, DraggingWrapsTheFadenAndMovesThePointerWithIt) {
  Make(100);
  const gfx::Rect screen = S().window()->screenRect();
  S().Form_MouseDown(1, 0, 10.4f, 5);
  EXPECT_TRUE(S().Dragging());
  EXPECT_EQ(calls.lines.back(), 10);
  calls.Take();
  const struct {
    float x;
    int32_t faden;
    bool jumps;
  } moves[] = {{-5, 95, true}, {250, 50, true}, {100, 100, false}, {0, 0, false}};
  for (const auto& m : moves) {
    S().Form_MouseMove(1, 0, m.x, 7);
    EXPECT_EQ(S().GetScratchFadenPos(), m.faden) << m.x;
    EXPECT_EQ(calls.lines.back(), m.faden) << m.x;  // drawn at once
    const Log jump = {"SetCursorPos(" + N(screen.left + m.faden) + "," + N(screen.top + 7) + ")"};
    EXPECT_EQ(calls.Take(), m.jumps ? jump : Log{}) << m.x;
  }
  // A move after the button went up outside only ends the drag.
  calls.leftDown = false;
  S().Form_MouseMove(1, 0, 60, 7);
  EXPECT_FALSE(S().Dragging());
  EXPECT_EQ(S().GetScratchFadenPos(), 0);
  S().Form_MouseMove(1, 0, 70, 7);
  EXPECT_EQ(S().GetScratchFadenPos(), 0);
  // A release wraps too.
  S().Form_MouseUp(1, 0, -10, 7);
  EXPECT_EQ(S().GetScratchFadenPos(), 90);
  EXPECT_FALSE(S().Dragging());
  // On an element without width the Faden stays where the mouse put it.
  Make(0);
  S().Form_MouseUp(1, 0, 12, 7);
  EXPECT_EQ(S().GetScratchFadenPos(), 12);
}

TEST_F(ScratchElement, RendersAndLiveStepsStartAtTheFadenRoundedDownToEight) {
  RQScratchModul& s = Make(100);
  s.InitScratch("w.wav", "save.wav", "f.flow", "", 30, 1000);
  EXPECT_EQ(S().Length(), 1000);
  for (const auto& [volume, stored, attenuation] :
       std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 0, 1000},
                                                          {16384, 16384, 500},
                                                          {32767, 32767, 0},
                                                          {40000, 32767, 0},
                                                          {-3, 0, 1000}}) {
    s.SetScratchVolume(volume);
    EXPECT_EQ(S().Volume(), stored);
    calls.Take();
    s.SaveScratchFile("out.wav");
    EXPECT_EQ(calls.Take(), Log{"Save(w.wav,out.wav,f.flow,296,1000," + N(attenuation) + ")"});
  }
  // Live: start position 26460 down to 26456, fraction 0.3; one step per
  // control, the Faden from the reading, the answer against the start.
  s.SetScratchVolume(100);
  calls.readings = {0, 500, -500, 800};
  EXPECT_TRUE(s.LiveScratchStart(1, 2, 3, 4));
  EXPECT_EQ(calls.Take(), (Log{"Sclose", "LoadWave(w.wav)", "Sinit(w.wav,26456,1000,100)",
                               "Cursor(1,3,2,4,1000)"}));
  EXPECT_DOUBLE_EQ(S().StartFraction(), 0.3);
  for (const auto& [reading, faden] :
       std::vector<std::pair<int32_t, int32_t>>{{500, 80}, {-500, 80}, {800, 10}}) {
    EXPECT_EQ(s.DoLiveScratchControl(), reading);
    EXPECT_EQ(s.GetFadenPosition(), faden);
  }
  EXPECT_EQ(calls.Take(), (Log{"Supdate(500)", "Supdate(-500)", "Supdate(800)"}));
  // The answer is measured from the reading at the live start.
  calls.readings = {7, 10};
  s.LiveScratchStart(1, 2, 3, 4);
  EXPECT_EQ(s.LiveStartReading(), 7);
  EXPECT_EQ(s.DoLiveScratchControl(), 3);
  calls.Take();
  EXPECT_FALSE(s.LiveScratchStop());
  EXPECT_EQ(calls.Take(), (Log{"Sclose", "StopCursor"}));

  // Without a flow factor the Faden keeps its place.
  s.SetFadenPosition(30);
  s.SetFlowFaktor(0);
  s.LiveScratchStart(0, 0, 0, 0);
  calls.readings = {500};
  s.DoLiveScratchControl();
  EXPECT_EQ(s.GetFadenPosition(), 30);
  // Nor does a wave of no length move it.
  calls.waveBytes = 0;
  s.InitScratch("w.wav", "", "", "", 30, 1000);
  s.LiveScratchStart(0, 0, 0, 0);
  calls.readings = {500};
  s.DoLiveScratchControl();
  EXPECT_EQ(s.GetFadenPosition(), 30);

  // A wave of an hour starts where its Faden is, far beyond 2^28 values.
  calls.waveBytes = 635040000;
  s.InitScratch("long.wav", "", "", "", 90, 1000);
  calls.Take();
  s.LiveScratchStart(0, 0, 0, 0);
  EXPECT_EQ(calls.calls[2], "Sinit(long.wav,285768000,1000,100)");
  s.SaveScratchFile("out.wav");
  EXPECT_EQ(calls.calls.back(), "Save(long.wav,out.wav,,3240000,1000,997)");
}

TEST_F(ScratchElement, RecordingAndSettersGoToTheSurface) {
  RQScratchModul& s = Make(100);
  EXPECT_EQ(s.Scratch_StartRecord("take.flow"), 7);
  EXPECT_EQ(s.Scratch_StopRecord(), 9);
  s.InitScratch("w.wav", "save.wav", "f.flow", "", 44, 250);
  EXPECT_EQ(S().WaveFile(), "w.wav");
  EXPECT_EQ(S().SaveFile(), "save.wav");
  EXPECT_EQ(S().FlowFile(), "f.flow");
  EXPECT_EQ(S().FlowFactor(), 250);
  EXPECT_EQ(s.GetFadenPosition(), 44);
  // A sample path that is empty keeps the wave.
  s.LoadSample("");
  EXPECT_EQ(S().WaveFile(), "w.wav");
  // The surface's own load refuses a missing file.
  EXPECT_EQ(S().LoadSample("/no/such.wav"), -1);
  EXPECT_EQ(S().WaveFile(), "w.wav");
}

TEST_F(ScratchElement, TheWorkingCopyIsDeletedOnlyWhenTheSurfaceMadeIt) {
  testsupport::TempDir dir("scratchcopy");
  testsupport::WriteFile(dir / "wave.wav", "RIFF");
  testsupport::WriteFile(dir / "mine.wav", "the user's");
  RQScratchModul& s = Make(100);
  // No wave yet: the user's file named as working copy is not touched later.
  s.SetTempFile(dir / "mine.wav");
  s.SetWaveFile(dir / "wave.wav");
  s.SetTempFile(dir / "copy1.wav");
  EXPECT_EQ(testsupport::ReadFile(dir / "mine.wav"), "the user's");
  EXPECT_EQ(testsupport::ReadFile(dir / "copy1.wav"), "RIFF");
  // The copy it made goes when the next one is named.
  s.SetTempFile(dir / "copy2.wav");
  EXPECT_FALSE(std::filesystem::exists(dir / "copy1.wav"));
  EXPECT_TRUE(std::filesystem::exists(dir / "copy2.wav"));
  EXPECT_EQ(S().TempFile(), dir / "copy2.wav");
}

TEST_F(ScratchElement, PaintPlacesTheSurfaceAndUnloadEndsIt) {
  RQScratchModul& s = Make(100);
  gfx::Surface scene{400, 200};
  platform::win::Window sceneWindow(scene);
  s.SetLeinwand(&scene);
  s.Paint();
  EXPECT_EQ(S().window()->parent(), scene.handle());
  EXPECT_TRUE(S().Visible());
  EXPECT_TRUE(s.MausDownCheck(50, 30, 1, 0));
  EXPECT_FALSE(s.MausDownCheck(10, 30, 1, 0));  // on the border
  calls.Take();
  s.UnloadAll();
  EXPECT_EQ(calls.Take(), (Log{"Sclose", "Sclose", "Sclose"}));
  EXPECT_EQ(calls.picture, 0);
  EXPECT_EQ(s.Surface(), nullptr);
  EXPECT_EQ(s.SaveScratchFile("x.wav"), 0);  // nothing left to call
}

// Through the outside libraries: the wave and the Faden reach the window.
TEST_F(ScratchElement, TheLibrariesDrawTheWaveAndTheDraggedFaden) {
  testsupport::TempDir dir("scratchreal");
  std::vector<int16_t> loud(2 * 44100, 20000);
  testsupport::WriteFile(dir / "Loud.wav", testsupport::WaveBytes(loud, 2));
  bridge.appPath = dir.Folder();
  element.reset();
  RQTransferbutton d;
  d.Buttonsubtyp = "SCRATCHWINDOW";
  d.buttonname = "SC_SCRATCH";
  d.left = 0, d.top = 0, d.width = 120, d.height = 60;
  d.AddSpecial("FORECOLOR", "&H0000FF");
  d.AddSpecial("SamplePath", "LOUD.WAV");
  element = std::make_unique<RQScratchModul>();
  element->CreateElement(d, nullptr, nullptr, nullptr, &bridge);
  EXPECT_EQ(S().Length(), 1000);
  platform::win::Window* w = S().window();
  const gfx::Colour red = gfx::rgb(255, 0, 0);
  EXPECT_EQ(w->presentedPixel(10, 25), red);  // the wave reaches up from row 30
  EXPECT_NE(w->presentedPixel(10, 5), red);
  const gfx::Colour faden = w->presentedPixel(60, 2);
  EXPECT_NE(faden, w->presentedPixel(59, 2));
  S().Form_MouseDown(1, 0, 20, 5);
  S().Form_MouseUp(1, 0, 20, 5);
  EXPECT_EQ(w->presentedPixel(20, 2), faden);
  EXPECT_NE(w->presentedPixel(60, 2), faden);
  element->UnloadAll();
}

}  // namespace
}  // namespace korvan::test
