// The element interface's further families: scratch recording, text edit
// fields, images, animation phases, the context-menu popup, popup scrollers,
// XY pads and drag and drop. Each is an element call (ElementCall.h).
#include <string>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/RQCursor.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/ElementCall.h"

namespace korvan {

// ---- scratch recording

int32_t RQAppMaster2::Scratch_StartRecord(int32_t elementindex, std::string strFlowFile) {
  // strFlowFile is taken by value and captured by reference, so the lambda reads this frame's
  // copy. The int result is returned, with 0 handed in as the default result.
  return CallElement<ScratchFamily>(ElementAt(elementindex), 0, [&](ScratchFamily& s) {
    return s.Scratch_StartRecord(strFlowFile);
  });
}

// The result of Scratch_StopRecord is returned.
int32_t RQAppMaster2::Scratch_StopRecord(int32_t elementindex) {
  return CallElement<ScratchFamily>(ElementAt(elementindex), 0,
                                    [](ScratchFamily& s) { return s.Scratch_StopRecord(); });
}

// The position comes from the scratch element's GetFadenPosition.
int32_t RQAppMaster2::GetScratchFadenPosition(int32_t elementindex) {
  return CallElement<ScratchFamily>(ElementAt(elementindex), 0,
                                    [](ScratchFamily& s) { return s.GetFadenPosition(); });
}

// ---- text edit fields

int32_t RQAppMaster2::TextEdit_SetSignString(int32_t elementindex, const std::string& signstring) {
  // The int result of SetSignString is returned.
  return CallElement<TextEditFamily>(
      ElementAt(elementindex), 0, [&](TextEditFamily& t) { return t.SetSignString(signstring); });
}

// length is passed as given, with no range check here.
int32_t RQAppMaster2::TextEdit_SetMaxLength(int32_t elementindex, int32_t length) {
  return CallElement<TextEditFamily>(ElementAt(elementindex), 0,
                                     [&](TextEditFamily& t) { return t.SetMaxLength(length); });
}

// An empty string is handed in as the default result.
std::string RQAppMaster2::TextEdit_GetText(int32_t elementindex) {
  return CallElement<TextEditFamily>(ElementAt(elementindex), std::string(),
                                     [](TextEditFamily& t) { return t.GetEditText(); });
}

// The value comes from GetEditSelectedText.
std::string RQAppMaster2::TextEdit_GetSelectedText(int32_t elementindex) {
  return CallElement<TextEditFamily>(ElementAt(elementindex), std::string(),
                                     [](TextEditFamily& t) { return t.GetEditSelectedText(); });
}

// selStart and selEnd are passed unchanged, in that order.
void RQAppMaster2::TextEdit_SetSelectedText(int32_t elementindex, int32_t selStart,
                                            int32_t selEnd) {
  CallElement<TextEditFamily>(ElementAt(elementindex),
                              [&](TextEditFamily& t) { t.SetSelectedText(selStart, selEnd); });
}

// Sets the text through SetEditTextSilent and returns its int result.
int32_t RQAppMaster2::TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) {
  return CallElement<TextEditFamily>(ElementAt(elementindex), 0,
                                     [&](TextEditFamily& t) { return t.SetEditTextSilent(text); });
}

// ---- images

void RQAppMaster2::Image_LoadPicture(int32_t elementindex, const std::string& picPath) {
  // With a tool box, a path that CheckFile rejects ends the call before any element lookup. With
  // no tool box, the path goes through unchecked.
  if (m_toolBox && !m_toolBox->CheckFile(picPath)) return;
  CallElement<ImageFamily>(ElementAt(elementindex),
                           [&](ImageFamily& i) { i.Load_Picture(picPath); });
}

