// Recording fakes of the shell's parts, all writing into one call log so that
// tests see the order across them, and the fixture that wires them with the
// fake engine library.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/loop/MainLoopJobs.h"
#include "shell/seams/Machine.h"
#include "shell/seams/ShellPlatform.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/FakeSkinEngine.h"
#include "testsupport/FakeVandrel.h"
#include "testsupport/Files.h"
#include "testsupport/RecordingReporter.h"
#include "testsupport/TempDir.h"

namespace korvan::test::program {

using Log = std::vector<std::string>;

// The entries of the log that begin with the prefix, without it.
inline Log Only(const Log& log, const std::string& prefix) {
  // rfind(prefix, 0) only matches at position 0, so this is a starts-with test. For example,
  // Only(log, "skin.") turns "skin.MainLoop" into "MainLoop" and leaves out every "platform."
  // entry.
  Log out;
  for (const std::string& entry : log) {
    if (entry.rfind(prefix, 0) == 0) out.push_back(entry.substr(prefix.size()));
  }
  return out;
}

// Only an entry equal to the whole string counts; a prefix or part of an entry does not match.
inline bool Has(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

// The platform's clock moves only when the code under test calls Sleep or WaitForMessages. Time
// passes exactly as far as the shell waits, and never on its own.
class FakePlatform : public IMachine {
 public:
  explicit FakePlatform(Log& log) : m_log(log) {}

  std::string appPath;
  uint32_t clock = 100000;
  bool otherInstance = false;
  std::string windowsVersion = "winxp";
  int32_t depth = 32;
  bool endRequested = false;
  bool hasMixer = false;  // the tools library answers the speaker volume
  int32_t speakerLeft = 0, speakerRight = 0;
  // This runs on each message pump; StartAndEnd uses it to count pumps and end the program.
  std::function<void()> onPump;

  uint32_t Clock() override { return clock; }
  void Sleep(int32_t milliseconds) override { clock += uint32_t(milliseconds); }
  void PumpMessages() override {
    m_log.push_back("platform.Pump");
    if (onPump) onPump();
  }
  // A wait for the next message lasts its whole time.
  void WaitForMessages(int32_t milliseconds) override {
    m_log.push_back("platform.Wait " + std::to_string(milliseconds));
    clock += uint32_t(milliseconds);
  }
  uint64_t activity = 0;  // the window activity
  bool buttonHeld = false;
  uint64_t WindowActivity() override { return activity; }
  bool MouseButtonHeld() override { return buttonHeld; }
  bool EndRequested() override { return endRequested; }
  bool OtherInstanceRuns() override { return otherInstance; }
  std::string ApplicationPath() override { return appPath; }
  std::string WindowsVersion() override { return windowsVersion; }
  // This reports one screen with the set colour depth and a 1280 by 1024 resolution to the
  // toolbox, so depth decides what the start-up sees.
  void DeviceColors() override { ToolBox().DeviceColorsOf(1, depth, 1280, 1024); }
  void ShowTaskIcon(const std::string& caption) override {
    m_log.push_back("platform.ShowTaskIcon " + caption);
  }
  void UnloadTaskIcon() override { m_log.push_back("platform.UnloadTaskIcon"); }
  void LoadReceiver() override {}
  void ScreenWaitPointer() override {}
  void MessageBox(const std::string& text, const std::string& title) override {
    m_log.push_back("platform.MessageBox " + title + "|" + text);
  }
  // Without a mixer this answers false and leaves left and right as the caller passed them.
  bool MixerVolume(int32_t& left, int32_t& right) override {
    if (!hasMixer) return false;
    left = speakerLeft;
    right = speakerRight;
    return true;
  }
  void SynthCleanup() override { m_log.push_back("platform.SynthCleanup"); }
  void ScreenModeExit() override { m_log.push_back("platform.ScreenModeExit"); }

 private:
  Log& m_log;
};

// A skin of named elements and scenes; element rectangles and specials from
// tables.
class FakeSkin : public IShellSkin {
 public:
  // Every call that changes something or shows something is written to the shared log. Getters
  // only read the tables below.
  explicit FakeSkin(Log& log) : m_log(log) {}

  // This is one named element. The index is what the shell uses in place of the name, and specials
  // answer GetElemetSpecial.
  struct Element {
    int32_t index = 0;
    ElementRect rect;
    std::map<std::string, std::string> specials;
  };
  int32_t initResult = 0;
  std::map<std::string, Element> elements;  // by name
  std::vector<std::string> scenes = {"MAIN", "SAMPLEPOOL", "ANIMATOR", "DIALOGBOX", "MIXER"};
  std::map<std::string, std::string> texts;     // text key -> text
  std::map<std::string, std::string> specials;  // application specials
  std::map<int32_t, double> scrollers;
  std::map<int32_t, std::string> states;  // button states; "passive" when not set
  std::map<int32_t, std::string> shownTexts;
  // Screen position of each scene window's top left corner, by scene index.
  std::map<int32_t, ElementRect> sceneWindows;
  RQPersistanceMaster2 store;
  // PersistenzSchreiben writes the store to this path; with the path empty nothing is written.
  std::string persistenceFile;  // written by PersistenzSchreiben when set
  std::function<void(int32_t)> onPush;
  std::function<void()> onPersistenzSchreiben;

  // Adds an element at the next index.
  Element& Add(const std::string& name, ElementRect rect = {}) {
    // The index is the map's size after the name is put in, so new names get 1, 2, 3 and so on in
    // the order they are added. The rig's six main-screen elements get 1 to 6. Adding a name again
    // reuses its entry and gives it the current count as its index.
    Element& e = elements[name];
    e.index = int32_t(elements.size());
    e.rect = rect;
    return e;
  }

  int32_t SetFlags(const std::string& flagString) override {
    m_log.push_back("skin.SetFlags " + flagString);
    return 1;
  }
  // This fills the name-to-index collection from the elements added so far, so elements must be
  // added before init. The start-up's result is whatever initResult the test set.
  int32_t init(const std::string& applikationsini, const std::string& appName,
               const std::string& applikationpath, const std::string& iconPath, bool onblack,
               const std::string& mainSceneName, bool noResize, int32_t forceResolution) override {
    m_log.push_back("skin.init " + applikationsini + " " + appName);
    for (const auto& [name, e] : elements) m_names.Add(e.index, name);
    return initResult;
  }
  // This is the collection that init fills; it stays empty until init runs.
  KeyedList<int32_t>* GetNameIndexCollection() override { return &m_names; }
  RQPersistanceMaster2* GetPersistenzmaster() override { return &store; }
  int32_t SetComObject(IEventSink* kom) override {
    m_log.push_back("skin.SetComObject");
    return 0;
  }
  int32_t BeendeIntro() override {
    m_log.push_back("skin.BeendeIntro");
    return 0;
  }
  void MainLoop() override { m_log.push_back("skin.MainLoop"); }
  bool atRest = false;
  bool AtRest() override { return atRest; }
  // This logs first, then writes the store if a path is set, then calls the hook.
  void PersistenzSchreiben() override {
    m_log.push_back("skin.PersistenzSchreiben");
    if (!persistenceFile.empty()) store.WriteIni(persistenceFile);
    if (onPersistenzSchreiben) onPersistenzSchreiben();
  }
  void UnloadAll() override { m_log.push_back("skin.UnloadAll"); }

  int32_t GetSceneNumber() override { return int32_t(scenes.size()); }
  // The match goes through EqualsText, and an unknown name gives 0. A known name gives its 1-based
  // position, so "MIXER" gives 5.
  int32_t GetSceneIndex(const std::string& name) override {
    for (size_t i = 0; i < scenes.size(); ++i) {
      if (EqualsText(scenes[i], name)) return int32_t(i + 1);
    }
    return 0;
  }
  // Each scene gets a distinct, predictable handle, for example 104 for DIALOGBOX.
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override { return 100 + sceneIndex; }
  int32_t LoadSources(int32_t sceneIndex) override { return 0; }
  int32_t PaintScene(int32_t sceneIndex) override { return 0; }
  // Only the first scene of the composite goes into the log; CompositeSkin overrides this to keep
  // whole composites.
  int32_t SetScene(const SceneComposite& scenes) override {
    m_log.push_back("skin.SetScene " + std::to_string(scenes[0]));
    return 0;
  }
  int32_t GetCenterX() override { return 0; }
  int32_t GetCenterY() override { return 32; }

  // An unknown name gives 0, which is no element's index because Add starts at 1.
  int32_t GetElementIndex(const std::string& name) override {
    const Element* e = Find(name);
    return e != nullptr ? e->index : 0;
  }
  // Through At, an unknown index reads a static empty Element, so its rectangle is all zeros and
  // it has no specials.
  int32_t GetElemetLeft(int32_t i) override { return At(i).rect.left; }
  int32_t GetElemetTop(int32_t i) override { return At(i).rect.top; }
  int32_t GetElemetWidth(int32_t i) override { return At(i).rect.width; }
  int32_t GetElemetHeight(int32_t i) override { return At(i).rect.height; }
  std::string GetElemetSpecial(int32_t i, const std::string& key) override {
    const auto& s = At(i).specials;
    const auto found = s.find(key);
    return found != s.end() ? found->second : std::string();
  }
  void PushButton(int32_t elementindex) override {
    m_log.push_back("skin.PushButton " + std::to_string(elementindex));
    if (onPush) onPush(elementindex);
  }
  // A button that was never set reads as "passive".
  std::string GetButtonState(int32_t elementindex) override {
    const auto found = states.find(elementindex);
    return found != states.end() ? found->second : "passive";
  }
  // Called with the element after SetButtonState, whose command the real
  // skin sends; nothing when unset.
  std::function<void(int32_t)> onSetState;
  // This stores the state and then calls onSetState. The silent variant below stores and logs the
  // state but calls no hook.
  void SetButtonState(int32_t elementindex, const std::string& state, bool paint) override {
    m_log.push_back("skin.SetButtonState " + std::to_string(elementindex) + " " + state);
    states[elementindex] = state;
    if (onSetState) onSetState(elementindex);
  }
  void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool paint) override {
    m_log.push_back("skin.SetButtonStateSilent " + std::to_string(elementindex) + " " + state);
    states[elementindex] = state;
  }
  // The scroller is kept as a double and handed out through CLng. An element that was never set
  // reads 0, because operator[] inserts a zero value.
  int32_t GetScrollerValue(int32_t elementindex) override { return CLng(scrollers[elementindex]); }
  void SetScrollerValue(int32_t elementindex, double value) override {
    m_log.push_back("skin.SetScrollerValue " + std::to_string(elementindex));
    scrollers[elementindex] = value;
  }
  void SetScrollerValueSilent(int32_t elementindex, double value) override {
    m_log.push_back("skin.SetScrollerValueSilent " + std::to_string(elementindex) + " " +
                    testsupport::Show(std::any(value)));
    scrollers[elementindex] = value;
  }
  void SetText(int32_t elementindex, const std::string& text, const std::string& textColour,
               const std::string& buttonState) override {
    m_log.push_back("skin.SetText " + std::to_string(elementindex) + " " + text);
    shownTexts[elementindex] = text;
  }
  void RefreshElement(int32_t elementindex) override {}
  void SetElementVisible(int32_t elementindex, bool visible) override {
    m_log.push_back("skin.SetElementVisible " + std::to_string(elementindex) +
                    (visible ? " shown" : " hidden"));
  }
  // Text edits' texts and list boxes' entries, by element; lists show
  // listVisible entries at once.
  std::map<int32_t, std::string> editTexts;
  // Reading through operator[] creates an empty entry for an unknown element, so asking for the
  // count of an untouched list gives 0.
  std::map<int32_t, std::vector<std::string>> lists;
  std::map<int32_t, int32_t> listTops, listSelections;
  // This is how many entries each list box reports as visible at once, 8 unless a test changes it.
  int32_t listVisible = 8;
  std::string TextEdit_GetText(int32_t elementindex) override { return editTexts[elementindex]; }
  int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) override {
    editTexts[elementindex] = text;
    return 0;
  }
  int32_t List_AddElement(int32_t elementindex, const std::string& text) override {
    lists[elementindex].push_back(text);
    return 0;
  }
  int32_t List_DeleteElement(int32_t elementindex, int32_t entry) override {
    std::vector<std::string>& list = lists[elementindex];
    // An entry outside the list is ignored, and the call still returns 0.
    if (entry >= 0 && size_t(entry) < list.size()) list.erase(list.begin() + entry);
    return 0;
  }
  // -1 means nothing is selected; it is also the answer for a list that was never touched.
  int32_t List_GetSelectedIndex(int32_t elementindex) override {
    const auto found = listSelections.find(elementindex);
    return found != listSelections.end() ? found->second : -1;
  }
  int32_t List_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) override {
    listSelections[elementindex] = entry;
    return 0;
  }
  int32_t List_GetElementsVisible(int32_t elementindex) override { return listVisible; }
  int32_t List_GetListCount(int32_t elementindex) override {
    return int32_t(lists[elementindex].size());
  }
  int32_t List_GetTopElement(int32_t elementindex) override { return listTops[elementindex]; }
  int32_t List_SetTopElement(int32_t elementindex, int32_t entry) override {
    listTops[elementindex] = entry;
    return 0;
  }
  // GetHitButton ignores the position and gives this value wherever the mouse is.
  int32_t hitButton = 0;  // the button GetHitButton answers
  int32_t GetHitButton(int32_t xScreen, int32_t yScreen) override { return hitButton; }
  // Step-matrix cells as "element x,y=value", in the order they were set.
  std::vector<std::string> cells;
  // Each cell is kept as an entry such as "12 3,4=1", meaning element 12, column 3, row 4, status
  // 1.
  int32_t SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y,
                               int32_t status) override {
    cells.push_back(std::to_string(elementindex) + " " + std::to_string(x) + "," +
                    std::to_string(y) + "=" + std::to_string(status));
    return 0;
  }
  void SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paint) override {
    m_log.push_back("skin.SetScrollerPromilleSilent " + std::to_string(elementindex) + " " +
                    std::to_string(value));
  }
  void PlayMe(int32_t elementindex, double time, double barWidth) override {
    m_log.push_back("skin.PlayMe " + std::to_string(elementindex) + " " +
                    testsupport::Show(std::any(time)) + " " +
                    testsupport::Show(std::any(barWidth)));
  }
  void StopMe(int32_t elementindex) override {
    m_log.push_back("skin.StopMe " + std::to_string(elementindex));
  }
  int32_t Animation_SetPhase(int32_t elementindex, int32_t phase) override {
    m_log.push_back("skin.Animation_SetPhase " + std::to_string(elementindex) + " " +
                    std::to_string(phase));
    return 0;
  }
  void PopupScroller_HidePopUpScroller(int32_t elementindex) override {
    m_log.push_back("skin.PopupScroller_HidePopUpScroller " + std::to_string(elementindex));
  }
  void PopupScroller_Popup(int32_t elementindex) override {
    m_log.push_back("skin.PopupScroller_Popup " + std::to_string(elementindex));
  }
  void ContextMenu_PopupContextMenu(int32_t elementindex, int32_t contextIndex) override {
    m_log.push_back("skin.ContextMenu_PopupContextMenu " + std::to_string(elementindex) + " " +
                    std::to_string(contextIndex));
  }
  void PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left, int32_t top,
                                            bool stay, bool poscursor) override {
    m_log.push_back("skin.PopupScroller_ShowPopUpScrollerAtPos " + std::to_string(elementindex) +
                    " " + std::to_string(left) + "," + std::to_string(top) + (stay ? " stay" : "") +
                    (poscursor ? " poscursor" : ""));
  }
  void FreeQuicktip_Show(const std::string& text, int32_t x, int32_t y) override {
    m_log.push_back("skin.FreeQuicktip_Show " + text + " " + std::to_string(x) + " " +
                    std::to_string(y));
  }
  void FreeQuicktip_Hide() override { m_log.push_back("skin.FreeQuicktip_Hide"); }
  // An unknown scene reads an inserted zero rectangle. Right and bottom add width and height to
  // the corner, so a window at left 100 with width 50 ends at 150.
  int32_t SceneScreenLeft(int32_t sceneIndex) override { return sceneWindows[sceneIndex].left; }
  int32_t SceneScreenTop(int32_t sceneIndex) override { return sceneWindows[sceneIndex].top; }
  int32_t SceneScreenRight(int32_t sceneIndex) override {
    return sceneWindows[sceneIndex].left + sceneWindows[sceneIndex].width;
  }
  int32_t SceneScreenBottom(int32_t sceneIndex) override {
    return sceneWindows[sceneIndex].top + sceneWindows[sceneIndex].height;
  }
  // GetHitScene ignores the position and gives this value wherever the mouse is.
  int32_t hitScene = 0;  // the scene GetHitScene answers
  int32_t GetHitScene(int32_t xScreen, int32_t yScreen) override { return hitScene; }
  std::string GetSceneName(int32_t sceneIndex) override {
    // This is the reverse of GetSceneIndex: 4 gives "DIALOGBOX", and 0 or anything past the list
    // gives "".
    return sceneIndex >= 1 && size_t(sceneIndex) <= scenes.size() ? scenes[sceneIndex - 1] : "";
  }
  int32_t MausMove(int32_t button, int32_t shift, int32_t x, int32_t y,
                   const std::string& scenename, int32_t sceneIndex) override {
    m_log.push_back("skin.MausMove " + std::to_string(button) + " " + std::to_string(shift) + " " +
                    std::to_string(x) + "," + std::to_string(y) + " " + scenename + " " +
                    std::to_string(sceneIndex));
    return 0;
  }
  std::string GetApplicationSpecialValue(const std::string& key) override {
    const auto found = specials.find(key);
    return found != specials.end() ? found->second : std::string();
  }
  // A missing text key comes back as the key itself. An unset "M_OK", for example, shows up as
  // "M_OK" in the message, which makes missing texts easy to spot in the log.
  std::string GetKonstante(const std::string& key) override {
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : key;
  }
  // Answers universal commands (each still recorded) when set.
  std::function<std::any(const std::string&, const EventArgs&)> universalAnswer;
  // Every command is logged with its values written after the word, for example
  // "skin.UniversalBefehl YR_MausUhr". With no universalAnswer the result is an empty std::any.
  std::any UniversalBefehl(const std::string& word, const EventArgs& values) override {
    m_log.push_back("skin.UniversalBefehl " + word + testsupport::Show(values));
    return universalAnswer ? universalAnswer(word, values) : std::any();
  }
  ISkinEngine* Engine() override { return nullptr; }

 private:
  // The names are searched one by one through EqualsText rather than looked up with the map's own
  // key order.
  const Element* Find(const std::string& name) const {
    for (const auto& [key, e] : elements) {
      if (EqualsText(key, name)) return &e;
    }
    return nullptr;
  }
  // This finds the element whose stored index matches. Where two elements share an index, the
  // first in name order wins.
  const Element& At(int32_t index) const {
    static const Element none;
    for (const auto& [name, e] : elements) {
      if (e.index == index) return e;
    }
    return none;
  }

  Log& m_log;
  KeyedList<int32_t> m_names;
};

