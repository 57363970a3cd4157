// The preset-string and curve codec both effect screens share: fixed fields,
// the type digit, numbers that are none, half-even curves, the repeat rule
// and the built-in curves of the FX studio's 21 bands.
#include "screens/mixer/EffectPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace korvan::effectpresets::test {
namespace {

TEST(EffectPresetCodec, StringsHoldFourDigitFieldsAndTheTypeAtSixteen) {
  const int32_t echoType = 2;
  const std::string echo = FormatPreset({500, 300, 800}, &echoType);
  EXPECT_EQ(echo, "0500 0300 0800 2");
  EXPECT_EQ(PresetField(echo, 0), 500.0);
  EXPECT_EQ(PresetField(echo, 1), 300.0);
  EXPECT_EQ(PresetField(echo, 2), 800.0);
  EXPECT_EQ(PresetType(echo), 2);
  EXPECT_EQ(FormatPreset({0, 0, 0, 0}, nullptr), "0000 0000 0000 0000");
  EXPECT_EQ(FormatPreset({120, 900}, nullptr), "0120 0900");

  // Five digits shift the fields behind: the reader misplaces them.
  const std::string shifted = FormatPreset({10000, 300, 800}, &echoType);
  EXPECT_EQ(shifted, "10000 0300 0800 2");
  EXPECT_EQ(PresetField(shifted, 0), 1000.0);
  EXPECT_EQ(PresetField(shifted, 1), 30.0);  // " 030"
  EXPECT_EQ(PresetType(shifted), std::nullopt);

  // Past the end, no number, and numbers that are none.
  EXPECT_FALSE(PresetField("0500", 1));
  EXPECT_FALSE(PresetField("ab00 0300", 0));
  EXPECT_FALSE(PresetType("0500 0300 0800 x"));
  for (const char* none : {"nan", "1e400", "-1e999", "", "12a", "inf"}) {
    EXPECT_FALSE(Number(none)) << none;
  }
  EXPECT_EQ(Number(" 42.5 "), 42.5);
  EXPECT_EQ(Number("+3"), 3.0);
  EXPECT_EQ(Number("-0.5"), -0.5);
  EXPECT_EQ(FourDigits(-7), "-0007");
  EXPECT_EQ(FourDigits(INT32_MIN), "-2147483648");
}

TEST(EffectPresetCodec, CurvesRoundHalvesToEvenAndEndInTheSeparator) {
  std::vector<EQBand> bands(4);
  bands[1].value = 499.5;
  bands[2].value = 498.5;
  bands[3].value = 1000.0;
  EXPECT_EQ(MakeCurve(bands), "500$%$498$%$1000$%$");
  EXPECT_EQ(MakeCurve({}), "");
  EXPECT_EQ(FlatCurve(2), "500$%$500$%$");
}

// A studio equaliser of 21 bands without sliders, recording what reaches
// the engine.
struct StudioEQ {
  std::vector<EQBand> bands = std::vector<EQBand>(22);
  std::array<std::string, kEQPresets> presets{};
  std::vector<std::pair<int32_t, double>> sent;
  EQCurves Curves() {
    return {&bands, &presets, 21, &kStudioCurves,
            [this](int32_t band, double value) { sent.emplace_back(band, value / 1000.0); }};
  }
};

TEST(EffectPresetCodec, AnEmptyStudioPresetBecomesItsBuiltInCurve) {
  StudioEQ eq;
  ReadEQString(eq.Curves(), 1);  // lo pass
  EXPECT_EQ(eq.presets[1], kStudioCurves[1]);
  ASSERT_EQ(eq.sent.size(), 21u);
  EXPECT_EQ(eq.sent[16], (std::pair<int32_t, double>{17, 0.4}));
  EXPECT_EQ(eq.sent[19], (std::pair<int32_t, double>{20, 0.0}));
  EXPECT_EQ(eq.sent[20], (std::pair<int32_t, double>{21, 0.0}));
  EXPECT_EQ(eq.bands[18].value, 250.0);

  // Each built-in curve has a value for every band; user entries are flat.
  for (int32_t entry = 0; entry < kEQPresets; ++entry) {
    StudioEQ fresh;
    ClearEQ(fresh.Curves(), entry);
    EXPECT_EQ(fresh.sent.size(), 21u) << entry;
    EXPECT_EQ(fresh.Curves().presets->at(size_t(entry)).empty(), false);
  }
  StudioEQ user;
  ClearEQ(user.Curves(), 5);
  EXPECT_EQ(user.presets[5], FlatCurve(21));

  // A short curve repeats its last value; past the presets nothing happens.
  StudioEQ shortCurve;
  shortCurve.presets[3] = "100$%$200$%$";
  ReadEQString(shortCurve.Curves(), 3);
  EXPECT_EQ(shortCurve.bands[21].value, 200.0);
  StudioEQ outside;
  ClearEQ(outside.Curves(), 8);
  ReadEQString(outside.Curves(), -1);
  EXPECT_EQ(WriteEQString(outside.Curves(), 8), "");
  EXPECT_TRUE(outside.sent.empty());
}

TEST(EffectPresetCodec, CurveValuesOffTheSliderScaleAreHeldToItsEnds) {
  struct Case {
    const char* text;
    double band;  // what the band, its slider and the engine then hold
  };
  const Case cases[] = {
      {"3e9", 1000.0}, {"1000.5", 1000.0}, {"-0.25", 0.0},  {"-2147483648", 0.0}, {"1000", 1000.0},
      {"0", 0.0},      {"498.5", 498.5},   {"none", 500.0},  // no number: the band keeps its value
  };
  for (const Case& c : cases) {
    StudioEQ eq;
    for (EQBand& band : eq.bands) band.value = 500.0;
    eq.presets[3] = std::string(c.text) + kCurveSeparator;
    ReadEQString(eq.Curves(), 3);
    ASSERT_EQ(eq.sent.size(), 21u) << c.text;
    EXPECT_EQ(eq.bands[1].value, c.band) << c.text;
    EXPECT_EQ(eq.sent[0].second, c.band / 1000.0) << c.text;
    // What is saved back reads again to the same bands.
    const std::string saved = WriteEQString(eq.Curves(), 3);
    const std::vector<EQBand> before = eq.bands;
    ReadEQString(eq.Curves(), 3);
    EXPECT_EQ(WriteEQString(eq.Curves(), 3), saved) << c.text;
    EXPECT_EQ(eq.bands[21].value, std::nearbyint(before[21].value)) << c.text;
  }
  EXPECT_EQ(EngineShare(-3.0), 0.0);
  EXPECT_EQ(EngineShare(250.0), 0.25);
  EXPECT_EQ(EngineShare(1e12), 1.0);
}

TEST(EffectPresetCodec, SlotsExistOnlyOnceTheTableIsMade) {
  UniMatrix::effectPresetStrings.clear();
  EXPECT_EQ(PresetSlot(1), nullptr);
  UniMatrix::effectPresetStrings.assign(kPresetSlots, "");
  ASSERT_NE(PresetSlot(50), nullptr);
  EXPECT_EQ(PresetSlot(51), nullptr);
  EXPECT_EQ(PresetSlot(-1), nullptr);
  // Echo entry 12 is user preset 3.
  EXPECT_EQ(PresetSlot(12 + kEchoSlots), &UniMatrix::effectPresetStrings[13]);
  UniMatrix::effectPresetStrings.clear();
}

}  // namespace
}  // namespace korvan::effectpresets::test
