// The file-dialog element with a recording control: what a start tells the
// control (settings from the specials, extra controls, queued entries), the
// command words, the events the form sends up, and the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogValues.h"
#include "elements/pictures/RQUnidialog.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "testsupport/FakeSkinEngine.h"

namespace korvan {
namespace {

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

// Stands in for the dialog control: each setter and action appends a line to the shared log, and
// each getter answers a fixed value (three files, "file" plus the position, "text of" plus the
// control, selection 2) or the public selected and checked fields.
class RecordingControl : public UniDialogControl {
 public:
  explicit RecordingControl(Log& log) : m_log(log) {}
  void StartDialog() override { Note("StartDialog"); }
  void EndDialog(const std::string& how) override { Note("EndDialog " + how); }
  void SetDefPathAndFile(const std::any& path) override {
    Note("SetDefPathAndFile " + DialogText(path));
  }
  void SetInitialDirectory(const std::any& folder) override {
    Note("SetInitialDirectory " + DialogText(folder));
  }
  std::any GetSelectedFileName() override { return selected; }
  std::any GetFileNameCount() override { return int32_t(3); }
  std::any GetFileName(const std::any& position) override { return "file" + DialogText(position); }
  std::any GetText(const std::any& control) override { return "text of " + DialogText(control); }
  void SetText(const std::any& control, const std::any& text) override {
    Note("SetText " + DialogText(control) + "=" + DialogText(text));
  }
  bool GetCheck(const std::any& control) override { return checked; }
  void SetCheck(const std::any& control, bool on) override {
    Note("SetCheck " + DialogText(control) + (on ? " on" : " off"));
  }
  std::any GetCurrentSelection(const std::any& control) override { return int32_t(2); }
  void SetDialogMode(int32_t open, int32_t multiple) override {
    Note("SetDialogMode " + std::to_string(open) + " " + std::to_string(multiple));
  }
  void InsertControl(const std::string& name, const std::string& type, int32_t left, int32_t top,
                     int32_t width, int32_t height, const std::string& caption, int32_t flag,
                     const std::string& tip) override {
    Note("InsertControl " + name + " " + type + " " + std::to_string(left) + "," +
         std::to_string(top) + "," + std::to_string(width) + "," + std::to_string(height) + " " +
         caption + " " + std::to_string(flag) + " " + tip);
  }
  void ShowPlacesBar() override { Note("ShowPlacesBar"); }
  void SetDialogTitle(const std::string& title) override { Note("SetDialogTitle " + title); }
  void SetFilter(const std::string& filter) override { Note("SetFilter " + filter); }
  void SetComboScrollHeight(const std::string& control, int32_t height) override {
    Note("SetComboScrollHeight " + control + " " + std::to_string(height));
  }
  void AddString(const std::string& control, const std::string& text) override {
    Note("AddString " + control + " " + text);
  }
  void SetCurrentSelection(const std::string& control, int32_t index) override {
    Note("SetCurrentSelection " + control + " " + std::to_string(index));
  }
  void SelectAllFiles() override { Note("SelectAllFiles"); }
  std::string Name() const override { return "Rec"; }
  // Keeps the handler so that a test can call raise to play an event coming from the control.
  void SetEventHandler(EventHandler handler) override { raise = std::move(handler); }

  EventHandler raise;
  std::string selected = "/mix/a.mix";
  bool checked = false;

