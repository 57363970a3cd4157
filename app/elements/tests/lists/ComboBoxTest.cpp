// The combo box: its geometry specials and drop list window, the hit area,
// opening and picking (by the list, Enter, a press on the open element),
// closing by the engine, the list scroller, selection by program, the text
// field, rollover, states with persistence and the events it relays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/lists/RQComboBox.h"
#include "elements/lists/RQListBoxForm.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/pictures/RQText.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "testsupport/ManualClock.h"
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

constexpr gfx::Colour kComboScene = gfx::rgb(10, 10, 10);
constexpr gfx::Colour kComboPassive = gfx::rgb(90, 90, 90);
constexpr gfx::Colour kComboActive = gfx::rgb(200, 120, 0);

// A scroller stand-in that records what the combo box asks of it; its value
// moves in steps of ten thousandths, as a scroller's own rounding would.
class RecordingListScroller : public RQCommon, public ScrollerFamily {
 public:
  Log calls;
  void SetScrollerByPromille(int32_t value, bool silent, bool force) override {
    calls.push_back("Promille " + std::to_string(value) + (silent ? " silent" : "") +
                    (force ? " forced" : ""));
    StartWert = double(value / 10 * 10);
  }
  void ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) override {
    calls.push_back("Show " + std::to_string(left) + "," + std::to_string(top) +
                    (stay ? " stay" : "") + (poscursor ? " cursor" : ""));
  }
  void HidePopUpScroller() override { calls.push_back("Hide"); }
};

// Geometry in skin units; the fake engine scales them by 0.8.
const Specials kGeometry = {
    {"TextFieldLeft", "0"},     {"TextFieldTop", "0"},       {"TextFieldWidth", "150"},
    {"TextFieldHeight", "25"},  {"StartButtonLeft", "150"},  {"StartButtonTop", "0"},
    {"StartButtonWidth", "25"}, {"StartButtonHeight", "25"}, {"ListLeft", "0"},
    {"ListTop", "25"},          {"ListWidth", "175"},        {"ListHeight", "100"},
};

class ComboBox : public ::testing::Test {
 protected:
  ComboBox() {
    engine.scenes = {{"STUDIO", 2}};
    bridge.SetAppMaster(&engine);
    scene.canvas().fill(kComboScene);
    AddPicture("CB_P", kComboPassive);
    AddPicture("CB_A", kComboActive);
    AddPicture("CB_PR", gfx::rgb(120, 120, 120));
  }
  ~ComboBox() override {
    if (combo) combo->UnloadAll();
    for (int32_t handle : m_handles) gfx::deleteMemoryCanvas(handle);
  }
  void AddPicture(const std::string& name, gfx::Colour colour) {
    auto record = std::make_unique<RQTransferBitmap>();
    record->name = name;
    record->SubTyp = "Bitmap";
    record->width = 140;
    record->height = 20;
    record->Color = "&HFFFFFF";
    record->text = "-";  // a caption gives the picture its text renderer
    record->loaded = 1;
    record->memdc = gfx::addMemoryCanvas(std::make_unique<gfx::Canvas>(140, 20, colour));
    m_handles.push_back(record->memdc);
    pictures.Add(record.get(), name);
    m_records.push_back(std::move(record));
  }
  // A combo box "FX_PRESET" at (10, 10), 140 x 20, index 5: text field 120
  // wide, start button 20 wide beside it, the list 140 x 80 just below.
  RQComboBox& Make(const Specials& extra = {}, const std::string& persistent = "",
                   const std::string& state = "", bool active = true) {
    RQTransferbutton d;
    d.Buttonsubtyp = "COMBOBOX";
    d.buttonname = "FX_PRESET";
    d.scene = "STUDIO";
    d.FunctionName = "FX_FN";
    d.FunctionValue = "1";
    d.left = 10, d.top = 10, d.width = 140, d.height = 20;
    d.Passive = "CB_P";
    d.Active = active ? "CB_A" : "";
    d.PassiveRollover = "CB_PR";
    d.Persistent = persistent;
    d.state = state;
    for (const auto& [name, value] : kGeometry) d.AddSpecial(name, value);
    for (const auto& [name, value] : extra) d.AddSpecial(name, value);
    if (combo) combo->UnloadAll();
    combo = std::make_unique<RQComboBox>();
    combo->CreateElement(d, &pictures, nullptr, &persistence, nullptr, &tool, &bridge, 5,
                         &openLists);
    combo->SetLeinwand(&scene);
    combo->Paint();
    combo->Paint();
    engine.calls.clear();
    return *combo;
  }
  RQComboBox& Filled(int32_t n, const Specials& extra = {}) {
    Make(extra);
    for (int32_t i = 0; i < n; ++i) combo->AddToList("Preset " + std::to_string(i));
    return *combo;
  }
  // The engine's calls, without the focus handovers.
  Log Calls() {
    Log calls;
    for (const std::string& c : engine.calls)
      if (c.rfind("UniversalBefehl YR_SetFocus", 0) != 0) calls.push_back(c);
    engine.calls.clear();
    return calls;
  }
  bool Open() { return openLists.Find("5") != nullptr; }
  void PressButton() { combo->MausDownCheck(10 + 130, 10 + 10, 1, 0); }

