// The frame of the elements that carry a component: the specials table, the
// strict hit test, drops relayed only while active, the toggle and send
// pushes, pictures and menus made from the description, keys passed on from
// the host form, and the placement of the form into the scene window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/HostedElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "gfx/Surface.h"
#include "testsupport/FakeSkinEngine.h"
#include "window/Window.h"

namespace korvan::test {
namespace {

using Log = std::vector<std::string>;
using Specials = std::vector<std::pair<std::string, std::string>>;

// A class on the frame as the hosted classes use it: a toggle on its press
// state, a host form shown at each paint, two pictures and one menu.
class ProbeElement : public HostedElement {
 public:
  explicit ProbeElement(Menus menus = Menus::One)
      : HostedElement({PictureSlot::Passive, PictureSlot::ResizePattern_P}, false, menus) {}
  void CreateElement(const RQTransferbutton& d, KeyedList<RQTransferBitmap*>* bitmaps,
                     KeyedList<RQTransferbutton*>* records, RQInterface* bridge, int32_t index) {
    CreateFrame(d, bitmaps, records, nullptr, nullptr, bridge, index);
    auto form = std::make_unique<HostForm>();
    form->Attach(this, bridge);
    form->SetParentobject(this);
    AdoptForm(std::move(form));
  }
  void PushMe(bool) override { TogglePress(state); }
  void Paint() override {
    ++paints;
    PlaceForm(true);
  }
  int32_t state = 0;
  int32_t paints = 0;
};

class HostedFrame : public ::testing::Test {
 protected:
  HostedFrame() {
    bridge.SetAppMaster(&engine);
    bridge.ComObject = &sink;
    passive.name = "WavePassive";
    passive.SubTyp = "Bitmap";
    pictures.Add(&passive, passive.name);
    menu.buttonname = "FX_MENU";
    records.Add(&menu, menu.buttonname);
  }
  // "FX_PROBE" at (10, 10), 20 x 20, index 12.
  ProbeElement& Make(const Specials& specials = {},
                     HostedElement::Menus menus = HostedElement::Menus::One) {
    RQTransferbutton d;
    d.Buttonsubtyp = "WAVEEDITOR";
    d.buttonname = "FX_PROBE";
    d.FunctionName = "Probe";
    d.FunctionValue = "go";
    d.left = 10, d.top = 10, d.width = 20, d.height = 20;
    d.Passive = "WavePassive";
    d.ResizePattern_P = "NoSuchPicture";
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    element = std::make_unique<ProbeElement>(menus);
    element->CreateElement(d, &pictures, &records, &bridge, 12);
    engine.calls.clear();
    return *element;
  }

