// The file-dialog control on the platform's file dialog: the type list made
// from the filter text, a save dialog that takes a typed name, an open
// dialog that chooses several existing files of the filter's types, the
// extra controls and the events, which arrive while messages are pumped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/DialogValues.h"
#include "dialogs/ZV_UniDialog.h"
#include "gfx/GuiApp.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace korvan {
namespace {

using Events = std::vector<std::string>;

// Checks the condition first and returns at once if it is already true. Otherwise it pumps
// messages and sleeps 5 ms between checks for at most 30 seconds, then returns false, so callers
// can ASSERT on it.
bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    platform::win::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Writes each parsed filter as "[description pattern ...]", so one string comparison checks the
// descriptions, the pattern split and the order.
std::string Filters(const std::string& text) {
  std::string out;
  for (const auto& f : ParseFilter(text)) {
    out += "[" + f.description;
    for (const std::string& p : f.patterns) out += " " + p;
    out += "]";
  }
  return out;
}

TEST(UniDialogFilter, PairsOfDescriptionAndPatterns) {
  // "|" separates descriptions from patterns and ";" separates patterns, and the closing "||" is
  // optional. Empty text, text without "|", and a description without patterns all fall back to
  // one All files entry.
  const std::pair<const char*, const char*> cases[] = {
      {"Mixes (*.mix)|*.mix||", "[Mixes (*.mix) *.mix]"},
      {"Waves|*.wav;*.WAV|All files (*.*)|*.*||", "[Waves *.wav *.WAV][All files (*.*) *.*]"},
      {"Waves|*.wav", "[Waves *.wav]"},
      {"", "[All files (*.*) *.*]"},
      {"F_MISSING_KEY", "[All files (*.*) *.*]"},
      {"Only a description||", "[All files (*.*) *.*]"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Filters(text), expected) << text;
}

class Control : public ::testing::Test {
 protected:
  Control() {
    EXPECT_TRUE(platform::gfx::ensureGuiApplication());
    // Each event is recorded as "EVENT name state". An empty name leaves two spaces, as in
    // "DIALOGINITIALIZED  0".
    control.SetEventHandler([this](const std::string& e, const std::string& name, int32_t state) {
      events.push_back(e + " " + name + " " + std::to_string(state));
    });
  }
  bool Seen(const std::string& event) {
    // Events arrive only while messages are pumped, so this waits through WaitFor until that exact
    // string is recorded.
    return WaitFor([&] {
      for (const std::string& e : events)
        if (e == event) return true;
      return false;
    });
  }
  // Converts the std::any that a getter returns into text with DialogText.
  std::string Text(const std::any& value) { return DialogText(value); }

  testsupport::TempDir dir{"unidialog"};
  ZV_UniDialog control;
  Events events;
};

TEST_F(Control, ASaveDialogTakesTheTypedNameAndKeepsItsControlsAfterTheEnd) {
  const std::string folder = dir.Folder();
  control.SetDialogMode(0, 0);
  control.InsertControl("Edit_SM_AUTHOR", "Edit", 10, 4, 200, 22, "", 0, "");
  control.InsertControl("CheckBox_Imports", "CheckBox", 220, 4, 200, 22, "Imports", 0, "");
  // Control names match regardless of case: "EDIT_SM_AUTHOR" sets the text that "Edit_SM_AUTHOR"
  // returns below, and "checkbox_imports" clicks "CheckBox_Imports".
  control.SetText(std::string("EDIT_SM_AUTHOR"), std::string("Me"));
  control.SetDialogTitle("Save the mix");
  control.SetFilter("Mixes (*.mix)|*.mix||");
  control.SetInitialDirectory(folder);
  control.StartDialog();
  ASSERT_TRUE(Seen("DIALOGINITIALIZED  0"));
  std::string shown = folder;
  // dir.Folder() ends with a slash, as the later folder + "new.mix" shows, but the directory event
  // reports the folder without it.
  if (!shown.empty() && shown.back() == '/') shown.pop_back();
  EXPECT_TRUE(Seen("DIRECTORYCHANGED " + shown + " 0"));
  const int32_t window = platform::win::findWindowByTitle("Save the mix");
  EXPECT_NE(window, 0);
  // The window found by its title is the control's own window.
  EXPECT_EQ(window, control.Window()->handle());

  control.Window()->clickControl("checkbox_imports");
  EXPECT_TRUE(Seen("CHECKBOXCLICK CheckBox_Imports 1"));
  EXPECT_TRUE(control.GetCheck(std::string("CheckBox_Imports")));
  control.Window()->typeFileName("new.mix");
  control.Window()->confirm();
  // Confirming ends the dialog with state 1. The chosen name is then the folder plus the typed
  // name, and it is the only file name.
  ASSERT_TRUE(Seen("DIALOGEND  1"));
  EXPECT_EQ(Text(control.GetSelectedFileName()), folder + "new.mix");
  EXPECT_EQ(std::any_cast<int32_t>(control.GetFileNameCount()), 1);
  EXPECT_EQ(Text(control.GetFileName(int32_t(0))), folder + "new.mix");
  // An index at or past the count gives empty text.
  EXPECT_EQ(Text(control.GetFileName(int32_t(1))), "");
  // The inserted edit still gives its text after the end, although the dialog window is gone.
  EXPECT_EQ(Text(control.GetText(std::string("Edit_SM_AUTHOR"))), "Me");
  EXPECT_EQ(platform::win::findWindowByTitle("Save the mix"), 0);

  // A second end is no end: nothing more is reported.
  const size_t before = events.size();
  // Once the dialog has ended, neither an OK nor a CANCEL end adds an event.
  control.EndDialog("OK");
  control.EndDialog("CANCEL");
  platform::win::pumpMessages();
  EXPECT_EQ(events.size(), before);
}

// A typed name without an extension takes that of the filter shown, so the
// file saved is listed when the dialog opens again with the same filter.
TEST(UniDialogSave, ATypedNameWithoutExtensionTakesTheFilters) {
  // A missing extension comes from the first pattern of the filter shown: "take" under Waves
  // becomes "take.wav". A name that already has one keeps it, even "notes.txt" under *.mix, and
  // "*.*" adds none.
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  testsupport::TempDir dir{"unidialog-suffix"};
  const struct {
    const char* filter;
    const char* typed;
    const char* saved;
  } cases[] = {
      {"Mixes (*.mix)|*.mix||", "walk1", "walk1.mix"},
      {"Mixes (*.mix)|*.mix||", "walk1.mix", "walk1.mix"},
      {"Mixes (*.mix)|*.mix||", "notes.txt", "notes.txt"},
      {"Waves|*.wav;*.mp3|Mixes|*.mix||", "take", "take.wav"},
      {"All files (*.*)|*.*||", "walk1", "walk1"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh control and waits only for DIALOGEND.
    ZV_UniDialog control;
    bool ended = false;
    control.SetEventHandler([&](const std::string& e, const std::string&, int32_t) {
      if (e == "DIALOGEND") ended = true;
    });
    control.SetDialogMode(0, 0);
    control.SetFilter(c.filter);
    control.SetInitialDirectory(dir.Folder());
    control.StartDialog();
    control.Window()->typeFileName(c.typed);
    control.Window()->confirm();
    ASSERT_TRUE(WaitFor([&] { return ended; })) << c.typed;
    EXPECT_EQ(DialogText(control.GetSelectedFileName()), dir.Folder() + c.saved)
        << c.filter << " " << c.typed;
  }
}

TEST_F(Control, AnOpenDialogChoosesSeveralFilesOfTheFilterTypes) {
  const std::string folder = dir.Folder();
  for (const char* name : {"a.wav", "b.wav", "c.txt"})
    testsupport::WriteFile(folder + name, "RIFF");
  // Mode (-1, -1) is the open dialog that chooses several files in this test.
  control.SetDialogMode(-1, -1);
  control.SetDialogTitle("Import");
  control.SetFilter("Waves|*.wav||");
  control.SetInitialDirectory(folder);
  control.InsertControl("ComboBox_Kind", "ComboBox", 0, 0, 120, 22, "", 0, "");
  control.AddString("ComboBox_Kind", "first");
  control.AddString("ComboBox_Kind", "second");
  // The combo box is filled and set before the start. Selection 1 shows the entry "second".
  control.SetCurrentSelection("ComboBox_Kind", 1);
  control.StartDialog();
  ASSERT_TRUE(Seen("DIALOGINITIALIZED  0"));
  EXPECT_EQ(std::any_cast<int32_t>(control.GetCurrentSelection(std::string("ComboBox_Kind"))), 1);
  EXPECT_EQ(Text(control.GetText(std::string("ComboBox_Kind"))), "second");
  // Picking entry 0 reports COMBOBOXCHANGE with the index as its state.
  control.Window()->pickEntry("ComboBox_Kind", 0);
  EXPECT_TRUE(Seen("COMBOBOXCHANGE ComboBox_Kind 0"));
  // Controls inserted while the dialog is open report their events in the same way.
  control.InsertControl("Button_Play", "Button", 130, 0, 80, 22, "Play", 0, "");
  control.InsertControl("ListBox_Take", "ListBox", 220, 0, 120, 60, "one", 0, "");
  control.Window()->clickControl("Button_Play");
  EXPECT_TRUE(Seen("BUTTONCLICK Button_Play 0"));
  control.Window()->pickEntry("ListBox_Take", 0);
  EXPECT_TRUE(Seen("LISTBOXCHANGE ListBox_Take 0"));
  EXPECT_EQ(Text(control.GetText(std::string("ListBox_Take"))), "one");

  // The folder is read in the background: select all once it is listed.
  ASSERT_TRUE(WaitFor([&] {
    // The selection is repeated on each poll, since the listing may still be incomplete. A count
    // of 2 means both waves and not the text file.
    control.SelectAllFiles();
    return std::any_cast<int32_t>(control.GetFileNameCount()) == 2;
  }));
  // The chosen files are reported by the first of them. The folder's entries
  // arrive in any order, so a selection made while it was listed may start
  // with either wave; the text file is never chosen.
  EXPECT_TRUE(WaitFor([&] {
    for (const std::string& e : events)
      if (e == "FILECHANGED " + folder + "a.wav 0" || e == "FILECHANGED " + folder + "b.wav 0")
        return true;
    return false;
  })) << ::testing::PrintToString(events);
  // No recorded event names the text file, since it does not match *.wav.
  for (const std::string& e : events) EXPECT_EQ(e.find("c.txt"), std::string::npos) << e;
  // A lowercase "ok" also ends with state 1.
  control.EndDialog("ok");
  ASSERT_TRUE(Seen("DIALOGEND  1"));
  std::vector<std::string> chosen;
  const int32_t count = std::any_cast<int32_t>(control.GetFileNameCount());
  for (int32_t i = 0; i < count; ++i) chosen.push_back(Text(control.GetFileName(i)));
  std::sort(chosen.begin(), chosen.end());
  // Sorted first, because the files may come back in either order.
  EXPECT_EQ(chosen, (std::vector<std::string>{folder + "a.wav", folder + "b.wav"}));

  // The next start is a fresh dialog; a cancelled one chooses nothing.
  control.SetDialogMode(-1, 0);
  control.SetInitialDirectory(folder);
  control.StartDialog();
  ASSERT_TRUE(WaitFor([&] { return control.IsOpen(); }));
  // The combo box starts empty in the fresh dialog, although it was set before the first start.
  EXPECT_EQ(Text(control.GetText(std::string("ComboBox_Kind"))), "");
  control.EndDialog("CANCEL");
  ASSERT_TRUE(Seen("DIALOGEND  0"));
  // A cancelled dialog ends with state 0 and leaves no file name.
  EXPECT_EQ(std::any_cast<int32_t>(control.GetFileNameCount()), 0);
  EXPECT_EQ(Text(control.GetSelectedFileName()), "");
}

}  // namespace
}  // namespace korvan
