// What start-up, the main loop and shutdown ask of the skin engine: its
// start and release, its loop pass, its scenes and elements, texts, specials
// and universal commands. The program's skin engine answers it; tests put a
// recording fake in its place.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "foundation/elementbridge/EventSink.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class ISkinEngine;
class RQPersistanceMaster2;
class WaveEditorElement;

// A composite of scenes: the parent and the child slots 0 to 9; 0 leaves a
// slot empty.
using SceneComposite = std::array<int32_t, 11>;

class IShellSkin {
 public:
  virtual ~IShellSkin() = default;

  // ---- start and release
  virtual int32_t SetFlags(const std::string& flagString) = 0;
  // -1 when the application ini is missing or the skin cannot be read.
  virtual int32_t init(const std::string& applikationsini, const std::string& appName,
                       const std::string& applikationpath, const std::string& iconPath,
                       bool onblack, const std::string& mainSceneName, bool noResize,
                       int32_t forceResolution) = 0;
  virtual KeyedList<int32_t>* GetNameIndexCollection() = 0;
  virtual RQPersistanceMaster2* GetPersistenzmaster() = 0;
  virtual int32_t SetComObject(IEventSink* kom) = 0;
  virtual int32_t BeendeIntro() = 0;
  // One pass of the engine's own loop.
  virtual void MainLoop() = 0;
  // Nothing of the engine's surface moves by itself until the next input.
  virtual bool AtRest() { return false; }
  // Writes the persistence file.
  virtual void PersistenzSchreiben() = 0;
  virtual void UnloadAll() = 0;

  // ---- scenes
  virtual int32_t GetSceneNumber() = 0;
  virtual int32_t GetSceneIndex(const std::string& scenename) = 0;
  virtual int32_t GetSceneWindowHwnd(int32_t sceneIndex) = 0;
  virtual int32_t LoadSources(int32_t sceneIndex) = 0;
  virtual int32_t PaintScene(int32_t sceneIndex) = 0;
  virtual int32_t SetScene(const SceneComposite& scenes) = 0;
  virtual int32_t GetCenterX() = 0;
  virtual int32_t GetCenterY() = 0;