 private:
  void Note(const std::string& call) { m_log.push_back(call); }
  // The log belongs to the fixture, which declares it before the element, so the log outlives the
  // control this element owns.
  Log& m_log;
};

class Unidialog : public ::testing::Test {
 protected:
  Unidialog() {
    // The engine knows each element's number, which sent commands show after "#": 40 and 41.
    engine.elements = {{"MA_UNIDLG_SAVEMIX", 40}, {"AB", 41}};
    bridge.SetAppMaster(&engine);
    // These are the filter and title keys the specials use; F_EMPTY resolves to an empty text.
    texts.SetText("F_MIX", "Mixes (*.mix)|*.mix||");
    texts.SetText("F_EMPTY", "");
    texts.SetText("T_SAVE", "Save the mix");
    texts.SetText("T_AUTHOR", "Author");
  }
  RQUnidialog& Make(const Specials& specials, const std::string& name = "MA_UNIDLG_SAVEMIX") {
    RQTransferbutton d;
    d.Buttonsubtyp = "zv_unidialog";
    d.buttonname = name;
    d.scene = "MAIN";
    for (const auto& [key, value] : specials) d.AddSpecial(key, value);
    element = std::make_unique<RQUnidialog>();
    // Created with index 40 and the fixture's texts; the dialog is then replaced by one wrapping a
    // recording control, which the dialog owns while fake keeps a plain pointer to it.
    element->CreateElement(d, nullptr, nullptr, nullptr, nullptr, nullptr, &bridge, 40, &texts);
    auto control = std::make_unique<RecordingControl>(log);
    fake = control.get();
    element->dialog = std::make_unique<UniDialog>(std::move(control));
    element->dialog->SetName(name);
    return *element;
  }
  Log Taken() {
    Log taken = log;
    log.clear();
    return taken;
  }
  Log Sent() {
    Log sent = engine.calls;
    engine.calls.clear();
    return sent;
  }
  std::string Answer(const std::string& word, const std::string& first = {},
                     const std::string& second = {}) {
    // Runs a command word and turns its std::any result into text with DialogText.
    return DialogText(element->UniversalBefehlAusführenMod(word, first, second, "", ""));
  }

