// The element interface's class families: context menus and quicktip texts,
// special values, the scratch module, lists, animations and drum matrices.
// Each is an element call (ElementCall.h).
#include <string>

#include "foundation/elementbridge/RQElement.h"
#include "foundation/forms/Forms.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/ElementCall.h"
#include "skin/scenes/RQSceneWindow.h"

namespace korvan {

namespace {
// Shared shape of the numeric wrappers below: the member runs only through CallElement for family
// F, with 0 as the fallback result, so an element outside that family reads as 0 to the caller.
template <class F, class Member>
int32_t Number(RQElement* element, Member&& member) {
  return CallElement<F>(element, 0, std::forward<Member>(member));
}
}  // namespace

// ---- context menus and quicktips

std::string RQAppMaster2::Kontextmenu_GetKontextText(int32_t elementindex, int32_t entryindex) {
  // Reads one entry text from a context-menu element; the fallback is an empty string, so a blank
  // entry and a failed lookup look the same.
  return CallElement<ContextMenuFamily>(
      ElementAt(elementindex), std::string(),
      [&](ContextMenuFamily& m) { return m.GetKontextText(entryindex); });
}

void RQAppMaster2::Kontextmenu_SetKontextText(int32_t elementindex, int32_t entryindex,
                                              const std::string& entry) {
  // The write reports nothing back, so the caller cannot tell whether the element took the text.
  CallElement<ContextMenuFamily>(
      ElementAt(elementindex), [&](ContextMenuFamily& m) { m.SetKontextText(entryindex, entry); });
}

std::string RQAppMaster2::GetQuicktipText(int32_t elementindex) {
  // Works on any element, since the quicktip is a member of RQElement itself; the text is returned
  // as a new std::string, so later changes on the element do not reach the caller's copy.
  return CallElement<RQElement>(ElementAt(elementindex), std::string(),
                                [](RQElement& e) { return e.QuickTip; });
}

void RQAppMaster2::SetQuicktipText(int32_t elementindex, const std::string& text) {
  CallElement<RQElement>(ElementAt(elementindex), [&](RQElement& e) { e.QuickTip = text; });
}

// Passes on what the pool's menu call returns, or 0 when the element is not a sample pool.
int32_t RQAppMaster2::SamplePool_CallContextmenu(int32_t elementindex, int32_t contextIndex) {
  return Number<SamplePoolFamily>(ElementAt(elementindex), [&](SamplePoolFamily& p) {
    return p.CallContextmenu(contextIndex);
  });
}

// ---- special values

std::string RQAppMaster2::GetSceneSpecialValue(int32_t sceneIndex, const std::string& key) {
  // A scene index without a record yields an empty string rather than an error.
  const RQTransferScene* record = SceneRecord(sceneIndex);
  return record != nullptr ? record->GetSpecialValue(key) : std::string();
}

std::string RQAppMaster2::GetApplicationSpecialValue(const std::string& key) {
  // Same rule for the application-wide record: empty text while no record is held.
  return m_applicationRecord ? m_applicationRecord->GetSpecialValue(key) : std::string();
}

// ---- scratch module

void RQAppMaster2::InitScratchWindow(int32_t elementindex, const std::string& WaveFile,
                                     const std::string& SaveFile, const std::string& Flowfile,
                                     const std::string& TempFile, int32_t fadenpos,
                                     int32_t flowfaktor) {
  // All six settings reach the element in one call; the Set* wrappers below change them one at a
  // time and pass the element's return value through.
  CallElement<ScratchFamily>(ElementAt(elementindex), [&](ScratchFamily& s) {
    s.InitScratch(WaveFile, SaveFile, Flowfile, TempFile, fadenpos, flowfaktor);
  });
}

void RQAppMaster2::ScratchRefresh(int32_t elementindex) {
  CallElement<ScratchFamily>(ElementAt(elementindex), [](ScratchFamily& s) { s.PaintFadenFlow(); });
}

bool RQAppMaster2::ScratchStartLiveScratch(int32_t elementindex, int32_t scratchAreaLeft,
                                           int32_t scratchAreaRight, int32_t scratchAreaTop,
                                           int32_t scratchAreaBottom) {
  // The element is fetched once and reused both for the scene lookup and for the final call.
  RQElement* element = ElementAt(elementindex);
  // The scene window's screen position; 0 when the scene cannot be found.
  int32_t left = 0, top = 0;
  if (element != nullptr) {
    // When the scene has no window, the offsets stay 0 and the area is passed on exactly as given.
    if (const RQSceneWindow* window = GetSceneWindow(GetSceneIndex(element->scene))) {
      left = window->GetMyLeft();
      top = window->GetMyTop();
    }
  }
  int32_t l = 0, r = 0, t = 0, b = 0;
  // The area arrives relative to the scene window and is shifted to screen coordinates, e.g.
  // scratchAreaLeft 100 with a window at left 250 gives l = 350; each __builtin_add_overflow
  // returns true when the 32-bit sum would wrap, and the || chain stops at the first such sum.
  if (__builtin_add_overflow(scratchAreaLeft, left, &l) ||
      __builtin_add_overflow(scratchAreaRight, left, &r) ||
      __builtin_add_overflow(scratchAreaTop, top, &t) ||
      __builtin_add_overflow(scratchAreaBottom, top, &b))
    return false;  // a sum beyond 32 bits fails the step
  // The element from ElementAt is handed over even when the scene lookup was skipped for null, and
  // gets the fallback false like any element outside the scratch family.
  return CallElement<ScratchFamily>(
      element, false, [&](ScratchFamily& s) { return s.LiveScratchStart(l, r, t, b); });
}

bool RQAppMaster2::ScratchStopLiveScratch(int32_t elementindex) {
  // false covers both a stop the element reports as failed and an element outside the scratch
  // family.
  return CallElement<ScratchFamily>(ElementAt(elementindex), false,
                                    [](ScratchFamily& s) { return s.LiveScratchStop(); });
}

int32_t RQAppMaster2::Scratch_DoLiveScratchControl(int32_t elementindex) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [](ScratchFamily& s) { return s.DoLiveScratchControl(); });
}

