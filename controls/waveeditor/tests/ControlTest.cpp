// The control as a host drives it: the dispatch table, registration, the
// command words and the direct methods, events and the modal about box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WaveSupport.h"
#include "component/Component.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "waveeditor/CommandWords.h"
#include "waveeditor/WaveEditorControl.h"
#include "waveeditor/document/RangeReader.h"
#include "waveeditor/document/SampleRegistry.h"
#include "window/Window.h"
#include "window/events/Synthetic.h"

namespace waveeditor {
namespace {

using namespace waveeditor::test;
namespace pc = platform::component;
using pc::Variant;

// Reads the whole document through a range reader into a buffer of length × channels samples,
// interleaved when stereo; an empty document skips Read, so no frames are asked of an empty
// buffer.
std::vector<int16_t> Frames(const CWaveDocument& d) {
  std::vector<int16_t> out(static_cast<size_t>(d.Length()) * (d.IsStereo() ? 2 : 1));
  CRangeReader r(&d);
  r.SetRange(0, d.Length());
  r.Seek(0);
  if (!out.empty()) r.Read(out.data(), d.Length(), false, false);
  return out;
}

// Pins the dispatch table row by row (order, id, name, argument and result types), then name
// lookup and the argument checks made before a call runs.
TEST(ControlDispatch, DeclaresTheInterfaceTable) {
  // id, name, argument types, result ('-' none): T text, L I4, F R4, D R8,
  // S I2, B 16-bit boolean, R I4 by reference.
  struct Row {
    int32_t id;
    const char* name;
    const char* arguments;
    char result;
  };
  const Row expected[] = {
      {1, "UserFunction", "T", 'L'},
      {2, "UserFunctionL", "TL", 'L'},
      {3, "UserFunctionLL", "TLL", 'L'},
      {4, "UserFunctionF", "TF", 'L'},
      {5, "UserFunctionS", "TT", 'L'},
      {6, "UserFunctionSSS", "TTTT", 'L'},
      {7, "UserFuntionLLL", "TLLL", 'L'},
      {8, "Copy", "", '-'},
      {9, "Paste", "", 'L'},
      {10, "Cut", "", 'L'},
      {11, "Trim", "", 'L'},
      {12, "Normalize", "", 'L'},
      {13, "InsertSilence", "", 'L'},
      {14, "SetSilence", "", 'L'},
      {15, "SetSilencePerFX", "", 'L'},
      {16, "FadeIn", "L", 'L'},
      {17, "FadeOut", "L", 'L'},
      {18, "SaveMix", "T", 'L'},
      {19, "Save", "TL", 'L'},
      {20, "Load", "T", 'L'},
      {21, "SetColorWelle", "LLL", '-'},
      {22, "SetColorBack", "LL", '-'},
      {23, "Undo", "", 'L'},
      {24, "Redo", "", 'L'},
      {25, "GetMarkierung", "RR", '-'},
      {26, "ZoomIn", "", '-'},
      {27, "ZoomOut", "", '-'},
      {28, "SelectAll", "", '-'},
      {29, "SavePart", "T", '-'},
      {30, "PlaySound", "B", '-'},
      {31, "StopSound", "", '-'},
      {32, "SetTimerElapse", "L", '-'},
      {33, "EnableMouseWheel", "B", '-'},
      {34, "SetColorMisc", "LLL", '-'},
      {35, "SetScrollPosX", "LL", '-'},
      {36, "GetScrollPosX", "RRR", '-'},
      {37, "SetScrollSpeed", "S", '-'},
      {38, "GetZoom", "", 'F'},
      {39, "EnableMouseActions", "B", '-'},
      {40, "IsChanged", "", 'B'},
      {41, "SetFaden", "F", '-'},
      {42, "GetFaden", "", 'F'},
      {43, "GetFaden2", "", 'D'},
      {44, "GetDropFile", "", 'T'},
      {45, "LoadMix", "T", 'L'},
      {46, "SetZoom", "F", '-'},
      {47, "test", "", '-'},
      {-552, "AboutBox", "", '-'},
  };
  // Turns each argument or result type into the table's one-letter code; the '?' after the switch
  // means a type outside these cases never matches an expected row.
  const auto code = [](pc::VarType t) {
    switch (t) {
      case pc::VarType::Text:
        return 'T';
      case pc::VarType::I4:
        return 'L';
      case pc::VarType::R4:
        return 'F';
      case pc::VarType::R8:
        return 'D';
      case pc::VarType::I2:
        return 'S';
      case pc::VarType::Bool:
        return 'B';
      case pc::VarType::I4Ref:
        return 'R';
      case pc::VarType::Empty:
        return '-';
    }
    return '?';
  };
  CSampleRegistry registry;
  CZvWaveEditorCtrlCtrl control(registry);
  const auto& methods = control.Methods();
  // Asserted rather than expected, so the loop below never indexes past either table.
  ASSERT_EQ(methods.size(), std::size(expected));
  for (size_t i = 0; i < methods.size(); ++i) {
    std::string arguments;
    for (pc::VarType t : methods[i].arguments) arguments += code(t);
    EXPECT_EQ(methods[i].id, expected[i].id);
    EXPECT_EQ(methods[i].name, expected[i].name);
    EXPECT_EQ(arguments, expected[i].arguments) << expected[i].name;
    EXPECT_EQ(code(methods[i].result), expected[i].result) << expected[i].name;
  }
  int32_t id = 0;
  // Lookup ignores case but not spelling: the lower-case "userfuntionlll" finds id 7, while
  // "UserFunctionLLL" is an unknown name.
  EXPECT_EQ(control.GetIdOfName("userfuntionlll", id), pc::kOk);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(control.GetIdOfName("UserFunctionLLL", id), pc::kUnknownName);

  // Wrong counts and unconvertible arguments are refused before the call.
  Variant result;
  // One argument where two are declared gives kBadParamCount. Text "x" for an I4 gives
  // kTypeMismatch, and so do plain I4 values where I4Ref is declared. The text "7" converts to I4
  // and the call runs, returning 1.
  EXPECT_EQ(control.Call("UserFunctionL", {Variant::Text("Seek")}), pc::kBadParamCount);
  EXPECT_EQ(control.Call("UserFunctionL", {Variant::Text("Seek"), Variant::Text("x")}),
            pc::kTypeMismatch);
  EXPECT_EQ(control.Call("GetMarkierung", {Variant::I4(0), Variant::I4(0)}), pc::kTypeMismatch);
  EXPECT_EQ(control.Call("UserFunctionL", {Variant::Text("Seek"), Variant::Text("7")}, &result),
            pc::kOk);
  EXPECT_EQ(result, Variant::I4(1));
  // The constant answers of a fresh control.
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, Variant>>{{"GetZoom", Variant::R4(0)},
                                                    {"GetFaden", Variant::R4(0)},
                                                    {"GetFaden2", Variant::R8(0)},
                                                    {"IsChanged", Variant::Bool(true)},
                                                    {"GetDropFile", Variant::Text("")}}) {
    // Asserted so that a failed call is not compared against the result left by the previous name.
    ASSERT_EQ(control.Call(name, {}, &result), pc::kOk);
    EXPECT_EQ(result, value) << name;
  }
}

// Works on the process-wide class registry, so it clears it first and last. A refused type library
// and refused classes each give their own failure code, and both register and unregister report
// it.
TEST(ControlModule, RegistersCreatesAndReportsRefusals) {
  pc::ClassRegistry& registry = pc::ClassRegistry::Instance();
  registry.Clear();
  registry.SetRefuseTypeLibraries(true);
  EXPECT_EQ(DllRegisterServer(), static_cast<pc::HResult>(0x80040200u));
  EXPECT_EQ(DllUnregisterServer(), static_cast<pc::HResult>(0x80040200u));
  registry.Clear();
  registry.SetRefuseClasses(true);
  EXPECT_EQ(DllRegisterServer(), static_cast<pc::HResult>(0x80040201u));
  EXPECT_EQ(DllUnregisterServer(), static_cast<pc::HResult>(0x80040201u));
  registry.Clear();

  ASSERT_EQ(DllRegisterServer(), pc::kOk);
  EXPECT_TRUE(registry.HasTypeLibrary(ids::kTypeLibrary));
  const pc::ClassEntry* entry = registry.FindByProgId(ids::kControlProgId);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->classId, ids::kControlClass);
  EXPECT_EQ(entry->values.at("MiscStatus"), std::to_string(0x20191));
  EXPECT_EQ(entry->values.at("ThreadingModel"), "Apartment");
  ASSERT_NE(registry.FindByProgId(ids::kPageProgId), nullptr);
  // DllCanUnloadNow follows live objects: kOk before anything is made, kFalse while the created
  // control exists, kOk again once it has been destroyed at the end of the scope.
  EXPECT_EQ(DllCanUnloadNow(), pc::kOk);
  {
    std::unique_ptr<pc::IDispatch> made = registry.Create(ids::kControlProgId);
    ASSERT_NE(dynamic_cast<CZvWaveEditorCtrlCtrl*>(made.get()), nullptr);
    EXPECT_EQ(DllCanUnloadNow(), pc::kFalse);
    pc::IDispatch* raw = nullptr;
    // Only the control class is handed out here; the property page class id is not available. The
    // caller owns the object it gets, hence the delete.
    EXPECT_EQ(DllGetClassObject(ids::kPageClass, &raw), pc::kClassNotAvailable);
    ASSERT_EQ(DllGetClassObject(ids::kControlClass, &raw), pc::kOk);
    delete raw;
  }
  EXPECT_EQ(DllCanUnloadNow(), pc::kOk);
  // After unregistering, the prog id no longer creates anything and the type library is gone.
  ASSERT_EQ(DllUnregisterServer(), pc::kOk);
  EXPECT_EQ(registry.Create(ids::kControlProgId), nullptr);
  EXPECT_FALSE(registry.HasTypeLibrary(ids::kTypeLibrary));
  registry.Clear();
}