  testsupport::FakeSkinEngine engine;
  RQInterface bridge;
  RQTextMaster texts;
  Log log;
  RecordingControl* fake = nullptr;
  std::unique_ptr<RQUnidialog> element;
};

TEST_F(Unidialog, AStartConfiguresTheControlFromTheSpecialsInItsOrder) {
  // Extra controls are written as left%top%width%height%caption%flag%tip%text key: TRUE gives flag
  // -1 and false or no gives 0, and the key is looked up, NONE giving an empty text.
  RQUnidialog& e = Make({{"ListBox_L", "0%0%50%40%l%false%%NONE"},
                         {"TYP", "open"},
                         {"Edit_SM_AUTHOR", "10%20%100%18%x%TRUE%y%NONE"},
                         {"MULTISELECTION", "yes"},
                         {"FILTER", "F_MIX"},
                         {"TITEL", "T_SAVE"},
                         {"PLACESBAR", "Yes"},
                         {"Static_Info", "1%2%3%4%s%no%tip%T_AUTHOR"},
                         {"Static_Nine", "1%2%3%4%s%no%tip%T_AUTHOR%9"},
                         {"MyButton_Z", "1%2%3%4%b%TRUE%t%NONE"}});
  e.AddAddString(std::string("ListBox_L"), std::string("one"));
  e.AddAddString(std::string("ListBox_L"), std::string("two"));
  e.AddControlHeight(std::string("ComboBox_C"), int32_t(120));
  e.AddCurrentSelection(std::string("ListBox_L"), std::string("1"));
  // A start sends the mode first ("open" with multi-selection gives -1 -1), then the extra
  // controls in reverse order of their specials, each followed by its text, then the places bar,
  // title, filter, queued heights, strings and selection, and StartDialog last; Static_Nine, with
  // nine fields, and MyButton_Z insert nothing.
  e.ShowUniDialogSave();
  EXPECT_EQ(
      Taken(),
      (Log{"SetDialogMode -1 -1", "InsertControl Static_Info Static 1,2,3,4 s 0 tip",
           "SetText Static_Info=Author", "InsertControl Edit_SM_AUTHOR Edit 10,20,100,18 x -1 y",
           "SetText Edit_SM_AUTHOR=", "InsertControl ListBox_L ListBox 0,0,50,40 l 0 ",
           "SetText ListBox_L=", "ShowPlacesBar", "SetDialogTitle Save the mix",
           "SetFilter Mixes (*.mix)|*.mix||", "SetComboScrollHeight ComboBox_C 120",
           "AddString ListBox_L one", "AddString ListBox_L two", "SetCurrentSelection ListBox_L 1",
           "StartDialog"}));
  // The element then reports the load upwards under its name and number.
  EXPECT_EQ(Sent(), (Log{"SendBefehl UNIFDLG_DIALOGLOADED= MA_UNIDLG_SAVEMIX#40 []"}));
  // Special names are joined with "%$%" in the order they were added.
  EXPECT_EQ(e.JoinedSpecialNames().substr(0, 18), "ListBox_L%$%TYP%$%");
  EXPECT_EQ(e.dialog->Title(), "Save the mix");

  // The queued entries stay for the next start until they are reset.
  e.ShowUniDialogSave();
  Log again = Taken();
  // A second start replays the queue, so "one" is added once, not twice.
  EXPECT_EQ(std::count(again.begin(), again.end(), "AddString ListBox_L one"), 1);
  Answer("resetaddstring");
  e.ShowUniDialogSave();
  again = Taken();
  // After resetaddstring the queued strings are gone, but the start still ends with StartDialog.
  EXPECT_EQ(std::count(again.begin(), again.end(), "AddString ListBox_L one"), 0);
  EXPECT_EQ(again.back(), "StartDialog");
}

TEST_F(Unidialog, ModeFilterAndTitleFollowTheSpecials) {
  struct Case {
    Specials specials;
    const char* mode;
    const char* filter;
    const char* title;
  };
  const Case cases[] = {
      {{{"TYP", "open"}},
       "SetDialogMode -1 0",
       "SetFilter All files (*.*)|*.*||",
       "SetDialogTitle "},
      {{{"TYP", "SAVE"}, {"FILTER", "F_EMPTY"}},
       "SetDialogMode 0 0",
       "SetFilter All files (*.*)|*.*||",
       "SetDialogTitle "},
      {{{"TYP", "Save"}, {"FILTER", "F_NONE"}, {"TITEL", "T_NONE"}},
       "SetDialogMode 0 0",
       "SetFilter F_NONE",
       "SetDialogTitle T_NONE"},
      {{{"MULTISELECTION", "no"}, {"typ", "OPEN"}, {"TYP", "save"}},
       "SetDialogMode -1 0",
       "SetFilter All files (*.*)|*.*||",
       "SetDialogTitle "},
  };
  // Each start gives exactly four calls: mode, title, filter and StartDialog. "open" in any case
  // gives -1, "save" gives 0, and multi-selection "no" gives 0. A missing filter, or one whose
  // text is empty, falls back to all files; unknown keys such as F_NONE and T_NONE are sent as
  // written. With both "typ" OPEN and "TYP" save, the first wins.
  for (const Case& c : cases) {
    Make(c.specials).ShowUniDialogSave();
    const Log calls = Taken();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], c.mode);
    EXPECT_EQ(calls[1], c.title);
    EXPECT_EQ(calls[2], c.filter);
  }
}