class FakeOrganizer : public SceneOrganizer {
 public:
  // Scene counts and indices are asked of the skin, so the organizer and the skin always agree on
  // the numbers.
  FakeOrganizer(Log& log, FakeSkin& skin) : m_log(log), m_skin(skin) {}
  int32_t GetScenes() override { return m_skin.GetSceneNumber(); }
  int32_t GetSceneIndex(const std::string& name) override { return m_skin.GetSceneIndex(name); }
  void SzeneLaden(int32_t index, bool init) override {
    m_log.push_back("organizer.SzeneLaden " + std::to_string(index) + (init ? " init" : ""));
  }
  // Besides logging, this records the switched-to scene as actualScene.
  int32_t SzenenUmschalten(const std::string& name) override {
    m_log.push_back("organizer.SzenenUmschalten " + name);
    actualScene = name;
    return 0;
  }

 private:
  Log& m_log;
  FakeSkin& m_skin;
};

class FakeMix : public IMixContainer {
 public:
  explicit FakeMix(Log& log) : m_log(log) {}
  // This is what ReadPersistenz answers, so a test can make the reading of a mix fail.
  MixRead result = MixRead::Loaded;
  MixRead ReadPersistenz(const std::string& path, bool settingsOnly) override {
    m_log.push_back("mix.ReadPersistenz " + path);
    return result;
  }
  std::string edition = "Korvan4";  // what MixErkennung answers
  bool saves = true;                // what SaveFinalMix answers
  // The log entry joins the target, author, title and new-mix number with "|". The result is
  // saves, so a test can make the save fail.
  bool SaveFinalMix(const std::string& target, const std::string& author, const std::string& title,
                    int32_t newMix) override {
    m_log.push_back("mix.SaveFinalMix " + target + "|" + author + "|" + title + "|" +
                    std::to_string(newMix));
    return saves;
  }
  std::string MixErkennung(const std::string& path) override {
    m_log.push_back("mix.MixErkennung " + path);
    return edition;
  }

