// Recording stand-ins for everything the shell's handlers reach: the modules,
// the message box, the scene organizer, the drag image form, the wave editor,
// the skin engine, the later shell routines and the platform. Every call is
// written as one line into one log, so the order across objects shows.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/elementbridge/SkinEngine.h"
#include "shell/seams/AppModules.h"
#include "shell/seams/ShellPlatform.h"
#include "testsupport/FakeSkinEngine.h"
#include "window/DragDrop.h"
#include "zvac/ZvException.h"

namespace korvan::test {

// One function-local static log shared by every fake and every test, so lines from different
// objects keep their call order. It lives until the program ends, so its lines carry over unless a
// test takes them out.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
inline void Note(const std::string& line) { Log().push_back(line); }

using testsupport::Show;  // a value of an event or command as text

// Separates non-empty parts with single spaces, but an empty part after a non-empty one still adds
// a space. So Join({"a", "b", ""}) gives "a b ", and a button state without paint logs with a
// trailing blank.
inline std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

// The module interface, recorded under the module's name; TakeCommand
// throws while `failing` is set.
template <class Base>
class FakeModule : public Base {
 public:
  // The name prefixes every line this fake writes, for example "mixer.".
  explicit FakeModule(std::string name) : m_name(std::move(name)) {}
  bool failing = false;

  void SecondInit() override { Call("SecondInit"); }
  // The line is written before the throw, so a failing command still shows in the log.
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override {
    Call("TakeCommand " + commandName + "=" + commandValue + " " + elementname + "#" +
         std::to_string(elementindex) + " [" + scrollValue + "]");
    if (failing) throw zvac::CZvMessageException("module failed");
    return 1;
  }
  void OrganizeContextMenu(const std::string& key) override { Call("OrganizeContextMenu " + key); }
  void MatrixEvent(const std::string& elementname, int32_t elementindex, int32_t x, int32_t y,
                   int32_t status, std::optional<int32_t> shortcuts) override {
    // A missing shortcuts value is written as "-".
    Call(Join({"MatrixEvent", elementname, std::to_string(elementindex), std::to_string(x),
               std::to_string(y), std::to_string(status),
               shortcuts ? std::to_string(*shortcuts) : "-"}));
  }
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) override {
    Call("DLT001_SampleName_Answer " + std::to_string(answer) + " " + newFile);
  }
  void DLS005_DeleteSample_Answer(int32_t answer) override {
    Call("DLS005_DeleteSample_Answer " + std::to_string(answer));
  }

 protected:
  // Const so that const overrides can also log.
  void Call(const std::string& what) const { Note(m_name + "." + what); }
  std::string m_name;
};

class FakeArranger : public FakeModule<ArrangerModule> {
 public:
  FakeArranger() : FakeModule("arranger") {}
  void TuPlay() override { Call("TuPlay"); }
  void TuStop() override { Call("TuStop"); }
  // " checked" is appended only when the check box was set.
  void HelpMe_Answer(int32_t answer, bool checkState) override {
    Call("HelpMe_Answer " + std::to_string(answer) + (checkState ? " checked" : ""));
  }
  void MixKiller_Answer_LM(int32_t answer) override {
    Call("MixKiller_Answer_LM " + std::to_string(answer));
  }
  void MixKiller_Answer_RA(int32_t answer) override {
    Call("MixKiller_Answer_RA " + std::to_string(answer));
  }
};

class FakeSamplePool : public FakeModule<SamplePoolModule> {
 public:
  FakeSamplePool() : FakeModule("samplePool") {}
  void LineUpPool() override { Call("LineUpPool"); }
  void LineDownPool() override { Call("LineDownPool"); }
  // " simply" marks the simple form of the pool change.
  void ChangePool(const std::string& scene, bool machEsEinfach) override {
    Call("ChangePool " + scene + (machEsEinfach ? " simply" : ""));
  }
  void SetPoolDefaults() override { Call("SetPoolDefaults"); }
  // Also clears archivDa, so code that reads the flag afterwards sees the archive hidden.
  void HideArchiv() override {
    Call("HideArchiv");
    archivDa = false;
  }
  // Also clears explorerDa, so code that reads the flag afterwards sees the explorer hidden.
  void HideExplorer() override {
    Call("HideExplorer");
    explorerDa = false;
  }
};

// Effect-list calls shared by the mixer and sample editor fakes. Call lives in a dependent base
// class, so it is reached through this->.
template <class Base>
class FakeEffectList : public FakeModule<Base> {
 public:
  using FakeModule<Base>::FakeModule;
  // Logs the call and returns an empty string.
  std::string WriteString(int32_t comboIndex, int32_t listIndex) override {
    this->Call("WriteString " + std::to_string(comboIndex) + " " + std::to_string(listIndex));
    return {};
  }
  void ReadString(int32_t comboIndex, int32_t listIndex) override {
    this->Call("ReadString " + std::to_string(comboIndex) + " " + std::to_string(listIndex));
  }
  void WriteEQString(int32_t listIndex) override {
    this->Call("WriteEQString " + std::to_string(listIndex));
  }
  void ReadEQString(int32_t listIndex) override {
    this->Call("ReadEQString " + std::to_string(listIndex));
  }
};

