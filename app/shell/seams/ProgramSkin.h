// The program's skin engine as the shell drives it: each operation of the
// shell's view is the engine's own. What the shell adds on top: a window
// closed by the window manager asks the end question, a scene composite is
// handed to the engine's scene show as parent and children, and the file
// dialogs stay top-level windows (the engine's machine finds none by its
// title) so that no GL display hides them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "shell/seams/FxWaveEditor.h"
#include "shell/seams/ShellSkin.h"
#include "skin/RQAppMaster2.h"
#include "window/Window.h"

namespace korvan {

// Every shell-view call is handed to RQAppMaster2 under the same name, with a few exceptions. init
// hooks the windows, SetScene splits the composite, WaveEditor caches editors, the scene-edge
// queries map to the Scene_…_Screen_Px calls, and three list calls pass their index through
// IndexValue.
class ProgramSkinEngine final : public RQAppMaster2, public IShellSkin {
 public:
  // nullptr: the real machine, dialogs left top-level.
  explicit ProgramSkinEngine(std::unique_ptr<EngineSeam> seam = nullptr);
  ~ProgramSkinEngine() override;

  // ---- start and release
  int32_t SetFlags(const std::string& flagString) override {
    return RQAppMaster2::SetFlags(flagString);
  }
  // The engine's own init runs first. When it answers -1, no window is hooked. Otherwise the
  // background window and each present scene window from index 1 onward get the close hook, and
  // the engine's result is passed back unchanged.
  int32_t init(const std::string& applikationsini, const std::string& appName,
               const std::string& applikationpath, const std::string& iconPath, bool onblack,
               const std::string& mainSceneName, bool noResize, int32_t forceResolution) override;
  KeyedList<int32_t>* GetNameIndexCollection() override {
    return RQAppMaster2::GetNameIndexCollection();
  }
  // Hands out the engine's persistence master. ProgramMix later reads it as
  // UniMatrix::persistenceMaster for its settings scopes.
  RQPersistanceMaster2* GetPersistenzmaster() override {
    return RQAppMaster2::GetPersistenzmaster();
  }
  int32_t SetComObject(IEventSink* kom) override { return RQAppMaster2::SetComObject(kom); }
  int32_t BeendeIntro() override { return RQAppMaster2::BeendeIntro(); }
  // Returns only when the engine's own loop ends.
  void MainLoop() override { RQAppMaster2::MainLoop(); }
  bool AtRest() override { return RQAppMaster2::AtRest(); }
  void PersistenzSchreiben() override { RQAppMaster2::PersistenzSchreiben(); }
  void UnloadAll() override { RQAppMaster2::UnloadAll(); }

  // ---- scenes
  int32_t GetSceneNumber() override { return RQAppMaster2::GetSceneNumber(); }
  int32_t GetSceneIndex(const std::string& scenename) override {
    return RQAppMaster2::GetSceneIndex(scenename);
  }
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override {
    return RQAppMaster2::GetSceneWindowHwnd(sceneIndex);
  }
  int32_t LoadSources(int32_t sceneIndex) override { return RQAppMaster2::LoadSources(sceneIndex); }
  int32_t PaintScene(int32_t sceneIndex) override { return RQAppMaster2::PaintScene(sceneIndex); }
  // The composite's first entry is shown as the parent scene. Its remaining entries fill
  // SceneChildren from the start, and any slots left over keep their value-initialised state.
  int32_t SetScene(const SceneComposite& scenes) override;
  int32_t GetCenterX() override { return RQAppMaster2::GetCenterX(); }
  int32_t GetCenterY() override { return RQAppMaster2::GetCenterY(); }
  // The four screen-edge queries keep the shell's short names but call the engine's
  // Scene_Get…_Screen_Px methods, which take the same scene index.
  int32_t SceneScreenLeft(int32_t sceneIndex) override {
    return Scene_GetSceneLeft_Screen_Px(sceneIndex);
  }
  int32_t SceneScreenTop(int32_t sceneIndex) override {
    return Scene_GetSceneTop_Screen_Px(sceneIndex);
  }
  int32_t SceneScreenRight(int32_t sceneIndex) override {
    return Scene_GetSceneRight_Screen_Px(sceneIndex);
  }
  int32_t SceneScreenBottom(int32_t sceneIndex) override {
    return Scene_GetSceneBottom_Screen_Px(sceneIndex);
  }
  // Answers the engine's index of the scene under the given screen point.
  int32_t GetHitScene(int32_t xScreen, int32_t yScreen) override {
    return RQAppMaster2::GetHitScene(xScreen, yScreen);
  }
  std::string GetSceneName(int32_t sceneIndex) override {
    return RQAppMaster2::GetSceneName(sceneIndex);
  }
  int32_t MausMove(int32_t button, int32_t shift, int32_t x, int32_t y,
                   const std::string& scenename, int32_t sceneIndex) override {
    return RQAppMaster2::MausMove(button, shift, x, y, scenename, sceneIndex);
  }

