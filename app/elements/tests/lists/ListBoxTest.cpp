// The list box element and its list window: settings from the specials, the
// window's size and place, entries, selection and its reports, scrolling
// with wrap-around, mouse, keys and wheel on the real window, states and
// their persistence, and what the window draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/lists/RQListBox.h"
#include "elements/lists/RQListBoxForm.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "testsupport/Screen.h"
#include "testsupport/TempDir.h"
#include "window/Message.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

// The report for a changed selection: the description's FunctionName with "ListClicked" in place
// of its FunctionValue 7, then the list name and index 5.
constexpr const char* kClicked = "SendBefehl SP_PICK=ListClicked SP_LIST#5 []";

// An owner that records what its list window reports to it.
class RecordingOwner : public RQCommon {
 public:
  Log calls;
  // Each call the list window reports is logged as the command name followed by testsupport::Show
  // of its arguments. It returns an empty std::any.
  std::any UniversalObjectBefehl(const std::string& name, const EventArgs& values) override {
    calls.push_back(name + testsupport::Show(values));
    return {};
  }
};

class ListBox : public ::testing::Test {
 protected:
  ListBox() {
    engine.scenes = {{"POOL", 3}};
    bridge.SetAppMaster(&engine);
    // Dark grey fills the scene so the screenshot check can tell the scene from the list window
    // laid over it.
    scene.canvas().fill(gfx::rgb(40, 40, 40));
  }
  // A list box "SP_LIST" at (20, 30), 200 x 100, index 5, in scene "POOL".
  RQListBox& Make(const Specials& specials = {}, const std::string& persistent = "",
                  const std::string& state = "") {
    RQTransferbutton d;
    d.Buttonsubtyp = "LISTBOX";
    d.buttonname = "SP_LIST";
    d.scene = "POOL";
    d.FunctionName = "SP_PICK";
    d.FunctionValue = "7";
    d.left = 20, d.top = 30, d.width = 200, d.height = 100;
    d.Persistent = persistent;
    d.state = state;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    // The menu description is filed under SP_MENU, where a CONTEXTMENU special naming it can find
    // it.
    descriptions.Add(&menuDescription, "SP_MENU");
    // The old list is unloaded before its replacement is made, so only one list window is alive.
    if (list) list->UnloadAll();
    list = std::make_unique<RQListBox>();
    list->CreateElement(d, nullptr, &descriptions, &persistence, nullptr, &tool, &bridge, 5);
    list->SetLeinwand(&scene);
    list->Paint();
    engine.calls.clear();
    return *list;
  }
  // The list control inside the window. It exists only while the form does; UnloadAll sets List1
  // to null.
  ListControl& Control() { return *list->Form()->List1; }
  // Entries are named "Entry 0" up to "Entry n-1", so a row's text tells its index.
  RQListBox& Filled(int32_t n, const Specials& specials = {}) {
    Make(specials);
    for (int32_t i = 0; i < n; ++i) list->AddToList("Entry " + std::to_string(i));
    return *list;
  }
  // Exactly `rows` whole rows fit in the list.
  void FitRows(int32_t rows) {
    ListControl& c = Control();
    // The two extra pixels are the border that the integral-height check also takes off. With an
    // item height of 13, four rows give 54.
    c.Move(c.Left(), c.Top(), c.Width(), rows * c.ItemHeight() + 2);
  }
  Log Calls() {
    Log calls = engine.calls;
    engine.calls.clear();
    return calls;
  }
  float RowMiddle(int32_t visibleRow) {
    // The y of a visible row's middle in window coordinates. With an item height of 14, row 2
    // gives 28 + 7 = 35.
    return float(visibleRow * Control().ItemHeight() + Control().ItemHeight() / 2);
  }
  int32_t Handle() { return list->Form()->Handle(); }

  test::LookupEngine engine;
  RQInterface bridge;
  RQToolBox2 tool;
  RQPersistanceMaster2 persistence;
  RQTransferbutton menuDescription;
  KeyedList<RQTransferbutton*> descriptions;
  gfx::Surface scene{320, 200};
  win::Window sceneWindow{scene};  // the scene window the list is laid into
  std::unique_ptr<RQListBox> list;
};

