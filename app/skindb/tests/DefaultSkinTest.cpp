// The default skin that the build generates into the program folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQTextMaster.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/tests/SkinTestSupport.h"

namespace korvan::skindb::test {
namespace {

// A copy of the generated skin: the ini, the text table, the descriptions and
// the pictures.
class DefaultSkin {
 public:
  DefaultSkin() {
    const std::filesystem::path program = EnvPath("KORVAN_PROGRAM_DIR");
    for (const char* file : {"Zorvo_AM.ini", "t_zorvo4"}) {
      std::filesystem::copy_file(program / file, m_dir / file);
    }
    for (const char* folder : {"skin", "db"}) {
      std::filesystem::copy(program / folder, m_dir / folder,
                            std::filesystem::copy_options::recursive);
    }
  }
  std::string Path() const { return m_dir.Folder(); }

 private:
  TempDir m_dir;
};

struct Bmp {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string bytes;
  // The colour at (x, y) as red + 256 * green + 65536 * blue, of a 24-bit
  // picture stored bottom-up.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const {
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t at =
        Le32(10) + row * static_cast<std::size_t>(height - 1 - y) + static_cast<std::size_t>(x) * 3;
    const auto b = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(2) | (b(1) << 8) | (b(0) << 16);
  }
  std::uint32_t Le32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  }
};

std::optional<Bmp> ReadBmp(const std::string& path) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes || bytes->size() < 54 || bytes->compare(0, 2, "BM") != 0) return std::nullopt;
  Bmp bmp;
  bmp.bytes = std::move(*bytes);
  bmp.width = static_cast<std::int32_t>(bmp.Le32(18));
  bmp.height = static_cast<std::int32_t>(bmp.Le32(22));
  return bmp;
}

bool IsBrush(const std::string& subtyp) {
  for (const char* word : {"RGBBrush", "Brush", "RGB"}) {
    if (EqualsText(subtyp, word)) return true;
  }
  return false;
}

// Every picture an element names, with the field that names it.
std::vector<std::pair<const char*, std::string>> PictureNames(const skindb::ElementRecord& e) {
  return {{"Active", e.Active},
          {"Invisible", e.Invisible},
          {"Passive", e.Passive},
          {"PassiveRollover", e.PassiveRollover},
          {"ActiveRollover", e.ActiveRollover},
          {"ClickMaskPath", e.ClickMaskPath},
          {"Cursor", e.Cursor},
          {"ResizePattern_P", e.ResizePattern_P},
          {"ResizePattern_A", e.ResizePattern_A},
          {"ResizePattern_PR", e.ResizePattern_PR},
          {"ResizePattern_AR", e.ResizePattern_AR},
          {"ResizePattern_SCROLLHEAD", e.ResizePattern_SCROLLHEAD},
          {"ResizePattern_SCROLLBG", e.ResizePattern_SCROLLBG},
          {"ScrollerCornerLT", e.ScrollerCornerLT},
          {"ScrollerCornerRB", e.ScrollerCornerRB},
          {"ScrollerBackground", e.ScrollerBackground},
          {"ScrollerHeadLT", e.ScrollerHeadLT},
          {"ScrollerHeadRB", e.ScrollerHeadRB},
          {"ScrollerHead", e.ScrollerHead}};
}

// A file dialog's title and type list are text keys; each extra control is
// eight fields cut at "%" whose last is a text key or "NONE" (a control with
// any other count is left out of the dialog).
void ExpectDialogSpecials(const skindb::ElementRecord& e, RQTextMaster& texts) {
  const auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  for (const skindb::NameValue& special : e.specials) {
    SCOPED_TRACE(special.name);
    const std::string name = upper(special.name);
    if (name == "TITEL" || name == "FILTER") {
      EXPECT_NE(texts.GetText(special.value), special.value) << "text key " << special.value;
      continue;
    }
    bool control = false;
    for (const char* kind : {"STATIC_", "BUTTON_", "EDIT_", "CHECKBOX_", "COMBOBOX_", "LISTBOX_"})
      control = control || name.find(kind) != std::string::npos;
    if (!control) continue;
    std::vector<std::string> fields(1);
    for (char c : special.value) {
      if (c == '%')
        fields.emplace_back();
      else
        fields.back() += c;
    }
    ASSERT_EQ(fields.size(), 8u) << special.value;
    if (upper(fields[7]) != "NONE") {
      EXPECT_NE(texts.GetText(fields[7]), fields[7]) << "text key " << fields[7];
    }
  }
}

