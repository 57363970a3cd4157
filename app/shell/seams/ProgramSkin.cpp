#include "shell/seams/ProgramSkin.h"

#include <algorithm>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/windows/Hintergrund.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "skin/elementops/ElementCall.h"
#include "skin/scenes/RQSceneWindow.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/RQTransferRecords.h"
#include "window/Message.h"

namespace korvan {

namespace win = platform::win;

ProgramSkinEngine::ProgramSkinEngine(std::unique_ptr<EngineSeam> seam)
    : RQAppMaster2(std::move(seam)) {}

ProgramSkinEngine::~ProgramSkinEngine() { ProgramSkinEngine::UnloadAll(); }

int32_t ProgramSkinEngine::SetFlags(const std::string& flagString) {
  return RQAppMaster2::SetFlags(flagString);
}

int32_t ProgramSkinEngine::init(const std::string& applikationsini, const std::string& appName,
                                const std::string& applikationpath, const std::string& iconPath,
                                bool onblack, const std::string& mainSceneName, bool noResize,
                                int32_t forceResolution) {
  const int32_t result = RQAppMaster2::init(applikationsini, appName, applikationpath, iconPath,
                                            onblack, mainSceneName, noResize, forceResolution);
  if (result == -1) return result;
  AskEndOnClose(Background().Window());
  for (size_t i = 1; i < m_sceneWindows.size(); ++i) {
    if (m_sceneWindows[i]) AskEndOnClose(m_sceneWindows[i]->Window());
  }
  return result;
}

void ProgramSkinEngine::AskEndOnClose(platform::win::Window& window) {
  window.addHook(
      [](win::Message& m, int32_t&) {
        // The window stays open; the user's answer decides.
        if (m.message == win::msg::Close) UniMatrix::AskEndProgram();
      },
      nullptr);
}

KeyedList<int32_t>* ProgramSkinEngine::GetNameIndexCollection() {
  return RQAppMaster2::GetNameIndexCollection();
}

RQPersistanceMaster2* ProgramSkinEngine::GetPersistenzmaster() { return m_persistenceMaster.get(); }

int32_t ProgramSkinEngine::SetComObject(IEventSink* kom) { return RQAppMaster2::SetComObject(kom); }

int32_t ProgramSkinEngine::BeendeIntro() { return RQAppMaster2::BeendeIntro(); }

void ProgramSkinEngine::PersistenzSchreiben() { RQAppMaster2::PersistenzSchreiben(); }

void ProgramSkinEngine::UnloadAll() {
  m_scrollerValues.clear();
  RQAppMaster2::UnloadAll();
}

// ---------------------------------------------------------------- elements

RQTransferbutton* ProgramSkinEngine::Record(int32_t elementindex) const {
  if (elementindex < 1 || size_t(elementindex) >= m_elementRecords.size()) return nullptr;
  return m_elementRecords[size_t(elementindex)].get();
}

int32_t ProgramSkinEngine::GetElementIndex(const std::string& name) {
  const int32_t* index = m_nameIndexColl.Find(name);
  return index != nullptr ? *index : 0;
}

int32_t ProgramSkinEngine::GetElemetLeft(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->left : 0;
}

int32_t ProgramSkinEngine::GetElemetTop(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->top : 0;
}

int32_t ProgramSkinEngine::GetElemetWidth(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->width : 0;
}

int32_t ProgramSkinEngine::GetElemetHeight(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  return r != nullptr ? r->height : 0;
}

std::string ProgramSkinEngine::GetElemetSpecial(int32_t elementindex, const std::string& key) {
  const RQTransferbutton* r = Record(elementindex);
  if (r == nullptr) return {};
  for (int32_t i = 1; i <= r->GetSpecialNumber(); ++i) {
    std::string name, value;
    r->GetSpecial(i, name, value);
    if (EqualsText(name, key)) return value;
  }
  return {};
}

void ProgramSkinEngine::PushButton(int32_t elementindex) {
  const RQTransferbutton* r = Record(elementindex);
  if (r == nullptr) return;
  SendBefehl(r->FunctionName, r->FunctionValue, r->buttonname, elementindex);
}

std::string ProgramSkinEngine::GetButtonState(int32_t elementindex) {
  return RQAppMaster2::GetButtonState(elementindex);
}

void ProgramSkinEngine::SetButtonState(int32_t elementindex, const std::string& state, bool paint) {
  RQAppMaster2::SetButtonState(elementindex, state, paint);
}

void ProgramSkinEngine::SetButtonStateSilent(int32_t elementindex, const std::string& state,
                                             bool paint) {
  RQAppMaster2::SetButtonStateSilent(elementindex, state, paint);
}

void ProgramSkinEngine::SetScrollerValueSilent(int32_t elementindex, double value) {
  m_scrollerValues[elementindex] = value;
  RQAppMaster2::SetScrollerValueSilent(elementindex, value);
}

void ProgramSkinEngine::SetText(int32_t elementindex, const std::string& text,
                                const std::string& textColour, const std::string& buttonState) {
  RQAppMaster2::SetText(elementindex, text, textColour, buttonState);
}

void ProgramSkinEngine::RefreshElement(int32_t elementindex) {
  RQAppMaster2::RefreshElement(elementindex);
}

int32_t ProgramSkinEngine::Animation_SetPhase(int32_t elementindex, int32_t phase) {
  return RQAppMaster2::Animation_SetPhase(elementindex, phase);
}

void ProgramSkinEngine::SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paint) {
  RQAppMaster2::SetScrollerPromilleSilent(elementindex, value, paint);
}

int32_t ProgramSkinEngine::SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y,
                                                int32_t status) {
  return RQAppMaster2::SetDrumMatrixElement(elementindex, x, y, status);
}

