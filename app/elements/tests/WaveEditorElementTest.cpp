// The wave editor element on the real controls (bound from the program's
// library folder): which form "NEWEditor" chooses, where the sample path comes
// from, what the controls' reports become, keys typed on the control, the
// toggle, and a control library that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "elements/HostedControl.h"
#include "elements/RQWaveEditor2.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Surface.h"
#include "testsupport/FakeSkinEngine.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"
#include "window/Window.h"
#include "zvac/ZvException.h"

namespace korvan::test {
namespace {

namespace pc = platform::component;
using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

// One second of a sine, mono.
std::string EditorSineWave() {
  std::vector<int16_t> samples(44100);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(12000 * std::sin(double(i) * 0.03));
  return testsupport::WaveBytes(samples);
}

class WaveEditorElement : public ::testing::Test {
 protected:
  WaveEditorElement() {
    // The sample lies under the temporary folder, which becomes the application path, so a special
    // of Waves\sine.wav names it.
    testsupport::WriteFile(dir / "Waves/sine.wav", EditorSineWave());
    bridge.appPath = dir.Folder();
    // The engine answers index 12 for this name, seen as dbIndex and as #12 in each command.
    engine.elements = {{"FX_WAVEEDITOR", 12}};
    bridge.SetAppMaster(&engine);
    bridge.ComObject = &sink;
  }
  // "FX_WAVEEDITOR" at (20, 30), 400 x 100.
  RQWaveEditor2& Make(const Specials& specials, const std::string& persistent = "") {
    RQTransferbutton d;
    d.Buttonsubtyp = "WAVEEDITOR";
    d.buttonname = "FX_WAVEEDITOR";
    d.left = 20, d.top = 30, d.width = 400, d.height = 100;
    d.Persistent = persistent;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    element = std::make_unique<RQWaveEditor2>();
    element->CreateElement(d, nullptr, &persistence, nullptr, &bridge, "");
    // The scene surface, whose window the fixture makes, is where LoadGraphics puts the editor as
    // a child.
    element->SetLeinwand(&scene);
    // Calls made while building are dropped, so the log holds only what the test does.
    engine.calls.clear();
    return *element;
  }
  // A word of the control's vocabulary.
  int32_t Word(const std::string& word) {
    pc::Variant result;
    // UserFunction takes one text word and answers a four-byte integer, such as the sample count.
    element->editor->editCtrl.Call("UserFunction", {pc::Variant::Text(word)}, &result);
    return result.AsI4();
  }
  Log Commands() {
    Log out;
    for (const std::string& call : engine.calls)
      if (call.rfind("SendBefehl", 0) == 0) out.push_back(call);
    return out;
  }