class FakeMixer : public FakeEffectList<MixerModule> {
 public:
  FakeMixer() : FakeEffectList("mixer") {}
};

class FakeSampleEditor : public FakeEffectList<SampleEditorModule> {
 public:
  FakeSampleEditor() : FakeEffectList("sampleEditor") {}
  void OrganizeTT(double x, double y) override { Call(Join({"OrganizeTT", Num(x), Num(y)})); }
  void TakeValues(int32_t element) override { Call("TakeValues " + std::to_string(element)); }
  void WriteAllFXPreset(int32_t preset) override {
    Call("WriteAllFXPreset " + std::to_string(preset));
  }
  void ReadAllFXPreset(int32_t preset) override {
    Call("ReadAllFXPreset " + std::to_string(preset));
  }
  void UpDateEditorFromZoomScroller(double value) override {
    Call("UpDateEditorFromZoomScroller " + Num(value));
  }
  // Uses default stream formatting, so 0.25 prints as "0.25" and 2.0 as "2", matching the logged
  // OrganizeTT lines.
  static std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
};

class FakeDrumPads : public FakeModule<DrumPadsModule> {
 public:
  FakeDrumPads() : FakeModule("drumPads") {}
  void MakeDrumActive(int32_t pad) override { Call("MakeDrumActive " + std::to_string(pad)); }
  void MakeDrumPassive(int32_t pad) override { Call("MakeDrumPassive " + std::to_string(pad)); }
};

class FakeNoiseGenerator : public FakeModule<NoiseGeneratorModule> {
 public:
  FakeNoiseGenerator() : FakeModule("noiseGenerator") {}
  void OrganizeTT(double x, double y) override {
    Call(Join({"OrganizeTT", FakeSampleEditor::Num(x), FakeSampleEditor::Num(y)}));
  }
  // Logs the barListIndex a handler stored before the call, so the log shows the index chosen (2
  // in the combo test).
  void CalcScrollValues() override { Call("CalcScrollValues " + std::to_string(barListIndex)); }
  void OrganizeKeyEvent() override { Call("OrganizeKeyEvent"); }
};

class FakeRecordingStudio : public FakeModule<RecordingStudioModule> {
 public:
  FakeRecordingStudio() : FakeModule("recordingStudio") {}
  void TakeValues(int32_t element) override { Call("TakeValues " + std::to_string(element)); }
};

class FakeVideoExport : public FakeModule<VideoExportModule> {
 public:
  FakeVideoExport() : FakeModule("videoExport") {}
  void TakeValues(int32_t element) override { Call("TakeValues " + std::to_string(element)); }
};

// Writes the base's answerTo first and then the fields separated by '|', with the check state as 1
// or 0.
class FakeMessage : public FakeModule<MessageModule> {
 public:
  FakeMessage() : FakeModule("message") {}
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkState) override {
    Call("ShowMessage " + std::to_string(answerTo) + " " + title + "|" + message + "|" + button1 +
         "|" + button2 + "|" + label1 + "|" + checkLabel + "|" + (checkState ? "1" : "0"));
  }
};

// Not a FakeModule, so it writes its single line directly.
class FakeCdPlayer : public CdPlayerModule {
 public:
  void EjectCDb4Play_Answer(int32_t answer) override {
    Note("cdPlayer.EjectCDb4Play_Answer " + std::to_string(answer));
  }
};

class FakeOrganizer : public SceneOrganizer {
 public:
  std::map<std::string, int32_t> scenes;  // name -> index

  // Returns 0 for every scene name.
  int32_t SzenenUmschalten(const std::string& scenename) override {
    Note("organizer.SzenenUmschalten " + scenename);
    return 0;
  }
  // Only the parent index and the message choice are logged; the children are not.
  int32_t SceneSwitch(int32_t indexParent, const std::array<int32_t, 10>& children,
                      bool showTheMessage) override {
    Note("organizer.SceneSwitch " + std::to_string(indexParent) +
         (showTheMessage ? " show" : " hide"));
    return 0;
  }
  // Names not registered in scenes map to index 0.
  int32_t GetSceneIndex(const std::string& scenename) override {
    const auto it = scenes.find(scenename);
    return it == scenes.end() ? 0 : it->second;
  }
  void OrganizePlay(const std::string& scenename) override {
    Note("organizer.OrganizePlay " + scenename);
  }
  void ShowCaption(int32_t button) override {
    Note("organizer.ShowCaption " + std::to_string(button));
  }
};