// Each test gets a control in a 640 × 200 host window. The event handler insists that every event
// is kWaveEditorEvent with three arguments, the last two empty, and records the first argument as
// the event word.
class Control : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(640, 200);
    ASSERT_EQ(control.OnCreate(host.handle(), 640, 200), 0);
    control.Events().Connect([this](int32_t id, const std::vector<Variant>& args) {
      ASSERT_EQ(id, kWaveEditorEvent);
      ASSERT_EQ(args.size(), 3u);
      EXPECT_EQ(args[1], Variant::Text(""));
      EXPECT_EQ(args[2], Variant::Text(""));
      events.push_back(args[0].AsText());
    });
  }
  // Calls a dispatch method, UserFunction unless named, expects kOk and returns the result as I4;
  // Method is the same with the method name first.
  int32_t Word(std::vector<Variant> arguments, const char* method = "UserFunction") {
    Variant result;
    EXPECT_EQ(control.Call(method, std::move(arguments), &result), pc::kOk) << method;
    return result.AsI4();
  }
  int32_t Method(const char* name, std::vector<Variant> arguments = {}) {
    return Word(std::move(arguments), name);
  }
  std::string Ramp1000() { return WriteWav(dir / "ramp.wav", Ramp(1000)); }
  std::vector<int16_t> Now() { return Frames(control.Engine().Document()); }

  // Declared before the control, so the registry, which the control is built with, outlives it:
  // members are destroyed in reverse order.
  testsupport::TempDir dir{"wavehost"};
  platform::win::Window host;
  CSampleRegistry registry;
  CZvWaveEditorCtrlCtrl control{registry};
  std::vector<std::string> events;
};

