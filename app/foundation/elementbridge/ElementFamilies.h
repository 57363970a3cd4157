// Members that only some element classes have, one small interface per
// family. An element class implements the families whose members it has; the
// skin engine finds a family with dynamic_cast (Family below). An element
// without the family makes the step that needs it fail: the step is skipped
// with its default, and a test that needs the member counts as met.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "foundation/elementbridge/RQElement.h"

namespace korvan {

class RQSourceMaster;

// A number or a numeric text, as the application passes some indices.
using IndexValue = std::variant<int32_t, double, std::string>;

// Elements that take part in the mouse-down hit test only while their switch
// is on. An element without the family is always tested.
class MouseDownFamily {
 public:
  virtual ~MouseDownFamily() = default;
  bool MAUSDOWNEVENT = true;
};

// Buttons.
class ButtonFamily {
 public:
  virtual ~ButtonFamily() = default;
  bool Resizer = false;  // pressing it starts the resize frame of the application window
  bool ignoreFindWindowCheck = false;  // shaped buttons: skip the window-under-cursor check

  // Presses closer together than this are ignored.
  virtual void SetDeadTime(int32_t msec) {}
};

// Scrollers, turners and turntables: a value between two bounds.
class ScrollerFamily {
 public:
  virtual ~ScrollerFamily() = default;
  double JumpStep = 0;   // value step of a key; one wheel notch moves a third of it
  double StartWert = 0;  // the current value
  bool PopUpScroller = false;
  bool letVisible = false;  // a popup scroller that stays visible after the release
  bool MousewheelEvents = false;
  bool MouseInVisible = false;  // the pointer is hidden while the popup is up

  virtual double GetScrollerByValue() { return StartWert; }
  virtual int32_t GetScrollerByPercent() { return 0; }
  virtual int32_t GetScrollerByPromille() { return 0; }
  // Clamped to 0..100 (0..1000) and mapped onto the range; unless silent the
  // scroller reports its command.
  virtual void SetScrollerByPercent(int32_t value, bool silent = false,
                                    bool Paintforceflag = true) {}
  virtual void SetScrollerByPromille(int32_t value, bool silent = false,
                                     bool Paintforceflag = true) {}
  // Clamps the value to the scroller's range; unless silent, the scroller
  // presses itself and reports its command with the new value.
  virtual void SetScrollerByValue(double value, bool silent = false, bool Paintforceflag = true) {}
  // Keeps the screen point to put the pointer back at, moves the pointer onto
  // the handle and shows the popup window.
  virtual void PopScroller(int32_t x, int32_t y) {}
  // Puts the pointer back and hides the popup window.
  virtual void PopdownScroller() {}
  // The popup's position and the scroller's size, written into the four.
  virtual void GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {}
  virtual void SetPopUpPosition(int32_t pleft, int32_t pTop) {}
  // stay: the popup stays visible; poscursor: the pointer goes back on close.
  virtual void ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) {}
  virtual void HidePopUpScroller() {}
};

// Strips: switch-on and switch-off animations.
class StripFamily {
 public:
  virtual ~StripFamily() = default;
  bool NoTouch = false;  // a press from its own window does not animate it
  bool animationOnActive = false;
  bool animationOffActive = false;

  virtual void OrganiseAnimation() {}
  // One step of the animation; false once it has ended.
  virtual bool DoAnimationOnControl() { return false; }
  virtual bool DoAnimationOffControl() { return false; }
  virtual void SetFramesPerSecond(double frames) {}
  // Stops the running animations and sets the state word with forced
  // repaint; the loud form also reports the command.
  virtual void ResetAnimation(const std::string& elementState) {}
  virtual void ResetAnimationLoud(const std::string& elementState) {}
  virtual int32_t GetPhases() { return 0; }
  virtual int32_t SetPhase(int32_t phase) { return 0; }
};

// Turntables.
class TurntableFamily {
 public:
  virtual ~TurntableFamily() = default;
  bool Playing = false;  // the platter turns