// A text shorter than two characters, for example "&", returns at once without touching the
// element.
void RQAppMaster2::Image_SetBGColor(int32_t elementindex, const std::string& BGColor) {
  // Only "&H" hex text: decimal text and "0x" are not colours here.
  if (BGColor.size() < 2 || !EqualsText(BGColor.substr(0, 2), "&H")) return;
  // With a tool box, the text is converted by RGBHexen first. Without one, the "&H" text goes to
  // the image as given.
  const std::string color = m_toolBox ? m_toolBox->RGBHexen(BGColor) : BGColor;
  CallElement<ImageFamily>(ElementAt(elementindex),
                           [&](ImageFamily& i) { i.ImageSetBGColor(color); });
}

// ---- animation phases

int32_t RQAppMaster2::Animation_GetPhases(int32_t elementindex) {
  // 0 is handed in as the default result.
  return CallElement<StripFamily>(ElementAt(elementindex), 0,
                                  [](StripFamily& s) { return s.GetPhases(); });
}

// The int result of SetPhase is returned; phase is not range-checked here.
int32_t RQAppMaster2::Animation_SetPhase(int32_t elementindex, int32_t phase) {
  return CallElement<StripFamily>(ElementAt(elementindex), 0,
                                  [&](StripFamily& s) { return s.SetPhase(phase); });
}

// ---- context-menu popup

void RQAppMaster2::ContextMenu_PopupContextMenu(int32_t elementindex, int32_t contextIndex) {
  // The collection owns the open context windows: a new one closes them.
  if (m_interfaceObject) {
    // Assigning a fresh, empty collection releases the old one. With no interface object, this
    // step is skipped.
    m_interfaceObject->activeContextFormColl = std::make_unique<KeyedList<std::any>>();
  }
  // Each open list is asked to close; its entry goes whether or not the list
  // took it out itself, so a list that keeps it cannot hold the loop.
  while (m_openListColl.Count() > 0) {
    // The front entry is read at position 1, so this collection counts from 1.
    const int32_t index = *m_openListColl.At(1);
    CallElement<RQElement>(ElementAt(index),
                           [](RQElement& e) { e.UniversalObjectBefehl("CloseList"); });
    // The entry is removed only if the front is still the same index. Example: with entries 7 and
    // 9, if list 7 removes itself on CloseList, the front becomes 9, which is not removed here,
    // and the next pass closes 9.
    if (m_openListColl.Count() > 0 && *m_openListColl.At(1) == index) m_openListColl.Remove(1);
  }
  // The popup opens only after the open-list collection is empty.
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.PopUpContextmenu(contextIndex); });
}

// ---- popup scrollers

void RQAppMaster2::PopUpScroller_GetPopUpPosition(int32_t elementindex, int32_t& left, int32_t& top,
                                                  int32_t& width, int32_t& height) {
  // left, top, width and height are written only by GetPopUpPosition; nothing here sets them
  // beforehand.
  CallElement<ScrollerFamily>(ElementAt(elementindex), [&](ScrollerFamily& s) {
    s.GetPopUpPosition(left, top, width, height);
  });
}

void RQAppMaster2::PopupScroller_SetPopUpPosition(int32_t elementindex, int32_t pleft,
                                                  int32_t pTop) {
  CallElement<ScrollerFamily>(ElementAt(elementindex),
                              [&](ScrollerFamily& s) { s.SetPopUpPosition(pleft, pTop); });
}

void RQAppMaster2::PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left,
                                                        int32_t top, bool stay, bool poscursor) {
  // The position is set through the separate method first; ShowPopUpScrollerAtPos then gets the
  // same left and top.
  PopupScroller_SetPopUpPosition(elementindex, left, top);
  CallElement<ScrollerFamily>(ElementAt(elementindex), [&](ScrollerFamily& s) {
    s.ShowPopUpScrollerAtPos(left, top, stay, poscursor);
  });
}

