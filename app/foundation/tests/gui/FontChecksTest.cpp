// Font checks of the element bridge: the screen's font list, the measuring
// test, the forced font and the fallback font.
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQCalcForm.h"
#include "foundation/windows/FontChecks.h"

#include <gtest/gtest.h>

#include <map>

namespace korvan {
namespace {

// Fonts that "measure" as the table says; counts the measurements.
class MeasuredFonts : public ::testing::Test {
 protected:
  std::map<std::string, std::pair<int32_t, int32_t>> sizes = {
      {"Good", {30, 16}}, {"Good Sans", {30, 16}}, {"Flat", {30, 0}}, {"Wide", {101, 16}},
      {"Tall", {30, 51}}, {"Edge", {100, 50}},     {"Thin", {0, 16}},
  };
  int measured = 0;
  RQInterface bridge;

  void SetUp() override {
    SetFontMeasure([this](const std::string& text, int32_t& w, int32_t& h, const std::string& font,
                          int32_t size, bool bold, bool italic) {
      ++measured;
      EXPECT_EQ(text, "test");
      EXPECT_EQ(size, 10);
      EXPECT_FALSE(bold || italic);
      const auto it = sizes.find(font);
      w = it == sizes.end() ? 0 : it->second.first;
      h = it == sizes.end() ? 0 : it->second.second;
    });
    for (const auto& [name, size] : sizes) bridge.FontCollection->Add(name, name);
  }
  void TearDown() override { SetFontMeasure({}); }
};

TEST_F(MeasuredFonts, AFontIsMeasuredOnceAndRememberedEitherWay) {
  EXPECT_TRUE(bridge.CheckFont("Good"));
  EXPECT_TRUE(bridge.CheckFont("good"));
  EXPECT_EQ(measured, 1);
  EXPECT_EQ(bridge.checkedFontString, "$%$Good");
  EXPECT_FALSE(bridge.CheckFont("Flat"));
  EXPECT_FALSE(bridge.CheckFont("Flat"));
  EXPECT_EQ(measured, 2);
  EXPECT_EQ(bridge.checkedFontButNotWorking, "$%$Flat");
  // A name missing from the screen's list is refused without measuring.
  EXPECT_FALSE(bridge.CheckFont("Missing"));
  EXPECT_EQ(measured, 2);
  EXPECT_EQ(bridge.checkedFontButNotWorking, "$%$Flat$%$Missing");
}

TEST_F(MeasuredFonts, PlausibleSizesOnly) {
  const struct {
    const char* font;
    bool ok;
  } cases[] = {{"Thin", false}, {"Flat", false}, {"Wide", false}, {"Tall", false}, {"Edge", true}};
  for (const auto& c : cases) EXPECT_EQ(bridge.CheckFont(c.font), c.ok) << c.font;
}

TEST_F(MeasuredFonts, ANameThatBeginsAListedNameTakesItsVerdict) {
  ASSERT_TRUE(bridge.CheckFont("Good Sans"));
  const int before = measured;
  EXPECT_TRUE(bridge.CheckFont("Good"));  // "$%$Good" is found in "$%$Good Sans"
  EXPECT_EQ(measured, before);
}

TEST_F(MeasuredFonts, TheForcedFontReplacesEveryFont) {
  bridge.NotSchrift = "Fallback";
  bridge.SetDefaultFont("Flat");  // fails: nothing forced, fallback kept
  EXPECT_EQ(bridge.DefaultFont, "");
  EXPECT_EQ(bridge.NotSchrift, "Fallback");

  bridge.SetDefaultFont("Good");
  EXPECT_EQ(bridge.DefaultFont, "Good");
  EXPECT_EQ(bridge.NotSchrift, "Good");
  EXPECT_FALSE(bridge.CheckFont("Good"));  // every caller ends on the fallback, the forced font
  EXPECT_FALSE(bridge.CheckFont("Edge"));

  // A second call, whatever the name, fails its own check and clears the forced font.
  bridge.SetDefaultFont("Good");
  EXPECT_EQ(bridge.DefaultFont, "");
  EXPECT_EQ(bridge.NotSchrift, "Good");
}

TEST(ScreenFonts, TheScreensFontsAreListedOnceAndTheFallbackFontDraws) {
  RQInterface bridge;
  bridge.FillFontCollection();
  const int32_t count = bridge.FontCollection->Count();
  ASSERT_GT(count, 0);
  EXPECT_NE(bridge.FontCollection->Find("dejavu sans"), nullptr);
  bridge.FillFontCollection();  // a second pass adds no name twice
  EXPECT_EQ(bridge.FontCollection->Count(), count);

  ChooseFallbackFont(bridge);
  const bool arial = bridge.FontCollection->Find("Arial") != nullptr;
  EXPECT_EQ(bridge.NotSchrift, arial ? "Arial" : kBundledFallbackFont);
  EXPECT_TRUE(bridge.CheckFont(bridge.NotSchrift));

  // The measuring form: "test" at 10 points lies within the limits.
  RQCalcForm form;
  int32_t w = 0, h = 0;
  form.CalcSize("test", w, h, kBundledFallbackFont, 10, false, false);
  EXPECT_GT(w, 10);
  EXPECT_LE(w, 100);
  EXPECT_GT(h, 8);
  EXPECT_LE(h, 50);
  int32_t wBold = 0;
  form.CalcSize("test", wBold, h, kBundledFallbackFont, 10, true, false);
  EXPECT_GT(wBold, w);
  int32_t h2 = 0;
  form.CalcSize("one\ntwo", w, h2, kBundledFallbackFont, 10, false, false);
  EXPECT_GE(h2, 2 * h - 2);
}

}  // namespace
}  // namespace korvan