  test::LookupEngine engine;
  RQInterface bridge;
  RQToolBox2 tool;
  RQPersistanceMaster2 persistence;
  KeyedList<RQTransferBitmap*> pictures;
  KeyedList<int32_t> openLists;
  gfx::Surface scene{200, 140};
  win::Window sceneWindow{scene};
  std::unique_ptr<RQComboBox> combo;

 private:
  std::vector<int32_t> m_handles;
  std::vector<std::unique_ptr<RQTransferBitmap>> m_records;
};

// Pixels of the text field that lean to white (the caption).
int32_t CaptionPixels(const gfx::Surface& scene) {
  int32_t n = 0;
  for (int32_t y = 10; y < 30; ++y)
    for (int32_t x = 10; x < 130; ++x) {
      const gfx::Colour c = const_cast<gfx::Surface&>(scene).canvas().pixel(x, y);
      n += gfx::redOf(c) > 200 && gfx::blueOf(c) > 200;
    }
  return n;
}

TEST_F(ComboBox, SpecialsPlaceTheDropListBelowTheElement) {
  RQComboBox& c = Make();
  RQListBoxForm& form = *c.Form();
  EXPECT_TRUE(form.comboBoxListe);
  EXPECT_TRUE(form.FullHeight);
  EXPECT_FALSE(form.SendEventsToParent);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Width(), 140);
  EXPECT_EQ(form.Height(), 79);
  EXPECT_EQ(form.Left(), 10);
  EXPECT_EQ(form.FormTop(), 30);
  EXPECT_EQ(c.BStatus, 0);
  EXPECT_TRUE(c.MAUSDOWNEVENT);
  // The second paint shifted the list by the centring offsets (none here).
  const win::Window* window = win::Window::fromHandle(form.Handle());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parent(), scene.handle());

  Make({{"ListWidth", "100"}, {"INTEGRALITEM", "true"}, {"TextFieldLeft", "wide"}});
  EXPECT_EQ(combo->Form()->Width(), 80);  // narrower than the element
  EXPECT_FALSE(combo->Form()->FullHeight);
  EXPECT_TRUE(combo->HitTest(11, 15));  // a coordinate that is no number stays 0
  Make({{"INTEGRALITEM", "yes"}});
  EXPECT_TRUE(combo->Form()->FullHeight);
  // Sizes beyond any screen are cut to what a window can have.
  Make({{"ListWidth", "99999999"}, {"ListLeft", "-50000"}});
  EXPECT_EQ(combo->Form()->Width(), 32767 - 30);
  EXPECT_EQ(combo->Form()->Left(), -32767);
}