TEST_F(Unidialog, CommandWordsReachTheControlOrTheQueues) {
  RQUnidialog& e = Make({});
  fake->checked = true;
  // GetCheck answers CHECKED or UNCHECKED from the control; command words match in any case.
  EXPECT_EQ(Answer("GetCheck", "CheckBox_A"), "CHECKED");
  fake->checked = false;
  EXPECT_EQ(Answer("GETCHECK", "CheckBox_A"), "UNCHECKED");
  // SETCHECK turns the box on only for "checked"; "yes" turns it off.
  Answer("SETCHECK", "CheckBox_A", "checked");
  Answer("SETCHECK", "CheckBox_A", "yes");
  Answer("SetText", "Static_A", "hello");
  // SETdefDIRECTORY sets the initial directory, and ENDDIALOG ends the dialog with CANCEL.
  Answer("SETdefDIRECTORY", "/mix/");
  Answer("SETDEFPATHANDFILE", "/mix/a.mix");
  Answer("ENDDIALOG");
  EXPECT_EQ(Taken(),
            (Log{"SetCheck CheckBox_A on", "SetCheck CheckBox_A off", "SetText Static_A=hello",
                 "SetInitialDirectory /mix/", "SetDefPathAndFile /mix/a.mix", "EndDialog CANCEL"}));
  EXPECT_EQ(Answer("GETTEXT", "Edit_A"), "text of Edit_A");
  EXPECT_EQ(Answer("GetFileName", "2"), "file2");
  EXPECT_EQ(Answer("GETselectedFILENAME"), "/mix/a.mix");
  // GETFILENAMECOUNT passes the control's number through as int32_t.
  EXPECT_EQ(
      std::any_cast<int32_t>(e.UniversalBefehlAusführenMod("GETFILENAMECOUNT", "", "", "", "")), 3);
  // An unknown word returns an empty std::any.
  EXPECT_FALSE(e.UniversalBefehlAusführenMod("NOSUCHWORD", "a", "b", "", "").has_value());
  // The queue words wait for the next start.
  Answer("ADDSTRING", "ComboBox_C", "x");
  Answer("SETCOMBOSCROLLHEIGHT", "ComboBox_C", "80");
  Answer("SETCURRENTSELECTION", "ComboBox_C", "0");
  EXPECT_TRUE(Taken().empty());
  EXPECT_EQ(e.PendingStrings().size(), 1u);
  EXPECT_EQ(e.PendingHeights().front().second, "80");

  // Down commands match their names in any case; UNIFDLG_OTHER does nothing.
  e.UniFileDlgBefehlDownAusführen("unifdlg_setinitialdirectory", "/a/");
  e.UniFileDlgBefehlDownAusführen("UNIFDLG_SETDEFPATHANDFILE", "/a/b");
  e.UniFileDlgBefehlDownAusführen("UNIFDLG_STARTDIALOG", "");
  e.UniFileDlgBefehlDownAusführen("UNIFDLG_OTHER", "");
  // OK and Cancel end the dialog with that word, and DialogSelectAll selects every file.
  e.KillDialogByOK();
  e.KillDialogByCancel();
  e.DialogSelectAll();
  EXPECT_EQ(Taken(), (Log{"SetInitialDirectory /a/", "SetDefPathAndFile /a/b", "StartDialog",
                          "EndDialog OK", "EndDialog CANCEL", "SelectAllFiles"}));
  // Test answers "1001", the control's name "Rec" and its argument, run together.
  EXPECT_EQ(e.Test("x"), "1001Recx");
}