  LookupEngine engine;
  testsupport::RecordingSink sink;
  RQInterface bridge;
  RQTransferBitmap passive;
  KeyedList<RQTransferBitmap*> pictures;
  RQTransferbutton menu;
  KeyedList<RQTransferbutton*> records;
  std::unique_ptr<ProbeElement> element;
};

TEST_F(HostedFrame, SpecialsAreFoundInAnyCaseFirstOneWinsAndNoneAfterUnload) {
  ProbeElement& e = Make({{"SamplePath", "a.wav"}, {"NEWEditor", " true "}, {"samplepath", "b"}});
  EXPECT_EQ(e.GetSpecialValue("SAMPLEPATH"), "a.wav");
  EXPECT_EQ(e.GetSpecialValue("neweditor"), " true ");  // as stored, not trimmed
  EXPECT_EQ(e.GetSpecialValue("COLORWELLE1"), "");
  EXPECT_EQ(Make().GetSpecialValue("SAMPLEPATH"), "");
  ProbeElement& again = Make({{"SAMPLEPATH", "a.wav"}});
  again.UnloadAll();
  EXPECT_EQ(again.GetSpecialValue("SAMPLEPATH"), "");
  EXPECT_EQ(again.SpecialCount(), 0);
}

TEST_F(HostedFrame, TheHitTestIsStrictOnAllFourSides) {
  ProbeElement& e = Make();
  struct Case {
    int32_t x, y;
    bool inside;
  };
  for (const Case& c :
       {Case{10, 15, false}, Case{30, 15, false}, Case{11, 15, true}, Case{29, 15, true},
        Case{15, 10, false}, Case{15, 30, false}, Case{15, 11, true}, Case{15, 29, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(e.HitTest(c.x, c.y), c.inside);
  }
  // An element one pixel (or none) wide or high is never hit.
  for (int32_t size : {0, 1}) {
    e.BWidth = size;
    e.BHeight = 20;
    for (int32_t x = 8; x <= 12; ++x) EXPECT_FALSE(e.HitTest(x, 15));
    e.BWidth = 20;
    e.BHeight = size;
    for (int32_t y = 8; y <= 12; ++y) EXPECT_FALSE(e.HitTest(15, y));
  }
}

TEST_F(HostedFrame, DropsOnTheFormReachTheSinkOnlyWhileDropsAreActive) {
  ProbeElement& e = Make();
  platform::win::DataObject data;
  data.files = {"/tmp/drop.wav"};
  const auto drop = [&] { e.Form()->Form_OLEDragDrop(std::any(data), 1, 1, 0, 3.0f, 4.0f); };
  drop();
  EXPECT_TRUE(sink.calls.empty());
  e.ActivateDragDrop(true);
  drop();
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0], "Universalereignis OLEDragDrop ? i1 h1 h0 f3 f4");
  e.ActivateDragDrop(false);
  drop();
  EXPECT_EQ(sink.calls.size(), 1u);
  // Any other word does nothing and answers nothing.
  e.ActivateDragDrop(true);
  EXPECT_FALSE(e.UniversalObjectBefehl("OLEDragOver", {}).has_value());
  EXPECT_FALSE(e.UniversalObjectBefehl("oledragdrop", {}).has_value());
  EXPECT_EQ(sink.calls.size(), 2u);
}

TEST_F(HostedFrame, TheTogglePushMovesBetweenPassiveAndActiveWithoutACommand) {
  ProbeElement& e = Make();
  struct Case {
    int32_t from, to;
  };
  for (const Case& c : {Case{0, 2}, Case{2, 0}, Case{1, 2}, Case{3, 0}, Case{4, 4}, Case{7, 7}}) {
    e.state = c.from;
    const int32_t paints = e.paints;
    e.PushMe(true);
    EXPECT_EQ(e.state, c.to) << c.from;
    EXPECT_EQ(e.paints, paints + 1);
  }
  e.state = 0;
  e.PushMe(true);
  e.PushMe(true);
  EXPECT_EQ(e.state, 0);
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(HostedFrame, TheSendPushSendsTheCommandOnlyWhenAsked) {
  ProbeElement& e = Make();
  e.SendPush(false);
  EXPECT_TRUE(engine.calls.empty());
  e.SendPush(true);
  EXPECT_EQ(engine.calls, (Log{"SendBefehl Probe=go FX_PROBE#12 []"}));
}

TEST_F(HostedFrame, PicturesAreMadeForNamedSlotsWithADescriptionAndGoAtUnload) {
  ProbeElement& e = Make();
  EXPECT_TRUE(e.PictureLoaded(PictureSlot::Passive));
  EXPECT_NE(e.Picture(PictureSlot::Passive), nullptr);
  // Named, but no such picture description: no picture, nothing reported.
  EXPECT_FALSE(e.PictureLoaded(PictureSlot::ResizePattern_P));
  EXPECT_EQ(e.Picture(PictureSlot::ResizePattern_P), nullptr);
  // A slot the class does not have is never made.
  EXPECT_EQ(e.Picture(PictureSlot::Active), nullptr);
  e.UnloadAll();
  EXPECT_FALSE(e.PictureLoaded(PictureSlot::Passive));
  EXPECT_EQ(e.Picture(PictureSlot::Passive), nullptr);
  EXPECT_EQ(e.Form(), nullptr);
}

TEST_F(HostedFrame, MenusComeFromTheMenuSpecialsThroughTheEngine) {
  struct Case {
    HostedElement::Menus kinds;
    Specials specials;
    std::vector<bool> made;  // menus 1 to 3
    Log calls;
  };
  using M = HostedElement::Menus;
  for (const Case& c : {
           Case{M::None, {{"CONTEXTMENU", "FX_MENU"}}, {false, false, false}, {}},
           Case{M::One,
                {{"contextmenu", "FX_MENU"}, {"CONTEXTMENU2", "FX_MENU"}},
                {true, false, false},
                {"Menu FX_MENU made for FX_PROBE"}},
           Case{M::Three,
                {{"CONTEXTMENU1", "FX_MENU"}, {"CONTEXTMENU3", "FX_MENU"}},
                {true, false, true},
                {"Menu FX_MENU made for FX_PROBE", "Menu FX_MENU made for FX_PROBE"}},
           // A name without a description: the menu is there, with no entries.
           Case{M::One, {{"CONTEXTMENU", "NO_MENU"}}, {true, false, false}, {}},
       }) {
    SCOPED_TRACE(c.specials.front().first);
    engine.calls.clear();
    RQTransferbutton d;
    d.buttonname = "FX_PROBE";
    for (const auto& [name, value] : c.specials) d.AddSpecial(name, value);
    ProbeElement e(c.kinds);
    e.CreateElement(d, &pictures, &records, &bridge, 1);
    for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(e.HasMenu(n), c.made[size_t(n - 1)]) << n;
    EXPECT_EQ(engine.calls, c.calls);
    engine.calls.clear();
    e.UnloadAll();
    EXPECT_FALSE(e.HasMenu(1));
  }
}

TEST_F(HostedFrame, KeysOnTheFormReachTheBridgeUnchanged) {
  ProbeElement& e = Make();
  platform::win::Message down{platform::win::msg::KeyDown, 0x1B};
  down.shift = 2;
  e.Form()->window()->send(down);
  platform::win::Message up{platform::win::msg::KeyUp, 0x41};
  e.Form()->window()->send(up);
  EXPECT_EQ(engine.calls, (Log{"KeyDown 27 2", "KeyUp 65 0"}));
  // After the release the form passes nothing on.
  HostForm* form = e.Form();
  form->UnloadAll();
  form->window()->send(down);
  EXPECT_EQ(engine.calls.size(), 2u);
}

TEST_F(HostedFrame, APaintLaysTheFormIntoTheSceneWindowAtTheElementRectangle) {
  ProbeElement& e = Make();
  HostForm& form = *e.Form();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.window()->parent(), 0);
  // Without a canvas the form stays top-level.
  e.Paint();
  EXPECT_EQ(form.window()->parent(), 0);

  platform::gfx::Surface scene(200, 100);
  platform::win::Window sceneWindow(scene);  // as the engine's scene windows have
  e.SetLeinwand(&scene);
  for (int32_t left : {10, 40}) {
    e.BLeft = left;
    e.Paint();
    EXPECT_EQ(form.window()->parent(), scene.handle());
    const platform::gfx::Rect r = form.window()->geometry();
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.width(), 20);
    EXPECT_EQ(r.height(), 20);
    EXPECT_EQ(form.Style(), 0x46000000u | WindowStyle::Visible);
  }
  // The style alone takes the visible bit away.
  form.SetStyle(kHostedStyle);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Style(), 0x46000000u);
  e.UnloadAll();
}

}  // namespace
}  // namespace korvan::test
