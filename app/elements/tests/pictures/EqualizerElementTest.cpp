// The equalizer element with the real equalizer control: start values from
// the persisted band text or the specials, the band text's reading, values
// read back from the control, a move of the hand persisted before
// "EQ_CHANGED" goes up, and the element's state and hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LookupEngine.h"
#include "component/Component.h"
#include "elements/pictures/RQEQ.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "window/Message.h"
#include "window/events/Synthetic.h"

namespace korvan {
namespace {

namespace pc = platform::component;
using Specials = std::vector<std::pair<std::string, std::string>>;
using Bands = std::array<int32_t, zVEQ::kBands>;

// Notes the persisted band text at the moment each command arrives.
class EqualizerEngine : public test::LookupEngine {
 public:
  // Set by the fixture's constructor before any element exists; SendBefehl reads through it, so a
  // command arriving without it would crash.
  RQPersistanceMaster2* persistence = nullptr;
  std::vector<std::string> sent;
  // Records each command as "befehl=value name with <text>", where the text is what persistence
  // holds for the element's name under scope "Mix" at the moment of the call. This lets a test
  // prove that the value was stored before the command was sent.
  void SendBefehl(const std::string& befehl, const std::string& value, const std::string& name,
                  int32_t index, const std::string& scroller) override {
    sent.push_back(befehl + "=" + value + " " + name + " with " +
                   persistence->GetPersistantValue(name, RQPersistanceMaster2::CPersistenz("Mix")));
  }
};

class EqualizerElement : public ::testing::Test {
 protected:
  EqualizerElement() {
    bridge.SetAppMaster(&engine);
    engine.persistence = &persistence;
  }
  // Builds a 200 x 108 equalizer at (10, 20) in radio group "Effects", persisted under the given
  // scope. The start values are read from whatever Store left in "Mix".
  RQEQ& Make(const Specials& specials, const std::string& scope = "Mix") {
    RQTransferbutton d;
    d.Buttonsubtyp = "EQUALIZER";
    d.buttonname = "FX_EQUALIZER";
    d.FunctionName = "Equalizer";
    d.RadioGroup = "Effects";
    d.Persistent = scope;
    d.left = 10, d.top = 20, d.width = 200, d.height = 108;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    // The previous element is unloaded before the pointer is replaced, so each call leaves exactly
    // one live element.
    if (eq) eq->UnloadAll();
    eq = std::make_unique<RQEQ>();
    eq->CreateElement(d, nullptr, &persistence, nullptr, &bridge);
    return *eq;
  }
  // std::stoi throws on non-numeric text, so every GetEQBandValue answer must be a plain integer
  // for this to return.
  Bands Read() {
    Bands bands{};
    for (int32_t i = 0; i < zVEQ::kBands; ++i) bands[size_t(i)] = std::stoi(eq->GetEQBandValue(i));
    return bands;
  }
  // Writes the band text where Make looks for start values: scope "Mix", key "FX_EQUALIZER".
  void Store(const std::string& text) {
    persistence.SetPersistantValue(RQPersistanceMaster2::CPersistenz("Mix"), "FX_EQUALIZER", text);
  }

