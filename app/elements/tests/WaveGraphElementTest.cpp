// The waveform picture element with the real drawing library: which routine
// draws (colour mode and its colours), the contrast, the later special
// winning, the sample path, the press state and the rollover on a driven
// clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PictureSupport.h"
#include "elements/RQWaveGraph.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Canvas.h"
#include "testsupport/FakeSkinEngine.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "zvac/ZvClock.h"

namespace korvan::test {
namespace {

using Specials = std::vector<std::pair<std::string, std::string>>;

// The element's clock while the override is installed; tests set and advance it directly, so every
// elapsed time in the rollover cases is exactly what they add.
uint32_t g_graphClock = 0;
uint32_t GraphClock() { return g_graphClock; }

class WaveGraphElement : public ::testing::Test {
 protected:
  // Writes half a second of a 441 Hz sine (22050 samples at 44100 Hz, 100 samples a cycle) into
  // the temporary folder. It points the bridge's application path there so relative sample names
  // resolve against it, and swaps in the driven clock.
  WaveGraphElement() {
    std::vector<int16_t> sine(22050);
    for (size_t i = 0; i < sine.size(); ++i)
      sine[i] = int16_t(std::lround(16000 * std::sin(2 * M_PI * 441 * double(i) / 44100)));
    testsupport::WriteFile(dir / "Waves/sine.wav", testsupport::WaveBytes(sine));
    bridge.appPath = dir.Folder();
    bridge.SetAppMaster(&engine);
    // The previous source is kept so the destructor can put it back; otherwise other tests would
    // read this frozen clock.
    previousClock = zvac::SetClockOverride(&GraphClock);
  }
  ~WaveGraphElement() override { zvac::SetClockOverride(previousClock); }

  // "WG_WAVE" at (10, 10), 200 x 50, its Passive picture a grey canvas.
  RQWaveGraph& Make(const Specials& specials, const std::string& subtyp = "WAVEGRAPH",
                    const std::string& persistent = "") {
    // Every call replaces both the picture list and the element, so a reference returned by an
    // earlier call must not be used after the next one.
    pictures = std::make_unique<Pictures>();
    // The grey fill is what the corner and the middle still show when no routine redraws the
    // picture.
    pictures->Add("WavePicture", 200, 50, {0x404040});
    RQTransferbutton d;
    d.Buttonsubtyp = subtyp;
    d.buttonname = "WG_WAVE";
    d.left = 10, d.top = 10, d.width = 200, d.height = 50;
    d.Passive = "WavePicture";
    // This group name is what ResetRadioGroup is matched against in the push test.
    d.RadioGroup = "Group";
    d.Persistent = persistent;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    element = std::make_unique<RQWaveGraph>();
    element->CreateElement(d, &pictures->list, &persistence, nullptr, &bridge);
    return *element;
  }
  // Reads pixels from the memory canvas behind the Passive picture's drawing handle, the one the
  // draw routines paint into.
  const platform::gfx::Canvas& Drawing() {
    return *platform::gfx::memoryCanvas(element->Picture(PictureSlot::Passive)->memdc);
  }