TEST_F(ListBox, SpecialsAndDefaultsSetTheListWindow) {
  RQListBox& plain = Make();
  RQListBoxForm& form = *plain.Form();
  EXPECT_FALSE(form.multiSelect);
  EXPECT_TRUE(form.FullHeight);
  EXPECT_FALSE(form.comboBoxListe);
  EXPECT_FALSE(form.SendEventsToParent);
  EXPECT_EQ(plain.GetTEAlignment(), "CENTER");
  EXPECT_EQ(plain.GetTEBackcolor(), "&HFFFFFF");
  EXPECT_EQ(plain.GetTEForeColor(), "&H000000");
  EXPECT_EQ(plain.GetTEStyle(), "STANDARD");
  EXPECT_EQ(plain.GetTEFontSize(), 8);
  // The default "&HFFFFFF" and "&H000000" become white and black on the control.
  EXPECT_EQ(Control().BackColor, gfx::rgb(255, 255, 255));
  EXPECT_EQ(Control().ForeColor, gfx::rgb(0, 0, 0));
  EXPECT_FALSE(Control().MultiSelect());
  EXPECT_FALSE(Control().IntegralHeight());

  struct Case {
    Specials specials;
    bool multi, integral;
    int32_t size;
  };
  // MULTISELECT and INTEGRALITEM switch on only for "true" in any case, not for "yes". A FontSize
  // that is not a number leaves the size at 8.
  const Case cases[] = {
      {{{"MULTISELECT", "true"}}, true, false, 8},
      {{{"multiselect", "yes"}}, false, false, 8},
      {{{"INTEGRALITEM", "TRUE"}}, false, true, 8},
      {{{"FontSize", "abc"}}, false, false, 8},
      {{{"FontSize", "11"}, {"MULTISELECT", "TRUE"}, {"INTEGRALITEM", "True"}}, true, true, 11},
  };
  for (const Case& c : cases) {
    RQListBox& made = Make(c.specials);
    EXPECT_EQ(made.Form()->multiSelect, c.multi);
    EXPECT_EQ(Control().MultiSelect(), c.multi);
    EXPECT_EQ(Control().IntegralHeight(), c.integral);
    EXPECT_EQ(made.GetTEFontSize(), c.size);
  }

  // Colours pass through the tool box's normal form; the later FONT wins,
  // while the special table keeps the earlier one first.
  RQListBox& coloured = Make({{"BACKCOLOR", "&HFF"},
                              {"ForeColor", "&H00FF00"},
                              {"FONT", "First"},
                              {"FONT", "Second"},
                              {"STYLE", "Bold"}});
  // "&HFF" comes back padded to six digits and turns the control red, so the digits run blue,
  // green, red.
  EXPECT_EQ(coloured.GetTEBackcolor(), "&H0000FF");
  EXPECT_EQ(Control().BackColor, gfx::rgb(255, 0, 0));
  EXPECT_EQ(Control().ForeColor, gfx::rgb(0, 255, 0));
  // GetSpecialValue ignores case and returns the first FONT in the table.
  EXPECT_EQ(coloured.GetSpecialValue("font"), "First");
  EXPECT_TRUE(Control().FontBold);
  // NotSchrift is the fallback font the font check can fall back on.
  bridge.NotSchrift = "Fallback";
  Make({{"FONT", "Second"}});
  // The font is the one written unless the font check refuses it.
  EXPECT_TRUE(list->GetTEFont() == "Second" || list->GetTEFont() == "Fallback");
}