  // One step of the turning platter; false once it stands still.
  virtual bool DoPlayControl() { return false; }
  // Speed in thousandths of a turn per minute; 0: the standard speed.
  virtual void StartPlaying(int32_t speed) {}
  // A turning platter keeps its angle and goes on at the new speed.
  virtual void SetSpeed(int32_t speed) {}
  // Stops, returns to the start position and repaints.
  virtual void StopPlaying() {}
};

// Lists and combo boxes.
class ListFamily {
 public:
  virtual ~ListFamily() = default;
  // Gives the keyboard focus back to the element's (open) list.
  virtual void List_SetListFocus() {}
};

// Elements that play along the song position (bar strips, step matrices).
class PlayerFamily {
 public:
  virtual ~PlayerFamily() = default;
  virtual void PlayMeExtern(double time, double taktbreite) {}
};

// Equalizers.
class EqualizerFamily {
 public:
  virtual ~EqualizerFamily() = default;
  virtual std::string GetEQBandValue(int32_t band) { return {}; }
  // Ten whole numbers joined by "$%$", each band's value in thousandths.
  virtual void SetEQValues(const std::string& values) {}
};

// Context menus: eleven entry texts, 0 to 10.
class ContextMenuFamily {
 public:
  virtual ~ContextMenuFamily() = default;
  virtual std::string GetKontextText(int32_t entryindex) { return {}; }
  virtual void SetKontextText(int32_t entryindex, const std::string& entry) {}
};

// The sample pool: opens one of its context menus at the cursor.
class SamplePoolFamily {
 public:
  virtual ~SamplePoolFamily() = default;
  virtual int32_t CallContextmenu(int32_t contextIndex) { return 0; }
};

// The scratch module; each call goes to its scratch surface.
class ScratchFamily {
 public:
  virtual ~ScratchFamily() = default;
  virtual void InitScratch(const std::string& WaveFile, const std::string& SaveFile,
                           const std::string& Flowfile, const std::string& TempFile,
                           int32_t fadenpos, int32_t flowfaktor) {}
  virtual void PaintFadenFlow() {}
  // Screen coordinates of the scratch area.
  virtual bool LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    return false;
  }
  virtual bool LiveScratchStop() { return false; }
  virtual int32_t DoLiveScratchControl() { return 0; }
  virtual int32_t SetTempFile(const std::string& tempPath) { return 0; }
  virtual int32_t SetFadenPosition(int32_t fadenpos) { return 0; }
  virtual int32_t SetSaveFile(const std::string& saveFilePath) { return 0; }
  virtual int32_t LoadSample(const std::string& waveFilePath) { return 0; }
  virtual int32_t SetWaveFile(const std::string& wavFilePath) { return 0; }
  virtual int32_t SetFlowFaktor(int32_t flowfaktor) { return 0; }
  virtual int32_t SetFlowFile(const std::string& flowFilePath) { return 0; }
  virtual int32_t SaveScratchFile(const std::string& Path) { return 0; }
  virtual int32_t SetScratchVolume(int32_t volume) { return 0; }
  virtual int32_t Scratch_StartRecord(const std::string& strFlowFile) { return 0; }
  virtual int32_t Scratch_StopRecord() { return 0; }
  virtual int32_t GetFadenPosition() { return 0; }
};

// List boxes and text list boxes (entries and selection).
class ListEntriesFamily {
 public:
  virtual ~ListEntriesFamily() = default;
  virtual int32_t FillListByScanDir(const std::string& Path, bool CutExtension,
                                    const std::string& Filter) {
    return 0;
  }
  virtual int32_t FillListByTextfile(const std::string& Path) { return 0; }
  virtual int32_t GetSelectedIndex() { return 0; }
  // Unless sendEvents is false the list reports the selection.
  virtual int32_t SetSelectedElement(int32_t selectindex, bool sendEvents = true) { return 0; }
  virtual int32_t GetElementsVisible() { return 0; }
  virtual int32_t SetTopElementUp(int32_t step) { return 0; }
  virtual int32_t SetTopElementDown(int32_t step) { return 0; }
  virtual int32_t SetTopElement(int32_t topelementindex) { return 0; }
  virtual int32_t GetTopIndex() { return 0; }
  virtual std::string GetElement(int32_t entry) { return {}; }
  virtual int32_t GetElementNumber() { return 0; }
  virtual int32_t AddToList(const std::string& element) { return 0; }
  // -1 for an entry outside the list.
  virtual int32_t RemoveFromList(int32_t entry) { return 0; }
};