 private:
  Log& m_log;
};

class FakeCatalogue : public ISampleCatalogue {
 public:
  explicit FakeCatalogue(Log& log) : m_log(log) {}
  void ReadSampleCatalogue() override { m_log.push_back("catalogue.ReadSampleCatalogue"); }

 private:
  Log& m_log;
};

// Each job called by the main loop is logged as "jobs." plus its name, so a test sees the order of
// the jobs among the other parts' calls.
class RecordingJobs : public IMainLoopJobs {
 public:
  explicit RecordingJobs(Log& log) : m_log(log) {}
  std::function<void()> onPlayPosition;

  void UpdatePlayPosition() override {
    Record("UpdatePlayPosition");
    // This hook runs after the play-position job is logged, so a test can act in the middle of a
    // loop pass.
    if (onPlayPosition) onPlayPosition();
  }
  void UpdateEngineWindows() override { Record("UpdateEngineWindows"); }
  void ShowEngineNumber() override { Record("ShowEngineNumber"); }
  void HandleWindKeys(int32_t wind, int32_t rewind) override {
    Record("HandleWindKeys " + std::to_string(wind) + " " + std::to_string(rewind));
  }
  void WindStep() override { Record("WindStep"); }
  void StepBarForward() override { Record("StepBarForward"); }
  void RewindStep() override { Record("RewindStep"); }
  void StepBarBack() override { Record("StepBarBack"); }
  void HandleEngineDrop() override { Record("HandleEngineDrop"); }
  void HandleEngineDragStart() override { Record("HandleEngineDragStart"); }
  void MoveDragImage() override { Record("MoveDragImage"); }
  void PollWebDrops() override { Record("PollWebDrops"); }
  void ShowClipVolumePopup() override { Record("ShowClipVolumePopup"); }
  void AutoHideClipVolumePopup() override { Record("AutoHideClipVolumePopup"); }
  void ShowArchiveContextMenu() override { Record("ShowArchiveContextMenu"); }
  void CloseClipVolumePopup() override { Record("CloseClipVolumePopup"); }
  void HandleArrangerClick() override { Record("HandleArrangerClick"); }
  void ClearArrangerSpareFlag() override { Record("ClearArrangerSpareFlag"); }
  void CloseClipVolumePopupOnRelease() override { Record("CloseClipVolumePopupOnRelease"); }
  void PreviewArchiveSample() override { Record("PreviewArchiveSample"); }
  void FollowNewBar() override { Record("FollowNewBar"); }
  void FollowNewTrack() override { Record("FollowNewTrack"); }
  void ShowEngineQuickTip() override { Record("ShowEngineQuickTip"); }
  void SyncHyperPlay() override { Record("SyncHyperPlay"); }
  void SyncBassPlay() override { Record("SyncBassPlay"); }
  void SyncNoisePlay() override { Record("SyncNoisePlay"); }
  void SyncDrumMatrixPlay() override { Record("SyncDrumMatrixPlay"); }
  void StopMatrixDisplays() override { Record("StopMatrixDisplays"); }
  void UpdateSampleEditorPlay() override { Record("UpdateSampleEditorPlay"); }
  void UpdateCDGrab() override { Record("UpdateCDGrab"); }
  void UpdateRecordingFlash() override { Record("UpdateRecordingFlash"); }
  void UpdateNoiseRecording() override { Record("UpdateNoiseRecording"); }
  void AnimateEffectLeds() override { Record("AnimateEffectLeds"); }
  void CheckDrums() override { Record("CheckDrums"); }
  void WavPlayerOnTimer() override { Record("WavPlayerOnTimer"); }
  void FillTitleList() override { Record("FillTitleList"); }
  void UpdateVideoProgress() override { Record("UpdateVideoProgress"); }
  void ApplyMixValues() override { Record("ApplyMixValues"); }
  // This is a fixed answer that is not logged.
  std::string LedCollFXToString() override { return "FX_LED1"; }