TEST_F(Control, WordsMatchExactlyInTheirOwnDispatcher) {
  const std::string ramp = Ramp1000();
  // Through UserFunctionL the word "Load" gets an I4 in place of a path, returns 0 and loads
  // nothing; with a text path through UserFunctionS it loads.
  EXPECT_EQ(Word({Variant::Text("Load"), Variant::I4(0)}, "UserFunctionL"), 0);
  EXPECT_EQ(control.Engine().GetLengthSamples(), 0);
  ASSERT_EQ(Word({Variant::Text("Load"), Variant::Text(ramp)}, "UserFunctionS"), 1);
  EXPECT_EQ(Word({Variant::Text("GetLengthSamples")}), 1000);
  // Words match exactly: another case, an empty word, a trailing space and an unknown word each
  // return 0, and none starts playback.
  for (const char* word : {"play", "", "Play ", "Cut2"}) EXPECT_EQ(Word({Variant::Text(word)}), 0);
  EXPECT_FALSE(control.Engine().IsPlaying());

  // SetSelection takes a start and a length: start 100, length 50 gives end 150.
  EXPECT_EQ(
      Word({Variant::Text("SetSelection"), Variant::I4(100), Variant::I4(50)}, "UserFunctionLL"),
      1);
  EXPECT_EQ(Word({Variant::Text("GetSelectionStart")}), 100);
  EXPECT_EQ(Word({Variant::Text("GetSelectionEnd")}), 150);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "SelectionChanged");
  int32_t start = -1, end = -1;
  // GetMarkierung writes start and end through its two I4 references.
  Method("GetMarkierung", {Variant::I4Ref(&start), Variant::I4Ref(&end)});
  EXPECT_EQ(start, 100);
  EXPECT_EQ(end, 150);

  // The view does not follow SetScrollPosX.
  int32_t v0 = -1, v1 = -1, total = -1;
  // The first read gives the view before SetScrollPosX; total is the wave's length, 1000 frames.
  Method("GetScrollPosX", {Variant::I4Ref(&v0), Variant::I4Ref(&v1), Variant::I4Ref(&total)});
  Method("SetScrollPosX", {Variant::I4(300), Variant::I4(400)});
  int32_t w0 = -1, w1 = -1;
  Method("GetScrollPosX", {Variant::I4Ref(&w0), Variant::I4Ref(&w1), Variant::I4Ref(&total)});
  EXPECT_EQ(std::pair(w0, w1), std::pair(v0, v1));
  EXPECT_EQ(total, 1000);
  EXPECT_EQ(Word({Variant::Text("GetScroll1000")}), 0);

  // Emptied without the refresh: the old wave's view stays until "ReDraw".
  EXPECT_EQ(Word({Variant::Text("CloseAndEmptyButHoldGrafix")}), 0);
  EXPECT_EQ(Word({Variant::Text("GetLengthSamples")}), 0);
  EXPECT_EQ(Word({Variant::Text("GetViewEnd")}), v1);
  EXPECT_EQ(Word({Variant::Text("ReDraw")}), 1);
  EXPECT_EQ(Word({Variant::Text("GetViewEnd")}), 0);
  // Inserting silence counts as done even when there is nothing to insert.
  EXPECT_EQ(Word({Variant::Text("InsertSilence")}), 1);
  EXPECT_EQ(Method("InsertSilence"), 1);
}