// Drum matrices: one status per cell.
class DrumMatrixFamily {
 public:
  virtual ~DrumMatrixFamily() = default;
  virtual void SetMatrixElement(int32_t x, int32_t y, int32_t status) {}
  // 0 outside the grid.
  virtual int32_t GetMatrixElement(int32_t x, int32_t y) { return 0; }
};

// Text edit fields.
class TextEditFamily {
 public:
  virtual ~TextEditFamily() = default;
  virtual int32_t SetSignString(const std::string& signstring) { return 0; }
  virtual int32_t SetMaxLength(int32_t length) { return 0; }
  virtual std::string GetEditText() { return {}; }
  virtual std::string GetEditSelectedText() { return {}; }
  // The selection; with repaint the look is applied again.
  virtual void SetSelectedText(int32_t selStart, int32_t selEnd, bool repaint = false) {}
  virtual int32_t SetEditTextSilent(const std::string& text) { return 0; }
  // The text as a tag generator takes it.
  virtual std::string GetTEText() { return {}; }
};

// Images.
class ImageFamily {
 public:
  virtual ~ImageFamily() = default;
  virtual void Load_Picture(const std::string& picPath) {}
  // "&H" and at least six hexadecimal digits.
  virtual void ImageSetBGColor(const std::string& color) {}
};

// XY pads: one or more slider windows, 1 the first.
class TimeAndTuneFamily {
 public:
  virtual ~TimeAndTuneFamily() = default;
  virtual void SetTTValues(double x, double y, int32_t reglerIndex) {}
  virtual void SetTTValuesByPromille(int32_t x, int32_t y, int32_t reglerIndex) {}
  virtual void SetTTValuesByPercent(int32_t x, int32_t y, int32_t reglerIndex) {}
  virtual void GetTTValues(double& x, double& y, int32_t reglerIndex) {}
  virtual void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t reglerIndex) {}
  virtual void GetTTValuesByPercent(int32_t& x, int32_t& y, int32_t reglerIndex) {}
};

// Tag generators: each member goes to the element's host form, which drives
// the tag-drawing control.
class TagGeneratorFamily {
 public:
  virtual ~TagGeneratorFamily() = default;
  virtual void Distort_Concave() {}
  virtual void Change_Text(const std::string& text) {}
  virtual void Distort(int32_t mode) {}
  virtual void Undo() {}
  virtual void Redo() {}
  virtual void ChangeTagColor(int32_t color) {}
  virtual void ChangeFontPath(const std::string& newPath) {}
  virtual void LoadBGPicture(const std::string& picturePath) {}
  virtual void SaveTag(const std::string& TagSavePath, const std::string& TagID) {}
  virtual std::string LoadTag(const std::string& TagLoadPath) { return {}; }
  virtual void Clear_Tag() {}
  virtual void TagSetTempPath(const std::string& tempPath) {}
  virtual void Tag_TagBlt(int32_t hdc, const std::string& tagFile, int32_t left, int32_t top,
                          int32_t width, int32_t height) {}
  virtual void Tag_ExportTag(const std::string& filepath) {}
  virtual void Tag_ExportMiniTag(int32_t height, int32_t width, const std::string& filepath) {}
};