TEST_F(ComboBox, TheHitAreaRunsFromTheTextFieldToTheStartButtonStrictly) {
  RQComboBox& c = Make();
  struct Case {
    int32_t x, y;
    bool hit;
  };
  const Case cases[] = {{11, 11, true},   {149, 29, true}, {10, 15, false},
                        {150, 15, false}, {50, 10, false}, {50, 30, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(c.MausMoveCheck(k.x, k.y), k.hit) << k.x << "," << k.y;
    EXPECT_EQ(c.MausUpCheck(k.x, k.y), k.hit) << k.x << "," << k.y;
  }
  c.buttonlocked = true;
  EXPECT_FALSE(c.MausDownCheck(50, 15, 1, 0));
  c.buttonlocked = false;
  c.SetElementState(4);
  EXPECT_FALSE(c.MausDownCheck(50, 15, 1, 0));
  EXPECT_EQ(c.BStatus, 4);
}

TEST_F(ComboBox, APressOpensTheListAndEnterPicksTheEntry) {
  Filled(3);
  PressButton();
  EXPECT_EQ(combo->BStatus, 2);
  EXPECT_TRUE(combo->Form()->Visible());
  EXPECT_TRUE(Open());
  EXPECT_EQ(scene.canvas().pixel(140, 20), kComboActive);
  EXPECT_TRUE(Calls().empty());  // a mouse press sends no command

  // Without a list scroller a click only selects: the command goes up and
  // the list stays open.
  const int32_t handle = combo->Form()->Handle();
  const float row1 = float(combo->Form()->List1->ItemHeight() * 3 / 2);
  win::sendMouse(handle, win::msg::LButtonDown, 5, row1);
  EXPECT_EQ(Calls(), Log{"SendBefehl FX_FN=ListClicked FX_PRESET#5 []"});
  EXPECT_TRUE(combo->Form()->Visible());
  win::sendKey(handle, win::vk::Return, 0, true);
  EXPECT_EQ(Calls(), (Log{"KeyDown 13 0",
                          "Universalereignis COMBOBOXEVENT i5 h13 h0 s'STUDIO' i1 - - - - -"}));
  EXPECT_EQ(combo->BStatus, 0);
  EXPECT_FALSE(combo->Form()->Visible());
  EXPECT_FALSE(Open());
  EXPECT_EQ(combo->LastReported(), 1);
  EXPECT_EQ(combo->GetItemText(99), "Preset 1");
  EXPECT_EQ(scene.canvas().pixel(140, 20), kComboPassive);
  EXPECT_GT(CaptionPixels(scene), 5);  // the text field shows the pick

  // A press on the open element takes the entry selected then.
  PressButton();
  combo->Form()->List1->SetSelected(2, true);
  Calls();
  PressButton();
  EXPECT_EQ(Calls(), Log{"Universalereignis COMBOBOXEVENT i5 i0 i0 i0 i2 - - - - -"});
  EXPECT_FALSE(Open());
}

TEST_F(ComboBox, WithNothingSelectedAPickKeepsTheListOpenAndSendsMinusOne) {
  Filled(2);
  PressButton();
  PressButton();  // closes the start button, not the list
  EXPECT_EQ(combo->BStatus, 0);
  EXPECT_TRUE(combo->Form()->Visible());
  EXPECT_TRUE(Open());
  EXPECT_EQ(Calls(), Log{"Universalereignis COMBOBOXEVENT i5 i0 i0 i0 i-1 - - - - -"});
  EXPECT_EQ(CaptionPixels(scene), 0);
  const std::string studio = "STUDIO", x = "X";
  combo->UniversalObjectBefehl("ListKeyDown", {5, int16_t(13), int16_t(0), studio, 2, x});
  EXPECT_EQ(Calls(), Log{"Universalereignis COMBOBOXEVENT i5 h13 h0 s'STUDIO' i-1 - - - - -"});
  // Other keys and mouse words are relayed unchanged.
  combo->UniversalObjectBefehl("ListKeyDown", {5, int16_t(40), int16_t(1), studio, 2, x});
  combo->UniversalObjectBefehl("listmousemove",
                               {5, int16_t(1), int16_t(0), 1.5f, 2.5f, studio, 2, x, 9});
  EXPECT_EQ(Calls(),
            (Log{"Universalereignis ListKeyDown i5 h40 h1 s'STUDIO' i2 s'X' - - - -",
                 "Universalereignis listmousemove i5 h1 h0 f1.5 f2.5 s'STUDIO' i2 s'X' - -"}));
  // Without an active picture the list never opens.
  Make({}, "", "", false);
  PressButton();
  EXPECT_EQ(combo->BStatus, 0);
  EXPECT_FALSE(combo->Form()->Visible());
}

TEST_F(ComboBox, CloseListRestoresTheLastPickWithOrWithoutAnEvent) {
  Filled(4);
  combo->SetSelectedElementSilent(1);
  PressButton();
  combo->Form()->List1->SetSelected(3, true);  // browsed, not picked
  Calls();
  combo->UniversalObjectBefehl("CloseList", {std::string("NOEVENT")});
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
  EXPECT_EQ(combo->BStatus, 0);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(combo->Form()->Visible());

  PressButton();
  combo->Form()->List1->SetSelected(2, true);
  Calls();
  combo->UniversalObjectBefehl("CloseList");  // before a context menu
  EXPECT_EQ(Calls(),
            Log{"Universalereignis COMBOBOXEVENT i5 s'STUDIO' i2 s'FX_PRESET' h1 - - - - -"});
  EXPECT_EQ(combo->GetSelectedIndex(), 1);

  PressButton();
  combo->Form()->List1->SetSelected(3, true);
  Calls();
  combo->UniversalObjectBefehl("CloseList", {std::string("TAKE")});
  EXPECT_EQ(Calls(),
            Log{"Universalereignis COMBOBOXEVENT i5 s'STUDIO' i2 s'FX_PRESET' h3 - - - - -"});
  EXPECT_EQ(combo->LastReported(), 3);
  EXPECT_FALSE(Open());
}

TEST_F(ComboBox, TheListScrollerFollowsAndScrollsTheOpenList) {
  RecordingListScroller scroller;
  scroller.BLeft = 152, scroller.BTop = 30;
  Filled(20, {{"ListScroller", "FX_SCROLL"}});
  EXPECT_EQ(combo->GetListScrollerName(), "FX_SCROLL");
  combo->SetListScroller(&scroller);
  EXPECT_TRUE(combo->Form()->SendEventsToParent);
  const int32_t visible = combo->GetElementsVisible();
  ASSERT_GT(visible, 0);
  ASSERT_LT(visible, 20);
  const int32_t range = 20 - visible;

  // Top entry 0 and the selection within the first page: shown, not set.
  PressButton();
  EXPECT_EQ(scroller.calls, Log{"Show 152,30 stay"});
  combo->UniversalObjectBefehl("ScrollerChanged",
                               {std::any(), std::any(), std::any(), std::any(), 0.0});
  const int32_t lastTop = std::min(range, 20 - combo->Form()->List1->VisibleRows());
  EXPECT_EQ(combo->GetTopIndex(), lastTop);  // 0 shows the last page
  combo->UniversalObjectBefehl("ScrollerChanged",
                               {std::any(), std::any(), std::any(), std::any(), 1000.0});
  EXPECT_EQ(combo->GetTopIndex(), 0);
  combo->UniversalObjectBefehl("CloseList", {std::string("NOEVENT")});
  scroller.calls.clear();

  // A selection further down: the scroller is set and the list follows its
  // rounding.
  combo->SetSelectedElementSilent(range);
  const int32_t top = combo->GetTopIndex();
  PressButton();
  const auto promille = int32_t(std::nearbyint(1000.0 - 1000.0 / range * top));
  ASSERT_EQ(scroller.calls.size(), 2u);
  EXPECT_EQ(scroller.calls[0], "Promille " + std::to_string(promille) + " silent forced");
  EXPECT_EQ(scroller.calls[1], "Show 152,30 stay");
  EXPECT_EQ(
      combo->GetTopIndex(),
      std::min(lastTop, int32_t(std::nearbyint((1000.0 - promille / 10 * 10) / (1000.0 / range)))));

  // A click in the list is a pick now.
  Calls();
  combo->Form()->SetSelectedIndex(4, true);
  EXPECT_EQ(Calls(),
            Log{"Universalereignis COMBOBOXEVENT i5 s'STUDIO' i2 s'FX_PRESET' i4 - - - - -"});
  EXPECT_EQ(scroller.calls.back(), "Hide");
  EXPECT_FALSE(Open());

  // A list that fits shows no scroller.
  scroller.calls.clear();
  Filled(2, {{"ListScroller", "FX_SCROLL"}});
  combo->SetListScroller(&scroller);
  PressButton();
  EXPECT_TRUE(scroller.calls.empty());
}

TEST_F(ComboBox, SelectingByProgramWithAScrollerEndsLikeAClick) {
  RecordingListScroller scroller;
  Filled(3, {{"ListScroller", "FX_SCROLL"}});
  combo->SetListScroller(&scroller);
  combo->SetSelectedElement(2);  // as ComboBox2_SetSelectedIndex
  EXPECT_EQ(Calls(),
            Log{"Universalereignis COMBOBOXEVENT i5 s'STUDIO' i2 s'FX_PRESET' i2 - - - - -"});
  EXPECT_GT(CaptionPixels(scene), 5);
  combo->PaintSilent(0);  // a whole paint shows the picture without the text
  EXPECT_EQ(CaptionPixels(scene), 0);
  combo->SetSelectedElementSilent(1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
  EXPECT_EQ(CaptionPixels(scene), 0);
  combo->SetText("Typed", "&HFFFFFF");  // as ComboBox2_SetText
  EXPECT_GT(CaptionPixels(scene), 5);
  // Indexes outside the list change nothing but are remembered.
  combo->SetSelectedElement(7);
  EXPECT_EQ(combo->GetSelectedIndex(), 1);
  EXPECT_EQ(combo->LastReported(), 7);
  EXPECT_EQ(combo->GetElement(7), "");
  EXPECT_EQ(combo->RemoveFromList(7), 0);
  EXPECT_EQ(combo->GetElementNumber(), 3);
  EXPECT_EQ(combo->SetTopElement(IndexValue(0)), -1);
  EXPECT_EQ(combo->SetTopElement(IndexValue(std::string("2"))), 0);
}

TEST_F(ComboBox, RolloverFadesBackAndStatesPersist) {
  testsupport::ManualClock clock;
  RQComboBox& c = Make({}, "Preset");
  c.StartFade();
  EXPECT_EQ(c.BStatus, 1);
  EXPECT_TRUE(c.DoFadeControl(50, 15));  // still over it
  clock.Advance(100);
  EXPECT_TRUE(c.DoFadeControl(0, 0));
  EXPECT_EQ(c.BStatus, 1);
  clock.Advance(200);
  EXPECT_FALSE(c.DoFadeControl(0, 0));
  EXPECT_EQ(c.BStatus, 0);
  EXPECT_EQ(persistence.GetPersistantValue("FX_PRESET", 1), "passive");

  PressButton();
  EXPECT_EQ(persistence.GetPersistantValue("FX_PRESET", 1), "active");
  c.StartFade();
  EXPECT_EQ(c.BStatus, 3);
  EXPECT_EQ(persistence.GetPersistantValue("FX_PRESET", 1), "active");
  c.SetElementStateLoud(2);
  EXPECT_EQ(Calls(), Log{"SendBefehl FX_FN=1 FX_PRESET#5 []"});
  c.SetElementStateLoud(2, false);
  EXPECT_TRUE(Calls().empty());
  // A list open at the end starts in the active state, closed.
  RQComboBox& again = Make({}, "Preset");
  EXPECT_EQ(again.BStatus, 2);
  EXPECT_FALSE(again.Form()->Visible());
  EXPECT_EQ(scene.canvas().pixel(140, 20), kComboActive);
  // Hiding goes through the state only.
  again.SetElementVisible(false);
  EXPECT_EQ(again.BStatus, 2);
}

}  // namespace
}  // namespace korvan
