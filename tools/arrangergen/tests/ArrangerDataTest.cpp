// The arranger data generator and its checker: the fit to the skin's track
// window, the bitmap files, the checker's findings on broken copies of a
// generated file, and every generated file passing the checker.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "arrangergen/ArrangerData.h"
#include "arrangergen/ArrangerLint.h"
#include "arrangergen/Writer.h"
#include "gltoolkit/resources/BitmapImage.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextConfig.h"
#include "skingen/SkinDescription.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan::arrangergen {
namespace {

const std::string kModules = KORVAN_MODULES_DIR;

std::string Generated(const std::string& name) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  return kModules + "/" + n;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(ArrangerData, FitsTheSkinsTrackWindow) {
  skingen::SkinSpec skin;
  skingen::SceneSpec main;
  main.name = "MAIN";
  main.window = {0, 0, 1280, 960};
  skin.scenes.push_back(main);
  bool found = true;
  TrackWindow w = FindTrackWindow(skin, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(w.width, 1248);
  EXPECT_EQ(w.height, 672);

  skingen::ElementSpec track;
  track.name = "MA_TRACKWINDOW";
  track.position = {20, 100, 1000, 600};
  track.specials = {{"MIXERLEFT", "500"}, {"MIXERWIDTH", "520"}};
  skin.scenes[0].elements.push_back(track);
  w = FindTrackWindow(skin, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(w.left, 20);
  EXPECT_EQ(w.width, 1000);
  EXPECT_EQ(w.mixerWidth, 520);

  // Scaled per tier as the skin scales: 1000 pixels are 500 at 640, 1250 at
  // 1600; the world (beats per pixel) stays.
  const TierData a = DescribeTier(skindb::kSkinTiers[0], w);
  const TierData k = DescribeTier(skindb::kSkinTiers[5], w);
  EXPECT_EQ(a.letter, 'a');
  EXPECT_EQ(k.letter, 'k');
  const auto sceneWidth = [](const TierData& d) {
    for (const auto& [name, s] : d.arranger.Sections())
      if (name == "Scenes")
        for (const auto& [scene, keys] : s.Sections())
          if (scene == "Main") return keys.Keys().front().second;
    return std::string();
  };
  EXPECT_EQ(sceneWidth(a), "500");
  EXPECT_EQ(sceneWidth(k), "1250");

  // The default skin names its track window.
  FindTrackWindow(skingen::DefaultSkin(), found);
  EXPECT_TRUE(found);
}

// World rect of a subsection as the module reads it.
plivor::CGLRect RectOf(plivor::CTextConfig* section) {
  plivor::CGLRect r;
  plivor::ReadConfigRect(r.x0, r.y0, r.x1, r.y1, section);
  return r;
}

// The first bar lies right of what covers the scene's left edge: the track
// labels, and in the mixer scene the mixer panel left of them; the archive
// view shows no labels.
TEST(ArrangerData, EveryScenesFirstBarStartsBesideTheTrackLabels) {
  for (const skindb::SkinTier& tier : skindb::kSkinTiers) {
    const char letter = tier.grafikstring[6];
    for (const bool archive : {false, true}) {
      const std::string name = archive ? ArchiveFileName(letter) : ArrangerFileName(letter);
      plivor::CTextConfig file;
      plivor::PushBasePath();
      ASSERT_TRUE(file.Load(Generated(name))) << name;
      plivor::PopBasePath();
      plivor::CTextConfig* labels = file.GetSection("TrackDescr");
      const float labelWidth =
          labels->GetBool("ShowTrackNumbers") ? RectOf(labels->GetSection("BackPos")).Width() : 0;
      EXPECT_EQ(labelWidth > 0, !archive) << name;
      const float mixerWidth = RectOf(file.GetSection("Mixer")->GetSection("Back")).Width();
      plivor::CTextConfig* scenes = file.GetSection("Scenes");
      ASSERT_GT(scenes->GetSectionCount(), 0) << name;
      for (int32_t i = 0; i < scenes->GetSectionCount(); ++i) {
        plivor::CTextConfig* scene = scenes->SectionAt(i);
        const std::string sceneName = scenes->CurrentSectionName();
        const float covered = labelWidth + (sceneName == "Mixer" ? mixerWidth : 0.0f);
        const float left = RectOf(scene->GetSection("SpaceBesidesMix")).x0;
        EXPECT_GT(left, covered) << name << " " << sceneName;
        EXPECT_LT(left, covered + 1.0f) << name << " " << sceneName;
      }
    }
  }
}

TEST(ArrangerData, ConfigTextAndBitmapFiles) {
  ConfigSection s;
  s.Key("Text", std::string("two words")).Key("Half", 0.5).Hex("Colour", 0xFF8000);
  s.Section(Listed(1, "Next")).Bool("On", true);
  EXPECT_EQ(s.Text(),
            "Text = \"two words\"\r\nHalf = 0.5\r\nColour = 0xFF8000\r\n"
            "#begin_ 01_Next\r\n  On = true\r\n#end\r\n");

  QImage image(2, 2, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(10, 20, 30));  // top left
  image.setPixel(1, 0, qRgb(40, 50, 60));
  image.setPixel(0, 1, qRgb(70, 80, 90));  // bottom left
  image.setPixel(1, 1, qRgb(1, 2, 3));
  const std::string bytes = BitmapFileBytes(image);
  ASSERT_EQ(bytes.size(), 54u + 2 * 8);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // The bottom row first, blue, green, red.
  EXPECT_EQ(static_cast<uint8_t>(bytes[54]), 90);
  EXPECT_EQ(static_cast<uint8_t>(bytes[56]), 70);
  EXPECT_EQ(static_cast<uint8_t>(bytes[62]), 30);

  // The toolkit reads it back.
  testsupport::TempDir dir("bitmap");
  testsupport::WriteFile(dir / "p.bmp", bytes);
  plivor::CFileStream stream;
  plivor::PushBasePath();
  ASSERT_TRUE(stream.Open(dir / "p.bmp", plivor::CFileStream::kRead, true));
  plivor::PopBasePath();
  plivor::CBitmapImage read;
  EXPECT_TRUE(read.Read(stream, nullptr));
  EXPECT_EQ(read.GetWidth(), 2);
}

TEST(ArrangerLint, FindsWhatIsWrong) {
  const std::string good = testsupport::ReadFile(Generated(ArrangerFileName('i')));
  ASSERT_FALSE(good.empty());
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    const char* problem;
  } cases[] = {
      {"a missing root key", replaced("Camera_Friction = 0.75\r\n", ""),
       "key Camera_Friction is missing"},
      {"a missing section", replaced("#begin_ QuickTipps", "#begin_ QuickTips"),
       "section QuickTipps is missing"},
      {"a missing key of a section", replaced("  TimeBar = ", "  TimeBars = "),
       "section QuickTipps: key TimeBar is missing"},
      {"a line ending in LF", replaced("Camera_Friction = 0.75\r\n", "Camera_Friction = 0.75\n"),
       "ends without CR LF"},
      {"a last line without line end", good.substr(0, good.size() - 2), "has no line end"},
      {"a palette entry out of order", replaced("01_Brick", "Brick"),
       "list entry Brick is not named"},
      {"a track order out of order", replaced("#begin_ 01_Generators", "#begin_ 02_Generators"),
       "list entry 02_Generators is not named 01_"},
      {"a picture that is not there", replaced("grid.bmp", "grid2.bmp"), "no file"},
      {"a font outside the folder", replaced("Mix_Track_Font = font_", "Mix_Track_Font = ../font_"),
       "leaves the folder"},
      {"a flag spelled True",
       replaced("Screen_Marker_ShowLines = true", "Screen_Marker_ShowLines = True"),
       "Screen_Marker_ShowLines: the value True does not read"},
  };
  testsupport::TempDir dir("lint");
  for (const auto& c : cases) {
    testsupport::WriteFile(dir / "ArrangerConstants_x.txt", c.text);
    const std::vector<std::string> problems = LintFile(dir / "ArrangerConstants_x.txt", kModules);
    EXPECT_TRUE(Mentions(problems, c.problem))
        << c.what << ": " << testing::PrintToString(problems);
  }
  EXPECT_TRUE(Mentions(LintFile(dir / "none.txt", kModules), "cannot be read"));
}

TEST(ArrangerLint, IsSilentOnEveryGeneratedFile) {
  std::vector<std::string> files = {Generated(kTestFile)};
  for (const skindb::SkinTier& tier : skindb::kSkinTiers) {
    const char letter = tier.grafikstring[6];
    files.push_back(Generated(ArrangerFileName(letter)));
    files.push_back(Generated(ArchiveFileName(letter)));
  }
  for (const std::string& file : files) {
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(LintFile(file, kModules), std::vector<std::string>{}) << file;
  }
  EXPECT_TRUE(std::filesystem::is_directory(Generated(kRuntimeFolder)));
}

}  // namespace
}  // namespace korvan::arrangergen
