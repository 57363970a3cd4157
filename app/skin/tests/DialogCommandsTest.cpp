// The file-dialog commands against recording fakes of the file-dialog
// element and its control.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "SurfaceSupport.h"
#include "skin/elementops/UniversalValues.h"
#include "window/Window.h"

namespace korvan::test {
namespace {

// An empty any shows as "<missing>" and a value AnyToText cannot render shows as "<other>", so the
// two cases stay apart in logs.
std::string Text(const std::any& value) {
  if (!value.has_value()) return "<missing>";
  return AnyToText(value).value_or("<other>");
}

// Setters log with a "control " prefix. Getters answer fixed values: song.mix, count 2, "file"
// plus the position, and selection 3. SetCheck stores into checked, which GetCheck returns.
class FakeControl : public IUniDialogControl {
 public:
  explicit FakeControl(Log& log) : m_log(log) {}
  bool checked = false;

  void StartDialog() override { Note("StartDialog"); }
  void EndDialog(const std::string& how) override { Note("EndDialog " + how); }
  void SetDefPathAndFile(const std::any& path) override { Note("SetDefPathAndFile " + Text(path)); }
  void SetInitialDirectory(const std::any& folder) override {
    Note("SetInitialDirectory " + Text(folder));
  }
  std::any GetSelectedFileName() override { return std::string("song.mix"); }
  std::any GetFileNameCount() override { return int32_t{2}; }
  std::any GetFileName(const std::any& position) override { return "file" + Text(position); }
  std::any GetText(const std::any& control) override { return "text of " + Text(control); }
  void SetText(const std::any& control, const std::any& text) override {
    Note("SetText " + Text(control) + "," + Text(text));
  }
  bool GetCheck(const std::any& control) override { return checked; }
  void SetCheck(const std::any& control, bool on) override {
    checked = on;
    Note("SetCheck " + Text(control) + (on ? ",on" : ",off"));
  }
  std::any GetCurrentSelection(const std::any& control) override { return int32_t{3}; }

 private:
  void Note(const std::string& line) { m_log.push_back("control " + line); }
  Log& m_log;
};

// The fake is both an RQElement and an IUniDialogElement, so the engine can reach it by element
// index. DialogControl yields nullptr while formLoaded is false.
class FakeDialog : public RQElement, public IUniDialogElement {
 public:
  explicit FakeDialog(Log& log) : control(log), m_log(log) {}
  FakeControl control;
  bool formLoaded = true;

  int32_t GetDialogHwnd() override { return 4711; }
  void ShowUniDialogSave() override { Note("ShowUniDialogSave"); }
  void KillDialogByCancel() override { Note("KillDialogByCancel"); }
  void KillDialogByOK() override { Note("KillDialogByOK"); }
  void DialogSelectAll() override { Note("DialogSelectAll"); }
  void ResetAddstrings() override { Note("ResetAddstrings"); }
  void AddAddString(const std::any& c, const std::any& t) override {
    Note("AddAddString " + Text(c) + "," + Text(t));
  }
  void AddControlHeight(const std::any& c, const std::any& h) override {
    Note("AddControlHeight " + Text(c) + "," + Text(h));
  }
  void AddCurrentSelection(const std::any& c, const std::any& p) override {
    Note("AddCurrentSelection " + Text(c) + "," + Text(p));
  }
  // The word and the four values are logged joined by "|", and an empty any is answered.
  std::any UniversalBefehlAusführenMod(const std::string& word, const std::string& v1,
                                       const std::string& v2, const std::string& v3,
                                       const std::string& v4) override {
    Note("Mod " + word + "|" + v1 + "|" + v2 + "|" + v3 + "|" + v4);
    return {};
  }
  IUniDialogControl* DialogControl() override { return formLoaded ? &control : nullptr; }