void ProgramSkinEngine::PlayMe(int32_t elementindex, double time, double barWidth) {
  RQAppMaster2::PlayMe(elementindex, time, barWidth);
}

void ProgramSkinEngine::StopMe(int32_t elementindex) { RQAppMaster2::StopMe(elementindex); }

void ProgramSkinEngine::PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left,
                                                             int32_t top, bool stay,
                                                             bool poscursor) {
  RQAppMaster2::PopupScroller_ShowPopUpScrollerAtPos(elementindex, left, top, stay, poscursor);
}

void ProgramSkinEngine::PopupScroller_HidePopUpScroller(int32_t elementindex) {
  RQAppMaster2::PopupScroller_HidePopUpScroller(elementindex);
}

void ProgramSkinEngine::PopupScroller_Popup(int32_t elementindex) {
  RQAppMaster2::PopupScroller_Popup(elementindex);
}

void ProgramSkinEngine::ContextMenu_PopupContextMenu(int32_t elementindex, int32_t contextIndex) {
  RQAppMaster2::ContextMenu_PopupContextMenu(elementindex, contextIndex);
}

void ProgramSkinEngine::FreeQuicktip_Show(const std::string& text, int32_t x, int32_t y) {
  RQAppMaster2::FreeQuicktip_Show(text, x, y, 0);
}

void ProgramSkinEngine::FreeQuicktip_Hide() { RQAppMaster2::FreeQuicktip_Hide(); }

int32_t ProgramSkinEngine::SceneScreenLeft(int32_t sceneIndex) {
  return Scene_GetSceneLeft_Screen_Px(sceneIndex);
}

int32_t ProgramSkinEngine::SceneScreenTop(int32_t sceneIndex) {
  return Scene_GetSceneTop_Screen_Px(sceneIndex);
}

int32_t ProgramSkinEngine::SceneScreenRight(int32_t sceneIndex) {
  return Scene_GetSceneRight_Screen_Px(sceneIndex);
}

int32_t ProgramSkinEngine::SceneScreenBottom(int32_t sceneIndex) {
  return Scene_GetSceneBottom_Screen_Px(sceneIndex);
}

bool ProgramSkinEngine::IsBuiltScroller(int32_t elementindex) const {
  const RQElement* element = ElementAt(elementindex);
  return element != nullptr && IsScrollerOrTurner(element);
}

int32_t ProgramSkinEngine::GetScrollerValue(int32_t elementindex) {
  // A built scroller or knob knows where the user left it.
  if (IsBuiltScroller(elementindex)) return RQAppMaster2::GetScrollerValue(elementindex);
  const auto found = m_scrollerValues.find(elementindex);
  return found != m_scrollerValues.end() ? CLng(found->second) : 0;
}

void ProgramSkinEngine::SetScrollerValue(int32_t elementindex, double value) {
  const RQTransferbutton* r = Record(elementindex);
  if (r == nullptr) return;
  m_scrollerValues[elementindex] = value;
  // A built one moves, clamps and sends its own command.
  if (IsBuiltScroller(elementindex)) {
    RQAppMaster2::SetScrollerValue(elementindex, value);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  SendBefehl(r->FunctionName, r->FunctionValue, r->buttonname, elementindex, text);
}

// ---------------------------------------------------------------- application

std::string ProgramSkinEngine::GetApplicationSpecialValue(const std::string& key) {
  return m_applicationRecord ? m_applicationRecord->GetSpecialValue(key) : std::string();
}

std::string ProgramSkinEngine::GetKonstante(const std::string& key) {
  return RQAppMaster2::GetKonstante(key);
}

std::any ProgramSkinEngine::UniversalBefehl(const std::string& word, const EventArgs& values) {
  return RQAppMaster2::UniversalBefehl(word, values);
}

void ProgramSkinEngine::KeyDown(int32_t keyCode, int32_t shift) {
  m_comObject.SendKeyDownEvent(keyCode, shift);
}

void ProgramSkinEngine::KeyUp(int32_t keyCode, int32_t shift) {
  m_comObject.SendKeyUpEvent(keyCode, shift);
}

// ---------------------------------------------------------------- scenes

int32_t ProgramSkinEngine::GetSceneNumber() { return RQAppMaster2::GetSceneNumber(); }

int32_t ProgramSkinEngine::GetSceneIndex(const std::string& scenename) {
  const int32_t* index = m_sceneNameColl.Find(scenename);
  return index != nullptr ? *index : 0;
}

int32_t ProgramSkinEngine::GetSceneWindowHwnd(int32_t sceneIndex) {
  if (sceneIndex == 0) return Background().hWnd();
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  return window != nullptr ? window->hWnd() : 0;
}

int32_t ProgramSkinEngine::LoadSources(int32_t sceneIndex) {
  return RQAppMaster2::LoadSources(sceneIndex);
}

int32_t ProgramSkinEngine::PaintScene(int32_t sceneIndex) {
  return RQAppMaster2::PaintScene(sceneIndex);
}

int32_t ProgramSkinEngine::SetScene(const SceneComposite& scenes) {
  SceneChildren children{};
  std::copy(scenes.begin() + 1, scenes.end(), children.begin());
  return RQAppMaster2::SetScene(scenes[0], children);
}

// The offset by which the first show centred the scenes, in pixels.
int32_t ProgramSkinEngine::GetCenterX() {
  return m_twipsPerPixelX != 0 ? CLng(double(m_centerOffsetX) / m_twipsPerPixelX) : 0;
}

int32_t ProgramSkinEngine::GetCenterY() {
  return m_twipsPerPixelY != 0 ? CLng(double(m_centerOffsetY) / m_twipsPerPixelY) : 0;
}

}  // namespace korvan