// List views: rows of items with sub-items under titled columns.
class ListViewFamily {
 public:
  virtual ~ListViewFamily() = default;
  virtual void ListViewSetListItemText(int32_t itemindex, int32_t subindex,
                                       const std::string& text) {}
  virtual std::string ListViewGetListItemText(int32_t itemindex, int32_t subindex) { return {}; }
  virtual void ListViewDeleteColumn(int32_t colindex) {}
  virtual void ListViewDeleteListItem(int32_t itemindex) {}
  virtual void ListViewSelectListItem(int32_t itemindex) {}
  virtual int32_t ListViewInsertColumn(const std::string& coltitle, int32_t colwidth,
                                       int32_t colFontindex, const std::string& colBGPicture,
                                       int32_t colBGPictureHeight, int32_t colBGPictureWidth,
                                       int32_t colBGBlue, int32_t colBGGreen, int32_t colBGRed) {
    return 0;
  }
  virtual int32_t ListViewGetSelectedListItem() { return 0; }
  virtual int32_t ListViewLastClickedListItem() { return 0; }
  virtual void ListViewSetListItemFont(int32_t itemindex, int32_t Font) {}
  virtual void ListViewSetListItemColor(int32_t itemindex, int32_t Red, int32_t Green,
                                        int32_t Blue) {}
  virtual void ListViewInsertListItem(int32_t itemindex, const std::string& itemtext, int32_t icon,
                                      int32_t Font) {}
  virtual void ListViewScrollListPixels(int32_t x, int32_t y) {}
  virtual int32_t ListViewGetListItemCount() { return 0; }
  virtual int32_t ListViewGetListItemsPerPage() { return 0; }
  virtual void ListViewScrollListToBottom() {}
  virtual void ListViewScrollListToTop() {}
  virtual void ListViewScrollListLineUp() {}
  virtual void ListViewScrollListLineDown() {}
};

// Combo boxes whose drop list is a list view. The field's text goes through
// the element protocol's SetText.
class ComboListViewFamily {
 public:
  virtual ~ComboListViewFamily() = default;
  virtual void AddListEntry(int32_t itemindex, const std::string& text, int32_t iconIndex,
                            int32_t Fontindex) {}
  virtual void SetItemText(int32_t itemindex, int32_t subindex, const std::string& text) {}
  virtual std::string GetItemText(int32_t itemindex, int32_t subindex) { return {}; }
  virtual void DeleteItem(int32_t itemindex) {}
  virtual void SelectItem(int32_t itemindex) {}
  virtual int32_t GetSelectedItem() { return 0; }
  virtual int32_t LastClickedItem() { return 0; }
  virtual void SetItemFont(int32_t itemindex, int32_t Font) {}
  virtual void SetItemColor(int32_t itemindex, int32_t Red, int32_t Green, int32_t Blue) {}
};

// Plain combo boxes: a text field over a drop list of text entries. The
// field's text goes through the element protocol's SetText.
class ComboBoxFamily {
 public:
  virtual ~ComboBoxFamily() = default;
  virtual int32_t AddToList(const std::string& element) { return 0; }
  virtual int32_t GetSelectedIndex() { return 0; }
  // Selects the entry and reports it; the silent form does not report.
  virtual int32_t SetSelectedElement(int32_t selectindex) { return 0; }
  virtual int32_t SetSelectedElementSilent(int32_t selectindex) { return 0; }
  virtual int32_t GetElementsVisible() { return 0; }
  // The index as the application gave it (a number or a numeric text).
  virtual int32_t SetTopElement(const IndexValue& topelementindex) { return 0; }
  virtual int32_t GetTopIndex() { return 0; }
  virtual std::string GetElement(int32_t entry) { return {}; }
  virtual int32_t GetElementNumber() { return 0; }
  virtual int32_t RemoveFromList(int32_t entry) { return 0; }
  virtual std::string GetItemText(int32_t itemindex) { return {}; }
};

// Radio groups: the member pushed becomes the current one.
class RadioGroupFamily {
 public:
  virtual ~RadioGroupFamily() = default;
  virtual void Memberpushed(int32_t mindex, bool loud) {}
};

// Transport button groups: a pushed member may push the others.
class PlayerGroupFamily {
 public:
  virtual ~PlayerGroupFamily() = default;
  virtual void Memberpushed(int32_t slot) {}
};

// Step matrices and bar strips that play from a start time.
class PlayStartFamily {
 public:
  virtual ~PlayStartFamily() = default;
  // Starts at the present timer time, or, while running, takes startTime (ms
  // of the millisecond clock) as the new start; the start time it uses.
  virtual int32_t StartMeAt(int32_t startTime) { return 0; }
};