TEST_F(Control, CutPastesAndTheWordCutKeepsTheClipboard) {
  // The direct Cut of frames 0–99 leaves the ramp from frame 100 on, and Paste puts the 100 frames
  // back in front.
  ASSERT_EQ(Method("Load", {Variant::Text(Ramp1000())}), 1);
  const std::vector<int16_t> ramp = Ramp(1000);
  control.Engine().SetSelection(0, 100);
  ASSERT_EQ(Method("Cut"), 1);
  EXPECT_EQ(Now(), std::vector<int16_t>(ramp.begin() + 100, ramp.end()));
  ASSERT_EQ(Method("Paste"), 1);
  EXPECT_EQ(Now(), ramp);
  EXPECT_TRUE(std::find(events.begin(), events.end(), "DataChanged") != events.end());

  // The word "Cut" leaves the clipboard: Paste brings back frames 0..99.
  control.Engine().SetSelection(500, 100);
  ASSERT_EQ(Word({Variant::Text("Cut")}), 1);
  control.Engine().SetSelection(500, 0);
  ASSERT_EQ(Method("Paste"), 1);
  const std::vector<int16_t> now = Now();
  ASSERT_EQ(now.size(), 1000u);
  EXPECT_EQ(std::vector<int16_t>(now.begin() + 500, now.begin() + 600),
            std::vector<int16_t>(ramp.begin(), ramp.begin() + 100));
  EXPECT_EQ(Method("Undo"), 1);
  EXPECT_EQ(Now().size(), 900u);
}

// SaveMix writes a 44-byte header only for a .w2v name in any case; other names get the 2000 raw
// bytes of 1000 mono 16-bit frames. Save with 1 writes the header. A missing folder makes SaveMix
// return 0.
TEST_F(Control, SavesMixesWithAHeaderOnlyForW2v) {
  ASSERT_EQ(Method("Load", {Variant::Text(Ramp1000())}), 1);
  struct Case {
    const char* name;
    size_t size;
  };
  for (const Case& c : {Case{"take.w2v", 44 + 2000}, Case{"TAKE2.W2V", 44 + 2000},
                        Case{"take.wav", 2000}, Case{"take", 2000}}) {
    ASSERT_EQ(Method("SaveMix", {Variant::Text(dir / c.name)}), 1) << c.name;
    const std::string bytes = testsupport::ReadFile(dir / c.name);
    EXPECT_EQ(bytes.size(), c.size) << c.name;
    EXPECT_EQ(bytes.rfind("RIFF", 0) == 0, c.size > 2000) << c.name;
  }
  EXPECT_EQ(Method("Save", {Variant::Text(dir / "h.wav"), Variant::I4(1)}), 1);
  EXPECT_EQ(testsupport::ReadFile(dir / "h.wav").size(), 44u + 2000u);
  EXPECT_EQ(Method("SaveMix", {Variant::Text(dir / "missing/x.wav")}), 0);
}