  // ---- elements
  int32_t GetElementIndex(const std::string& name) override {
    return RQAppMaster2::GetElementIndex(name);
  }
  int32_t GetElemetLeft(int32_t elementindex) override {
    return RQAppMaster2::GetElemetLeft(elementindex);
  }
  int32_t GetElemetTop(int32_t elementindex) override {
    return RQAppMaster2::GetElemetTop(elementindex);
  }
  int32_t GetElemetWidth(int32_t elementindex) override {
    return RQAppMaster2::GetElemetWidth(elementindex);
  }
  int32_t GetElemetHeight(int32_t elementindex) override {
    return RQAppMaster2::GetElemetHeight(elementindex);
  }
  std::string GetElemetSpecial(int32_t elementindex, const std::string& key) override {
    return RQAppMaster2::GetElemetSpecial(elementindex, key);
  }
  void PushButton(int32_t elementindex) override { RQAppMaster2::PushButton(elementindex); }
  std::string GetButtonState(int32_t elementindex) override {
    return RQAppMaster2::GetButtonState(elementindex);
  }
  void SetButtonState(int32_t elementindex, const std::string& state, bool paint) override {
    RQAppMaster2::SetButtonState(elementindex, state, paint);
  }
  void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool paint) override {
    RQAppMaster2::SetButtonStateSilent(elementindex, state, paint);
  }
  // The integer reading of a scroller. GetScrollerValueDbl below gives the same scroller's value
  // as a double.
  int32_t GetScrollerValue(int32_t elementindex) override {
    return RQAppMaster2::GetScrollerValue(elementindex);
  }
  void SetScrollerValue(int32_t elementindex, double value) override {
    RQAppMaster2::SetScrollerValue(elementindex, value);
  }
  void SetScrollerValueSilent(int32_t elementindex, double value) override {
    RQAppMaster2::SetScrollerValueSilent(elementindex, value);
  }
  void SetText(int32_t elementindex, const std::string& text, const std::string& textColour,
               const std::string& buttonState) override {
    RQAppMaster2::SetText(elementindex, text, textColour, buttonState);
  }
  void RefreshElement(int32_t elementindex) override { RQAppMaster2::RefreshElement(elementindex); }
  void SetElementVisible(int32_t elementindex, bool visible) override {
    RQAppMaster2::SetElementVisible(elementindex, visible);
  }
  void Button_SetShapedButton_IgnoreFindwindowCheck(int32_t elementindex, bool ignore) override {
    RQAppMaster2::Button_SetShapedButton_IgnoreFindwindowCheck(elementindex, ignore);
  }
  int32_t GetHitButton(int32_t xScreen, int32_t yScreen) override {
    return RQAppMaster2::GetHitButton(xScreen, yScreen);
  }
  int32_t Animation_SetPhase(int32_t elementindex, int32_t phase) override {
    return RQAppMaster2::Animation_SetPhase(elementindex, phase);
  }
  // Mapped onto the engine's GetScrollerValue_dbl, the only call here whose engine name differs
  // from the shell's apart from the scene edges.
  double GetScrollerValueDbl(int32_t elementindex) override {
    return RQAppMaster2::GetScrollerValue_dbl(elementindex);
  }
  void TimeAndTune_SetValues(int32_t elementindex, double x, double y, int32_t slider) override {
    RQAppMaster2::TimeAndTune_SetValues(elementindex, x, y, slider);
  }
  void SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paint) override {
    RQAppMaster2::SetScrollerPromilleSilent(elementindex, value, paint);
  }
  int32_t SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y,
                               int32_t status) override {
    return RQAppMaster2::SetDrumMatrixElement(elementindex, x, y, status);
  }
  void PlayMe(int32_t elementindex, double time, double barWidth) override {
    RQAppMaster2::PlayMe(elementindex, time, barWidth);
  }
  void StopMe(int32_t elementindex) override { RQAppMaster2::StopMe(elementindex); }
  std::string TextEdit_GetText(int32_t elementindex) override {
    return RQAppMaster2::TextEdit_GetText(elementindex);
  }
  int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) override {
    return RQAppMaster2::TextEdit_SetTextSilent(elementindex, text);
  }
  int32_t List_AddElement(int32_t listindex, const std::string& element) override {
    return RQAppMaster2::List_AddElement(listindex, element);
  }
  int32_t List_DeleteElement(int32_t listindex, int32_t entry) override {
    return RQAppMaster2::List_DeleteElement(listindex, entry);
  }
  int32_t List_GetListCount(int32_t listindex) override {
    return RQAppMaster2::List_GetListCount(listindex);
  }
  int32_t List_GetElementsVisible(int32_t listindex) override {
    // Only this call, List_SetTopElement and List_GetElement pass an index through IndexValue.
    // Every other list and combo call hands its index to the engine as it came.
    return RQAppMaster2::List_GetElementsVisible(IndexValue(listindex));
  }
  int32_t List_GetTopElement(int32_t listindex) override {
    return RQAppMaster2::List_GetTopElement(listindex);
  }
  int32_t List_SetTopElement(int32_t listindex, int32_t entry) override {
    // The list index goes through unchanged; only the entry passes through IndexValue.
    return RQAppMaster2::List_SetTopElement(listindex, IndexValue(entry));
  }
  int32_t List_GetSelectedIndex(int32_t listindex) override {
    return RQAppMaster2::List_GetSelectedIndex(listindex);
  }
  std::string List_GetElement(int32_t listindex, int32_t entry) override {
    // As in List_SetTopElement, only the entry goes through IndexValue.
    return RQAppMaster2::List_GetElement(listindex, IndexValue(entry));
  }
  int32_t List_SetSelectedIndexSilent(int32_t listindex, int32_t entry) override {
    return RQAppMaster2::List_SetSelectedIndexSilent(listindex, entry);
  }
  std::string TextEdit_GetSelectedText(int32_t elementindex) override {
    return RQAppMaster2::TextEdit_GetSelectedText(elementindex);
  }
  int32_t List_SetSelectedIndex(int32_t listindex, int32_t entry) override {
    return RQAppMaster2::List_SetSelectedIndex(listindex, entry);
  }
  int32_t ComboBox2_AddElement(int32_t elementindex, const std::string& text) override {
    return RQAppMaster2::ComboBox2_AddElement(elementindex, text);
  }
  int32_t ComboBox2_SetSelectedIndex(int32_t elementindex, int32_t entry) override {
    return RQAppMaster2::ComboBox2_SetSelectedIndex(elementindex, entry);
  }
  int32_t ComboBox2_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) override {
    return RQAppMaster2::ComboBox2_SetSelectedIndexSilent(elementindex, entry);
  }
  std::string ComboBox2_GetItemText(int32_t elementindex, int32_t entry) override {
    return RQAppMaster2::ComboBox2_GetItemText(elementindex, entry);
  }
  void ComboBox2_SetText(int32_t elementindex, const std::string& text,
                         const std::string& textColour) override {
    RQAppMaster2::ComboBox2_SetText(elementindex, text, textColour);
  }
  void PopupScroller_HidePopUpScroller(int32_t elementindex) override {
    RQAppMaster2::PopupScroller_HidePopUpScroller(elementindex);
  }
  void PopupScroller_Popup(int32_t elementindex) override {
    RQAppMaster2::PopupScroller_Popup(elementindex);
  }
  void ContextMenu_PopupContextMenu(int32_t elementindex, int32_t contextIndex) override {
    RQAppMaster2::ContextMenu_PopupContextMenu(elementindex, contextIndex);
  }
  void PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left, int32_t top,
                                            bool stay, bool poscursor) override {
    RQAppMaster2::PopupScroller_ShowPopUpScrollerAtPos(elementindex, left, top, stay, poscursor);
  }
  void FreeQuicktip_Show(const std::string& text, int32_t x, int32_t y) override {
    RQAppMaster2::FreeQuicktip_Show(text, x, y);
  }
  void FreeQuicktip_Hide() override { RQAppMaster2::FreeQuicktip_Hide(); }
  // Answers nullptr when the engine has no wave-editor element of that name. Otherwise the first
  // request creates one FxWaveEditor for the name and stores it in m_waveEditors. Later requests
  // return that same pointer, which stays valid as long as this object.
  WaveEditorElement* WaveEditor(const std::string& name) override;

  // ---- application
  std::string GetApplicationSpecialValue(const std::string& key) override {
    return RQAppMaster2::GetApplicationSpecialValue(key);
  }
  std::string GetKonstante(const std::string& key) override {
    return RQAppMaster2::GetKonstante(key);
  }
  // Generic word commands go to the engine untouched. RQCommunicationObject sends "YR_SetFocus"
  // this way after a resize.
  std::any UniversalBefehl(const std::string& word, const EventArgs& values) override {
    return RQAppMaster2::UniversalBefehl(word, values);
  }
  // The same object serves as the shell's view and as the skin engine, so both ways of reaching
  // the engine lead to one instance.
  ISkinEngine* Engine() override { return this; }

 private:
  // Adds a hook that reacts only to the close message by calling UniMatrix::AskEndProgram. Every
  // other message passes the hook without effect.
  void AskEndOnClose(platform::win::Window& window);
  // Keyed by element name; owns each editor WaveEditor has handed out.
  std::map<std::string, std::unique_ptr<FxWaveEditor>> m_waveEditors;
};

}  // namespace korvan
