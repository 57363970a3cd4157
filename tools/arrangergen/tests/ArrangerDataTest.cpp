// The arranger data generator and its checker: the fit to the skin's track
// window, the bitmap files, the checker's findings on broken copies of a
// generated file, and every generated file passing the checker.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "arrangergen/ArrangerData.h"
#include "arrangergen/ArrangerLint.h"
#include "arrangergen/Writer.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/BitmapImage.h"
#include "gltoolkit/resources/FileStream.h"
#include "gltoolkit/resources/TextConfig.h"
#include "skingen/SkinDescription.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan::arrangergen {
namespace {

// The tests read the files the generator wrote into the module folder the build names; they do not
// write them here.
const std::string kModules = KORVAN_MODULES_DIR;

// Names use backslashes as in the data; they are joined with / under the module folder.
std::string Generated(const std::string& name) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  return kModules + "/" + n;
}

// Looks for a substring in any problem line, so each case needs to give only the telling part of
// the message.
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
  // found starts true so the test can see FindTrackWindow set it to false.
  bool found = true;
  TrackWindow w = FindTrackWindow(skin, found);
  EXPECT_FALSE(found);
  // With only a 1280 by 960 main scene and no track window, the fit falls back to 1248 by 672.
  EXPECT_EQ(w.width, 1248);
  EXPECT_EQ(w.height, 672);

  skingen::ElementSpec track;
  track.name = "MA_TRACKWINDOW";
  track.position = {20, 100, 1000, 600};
  // Specials arrive as text; MIXERWIDTH 520 must come back as the number 520.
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
  // Returns the first key of the Main scene under Scenes, which these checks compare with the
  // scaled width.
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

// The generated constants files of every tier, loaded (a file that does
// not load is a failure and left out).
struct ConstantsFile {
  std::string name;
  bool archive = false;
  std::unique_ptr<plivor::CTextConfig> file;
};
std::vector<ConstantsFile> ConstantsFiles() {
  std::vector<ConstantsFile> files;
  for (const skindb::SkinTier& tier : skindb::kSkinTiers) {
    // Character 6 of the tier's grafikstring is the letter that the file names use.
    const char letter = tier.grafikstring[6];
    for (const bool archive : {false, true}) {
      ConstantsFile f{archive ? ArchiveFileName(letter) : ArrangerFileName(letter), archive,
                      std::make_unique<plivor::CTextConfig>()};
      plivor::PushBasePath();
      const bool loaded = f.file->Load(Generated(f.name));
      plivor::PopBasePath();
      // A file that fails to load is reported but skipped, so the tests that walk these files go
      // on with the rest.
      if (loaded)
        files.push_back(std::move(f));
      else
        ADD_FAILURE() << "cannot load " << f.name;
    }
  }
  return files;
}

// The first bar lies right of what covers the scene's left edge: the track
// labels, and in the mixer scene the mixer panel left of them; the archive
// view shows no labels.
TEST(ArrangerData, EveryScenesFirstBarStartsBesideTheTrackLabels) {
  for (const ConstantsFile& generated : ConstantsFiles()) {
    const std::string& name = generated.name;
    const bool archive = generated.archive;
    plivor::CTextConfig& file = *generated.file;
    plivor::CTextConfig* labels = file.GetSection("TrackDescr");
    // Labels take width only when track numbers are shown; the archive view must show none and the
    // arranger must show some.
    const float labelWidth =
        labels->GetBool("ShowTrackNumbers") ? RectOf(labels->GetSection("BackPos")).Width() : 0;
    EXPECT_EQ(labelWidth > 0, !archive) << name;
    const float mixerWidth = RectOf(file.GetSection("Mixer")->GetSection("Back")).Width();
    plivor::CTextConfig* scenes = file.GetSection("Scenes");
    ASSERT_GT(scenes->GetSectionCount(), 0) << name;
    for (int32_t i = 0; i < scenes->GetSectionCount(); ++i) {
      plivor::CTextConfig* scene = scenes->SectionAt(i);
      const std::string sceneName = scenes->CurrentSectionName();
      // Only the scene named Mixer also has the mixer panel over its left edge, added to the label
      // width.
      const float covered = labelWidth + (sceneName == "Mixer" ? mixerWidth : 0.0f);
      const float left = RectOf(scene->GetSection("SpaceBesidesMix")).x0;
      // The first bar must start right of what covers the edge, but less than one unit past it:
      // beside the covering panels, not under them and not far from them.
      EXPECT_GT(left, covered) << name << " " << sceneName;
      EXPECT_LT(left, covered + 1.0f) << name << " " << sceneName;
    }
  }
}

// The sections of a constants file, and theirs, that name a font file.
void FontSections(plivor::CTextConfig* section, std::vector<plivor::CTextConfig*>& found) {
  // Recurses through every subsection, so font keys at any depth are collected.
  if (section->HasKey("FontFile")) found.push_back(section);
  for (int32_t i = 0; i < section->GetSectionCount(); ++i)
    FontSections(section->SectionAt(i), found);
}

