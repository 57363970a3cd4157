// The combo box whose drop list is a list view: only its start button is hit,
// its geometry is taken as written, its fonts come from the numbered
// specials, a second press takes the selected item into the text field and
// reports it once, and "CloseList" closes without a report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/lists/KessanListForm.h"
#include "elements/lists/RQComboboxKessan.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;
namespace win = platform::win;

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

// Text field 150 wide, start button 25 x 25 beside it, the list below.
const Specials kKessanGeometry = {
    {"TextFieldLeft", "0"},      {"TextFieldTop", "0"},       {"TextFieldWidth", "150"},
    {"TextFieldHeight", "25"},   {"StartButtonLeft", "150"},  {"StartButtonTop", "0"},
    {"StartButtonWidth", "25"},  {"StartButtonHeight", "25"}, {"ListLeft", "0"},
    {"ListTop", "25"},           {"ListWidth", "200"},        {"ListHeight", "100"},
    {"FONTNAME1", "DejaVu Sans"}};

// Fixture that every combo test shares. The constructor and the members set up the engine, bridge,
// pictures and scene, and Make throws away any earlier combo and builds a fresh one.
class ComboListView : public ::testing::Test {
 protected:
  // Registers scene STUDIO under number 2 and links the bridge to the lookup engine. It then adds
  // two 175 x 25 bitmap records, CK_P and CK_A, which Make names as the passive and active
  // pictures.
  ComboListView() {
    engine.scenes = {{"STUDIO", 2}};
    bridge.SetAppMaster(&engine);
    for (const char* name : {"CK_P", "CK_A"}) {
      auto record = std::make_unique<RQTransferBitmap>();
      record->name = name;
      record->SubTyp = "Bitmap";
      record->width = 175, record->height = 25;
      record->loaded = 1;
      // The canvas handle is stored in m_handles so the destructor can delete each canvas that was
      // created here.
      record->memdc = gfx::addMemoryCanvas(std::make_unique<gfx::Canvas>(175, 25, 0x808080));
      m_handles.push_back(record->memdc);
      // pictures keeps only the raw pointer. The record's ownership moves into m_records on the
      // next line, so the record lives as long as the fixture.
      pictures.Add(record.get(), name);
      m_records.push_back(std::move(record));
    }
  }
  // Steps run in this order: the combo unloads while the canvases it may draw from still exist,
  // then the canvases are freed, then pending messages are pumped. All of this happens before the
  // member windows and surface are destroyed.
  ~ComboListView() override {
    if (combo) combo->UnloadAll();
    for (int32_t handle : m_handles) gfx::deleteMemoryCanvas(handle);
    win::pumpMessages();
  }
  // "FX_KESSAN" at (10, 10), 175 x 25, index 6.
  RQComboboxKessan& Make(const Specials& extra = {}) {
    RQTransferbutton d;
    d.buttonname = "FX_KESSAN";
    d.scene = "STUDIO";
    d.FunctionName = "FX_FN";
    d.left = 10, d.top = 10, d.width = 175, d.height = 25;
    d.Passive = "CK_P";
    d.Active = "CK_A";
    // The shared geometry specials are added first and the test's extras after them, so an extra
    // comes later in the special table than the defaults.
    for (const auto& [name, value] : kKessanGeometry) d.AddSpecial(name, value);
    for (const auto& [name, value] : extra) d.AddSpecial(name, value);
    // At most one combo exists at a time. An earlier one is unloaded before the unique_ptr
    // replaces it.
    if (combo) combo->UnloadAll();
    combo = std::make_unique<RQComboboxKessan>();
    // Index 6 comes back as the key "6" in openLists and as "i6" in the reports the tests check.
    combo->CreateElement(d, &pictures, nullptr, &persistence, nullptr, &tool, &bridge, 6,
                         &openLists);
    combo->SetLeinwand(&scene);
    combo->Paint();
    // The log is cleared after creation and the first paint, so the Calls of each test see only
    // what the test itself caused.
    engine.calls.clear();
    return *combo;
  }
  // Keeps only log lines that begin with "Universalereignis" or "SendBefehl" (rfind at position 0
  // is a prefix test), then empties the engine log so the next call sees only newer entries.
  Log Calls() {
    Log calls;
    for (const std::string& c : engine.calls)
      if (c.rfind("Universalereignis", 0) == 0 || c.rfind("SendBefehl", 0) == 0) calls.push_back(c);
    engine.calls.clear();
    return calls;
  }

  test::LookupEngine engine;
  RQInterface bridge;
  RQToolBox2 tool;
  RQPersistanceMaster2 persistence;
  KeyedList<RQTransferBitmap*> pictures;
  KeyedList<int32_t> openLists;
  gfx::Surface scene{320, 240};
  win::Window sceneWindow{scene};
  // Make hands out a reference to this object. The reference stays valid only until the next Make
  // or UnloadAll replaces or releases it.
  std::unique_ptr<RQComboboxKessan> combo;

 private:
  std::vector<int32_t> m_handles;
  std::vector<std::unique_ptr<RQTransferBitmap>> m_records;
};