 private:
  void Note(const std::string& line) { m_log.push_back("element " + line); }
  Log& m_log;
};

class DialogCommandsTest : public Surface {
 protected:
  // The scene must become scene 1, because the cases below pass 1 as both scene handle and element
  // index.
  void SetUp() override {
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    auto element = std::make_unique<FakeDialog>(log);
    dialog = element.get();
    engine.m_elements.push_back(std::move(element));             // index 1
    engine.m_elements.push_back(std::make_unique<RQElement>());  // 2: of another class
  }
  // Every sub-command is sent as YR_UniDialogBefehl, with the element index first and the word
  // second.
  std::any Sub(EventArgs values) { return engine.UniversalBefehl("YR_UniDialogBefehl", values); }

  FakeDialog* dialog = nullptr;
};

TEST_F(DialogCommandsTest, SubCommandsReachElementOrControlAndAnswer) {
  const std::string s = "x";
  struct Case {
    EventArgs values;
    std::string result;  // "1" for the 16-bit 1
    Log calls;
  };
  // Word matching ignores case, as the addstring and setdefdirectory variants show. A missing text
  // value is logged as empty, and setters answer the 16-bit 1 while getters pass the control's
  // answer on.
  const std::vector<Case> cases{
      {{1, std::string("resetaddstring")}, "1", {"element ResetAddstrings"}},
      {{1, std::string("ADDSTRING"), 1001, std::string("MP3")},
       "1",
       {"element AddAddString 1001,MP3"}},
      {{1, std::string("addstring"), 1001}, "1", {"element AddAddString 1001,"}},
      {{1, std::string("SETCOMBOSCROLLHEIGHT"), 7, 200}, "1", {"element AddControlHeight 7,200"}},
      {{1, std::string("SetCurrentSelection"), 7, 2}, "1", {"element AddCurrentSelection 7,2"}},
      {{1, std::string("GETCURRENTSELECTION"), 7}, "3", {}},
      {{1, std::string("GETFILENAMECOUNT")}, "2", {}},
      {{1, std::string("GETFILENAME"), 2}, "file2", {}},
      {{1, std::string("GETSELECTEDFILENAME")}, "song.mix", {}},
      {{1, std::string("ENDDIALOG"), std::string("OK")}, "1", {"control EndDialog CANCEL"}},
      {{1, std::string("STARTDIALOG")}, "1", {"control StartDialog"}},
      {{1, std::string("SETDEFPATHANDFILE"), std::string("/m/a.mix")},
       "1",
       {"control SetDefPathAndFile /m/a.mix"}},
      {{1, std::string("GETTEXT"), 5}, "text of 5", {}},
      {{1, std::string("SETTEXT"), 5, std::string("Name")}, "1", {"control SetText 5,Name"}},
      {{1, std::string("setdefdirectory"), std::string("/m")},
       "1",
       {"control SetInitialDirectory /m"}},
      {{1, std::string("SETdefDIRECTORY"), std::string("/m")},
       "1",
       {"control SetInitialDirectory /m"}},
      {{1, std::string("SETDEFDIRECTORY"), std::string("/m")},
       "1",
       {"control SetInitialDirectory /m"}},
      // An unknown word goes to the element, whose empty answer is the result.
      {{1, std::string("GETFILENAMES"), 4, 2.5}, "<missing>", {"element Mod GETFILENAMES|4|2.5||"}},
      {{1}, "<missing>", {"element Mod ||||"}},
      // A bad element index or one of another class: nothing answers.
      {{2, std::string("GETFILENAMECOUNT")}, "1", {}},
      {{9, std::string("STARTDIALOG")}, "1", {}},
      {{std::string("x"), std::string("NOWORD")}, "1", {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::any result = Sub(cases[i].values);
    // A 16-bit result is shown as its number; any other result goes through Text, so int32 3 also
    // reads "3".
    const std::string shown = std::any_cast<int16_t>(&result) != nullptr
                                  ? std::to_string(*std::any_cast<int16_t>(&result))
                                  : Text(result);
    EXPECT_EQ(shown, cases[i].result);
    EXPECT_EQ(Taken(), cases[i].calls);
  }
}

TEST_F(DialogCommandsTest, CheckStatesAreCheckedOnlyForTheWordAndUncheckedWhenNothingAnswers) {
  struct Case {
    std::any value3;
    bool checked;
  };
  // Only the word "checked", in any case, turns the check on; "1", "TRUE", a bool true and a
  // missing value all turn it off.
  for (const Case& c : {Case{std::string("checked"), true}, Case{std::string("CHECKED"), true},
                        Case{std::string("1"), false}, Case{std::string("TRUE"), false},
                        Case{true, false}, Case{std::any(), false}}) {
    // The check is first set to the opposite state, so each case proves a change rather than a
    // leftover state.
    dialog->control.checked = !c.checked;
    Sub({1, std::string("SETCHECK"), 9, c.value3});
    EXPECT_EQ(dialog->control.checked, c.checked) << Text(c.value3);
    EXPECT_EQ(std::any_cast<std::string>(Sub({1, std::string("getcheck"), 9})),
              c.checked ? "CHECKED" : "UNCHECKED");
  }
  // For element 2 of another class and for the absent element 99 alike, GETCHECK answers
  // "UNCHECKED".
  for (const EventArgs& bad :
       {EventArgs{2, std::string("GETCHECK")}, EventArgs{99, std::string("GETCHECK")}}) {
    EXPECT_EQ(std::any_cast<std::string>(Sub(bad)), "UNCHECKED");
  }
  // The form without its control: the control's words do nothing.
  dialog->formLoaded = false;
  // The control is left checked, so "UNCHECKED" shows that it was not asked. GETFILENAMECOUNT then
  // falls back to the 16-bit 1 instead of 2.
  dialog->control.checked = true;
  EXPECT_EQ(std::any_cast<std::string>(Sub({1, std::string("GETCHECK"), 9})), "UNCHECKED");
  EXPECT_EQ(std::any_cast<int16_t>(Sub({1, std::string("GETFILENAMECOUNT")})), 1);
}

TEST_F(DialogCommandsTest, DialogWordsReachTheElementAndTheWindowIsParented) {
  Taken();
  // Each word goes to element 1 and then to element 2; only element 1 logs, once per word.
  for (const char* word :
       {"YR_SHOWDIALOG", "YR_CancelDialog", "YR_DialogOK", "YR_DialogSelectAll"}) {
    EXPECT_EQ(std::any_cast<int16_t>(engine.UniversalBefehl(word, {1})), 1);
    engine.UniversalBefehl(word, {2});
  }
  EXPECT_EQ(Taken(), (Log{"element ShowUniDialogSave", "element KillDialogByCancel",
                          "element KillDialogByOK", "element DialogSelectAll"}));

  // The handle comes back as int32, 0 for an element of another class or an absent one, and the
  // 16-bit 1 when no value is given.
  EXPECT_EQ(std::any_cast<int32_t>(engine.UniversalBefehl("YR_UniDialog_Gethwnd", {1})), 4711);
  EXPECT_EQ(std::any_cast<int32_t>(engine.UniversalBefehl("YR_UniDialog_Gethwnd", {2})), 0);
  EXPECT_EQ(std::any_cast<int32_t>(engine.UniversalBefehl("YR_UniDialog_Gethwnd", {99})), 0);
  EXPECT_EQ(std::any_cast<int16_t>(engine.UniversalBefehl("YR_UniDialog_Gethwnd", {})), 1);

  platform::win::Window dialogWindow;
  dialogWindow.setGeometry(30, 40, 200, 100);
  // With one value the window is parented to the background window and keeps its geometry. A
  // second value that is a handle becomes the parent, while a text second value leaves the parent
  // as it was.
  engine.UniversalBefehl("YR_UniDialog_SetParent", {dialogWindow.handle()});
  EXPECT_EQ(dialogWindow.parent(), Background().hWnd());
  EXPECT_EQ(dialogWindow.geometry(), platform::gfx::Rect::sized(30, 40, 200, 100));
  engine.UniversalBefehl("YR_UniDialog_SetParent", {dialogWindow.handle(), Window(1).hWnd()});
  EXPECT_EQ(dialogWindow.parent(), Window(1).hWnd());
  engine.UniversalBefehl("YR_UniDialog_SetParent", {dialogWindow.handle(), std::string("x")});
  EXPECT_EQ(dialogWindow.parent(), Window(1).hWnd());
  dialogWindow.setParent(0);
}

}  // namespace
}  // namespace korvan::test