TEST_F(ListBox, TheWindowCutsBorderAndScrollBarOffTheList) {
  Make();
  RQListBoxForm& form = *list->Form();
  // The control sits one pixel up and left of the window and is 30 pixels wider than it, so its
  // border and the strip beyond the window's right edge stay out of sight.
  EXPECT_EQ(Control().Left(), -1);
  EXPECT_EQ(Control().Top(), -1);
  EXPECT_EQ(Control().Width(), 230);
  EXPECT_EQ(Control().Height(), 102);
  EXPECT_EQ(form.Width(), 200);
  EXPECT_EQ(form.Height(), 99);
  EXPECT_EQ(form.Left(), 20);
  // Left 20 and top 30 are the description's place, not adjusted for the border.
  EXPECT_EQ(form.FormTop(), 30);
  // 102 pixels at 15 twips per pixel hold 76.5 points; a size of 8 comes out
  // as 8.25 points: 76.5 / 8.25 * 3 / 4 = 6.95.
  EXPECT_DOUBLE_EQ(Control().FontSize(), 8.25);
  EXPECT_EQ(list->GetElementsVisible(), 6);

  // With INTEGRALITEM the control shrinks to the largest whole number of rows plus 2 that does not
  // pass 102. The window stays three pixels shorter, as 102 gave 99.
  Make({{"INTEGRALITEM", "TRUE"}});
  const int32_t item = Control().ItemHeight();
  EXPECT_LE(Control().Height(), 102);
  EXPECT_EQ((Control().Height() - 2) % item, 0);
  EXPECT_GT(Control().Height() + item, 102);
  EXPECT_EQ(list->Form()->Height(), Control().Height() - 3);
}