 private:
  void Record(const std::string& job) { m_log.push_back("jobs." + job); }
  Log& m_log;
};

// The key state as the handlers ask it: the left mouse button held or not.
class FakeKeys : public IShellPlatform {
 public:
  bool leftButton = false;
  int16_t AsyncKeyState(int32_t virtualKey) override {
    return virtualKey == 1 && leftButton ? int16_t(-32768) : int16_t(0);
  }
  void CursorPos(int32_t& x, int32_t& y) override { x = y = 0; }
  // No browser opens and no program starts here; both calls answer false.
  bool OpenInBrowser(const std::string& address) override { return false; }
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) override {
    return false;
  }
};

// The fake engine library built beside the bridge's tests.
inline const std::string kFakeVandrel = KORVAN_FAKE_VANDREL;

// The shell wired with the fakes; the program folder is <temp>/app/Prog/Main/
// (the working folders lie two levels above it). One at a time: the shell's
// parts are process-wide.
class ShellRig {
 public:
  // The shell is reset before and after each rig, because its parts are process-wide. Files and
  // paths are made before the parts are handed to Shell().
  ShellRig() {
    ResetShell();
    // The program folder lies three levels below the temp folder, for example
    // <temp>/app/Prog/Main/.
    program = dir.Folder() + "app/Prog/Main/";
    testsupport::WriteFile(program + "Zorvo_AM.ini", "");
    platform.appPath = program;
    skin.persistenceFile = program + "persistence.ini";
    ShellParts& parts = Shell();
    parts.platform = &platform;
    parts.skin = &skin;
    parts.engineLibrary = &library;
    parts.mix = &mix;
    parts.catalogue = &catalogue;
    parts.jobs = &jobs;
    parts.eventSink = &sink;
    parts.moduleLog = &log;
    bridge.SetHost(&host);
    bridge.SetSkinEngine(&engineSkin);
    UniMatrix::bridge = &bridge;
    UniMatrix::organizer = &organizer;
    UniMatrix::routines = &StartUpRoutines();
    UniMatrix::platformServices = &keys;
    YR_ToolBox& tool = ToolBox();
    // The toolbox is process-wide, so the mode flags an earlier test left set are cleared here.
    tool.bit16 = tool.isSwitched = tool.doNotSwitch = tool.switchModeUsed = false;
    // The main screen's elements the start-up reads.
    skin.Add("MA_MAIN", {8, 8, 100, 40});
    skin.Add("MA_CLOSE");
    skin.Add("MA_TRACKWINDOW", {16, 152, 1248, 672});
    skin.Add("MA_VOLUME_SCROLL");
    skin.Add("MA_CONTEXT");
    skin.Add("MA_SAMPLEVOLUME_SCROLL", {0, 0, 13, 15});
  }
  // The shell is reset again here, so the process-wide parts no longer point at this rig's
  // members.
  ~ShellRig() { ResetShell(); }

