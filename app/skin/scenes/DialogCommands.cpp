// The universal commands of the skin's file dialogs: a file-dialog element
// hosts a form that carries the file-dialog control. The element is asked
// for the control afresh for every sub-command that addresses it.
#include <functional>

#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/ElementCall.h"
#include "skin/elementops/UniversalCommands.h"
#include "window/Window.h"

namespace korvan {

namespace {

// The element at value0's index seen as a file-dialog element; nullptr when there is no element or
// Family yields none for it.
IUniDialogElement* DialogElement(RQAppMaster2& e, const UniversalValues& v) {
  return Family<IUniDialogElement>(UniversalCommands::ElementOf(e, v));
}

// A call that fails is reported under this name and skipped.
constexpr const char* kDialogCommandsSource = "skin engine dialog";

// Runs a call on the element's control, when the element has one.
void OnControl(IUniDialogElement* element, const std::function<void(IUniDialogControl&)>& call) {
  // An element without a control makes the call do nothing. The control is fetched inside
  // ResumeNext, so a failing lookup is reported and skipped just like a failing call.
  if (element == nullptr) return;
  ResumeNext(kDialogCommandsSource, [&] {
    if (IUniDialogControl* control = element->DialogControl()) call(*control);
  });
}

}  // namespace

void UniversalCommands::UniDialog_Gethwnd(RQAppMaster2& e, const UniversalValues& v,
                                          std::any& result) {
  // Without a convertible value0 the result keeps whatever the caller put there. Otherwise it is
  // the dialog handle, or 0 when there is no element or the call fails.
  if (!v.Int(0)) return;  // the element is never asked
  int32_t hwnd = 0;
  if (IUniDialogElement* element = DialogElement(e, v)) {
    ResumeNext(kDialogCommandsSource, [&] { hwnd = element->GetDialogHwnd(); });
  }
  result = hwnd;
}

void UniversalCommands::UniDialog_SetParent(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const std::optional<int32_t> handle = v.Int(0);
  // value1 defaults to 0 when missing. A 0, given or defaulted, is replaced by the background
  // window's handle, or stays 0 when there is no background window.
  std::optional<int32_t> parent = v.Int(1, 0);
  if (!handle || !parent) return;
  if (*parent == 0) parent = e.m_hintergrund ? e.m_hintergrund->hWnd() : 0;
  platform::win::Window* window = platform::win::Window::fromHandle(*handle);
  if (window == nullptr) return;
  // The window keeps its place and size and goes to the top, then into the
  // parent, and takes the focus.
  const platform::gfx::Rect rect = window->geometry();
  window->setGeometry(rect.left, rect.top, rect.width(), rect.height());
  window->raise();
  window->setParent(*parent);
  window->setFocus();
}

void UniversalCommands::ShowDialog(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  if (IUniDialogElement* element = DialogElement(e, v))
    ResumeNext(kDialogCommandsSource, [&] { element->ShowUniDialogSave(); });
}

void UniversalCommands::CancelDialog(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  if (IUniDialogElement* element = DialogElement(e, v)) {
    ResumeNext(kDialogCommandsSource, [&] { element->KillDialogByCancel(); });
  }
}

void UniversalCommands::DialogOK(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  if (IUniDialogElement* element = DialogElement(e, v))
    ResumeNext(kDialogCommandsSource, [&] { element->KillDialogByOK(); });
}

void UniversalCommands::DialogSelectAll(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  if (IUniDialogElement* element = DialogElement(e, v))
    ResumeNext(kDialogCommandsSource, [&] { element->DialogSelectAll(); });
}

void UniversalCommands::UniDialogBefehl(RQAppMaster2& e, const UniversalValues& v,
                                        std::any& result) {
  // The element may be null. Every branch reaches it only through onElement or OnControl, so an
  // unknown index still reads the word, but nothing runs and the result is untouched.
  IUniDialogElement* element = DialogElement(e, v);
  // Missing values become empty text; the text copies of the three.
  const std::any empty = std::string();
  // p1 and p2 pass the caller's values through with their own types, so the element and control do
  // their own conversions. Only the fallback branch and SETCHECK use the text copies.
  const std::any& p1 = v.Missing(2) ? empty : v.Raw(2);
  const std::any& p2 = v.Missing(3) ? empty : v.Raw(3);
  // The word is matched with EqualsText. A word not listed falls through to
  // UniversalBefehlAusführenMod together with the two texts.
  const std::string word = v.Text(1, {}).value_or(std::string());
  const std::string text1 = AnyToText(p1).value_or(std::string());
  const std::string text2 = AnyToText(p2).value_or(std::string());

  const auto onElement = [element](const std::function<void(IUniDialogElement&)>& call) {
    if (element != nullptr) ResumeNext(kDialogCommandsSource, [&] { call(*element); });
  };
  // A control's answer becomes the result.
  const auto answer = [&](const std::function<std::any(IUniDialogControl&)>& call) {
    // The result is overwritten only when the element has a control and the call completes;
    // otherwise it keeps its previous value.
    OnControl(element, [&](IUniDialogControl& c) { result = call(c); });
  };

  if (EqualsText(word, "ResetAddstring")) {
    onElement([](IUniDialogElement& d) { d.ResetAddstrings(); });
  } else if (EqualsText(word, "ADDSTRING")) {
    onElement([&](IUniDialogElement& d) { d.AddAddString(p1, p2); });
  } else if (EqualsText(word, "SETCOMBOSCROLLHEIGHT")) {
    onElement([&](IUniDialogElement& d) { d.AddControlHeight(p1, p2); });
  } else if (EqualsText(word, "SETCURRENTSELECTION")) {
    onElement([&](IUniDialogElement& d) { d.AddCurrentSelection(p1, p2); });
  } else if (EqualsText(word, "GETCURRENTSELECTION")) {
    answer([&](IUniDialogControl& c) { return c.GetCurrentSelection(p1); });
  } else if (EqualsText(word, "GETFILENAMECOUNT")) {
    answer([](IUniDialogControl& c) { return c.GetFileNameCount(); });
  } else if (EqualsText(word, "GETFILENAME")) {
    answer([&](IUniDialogControl& c) { return c.GetFileName(p1); });
  } else if (EqualsText(word, "GETSELECTEDFILENAME")) {
    answer([](IUniDialogControl& c) { return c.GetSelectedFileName(); });
  } else if (EqualsText(word, "ENDDIALOG")) {
    // ENDDIALOG always ends the dialog as "CANCEL"; value2 and value3 are ignored.
    OnControl(element, [](IUniDialogControl& c) { c.EndDialog("CANCEL"); });
  } else if (EqualsText(word, "STARTDIALOG")) {
    OnControl(element, [](IUniDialogControl& c) { c.StartDialog(); });
  } else if (EqualsText(word, "SETDEFPATHANDFILE")) {
    OnControl(element, [&](IUniDialogControl& c) { c.SetDefPathAndFile(p1); });
  } else if (EqualsText(word, "SETCHECK")) {
    // The box is checked only when value3's text matches "CHECKED" under EqualsText. Any other
    // text, including a missing value3 (empty text), unchecks it.
    const bool checked = EqualsText(text2, "CHECKED");
    OnControl(element, [&](IUniDialogControl& c) { c.SetCheck(p1, checked); });
  } else if (EqualsText(word, "GETTEXT")) {
    answer([&](IUniDialogControl& c) { return c.GetText(p1); });
  } else if (EqualsText(word, "SETTEXT")) {
    OnControl(element, [&](IUniDialogControl& c) { c.SetText(p1, p2); });
  } else if (EqualsText(word, "SETDEFDIRECTORY")) {
    OnControl(element, [&](IUniDialogControl& c) { c.SetInitialDirectory(p1); });
  } else if (EqualsText(word, "GETCHECK")) {
    // Unlike the other getters, GETCHECK always sets the result: "UNCHECKED" when there is no
    // element, no control or a failed call.
    bool checked = false;
    OnControl(element, [&](IUniDialogControl& c) { checked = c.GetCheck(p1); });
    result = std::string(checked ? "CHECKED" : "UNCHECKED");
  } else {
    // The result is the element's own answer, or stays unchanged when there is no element or the
    // call fails.
    onElement([&](IUniDialogElement& d) {
      result = d.UniversalBefehlAusführenMod(word, text1, text2, std::string(), std::string());
    });
  }
}

}  // namespace korvan