// Wave graphs: a sample drawn as its wave. The element may load its picture
// through the cache; the cache stays the engine's.
class WaveGraphFamily {
 public:
  virtual ~WaveGraphFamily() = default;
  virtual void LoadSample(const std::string& path, RQSourceMaster*& cache) {}
};

// Elements that hold pictures in a memory canvas (sample pool, track window).
class MemoryCanvasFamily {
 public:
  virtual ~MemoryCanvasFamily() = default;
  // The handle of the memory canvas that holds the named picture; 0: none.
  virtual int32_t GetMemDC(const std::string& picture) { return 0; }
  // The row at which that picture starts in the memory canvas.
  virtual int32_t GetMemDCHeight(const std::string& picture) { return 0; }
};

// The file-dialog control on a file-dialog element's form. Identifiers of
// extra controls, positions and texts travel as the values the caller gave.
class IUniDialogControl {
 public:
  virtual ~IUniDialogControl() = default;
  virtual void StartDialog() = 0;
  virtual void EndDialog(const std::string& how) = 0;
  virtual void SetDefPathAndFile(const std::any& path) = 0;
  virtual void SetInitialDirectory(const std::any& folder) = 0;
  virtual std::any GetSelectedFileName() = 0;
  virtual std::any GetFileNameCount() = 0;
  virtual std::any GetFileName(const std::any& position) = 0;
  virtual std::any GetText(const std::any& control) = 0;
  virtual void SetText(const std::any& control, const std::any& text) = 0;
  virtual bool GetCheck(const std::any& control) = 0;
  virtual void SetCheck(const std::any& control, bool checked) = 0;
  virtual std::any GetCurrentSelection(const std::any& control) = 0;
};

// File-dialog elements: a host form that carries the file-dialog control.
class IUniDialogElement {
 public:
  virtual ~IUniDialogElement() = default;
  // The open dialog window; 0 when none is open.
  virtual int32_t GetDialogHwnd() = 0;
  // Configures the control from the element's specials and starts it.
  virtual void ShowUniDialogSave() = 0;
  virtual void KillDialogByCancel() = 0;
  virtual void KillDialogByOK() = 0;
  virtual void DialogSelectAll() = 0;
  // The extra-control lists applied at the start: (control, value) pairs.
  virtual void ResetAddstrings() = 0;
  virtual void AddAddString(const std::any& control, const std::any& text) = 0;
  virtual void AddControlHeight(const std::any& control, const std::any& height) = 0;
  virtual void AddCurrentSelection(const std::any& control, const std::any& position) = 0;
  // A command word the engine does not know; an empty value for one the
  // element does not know either.
  virtual std::any UniversalBefehlAusführenMod(const std::string& word, const std::string& value1,
                                               const std::string& value2, const std::string& value3,
                                               const std::string& value4) = 0;
  // The control on the element's form; nullptr while form or control is
  // missing.
  virtual IUniDialogControl* DialogControl() = 0;
};

// The engine as group elements see it while they are made: the elements
// described before them, by name.
class ElementLookup {
 public:
  virtual ~ElementLookup() = default;
  // nullptr for an empty or unknown name.
  virtual RQElement* GetElement(const std::string& name) = 0;
};

class RQTransferbutton;

// A context menu an element owns: made from an element description, shown
// at a screen point.
class ContextMenuElement {
 public:
  virtual ~ContextMenuElement() = default;
  virtual void CreateElement(const RQTransferbutton& description, RQElement* owner,
                             RQInterface* bridge) = 0;
  // The pick number of a popup menu; 0 for a window that answers later.
  virtual int32_t ShowContext(int32_t x, int32_t y) = 0;
  virtual void UnloadAll() = 0;
};

// The engine as elements see it when they make their context menus; an
// engine without it gives elements no menus.
class ContextMenuMaker {
 public:
  virtual ~ContextMenuMaker() = default;
  virtual std::unique_ptr<ContextMenuElement> MakeContextMenu() = 0;
};

// The animation control element (elements/pictures/RQAnimator2.h);
// GetAnimatorElement hands it out.
class RQAnimator2;

// The family of an element; nullptr for no element or one without it.
template <class F>
F* Family(RQElement* element) {
  return dynamic_cast<F*>(element);
}

}  // namespace korvan
