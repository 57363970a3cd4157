// The arranger constants file and the scene context's reading of it.
#include <gtest/gtest.h>

#include "ArrangerSupport.h"
#include "arranger/ArrangerResources.h"
#include "arranger/view/SceneContext.h"

namespace plivor {
namespace {

using test::BaseFolder;
using test::Lines;
using test::ReportRecorder;

TEST(ArrangerConstants, DefaultsWithoutAFile) {
  BaseFolder base;
  CArrangerResources constants;
  // With no file, Load returns false and every value keeps its default.
  EXPECT_FALSE(constants.Load("missing.txt", true));
  EXPECT_FLOAT_EQ(constants.m_barLengthPixel, 60);
  EXPECT_FLOAT_EQ(constants.m_scale, 1.0f / 15);
  EXPECT_NEAR(constants.m_trackHeight, 2.4667f, 1e-4);
  EXPECT_NEAR(constants.m_clipHeight, 1.4f, 1e-5);
  EXPECT_NEAR(constants.m_clipFontHeight, 1.05f, 1e-5);
  EXPECT_NEAR(constants.m_spaceLeft, 0.3333f, 1e-4);
  EXPECT_EQ(constants.m_ressourcesFolder, "ArrangerRessources\\");
  // Index 8 holds "kreuz_09": the key numbers count from 1, the array from 0.
  EXPECT_EQ(constants.m_crossesTextures[8], "kreuz_09.bmp");
  EXPECT_TRUE(constants.m_clipColours.empty());
}

TEST(ArrangerConstants, ReadsTheFileAndDerivesTheWorld) {
  BaseFolder base;
  // The quoted folder keeps its trailing backslash. Key c4 fills m_backgroundC[3], and Texture_03
  // fills index 2.
  const std::string file = base.Write(
      "constants.txt",
      Lines({"RessourcesFolder = \"Look\\Res\\\"", "Mix_Track_BarLengthPixel = 80",
             "Mix_Track_HeightPixel = 40", "Mix_Crosses_ColourRgb = 0x00FF00",
             "Screen_Marker_ShowLines = false", "Mix_Crosses_Texture_03 = plus.bmp",
             "Screen_BackGround_c4 = 7.5", "Screen_BackGround_Texture_BackPic = back.bmp",
             "#begin_ Mix_Track_Clip_Colours", "02_Last = 0x0000FF", "00_First = 0xFF0000",
             "01_Middle = 0x00FF00", "#end", "#end"}));
  CArrangerResources constants;
  ASSERT_TRUE(constants.Load(file, true));
  // 80 pixels a bar give a scale of 0.05, and 40 pixels of track height times 0.05 give 2.0.
  EXPECT_FLOAT_EQ(constants.m_scale, 0.05f);
  EXPECT_FLOAT_EQ(constants.m_trackHeight, 2.0f);
  EXPECT_EQ(constants.m_crossesColourRgb, 0x00FF00u);
  EXPECT_FALSE(constants.m_markerShowLines);
  EXPECT_EQ(constants.m_crossesTextures[2], "plus.bmp");
  EXPECT_FLOAT_EQ(constants.m_backgroundC[3], 7.5f);
  // The picture name is joined to the configured resources folder, just as ResourcePath joins
  // x.bmp.
  EXPECT_EQ(constants.m_backgroundBackPic, "Look\\Res\\back.bmp");
  EXPECT_EQ(constants.ResourcePath("x.bmp"), "Look\\Res\\x.bmp");
  // The palette in key order; keys missing from the file keep their default.
  EXPECT_EQ(constants.m_clipColours, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF}));
  // No colour or wave width is given in the file, so the defaults of white and 12 stay.
  EXPECT_EQ(constants.m_markerColour, 0xFFFFFFu);
  EXPECT_FLOAT_EQ(constants.m_playLineWaveWidth, 12);
  // The whole file stays readable as the root section.
  EXPECT_TRUE(constants.HasSection("Mix_Track_Clip_Colours"));
}

TEST(ArrangerConstants, ABarOfNoLengthIsReportedAndTheWorldStays) {
  BaseFolder base;
  // A bar length of 0 or below causes exactly one report. The scale stays at its default, and so
  // does the track height, even though 40 pixels were given.
  for (const char* length : {"0", "-5"}) {
    const std::string file =
        base.Write("bar.txt", Lines({(std::string("Mix_Track_BarLengthPixel = ") + length).c_str(),
                                     "Mix_Track_HeightPixel = 40", "#end"}));
    ReportRecorder reports;
    CArrangerResources constants;
    ASSERT_TRUE(constants.Load(file, true));
    EXPECT_EQ(reports.Reports().size(), 1u) << length;
    EXPECT_FLOAT_EQ(constants.m_scale, 1.0f / 15) << length;
    EXPECT_NEAR(constants.m_trackHeight, 2.4667f, 1e-4) << length;
  }
}