  // The fakes hold references to this rig's log and skin, so a copy would write into the
  // original's log.
  ShellRig(const ShellRig&) = delete;
  ShellRig& operator=(const ShellRig&) = delete;

  // The product's modules with the main screen's elements resolved, as
  // start-up leaves them; the log starts empty.
  void SetUpProduct() {
    // init must come first, because it fills the name collection that UniMatrix is pointed at
    // next. InitProdukt then builds the modules, and the arranger's FirstInit comes after that.
    skin.init("", "", "", "", true, "", false, 0);
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    UniMatrix::InitProdukt();
    UniMatrix::modules.arranger->FirstInit();
    log.clear();
  }
  // The bridge ready, as after the engine's start; the engine's record empty.
  void StartEngine() {
    // The fake's record is cleared after the bridge starts, so only later calls show up in it.
    bridge.R_DoVandrelInit();
    engine.Clear();
  }

  // Start-up that ends in the first pass's message pump: start-up itself
  // pumps twice (the task-bar form, the receiver form).
  int StartAndEnd() {
    // The pump counter is local and the hook captures it by reference. The first two pumps belong
    // to start-up, and on the third, the main loop's first pass, endProgram is set.
    int pumps = 0;
    platform.onPump = [&pumps] {
      if (++pumps > 2) UniMatrix::endProgram = true;
    };
    return UniMatrix::Main();
  }

