// The skin engine: one object, made by the application shell and kept for the
// life of the process. It holds the whole skinned user interface: the service
// objects shared with the elements, the records of the skin description, the
// element objects and scene windows built from them, the collections the
// main-loop tick walks, and the state of mouse, keys, quicktips, intro picture
// and window dragging.
//
// Calling order: SetFlags (any number of times), init, the event sink, the
// first scenes, BeendeIntro once, the main loop, UnloadAll.
//
// init lets pending window messages run at its pauses, so window events can
// reach the engine before the build has ended: every operation works on a
// partly built engine (tables may be empty, service objects absent) and
// nothing reaches the event sink before it is set.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/lists/ContextMenuForms.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/EventSink.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/KeyedList.h"
#include "gfx/Types.h"
#include "skin/EngineSeam.h"
#include "skin/SimpleSound.h"
#include "skin/elementops/ElementCall.h"
#include "skin/elementops/ElementFactory.h"

namespace platform::win {
struct DataObject;
}

namespace korvan {

class Hintergrund;
class Introform;
class QuicktipForm;
class RQCursor;
class RQDataBaseMaster;
class RQElement;
class RQFrameForm;
class RQInterface;
class RQPersistanceMaster2;
class RQSceneWindow;
class RQSourceMaster;
class RQTextMaster;
class RQToolBox2;
class RQTransferApplication;
class RQTransferBitmap;
class RQTransferScene;
class RQTransferbutton;

// A key queued while key recording is on. direction: -1 down, 1 up.
struct KeyRecord {
  int32_t keyCode = 0;
  int32_t shift = 0;
  int32_t direction = 0;
};

// How a scene was last shown.
struct SceneSlot {
  bool shown = false;
  int32_t parentScene = 0;
  int32_t parentHwnd = 0;
};

// Element or scene indices, each filed under its decimal text.
using IndexCollection = KeyedList<int32_t>;

// The indices in order, copied: a walk over the copy is not disturbed by
// elements or the application changing the collection meanwhile.
std::vector<int32_t> IndexItems(const IndexCollection& collection);

class RQAppMaster2 : public ISkinEngine, public ElementLookup, public ContextMenuMaker {
 public:
  // The seam is the machine the engine runs on; nullptr: the real one.
  explicit RQAppMaster2(std::unique_ptr<EngineSeam> seam = nullptr);
  ~RQAppMaster2() override;
  RQAppMaster2(const RQAppMaster2&) = delete;
  RQAppMaster2& operator=(const RQAppMaster2&) = delete;

  // ---- start-up and release
  // Switch words found anywhere in the text (letter case ignored); the number
  // of counted words found.
  int32_t SetFlags(const std::string& flagString);
  // Builds the skinned interface. -1 when the application ini is missing or
  // the skin database was not read; otherwise 0, or a nonzero code when a
  // build step failed and was skipped.
  int32_t init(const std::string& applikationsini, const std::string& appName,
               const std::string& applikationpath, const std::string& iconPath, bool onblack,
               const std::string& mainSceneName, bool noResize, int32_t forceResolution);
  // Takes the intro picture down and restores the arrow pointer. 0.
  int32_t BeendeIntro();
  // Releases every object, window and font the engine holds; a second call
  // finds nothing to release.
  void UnloadAll();

  // ---- small general operations
  // Sleeps and lets the pending window messages run; a negative time is a
  // short pause (10 ms, messages, 10 ms). 0.
  int32_t Pause(int32_t ms);
  // "MMMM_mmmm_rrrr": major, minor and revision of the program.
  std::string GetVersion() const;
  // The collection itself, element name to element index.
  IndexCollection* GetNameIndexCollection() { return &m_nameIndexColl; }
  int32_t GetElementNumber() const { return UpperBound(m_elementRecords); }
  int32_t GetBitmapNumber() const { return UpperBound(m_bitmapRecords); }
  int32_t GetSceneNumber() const override { return UpperBound(m_sceneRecords); }
  // The name of the scene description; empty for an index that names none.
  std::string GetSceneName(int32_t sceneIndex) override;
  int32_t CalcKoordinate(int32_t koordinateValue, int32_t XResolution) override;
  std::string GetKonstante(const std::string& textkonst) override;
  // The skin's picture folder and the screen tier's graphics folder word
  // ("grafika\\" to "grafikk\\"); empty before a skin is read.
  std::string GetPicturePath() override;
  std::string GetGrafikStr() override;
  // The scene window of a scene index; nullptr when the index has none.
  RQSceneWindow* GetSceneWindow(int32_t elementindex);

  // ---- pointer: each repaints the background window at once
  void MausUhr();
  void MausZeiger();
  void MausHand();
  void NullMaus();