TEST(ArrangerConstants, NamesStayInsideTheModuleFolder) {
  BaseFolder base;
  const struct {
    const char* line;
    bool kept;
  } cases[] = {
      {"Screen_FadeOutTex = /etc/passwd", false},
      {"Screen_FadeOutTex = \"..\\..\\secret.bmp\"", false},
      {"Screen_FadeOutTex = C:\\fade.bmp", false},
      {"RessourcesFolder = ../", false},
      {"Mix_Track_Font = \"Fonts/../../x.fnt\"", false},
      {"Screen_FadeOutTex = Sub\\fade.bmp", true},
      {"RessourcesFolder = \"\"", true},
  };
  // A name that is absolute, carries a drive, or climbs out with ".." is reported and the default
  // is kept. A subfolder name and an empty folder are accepted without any report.
  for (const auto& c : cases) {
    ReportRecorder reports;
    const std::string file = base.Write("names.txt", Lines({c.line, "#end"}));
    CArrangerResources constants;
    ASSERT_TRUE(constants.Load(file, true));
    EXPECT_EQ(reports.Reports().empty(), c.kept) << c.line;
    if (!c.kept) {
      EXPECT_EQ(constants.m_fadeOutTex, "randverlauf.bmp") << c.line;
      EXPECT_EQ(constants.m_ressourcesFolder, "ArrangerRessources\\") << c.line;
      EXPECT_EQ(constants.m_trackFont, "stndard_10.fnt") << c.line;
    }
  }
}

TEST(SceneContext, ReadsTheClipLookFromTheRootSection) {
  BaseFolder base;
  const std::string file = base.Write(
      "context.txt",
      Lines({"Mix_Track_Clip_MidReactOnColour = True", "Mix_Track_Clip_LeftReactOnColour = true",
             "Mix_Track_Clip_RollOverGlowAlpha = 0.8", "#begin_ Mix_Track_Clip_PartMid",
             "TexPatternPerUnit = 2.5,1", "Colour = 0xFF000080", "x = 0", "y = 0.25", "w = 1",
             "h = 0.5", "#end", "#begin_ Mix_Track_Clip_PartLeft", "x = -0.5", "#end",
             "#begin_ QuickTipps", "AudioClip = \"Drag me\"", "#end", "#end"}));
  CArrangerResources constants;
  ASSERT_TRUE(constants.Load(file, true));
  CSceneContext context;
  context.m_constants = &constants;
  // Only the exact spelling "true" counts as true, so "True" leaves mid false. Values the file
  // leaves out, such as the glow time 0.15 and the text colour, keep their defaults.
  ASSERT_TRUE(context.Configure(&constants, nullptr));

  EXPECT_FALSE(context.m_midTakesColour);  // only "true" is true
  EXPECT_TRUE(context.m_leftTakesColour);
  EXPECT_FALSE(context.m_textTakesColour);
  EXPECT_FLOAT_EQ(context.m_rollOverGlowAlpha, 0.8f);
  EXPECT_FLOAT_EQ(context.m_glowTime, 0.15f);
  EXPECT_EQ(context.m_clipTextColour, (Float4{1, 1, 1, 0.75f}));
  // "2.5,1" is read as two floats. The left part gives no pattern, so it stays at 1, 1.
  EXPECT_EQ(context.m_partMid.m_texRepeat, (Float2{2.5f, 1}));
  EXPECT_EQ(context.m_partLeft.m_texRepeat, (Float2{1, 1}));
  // y 0.25 plus h 0.5 puts the rect's top edge y1 at 0.75. The colour's top byte 0xFF becomes red
  // 1.
  EXPECT_FLOAT_EQ(context.m_partMid.m_quad.m_rect.y1, 0.75f);
  EXPECT_FLOAT_EQ(context.m_partMid.m_quad.m_colour[0], 1);
  EXPECT_FLOAT_EQ(context.m_partLeft.m_quad.m_rect.x0, -0.5f);

  // Tips come from the QuickTipps section, and an unknown key gives an empty string.
  std::string tip;
  context.GetQuickTipText(tip, "AudioClip");
  EXPECT_EQ(tip, "Drag me");
  context.GetQuickTipText(tip, "BassClip");
  EXPECT_EQ(tip, "");
  // A new context is a document arranger until it is told it is not.
  EXPECT_TRUE(context.IsDocumentArranger());
  context.SetDocumentArranger(false);
  EXPECT_FALSE(context.IsDocumentArranger());
}

}  // namespace
}  // namespace plivor