  // ---- elements
  virtual int32_t GetElementIndex(const std::string& name) = 0;
  virtual int32_t GetElemetLeft(int32_t elementindex) = 0;
  virtual int32_t GetElemetTop(int32_t elementindex) = 0;
  virtual int32_t GetElemetWidth(int32_t elementindex) = 0;
  virtual int32_t GetElemetHeight(int32_t elementindex) = 0;
  virtual std::string GetElemetSpecial(int32_t elementindex, const std::string& key) = 0;
  virtual void PushButton(int32_t elementindex) = 0;
  virtual std::string GetButtonState(int32_t elementindex) = 0;
  // The state with the button's command sent.
  virtual void SetButtonState(int32_t elementindex, const std::string& state, bool paint) = 0;
  virtual void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool paint) = 0;
  virtual int32_t GetScrollerValue(int32_t elementindex) = 0;
  // The scroller's value with its fraction.
  virtual double GetScrollerValueDbl(int32_t elementindex) {
    return GetScrollerValue(elementindex);
  }
  // Sets the scroller and sends its command.
  virtual void SetScrollerValue(int32_t elementindex, double value) = 0;
  virtual void SetScrollerValueSilent(int32_t elementindex, double value) = 0;
  virtual void SetText(int32_t elementindex, const std::string& text, const std::string& textColour,
                       const std::string& buttonState) = 0;
  virtual void RefreshElement(int32_t elementindex) = 0;
  virtual void SetElementVisible(int32_t elementindex, bool visible) {}
  // A shaped button found under the point also while another window (the
  // drag image) lies over its scene.
  virtual void Button_SetShapedButton_IgnoreFindwindowCheck(int32_t elementindex, bool ignore) {}
  // The visible button under the screen point; 0 over none.
  virtual int32_t GetHitButton(int32_t xScreen, int32_t yScreen) { return 0; }
  virtual int32_t Animation_SetPhase(int32_t elementindex, int32_t phase) = 0;
  // Moves slider `slider` of an XY pad to the values (x, y), with its event.
  virtual void TimeAndTune_SetValues(int32_t elementindex, double x, double y, int32_t slider) {}
  // A scroller at a value in promille, without its command.
  virtual void SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paint) {}
  // One cell (x, y from 1) of a step matrix.
  virtual int32_t SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t status) {
    return 0;
  }
  // The play cursor of a matrix or bar strip at the time in beats, a bar
  // being barWidth beats wide; StopMe ends its play animation.
  virtual void PlayMe(int32_t elementindex, double time, double barWidth) {}
  virtual void StopMe(int32_t elementindex) {}
  virtual void PopupScroller_HidePopUpScroller(int32_t elementindex) = 0;
  // Pops the popup scroller up at the pointer.
  virtual void PopupScroller_Popup(int32_t elementindex) {}
  // Combo boxes: an entry appended; an entry selected with the list's event
  // or silently; the text of the selected entry; the text in the field
  // (an empty colour keeps the element's own).
  virtual int32_t ComboBox2_AddElement(int32_t elementindex, const std::string& text) { return 0; }
  virtual int32_t ComboBox2_SetSelectedIndex(int32_t elementindex, int32_t entry) { return 0; }
  virtual int32_t ComboBox2_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) {
    return 0;
  }
  virtual std::string ComboBox2_GetItemText(int32_t elementindex, int32_t entry) { return {}; }
  virtual void ComboBox2_SetText(int32_t elementindex, const std::string& text,
                                 const std::string& textColour) {}
  // Text edits: the text, and a text set without the element's command.
  virtual std::string TextEdit_GetText(int32_t elementindex) { return {}; }
  virtual int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) {
    return 0;
  }
  // List boxes (the list element first; entries count from 0): entries added
  // at the end and removed, their number, how many are shown, the entry
  // shown first, the selected entry (-1 none) and an entry's text.
  virtual int32_t List_AddElement(int32_t listindex, const std::string& element) { return 0; }
  virtual int32_t List_DeleteElement(int32_t listindex, int32_t entry) { return 0; }
  virtual int32_t List_GetListCount(int32_t listindex) { return 0; }
  virtual int32_t List_GetElementsVisible(int32_t listindex) { return 0; }
  virtual int32_t List_GetTopElement(int32_t listindex) { return 0; }
  virtual int32_t List_SetTopElement(int32_t listindex, int32_t entry) { return 0; }
  virtual int32_t List_GetSelectedIndex(int32_t listindex) { return -1; }
  virtual std::string List_GetElement(int32_t listindex, int32_t entry) { return {}; }
  virtual int32_t List_SetSelectedIndexSilent(int32_t listindex, int32_t entry) { return 0; }
  virtual int32_t List_SetSelectedIndex(int32_t listindex, int32_t entry) { return 0; }
  // The selected part of a text edit's text; empty without a selection.
  virtual std::string TextEdit_GetSelectedText(int32_t elementindex) { return {}; }
  // Shows the context menu of that number at the button.
  virtual void ContextMenu_PopupContextMenu(int32_t elementindex, int32_t contextIndex) {}
  // Shows the popup scroller with its top left corner at the point;
  // stay: it stays up; poscursor: it is placed at the pointer instead.
  virtual void PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left, int32_t top,
                                                    bool stay, bool poscursor) = 0;
  // The wave editor element of that name, its control reached by name; null
  // when the skin has none.
  virtual WaveEditorElement* WaveEditor(const std::string& name) { return nullptr; }
  // A quick tip of its own at a screen point.
  virtual void FreeQuicktip_Show(const std::string& text, int32_t x, int32_t y) = 0;
  virtual void FreeQuicktip_Hide() = 0;
  // The scene window's top left corner in screen pixels.
  virtual int32_t SceneScreenLeft(int32_t sceneIndex) = 0;
  virtual int32_t SceneScreenTop(int32_t sceneIndex) = 0;
  // Its bottom right corner.
  virtual int32_t SceneScreenRight(int32_t sceneIndex) = 0;
  virtual int32_t SceneScreenBottom(int32_t sceneIndex) = 0;
  // The topmost shown scene whose window holds the screen point; 0 when none.
  virtual int32_t GetHitScene(int32_t xScreen, int32_t yScreen) = 0;
  virtual std::string GetSceneName(int32_t sceneIndex) = 0;
  // A mouse move over the scene at a point of its window (hover states).
  virtual int32_t MausMove(int32_t button, int32_t shift, int32_t x, int32_t y,
                           const std::string& scenename, int32_t sceneIndex) = 0;

  // ---- application
  virtual std::string GetApplicationSpecialValue(const std::string& key) = 0;
  // The text of a key; the key itself when the table has none.
  virtual std::string GetKonstante(const std::string& key) = 0;
  virtual std::any UniversalBefehl(const std::string& word, const EventArgs& values) = 0;

  // The engine as the foundation's parts (tool box, engine bridge) reach it.
  virtual ISkinEngine* Engine() = 0;
};

}  // namespace korvan