  testsupport::TempDir dir{"waveeditor"};
  testsupport::FakeSkinEngine engine;
  testsupport::RecordingSink sink;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  platform::gfx::Surface scene{600, 300};
  platform::win::Window sceneWindow{scene};
  std::unique_ptr<RQWaveEditor2> element;
};

TEST_F(WaveEditorElement, NewEditorTrueInAnyCaseChoosesTheNewFormAnythingElseTheOlder) {
  struct Case {
    Specials specials;
    bool newForm;
  };
  // Only the value TRUE, in any case, picks the new form; yes, 1 and an absent special all give
  // the older one.
  for (const Case& c :
       {Case{{{"NEWEditor", "TRUE"}}, true}, Case{{{"neweditor", "true"}}, true},
        Case{{{"NEWEditor", "yes"}}, false}, Case{{{"NEWEditor", "1"}}, false}, Case{{}, false}}) {
    SCOPED_TRACE(c.specials.empty() ? "absent" : c.specials.front().second);
    RQWaveEditor2& e = Make(c.specials);
    ASSERT_NE(e.editor, nullptr);
    // Exactly one of the two casts succeeds in every case.
    EXPECT_EQ(dynamic_cast<zVEditorNew*>(e.editor) != nullptr, c.newForm);
    EXPECT_EQ(dynamic_cast<zVEditor*>(e.editor) != nullptr, !c.newForm);
    // Either form carries its control at the element's size.
    EXPECT_TRUE(e.editor->editCtrl.Exists());
    EXPECT_EQ(e.editor->editCtrl.Width(), 400);
    EXPECT_EQ(e.dbIndex, 12);
  }
}

TEST_F(WaveEditorElement, TheSamplePathComesFromTheStoredValueElseFromTheSpecial) {
  // The persistence index of Globale, under which a value is stored for the element's name.
  const int32_t globale = RQPersistanceMaster2::CPersistenz("Globale");
  const std::string folder = dir.Folder();
  struct Case {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    const char* persistent;
    Specials specials;
    std::string path;
  };
  // A stored value counts only when the element's Persistent is Globale and the value is not
  // empty; otherwise the special is joined to the folder with backslashes turned to slashes, and
  // without a usable special the path is the folder alone.
  for (const Case& c : {
           Case{"stored beats the special",
                "/data/mine.wav",
                "Globale",
                {{"SAMPLEPATH", "Waves\\sine.wav"}},
                "/data/mine.wav"},
           Case{"stored empty falls back",
                "",
                "Globale",
                {{"SAMPLEPATH", "Waves\\sine.wav"}},
                folder + "Waves/sine.wav"},
           Case{"not persistent",
                "/data/mine.wav",
                "",
                {{"SAMPLEPATH", "Waves/sine.wav"}},
                folder + "Waves/sine.wav"},
           Case{"neither", nullptr, "", {}, folder},
           // Names that would reach outside the application folder are refused.
           Case{"absolute refused", nullptr, "", {{"SAMPLEPATH", "/etc/passwd"}}, folder},
           Case{"climbing refused", nullptr, "", {{"SAMPLEPATH", "..\\..\\x.wav"}}, folder},
       }) {
    SCOPED_TRACE(c.name);
    // Stored values are cleared between cases so one case's value does not reach the next.
    persistence.UnloadAll();
    if (c.stored != nullptr) persistence.SetPersistantValue(globale, "FX_WAVEEDITOR", c.stored);
    RQWaveEditor2& e = Make(c.specials, c.persistent);
    EXPECT_EQ(e.Samplepath(), c.path);
  }
}

TEST_F(WaveEditorElement, LoadGraphicsLoadsTheSampleAndLeavesTheFormAHiddenChild) {
  // Without a path the control is asked for the folder, which loads nothing.
  RQWaveEditor2& empty = Make({{"NEWEditor", "true"}});
  empty.LoadGraphics(nullptr);
  EXPECT_EQ(empty.Samplepath(), dir.Folder());
  EXPECT_EQ(Word("GetLengthSamples"), 0);

  RQWaveEditor2& e = Make({{"NEWEditor", "true"}, {"SAMPLEPATH", "Waves\\sine.wav"}});
  e.LoadGraphics(nullptr);
  // 44100 is the one second of samples the fixture wrote.
  EXPECT_EQ(Word("GetLengthSamples"), 44100);
  EXPECT_EQ(e.editor->window()->parent(), scene.handle());
  // The style has no Visible bit yet: the editor sits in the scene window but stays hidden until a
  // paint.
  EXPECT_EQ(e.editor->Style(), kHostedStyle);
  // Another path replaces what the control holds.
  testsupport::WriteFile(dir / "half.wav", testsupport::WaveBytes(std::vector<int16_t>(22050)));
  RQSourceMaster* cache = nullptr;
  // The source cache is passed as a null pointer by reference.
  e.LoadSample(dir / "half.wav", cache);
  EXPECT_EQ(e.Samplepath(), dir / "half.wav");
  EXPECT_EQ(Word("GetLengthSamples"), 22050);
  // A paint lays it at the element's rectangle and shows it.
  e.Paint();
  const platform::gfx::Rect r = e.editor->window()->geometry();
  // The rectangle is the element's own: left 20, top 30, 400 x 100.
  EXPECT_EQ(r, platform::gfx::Rect::sized(20, 30, 400, 100));
  EXPECT_EQ(e.editor->Style(), kHostedStyle | WindowStyle::Visible);
  // A sample loaded into the shown editor leaves it shown in the scene.
  e.LoadSample(dir / "Waves/sine.wav", cache);
  EXPECT_EQ(Word("GetLengthSamples"), 44100);
  EXPECT_EQ(e.editor->window()->parent(), scene.handle());
  EXPECT_EQ(e.editor->Style(), kHostedStyle | WindowStyle::Visible);
}

TEST_F(WaveEditorElement, TheNewControlsReportsBecomeCommandsOfTheElement) {
  RQWaveEditor2& e = Make({{"NEWEditor", "true"}, {"SAMPLEPATH", "Waves/sine.wav"}});
  auto& form = dynamic_cast<zVEditorNew&>(*e.editor);
  // The event's two extra texts are dropped: the command carries an empty list.
  form.editCtrl_WaveEditorEvent("Scrolled", "a", "b");
  // The float 0.25 is sent as the command's one argument.
  form.editCtrl_OnScrollPosChanged(0.25f);
  // The scroll position goes up with index 0, which the bridge looks up by name.
  EXPECT_EQ(Commands(),
            (Log{"SendBefehl FX_WAVEEDITOR=WE_Scrolled FX_WAVEEDITOR#12 []",
                 "SendBefehl FX_WAVEEDITOR=WE_ScrollPosCHANGED FX_WAVEEDITOR#12 [0.25]"}));
  // From the control itself: a zoom scrolls the view.
  e.LoadGraphics(nullptr);
  engine.calls.clear();
  // A zoom of 50 on the loaded control makes it scroll; one of the commands must be WE_Scrolled,
  // and others may come with it.
  e.editor->editCtrl.Call("SetZoom", {pc::Variant::R4(50.f)});
  const Log commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(),
                      "SendBefehl FX_WAVEEDITOR=WE_Scrolled FX_WAVEEDITOR#12 []"),
            commands.end());
}

