/*
 * Shows and runs the program's message box, the DIALOGBOX scene. FirstInit looks up the element
 * indices of the box by name, and SecondInit marks every optional element as shown. The Show
 * methods each choose which elements are visible through ArrangeBox, write their texts and then
 * call OpenBox, which raises the scene as a modal, focused window. TakeCommand then takes the
 * clicks inside the box: the check box and text field only store their state, and a button closes
 * the box and passes answerTo and the button number to UniMatrix::CallAnswerHandler.
 */
#include "shell/handlers/zv_Message.h"

#include <any>
#include <array>

#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/HandlerSupport.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"

namespace korvan {

namespace {

constexpr const char* kBoxScene = "DIALOGBOX";

void Record(const std::string& what) { RecordModuleCall("messenger", what); }

// A message shown: into the module log (tests) and, with the debug output on,
// the protocol.
void RecordShown(const std::string& what) {
  Record(what);
  UniMatrix::Trace("messenger." + what);
}

// Runs the call on the skin engine, when there is one, as one guarded step.
template <class F>
void OnSkin(F&& call) {
  UniMatrix::With(UniMatrix::skinEngine, std::forward<F>(call));
}

// Without an organizer this gives scene index 0.
int32_t BoxIndex() {
  return UniMatrix::With(UniMatrix::organizer, int32_t{0},
                         [](SceneOrganizer& o) { return o.GetSceneIndex(kBoxScene); });
}

}  // namespace

void zv_Message::FirstInit() {
  Record("FirstInit");
  struct Member {
    int32_t zv_Message::*index;
    const char* name;
  };
  static constexpr Member kMembers[] = {
      {&zv_Message::BUTTON1_I, "DB_BUTTON1"},       {&zv_Message::BUTTON2_I, "DB_BUTTON2"},
      {&zv_Message::BUTTON3_I, "DB_BUTTON3"},       {&zv_Message::CHECKBOX_I, "DB_CHECKBOX"},
      {&zv_Message::BACKGROUND_I, "DB_BACKGROUND"}, {&zv_Message::LABEL1_I, "DB_LABEL1"},
      {&zv_Message::LABEL2_I, "DB_LABEL2"},         {&zv_Message::LABEL3_I, "DB_LABEL3"},
      {&zv_Message::TEXTEDIT_I, "DB_TEXTEDIT"},     {&zv_Message::TITLEMOVER_I, "DB_TITLEMOVER"},
  };
  // Each element index comes from the skin by its name, so these must be read before any Show or
  // TakeCommand uses them.
  for (const Member& m : kMembers) this->*m.index = UniMatrix::GetElementIndexByName(m.name);
}

void zv_Message::SecondInit() {
  Record("SecondInit");
  // Every flag starts true so that the first ArrangeBox really hides what it does not want,
  // because SetVisible skips any element whose flag already matches.
  editShown = label1Shown = button1Shown = button2Shown = button3Shown = checkShown = true;
}

int32_t zv_Message::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                const std::string& elementname, int32_t elementindex,
                                const std::string& scrollValue) {
  // An element the skin lacks keeps the index -1, which no command carries.
  const auto is = [elementindex](int32_t element) {
    // This also rejects index 0, so an element that was never looked up cannot match a command.
    return element > 0 && element == elementindex;
  };
  const int32_t buttons[] = {BUTTON1_I, BUTTON2_I, BUTTON3_I};
  // The button's position is its answer number, so a click on BUTTON2_I reaches the handler as
  // button 2.
  for (int32_t n = 1; n <= 3; ++n) {
    const int32_t button = buttons[n - 1];
    if (!is(button)) continue;
    OnSkin([&](ISkinEngine& s) { s.SetButtonStateSilent(button, "passive", true); });
    // The answer comes with the box closed and every scene unblocked, so that
    // the handler may ask its next question at once.
    const int32_t code = answerTo;
    UniMatrix::CloseMessageBox(false);
    UniMatrix::CallAnswerHandler(code, n, editText, checkState);
    return 1;
  }
  if (is(CHECKBOX_I)) {
    // A state that cannot be read counts as ticked.
    checkState = true;
    OnSkin(
        [&](ISkinEngine& s) { checkState = EqualsText(s.GetButtonState(CHECKBOX_I), "active"); });
    return 1;
  }
  if (is(TEXTEDIT_I)) {
    OnSkin([&](ISkinEngine& s) { editText = s.TextEdit_GetText(TEXTEDIT_I); });
    return 1;
  }
  // The box's passive elements are still taken (1), so the dispatcher counts them as handled; only
  // elements outside the box give 0.
  for (int32_t element : {BACKGROUND_I, LABEL1_I, LABEL2_I, LABEL3_I, TITLEMOVER_I}) {
    if (is(element)) return 1;
  }
  return 0;
}