// Sixty-character folder names are added until the path reaches 470 characters.
TEST_F(Control, ADropLoadsTheFirstFileWhole) {
  // A path longer than 450 characters is not cut.
  std::string deep = dir.Folder();
  while (deep.size() < 470) deep += std::string(60, 'd') + "/";
  std::filesystem::create_directories(deep);
  const std::string first = WriteWav(deep + "first.wav", Ramp(300));
  const std::string second = WriteWav(dir / "second.wav", Ramp(500));
  ASSERT_GT(first.size(), 450u);
  platform::win::DataObject data;
  // Three files are dropped, the second one twice; only the first is loaded (300 frames), and
  // GetDropFile reports its full path.
  data.files = {first, second, second};
  ASSERT_NE(control.Window().GetPlatformWindow(), nullptr);
  EXPECT_EQ(platform::win::sendDrop(control.Window().GetPlatformWindow()->handle(), data, 5, 5,
                                    platform::win::dropeffect::Copy),
            platform::win::dropeffect::Copy);
  EXPECT_EQ(control.Engine().GetLengthSamples(), 300);
  Variant name;
  ASSERT_EQ(control.Call("GetDropFile", {}, &name), pc::kOk);
  EXPECT_EQ(name.AsText(), first);
  // An empty drop list loads nothing and keeps the current wave.
  control.OnDropFiles({});
  EXPECT_EQ(control.Engine().GetLengthSamples(), 300);
}

// SetZoom with 50 on one control must give the same view as the word "Zoom" with 0.5 on a second
// control holding the same file; a view shorter than 20000 frames shows the zoom took effect.
TEST_F(Control, SetZoomTakesAPercentage) {
  const std::string ramp = WriteWav(dir / "long.wav", Ramp(20000));
  ASSERT_EQ(Method("Load", {Variant::Text(ramp)}), 1);
  platform::win::Window otherHost;
  CZvWaveEditorCtrlCtrl other(registry);
  otherHost.resize(640, 200);
  ASSERT_EQ(other.OnCreate(otherHost.handle(), 640, 200), 0);
  ASSERT_EQ(other.Call("Load", {Variant::Text(ramp)}), pc::kOk);
  Method("SetZoom", {Variant::R4(50)});
  ASSERT_EQ(other.Call("UserFunctionF", {Variant::Text("Zoom"), Variant::R4(0.5f)}), pc::kOk);
  EXPECT_EQ(control.Engine().GetViewLength(), other.Engine().GetViewLength());
  EXPECT_EQ(control.Engine().GetViewStart(), other.Engine().GetViewStart());
  EXPECT_LT(control.Engine().GetViewLength(), 20000);
}

// Stream writes interleaved stereo into a buffer registered with its byte size.
TEST_F(Control, StreamsOnlyIntoARegisteredBufferThatFits) {
  ASSERT_EQ(Method("Load", {Variant::Text(Ramp1000())}), 1);
  ASSERT_EQ(Word({Variant::Text("Play")}), 1);
  std::vector<int16_t> buffer(8, 0x5555);
  auto& table = pc::BufferTable::Instance();
  // Sixteen bytes fit 4 stereo 16-bit frames: 4 × 2 channels × 2 bytes.
  const int32_t handle = table.Register(buffer.data(), 16);
  const auto stream = [&](int32_t h, int32_t frames) {
    return Word({Variant::Text("Stream"), Variant::I4(h), Variant::I4(frames)}, "UserFunctionLL");
  };
  // An unknown handle, 5 frames (20 bytes, over the 16 registered) and a negative count each
  // return 0 and leave the buffer untouched.
  EXPECT_EQ(stream(handle + 1000, 4), 0);
  EXPECT_EQ(stream(handle, 5), 0);
  EXPECT_EQ(stream(handle, -1), 0);
  EXPECT_EQ(buffer, std::vector<int16_t>(8, 0x5555));
  EXPECT_EQ(stream(handle, 4), 1);
  // The mono ramp appears in both channels of each frame.
  EXPECT_EQ(buffer, (std::vector<int16_t>{0, 0, 1, 1, 2, 2, 3, 3}));
  // Unregistered so the process-wide table keeps no pointer to this test's buffer.
  table.Unregister(handle);
}