  // ---- universal commands (UniversalCommands.cpp and the files beside it)
  // Runs the command word (whole word, letter case ignored) with up to ten
  // values; an empty value is missing, not empty text. The result: the
  // 16-bit 0 for a word that is no command, a getter's value, else the
  // 16-bit 1, also when the command could not act.
  std::any UniversalBefehl(const std::string& FunctionName, const EventArgs& values) override;
  // Opens a document path that passed the checks of the help and page
  // commands; true when the desktop took it. Tests put a recorder here.
  using DocumentOpener = std::function<bool(const std::string& path)>;
  void SetDocumentOpener(DocumentOpener opener) { m_documentOpener = std::move(opener); }
  // The installed folder that holds the program folder "Prog/Main/"; the
  // application folder itself when it lies elsewhere. Ends with "/".
  std::string ProductFolder() const;
  // Quicktips on again, and the lock a press took released.
  void QuicktipsOn();
  void QuicktipsOff();
  // No element input until UnlockSurface; shown quicktips and the free
  // quicktip hidden.
  void LockSurface();
  // Every element of the scene's three paint layers that has a keyword
  // accepts drops (or no longer does).
  void SetSceneDragDrop(int32_t sceneIndex, bool flag);
  // In spy mode the documentation of the universal commands, else nothing:
  // written with one line end to the path (inside the product folder), or
  // handed back when the path is empty.
  std::string WriteUniversalCommandDoc(const std::string& path);
  // Step-matrix cells and the turntable's state by element index (0 and
  // false when the element cannot answer).
  int32_t SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t status);
  int32_t GetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y);
  int16_t TurnTable_IsPlaying(int32_t elementindex);

  // ---- scenes: the application shows a screen with SetScene, after
  // LoadSources and PaintScene of each scene at its first show
  using SceneChildren = std::array<int32_t, 10>;
  // Shows the parent scene inside the background window with up to ten
  // child scenes (0: no scene at that place); hides and detaches every other
  // scene. A child of 1000 or more, read as eight digits, names the scene it
  // goes into in its first four digits and the child in the rest; its
  // variable holds the child afterwards. 0.
  int32_t SetScene(int32_t parentindex, SceneChildren& childIndex) override;
  int32_t SetScene(int32_t parentindex, SceneChildren&& childIndex = {});
  // Loads the pictures of the scene's elements; 0: of every scene, after
  // which the picture block is written once. In picture-block mode before
  // the block was written, every scene is loaded and the variable set to 0.
  // 0.
  int32_t LoadSources(int32_t& sceneIndex) override;
  // Paints the scene's elements into its window, FIRST, SECOND, then LAST;
  // scene 0 paints nothing. 0.
  int32_t PaintScene(int32_t sceneIndex) override;
  // Writes the persistence scopes to the skin's persistence file; the
  // store's result (1), 0 when that fails.
  int32_t PersistenzSchreiben();
  RQPersistanceMaster2* GetPersistenzmaster() override { return m_persistenceMaster.get(); }
  // Mouse-downs reach elements again.
  void UnlockSurface();

  // ---- hit tests (screen pixels; a negative coordinate takes the cursor)
  // The button element under the point in the parent scene or a scene put
  // directly into it; 0 when none.
  int32_t GetHitButton(int32_t x_pos_screen, int32_t y_pos_screen);
  // The topmost shown scene whose window holds the point; 0 when none.
  int32_t GetHitScene(int32_t x_pos_screen, int32_t y_pos_screen);

  // ---- the event sink and the forwards to it
  int32_t SetComObject(IEventSink* kom);
  // One command, or one per row of a command list (SplitBefehlList); the
  // four-value form when scrollerValue is empty.
  void SendBefehl(const std::string& befehl, const std::string& befehlvalue,
                  const std::string& elementname, int32_t elementindex,
                  const std::string& scrollerValue = {}) override;
  void SendMausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex) override;
  void SendMausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                  int32_t sceneIndex) override;
  void SendMausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex) override;
  // The sink may replace the data and set the effect; both reach the caller.
  // 0.
  virtual int32_t OLEDragDrop(platform::win::DataObject& data, int32_t& Effect, int16_t Button,
                              int16_t Shift, float x, float y, const std::string& mvarSceneName,
                              int32_t mvarSceneIndex);
  virtual int32_t OLEDragOver(platform::win::DataObject& data, int32_t& Effect, int16_t Button,
                              int16_t Shift, float x, float y, int16_t dragstate,
                              const std::string& mvarSceneName, int32_t mvarSceneIndex);
  // The values up to the first missing one; always an empty result.
  std::any Universalereignis(const std::string& eventName, const EventArgs& values) override;
  // The five-value form: the sink's shortcut flag stays absent.
  void SendMatrixBefehl(const std::string& elementname, int32_t elementindex, int32_t x, int32_t y,
                        int32_t status) override;
  void SendMatrixBefehlEvent(const std::string& elementname, int32_t elementindex, int32_t x,
                             int32_t y, int32_t status, int32_t shortcutEvent) override;

  // ---- the main-loop tick (MainLoop.cpp, TickControls.cpp)
  // One tick: a 2 ms sleep unless NoSleep, the adoption of an awaited dialog
  // window, the wheel, the cursor with hover, window drags and the
  // mouse-position lock, the quicktip step, then the per-tick element
  // controls of every collection that holds entries. Always 0.
  int16_t MainLoop();
  // Ticks until StopMainLoop (1 ms apart unless NoSleep); lets no window
  // messages run. 0.
  int32_t StartMainLoop();
  int32_t StopMainLoop();
  // Nothing on the surface moves by itself: no fade, animation, held or timed
  // button, playing matrix, drag, open list or resize frame runs, no quicktip
  // waits to be shown and no dialog is awaited. Until the next input the
  // ticks change nothing, and the program's loop may rest.
  bool AtRest() const;
  // The cursor in screen pixels as the last tick read it.
  int32_t GetMainLoopMouseX() override { return m_cursorX; }
  int32_t GetMainLoopMouseY() override { return m_cursorY; }

  // ---- mouse input (MouseInput.cpp); coordinates are client pixels of the
  // scene window; each returns 0
  // A press that no scene shortcut took: the top element under the point
  // (LAST, SECOND, FIRST) presses itself; the engine keeps what the press
  // starts (drags, held buttons, the resize frame).
  virtual int32_t mausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                           const std::string& scenename, int32_t sceneIndex);
  // Releases what the press started.
  virtual int32_t MausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                         const std::string& scenename, int32_t sceneIndex);
  // The cursor over a scene (from the tick): rollover and quicktip candidate.
  int32_t MausMove(int32_t Button, int32_t Shift, int32_t x, int32_t y,
                   const std::string& scenename, int32_t sceneIndex);
  // The same for elements with a window of their own, which name themselves.
  int32_t ElementMausDown(int16_t Button, int16_t Shift, float x, float y,
                          const std::string& scenename, int32_t sceneIndex,
                          int32_t elementindex) override;
  int32_t ElementMausUp(int16_t Button, int16_t Shift, float x, float y,
                        const std::string& scenename, int32_t sceneIndex,
                        int32_t elementindex) override;
  int32_t ElementMausMove(int16_t Button, int16_t Shift, float x, float y,
                          const std::string& scenename, int32_t sceneIndex,
                          int32_t elementindex) override;

  // ---- quicktips and keys (Quicktips.cpp)
  // A key first hides the quicktips, then fires the first shortcut of a shown
  // scene that takes it; otherwise it goes to the key ring (UseKeyStack) or
  // to the event sink. A release never looks at shortcuts.
  void KeyDown(int32_t KeyCode, int32_t Shift) override;
  void KeyUp(int32_t KeyCode, int32_t Shift) override;
  // A wheel turn counts as input: the quicktip wait starts again. 0.
  int32_t ResetQuickTipStartTime(int32_t elementindex) override;
  // Element names in place of quicktip texts, and the diagnostics. 0.
  int32_t Debug_SetSpyMode(bool onOff);
  // A quicktip window of its own at a screen point (the parent is not used);
  // the previous one is closed.
  void FreeQuicktip_Show(const std::string& quicktipText, int32_t screenposX, int32_t screenposY,
                         int32_t parenthwnd = 0);
  void FreeQuicktip_Hide();

  // ---- element and scene operations the surface uses (ElementInterface.cpp);
  // a bad index or an element without the member changes nothing and gives
  // the default
  // The state word ("active", "passive" ...) set with the command sent /
  // without it (index 0: nothing).
  void SetButtonState(int32_t elementindex, const std::string& elementState,
                      bool Paintforceflag = true) override;
  void SetButtonStateSilent(int32_t elementindex, const std::string& elementState,
                            bool Paintforceflag = true) override;
  // A scroller's value, rounded half to even.
  int32_t GetScrollerValue(int32_t scrollerIndex);
  // Sets a scroller or turner without its command (index 0: nothing).
  void SetScrollerValueSilent(int32_t elementindex, double value, bool Paintforceflag = true);
  // The element waits for its timed release (each index once). 0.
  int32_t AddToPushColl(int32_t elementindex) override;
  // The element's rectangle in client pixels of its scene window.
  int32_t GetElemetLeft(int32_t elementindex) override;
  int32_t GetElemetTop(int32_t elementindex) override;
  int32_t GetElemetWidth(int32_t elementindex) override;
  int32_t GetElemetHeight(int32_t elementindex) override;
  // Registers a shortcut of the element with its scene's window.
  void SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message,
                   int16_t key, int16_t Shift) override;
  // A fired shortcut reaches its element.
  void SendShortcut(int32_t elementindex, const std::string& message, int32_t Button, int32_t Shift,
                    int32_t x, int32_t y);
  // The popup scroller goes down and the pointer comes back.
  void PopupScroller_Popdown(int32_t elementindex);
  // 0 for the empty text and for a name no scene has.
  int32_t GetSceneIndex(const std::string& scenename) override;

  // ---- the element interface (ElementOperations.cpp): the application
  // drives elements by index. A bad index, an empty slot, an element without
  // the member or a failing member changes nothing, gives the default (0,
  // 0.0, empty text, false, nullptr) and is not reported. Object results are
  // owned by the engine and valid while it lives.
  void PushButton(int32_t elementindex) override;
  void PushButtonSilent(int32_t elementindex);
  // "passive", "active", or empty text for state 4 and elements that are no
  // button or strip; "passive" when the element cannot be asked.
  std::string GetButtonState(int32_t buttonindex);
  void SetElementVisible(int32_t elementindex, bool visiblestate);
  void RefreshElement(int32_t elementindex) override;
  void Button_SetShapedButton_IgnoreFindwindowCheck(int32_t elementindex, bool ignore);
  void StopMe(int32_t elementindex);
  void PlayMe(int32_t elementindex, double time, double taktbreite);
  double GetScrollerValue_dbl(int32_t scrollerIndex);
  int32_t GetScrollerPercent(int32_t scrollerIndex);
  int32_t GetScrollerPromille(int32_t scrollerIndex);
  // Scrollers and turners only; the sending promille setter also turntables.
  void SetScrollerPercent(int32_t elementindex, int32_t value);
  void SetScrollerPromille(int32_t elementindex, int32_t value);
  void SetScrollerValue(int32_t elementindex, double value);
  void SetScrollerPercentSilent(int32_t elementindex, int32_t value, bool Paintforceflag = true);
  void SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool Paintforceflag = true);
  // The application's BPM, then the element (index 0: every drum matrix,
  // then every bar strip).
  void SetBPM(int32_t BPMs, int32_t elementindex = 0);
  int32_t GetBPM() const;
  std::string GetEQValue(int32_t band, int32_t elementindex);
  // Empty colour keeps the colour; empty state writes on every state picture.
  void SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor,
               const std::string& Buttonstate) override;
  std::string GetElemetSpecial(int32_t elementindex, const std::string& specialkey) override;
  // Screen pixels of the scene window; -1 outside 1..last scene.
  int32_t Scene_GetSceneLeft_Screen_Px(int32_t sceneIndex);
  int32_t Scene_GetSceneTop_Screen_Px(int32_t sceneIndex);
  int32_t Scene_GetSceneRight_Screen_Px(int32_t sceneIndex);
  int32_t Scene_GetSceneBottom_Screen_Px(int32_t sceneIndex);
  // 0 for a name no element has (letter case ignored).
  int32_t GetElementIndex(const std::string& name) override;
  RQElement* GetElement(const std::string& name) override;
  // A context menu for an element to own; the windows it opens come from
  // contextFormMaker (the program's own while that is empty).
  std::unique_ptr<ContextMenuElement> MakeContextMenu() override;
  std::function<std::unique_ptr<ContextMenuForm>(ContextFormKind)> contextFormMaker;
  RQElement* GetWaveeditorElement(const std::string& name);
  // nullptr for an element of another class.
  RQAnimator2* GetAnimatorElement(const std::string& name);
  // Scene 0: the background window.
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
  int32_t GetsceneWindowHdc(int32_t sceneIndex);
  Hintergrund* GetBGWindow();
  // true: the quicktip step hides every tip and shows none until false.
  void LockQuicktips(bool showquicktips) { m_appQuicktipLock = showquicktips; }

  // ---- element families (ElementFamilyOperations.cpp)
  // Context menus hold entries 0 to 10.
  std::string Kontextmenu_GetKontextText(int32_t elementindex, int32_t entryindex);
  void Kontextmenu_SetKontextText(int32_t elementindex, int32_t entryindex,
                                  const std::string& entry);
  std::string GetQuicktipText(int32_t elementindex);
  void SetQuicktipText(int32_t elementindex, const std::string& text);
  int32_t SamplePool_CallContextmenu(int32_t elementindex, int32_t contextIndex);
  std::string GetSceneSpecialValue(int32_t sceneIndex, const std::string& key);
  std::string GetApplicationSpecialValue(const std::string& key) override;
  // The scratch module; the live scratch area is relative to the element's
  // scene window and reaches the element in screen pixels.
  void InitScratchWindow(int32_t elementindex, const std::string& WaveFile,
                         const std::string& SaveFile, const std::string& Flowfile,
                         const std::string& TempFile, int32_t fadenpos, int32_t flowfaktor);
  void ScratchRefresh(int32_t elementindex);
  bool ScratchStartLiveScratch(int32_t elementindex, int32_t scratchAreaLeft,
                               int32_t scratchAreaRight, int32_t scratchAreaTop,
                               int32_t scratchAreaBottom);
  bool ScratchStopLiveScratch(int32_t elementindex);
  int32_t Scratch_DoLiveScratchControl(int32_t elementindex);
  int32_t SetScratchTempFile(int32_t elementindex, const std::string& tempPath);
  int32_t SetScratchFadenPosition(int32_t elementindex, int32_t fadenpos);
  int32_t SetScratchSaveFile(int32_t elementindex, const std::string& saveFilePath);
  int32_t ScratchLoadSample(int32_t elementindex, const std::string& waveFilePath = {});
  int32_t SetScratchWaveFile(int32_t elementindex, const std::string& wavFilePath);
  int32_t SetScratchFlowFaktor(int32_t elementindex, int32_t flowfaktor);
  int32_t SetScratchFlowFile(int32_t elementindex, const std::string& flowFilePath);
  int32_t ScratchSaveFile(int32_t elementindex, const std::string& Path);
  int32_t ScratchSetVolume(int32_t elementindex, int32_t volume);
  // List boxes and text list boxes: the list element first.
  int32_t List_Fill_By_ScanDir(int32_t listindex, const std::string& Path,
                               bool CutExtension = false, const std::string& Filter = {});
  int32_t List_Fill_By_Textfile(int32_t listindex, const std::string& Path);
  int32_t List_GetSelectedIndex(int32_t listindex);
  int32_t List_SetSelectedIndex(int32_t listindex, int32_t selectindex);
  int32_t List_SetSelectedIndexSilent(int32_t listindex, int32_t selectindex);
  int32_t List_GetElementsVisible(const IndexValue& listindex);
  int32_t List_SetTopElementUp(int32_t listindex, int32_t step = 1);
  int32_t List_SetTopElementDown(int32_t listindex, int32_t step = -1);
  int32_t List_SetTopElement(int32_t listindex, const IndexValue& topelementindex);
  int32_t List_GetTopElement(int32_t listindex);
  std::string List_GetElement(int32_t listElement, const IndexValue& entry);
  int32_t List_GetListCount(int32_t listindex);
  int32_t List_AddElement(int32_t listindex, const std::string& element);
  int32_t List_DeleteElement(int32_t listElement, int32_t entry);
  // Animations (strips and animated buttons).
  int32_t Animation_SetFramesPerSecond(int32_t animationIndex, double frames);
  int32_t AnimatedButton_SetDeadTime(int32_t buttonindex, int32_t msec);
  int32_t Animation_ResetAnimation(int32_t elementindex, const std::string& elementState);
  int32_t Animation_ResetAnimationLoud(int32_t elementindex, const std::string& elementState);
  bool Animation_IsAnimationOnRunning(int32_t elementindex);
  bool Animation_IsAnimationOffRunning(int32_t elementindex);
  // Drum matrices.
  int32_t DrumMatrix_SetMatrixElement(int32_t matrixIndex, int32_t x, int32_t y, int32_t status);
  int32_t DrumMatrix_GetMatrixElement(int32_t matrixIndex, int32_t x, int32_t y);
  void DrumMatrix_SetNoEndConnect(int32_t matrixIndex, bool noEndConnect);
  // Scratch recording.
  int32_t Scratch_StartRecord(int32_t elementindex, std::string strFlowFile);
  int32_t Scratch_StopRecord(int32_t elementindex);
  int32_t GetScratchFadenPosition(int32_t elementindex);
  // Text edit fields.
  int32_t TextEdit_SetSignString(int32_t elementindex, const std::string& signstring);
  int32_t TextEdit_SetMaxLength(int32_t elementindex, int32_t length);
  std::string TextEdit_GetText(int32_t elementindex) override;
  std::string TextEdit_GetSelectedText(int32_t elementindex);
  void TextEdit_SetSelectedText(int32_t elementindex, int32_t selStart, int32_t selEnd);
  int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) override;
  // Images: a picture file that exists; a colour given as "&H" hex text.
  void Image_LoadPicture(int32_t elementindex, const std::string& picPath);
  void Image_SetBGColor(int32_t elementindex, const std::string& BGColor);
  int32_t Animation_GetPhases(int32_t elementindex);
  int32_t Animation_SetPhase(int32_t elementindex, int32_t phase);
  // Closes the open context menus and drop-down lists (whatever the index),
  // then shows the button's context menu.
  void ContextMenu_PopupContextMenu(int32_t elementindex, int32_t contextIndex);
  // Popup scrollers.
  void PopUpScroller_GetPopUpPosition(int32_t elementindex, int32_t& left, int32_t& top,
                                      int32_t& width, int32_t& height);
  void PopupScroller_SetPopUpPosition(int32_t elementindex, int32_t pleft, int32_t pTop);
  void PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left, int32_t top,
                                            bool stay = false, bool poscursor = false);
  // Pops the scroller up at the pointer (hidden for a "MouseInVisible"
  // scroller) and keeps it, once, among the popped-up scrollers.
  void PopupScroller_Popup(int32_t elementindex);
  void PopupScroller_HidePopUpScroller(int32_t elementindex) override;
  // XY pads; the Get forms write the values into x and y.
  void TimeAndTune_SetValues(int32_t elementindex, double x, double y, int32_t reglerIndex = 1);
  void TimeAndTune_SetValuesByPromille(int32_t elementindex, int32_t x, int32_t y,
                                       int32_t reglerIndex = 1);
  void TimeAndTune_SetValuesByPercent(int32_t elementindex, int32_t x, int32_t y,
                                      int32_t reglerIndex = 1);
  void TimeAndTune_GetValues(int32_t elementindex, double& x, double& y, int32_t reglerIndex = 1);
  void TimeAndTune_GetValuesByPromille(int32_t elementindex, int32_t& x, int32_t& y,
                                       int32_t reglerIndex = 1);
  void TimeAndTune_GetValuesByPercent(int32_t elementindex, int32_t& x, int32_t& y,
                                      int32_t reglerIndex = 1);
  void ActivateDragDrop(int32_t elementindex, bool dragdrop);
  std::string Quicktip_GetText(int32_t elementindex) { return GetQuicktipText(elementindex); }
  void Quicktip_SetText(int32_t elementindex, const std::string& qtText) {
    SetQuicktipText(elementindex, qtText);
  }
  // Tag generators; the operations with a result give an empty value.
  void Tag_Distort_Concave(int32_t elementindex);
  // Passes the text of the text edit element to the tag element; nothing
  // when either is missing.
  std::any Tag_Change_Text(int32_t tag_index, int32_t text_index);
  void Tag_Change_TextDirect(int32_t tag_index, const std::string& text);
  std::any Tag_Distort(int32_t elementindex, int32_t mode);
  std::any Tag_Undo(int32_t elementindex);
  std::any Tag_Redo(int32_t elementindex);
  std::any Tag_ChangeTagColor(int32_t elementindex, int32_t Color);
  std::any Tag_ChangeFontPath(int32_t elementindex, const std::string& newPath);
  void Tag_LoadBackgroundPicture(int32_t elementindex, const std::string& picturePath);
  void Tag_SaveTag(int32_t elementindex, const std::string& TagSavePath, const std::string& TagID);
  std::string Tag_LoadTag(int32_t elementindex, const std::string& TagLoadPath);
  void Tag_ClearTag(int32_t elementindex);
  void Tag_SetTempPath(int32_t elementindex, const std::string& tempPath);
  // Draws the tag file on the scene window, which is refreshed also when
  // the element cannot draw.
  void Tag_Paint(int32_t elementindex, int32_t sceneIndex, const std::string& tagFile, int32_t left,
                 int32_t top, int32_t width, int32_t height);
  void Tag_ExportTagAsBmp(int32_t elementindex, const std::string& filepath);
  void Tag_ExportMiniTagAsBMP(int32_t elementindex, int32_t height, int32_t width,
                              const std::string& filepath);
  // List views.
  void ListView_SetListItemText(int32_t elementindex, int32_t itemindex, int32_t subindex,
                                const std::string& text);
  std::string ListView_GetListItemText(int32_t elementindex, int32_t itemindex, int32_t subindex);
  void ListView_DeleteColumn(int32_t elementindex, int32_t colindex);
  void ListView_DeleteListItem(int32_t elementindex, int32_t itemindex);
  void ListView_SelectListItem(int32_t elementindex, int32_t itemindex);
  int32_t ListView_InsertColumn(int32_t elementindex, const std::string& coltitle, int32_t colwidth,
                                int32_t colFontindex, const std::string& colBGPicture,
                                int32_t colBGPictureHeight, int32_t colBGPictureWidth,
                                int32_t colBGBlue, int32_t colBGGreen, int32_t colBGRed);
  int32_t ListView_GetSelectedListItem(int32_t elementindex);
  int32_t ListView_LastClickedListItem(int32_t elementindex);
  void ListView_SetListItemFont(int32_t elementindex, int32_t itemindex, int32_t Font);
  void ListView_SetListItemColor(int32_t elementindex, int32_t itemindex, int32_t Red,
                                 int32_t Green, int32_t Blue);
  void ListView_InsertListItem(int32_t elementindex, int32_t itemindex, const std::string& itemtext,
                               int32_t icon, int32_t Font);
  void ListView_ScrollListPixels(int32_t elementindex, int32_t x, int32_t y);
  int32_t ListView_GetListItemCount(int32_t elementindex);
  int32_t ListView_GetListItemsPerPage(int32_t elementindex);
  void ListView_ScrollListToBottom(int32_t elementindex);
  void ListView_ScrollListToTop(int32_t elementindex);
  void ListView_ScrollListLineUp(int32_t elementindex);
  void ListView_ScrollListLineDown(int32_t elementindex);
  // Combo boxes with a list-view drop list (SetText reaches plain combo
  // boxes too).
  void ComboBox_SetText(int32_t elementindex, const std::string& text,
                        const std::string& Textcolor = {});
  void ComboBox_AddListEntry(int32_t elementindex, int32_t itemindex, const std::string& text,
                             int32_t iconIndex, int32_t Fontindex);
  void ComboBox_SetItemText(int32_t elementindex, int32_t itemindex, int32_t subindex,
                            const std::string& text);
  std::string ComboBox_GetItemText(int32_t elementindex, int32_t itemindex, int32_t subindex);
  void ComboBox_DeleteItem(int32_t elementindex, int32_t itemindex);
  void ComboBox_SelectItem(int32_t elementindex, int32_t itemindex);
  int32_t ComboBox_GetSelectedItem(int32_t elementindex);
  int32_t ComboBox_LastClickedItem(int32_t elementindex);
  void ComboBox_SetItemFont(int32_t elementindex, int32_t itemindex, int32_t Font);
  void ComboBox_SetItemColor(int32_t elementindex, int32_t itemindex, int32_t Red, int32_t Green,
                             int32_t Blue);
  // Plain combo boxes, the counterparts of the list operations.
  int32_t ComboBox2_AddElement(int32_t comboboxIndex, const std::string& element);
  int32_t ComboBox2_GetSelectedIndex(int32_t comboboxIndex);
  int32_t ComboBox2_SetSelectedIndex(int32_t comboboxIndex, int32_t selectindex);
  int32_t ComboBox2_SetSelectedIndexSilent(int32_t comboboxIndex, int32_t selectindex);
  int32_t ComboBox2_GetElementsVisible(const IndexValue& comboboxIndex);
  int32_t ComboBox2_SetTopElement(int32_t comboboxIndex, const IndexValue& topelementindex);
  int32_t ComboBox2_GetTopElement(int32_t comboboxIndex);
  std::string ComboBox2_GetElement(int32_t comboboxIndex, const IndexValue& Index);
  int32_t ComboBox2_GetListCount(int32_t comboboxIndex);
  int32_t ComboBox2_DeleteElement(int32_t comboboxIndex, int32_t itemindex);
  void ComboBox2_SetText(int32_t comboboxIndex, const std::string& text,
                         const std::string& Textcolor = {});
  std::string ComboBox2_GetItemText(int32_t comboboxIndex, int32_t itemindex);

  // ---- scene operations (SceneOperations.cpp)
  // Described position in screen pixels; scene 0: the background window's.
  int32_t GetSceneLeft(int32_t sceneIndex) override;
  int32_t GetSceneTop(int32_t sceneIndex) override;
  // The scene window as it is now, twips; 0 outside the table.
  int32_t Scene_GetSceneLeft(int32_t sceneIndex);
  int32_t Scene_GetSceneTop(int32_t sceneIndex);
  int32_t Scene_GetSceneWidth(int32_t sceneIndex);
  int32_t Scene_GetSceneHeight(int32_t sceneIndex);
  // Rubber-band frame in client pixels; -1: the window's own edge (lock) or
  // off (constant size). The stop writes the ordered rectangle back.
  void Scene_StartFrame(int32_t sceneIndex, int32_t framstartX, int32_t framestartY,
                        int32_t LockLeft = -1, int32_t LockRight = -1, int32_t LockTop = -1,
                        int32_t LockBottom = -1);
  void Scene_StartFrame2(int32_t sceneIndex, int32_t framstartX, int32_t framestartY,
                         int32_t LockLeft = -1, int32_t LockRight = -1, int32_t LockTop = -1,
                         int32_t LockBottom = -1, int32_t constWidth = -1,
                         int32_t constHeight = -1);
  void Scene_StopFrame(int32_t sceneIndex, int32_t& frameLeft, int32_t& frameTop,
                       int32_t& frameRight, int32_t& frameBottom);
  // 1 for a free scene (or one outside the table), -1 otherwise.
  int32_t SetAlwaysOnTopState(int32_t sceneIndex, bool alwaysOnTop);
  // A shown, free-moveable scene comes to the top and to the end of sceneBatch.
  void Scene_SetFreeSceneOnTop(int32_t sceneIndex);
  // Puts the scene window back at its described place, on top, inactive.
  void Scene_ResetScenePos(int32_t sceneIndex) override;
  void Scene_ShowSceneOnTop(int32_t sceneIndex, bool visiblestate) {}
  // Every other scene window stops sending until the reset; the modal one
  // sends.
  void Scene_SetSceneModal(int32_t sceneIndex) override;
  void Scene_ResetSceneModal() override;
  int32_t Intern_CreateShapeBox(int32_t sceneIndex, RQElement* parentobject) override;
  int32_t WindowFromPoint(int32_t x, int32_t y) override;
  // The centring offset on the black background, pixels.
  int32_t GetCenterX() override;
  int32_t GetCenterY() override;
  void SetCursorPos(int32_t x, int32_t y) override;
  // false holds quicktips back until true or the next mouse or key release.
  void Enable_QuicktipsIntern(bool elementState);

  // Scenes shown by the last scene show, bottom first; a free scene window
  // that comes to the top moves its index to the end.
  IndexCollection sceneBatch;

 protected:
  // ---- element factory and hit-test lists (build steps)
  int32_t LoadElementRecords();
  int32_t LoadBitmapRecords();
  int32_t CreateElements();
  int32_t BuildActiveElementLists();
  // The element of an index; nullptr outside the table or for an empty slot.
  RQElement* ElementAt(int32_t elementindex) const;
  ElementArguments FactoryArguments();
  IndexCollection* KindCollection(ElementKind kind);
  // The scene's paint layer of an order word (empty or LAST, SECOND,
  // FIRST); nullptr for any other word or scene.
  IndexCollection* PaintLayer(int32_t sceneIndex, const std::string& order);
  void LinkListScrollers();

  // ---- scene show
  // Closes open lists and context windows, hides and detaches the shown scenes.
  void ClearShownScenes();
  // Folds the open drop-down lists without an event.
  void FoldOpenLists();
  // Closes the open drop-down lists and context list windows without a
  // pick; false when none was open.
  bool ClosePopups();
  void AddChildScene(int32_t& child, int32_t parent);
  void ShowScenes(int32_t parent);
  // Detaches every shown scene but the parent, then shows again.
  void ReshowScenes(int32_t parent);
  // The screen rectangles of one scene window (-1: of every shown one) and of
  // the background window measured again.
  void UpdateSceneRects(int32_t sceneIndex);
  void AttachScene(RQSceneWindow& window, int32_t parentHwnd);
  // Each element of the scene, FIRST, SECOND, then LAST layer.
  void ForEachElement(int32_t sceneIndex, const std::function<void(RQElement&)>& action);
  void PriorityClass(bool high, const char* message);
  const RQTransferScene* SceneRecord(int32_t sceneIndex) const;
  ScreenPoint HitPoint(int32_t x, int32_t y);

  // ---- the tick's steps
  void AdoptDialog();
  void ApplyMouseWheel();
  void FollowCursor();
  void DragSceneWindows();
  // Reports once that the cursor left the box of the mouse-position lock.
  void CheckMousePosLock(int32_t x, int32_t y);
  void QuicktipStep();
  void RunControls();
  // A window drag ended; nothing to do.
  void SceneClosed() {}
  bool AnyMouseButtonDown();

  // ---- the per-tick controls: each walks its collection and drops an
  // element whose call failed
  void ScrollControl();
  void FadeControl();
  // In place of FadeControl while the surface is locked: every fade is asked
  // to end.
  void FadeShutdown();
  void AnimControl();
  void PlayMeControl();
  void ListControl();
  void HoldControl();
  void MatrixControl(int32_t x, int32_t y);
  void ResizeControl() { DrawResizeFrame(); }
  void AnimationOnControl();
  void AnimationOffControl();
  void PushControl();
  void PlayControl();
  // The frame's right and bottom edges follow the cursor.
  void DrawResizeFrame();
  // The surface rescaled to the frame: scene windows, buttons, painting.
  void ApplyResize();
  void ResizeSceneWindows(int32_t widthPromille, int32_t heightPromille);

  // ---- quicktips
  void SetQuicktipElement(int32_t elementindex, int32_t x, int32_t y);
  void HideQuicktipsOnMove();
  void QuicktipControl();
  // -1: every tip.
  void HideQuicktips(int32_t sceneIndex);
  // The newest open list gets the keyboard focus back.
  void FocusNewestList();
  void LockQuicktipsIntern() { m_quicktipLockIntern = true; }
  void UnlockQuicktipsIntern() { m_quicktipLockIntern = false; }
  // Hides the own tips of the shown free scenes; true when one was visible.
  bool HideFreeSceneTips(bool focusList);
  bool BackgroundTipVisible() const;
  bool CursorOverScene(const RQSceneWindow& window);
  void RecordKey(int32_t KeyCode, int32_t Shift, int32_t direction);

  // ---- mouse
  void StartRollover(int32_t elementindex);
  // What a press starts, by the element's keyword.
  void PressDispatch(int32_t hit, int32_t x, int32_t y, int32_t sceneIndex, bool fromElement);
  void ReleaseCapturedScrollers();
  void StartResizeFrame(int32_t hit, int32_t sceneIndex, bool fromElement);

  // ---- skin resources
  int32_t SetApplicationPath(const std::string& applikationpath);
  bool CheckApplicationIni(const std::string& applikationsini, bool noResize,
                           int32_t forceResolution, bool useRaw);
  bool ReadDataBaseIntern(const std::string& applicationFolder, const std::string& applikationsini,
                          bool noResize, int32_t forceResolution, bool useRaw);
  int32_t InitGrafikBlock();
  int32_t RegisterFonts();
  int32_t LoadSceneRecords();
  int32_t LoadTexte();
  void SetCharsetAndDefaultFont();
  int32_t SetContextMenuLook();
  int32_t LoadPersistenz();
  // A file named by the skin, relative to the application folder; empty when
  // the name is absolute or climbs out of the folder with "..".
  std::string SkinPath(const std::string& relative) const;

  // ---- scene windows
  int32_t CreateSceneWindows();
  int32_t CreateSceneWindow(int32_t sceneIndex);
  void ConnectBackgroundWindow();
  void ConvertMaskBitmap(const std::string& bitmapPath, const std::string& regionPath);
  void ApplyWindowRegion(int32_t hwnd, const std::string& regionPath, int32_t widthTwips,
                         int32_t heightTwips);
  // The background window, made at its first use.
  Hintergrund& Background();

  // ---- intro picture
  void ShowIntro();
  bool CheckIntroAbort();

  // ---- the build's steps
  // Runs one statement of the build; an error it raises is reported and
  // skipped, and remembered as the build's error code.
  void Statement(const std::function<void()>& statement);
  void ShortPause() { Pause(-1); }
  void AbortCheck();
  void PlaceBackgroundWindow(bool onblack, const std::string& mainSceneName);
  void SetQuicktipLook();
  void SetIconAndMenu(const std::string& iconPath);
  void SpyMessage(const std::string& text) const;
  void Trace(const std::string& text) const;
  bool Spy() const;

  template <class T>
  static int32_t UpperBound(const std::vector<T>& table) {
    return table.empty() ? 0 : static_cast<int32_t>(table.size() - 1);
  }

  std::unique_ptr<EngineSeam> m_seam;
  int32_t m_buildError = 0;

  // ---- members of the engine object
  bool m_spyMode = false;
  int32_t m_processHandle = 0;
  bool m_riseThreadPriority = false;
  std::unique_ptr<QuicktipForm> m_quicktipForm;
  KeyedList<std::string> m_fontFiles;
  // Font file name to the number the platform removes it by.
  KeyedList<int32_t> m_registeredFonts;
  bool m_useKeyStack = false;
  int32_t m_keyStackWritePos = 0;
  int32_t m_keyStackSize = 0;
  std::vector<KeyRecord> m_keyStack;
  bool m_introAborted = false;
  bool m_interfaceReady = false;
  bool m_noIntro = false;
  bool m_noSleep = false;
  bool m_useRaw = false;
  bool m_grafikBlock = false;
  bool m_grafikBlockLoaded = false;
  int32_t m_parentScene = 0;
  int32_t m_twipsPerPixelX = 0;
  int32_t m_twipsPerPixelY = 0;
  int32_t m_introBrush = 0;     // brush handle
  int32_t m_introScreenDC = 0;  // memory canvas handle: the screen's image
  platform::gfx::Rect m_backgroundRect;
  bool m_firstShowDone = false;
  bool m_placeBackgroundOnce = false;
  bool m_invalidateBackgroundOnce = false;
  int32_t m_mouseLockX = 0;
  int32_t m_mouseLockY = 0;
  int32_t m_mouseLockXRange = 0;
  int32_t m_mouseLockYRange = 0;
  bool m_mouseLockActive = false;
  bool m_animationsOff = false;
  bool m_quicktipsOff = false;
  bool m_quicktipLockIntern = false;
  bool m_surfaceLocked = false;
  bool m_onBlack = false;
  int32_t m_firstPaintScene = 0;
  std::unique_ptr<Introform> m_introform;
  int32_t m_centerOffsetX = 0;  // twips
  int32_t m_centerOffsetY = 0;
  int32_t m_resizeFrameWidth = 0;
  int32_t m_resizeFrameHeight = 0;
  int32_t m_resizeFrameLeft = 0;
  int32_t m_resizeFrameTop = 0;
  int32_t m_resizeStartX = 0;
  int32_t m_resizeStartY = 0;
  int32_t m_resizeScene = 0;
  IndexCollection m_moveSceneColl;
  int32_t m_moveOffsetX = 0;
  int32_t m_moveOffsetY = 0;
  int32_t m_cursorX = 0;
  int32_t m_cursorY = 0;
  int32_t m_clientX = 0;
  int32_t m_clientY = 0;
  int32_t m_lastCursorX = 0;
  int32_t m_lastCursorY = 0;
  uint32_t m_lastInputTime = 0;
  int32_t m_quicktipX = 0;
  int32_t m_quicktipY = 0;
  std::string m_quicktipText;
  int32_t m_quicktipScene = 0;
  std::string m_quicktipElement;
  bool m_quicktipShown = false;
  bool m_appQuicktipLock = false;
  std::unique_ptr<RQCursor> m_cursor;
  int32_t m_backgroundLeftTw = 0;
  int32_t m_backgroundTopTw = 0;
  std::unique_ptr<RQDataBaseMaster> m_dataBase;
  std::vector<std::unique_ptr<RQTransferbutton>> m_elementRecords;
  std::unique_ptr<RQTextMaster> m_textMaster;
  std::unique_ptr<RQPersistanceMaster2> m_persistenceMaster;
  std::unique_ptr<RQSourceMaster> m_sourceMaster;
  bool m_mouseButtonDown = false;
  bool m_stopMainLoop = false;
  std::unique_ptr<RQInterface> m_interfaceObject;
  KeyedList<RQTransferbutton*> m_elementRecordColl;
  std::vector<std::unique_ptr<RQTransferBitmap>> m_bitmapRecords;
  KeyedList<RQTransferBitmap*> m_bitmapRecordColl;
  IndexCollection m_nameIndexColl;
  IndexCollection m_matrixPlayColl;
  IndexCollection m_fadeColl;
  IndexCollection m_resizeColl;
  IndexCollection m_popupScrollerColl;
  IndexCollection m_matrixColl;
  std::vector<std::unique_ptr<RQElement>> m_elements;
  std::vector<std::unique_ptr<IndexCollection>> m_activeElementLists;
  IndexCollection m_holdColl;
  IndexCollection m_pressColl;
  IndexCollection m_animColl;
  IndexCollection m_pushColl;
  IndexCollection m_animationOnColl;
  IndexCollection m_animationOffColl;
  IndexCollection m_playControlColl;
  IndexCollection m_scrollerColl;
  IndexCollection m_taktleisteColl;
  IndexCollection m_drumMatrixColl;
  IndexCollection m_waveGraphColl;
  IndexCollection m_equalizerColl;
  IndexCollection m_buttonIndexColl;
  IndexCollection m_textEditColl;
  IndexCollection m_listBoxColl;
  IndexCollection m_textListBoxColl;
  IndexCollection m_comboBoxColl;
  IndexCollection m_turnerColl;
  IndexCollection m_turnTableColl;
  EventSinkRelay m_comObject;  // the shell's event sink, once set
  std::vector<std::unique_ptr<RQTransferScene>> m_sceneRecords;
  std::vector<SceneSlot> m_sceneSlots;
  std::unique_ptr<RQTransferApplication> m_applicationRecord;
  int32_t m_lastMouseX = 0;
  int32_t m_lastMouseY = 0;
  std::unique_ptr<RQToolBox2> m_toolBox;
  std::vector<std::unique_ptr<RQSceneWindow>> m_sceneWindows;
  std::vector<std::unique_ptr<IndexCollection>> m_firstElements;
  std::vector<std::unique_ptr<IndexCollection>> m_secondElements;
  std::vector<std::unique_ptr<IndexCollection>> m_lastElements;
  std::string m_applicationPath;
  IndexCollection m_sceneNameColl;
  IndexCollection m_shownScenes;
  IndexCollection m_openListColl;
  int32_t m_rolloverElement = 0;
  std::unique_ptr<RQFrameForm> m_frameLeft;
  std::unique_ptr<RQFrameForm> m_frameTop;
  std::unique_ptr<RQFrameForm> m_frameRight;
  std::unique_ptr<RQFrameForm> m_frameBottom;
  int32_t m_hoverScene = 0;
  bool m_freeQuicktipShown = false;
  IndexCollection m_sceneHwndColl;

  // ---- this system's own
  friend class UniversalCommands;
  DocumentOpener m_documentOpener;
  std::unique_ptr<Hintergrund> m_hintergrund;
  SimpleSound m_sound;  // the intro sound
};

}  // namespace korvan