TEST_F(Unidialog, ControlEventsGoUpAsCommandsOfTheElement) {
  struct Case {
    const char* owner;
    const char* event;
    const char* name;
    int32_t state;
    const char* sent;
  };
  // Events go up as commands with the element's prefix: MA_ for MA_UNIDLG_SAVEMIX and YR_ for AB.
  // DIRECTORYCHANGED becomes DIRCHANGED with the folder as its value, and event names match in any
  // case. Check boxes send CHECKED for state 1 and UNCHECKED for 0, with the box in brackets.
  // Combo and list changes send no value, DIALOGEND with state 2 is CANCEL, and unknown events go
  // up under their own name.
  const Case cases[] = {
      {"MA_UNIDLG_SAVEMIX", "DIRECTORYCHANGED", "/mix", 0,
       "SendBefehl MA_UNIFDLG_DIRCHANGED=/mix MA_UNIDLG_SAVEMIX#40 []"},
      {"AB", "DIRECTORYCHANGED", "/mix", 0, "SendBefehl YR_UNIFDLG_DIRCHANGED=/mix AB#41 []"},
      {"MA_UNIDLG_SAVEMIX", "filechanged", "/mix/a.mix", 0,
       "SendBefehl MA_UNIFDLG_FILECHANGED=/mix/a.mix MA_UNIDLG_SAVEMIX#40 []"},
      {"MA_UNIDLG_SAVEMIX", "BUTTONCLICK", "Button_B", 0,
       "SendBefehl MA_UNIFDLG_BUTTONCLICK=Button_B MA_UNIDLG_SAVEMIX#40 []"},
      {"MA_UNIDLG_SAVEMIX", "CHECKBOXCLICK", "CheckBox_C", 0,
       "SendBefehl MA_UNIFDLG_CHECKBOXCLICK=UNCHECKED MA_UNIDLG_SAVEMIX#40 [CheckBox_C]"},
      {"MA_UNIDLG_SAVEMIX", "CHECKBOXCLICK", "CheckBox_C", 1,
       "SendBefehl MA_UNIFDLG_CHECKBOXCLICK=CHECKED MA_UNIDLG_SAVEMIX#40 [CheckBox_C]"},
      {"MA_UNIDLG_SAVEMIX", "COMBOBOXCHANGE", "ComboBox_C", 0,
       "SendBefehl MA_UNIFDLG_COMBOBOXCHANGE= MA_UNIDLG_SAVEMIX#40 []"},
      {"MA_UNIDLG_SAVEMIX", "LISTBOXCHANGE", "ListBox_L", 0,
       "SendBefehl MA_UNIFDLG_LISTBOXCHANGE= MA_UNIDLG_SAVEMIX#40 []"},
      {"MA_UNIDLG_SAVEMIX", "DIALOGEND", "", 2,
       "SendBefehl MA_UNIFDLG_DIALOGEND=CANCEL MA_UNIDLG_SAVEMIX#40 []"},
      {"MA_UNIDLG_SAVEMIX", "MY_CHECKBOXCLICK", "CheckBox_C", 1,
       "SendBefehl MY_CHECKBOXCLICK= MA_UNIDLG_SAVEMIX#40 [CheckBox_C]"},
      {"MA_UNIDLG_SAVEMIX", "OTHER", "x", 1, "SendBefehl OTHER= MA_UNIDLG_SAVEMIX#40 []"},
  };
  // Each event gets a freshly started element with its load message discarded, so the event's
  // single command is all that is sent.
  for (const Case& c : cases) {
    Make({{"TITEL", "T_SAVE"}}, c.owner).ShowUniDialogSave();
    Sent();
    fake->raise(c.event, c.name, c.state);
    EXPECT_EQ(Sent(), Log{c.sent}) << c.owner << " " << c.event;
  }

  // Opened: the main loop looks for the dialog window by its title; ended
  // with OK: the search stops and the chosen file is kept.
  RQUnidialog& e = Make({{"TITEL", "T_SAVE"}});
  // Before the first start this event sends nothing.
  fake->raise("DIALOGINITIALIZED", "", 0);
  EXPECT_TRUE(Sent().empty()) << "nothing before the first start";
  e.ShowUniDialogSave();
  Sent();
  fake->raise("DIALOGINITIALIZED", "", 0);
  // After a start, the bridge is told to look for the dialog window by its title.
  EXPECT_EQ(bridge.findDialogName, "Save the mix");
  // DIALOGEND with state 1 is OK: the search name is cleared and the selected file is kept.
  fake->raise("DIALOGEND", "", 1);
  EXPECT_EQ(bridge.findDialogName, "");
  EXPECT_EQ(e.dialog->lastSelectedFile, "/mix/a.mix");
  fake->selected.clear();
  // The kept file is still answered after the control has lost its selection.
  EXPECT_EQ(e.dialog->GetSelectedFileName(), "/mix/a.mix");
  EXPECT_EQ(Sent(), (Log{"SendBefehl MA_UNIFDLG_DIALOGINITIALIZED= MA_UNIDLG_SAVEMIX#40 []",
                         "SendBefehl MA_UNIFDLG_DIALOGEND=OK MA_UNIDLG_SAVEMIX#40 []"}));
}

TEST_F(Unidialog, AfterUnloadAllNothingIsLeft) {
  RQUnidialog& e = Make({{"TYP", "OPEN"}});
  // Special names are looked up in any case.
  EXPECT_EQ(e.GetSpecialValue("typ"), "OPEN");
  // UnloadAll drops the specials and the control; afterwards starting, ending, asking for the
  // handle or running a word does nothing and sends nothing.
  e.UnloadAll();
  EXPECT_EQ(e.GetSpecialValue("TYP"), "");
  EXPECT_EQ(e.DialogControl(), nullptr);
  e.ShowUniDialogSave();
  e.KillDialogByOK();
  EXPECT_EQ(e.GetDialogHwnd(), 0);
  EXPECT_FALSE(e.UniversalBefehlAusführenMod("GETTEXT", "a", "", "", "").has_value());
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace korvan