TEST_F(Control, TheAboutBoxDisablesTheWindowWhileItIsOpen) {
  bool shown = false;
  // The presenter runs while the box is up; inside it the control must be modal and its window
  // disabled, and both are restored once AboutBox returns.
  SetAboutPresenter([&](const AboutBoxContent& content) {
    shown = true;
    EXPECT_EQ(content.title, "About ZvWaveEditorCtrl Control");
    EXPECT_EQ(content.text, "ZvWaveEditorCtrl Control, Version 1.0");
    EXPECT_TRUE(control.InModalState());
    EXPECT_FALSE(control.IsWindowEnabled());
  });
  EXPECT_TRUE(control.IsWindowEnabled());
  Method("AboutBox");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(control.InModalState());
  EXPECT_TRUE(control.IsWindowEnabled());
  // Put back to a no-op so later tests do not call a lambda that holds this test's locals.
  SetAboutPresenter([](const AboutBoxContent&) {});
}

TEST(ControlWindow, WithoutAWindowTheMethodsStillAnswer) {
  testsupport::TempDir dir("wavehost");
  CSampleRegistry registry;
  CZvWaveEditorCtrlCtrl control(registry);
  platform::win::Window host;
  // With the window class refused, OnCreate returns -1 and makes no window; a null host handle
  // also gives -1.
  FailNextWindowClassRegistration();
  EXPECT_EQ(control.OnCreate(host.handle(), 640, 200), -1);
  EXPECT_FALSE(control.HasWindow());
  EXPECT_EQ(control.OnCreate(0, 640, 200), -1);  // no host window: no child window
  Variant result;
  // Loading and the UserFunction words still work without a window, and OnTimer and OnSize must
  // not depend on one.
  ASSERT_EQ(control.Call("Load", {Variant::Text(WriteWav(dir / "a.wav", Ramp(10)))}, &result),
            pc::kOk);
  EXPECT_EQ(result, Variant::I4(1));
  ASSERT_EQ(control.Call("UserFunction", {Variant::Text("GetLengthSamples")}, &result), pc::kOk);
  EXPECT_EQ(result, Variant::I4(10));
  control.OnTimer();
  control.OnSize(100, 100);
  EXPECT_EQ(CZvWaveEditorCtrlCtrl::OnGetDialogCode(), 4);
}

// The picture mode of the foreground word.
class PictureRecorder : public CSolidColourPainter {
 public:
  // Painter that records each foreground picture request as (path, stretch) and reports success.
  explicit PictureRecorder(std::vector<std::pair<std::string, bool>>& calls) : m_calls(calls) {}
  bool SetForegroundPicture(const std::string& path, bool stretch) override {
    m_calls.emplace_back(path, stretch);
    return true;
  }

 private:
  std::vector<std::pair<std::string, bool>>& m_calls;
};

// Only the exact mode "DrawStretched" stretches; other case and a trailing space do not, yet each
// call returns 1. The word with the path alone returns 0.
TEST(CommandWords, ForegroundPictureStretchesOnlyForDrawStretched) {
  std::vector<std::pair<std::string, bool>> calls;
  CSampleRegistry registry;
  CWaveEditorEngine::Parts parts;
  parts.painter = std::make_unique<PictureRecorder>(calls);
  CWaveEditorEngine engine(registry, std::move(parts));
  calls.clear();  // the default picture of construction
  for (const char* mode : {"", "DrawStretched", "drawstretched", "DrawStretched "})
    EXPECT_EQ(RunWordSSS(engine, "SetForeGroundPicture", "p.bmp", mode, "unused"), 1);
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{
                       {"p.bmp", false}, {"p.bmp", true}, {"p.bmp", false}, {"p.bmp", false}}));
  EXPECT_EQ(RunWordS(engine, "SetForeGroundPicture", "p.bmp"), 0);
}

}  // namespace
}  // namespace waveeditor
