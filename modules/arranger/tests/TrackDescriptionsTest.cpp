// Track descriptions: label texts with running numbers, variants copied
// from their type and configured over, and the variant a track's state
// picks.
#include <gtest/gtest.h>

#include "ArrangerSupport.h"
#include "arranger/items/TrackDescriptions.h"
#include "gltoolkit/resources/TextConfig.h"
#include "interfaces/ZvGuids.h"

namespace plivor {
namespace {

using test::BaseFolder;
using test::Lines;

TEST(TrackDescription, LabelsNumberTracksWithinTheirType) {
  struct Case {
    bool show;
    int32_t digits, track, first;
    std::string label;
  };
  const Case cases[] = {
      {true, 2, 5, 3, "Drum 03"}, {false, 2, 5, 3, "Drum "},   {true, 0, 5, 3, "Drum 3"},
      {true, 1, 5, 3, "Drum 3"},  {true, 3, 0, 0, "Drum 001"},
  };
  for (const Case& c : cases) {
    CTrackDescription d;
    d.m_text = "Drum ";
    d.m_showNumber = c.show;
    d.m_digits = c.digits;
    EXPECT_EQ(d.MakeLabel(c.track, c.first), c.label);
  }
  // Whole strings, however long the text.
  CTrackDescription d;
  d.m_text = std::string(80, 'x');
  d.m_showNumber = true;
  EXPECT_EQ(d.MakeLabel(11, 0), std::string(80, 'x') + "12");
}

TEST(TrackDescriptions, VariantsCopyTheirTypeAndPickedByTrackState) {
  BaseFolder base;
  CTextConfig config;
  ASSERT_TRUE(config.Load(
      base.Write("column.txt",
                 Lines({"#begin_ Drum", "Text = \"Drum \"", "ShowNumber = true", "ShowDigits = 3",
                        "TextColour = 0xFF000080", "#begin_ TrackBack", "y0 = 0.25", "y1 = 0.75",
                        "#end", "#begin_ Mute", "TextColour = 0x00FF00FF", "#end", "#end",
                        "#begin_ Chord", "Text = \"Chord\"", "#end"}))));
  CTrackDescriptions descriptions;
  descriptions.AddAll(&config, nullptr);
  const CTrackDescription* drum = descriptions.Find(quillet::GUID_DrumTrack);
  ASSERT_NE(drum, nullptr);
  EXPECT_EQ(drum->MakeLabel(4, 2), "Drum 003");
  EXPECT_FLOAT_EQ(drum->m_back.m_quad.m_rect.y1, 0.75f);
  // No chord section among the column's types.
  EXPECT_EQ(descriptions.Find(quillet::GUID_ChordTrack), nullptr);

  const CTrackDescription* mute = descriptions.FindFor(quillet::GUID_DrumTrack, false, true);
  ASSERT_NE(mute, nullptr);
  EXPECT_EQ(mute->m_text, "Drum ");
  EXPECT_EQ(mute->m_digits, 2);  // digits are not copied
  EXPECT_EQ(mute->m_textColour, (Float4{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(mute->m_back.m_quad.m_rect.y0, 0.25f);
  EXPECT_EQ(descriptions.FindFor(quillet::GUID_DrumTrack, false, false), drum);
  // Soloed without a solo variant: no description.
  EXPECT_EQ(descriptions.FindFor(quillet::GUID_DrumTrack, true, false), nullptr);
  EXPECT_EQ(descriptions.FindFor(quillet::GUID_AudioTrack, false, false), nullptr);
}

}  // namespace
}  // namespace plivor