TEST_F(ComboListView, OnlyTheStartButtonIsHit) {
  RQComboboxKessan& c = Make();
  struct Case {
    int32_t x, y;
    bool hit;
  };
  // The start button spans 160 to 185 across and 10 to 35 down, borders out.
  const Case cases[] = {{172, 22, true},  {160, 22, false}, {185, 22, false},
                        {172, 10, false}, {172, 35, false}, {80, 22, false}};
  // The button's own offset (150, 0) plus the element's place (10, 10) gives its span. Point (80,
  // 22) lies over the text field, which never counts as a hit.
  for (const Case& h : cases) EXPECT_EQ(c.MausMoveCheck(h.x, h.y), h.hit) << h.x << "," << h.y;
  // A locked button reports no hit even at the centre point.
  c.buttonlocked = true;
  EXPECT_FALSE(c.MausMoveCheck(172, 22));
  c.buttonlocked = false;
  // In state 4 a release over the button is not taken, and no mouse-down flag is left set.
  c.SetElementState(4);
  EXPECT_FALSE(c.MausUpCheck(172, 22));
  EXPECT_FALSE(c.MAUSDOWNEVENT);
}

TEST_F(ComboListView, GeometryIsTakenAsWrittenAndFontsFromTheSpecials) {
  // Fonts() is expected to hold only two entries, so FONTNAME3 on its own adds none. FONTCOLOR1
  // recolours font 1.
  RQComboboxKessan& c = Make({{"FONTCOLOR1", "&HFF0000"}, {"FONTNAME3", "Never"}});
  ASSERT_NE(c.Form(), nullptr);
  // Not scaled, whatever the screen's tier: the fake engine scales by 0.8.
  EXPECT_EQ(c.Form()->Window()->geometry().width(), 200);
  EXPECT_EQ(c.Form()->Window()->geometry().left, 10);
  // Left 10 is the combo's left plus ListLeft 0, and top 35 is its top 10 plus ListTop 25. Width
  // 200 is ListWidth unchanged, where a 0.8 scale would give 160.
  EXPECT_EQ(c.Form()->Window()->geometry().top, 35);
  ASSERT_EQ(c.Fonts().size(), 2u);
  // The colour "&HFF0000" comes back as blue 255 and red 0, so the first pair of digits is blue.
  EXPECT_EQ(c.Fonts()[1].blue, 255);
  EXPECT_EQ(c.Fonts()[1].red, 0);
  EXPECT_EQ(c.Fonts()[1].height, 8);  // a size of 10 scaled like a skin coordinate
  EXPECT_TRUE(c.NoHeader);
}

TEST_F(ComboListView, ASecondPressTakesTheSelectedItemAndReportsItOnce) {
  RQComboboxKessan& c = Make();
  c.AddListEntry(0, "first", -1, 1);
  c.AddListEntry(1, "second", -1, 1);
  // The first press opens the list: BStatus becomes 2, the form is shown and the combo's index is
  // registered in openLists.
  c.PushMe(false);
  EXPECT_EQ(c.BStatus, 2);
  EXPECT_TRUE(c.Form()->Visible());
  EXPECT_NE(openLists.Find("6"), nullptr);
  // The row is selected and the log cleared, so only the second press's report is compared below.
  c.SelectItem(1);
  Calls();
  c.PushMe(false);
  EXPECT_EQ(c.BStatus, 0);
  EXPECT_FALSE(c.Form()->Visible());
  EXPECT_EQ(openLists.Find("6"), nullptr);
  EXPECT_EQ(c.FieldText(), "second");
  // One report: index 6, the scene name with its number 2, the element name and i1, the selected
  // row.
  EXPECT_EQ(Calls(), Log{"Universalereignis ListMouseDown i6 h0 h0 f0 f0 s'STUDIO' i2 "
                         "s'FX_KESSAN' i1 -"});
}

TEST_F(ComboListView, WithoutAnItemThePressLeavesTheListOpenAndCloseListNeverReports) {
  RQComboboxKessan& c = Make();
  c.AddListEntry(0, "first", -1, 1);
  c.PushMe(false);
  Calls();
  // Without a selection the press resets BStatus, but the list stays shown and registered. It
  // still sends one report, with i-1 for no row.
  c.PushMe(false);  // nothing selected
  EXPECT_EQ(c.BStatus, 0);
  EXPECT_TRUE(c.Form()->Visible());
  EXPECT_NE(openLists.Find("6"), nullptr);
  EXPECT_EQ(c.FieldText(), "");
  const Log calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find("s'FX_KESSAN' i-1"), std::string::npos) << calls[0];

  // CloseList hides the list and removes it from openLists. No report follows either with the
  // NOEVENT argument or without any argument.
  c.UniversalObjectBefehl("CloseList", {std::any(std::string("NOEVENT"))});
  EXPECT_FALSE(c.Form()->Visible());
  EXPECT_EQ(openLists.Find("6"), nullptr);
  // Reopened and given a selection, CloseList still copies the selected text into the field, yet
  // it sends nothing.
  c.PushMe(false);
  c.SelectItem(0);
  c.UniversalObjectBefehl("CloseList", {});
  EXPECT_EQ(c.FieldText(), "first");
  EXPECT_EQ(Calls(), Log{});
}

TEST_F(ComboListView, AReleasedComboAnswersEmpty) {
  RQComboboxKessan& c = Make();
  c.AddListEntry(0, "x", -1, 1);
  // After UnloadAll, reads answer empty or zero, and neither a press nor a ListMouseDown command
  // sends anything.
  c.UnloadAll();
  EXPECT_EQ(c.GetItemText(0, 0), "");
  EXPECT_EQ(c.GetSelectedItem(), 0);
  c.PushMe(true);
  c.UniversalObjectBefehl("ListMouseDown", {});
  EXPECT_EQ(Calls(), Log{});
}

}  // namespace
}  // namespace korvan