  EqualizerEngine engine;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  std::unique_ptr<RQEQ> eq;
};

TEST_F(EqualizerElement, TheControlIsBoundByName) {
  Make({});
  ASSERT_NE(eq->Form()->Control(), nullptr) << "the control's library was not found";
}

TEST_F(EqualizerElement, StartValuesComeFromTheStoredTextElseTheSpecials) {
  // Special names match in any case ("VALUE3" fills band 3). "value9" with "x" leaves band 9 at 0.
  const Specials values = {{"value0", "100"}, {"VALUE3", "300"}, {"value9", "x"}};
  const struct {
    const char* stored;
    Specials specials;
    Bands bands;
  } cases[] = {
      {"", {}, {}},
      {"", values, {100, 0, 0, 300, 0, 0, 0, 0, 0, 0}},
      {"1$%$2$%$3$%$4$%$5$%$6$%$7$%$8$%$9$%$10", values, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  // The cases show the priority: no text and no specials gives all zeros; specials fill only when
  // the stored text is empty; a stored text overrides the specials entirely.
  for (const auto& c : cases) {
    Store(c.stored);
    Make(c.specials);
    EXPECT_EQ(Read(), c.bands) << c.stored;
  }
  // Without colour specials every colour is black.
  EXPECT_EQ(eq->Form()->Colours(), (std::array<int32_t, 4>{0, 0, 0, 0}));
  // "&H" marks hex. BACKCOLOR fills the first colour slot and LINECOLOR2 the fourth; unnamed slots
  // stay 0.
  Make({{"BACKCOLOR", "&H102030"}, {"LINECOLOR2", "&HFF"}});
  EXPECT_EQ(eq->Form()->Colours(), (std::array<int32_t, 4>{0x102030, 0, 0, 0xFF}));
}

TEST_F(EqualizerElement, BandTextsAreReadBandByBand) {
  Make({});
  const struct {
    const char* text;
    Bands bands;
  } cases[] = {
      // The command's own example.
      {"1000$%$1000$%$1000$%$1000$%$1000$%$750$%$500$%$250$%$0$%$0",
       {1000, 1000, 1000, 1000, 1000, 750, 500, 250, 0, 0}},
      {"5$%$6", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1$%$2$%$3$%$4$%$5$%$6$%$7$%$8$%$9$%$10$%$11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
      {"99999999999$%$12.5$%$13.5$%$abc", {0, 12, 14, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Bands are separated by "$%$". Missing bands read 0 and an eleventh is dropped. Out-of-range or
  // non-numeric text reads 0. Fractions round half to even: 12.5 becomes 12 and 13.5 becomes 14.
  for (const auto& c : cases) {
    eq->SetEQValues(c.text);
    EXPECT_EQ(Read(), c.bands) << c.text;
  }
  // An empty text sends the values again and changes none.
  eq->SetEQValues("");
  // The empty text changed nothing, so the last case's values still stand.
  EXPECT_EQ(Read(), cases[3].bands);
  // Band numbers beyond 16 bits read 0.
  eq->SetEQValues("7$%$7$%$7$%$7$%$7$%$7$%$7$%$7$%$7$%$7");
  // Out-of-range band indexes in either direction answer "0" rather than failing.
  EXPECT_EQ(eq->GetEQBandValue(70000), "0");
  EXPECT_EQ(eq->GetEQBandValue(-70000), "0");
}

TEST_F(EqualizerElement, ControlValuesReadBackRoundedHalfToEven) {
  Make({});
  pc::IDispatch* control = eq->Form()->Control();
  ASSERT_NE(control, nullptr);
  // The control stores fractions; reading scales by 1000 and rounds half to even. For example,
  // 0.0625 gives 62.5, which reads 62, while 0.1875 gives 187.5, which reads 188.
  for (const auto& [value, read] : {std::pair{0.0625f, 62}, {0.1875f, 188}, {1.0f, 1000}}) {
    std::vector<pc::Variant> arguments = {pc::Variant::I2(4), pc::Variant::R4(value)};
    // Dispatch id 1 takes the band as a 16-bit integer and the value as a 32-bit float.
    ASSERT_EQ(control->Invoke(1, arguments, nullptr), pc::kOk);
    EXPECT_EQ(eq->GetEQBandValue(4), std::to_string(read)) << value;
  }
}

TEST_F(EqualizerElement, AMoveOfTheHandIsStoredBeforeItIsReported) {
  Make({});
  ASSERT_NE(eq->Form()->ControlWindow(), 0);
  // Band 3 of 20-pixel bands, a quarter down the 100-pixel track.
  platform::win::sendMouse(eq->Form()->ControlWindow(), platform::win::msg::LButtonDown, 65, 29);
  ASSERT_EQ(engine.sent.size(), 1u);
  // The "with" part shows 750 already persisted when EQ_CHANGED reached the engine.
  EXPECT_EQ(engine.sent[0],
            "Equalizer=EQ_CHANGED FX_EQUALIZER with 0$%$0$%$0$%$750$%$0$%$0$%$0$%$0$%$0$%$0");
  EXPECT_EQ(eq->GetEQBandValue(3), "750");
  // Values set by the application report nothing.
  eq->SetEQValues("1$%$2");
  EXPECT_EQ(engine.sent.size(), 1u);
}

TEST_F(EqualizerElement, StatesAndHitTest) {
  Make({});
  const struct {
    int32_t x, y;
    bool hit;
  } points[] = {
      {11, 21, true}, {10, 50, false}, {50, 20, false}, {209, 127, true}, {210, 50, false}};
  // The edges are excluded: hits run from x 11 to 209 and y 21 to 127 for the box at (10, 20), 200
  // x 108.
  for (const auto& p : points) EXPECT_EQ(eq->MausDownCheck(p.x, p.y, 1, 0), p.hit) << p.x;
  const struct {
    int32_t state;
    int32_t after;
  } resets[] = {{2, 0}, {3, 3}, {1, 1}};
  for (const auto& r : resets) {
    eq->SetElementState(r.state);
    eq->ResetRadioGroup("EFFECTS");
    EXPECT_EQ(eq->BStatus, r.after) << r.state;
  }
  eq->SetElementState(0);
  // The push sets the state to 2 without sending any command.
  eq->PushMe(true);
  EXPECT_EQ(eq->BStatus, 2);
  EXPECT_TRUE(engine.sent.empty());  // a push sends nothing
}

}  // namespace
}  // namespace korvan