  // The protocol file's lines, each without its time.
  Log Protocol() const {
    // The file is split at "\r\n", and each line is cut after its first tab. A line "t\tStart"
    // gives "Start", and a line without a tab stays whole because npos plus 1 is 0. A final "\r\n"
    // adds no empty line.
    Log lines;
    const std::string text = testsupport::ReadFile(program + "Protokoll.txt");
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find("\r\n", start);
      const std::string line = text.substr(start, end - start);
      lines.push_back(line.substr(line.find('\t') + 1));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return lines;
  }

  // The declaration order is the build order. dir must come before program is set, log before
  // every fake that keeps a reference to it, and library before bridge.
  testsupport::TempDir dir{"shell"};
  std::string program;
  Log log;
  FakePlatform platform{log};
  FakeSkin skin{log};
  FakeOrganizer organizer{log, skin};
  FakeMix mix{log};
  FakeCatalogue catalogue{log};
  RecordingJobs jobs{log};
  testsupport::RecordingSink sink;
  FakeKeys keys;
  testsupport::RecordingReporter reporter;
  // This recording fake loads the same library as library, so a test can read the calls the bridge
  // made and set the answers it gets.
  testsupport::FakeVandrel engine{kFakeVandrel};
  VandrelLibrary library{kFakeVandrel};
  zv_Vandrel bridge{library};
  // The bridge takes this as its host in the constructor.
  ShellBridgeHost host;
  testsupport::FakeSkinEngine engineSkin;  // what the bridge reads of the skin engine
};

}  // namespace korvan::test::program
