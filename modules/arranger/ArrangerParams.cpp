// The module parameters: the table of identifiers, names and value types,
// and what setting and reading each one does. Parameters marked "current"
// make the window's GL context current on the calling thread first and leave
// it so. A text parameter given a null text changes nothing.
#include "arranger/ArrangerModule.h"
#include "arranger/view/SceneChanges.h"
#include "interfaces/ArrangerRecords.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

namespace {

using quillet::PARAMTYPE;
using quillet::UNIPARAM;

// The row refers to the identifier constant instead of copying it. FillParams copies the
// identifier only when it becomes a map key.
struct ParamRow {
  int32_t index;
  const char* name;
  const quillet::ZVGUID& id;
  PARAMTYPE type;
};

// Indices 2 and 3 have no identifier.
const ParamRow kParamRows[] = {
    {0, "ArrangerIsArchive", quillet::GUID_ArrangerIsArchive, quillet::PT_INTEGER},
    {1, "CDocCommandInterpreterAdresse", quillet::GUID_CDocCommandInterpreterAdresse,
     quillet::PT_ADDRESS},
    {4, "ClipRawDataFileName", quillet::GUID_ClipRawDataFileName, quillet::PT_TEXT},
    {5, "ScrollX", quillet::GUID_ScrollX, quillet::PT_DOUBLE},
    {6, "ScrollY", quillet::GUID_ScrollY, quillet::PT_DOUBLE},
    {7, "ScrollZ", quillet::GUID_ScrollZ, quillet::PT_DOUBLE},
    {8, "OnChangedScrollPosAdresse", quillet::GUID_OnChangedScrollPosAdresse, quillet::PT_ADDRESS},
    {9, "OnChangedDisplayNumbersAdresse", quillet::GUID_OnChangedDisplayNumbersAdresse,
     quillet::PT_ADDRESS},
    {10, "ViewShownTrack", quillet::GUID_ViewShownTrack, quillet::PT_DOUBLE},
    {11, "ViewShownBar", quillet::GUID_ViewShownBar, quillet::PT_DOUBLE},
    {12, "ArrangerDropRequest", quillet::GUID_ArrangerDropRequest, quillet::PT_ADDRESS},
    {13, "ArrangerConstantsFile", quillet::GUID_ArrangerConstantsFile, quillet::PT_TEXT},
    {14, "MouseInWindow", quillet::GUID_MouseInWindow, quillet::PT_INTEGER},
    {15, "BackgroundBmp", quillet::GUID_BackgroundBmp, quillet::PT_TEXT},
    {16, "AutoScrollX", quillet::GUID_AutoScrollX, quillet::PT_INTEGER},
    {17, "AutoScrollY", quillet::GUID_AutoScrollY, quillet::PT_INTEGER},
    {18, "SoftScrollMode", quillet::GUID_SoftScrollMode, quillet::PT_INTEGER},
    {19, "LogFileName", quillet::GUID_LogFileName, quillet::PT_TEXT},
    {20, "OnMouseDownLeftAdresse", quillet::GUID_OnMouseDownLeftAdresse, quillet::PT_ADDRESS},
    {21, "OnMouseDownRghtAdresse", quillet::GUID_OnMouseDownRghtAdresse, quillet::PT_ADDRESS},
    {22, "ArrangerAnimate", quillet::GUID_ArrangerAnimate, quillet::PT_INTEGER},
    {23, "SelectAll", quillet::GUID_SelectAll, quillet::PT_INTEGER},
    {24, "SelectionWasKilled", quillet::GUID_SelectionWasKilled, quillet::PT_INTEGER},
    {25, "NumberOfBackgroundLayers", quillet::GUID_NumberOfBackgroundLayers, quillet::PT_INTEGER},
    {26, "BackgroundRepeatsX_double", quillet::GUID_BackgroundRepeatsX_double, quillet::PT_DOUBLE},
    {27, "BackgroundRepeatsY_double", quillet::GUID_BackgroundRepeatsY_double, quillet::PT_DOUBLE},
    {28, "ArrangerCenterPlayline", quillet::GUID_ArrangerCenterPlayline, quillet::PT_INTEGER},
    {29, "MarkFollowingObjects", quillet::GUID_MarkFollowingObjects, quillet::PT_INTEGER},
    {30, "RefreshTextures", quillet::GUID_RefreshTextures, quillet::PT_INTEGER},
    {31, "MainSceneJustShowAudio", quillet::GUID_MainSceneJustShowAudio, quillet::PT_INTEGER},
    {32, "NoAnimationAfterNextEmpty", quillet::GUID_NoAnimationAfterNextEmpty, quillet::PT_INTEGER},
    {33, "MouseCursorWait", quillet::GUID_MouseCursorWait, quillet::PT_INTEGER},
    {34, "BeforeDelete", quillet::GUID_BeforeDelete, quillet::PT_INTEGER},
    {35, "ShowFirstTrackOfType", quillet::GUID_ShowFirstTrackOfType, quillet::PT_ADDRESS},
    {36, "TrackArrangement", quillet::GUID_TrackArrangement, quillet::PT_INTEGER},
    {37, "ShowScene", quillet::GUID_ShowScene, quillet::PT_TEXT},
    {38, "BackgroundAnimStyle", quillet::GUID_BackgroundAnimStyle, quillet::PT_INTEGER},
    {39, "BackgroundAnimation", quillet::GUID_BackgroundAnimation, quillet::PT_INTEGER},
    {40, "ResetMixer", quillet::GUID_ResetMixer, quillet::PT_INTEGER},
    {41, "ScrollDepOnCurrentMouse", quillet::GUID_ScrollDepOnCurrentMouse, quillet::PT_INTEGER},
};

// Reinterprets the address member as the function type F. The caller must have stored a pointer of
// exactly that kind.
template <class F>
F AddressAs(const UNIPARAM& value) {
  return reinterpret_cast<F>(value.address);
}

}  // namespace

