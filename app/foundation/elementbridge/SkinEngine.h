// What the foundation asks of the skin engine. The skin engine implements this
// interface; until it exists, tests put recording fakes in its place. Every
// member answers a neutral default (0, empty) unless overridden, so a caller
// that reaches an engine lacking a member gets the same answer as a failed
// call.
#pragma once

#include "foundation/elementbridge/EventSink.h"

#include <any>
#include <array>
#include <cstdint>
#include <string>

namespace korvan {

class RQElement;
class RQPersistanceMaster2;

class ISkinEngine {
 public:
  virtual ~ISkinEngine() = default;

  // ---- reports of elements, delivered to the application's event sink
  virtual void SendBefehl(const std::string& befehl, const std::string& befehlvalue,
                          const std::string& elementname, int32_t elementindex,
                          const std::string& scrollerValue) {}
  virtual void SendMatrixBefehl(const std::string& elementname, int32_t elementindex, int32_t x,
                                int32_t y, int32_t status) {}
  virtual void SendMatrixBefehlEvent(const std::string& elementname, int32_t elementindex,
                                     int32_t x, int32_t y, int32_t status, int32_t shortcutEvent) {}
  // Generic event: ten value slots, an empty std::any is "missing".
  virtual std::any Universalereignis(const std::string& eventName, const EventArgs& values) {
    return {};
  }
  virtual void KeyDown(int32_t keyCode, int32_t shift) {}
  virtual void KeyUp(int32_t keyCode, int32_t shift) {}

  // ---- mouse of elements that live in windows of their own
  virtual int32_t ElementMausMove(int16_t button, int16_t shift, float x, float y,
                                  const std::string& scenename, int32_t sceneIndex,
                                  int32_t elementindex) {
    return 0;
  }
  virtual int32_t ElementMausUp(int16_t button, int16_t shift, float x, float y,
                                const std::string& scenename, int32_t sceneIndex,
                                int32_t elementindex) {
    return 0;
  }
  virtual int32_t ElementMausDown(int16_t button, int16_t shift, float x, float y,
                                  const std::string& scenename, int32_t sceneIndex,
                                  int32_t elementindex) {
    return 0;
  }
  // Mouse of the background window, passed on to the event sink.
  virtual void SendMausDown(int16_t button, int16_t shift, float x, float y,
                            const std::string& scenename, int32_t sceneIndex) {}
  virtual void SendMausMove(int16_t button, int16_t shift, float x, float y,
                            const std::string& scenename, int32_t sceneIndex) {}
  virtual void SendMausUp(int16_t button, int16_t shift, float x, float y,
                          const std::string& scenename, int32_t sceneIndex) {}
  virtual int32_t GetMainLoopMouseX() { return 0; }
  virtual int32_t GetMainLoopMouseY() { return 0; }
  virtual int32_t ResetQuickTipStartTime(int32_t elementindex) { return 0; }

  // ---- commands and queries
  virtual std::any UniversalBefehl(const std::string& word, const EventArgs& values) { return {}; }
  virtual int32_t AddToPushColl(int32_t elementindex) { return 0; }
  virtual int32_t GetElementIndex(const std::string& name) { return 0; }
  virtual int32_t GetSceneWindowHwnd(int32_t sceneIndex) { return 0; }
  // An element's rectangle in pixels of its scene window; 0 outside the list.
  virtual int32_t GetElemetLeft(int32_t elementindex) { return 0; }
  virtual int32_t GetElemetTop(int32_t elementindex) { return 0; }
  virtual int32_t GetElemetWidth(int32_t elementindex) { return 0; }
  virtual int32_t GetElemetHeight(int32_t elementindex) { return 0; }
  // The element's text; an empty colour or state leaves that as it is.
  virtual void SetText(int32_t elementindex, const std::string& text, const std::string& textColour,
                       const std::string& buttonState) {}
  virtual void RefreshElement(int32_t elementindex) {}
  // Presses the element as a click would: its command goes to the event sink.
  virtual void PushButton(int32_t elementindex) {}
  // Sets a button's state ("active"; anything else is passive), repainted when
  // paint is true; SetButtonState also sends its command, the silent form not.
  virtual void SetButtonState(int32_t elementindex, const std::string& state, bool paint) {}
  virtual void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool paint) {}
  virtual void PopupScroller_HidePopUpScroller(int32_t elementindex) {}
  // The element's special value under the key in the skin; empty when absent.
  virtual std::string GetElemetSpecial(int32_t elementindex, const std::string& key) { return {}; }
  // Every scene window but this scene's is blocked from sending.
  virtual void Scene_SetSceneModal(int32_t sceneIndex) {}
  // Every scene window may send commands again.
  virtual void Scene_ResetSceneModal() {}
  // A text-edit element's text, and its text set without sending its command.
  virtual std::string TextEdit_GetText(int32_t elementindex) { return {}; }
  virtual int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) {
    return 0;
  }
  virtual int32_t GetSceneIndex(const std::string& scenename) { return 0; }
  // ---- scenes: numbered from 1, 0 the background window
  // The highest scene index; 0 when no scene is known.
  virtual int32_t GetSceneNumber() const { return 0; }
  // The scene's name; empty for an index that names no scene.
  virtual std::string GetSceneName(int32_t sceneIndex) { return {}; }
  // Loads the pictures of every element of the scene.
  virtual int32_t LoadSources(int32_t& sceneIndex) { return 0; }
  // Paints every element of the scene onto its window.
  virtual int32_t PaintScene(int32_t sceneIndex) { return 0; }
  // Hides the scenes shown before and shows the parent scene with each
  // nonzero child over it, in slot order.
  virtual int32_t SetScene(int32_t parentindex, std::array<int32_t, 10>& childIndex) { return 0; }
  // The scene's window back at its described place and size.
  virtual void Scene_ResetScenePos(int32_t sceneIndex) {}
  // The free-floating scene window over the others.
  virtual void Scene_SetFreeSceneOnTop(int32_t sceneIndex) {}
  virtual void SetElementVisible(int32_t elementindex, bool visible) {}
  // "active" or "passive" for a button; empty for other elements.
  virtual std::string GetButtonState(int32_t elementindex) { return {}; }
  virtual int32_t GetSceneLeft(int32_t sceneIndex) { return 0; }
  virtual int32_t GetSceneTop(int32_t sceneIndex) { return 0; }
  virtual void SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message,
                           int16_t key, int16_t shift) {}
  virtual int32_t GetCenterX() { return 0; }
  virtual int32_t GetCenterY() { return 0; }
  // Moves the mouse pointer to a screen point (a popup scroller's head).
  virtual void SetCursorPos(int32_t x, int32_t y) {}
  // The window of this program under a screen point; 0 over none.
  virtual int32_t WindowFromPoint(int32_t x, int32_t y) { return 0; }
  // Makes the own window of a shaped element in its scene window and hands
  // it over (SetShapeBox); its handle, 0 when none was made.
  virtual int32_t Intern_CreateShapeBox(int32_t sceneIndex, RQElement* parentobject) { return 0; }
  virtual int32_t CalcKoordinate(int32_t value, int32_t xResolution) { return 0; }
  virtual std::string GetPicturePath() { return {}; }
  virtual std::string GetGrafikStr() { return {}; }
  // The interface text of a text key (the key itself when the table has none).
  virtual std::string GetKonstante(const std::string& key) { return {}; }
  virtual std::string GetApplicationSpecialValue(const std::string& key) { return {}; }
  // The engine's one store of persistent values; nullptr before it has one.
  virtual RQPersistanceMaster2* GetPersistenzmaster() { return nullptr; }
};

}  // namespace korvan