TEST_F(ListBox, FontSizeScalesWithTwipsOnlyAtCreationAndStylesOnlySwitchOn) {
  RecordingOwner owner;
  owner.BWidth = 100, owner.BHeight = 60;
  // At creation the asked size is 10 x 12 / 15 = 8. The next RefreshLB asks the plain 10.
  RQListBoxForm form;
  form.twipsPerPixelY = 12;
  form.TEFontSize = 10;
  form.TEStyle = "Italic";
  form.CreateElement(&owner, nullptr, &tool, &bridge, 1, "", 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(form.List1->AskedFontSize(), 8.0);
  EXPECT_TRUE(form.List1->FontItalic);
  EXPECT_FALSE(form.List1->FontBold);
  form.RefreshLB();
  EXPECT_DOUBLE_EQ(form.List1->AskedFontSize(), 10.0);

  struct Case {
    const char* style;
    bool bold, italic, strike, underline;
  };
  // Each case runs on the fonts the case before it left. Strikethru only adds to bold, italic and
  // underline. Of these styles, only "Normal" turns all four off. The empty style follows
  // "Normal", so its all-off result proves nothing on its own.
  const Case cases[] = {
      {"bold ITALIC Underline", true, true, false, true},
      {"Strikethru", true, true, true, true},  // nothing is switched off
      {"Normal", false, false, false, false},
      {"Italic", false, true, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    form.TEStyle = c.style;
    form.RefreshLB();
    const ListControl& l = *form.List1;
    EXPECT_EQ(l.FontBold, c.bold) << c.style;
    EXPECT_EQ(l.FontItalic, c.italic) << c.style;
    EXPECT_EQ(l.FontStrikethru, c.strike) << c.style;
    EXPECT_EQ(l.FontUnderline, c.underline) << c.style;
  }
}

TEST_F(ListBox, AnApplicationDefaultFontReplacesTheOwnersFontOnlyAtCreation) {
  // A forced font is also the fallback font (RQInterface::SetDefaultFont).
  bridge.DefaultFont = "Forced";
  // The forced name is also set as the fallback, so a font check that refuses it still yields
  // "Forced".
  bridge.NotSchrift = "Forced";
  RQListBox& made = Make({{"FONT", "Owner"}});
  EXPECT_EQ(made.GetTEFont(), "Forced");
  EXPECT_EQ(Control().FontName, "Forced");
  // After creation SetTEFont reaches the control, so the forced default applies only when the
  // window is made.
  made.SetTEFont("Later");
  EXPECT_EQ(Control().FontName, "Later");
}

TEST_F(ListBox, EntriesAreAddedRemovedAndReadFromZero) {
  RQListBox& l = Make();
  // AddToList returns the new count, and a 5000-character entry is kept whole.
  EXPECT_EQ(l.AddToList("one"), 1);
  EXPECT_EQ(l.AddToList("two"), 2);
  EXPECT_EQ(l.AddToList(std::string(5000, 'x')), 3);
  EXPECT_EQ(l.GetElementNumber(), 3);
  EXPECT_EQ(l.GetElement(0), "one");
  EXPECT_EQ(l.GetElement(2).size(), 5000u);
  // Reads outside 0 to count-1 give an empty string.
  for (int32_t outside : {-1, 3, 40000}) EXPECT_EQ(l.GetElement(outside), "") << outside;
  // Removing outside the range answers -1 and removes nothing. A removal inside it answers 0 and
  // shifts the later entries down.
  EXPECT_EQ(l.RemoveFromList(3), -1);
  EXPECT_EQ(l.RemoveFromList(-1), -1);
  EXPECT_EQ(l.GetElementNumber(), 3);
  EXPECT_EQ(l.RemoveFromList(0), 0);
  EXPECT_EQ(l.GetElement(0), "two");
  // After ResetList an empty list reads as no top, no selection and index -1.
  EXPECT_EQ(l.ResetList(), 0);
  EXPECT_EQ(l.GetElementNumber(), 0);
  EXPECT_EQ(l.GetTopelement(), "");
  EXPECT_EQ(l.GetSelectedElement(), "");
  EXPECT_EQ(l.GetSelectedIndex(), -1);
  EXPECT_EQ(l.AddToList("only"), 1);
  EXPECT_EQ(l.RemoveFromList(0), 0);
  EXPECT_EQ(l.GetElementNumber(), 0);
  // Adding and removing entries never sends a report.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ListBox, SelectingByProgramReportsOnlyWhenAsked) {
  // The list is used through its ListEntriesFamily interface, the same calls the engine's list
  // commands use.
  ListEntriesFamily& l = Filled(4);
  EXPECT_EQ(l.GetSelectedIndex(), -1);
  l.SetSelectedElement(2);  // as List_SetSelectedIndex
  EXPECT_EQ(Calls(), Log{kClicked});
  EXPECT_EQ(l.GetSelectedIndex(), 2);
  EXPECT_EQ(list->GetSelectedElement(), "Entry 2");
  l.SetSelectedElement(1, false);  // as List_SetSelectedIndexSilent
  EXPECT_TRUE(Calls().empty());
  // A silent selection leaves no click suppression behind, so a later click would still report.
  EXPECT_FALSE(list->Form()->SuppressClick());
  EXPECT_EQ(l.GetSelectedIndex(), 1);
  EXPECT_TRUE(Control().Selected(1));
  EXPECT_FALSE(Control().Selected(2));
  // An index past the end selects nothing and reports nothing.
  l.SetSelectedElement(4);
  l.SetSelectedElement(70000);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(l.GetSelectedIndex(), 1);
  // A negative index selects every entry in turn: the last one stays.
  l.SetSelectedElement(-1);
  EXPECT_EQ(Calls(), Log(4, kClicked));
  EXPECT_EQ(l.GetSelectedIndex(), 3);
  // DeSelectElement clears the selection without a report.
  list->DeSelectElement(3);
  EXPECT_EQ(l.GetSelectedIndex(), -1);
  EXPECT_TRUE(Calls().empty());

  // In multi-select, a silent -1 leaves all three entries selected together, and
  // DeSelectElement(-1) clears all of them.
  ListEntriesFamily& multi = Filled(3, {{"MULTISELECT", "TRUE"}});
  multi.SetSelectedElement(-1, false);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(Control().Selected(i)) << i;
  list->DeSelectElement(-1);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(Control().Selected(i)) << i;
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ListBox, TheTopEntryStepsWithWrapAroundWithinTheScrollRange) {
  struct Case {
    int32_t rows, top;
    bool up;
    int32_t step, expected;
  };
  // With 10 entries and 5 rows fitting, the tops run 0 to 5, so 5 + 5 wraps to 0 and 0 - 1 wraps
  // to 5. With 1 row the tops run 0 to 9: 8 + 3 = 11 gives 1, and 2 - 13 = -11 gives 9. A negative
  // step leaves the top where it was.
  const Case cases[] = {
      {5, 5, false, 1, 5},                      // the list stays where it is
      {5, 5, false, 5, 0}, {5, 0, true, 1, 5},  // asks for 9, shows the last five
      {1, 8, false, 3, 1}, {1, 2, true, 13, 9}, {1, 0, false, -1, 0},  // refused
  };
  for (const Case& c : cases) {
    Filled(10);
    FitRows(c.rows);
    list->SetTopElement(c.top);
    ASSERT_EQ(list->GetTopIndex(), c.top);
    if (c.up) {
      list->SetTopElementUp(c.step);
    } else {
      list->SetTopElementDown(c.step);
    }
    EXPECT_EQ(list->GetTopIndex(), c.expected) << c.rows << " " << c.top << " " << c.step;
    EXPECT_EQ(list->GetTopelement(), "Entry " + std::to_string(c.expected));
  }
  // An empty list has nothing to wrap into.
  Make();
  // On an empty list every step and SetTopElement answer 0, and the top stays at 0.
  EXPECT_EQ(list->SetTopElementUp(1), 0);
  EXPECT_EQ(list->SetTopElementDown(1), 0);
  EXPECT_EQ(list->SetTopElement(3), 0);
  EXPECT_EQ(list->GetTopIndex(), 0);
}

TEST_F(ListBox, FillsAppendFileFieldsAndScannedNames) {
  testsupport::TempDir dir("listbox");
  const std::string path = dir.Path() + "/list.txt";
  // The file has CRLF and LF line ends, comma-separated fields, a quoted field holding a comma, an
  // empty line, padding spaces and a byte outside ASCII.
  std::ofstream(path, std::ios::binary) << "red, green\r\n\"a,b\",c\n\n  spaced  \n\"caf\xe9\"\n";
  RQListBox& l = Make();
  l.AddToList("first");
  // The return value counts only the six entries added to the existing "first". The empty line
  // adds none, spaces are trimmed and the quotes are dropped.
  EXPECT_EQ(l.FillListByTextfile(path), 6);
  const std::vector<std::string> expected = {"first", "red",    "green",    "a,b",
                                             "c",     "spaced", "caf\u00e9"};
  ASSERT_EQ(l.GetElementNumber(), int32_t(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(l.GetElement(int32_t(i)), expected[i]);
  // A missing file or an empty path answers 0 and leaves all seven entries in place.
  EXPECT_EQ(l.FillListByTextfile(dir.Path() + "/missing.txt"), 0);
  EXPECT_EQ(l.FillListByTextfile(""), 0);
  EXPECT_EQ(l.GetElementNumber(), 7);

  std::ofstream(dir.Path() + "/b.wav") << "b";
  std::ofstream(dir.Path() + "/a.wav") << "a";
  std::filesystem::create_directory(dir.Path() + "/folder.wav");
  RQListBox& scanned = Make();
  // Only regular files match *.wav: the folder named folder.wav is skipped, and the names come
  // back in sorted order.
  EXPECT_EQ(scanned.FillListByScanDir(dir.Path() + "/*.wav", true, "x"), 2);
  EXPECT_EQ(scanned.GetElement(0), "a.wav");
  EXPECT_EQ(scanned.GetElement(1), "b.wav");
  // A pattern with no match returns 0 and keeps the two names already listed.
  EXPECT_EQ(scanned.FillListByScanDir(dir.Path() + "/*.none"), 0);
  EXPECT_EQ(scanned.GetElementNumber(), 2);
}

TEST_F(ListBox, AClickSelectsReportsOnceAndBecomesTheTopEntry) {
  Filled(8);
  FitRows(4);
  // Clicking row 2 selects entry 2, reports once and scrolls so that entry 2 becomes the top.
  win::sendMouse(Handle(), win::msg::LButtonDown, 10, RowMiddle(2));
  win::sendMouse(Handle(), win::msg::LButtonUp, 10, RowMiddle(2));
  EXPECT_EQ(Calls(), Log{kClicked});
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  EXPECT_EQ(list->GetTopIndex(), 2);
  // A double click on the entry (now on row 0) reports no more than the
  // click that selected it.
  win::sendMouse(Handle(), win::msg::LButtonDown, 10, RowMiddle(1));
  win::sendMouse(Handle(), win::msg::LButtonUp, 10, RowMiddle(1));
  win::sendMouse(Handle(), win::msg::LButtonDblClk, 10, RowMiddle(1));
  win::sendMouse(Handle(), win::msg::LButtonUp, 10, RowMiddle(1));
  EXPECT_EQ(Calls(), Log{kClicked});
  EXPECT_EQ(list->GetSelectedIndex(), 3);
  // Below the last entry nothing is hit; an empty list takes clicks too.
  Filled(1);
  win::sendMouse(Handle(), win::msg::LButtonDown, 10, RowMiddle(3));
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(list->GetSelectedIndex(), -1);
  Make();
  win::sendMouse(Handle(), win::msg::LButtonDown, 10, RowMiddle(0));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ListBox, KeysGoToTheEngineAndMoveTheSelection) {
  Filled(6);
  FitRows(3);
  list->Form()->SetFocus();
  // Each key is first logged as KeyDown for the engine. Down from no selection selects entry 0.
  // End selects entry 5 and scrolls to top 3, which is 6 entries less 3 rows.
  win::sendKey(Handle(), win::vk::Down, 0, true);
  EXPECT_EQ(Calls(), (Log{"KeyDown 40 0", kClicked}));
  EXPECT_EQ(list->GetSelectedIndex(), 0);
  win::sendKey(Handle(), win::vk::Up, 0, true);  // already at the first entry
  EXPECT_EQ(Calls(), Log{"KeyDown 38 0"});
  win::sendKey(Handle(), win::vk::End, 0, true);
  EXPECT_EQ(Calls(), (Log{"KeyDown 35 0", kClicked}));
  EXPECT_EQ(list->GetSelectedIndex(), 5);
  EXPECT_EQ(list->GetTopIndex(), 3);
  // A letter key is only passed on and does not search the entries.
  win::sendKey(Handle(), win::vk::KeyA, 0, true);
  EXPECT_EQ(Calls(), Log{"KeyDown 65 0"});
}

TEST_F(ListBox, TheWheelScrollsThreeRowsANotch) {
  Filled(20);
  FitRows(5);
  // One notch down moves three rows to top 3. Ten more would ask for 33, but the top stops at 15,
  // which is 20 entries less 5 rows. Two notches up give 15 - 6 = 9.
  win::sendWheel(Handle(), -win::kWheelDelta, 5, 5);
  EXPECT_EQ(list->GetTopIndex(), 3);
  win::sendWheel(Handle(), -10 * win::kWheelDelta, 5, 5);
  EXPECT_EQ(list->GetTopIndex(), 15);
  win::sendWheel(Handle(), 2 * win::kWheelDelta, 5, 5);
  EXPECT_EQ(list->GetTopIndex(), 9);
  EXPECT_EQ(list->GetSelectedIndex(), -1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ListBox, ADropListReportsToItsOwnerAndSwallowsNavigationClicks) {
  RecordingOwner owner;
  owner.BName = "FX_PRESETS", owner.scene = "POOL", owner.BFunctionName = "FX_FN";
  owner.BWidth = 120, owner.BHeight = 80;
  RQListBoxForm form;
  // The form is made straight from a recording owner. The drop-list flags are set only after
  // creation.
  form.CreateElement(&owner, nullptr, &tool, &bridge, 9, "", 0, 0, 0, 0);
  form.comboBoxListe = true;
  form.SendEventsToParent = true;
  for (const char* e : {"a", "b", "c"}) form.List1->AddItem(e);
  form.Show();
  form.SetFocus();
  // In a drop list the key reaches the owner as ListKeyDown with index, key code, scene number 3
  // and owner name. The engine still sees KeyDown.
  win::sendKey(form.Handle(), win::vk::Down, 0, true);
  EXPECT_EQ(form.List1->ListIndex(), 0);
  EXPECT_EQ(owner.calls, Log{"ListKeyDown i9 h40 h0 s'POOL' i3 s'FX_PRESETS'"});
  EXPECT_EQ(Calls(), Log{"KeyDown 40 0"});
  owner.calls.clear();
  // One pixel below the top of the third row.
  const float row2 = float(2 * form.List1->ItemHeight() + 1);
  win::sendMouse(form.Handle(), win::msg::LButtonDown, 5, row2);
  win::sendMouse(form.Handle(), win::msg::LButtonUp, 5, row2);
  win::sendMouse(form.Handle(), win::msg::LButtonDblClk, 5, row2);
  // The click and the double click go only to the owner. Neither is reported to the engine.
  EXPECT_EQ(owner.calls, (Log{"ListClick i9 s'POOL' i3 s'FX_PRESETS'",
                              "ListDblClick i9 s'POOL' i3 s'FX_PRESETS'"}));
  EXPECT_TRUE(Calls().empty());
  // Without SendEventsToParent the click is the owner's command, with the
  // names the owner had when the window was made.
  owner.BName = "Renamed";
  form.SendEventsToParent = false;
  // SetSelectedIndex with true reports through the engine. It carries FX_PRESETS, the name
  // captured at creation, and index 9.
  form.SetSelectedIndex(1, true);
  EXPECT_EQ(Calls(), Log{"SendBefehl FX_FN=ListClicked FX_PRESETS#9 []"});
  // Unloading drops the list control and hides the window.
  form.UnloadAll();
  EXPECT_EQ(form.List1, nullptr);
  EXPECT_FALSE(form.Visible());
}

TEST_F(ListBox, StatesShowAndHideTheWindowAndPersistShownAndHidden) {
  // The persistence mode "Globale" makes state changes stored under SP_LIST at slot 2.
  RQListBox& l = Make({}, "Globale");
  RQListBoxForm& form = *l.Form();
  EXPECT_EQ(l.BStatus, 0);
  EXPECT_TRUE(form.Visible());
  const win::Window* window = win::Window::fromHandle(form.Handle());
  ASSERT_NE(window, nullptr);
  // The list window is a child of the scene window, placed at the description's 20, 30.
  EXPECT_EQ(window->parent(), scene.handle());
  EXPECT_EQ(window->geometry().left, 20);
  EXPECT_EQ(window->geometry().top, 30);

  l.SetElementState(2);
  EXPECT_TRUE(form.Visible());  // states 1 to 3 leave the window as it is
  // Hiding sets BStatus 4 and stores "invisible". Showing again sets BStatus 0 and stores
  // "passive".
  l.SetElementVisible(false);
  EXPECT_EQ(l.BStatus, 4);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(persistence.GetPersistantValue("SP_LIST", 2), "invisible");
  l.SetElementVisible(true);
  EXPECT_EQ(l.BStatus, 0);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(persistence.GetPersistantValue("SP_LIST", 2), "passive");
  l.SetElementVisible(false);
  // State 3 while hidden leaves the stored word at "invisible". None of these calls sends a
  // report.
  l.SetElementState(3);
  EXPECT_EQ(persistence.GetPersistantValue("SP_LIST", 2), "invisible");
  EXPECT_TRUE(Calls().empty());
  // The loud form sends FunctionName=FunctionValue, with 7 instead of ListClicked.
  l.SetElementStateLoud(0);
  EXPECT_EQ(Calls(), Log{"SendBefehl SP_PICK=7 SP_LIST#5 []"});

  // The stored word wins over the description's state at the next start.
  l.SetElementVisible(false);
  // The stored "invisible" from the previous list overrides the description's "Passive", so the
  // new list starts hidden in state 4.
  RQListBox& again = Make({}, "Globale", "Passive");
  EXPECT_EQ(again.BStatus, 4);
  EXPECT_FALSE(again.Form()->Visible());
  // Without persistence, the state comes from the description: "ActiveRollover" gives 3.
  RQListBox& notPersistent = Make({}, "", "ActiveRollover");
  EXPECT_EQ(notPersistent.BStatus, 3);
  EXPECT_FALSE(notPersistent.Form()->Visible());  // hidden until state 0
}

TEST_F(ListBox, UnloadLetsGoOfWindowAndMenuAndLeavesSafeDefaults) {
  menuDescription.buttonname = "SP_MENU";
  // The CONTEXTMENU special names the SP_MENU description filed by Make, which gives the list a
  // context menu.
  RQListBox& l = Make({{"CONTEXTMENU", "SP_MENU"}});
  EXPECT_TRUE(l.HasContextMenu());
  l.AddToList("x");
  engine.calls.clear();
  l.UnloadAll();
  // Unloading also unloads the context menu, as the engine log shows.
  EXPECT_EQ(Calls(), Log{"Menu SP_MENU unloaded"});
  EXPECT_EQ(l.Form(), nullptr);
  EXPECT_EQ(l.GetElementNumber(), 0);
  // Once unloaded, the list adds nothing, removes nothing, reads empty and selects nothing. Paint
  // and SetElementVisible run with no form.
  EXPECT_EQ(l.AddToList("y"), 0);
  EXPECT_EQ(l.RemoveFromList(0), -1);
  EXPECT_EQ(l.GetElement(0), "");
  EXPECT_EQ(l.SetSelectedElement(-1), 0);
  l.Paint();
  l.SetElementVisible(false);
  // The list is destroyed inside the test body, before the fixture's other members go.
  list.reset();
}

TEST_F(ListBox, DrawsEntriesInItsColoursAndTheSelectedRowHighlighted) {
  // The background "&H00FFFF" comes out yellow and the text "&H0000FF" red, with the digits read
  // blue, green, red.
  Filled(0, {{"BACKCOLOR", "&H00FFFF"}, {"ForeColor", "&H0000FF"}, {"FontSize", "10"}});
  list->AddToList("Kick loop");
  list->AddToList("Snare roll");
  list->AddToList(std::string(3000, 'W'));
  list->AddToList("Hi-hat");
  list->SetSelectedElement(1, false);
  list->SetTopElement(0);
  const gfx::Canvas& drawing = list->Form()->Drawing();
  const int32_t item = Control().ItemHeight();
  // Pixels of a row that lean to a colour (text is drawn smoothed).
  const auto count = [&](int32_t row, const std::function<bool(gfx::Colour)>& lean) {
    int32_t n = 0;
    for (int32_t y = row * item; y < (row + 1) * item; ++y)
      for (int32_t x = 0; x < drawing.width(); ++x) n += lean(drawing.pixel(x, y));
    return n;
  };
  // Loose thresholds, because smoothed text edges mix the text colour with the background.
  const auto red = [](gfx::Colour c) { return gfx::greenOf(c) < 100 && gfx::redOf(c) > 150; };
  const auto white = [](gfx::Colour c) { return gfx::redOf(c) > 200 && gfx::greenOf(c) > 200; };
  const gfx::Colour yellow = gfx::rgb(255, 255, 0);
  // Row 0 shows the background at its right end, while row 1, selected, is highlighted from x 0 to
  // the right end.
  EXPECT_EQ(drawing.pixel(drawing.width() - 2, item / 2), yellow);
  EXPECT_EQ(drawing.pixel(drawing.width() - 2, item + item / 2), ListControl::kHighlightBack);
  EXPECT_EQ(drawing.pixel(0, item + item / 2), ListControl::kHighlightBack);
  EXPECT_GT(count(0, red), 0);    // the text of row 0
  EXPECT_GT(count(1, white), 0);  // the selected row's text
  EXPECT_EQ(count(1, red), 0);
  // The 3000-character entry covers more than a quarter of its row with red pixels.
  EXPECT_GT(count(2, red), drawing.width() / 4);             // the long text runs to the edge
  // The fifth row's band is plain background, because only four entries exist.
  EXPECT_EQ(drawing.pixel(1, 4 * item + item / 2), yellow);  // no fifth entry
  // Text begins a little in from the left edge.
  for (int32_t y = 0; y < item; ++y) EXPECT_EQ(drawing.pixel(0, y), yellow);

  // The window laid over the scene: the picture the screenshot keeps.
  std::unique_ptr<gfx::Canvas> shot = scene.canvas().copy();
  // A copy of the scene gets the drawing laid at the window's left and top. The scene pixel at 10,
  // 10 stays grey, and the highlight appears shifted by 20, 30.
  shot->blit(list->Form()->Left(), list->Form()->FormTop(), drawing.width(), drawing.height(),
             drawing, 0, 0);
  EXPECT_EQ(shot->pixel(10, 10), gfx::rgb(40, 40, 40));
  EXPECT_EQ(shot->pixel(20 + drawing.width() - 2, 30 + item + item / 2),
            ListControl::kHighlightBack);
  const std::string path = testsupport::ScreenshotPath("list-box.png");
  // An empty screenshot path means no file is written.
  if (!path.empty()) {
    EXPECT_TRUE(shot->savePng(path)) << path;
  }
}

}  // namespace
}  // namespace korvan