TEST_F(WaveEditorElement, TheOlderControlReportsScrollAndZoomWithIndexZero) {
  RQWaveEditor2& e = Make({{"SAMPLEPATH", "Waves/sine.wav"}});
  e.LoadGraphics(nullptr);
  engine.calls.clear();
  e.editor->editCtrl.Call("SetZoom", {pc::Variant::R4(50.f)});
  // Each scroll of the view gives the position, then the zoom.
  const Log commands = Commands();
  // At least one report came, and reports come in whole pairs.
  ASSERT_GE(commands.size(), 2u);
  ASSERT_EQ(commands.size() % 2, 0u);
  for (size_t i = 0; i < commands.size(); i += 2) {
    EXPECT_EQ(
        commands[i].rfind("SendBefehl FX_WAVEEDITOR=WE_ScrollPosCHANGED FX_WAVEEDITOR#12 [", 0),
        0u);
    EXPECT_EQ(
        commands[i + 1].rfind("SendBefehl FX_WAVEEDITOR=WE_ZoomCHANGED FX_WAVEEDITOR#12 [0.", 0),
        0u);
  }
}

TEST_F(WaveEditorElement, KeysOnTheControlReachTheBridgeAndTheControl) {
  RQWaveEditor2& e = Make({{"NEWEditor", "true"}});
  // The control's own window is found from its handle so keys can be sent straight to it.
  platform::win::Window* control = platform::win::Window::fromHandle(e.editor->editCtrl.hWnd());
  ASSERT_NE(control, nullptr);
  platform::win::Message esc{platform::win::msg::KeyDown, 0x1B};
  control->send(esc);
  platform::win::Message up{platform::win::msg::KeyUp, 0x1B};
  control->send(up);
  // Escape is 27 and no shift is held, so both reports end with 0.
  EXPECT_EQ(engine.calls, (Log{"KeyDown 27 0", "KeyUp 27 0"}));
  // Passed on, not swallowed.
  EXPECT_EQ(esc.message, platform::win::msg::KeyDown);
}

TEST_F(WaveEditorElement, APushTogglesThePressStateAndSendsNothing) {
  RQWaveEditor2& e = Make({});
  // The element spans 20 to 420 across and 30 to 130 down; the edge at 20 is outside, so the state
  // stays 0.
  EXPECT_FALSE(e.MausDownCheck(20, 50, 1, 0));  // on the border
  EXPECT_EQ(e.PressState(), 0);
  // Inside, the press turns state 0 into 2.
  EXPECT_TRUE(e.MausDownCheck(21, 50, 1, 0));
  EXPECT_EQ(e.PressState(), 2);
  // A second press just inside the far corner turns 2 back into 0.
  EXPECT_TRUE(e.MausDownCheck(419, 129, 1, 0));
  EXPECT_EQ(e.PressState(), 0);
  EXPECT_TRUE(e.MausMoveCheck(100, 100));
  // 420 is the right edge, so the release falls outside.
  EXPECT_FALSE(e.MausUpCheck(420, 100));
  EXPECT_TRUE(Commands().empty());
  // No press sets the mouse-down flag, and no command goes out.
  EXPECT_FALSE(e.MAUSDOWNEVENT);
}

// The reporter is set by a function's address, so the reports land in a global list.
std::vector<std::string> g_controlReports;
void CollectControlReport(const zvac::ZvReport& report) {
  g_controlReports.push_back(std::string(report.caption) + ": " + report.text);
}

TEST(HostedControl, AMissingLibraryLeavesTheControlEmptyReportedOnceAndEachCallFails) {
  g_controlReports.clear();
  // The previous reporter is kept and restored after the calls, so other tests report as before.
  const zvac::ZvReporter previous = zvac::ZvSetReporter(&CollectControlReport);
  HostedControl control;
  const ControlLibrary missing{"NoSuchControlLibrary", "{0}", "Get", "Make", "Connect", "Free"};
  platform::win::Window host;
  // Binding fails, Create answers false and the control has no window handle.
  EXPECT_FALSE(control.Create(missing, host.handle(), 10, 10, nullptr));
  EXPECT_FALSE(control.Exists());
  EXPECT_EQ(control.hWnd(), 0);
  // Each of three calls answers kFail without adding a report.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(control.Call("LoadMix", {pc::Variant::Text("x.wav")}), pc::kFail);
  zvac::ZvSetReporter(previous);
  // Once, by the library binder; the calls report nothing more.
  ASSERT_EQ(g_controlReports.size(), 1u);
  // The binder names the library file lib, then the given name, then .so.
  EXPECT_NE(g_controlReports[0].find("libNoSuchControlLibrary.so"), std::string::npos);
}

}  // namespace
}  // namespace korvan::test