void CArrangerDisplayModule::FillParams() {
  // Each row becomes one map entry keyed by its identifier, and a repeated identifier would keep
  // only the last row. There are 40 rows (0, 1 and 4 to 41), so GUID lookup cannot reach index 2
  // or 3.
  for (const ParamRow& row : kParamRows) m_params[row.id] = {row.index, row.name, row.type};
}

void CArrangerDisplayModule::SetParamByIndex(int index, const UNIPARAM& value) {
  // Every call notes a scene change, including ones whose index does nothing.
  NoteSceneChange();
  // m_paramBase stays 0 in the shown code, so n is the index itself.
  const int32_t n = index - m_paramBase;
  CArrangerView& view = m_window.GetView();
  CArrangerRoot& root = view.GetRoot();
  // Both are read once up front, but each case uses only the union member that matches its
  // parameter's type.
  const bool flag = value.iValue != 0;
  const char* text = value.text;
  switch (n) {
    case 0:
      // Only the low 16 bits are kept: 0x10001 becomes 1.
      m_window.SetArchive(static_cast<uint16_t>(value.iValue & 0xFFFF));
      break;
    case 1:
      root.SetController(static_cast<quillet::IDocCommandInterpreter*>(value.address));
      break;
    case kNodeCommandIndex:
      view.SetNodeCommandCallback(AddressAs<quillet::ArrangerNodeCommandCallback>(value));
      break;
    case 4:
      root.SetClipFileName(text);
      break;
    case 5:
    case 6:
    case 7:
      m_window.MakeCurrent(true);
      // Subtracting 5 turns the three indices into axes: ScrollX 5 gives 0, ScrollY 6 gives 1 and
      // ScrollZ 7 gives 2.
      view.SetScrollAxis(n - 5, value.dValue);
      break;
    case 8:
      view.SetScrollCallback(AddressAs<quillet::ArrangerScrollCallback>(value));
      break;
    case 9:
      view.SetNumbersCallback(AddressAs<quillet::ArrangerNumbersCallback>(value));
      break;
    case 10:
      m_window.MakeCurrent(true);
      view.ShowTrack(value.dValue);
      break;
    case 11:
      m_window.MakeCurrent(true);
      view.ShowBar(value.dValue);
      break;
    case 12:
      m_window.DropRequest(static_cast<quillet::ArrangerDropRequest*>(value.address));
      break;
    case 13:
      if (text) view.SetConstantsFile(text);
      break;
    case 14:
      view.MouseAway(flag);
      break;
    case 15:
      m_window.MakeCurrent(true);
      if (text) view.SetBackgroundPicture(text);
      break;
    case 16:
    case 17:
      // AutoScrollX (16) becomes axis 0 and AutoScrollY (17) becomes axis 1.
      view.SetAutoScroll(n - 16, flag);
      break;
    case 18:
      view.SetSoftScroll(flag);
      break;
    case 20:
      root.SetLeftClickCallback(AddressAs<quillet::ArrangerMouseCallback>(value));
      break;
    case 21:
      root.SetRightClickCallback(AddressAs<quillet::ArrangerMouseCallback>(value));
      break;
    case 22:
      view.SetAnimate(flag);
      break;
    case 23:
      view.SelectAllOrNone(flag);
      break;
    case 24:
      // The value is ignored; the call only reports that the selection is gone.
      view.SelectionWasKilled();
      break;
    case 26:
    case 27:
      // BackgroundRepeatsX (26) gives 0 and BackgroundRepeatsY (27) gives 1.
      view.SetBackgroundRepeats(n - 26, value.dValue);
      break;
    case 28:
      view.SetCentrePlayLine(flag);
      break;
    case 29:
      root.MarkFollowingObjects(flag);
      break;
    case 30:
      m_window.MakeCurrent(true);
      view.RefreshTextures();
      break;
    case 31:
      view.SetMainSceneJustShowAudio(flag);
      break;
    case 32:
      view.SetNoAnimationAfterNextEmpty(flag);
      break;
    case 33:
      m_window.SetWaitCursor(flag);
      break;
    case 34:
      // A drag in progress ends before the facade deletes objects.
      m_window.OnLeftUp(0, CGLPoint{0, 0});
      m_window.OnRightUp(0, CGLPoint{0, 0});
      break;
    case 35:
      m_window.MakeCurrent(true);
      // The address must point at a ZVGUID, which is read through the pointer. A null address
      // changes nothing.
      if (value.address) view.ShowFirstTrackOfType(*static_cast<quillet::ZVGUID*>(value.address));
      break;
    case 36:
      m_window.MakeCurrent(true);
      view.SetTrackArrangement(value.iValue);
      break;
    case 37:
      m_window.MakeCurrent(true);
      if (text) view.SelectScene(text);
      break;
    case 38:
      m_window.MakeCurrent(true);
      view.SelectBoxesStyle(value.iValue);
      break;
    case 39:
      m_window.MakeCurrent(true);
      view.ShowBoxes(flag);
      break;
    case 40:
      // The value is ignored.
      view.ResetMixer();
      break;
    case 41:
      view.SetScrollByCurrentMouse(flag);
      break;
    // This branch also catches -1, which is what GetParam and SetParam pass for an unknown
    // identifier.
    default:  // 3, 19 (no effect), 25 (no effect) and indices out of range
      break;
  }
}

// Only indices 0, 5 to 7, 10, 11, 16 and 17 write anything, and each writes one union member.
void CArrangerDisplayModule::GetParamByIndex(int index, UNIPARAM& value) {
  const int32_t n = index - m_paramBase;
  CArrangerView& view = m_window.GetView();
  switch (n) {
    case 0:
      // The answer is derived from the view, not stored: 0 for the document arranger and 1
      // otherwise.
      value.iValue = view.IsDocumentArranger() ? 0 : 1;
      break;
    case 5:
    case 6:
    case 7:
      value.dValue = view.GetScrollFraction(n - 5);
      break;
    case 10:
      // ShowTrack is set through dValue, but the shown track comes back through iValue, and
      // likewise for the bar.
      value.iValue = view.GetShownTrack();
      break;
    case 11:
      value.iValue = view.GetShownBar();
      break;
    case 16:
    case 17:
      value.iValue = view.GetAutoScroll(n - 16) ? 1 : 0;
      break;
    default:  // the others leave the value as it is
      break;
  }
}

}  // namespace plivor