void RQAppMaster2::PopupScroller_Popup(int32_t elementindex) {
  // The cursor position is read before any repaint and later handed to PopScroller.
  const ScreenPoint cursor = m_seam->CursorPos();
  ScrollerFamily* scroller = Family<ScrollerFamily>(ElementAt(elementindex));
  // The cursor is reset and the background repainted when there is no scroller at the index or its
  // MouseInVisible flag is set.
  if (scroller == nullptr || scroller->MouseInVisible) {
    if (m_cursor) m_cursor->NullMaus();
    if (m_hintergrund) m_hintergrund->Window().repaint();
  }
  CallElement<ScrollerFamily>(ElementAt(elementindex),
                              [&](ScrollerFamily& s) { s.PopScroller(cursor.x, cursor.y); });
  // The key is the decimal text of the index, for example 12 becomes "12". Because of the lookup,
  // an index is added only once, however often it pops up.
  const std::string key = std::to_string(elementindex);
  if (m_popupScrollerColl.Find(key) == nullptr) m_popupScrollerColl.Add(elementindex, key);
}

void RQAppMaster2::PopupScroller_HidePopUpScroller(int32_t elementindex) {
  CallElement<ScrollerFamily>(ElementAt(elementindex),
                              [](ScrollerFamily& s) { s.HidePopUpScroller(); });
}

// ---- XY pads

void RQAppMaster2::TimeAndTune_SetValues(int32_t elementindex, double x, double y,
                                         int32_t reglerIndex) {
  // x and y are doubles passed with reglerIndex, unchanged.
  CallElement<TimeAndTuneFamily>(ElementAt(elementindex),
                                 [&](TimeAndTuneFamily& t) { t.SetTTValues(x, y, reglerIndex); });
}

void RQAppMaster2::TimeAndTune_SetValuesByPromille(int32_t elementindex, int32_t x, int32_t y,
                                                   int32_t reglerIndex) {
  // x and y are passed unchanged to SetTTValuesByPromille.
  CallElement<TimeAndTuneFamily>(ElementAt(elementindex), [&](TimeAndTuneFamily& t) {
    t.SetTTValuesByPromille(x, y, reglerIndex);
  });
}

void RQAppMaster2::TimeAndTune_SetValuesByPercent(int32_t elementindex, int32_t x, int32_t y,
                                                  int32_t reglerIndex) {
  // x and y are passed unchanged to SetTTValuesByPercent.
  CallElement<TimeAndTuneFamily>(ElementAt(elementindex), [&](TimeAndTuneFamily& t) {
    t.SetTTValuesByPercent(x, y, reglerIndex);
  });
}

void RQAppMaster2::TimeAndTune_GetValues(int32_t elementindex, double& x, double& y,
                                         int32_t reglerIndex) {
  // x and y are out-parameters written only by GetTTValues.
  CallElement<TimeAndTuneFamily>(ElementAt(elementindex),
                                 [&](TimeAndTuneFamily& t) { t.GetTTValues(x, y, reglerIndex); });
}

void RQAppMaster2::TimeAndTune_GetValuesByPromille(int32_t elementindex, int32_t& x, int32_t& y,
                                                   int32_t reglerIndex) {
  // x and y are written only by GetTTValuesByPromille.
  CallElement<TimeAndTuneFamily>(ElementAt(elementindex), [&](TimeAndTuneFamily& t) {
    t.GetTTValuesByPromille(x, y, reglerIndex);
  });
}

void RQAppMaster2::TimeAndTune_GetValuesByPercent(int32_t elementindex, int32_t& x, int32_t& y,
                                                  int32_t reglerIndex) {
  // x and y are written only by GetTTValuesByPercent.
  CallElement<TimeAndTuneFamily>(ElementAt(elementindex), [&](TimeAndTuneFamily& t) {
    t.GetTTValuesByPercent(x, y, reglerIndex);
  });
}

void RQAppMaster2::ActivateDragDrop(int32_t elementindex, bool dragdrop) {
  // Goes to the common RQElement member, so any element at the index takes it.
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.ActivateDragDrop(dragdrop); });
}

}  // namespace korvan