TEST(ArrangerData, EveryFontShowsEachGlyphWholeOneRowAPixel) {
  // The toolkit's glyph quads show a glyph's first w - 1 columns and h - 1
  // rows: each generated glyph keeps its ink inside them, and the face's
  // height shows those rows one to a pixel at its tier.
  for (const ConstantsFile& generated : ConstantsFiles()) {
    const std::string& name = generated.name;
    plivor::CTextConfig& file = *generated.file;
    // A bar's length in pixels divided by 4 gives pixels per world unit, taking a bar as four
    // units.
    const float pixelsPerUnit = file.GetFloat("Mix_Track_BarLengthPixel") / 4;
    std::vector<plivor::CTextConfig*> sections;
    FontSections(&file, sections);
    // Every constants file must name fonts in at least three sections.
    ASSERT_GE(sections.size(), 3u) << name;
    for (plivor::CTextConfig* section : sections) {
      const std::string fontFile = section->GetString("FontFile");
      SCOPED_TRACE(name + " " + fontFile);
      const std::string bytes = testsupport::ReadFile(Generated(fontFile));
      const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
      const auto size = static_cast<int32_t>(bytes.size());
      plivor::CBitmapFont font(nullptr, 1);
      ASSERT_TRUE(font.Parse(data, size, 1024));
      const std::unique_ptr<plivor::CBitmapImage> image = font.PackImage(data, size);
      ASSERT_NE(image, nullptr);
      plivor::CGLFontFace face;
      const float height = section->GetFloat("Height");
      // The face is built with one unit across per glyph column and the section's Height upward,
      // so height is what sets the pixel rows.
      ASSERT_TRUE(face.Build(font, plivor::CVector3(1, 0, 0), plivor::CVector3(0, height, 0)));
      const float tw = static_cast<float>(font.GetTextureWidth());
      const float th = static_cast<float>(font.GetTextureHeight());
      // Height in pixels must equal the font's row count less one, the rows a glyph quad shows; a
      // font 13 rows high needs 12 pixels.
      EXPECT_NEAR(height * pixelsPerUnit, static_cast<float>(font.GetHeight() - 1), 1e-3f);
      int cut = 0;
      // Glyph 0 is skipped; glyph n is the one the face draws for character 32 + n.
      for (int32_t n = 1; n < font.GetGlyphCount(); ++n) {
        const plivor::CBitmapFont::Glyph& g = font.GetGlyphInfo(n);
        const plivor::TexQuad& q = face.GetGlyph(static_cast<char>(32 + n));
        // The quad's third corner holds its far texture edge; multiplied by the texture size, that
        // edge is in pixels.
        const float u1 = q.v[2].u * tw, v1 = q.v[2].v * th;
        // Every inked pixel in the glyph's cell, its width by the font height, counts as cut if
        // its centre lies past that edge.
        for (int32_t y = g.row; y < g.row + font.GetHeight(); ++y)
          for (int32_t x = g.column; x < g.column + g.width; ++x)
            if (*image->PixelAt(x, y) > 0 &&
                (static_cast<float>(x) + 0.5f > u1 || static_cast<float>(y) + 0.5f > v1))
              ++cut;
      }
      EXPECT_EQ(cut, 0);
    }
  }
}

TEST(ArrangerData, ConfigTextAndBitmapFiles) {
  ConfigSection s;
  // "two words" contains a blank and is quoted, 0.5 passes through Number, and the colour gets six
  // hex digits.
  s.Key("Text", std::string("two words")).Key("Half", 0.5).Hex("Colour", 0xFF8000);
  // Listed(1) names the subsection 01_Next; its key is indented two blanks and every line ends in
  // CR LF.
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
  // A 2 by 2 picture has rows of 6 bytes padded to 8, so the file holds 54 + 2 * 8 bytes.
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
  // The stream is opened between PushBasePath and PopBasePath, the same pairing used around
  // loading in ConstantsFiles.
  ASSERT_TRUE(stream.Open(dir / "p.bmp", plivor::CFileStream::kRead, true));
  plivor::PopBasePath();
  plivor::CBitmapImage read;
  EXPECT_TRUE(read.Read(stream, nullptr));
  EXPECT_EQ(read.GetWidth(), 2);
}

TEST(ArrangerLint, FindsWhatIsWrong) {
  // Tier i's generated arranger file is the good text that each case breaks in one place.
  const std::string good = testsupport::ReadFile(Generated(ArrangerFileName('i')));
  ASSERT_FALSE(good.empty());
  // Changes the first occurrence of from; if from is not found the test fails and the text stays
  // unchanged.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // Each case pairs a broken text with the part of the message the checker must print for it.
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
    // Every case reuses one file named ArrangerConstants_x.txt, so its name makes the checker
    // treat it as a document arranger file.
    testsupport::WriteFile(dir / "ArrangerConstants_x.txt", c.text);
    const std::vector<std::string> problems = LintFile(dir / "ArrangerConstants_x.txt", kModules);
    EXPECT_TRUE(Mentions(problems, c.problem))
        << c.what << ": " << testing::PrintToString(problems);
  }
  // A file that does not exist gives a "cannot be read" problem rather than an empty list.
  EXPECT_TRUE(Mentions(LintFile(dir / "none.txt", kModules), "cannot be read"));
}

TEST(ArrangerLint, IsSilentOnEveryGeneratedFile) {
  // The test file is checked as well as both constants files of each tier.
  std::vector<std::string> files = {Generated(kTestFile)};
  for (const skindb::SkinTier& tier : skindb::kSkinTiers) {
    const char letter = tier.grafikstring[6];
    files.push_back(Generated(ArrangerFileName(letter)));
    files.push_back(Generated(ArchiveFileName(letter)));
  }
  for (const std::string& file : files) {
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // A file passes only if the checker returns no problem lines at all.
    EXPECT_EQ(LintFile(file, kModules), std::vector<std::string>{}) << file;
  }
  // The runtime folder must exist even though it is not linted.
  EXPECT_TRUE(std::filesystem::is_directory(Generated(kRuntimeFolder)));
}

}  // namespace
}  // namespace korvan::arrangergen