  testsupport::TempDir dir{"wavegraph"};
  testsupport::FakeSkinEngine engine;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  std::unique_ptr<Pictures> pictures;
  std::unique_ptr<RQWaveGraph> element;
  zvac::ClockSource previousClock = nullptr;
};

TEST_F(WaveGraphElement, ColourModeWithAllThreeColoursDrawsInThemElseThePlainRoutine) {
  const Specials colours = {{"FORECOLOR", "&H0000FF"},
                            {"ZEROCOLOR", "&H00FF00"},
                            {"BACKCOLOR", "&HFF0000"},
                            {"SAMPLEPATH", "Waves/sine.wav"}};
  struct Case {
    const char* name;
    Specials specials;
    // What the corner and the middle row show (colour numbers, red lowest).
    platform::gfx::Colour back, zero;
  };
  const platform::gfx::Colour grey = 0x404040;
  // Puts the extra specials in front of the colours, so COLORSET comes first and the three colours
  // and the path follow.
  const auto with = [&](Specials extra) {
    Specials s = colours;
    s.insert(s.begin(), extra.begin(), extra.end());
    return s;
  };
  Specials noZero = with({{"COLORSET", "TRUE"}});
  // After the prepend, entry 2 is ZEROCOLOR, so this copy has colour mode on but only two colours.
  noZero.erase(noZero.begin() + 2);
  for (const Case& c : {
           // Only "TRUE" (in any case, as the next test's "true" shows) together with all three
           // colours selects the colour routine. With a colour missing, nothing redraws and the
           // grey stays. Any other value, "yes" included, or no COLORSET gives the plain routine's
           // black background and 0x808080 zero line.
           Case{"colour set", with({{"COLORSET", "TRUE"}}), 0xFF0000, 0x00FF00},
           Case{"one colour missing", noZero, grey, grey},
           Case{"false", with({{"COLORSET", "false"}}), 0x000000, 0x808080},
           Case{"yes", with({{"COLORSET", "yes"}}), 0x000000, 0x808080},
           Case{"absent", colours, 0x000000, 0x808080},
       }) {
    SCOPED_TRACE(c.name);
    RQWaveGraph& e = Make(c.specials);
    e.LoadGraphics(nullptr);
    EXPECT_EQ(Drawing().pixel(0, 0), c.back);
    // Column 100 of 200 is mid-width and row 25 of 50 is the zero line.
    EXPECT_EQ(Drawing().pixel(100, 25), c.zero);
  }
}

TEST_F(WaveGraphElement, SpecialsApplyInOrderSoTheLaterWins) {
  // FORECOLOR and forecolor both apply, so names match in any case and the later value replaces
  // the earlier one; contrast 250 is read as 0.25.
  RQWaveGraph& e = Make({{"FORECOLOR", "&H0000FF"},
                         {"contrast", "250"},
                         {"forecolor", "&H00FF00"},
                         {"ZEROCOLOR", "no colour"},
                         {"COLORSET", "true"},
                         {"COLORSET", "false"}});
  // The colour is kept as the decimal text of the number, here 65280.
  EXPECT_EQ(e.ForeColour(), std::to_string(0x00FF00));
  // A value that is not a colour clears the colour instead of keeping an older one.
  EXPECT_EQ(e.ZeroColour(), "");
  EXPECT_FLOAT_EQ(e.Contrast(), 0.25f);
  EXPECT_TRUE(e.ColourMode());  // only "true" changes it
  // GetSpecialValue still finds the first.
  EXPECT_EQ(e.GetSpecialValue("FORECOLOR"), "&H0000FF");
  // No contrast special leaves 0. This Make replaces the element e refers to, so e is not used
  // after it.
  EXPECT_FLOAT_EQ(Make({}).Contrast(), 0.f);
}

TEST_F(WaveGraphElement, TheStoredPathReplacesTheSpecialEvenWhenEmpty) {
  // CPersistenz turns the scope name into the number SetPersistantValue takes; the value is stored
  // under the element's name.
  const int32_t globale = RQPersistanceMaster2::CPersistenz("Globale");
  // The backslash is taken as a folder separator and the name is resolved against the application
  // folder.
  EXPECT_EQ(Make({{"SAMPLEPATH", "Waves\\sine.wav"}}).Samplepath(), dir / "Waves/sine.wav");
  persistence.SetPersistantValue(globale, "WG_WAVE", "");
  // An empty stored value still wins over the special and gives an empty path.
  EXPECT_EQ(Make({{"SAMPLEPATH", "Waves/sine.wav"}}, "WAVEGRAPH", "Globale").Samplepath(), "");
  persistence.SetPersistantValue(globale, "WG_WAVE", "/data/mine.wav");
  EXPECT_EQ(Make({{"SAMPLEPATH", "Waves/sine.wav"}}, "WAVEGRAPH", "Globale").Samplepath(),
            "/data/mine.wav");
  // Names that would reach outside the application folder are refused.
  EXPECT_EQ(Make({{"SAMPLEPATH", "../../etc/passwd"}}).Samplepath(), "");
  EXPECT_EQ(Make({{"SAMPLEPATH", "/etc/passwd"}}).Samplepath(), "");
}

TEST_F(WaveGraphElement, LoadSampleDrawsIntoTheSamePixels) {
  RQWaveGraph& e = Make({{"SAMPLEPATH", "Waves/sine.wav"}});
  e.LoadGraphics(nullptr);
  // The drawing handle is kept to check that reloading paints into the same picture instead of a
  // new one.
  const int32_t handle = e.Picture(PictureSlot::Passive)->memdc;
  // A wave reaches about half the reach above the zero line.
  EXPECT_NE(Drawing().pixel(100, 25 - 10), 0x000000u);
  RQSourceMaster* cache = nullptr;
  // A missing file leaves the plain drawing with no wave: a black background and the grey zero
  // line.
  e.LoadSample(dir / "missing.wav", cache);
  EXPECT_EQ(e.Picture(PictureSlot::Passive)->memdc, handle);
  EXPECT_EQ(Drawing().pixel(100, 25 - 10), 0x000000u);
  EXPECT_EQ(Drawing().pixel(100, 25), 0x808080u);
}

TEST_F(WaveGraphElement, APushTogglesAndARadioResetSkipsTheRolloverState) {
  RQWaveGraph& e = Make({});
  EXPECT_FALSE(e.MAUSDOWNEVENT);
  // x 10 is the left edge; only a point strictly inside counts, so x 11 hits and the press makes
  // the element active (2).
  EXPECT_FALSE(e.MausDownCheck(10, 30, 1, 0));
  EXPECT_TRUE(e.MausDownCheck(11, 30, 1, 0));
  EXPECT_EQ(e.BStatus, 2);
  // Pushing toggles the active state back to passive (0).
  e.PushMe(true);
  EXPECT_EQ(e.BStatus, 0);
  e.SetElementState(3);
  // A radio reset leaves the rollover state 3 alone but turns active 2 to passive. "GROUP"
  // matching "Group" shows the name is compared without regard to case.
  e.ResetRadioGroup("group");
  EXPECT_EQ(e.BStatus, 3);
  e.SetElementState(2);
  e.ResetRadioGroup("GROUP");
  EXPECT_EQ(e.BStatus, 0);
  // None of the presses, pushes or resets sent anything to the engine.
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(WaveGraphElement, TheRolloverEndsHalfASecondAfterTheLastPollInside) {
  struct Case {
    const char* subtyp;
    uint32_t outsideFor;  // ms after the last poll inside
    bool stillOn;
  };
  for (const Case& c : {Case{"WAVEGRAPH", 500, true}, Case{"WAVEGRAPH", 501, false},
                        Case{"WAVEGRAPH nofade", 1, false}, Case{"WAVEGRAPH NoFade", 0, false}}) {
    SCOPED_TRACE(std::string(c.subtyp) + " " + std::to_string(c.outsideFor));
    RQWaveGraph& e = Make({}, c.subtyp);
    // Each case starts from the same clock, so the 300 ms inside and the time outside are measured
    // from a fixed point.
    g_graphClock = 10000;
    e.StartFade();
    EXPECT_EQ(e.BStatus, 1);
    g_graphClock += 300;
    // (50, 30) lies inside the element's 10..210 by 10..60; this poll restarts the half-second
    // count.
    EXPECT_TRUE(e.DoFadeControl(50, 30));  // inside
    g_graphClock += c.outsideFor;
    // A plain element stays in rollover up to exactly 500 ms after that poll and leaves it at 501.
    // The nofade word, in any case, ends it on the first poll outside, even after 0 ms.
    EXPECT_EQ(e.DoFadeControl(500, 500), c.stillOn);
    EXPECT_EQ(e.BStatus, c.stillOn ? 1 : 0);
  }
  // An active element rolls over to 3 and back to 2.
  RQWaveGraph& e = Make({});
  e.SetElementState(2);
  // An active element shows its rollover as 3 rather than 1, and returns to 2 once it ends.
  e.StartFade();
  EXPECT_EQ(e.BStatus, 3);
  g_graphClock += 2000;
  EXPECT_FALSE(e.DoFadeControl(500, 500));
  EXPECT_EQ(e.BStatus, 2);
}

}  // namespace
}  // namespace korvan::test