int32_t RQAppMaster2::SetScratchTempFile(int32_t elementindex, const std::string& tempPath) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SetTempFile(tempPath); });
}

int32_t RQAppMaster2::SetScratchFadenPosition(int32_t elementindex, int32_t fadenpos) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SetFadenPosition(fadenpos); });
}

int32_t RQAppMaster2::SetScratchSaveFile(int32_t elementindex, const std::string& saveFilePath) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SetSaveFile(saveFilePath); });
}

int32_t RQAppMaster2::ScratchLoadSample(int32_t elementindex, const std::string& waveFilePath) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.LoadSample(waveFilePath); });
}

int32_t RQAppMaster2::SetScratchWaveFile(int32_t elementindex, const std::string& wavFilePath) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SetWaveFile(wavFilePath); });
}

int32_t RQAppMaster2::SetScratchFlowFaktor(int32_t elementindex, int32_t flowfaktor) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SetFlowFaktor(flowfaktor); });
}

int32_t RQAppMaster2::SetScratchFlowFile(int32_t elementindex, const std::string& flowFilePath) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SetFlowFile(flowFilePath); });
}

int32_t RQAppMaster2::ScratchSaveFile(int32_t elementindex, const std::string& Path) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SaveScratchFile(Path); });
}

int32_t RQAppMaster2::ScratchSetVolume(int32_t elementindex, int32_t volume) {
  return Number<ScratchFamily>(ElementAt(elementindex),
                               [&](ScratchFamily& s) { return s.SetScratchVolume(volume); });
}

// ---- lists

