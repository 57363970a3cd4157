/*
 * Wraps a file-dialog form and its control as an element. Creation reads no special; each
 * ShowUniDialogSave reads the specials TYP, MULTISELECTION, FILTER, TITEL and PLACESBAR, inserts
 * the extra controls that other specials describe, replays the queued combo and list entries and
 * then starts the dialog. Module commands either queue entries (ADDSTRING, SETCOMBOSCROLLHEIGHT,
 * SETCURRENTSELECTION, ResetAddstring) or act on the live control. Calls that drive the control go
 * through ResumeNext, so a failing step is reported and the later steps still run. The queues
 * outlive each start and are emptied only by ResetAddstrings.
 */
#include "elements/pictures/RQUnidialog.h"

#include <functional>

#include "dialogs/DialogValues.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "window/Window.h"

namespace korvan {

namespace {

// Used when the FILTER special's text comes out empty: a description and its pattern separated by
// "|", with "||" closing the list.
constexpr const char* kDefaultFilter = "All files (*.*)|*.*||";
// Follows each special name in m_joinedNames, and InsertUserControls cuts a name off at it.
constexpr const char* kNameEnd = "%$%";
// The user-control types, in the order their controls are made.
constexpr const char* kControlTypes[] = {"Static",   "Button",   "Edit",
                                         "CheckBox", "ComboBox", "ListBox"};

// A step that fails is reported under this name and passed over.
constexpr const char* kUnidialogSource = "RQUnidialog";

// Splits at every "%" and keeps empty pieces, so "10%20%%x" gives "10", "20", "", "x" and a
// trailing "%" adds an empty last field. Only an empty value gives no fields, which means a
// control spec with eight fields has exactly seven "%".
std::vector<std::string> Fields(const std::string& value) {
  std::vector<std::string> fields;
  if (value.empty()) return fields;
  size_t start = 0;
  for (;;) {
    const size_t at = value.find('%', start);
    fields.push_back(value.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

// Turns a text into a 32-bit integer through Val and then CLng; used for coordinates, heights and
// indices that arrive as text.
int32_t Whole(const std::string& text) { return CLng(Val(text)); }

}  // namespace

RQUnidialog::RQUnidialog() { ActiveElement = false; }

RQUnidialog::~RQUnidialog() = default;

void RQUnidialog::CreateElement(const RQTransferbutton& transferButton,
                                KeyedList<RQTransferBitmap*>* bitmapcoll,
                                KeyedList<RQTransferbutton*>* buttoncoll,
                                RQPersistanceMaster2* PersistanceMaster,
                                RQSourceMaster* sourcemaster, RQToolBox2* toolobject,
                                RQInterface* interfaceobject, int32_t elementindex,
                                RQTextMaster* textmaster) {
  // The services are kept before the common creation runs, so Text and the bridge are ready as
  // soon as the element exists.
  m_textMaster = textmaster;
  m_tool = toolobject;
  m_bridge = interfaceobject;
  m_persistence = PersistanceMaster;
  RQCommon::CreateElement(transferButton, bitmapcoll, buttoncoll, PersistanceMaster, sourcemaster,
                          toolobject, interfaceobject, elementindex);
  // The form is made only after the common creation and takes BName as it stands then;
  // ShowUniDialogSave hands the name over again at each start.
  dialog = std::make_unique<UniDialog>();
  dialog->SetName(BName);
}

void RQUnidialog::UnloadAll() {
  if (dialog) {
    // The form's own unload is guarded so that the reset and the common release still run if it
    // fails.
    ResumeNext(kUnidialogSource, [&] { dialog->UnloadAll(); });
    dialog.reset();
  }
  // Clearing these makes Text fall back to the bare key and stops ShowUniDialogSave from notifying
  // a released bridge.
  m_bridge = nullptr;
  m_persistence = nullptr;
  m_tool = nullptr;
  m_textMaster = nullptr;
  RQCommon::UnloadAll();
}

// nullptr when there is no form, and every caller checks for that before it touches the control.
UniDialogControl* RQUnidialog::Control() const { return dialog ? dialog->Control() : nullptr; }

IUniDialogControl* RQUnidialog::DialogControl() { return Control(); }

// The interface text of a key; the key itself without a text table.
std::string RQUnidialog::Text(const std::string& key) const {
  return m_textMaster ? m_textMaster->GetText(key) : key;
}

int32_t RQUnidialog::GetDialogHwnd() {
  // No title, no dialog: an untitled search would find any untitled window.
  const std::string title = dialog ? dialog->Title() : std::string();
  return title.empty() ? 0 : platform::win::findWindowByTitle(title);
}

void RQUnidialog::ShowUniDialogSave() {
  if (dialog) {
    // Bridge and name are handed to the form again on every start, before any special is read.
    dialog->SetComObject(m_bridge);
    dialog->SetName(BName);
  }
  // Only "OPEN" and "YES" switch these on; a missing or different value leaves them false.
  m_openFlag = EqualsText(GetSpecialValue("TYP"), "OPEN");
  m_multiSelection = EqualsText(GetSpecialValue("MULTISELECTION"), "YES");
  m_filter = Text(GetSpecialValue("FILTER"));
  // FILTER and TITEL pass through Text, so they may be text keys as well as literal text.
  if (m_filter.empty()) m_filter = kDefaultFilter;
  m_title = Text(GetSpecialValue("TITEL"));
  m_placesBar = EqualsText(GetSpecialValue("PLACESBAR"), "YES");

  UniDialogControl* control = Control();
  if (control != nullptr) {
    // -1 and 0 stand for true and false. The mode is set before the user controls are inserted.
    ResumeNext(kUnidialogSource,
               [&] { control->SetDialogMode(m_openFlag ? -1 : 0, m_multiSelection ? -1 : 0); });
  }
  // Rebuilt at each start: the specials TYP and Edit_Name give "TYP%$%Edit_Name%$%".
  m_joinedNames.clear();
  for (int32_t i = 1; i <= SpecialCount(); ++i) m_joinedNames += Special(i).first + kNameEnd;
  if (control != nullptr) {
    // The controls must exist before the queued entries below are applied, because those entries
    // name the controls they target.
    InsertUserControls(*control);
    if (m_placesBar) ResumeNext(kUnidialogSource, [&] { control->ShowPlacesBar(); });
    ResumeNext(kUnidialogSource, [&] { control->SetDialogTitle(m_title); });
  }
  // The form title is set outside ResumeNext, even when there is no control.
  if (dialog) dialog->SetTitle(m_title);
  if (control != nullptr) {
    ResumeNext(kUnidialogSource, [&] { control->SetFilter(m_filter); });
    // The queues are replayed in this order (heights, strings, selections) and are not cleared, so
    // every start repeats them.
    for (const auto& [name, value] : m_heights)
      ResumeNext(kUnidialogSource, [&] { control->SetComboScrollHeight(name, Whole(value)); });
    for (const auto& [name, value] : m_strings)
      ResumeNext(kUnidialogSource, [&] { control->AddString(name, value); });
    for (const auto& [name, value] : m_selections)
      ResumeNext(kUnidialogSource, [&] { control->SetCurrentSelection(name, Whole(value)); });
    // The dialog starts only after all the configuration above.
    ResumeNext(kUnidialogSource, [&] { control->StartDialog(); });
  }
  // Sent after the start, and only when a bridge is present.
  if (m_bridge != nullptr) m_bridge->BefehlDown("UNIFDLG_DIALOGLOADED", "", BName, 0, "");
}

// Per type, the specials whose names hold the type word and "_" name the
// controls; a value of exactly eight "%"-separated fields makes one.
void RQUnidialog::InsertUserControls(UniDialogControl& control) {
  // Reset at each start, with one list per entry of kControlTypes.
  m_controlNames.assign(std::size(kControlTypes), {});
  for (size_t t = 0; t < std::size(kControlTypes); ++t) {
    const std::string type = kControlTypes[t];
    std::vector<std::string>& names = m_controlNames[t];
    int32_t from = 1;
    for (;;) {
      // InStrText counts from 1 and answers 0 when nothing is found. The type word plus "_" can
      // match anywhere inside a joined name.
      const int32_t at = InStrText(m_joinedNames, type + "_", from);
      if (at == 0) break;
      // For "Static_a%$%Edit_b%$%" and "Static": at is 1, start is 0, end is 8, and the name is
      // "Static_a".
      const size_t start = size_t(at - 1);
      size_t end = m_joinedNames.find(kNameEnd, start);
      if (end == std::string::npos) end = m_joinedNames.size();
      names.push_back(m_joinedNames.substr(start, end - start));
      // Converts back to a 1-based position just past the separator: 8 + 3 + 1 = 12, which is the
      // "E" of "Edit_b".
      from = int32_t(end + std::char_traits<char>::length(kNameEnd)) + 1;
    }
    for (const std::string& name : names) {
      const std::vector<std::string> f = Fields(GetSpecialValue(name));
      // A spec without exactly eight fields is skipped without any report. Fields 0–3 are read as
      // integers, and field 5 as TRUE (-1) or anything else (0).
      if (f.size() != 8) continue;
      ResumeNext(kUnidialogSource, [&] {
        control.InsertControl(name, type, Whole(f[0]), Whole(f[1]), Whole(f[2]), Whole(f[3]), f[4],
                              EqualsText(f[5], "TRUE") ? -1 : 0, f[6]);
      });
      // "NONE" gives the control an empty text; any other value is looked up through Text.
      const std::string text = EqualsText(f[7], "NONE") ? std::string() : Text(f[7]);
      ResumeNext(kUnidialogSource, [&] { control.SetText(name, text); });
    }
  }
}

void RQUnidialog::KillDialogByCancel() {
  // Cancel and OK differ only in the form routine they call: KillDialog or OKDialog.
  if (dialog) ResumeNext(kUnidialogSource, [&] { dialog->KillDialog(); });
}

void RQUnidialog::KillDialogByOK() {
  if (dialog) ResumeNext(kUnidialogSource, [&] { dialog->OKDialog(); });
}

void RQUnidialog::DialogSelectAll() {
  if (UniDialogControl* control = Control())
    ResumeNext(kUnidialogSource, [&] { control->SelectAllFiles(); });
}

void RQUnidialog::ResetAddstrings() {
  // Empties all three queues; the next start then applies none.
  m_heights.clear();
  m_strings.clear();
  m_selections.clear();
}

void RQUnidialog::AddAddString(const std::any& control, const std::any& text) {
  // Only queued here, after DialogText converts both values; the control sees the entry at the
  // next ShowUniDialogSave.
  m_strings.emplace_back(DialogText(control), DialogText(text));
}

void RQUnidialog::AddControlHeight(const std::any& control, const std::any& height) {
  m_heights.emplace_back(DialogText(control), DialogText(height));
}

void RQUnidialog::AddCurrentSelection(const std::any& control, const std::any& position) {
  m_selections.emplace_back(DialogText(control), DialogText(position));
}

std::any RQUnidialog::UniversalBefehlAusführenMod(const std::string& word,
                                                  const std::string& value1,
                                                  const std::string& value2, const std::string&,
                                                  const std::string&) {
  // Each command word is compared through EqualsText.
  const auto is = [&word](const char* w) { return EqualsText(word, w); };
  // The pending words need no control.
  if (is("ResetAddstring")) {
    ResetAddstrings();
    return {};
  }
  if (is("ADDSTRING")) {
    AddAddString(value1, value2);
    return {};
  }
  if (is("SETCOMBOSCROLLHEIGHT")) {
    AddControlHeight(value1, value2);
    return {};
  }
  if (is("SETCURRENTSELECTION")) {
    AddCurrentSelection(value1, value2);
    return {};
  }
  UniDialogControl* control = Control();
  // Without a control, GETCHECK still answers "UNCHECKED"; every other word answers an empty
  // value.
  if (control == nullptr) return is("GETCHECK") ? std::any(std::string("UNCHECKED")) : std::any();
  std::any result;
  // A single guard covers the whole dispatch. An unknown word does nothing and leaves the result
  // empty.
  ResumeNext(kUnidialogSource, [&] {
    if (is("SETTEXT")) {
      control->SetText(value1, value2);
    } else if (is("GETTEXT")) {
      result = control->GetText(value1);
    } else if (is("SETCHECK")) {
      control->SetCheck(value1, EqualsText(value2, "CHECKED"));
    } else if (is("GETCHECK")) {
      result = std::string(control->GetCheck(value1) ? "CHECKED" : "UNCHECKED");
    } else if (is("SETDEFPATHANDFILE")) {
      control->SetDefPathAndFile(value1);
    } else if (is("STARTDIALOG")) {
      control->StartDialog();
    } else if (is("ENDDIALOG")) {
      // ENDDIALOG always ends the dialog as "CANCEL".
      control->EndDialog("CANCEL");
    } else if (is("GETSELECTEDFILENAME")) {
      result = control->GetSelectedFileName();
    } else if (is("GETFILENAMECOUNT")) {
      result = control->GetFileNameCount();
    } else if (is("GETFILENAME")) {
      // value1 is the index, converted with Whole.
      result = control->GetFileName(Whole(value1));
    } else if (is("GETCURRENTSELECTION")) {
      result = control->GetCurrentSelection(value1);
    } else if (is("SETDEFDIRECTORY")) {
      control->SetInitialDirectory(value1);
    }
  });
  // When the control call failed, the result stays empty, and GETCHECK answers "UNCHECKED" anyway.
  if (is("GETCHECK") && !result.has_value()) result = std::string("UNCHECKED");
  return result;
}

std::any RQUnidialog::UniFileDlgBefehlDownAusführen(const std::string& word,
                                                    const std::string& argument) {
  UniDialogControl* control = Control();
  if (control == nullptr) return {};
  // Uppercasing first makes the word's case irrelevant. Words other than the three below are
  // ignored, and the answer is always empty.
  const std::string w = UCase(word);
  ResumeNext(kUnidialogSource, [&] {
    if (w == "UNIFDLG_SETINITIALDIRECTORY") {
      control->SetInitialDirectory(argument);
    } else if (w == "UNIFDLG_SETDEFPATHANDFILE") {
      control->SetDefPathAndFile(argument);
    } else if (w == "UNIFDLG_STARTDIALOG") {
      control->StartDialog();
    }
  });
  return {};
}

std::string RQUnidialog::Test(const std::string& text) {
  // Without a form the prefix is empty and only the given text comes back.
  return (dialog ? dialog->Test() : std::string()) + text;
}

}  // namespace korvan