TEST(DefaultSkin, EveryElementFindsItsPicturesAndTexts) {
  struct Case {
    std::int32_t width, height;
    const char* grafik;
  };
  for (const Case& c : {Case{1024, 768, "grafike\\"}, Case{1280, 1024, "grafiki\\"}}) {
    SCOPED_TRACE(c.width);
    DefaultSkin skin;
    RQDataBaseMaster db;
    ASSERT_NE(Start(db, skin.Path(), c.width, c.height).result, "dbError");
    ASSERT_EQ(db.GetGrafikstring(), c.grafik);
    RQTextMaster texts;
    ASSERT_GT(texts.ReadTexte(db.SkinFilePath(db.Application().TextPath)), 0);
    const std::string picFolder = db.SkinFilePath(db.GetPicPath());

    std::vector<std::string> scenes;
    for (std::int32_t s = 1; s <= db.GetSceneNumber(); ++s)
      scenes.push_back(db.Scenes()[static_cast<std::size_t>(s)].name);
    // The main scene and the dialog box first.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 2),
              (std::vector<std::string>{"MAIN", "DIALOGBOX"}));

    std::int32_t checked = 0;
    for (std::size_t i = 1; i < db.Elements().size(); ++i) {
      const skindb::ElementRecord& e = db.Elements()[i];
      SCOPED_TRACE(e.buttonname);
      ++checked;
      if (e.buttonname.rfind("MA_UNIDLG_", 0) == 0) ExpectDialogSpecials(e, texts);
      if (!e.QuickTip.empty()) {
        EXPECT_NE(texts.GetText(e.QuickTip), e.QuickTip) << "text key " << e.QuickTip;
      }
      for (const auto& [field, name] : PictureNames(e)) {
        if (name.empty()) continue;
        const std::int32_t* index = db.PictureIndex().Find(name);
        ASSERT_NE(index, nullptr) << field << " names the missing picture " << name;
        const skindb::PictureRecord& p = db.Pictures()[static_cast<std::size_t>(*index)];
        if (!p.text.empty()) {
          EXPECT_NE(texts.GetText(p.text), p.text) << "text key " << p.text;
        }
        if (IsBrush(p.SubTyp)) continue;
        const std::optional<Bmp> bmp = ReadBmp(RQToolBox2().AddPaths(picFolder, p.Path));
        ASSERT_TRUE(bmp) << p.Path;
        EXPECT_LE(p.left + p.width, bmp->width) << p.name;
        EXPECT_LE(p.top + p.height, bmp->height) << p.name;
      }
    }
    EXPECT_GE(checked, 8);
  }
}

// Every generated description (the application files of each tier and each
// scene) is well-formed XML: a strict reader finds no fault in it, such as
// an attribute given twice in one element.
TEST(DefaultSkin, EveryDescriptionIsWellFormedXml) {
  const std::filesystem::path folder =
      std::filesystem::path(EnvPath("KORVAN_PROGRAM_DIR")) / "skin" / "xml";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".xml") continue;
    ++files;
    const std::optional<std::string> bytes = ReadFileBytes(entry.path().string());
    ASSERT_TRUE(bytes) << entry.path();
    QXmlStreamReader xml(QByteArray::fromStdString(*bytes));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << entry.path().filename() << " line " << xml.lineNumber() << ": "
                                 << xml.errorString().toStdString();
  }
  EXPECT_GE(files, 20);
}

TEST(DefaultSkin, PicturesArePreScaledPerTier) {
  DefaultSkin skin;
  const std::string pics = skin.Path() + "db/pics/";
  // The transport sheet is four 96 by 48 pictures wide and two high at 1280.
  const std::optional<Bmp> full = ReadBmp(pics + "grafiki/transport.bmp");
  const std::optional<Bmp> small = ReadBmp(pics + "grafika/transport.bmp");
  ASSERT_TRUE(full && small);
  EXPECT_EQ(full->width, 384);
  EXPECT_EQ(full->height, 96);
  EXPECT_EQ(small->width, 192);
  EXPECT_EQ(small->height, 48);
  // The click mask takes clicks (black) inside and none (white) in its corner.
  const std::optional<Bmp> mask = ReadBmp(pics + "grafike/mask_transport.bmp");
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->Pixel(mask->width / 2, mask->height / 2), 0x000000u);
  EXPECT_EQ(mask->Pixel(0, 0), 0xFFFFFFu);
  // The active play button differs from the passive one at its glyph.
  EXPECT_NE(full->Pixel(48, 24), full->Pixel(96 + 48, 24));
  for (const char* tier : {"grafika", "grafikc", "grafike", "grafikg", "grafiki", "grafikk"}) {
    EXPECT_TRUE(ReadBmp(pics + tier + "/zorvo.bmp")) << tier;
  }
}

TEST(DefaultSkin, SecondStartReadsTheCaches) {
  DefaultSkin skin;
  RQDataBaseMaster first;
  Start(first, skin.Path(), 1280, 1024);
  RQDataBaseMaster second;
  Start(second, skin.Path(), 1280, 1024);
  EXPECT_FALSE(second.ParsedLastRead());
  EXPECT_EQ(second.XmlDocumentsLoaded(), 0);
  EXPECT_EQ(second.GetButtonNumber(), first.GetButtonNumber());
}

}  // namespace
}  // namespace korvan::skindb::test