int32_t RQAppMaster2::List_Fill_By_ScanDir(int32_t listindex, const std::string& Path,
                                           bool CutExtension, const std::string& Filter) {
  // Directory, extension flag and filter go to the list unchanged; the result is whatever
  // FillListByScanDir returns, 0 for a non-list element.
  return Number<ListEntriesFamily>(ElementAt(listindex), [&](ListEntriesFamily& l) {
    return l.FillListByScanDir(Path, CutExtension, Filter);
  });
}

int32_t RQAppMaster2::List_Fill_By_Textfile(int32_t listindex, const std::string& Path) {
  return Number<ListEntriesFamily>(
      ElementAt(listindex), [&](ListEntriesFamily& l) { return l.FillListByTextfile(Path); });
}

int32_t RQAppMaster2::List_GetSelectedIndex(int32_t listindex) {
  return Number<ListEntriesFamily>(ElementAt(listindex),
                                   [](ListEntriesFamily& l) { return l.GetSelectedIndex(); });
}

int32_t RQAppMaster2::List_SetSelectedIndex(int32_t listindex, int32_t selectindex) {
  // Calls the same member as the silent variant, relying on its default second argument.
  return Number<ListEntriesFamily>(ElementAt(listindex), [&](ListEntriesFamily& l) {
    return l.SetSelectedElement(selectindex);
  });
}

int32_t RQAppMaster2::List_SetSelectedIndexSilent(int32_t listindex, int32_t selectindex) {
  return Number<ListEntriesFamily>(ElementAt(listindex), [&](ListEntriesFamily& l) {
    // Passing false as the second argument is the only difference from List_SetSelectedIndex.
    return l.SetSelectedElement(selectindex, false);
  });
}

int32_t RQAppMaster2::List_GetElementsVisible(const IndexValue& listindex) {
  // The list itself is named by an IndexValue here; a value that ToIndex cannot turn into a number
  // gives 0 without touching any element.
  const std::optional<int32_t> index = ToIndex(listindex);
  if (!index) return 0;
  return Number<ListEntriesFamily>(ElementAt(*index),
                                   [](ListEntriesFamily& l) { return l.GetElementsVisible(); });
}

int32_t RQAppMaster2::List_SetTopElementUp(int32_t listindex, int32_t step) {
  return Number<ListEntriesFamily>(ElementAt(listindex),
                                   [&](ListEntriesFamily& l) { return l.SetTopElementUp(step); });
}

int32_t RQAppMaster2::List_SetTopElementDown(int32_t listindex, int32_t step) {
  return Number<ListEntriesFamily>(ElementAt(listindex),
                                   [&](ListEntriesFamily& l) { return l.SetTopElementDown(step); });
}

int32_t RQAppMaster2::List_SetTopElement(int32_t listindex, const IndexValue& topelementindex) {
  // Only the top entry goes through ToIndex, the list index being a plain number; a failed
  // conversion returns 0, which a caller cannot tell from the list's own 0.
  const std::optional<int32_t> top = ToIndex(topelementindex);
  if (!top) return 0;
  return Number<ListEntriesFamily>(ElementAt(listindex),
                                   [&](ListEntriesFamily& l) { return l.SetTopElement(*top); });
}

int32_t RQAppMaster2::List_GetTopElement(int32_t listindex) {
  return Number<ListEntriesFamily>(ElementAt(listindex),
                                   [](ListEntriesFamily& l) { return l.GetTopIndex(); });
}

std::string RQAppMaster2::List_GetElement(int32_t listElement, const IndexValue& entry) {
  // A failed entry conversion and a non-list element both give an empty string.
  const std::optional<int32_t> index = ToIndex(entry);
  if (!index) return {};
  return CallElement<ListEntriesFamily>(ElementAt(listElement), std::string(),
                                        [&](ListEntriesFamily& l) { return l.GetElement(*index); });
}

int32_t RQAppMaster2::List_GetListCount(int32_t listindex) {
  return Number<ListEntriesFamily>(ElementAt(listindex),
                                   [](ListEntriesFamily& l) { return l.GetElementNumber(); });
}