// Load and Unload also set isDrag, so handlers see the drag state they caused.
class FakeDragDrop : public DragDropForm {
 public:
  void Load() override {
    Note("drag.Load");
    isDrag = true;
  }
  void Unload() override {
    Note("drag.Unload");
    isDrag = false;
  }
  void MoveDD(int32_t x, int32_t y) override {
    Note("drag.MoveDD " + std::to_string(x) + "," + std::to_string(y));
  }
  // Leaves the effect unchanged. An empty data text leaves two spaces before "effect".
  void TakeData(platform::win::DataObject& data, int32_t& effect) override {
    Note("drag.TakeData " + data.text + " effect " + std::to_string(effect));
  }
};

class FakeWaveEditor : public WaveEditorElement {
 public:
  void UserFunction(const std::string& command) override {
    Note("waveEditor.UserFunction " + command);
  }
};

class FakeRoutines : public IShellRoutines {
 public:
  void ScrollTracksLeft() override { Note("ScrollTracksLeft"); }
  void ScrollTracksRight() override { Note("ScrollTracksRight"); }
  void RequestSoundCDCheck() override { Note("RequestSoundCDCheck"); }
  void InsertCDRetry_Answer(int32_t answer) override {
    Note("InsertCDRetry_Answer " + std::to_string(answer));
  }
  void InsertCD_Answer() override { Note("InsertCD_Answer"); }
  void OnBarChanged() override { Note("OnBarChanged"); }
  void ShowGeneratorMatrix() override { Note("ShowGeneratorMatrix"); }
};

class FakeSkin : public ISkinEngine {
 public:
  std::map<std::string, std::string> texts;                         // text key -> text
  std::map<std::pair<int32_t, std::string>, std::string> specials;  // (element, key) -> value

  // Each value is appended through Show, and the call always returns an empty any.
  std::any UniversalBefehl(const std::string& word, const EventArgs& values) override {
    std::string line = "skin.UniversalBefehl " + word;
    for (const std::any& v : values) line += " " + Show(v);
    Note(line);
    return {};
  }
  void PushButton(int32_t element) override { Note("skin.PushButton " + std::to_string(element)); }
  void SetButtonState(int32_t element, const std::string& state, bool paint) override {
    Note(Join({"skin.SetButtonState", std::to_string(element), state, paint ? "paint" : ""}));
  }
  void SetButtonStateSilent(int32_t element, const std::string& state, bool paint) override {
    Note(Join({"skin.SetButtonStateSilent", std::to_string(element), state, paint ? "paint" : ""}));
  }
  // Logged under the short name "skin.HidePopUpScroller".
  void PopupScroller_HidePopUpScroller(int32_t element) override {
    Note("skin.HidePopUpScroller " + std::to_string(element));
  }
  void Scene_ResetSceneModal() override { Note("skin.Scene_ResetSceneModal"); }
  void SetText(int32_t element, const std::string& text, const std::string& colour,
               const std::string& state) override {
    Note("skin.SetText " + std::to_string(element) + " '" + text + "' '" + colour + "' '" + state +
         "'");
  }
  void RefreshElement(int32_t element) override {
    Note("skin.RefreshElement " + std::to_string(element));
  }
  // A key with no text comes back as the key itself, so untranslated text passes through
  // unchanged.
  std::string GetKonstante(const std::string& key) override {
    const auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
  }
  // An (element, key) pair with no entry gives an empty string.
  std::string GetElemetSpecial(int32_t element, const std::string& key) override {
    const auto it = specials.find({element, key});
    return it == specials.end() ? std::string() : it->second;
  }
};

// Keys held now and keys pressed since their last query; the cursor; what
// was opened or started.
class FakePlatform : public IShellPlatform {
 public:
  // Keys reported as held down now.
  std::map<int32_t, bool> held;
  // Keys reported as pressed once since their last query.
  std::map<int32_t, bool> pressed;
  int32_t cursorX = 0, cursorY = 0;
  bool startResult = true;
  bool browser = true;  // a web browser takes the pages

  // Sets bit 0x8000 for a held key and bit 1 for a press since the last query, then clears the
  // press. A key both held and pressed gives 0x8001, which is -32767 as int16_t, and the next
  // query gives -32768.
  int16_t AsyncKeyState(int32_t key) override {
    queried.push_back(key);
    const bool wasPressed = pressed[key];
    pressed[key] = false;
    return static_cast<int16_t>((held[key] ? 0x8000 : 0) | (wasPressed ? 1 : 0));
  }
  void CursorPos(int32_t& x, int32_t& y) override {
    x = cursorX;
    y = cursorY;
  }
  // Returns browser, so a test can make the page fail to open.
  bool OpenInBrowser(const std::string& address) override {
    Note("OpenInBrowser " + address);
    return browser;
  }
  // Each argument is logged in brackets, so empty arguments stay visible.
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) override {
    std::string line = "StartProgram " + program + " in " + workingFolder + " with";
    for (const std::string& a : arguments) line += " [" + a + "]";
    Note(line);
    return startResult;
  }
  // Every AsyncKeyState call appends its key here, including repeats.
  std::vector<int32_t> queried;  // key codes in the order asked
};

}  // namespace korvan::test