void zv_Message::ShowMessage(const std::string& title, const std::string& label2,
                             const std::string& button1, const std::string& button2,
                             const std::string& label1, const std::string& checkLabel,
                             bool checkStatus) {
  RecordShown("ShowMessage " + std::to_string(answerTo) + " " + label2);
  checkState = checkStatus;
  isEditing = false;
  // For a two-button question with no upper text or check box, this is ArrangeBox(false, false,
  // true, false, true, false): the text field, LABEL1, the check box and button 3 are hidden, and
  // buttons 1 and 2 are shown.
  ArrangeBox(false, !label1.empty(), !button2.empty(), !checkLabel.empty(), true, false);
  Write(TITLEMOVER_I, title);
  Write(LABEL2_I, label2);
  Write(BUTTON1_I, button1);
  Write(LABEL1_I, label1);
  if (!button2.empty()) Write(BUTTON2_I, button2);
  if (!checkLabel.empty()) {
    Write(LABEL3_I, checkLabel);
    // The texts are written first and the check box gets its starting state only when the skin has
    // one.
    if (CHECKBOX_I > 0) {
      OnSkin([&](ISkinEngine& s) {
        s.SetButtonStateSilent(CHECKBOX_I, checkStatus ? "active" : "passive", true);
      });
    }
  }
  OpenBox();
}

void zv_Message::ShowEdit(const std::string& title, const std::string& label2,
                          const std::string& edit, const std::string& button1,
                          const std::string& label1, const std::string& button2,
                          const std::string& button3, bool kS) {
  RecordShown("ShowEdit " + std::to_string(answerTo) + " " + edit);
  // What the question says, on one line of the protocol.
  std::string said = label2;
  for (char& c : said)
    if (c == '\r' || c == '\n') c = ' ';
  UniMatrix::Trace("messenger.ShowEdit says \"" + said + "\" over \"" + label1 + "\"");
  upperCase = kS;
  editText = edit;
  isEditing = true;
  const bool three = !button3.empty();
  // A third button also shows the second one, even when button2 is empty, so the three buttons
  // always appear together.
  ArrangeBox(true, !label1.empty(), three || !button2.empty(), false, true, three);
  Write(TITLEMOVER_I, title);
  Write(LABEL2_I, label2);
  // Only the text shown is in capitals; the handler gets the proposal as given.
  if (!edit.empty() && TEXTEDIT_I > 0) {
    OnSkin([&](ISkinEngine& s) {
      s.TextEdit_SetTextSilent(TEXTEDIT_I, upperCase ? UCase(edit) : edit);
    });
  }
  Write(BUTTON1_I, button1);
  Write(LABEL1_I, label1);
  if (!button2.empty()) Write(BUTTON2_I, button2);
  if (three) Write(BUTTON3_I, button3);
  OpenBox();
}

void zv_Message::ShowEscMessage(const std::string& title, const std::string& label2) {
  RecordShown("ShowEscMessage " + label2);
  isEditing = false;
  // Every button and optional element is hidden, so the box has nothing to answer with and is
  // marked by escMessage instead.
  ArrangeBox(false, false, false, false, false, false);
  Write(TITLEMOVER_I, title);
  Write(LABEL2_I, label2);
  escMessage = true;
  OpenBox();
}

void zv_Message::SetVisible(std::initializer_list<int32_t> elements, bool& shown, bool wanted) {
  // The stored flag stands for every element in the group, so a group already in the wanted state
  // sends nothing to the skin.
  if (shown == wanted) return;
  for (int32_t element : elements) {
    if (element > 0) OnSkin([&](ISkinEngine& s) { s.SetElementVisible(element, wanted); });
  }
  shown = wanted;
}

void zv_Message::ArrangeBox(bool edit, bool label1, bool button2, bool check, bool button1,
                            bool button3) {
  // The check box and its text do not share the box with the text field.
  if (edit && !editShown) SetVisible({CHECKBOX_I, LABEL3_I}, checkShown, false);
  SetVisible({TEXTEDIT_I}, editShown, edit);
  SetVisible({LABEL1_I}, label1Shown, label1);
  SetVisible({BUTTON1_I}, button1Shown, button1);
  SetVisible({BUTTON2_I}, button2Shown, button2);
  SetVisible({BUTTON3_I}, button3Shown, button3);
  SetVisible({CHECKBOX_I, LABEL3_I}, checkShown, check);
}

void zv_Message::Write(int32_t element, const std::string& text) {
  // An element the skin lacks is passed over, so no SetText or refresh reaches the skin with an
  // index of 0 or -1.
  if (element <= 0) return;
  OnSkin([&](ISkinEngine& s) { s.SetText(element, text, "", ""); });
  OnSkin([&](ISkinEngine& s) { s.RefreshElement(element); });
}

void zv_Message::OpenBox() {
  // The scene switch comes first, then the box scene is put on top, made modal and given focus,
  // and each of these steps looks up its index again through BoxIndex.
  UniMatrix::With(UniMatrix::organizer,
                  [](SceneOrganizer& o) { o.SceneSwitch(-1, std::array<int32_t, 10>{}, true); });
  OnSkin([](ISkinEngine& s) { s.Scene_SetFreeSceneOnTop(BoxIndex()); });
  OnSkin([](ISkinEngine& s) { s.Scene_SetSceneModal(BoxIndex()); });
  OnSkin([](ISkinEngine& s) { s.UniversalBefehl("YR_SetFocus", EventArgs{std::any(BoxIndex())}); });
  UniMatrix::Step([] { ToolBox().ZeigeZeiger(); });
}

}  // namespace korvan