int32_t RQAppMaster2::List_AddElement(int32_t listindex, const std::string& element) {
  return Number<ListEntriesFamily>(ElementAt(listindex),
                                   [&](ListEntriesFamily& l) { return l.AddToList(element); });
}

int32_t RQAppMaster2::List_DeleteElement(int32_t listElement, int32_t entry) {
  return Number<ListEntriesFamily>(ElementAt(listElement),
                                   [&](ListEntriesFamily& l) { return l.RemoveFromList(entry); });
}

// ---- animations

int32_t RQAppMaster2::Animation_SetFramesPerSecond(int32_t animationIndex, double frames) {
  // The result is always 0, whether or not the element is an animation strip.
  CallElement<StripFamily>(ElementAt(animationIndex),
                           [&](StripFamily& s) { s.SetFramesPerSecond(frames); });
  return 0;
}

int32_t RQAppMaster2::AnimatedButton_SetDeadTime(int32_t buttonindex, int32_t msec) {
  // Index 0 is refused before any lookup; other indexes go through ElementAt and the button family
  // check.
  if (buttonindex == 0) return 0;
  CallElement<ButtonFamily>(ElementAt(buttonindex), [&](ButtonFamily& b) { b.SetDeadTime(msec); });
  return 0;
}

int32_t RQAppMaster2::Animation_ResetAnimation(int32_t elementindex,
                                               const std::string& elementState) {
  CallElement<StripFamily>(ElementAt(elementindex),
                           [&](StripFamily& s) { s.ResetAnimation(elementState); });
  return 0;
}

int32_t RQAppMaster2::Animation_ResetAnimationLoud(int32_t elementindex,
                                                   const std::string& elementState) {
  // Differs from Animation_ResetAnimation only in the strip member it calls; both return 0.
  CallElement<StripFamily>(ElementAt(elementindex),
                           [&](StripFamily& s) { s.ResetAnimationLoud(elementState); });
  return 0;
}

bool RQAppMaster2::Animation_IsAnimationOnRunning(int32_t elementindex) {
  // Running means the index, as decimal text (12 gives "12"), is a key in the on-collection; the
  // Count test skips the lookup while nothing is in it.
  return m_animationOnColl.Count() > 0 &&
         m_animationOnColl.Find(std::to_string(elementindex)) != nullptr;
}

bool RQAppMaster2::Animation_IsAnimationOffRunning(int32_t elementindex) {
  // Same test against the off-collection.
  return m_animationOffColl.Count() > 0 &&
         m_animationOffColl.Find(std::to_string(elementindex)) != nullptr;
}

// ---- drum matrices

int32_t RQAppMaster2::DrumMatrix_SetMatrixElement(int32_t matrixIndex, int32_t x, int32_t y,
                                                  int32_t status) {
  // Always returns 0, so a caller learns nothing about whether x, y or status fit the matrix.
  CallElement<DrumMatrixFamily>(ElementAt(matrixIndex),
                                [&](DrumMatrixFamily& m) { m.SetMatrixElement(x, y, status); });
  return 0;
}

int32_t RQAppMaster2::DrumMatrix_GetMatrixElement(int32_t matrixIndex, int32_t x, int32_t y) {
  // The cell value comes from the matrix; 0 also stands for an element outside the drum matrix
  // family.
  return Number<DrumMatrixFamily>(ElementAt(matrixIndex),
                                  [&](DrumMatrixFamily& m) { return m.GetMatrixElement(x, y); });
}

void RQAppMaster2::DrumMatrix_SetNoEndConnect(int32_t matrixIndex, bool noEndConnect) {
  // Not limited to drum matrices: any element receives the "noendconnect" value through SetValue.
  CallElement<RQElement>(ElementAt(matrixIndex),
                         [&](RQElement& e) { e.SetValue("noendconnect", noEndConnect); });
}

}  // namespace korvan
