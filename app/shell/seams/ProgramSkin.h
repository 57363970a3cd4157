// The program's skin engine as the shell drives it. Start-up, elements,
// scene showing and painting, the event sink and release are the engine's
// own; for the operations whose parts have not landed yet (the element
// interface, the engine's loop pass, the universal commands) it carries small
// stand-ins: element geometry and specials from the element records, a press
// that sends the element's command, scroller values kept by index, the
// centring offset, and the few universal commands the shell needs. A window
// closed by the window manager asks the end question.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "shell/seams/ShellSkin.h"
#include "skin/RQAppMaster2.h"
#include "window/Window.h"

namespace korvan {

class ProgramSkinEngine final : public RQAppMaster2, public IShellSkin {
 public:
  explicit ProgramSkinEngine(std::unique_ptr<EngineSeam> seam = nullptr);
  ~ProgramSkinEngine() override;

  int32_t SetFlags(const std::string& flagString) override;
  int32_t init(const std::string& applikationsini, const std::string& appName,
               const std::string& applikationpath, const std::string& iconPath, bool onblack,
               const std::string& mainSceneName, bool noResize, int32_t forceResolution) override;
  KeyedList<int32_t>* GetNameIndexCollection() override;
  RQPersistanceMaster2* GetPersistenzmaster() override;
  int32_t SetComObject(IEventSink* kom) override;
  int32_t BeendeIntro() override;
  void MainLoop() override {}
  void PersistenzSchreiben() override;
  void UnloadAll() override;

  int32_t GetSceneNumber() override;
  int32_t GetSceneIndex(const std::string& scenename) override;
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
  int32_t LoadSources(int32_t sceneIndex) override;
  int32_t PaintScene(int32_t sceneIndex) override;
  int32_t SetScene(const SceneComposite& scenes) override;
  int32_t GetCenterX() override;
  int32_t GetCenterY() override;

  int32_t GetElementIndex(const std::string& name) override;
  int32_t GetElemetLeft(int32_t elementindex) override;
  int32_t GetElemetTop(int32_t elementindex) override;
  int32_t GetElemetWidth(int32_t elementindex) override;
  int32_t GetElemetHeight(int32_t elementindex) override;
  std::string GetElemetSpecial(int32_t elementindex, const std::string& key) override;
  void PushButton(int32_t elementindex) override;
  std::string GetButtonState(int32_t elementindex) override;
  void SetButtonState(int32_t elementindex, const std::string& state, bool paint) override;
  void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool paint) override;
  int32_t GetScrollerValue(int32_t elementindex) override;
  void SetScrollerValue(int32_t elementindex, double value) override;
  void SetScrollerValueSilent(int32_t elementindex, double value) override;
  void SetText(int32_t elementindex, const std::string& text, const std::string& textColour,
               const std::string& buttonState) override;
  void RefreshElement(int32_t elementindex) override;
  void SetElementVisible(int32_t elementindex, bool visible) override {
    RQAppMaster2::SetElementVisible(elementindex, visible);
  }
  int32_t GetHitButton(int32_t xScreen, int32_t yScreen) override {
    return RQAppMaster2::GetHitButton(xScreen, yScreen);
  }
  int32_t Animation_SetPhase(int32_t elementindex, int32_t phase) override;
  void SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paint) override;
  int32_t SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t status) override;
  void PlayMe(int32_t elementindex, double time, double barWidth) override;
  void StopMe(int32_t elementindex) override;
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
  void PopupScroller_HidePopUpScroller(int32_t elementindex) override;
  void PopupScroller_Popup(int32_t elementindex) override;
  void ContextMenu_PopupContextMenu(int32_t elementindex, int32_t contextIndex) override;
  void PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left, int32_t top,
                                            bool stay, bool poscursor) override;
  void FreeQuicktip_Show(const std::string& text, int32_t x, int32_t y) override;
  void FreeQuicktip_Hide() override;
  int32_t SceneScreenLeft(int32_t sceneIndex) override;
  int32_t SceneScreenTop(int32_t sceneIndex) override;
  int32_t SceneScreenRight(int32_t sceneIndex) override;
  int32_t SceneScreenBottom(int32_t sceneIndex) override;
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

  std::string GetApplicationSpecialValue(const std::string& key) override;
  std::string GetKonstante(const std::string& key) override;
  std::any UniversalBefehl(const std::string& word, const EventArgs& values) override;
  // Keys of the scene and background windows go to the event sink.
  void KeyDown(int32_t keyCode, int32_t shift) override;
  void KeyUp(int32_t keyCode, int32_t shift) override;
  ISkinEngine* Engine() override { return this; }

 private:
  RQTransferbutton* Record(int32_t elementindex) const;
  // The element is a built scroller or knob (not a stand-in).
  bool IsBuiltScroller(int32_t elementindex) const;
  void AskEndOnClose(platform::win::Window& window);

  std::map<int32_t, double> m_scrollerValues;
};

}  // namespace korvan
