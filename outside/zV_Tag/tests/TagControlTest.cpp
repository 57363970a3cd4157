// The tag control: letter positions as its hosts send them, undo and redo,
// the bounded tag file, and the exported bitmap drawn from letter files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Picture.h"
#include "zV_Tag/TagFile.h"
#include "zV_Tag/zV_Tag.h"

namespace zvtag {
namespace {

namespace pc = platform::component;
namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  const fs::path folder = fs::path(::testing::TempDir()) / "zv_tag_tests";
  fs::create_directories(folder);
  return folder / name;
}

TEST(TagControl, LetterFilesCountFromZeroFoldersFromOneRemovalsFromOne) {
  CTag tag;
  // The calls a host sends for "" -> "ab" -> "abd" -> "abcd", then removals.
  tag.InsertLetter("F/a.bmp", 0, "a");
  tag.InsertLetter("F/b.bmp", 1, "b");
  tag.InsertLetter("F/d.bmp", 2, "d");
  tag.InsertLetter("F/c.BMP", 2, "c");
  EXPECT_EQ(tag.Text(), "abcd");
  tag.RemoveLetter(4);  // "abcd" -> "abc": the last one
  EXPECT_EQ(tag.Text(), "abc");
  tag.RemoveLetter(99);  // beyond: the last one
  EXPECT_EQ(tag.Text(), "ab");
  // A replacement: removals from the end, then the folder with positions
  // from 1, whose letters are that folder's files.
  tag.RemoveLetter(2);
  tag.RemoveLetter(1);
  tag.RemoveLetter(1);  // nothing left: nothing happens
  for (int32_t k = 1; k <= 3; ++k) tag.InsertLetter("G/", k, std::string(1, "xyz"[k - 1]));
  EXPECT_EQ(tag.Text(), "xyz");
  EXPECT_EQ(tag.State().letters[1].file, "G/y.bmp");
  // The letter limit holds.
  tag.SetMaxLetters(3);
  tag.InsertLetter("G/", 4, "w");
  EXPECT_EQ(tag.Text(), "xyz");
}

TEST(TagControl, UndoAndRedoStepThroughChanges) {
  CTag tag;
  tag.InsertLetter("F/", 1, "a");
  tag.InsertLetter("F/", 2, "b");
  tag.SetTagColor(0x0000FF);
  tag.DistortTag(1);
  tag.UndoTag();
  EXPECT_EQ(tag.State().distortion, 0);
  tag.UndoTag();
  EXPECT_EQ(tag.State().colour, -1);
  tag.RedoTag();
  EXPECT_EQ(tag.State().colour, 0x0000FF);
  tag.ClearLetters();  // a change drops what could be redone
  tag.RedoTag();
  EXPECT_EQ(tag.Text(), "");
  for (int i = 0; i < 50; ++i) tag.UndoTag();
  EXPECT_EQ(tag.Text(), "");  // back to the start, no further
  EXPECT_EQ(tag.State(), TagState{});
}

TEST(TagControl, ByNameWithDeclaredTypes) {
  CTag tag;
  pc::Variant result;
  EXPECT_EQ(tag.Call("insertletter",
                     {pc::Variant::Text("F/"), pc::Variant::I4(1), pc::Variant::Text("k")}),
            pc::kOk);
  EXPECT_EQ(tag.Call("PixelWidth", {pc::Variant::R4(120.f)}), pc::kOk);
  EXPECT_EQ(tag.Width(), 120);
  EXPECT_EQ(tag.Call("DistortTag", {pc::Variant::I4(70000)}), pc::kTypeMismatch);
  EXPECT_EQ(tag.Call("RemoveLetter", {pc::Variant::Text("x")}), pc::kTypeMismatch);
  EXPECT_EQ(tag.Call("RemoveLetter", {}), pc::kBadParamCount);
  EXPECT_EQ(tag.Call("LoadTagFile", {pc::Variant::Text("/no/such.tag")}, &result), pc::kOk);
  EXPECT_EQ(result.AsText(), "");
  EXPECT_EQ(tag.Text(), "k");
}

TEST(TagFile, RoundTripsAndRefusesWhatIsNotATagFile) {
  const TagData tag{"id 7", "KORVAN", 0x00FF00, 1};
  const fs::path path = Scratch("round.tag");
  ASSERT_TRUE(SaveTagFile(path.string(), tag));
  EXPECT_FALSE(fs::exists(path.string() + ".partial"));
  EXPECT_EQ(LoadTagFile(path.string()), tag);
  EXPECT_EQ(ReadTagText("ZVTAG 1\r\nletters=ab\r\n"), (TagData{"", "ab", -1, 0}));
  const std::string tooMany(kMaxTagLetters + 1, 'a');
  for (const std::string& bad :
       {std::string(), std::string("ZVTAG 2\nletters=a\n"), std::string("ZVTAG 1\n"),
        std::string("ZVTAG 1\nletters=a\nletters=b\n"), std::string("ZVTAG 1\nletters=a\nx=1\n"),
        std::string("ZVTAG 1\nletters=a\ncolour=16777216\n"),
        std::string("ZVTAG 1\nletters=a\ncolour=1e3\n"),
        std::string("ZVTAG 1\nletters=a\ndistortion=2\n"),
        std::string("ZVTAG 1\nletters=a\nnoequals\n"), "ZVTAG 1\nletters=" + tooMany + "\n"})
    EXPECT_EQ(ReadTagText(bad), std::nullopt) << bad;
  // A file longer than the bound is refused whole.
  std::ofstream(Scratch("long.tag")) << "ZVTAG 1\nletters=a\n"
                                     << std::string(kMaxTagFileBytes, '\n');
  EXPECT_EQ(LoadTagFile(Scratch("long.tag").string()), std::nullopt);
  // Line breaks cannot be saved into a value.
  EXPECT_FALSE(SaveTagFile(Scratch("bad.tag").string(), TagData{"a\nletters=x", "ab", -1, 0}));

  // Through the control: the letters come back from the folder last used.
  CTag control;
  control.InsertLetter("F/", 1, "a");
  control.SetTagColor(0xFF);
  ASSERT_TRUE(control.SaveTag(path.string(), "mine"));
  CTag other;
  other.InsertLetter("H/x.bmp", 0, "x");
  EXPECT_EQ(other.LoadTag(path.string()), "a");
  EXPECT_EQ(other.State().letters[0].file, "H/a.bmp");
  EXPECT_EQ(other.State().colour, 0xFF);
}

TEST(TagControl, ExportsTheLetteredTagAtTheGivenSize) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  // A letter file in other letter case: a white bar on the transparent colour.
  const fs::path folder = Scratch("Letters");
  fs::create_directories(folder);
  platform::gfx::Canvas letter(10, 20, platform::gfx::rgb(0x02, 0x1A, 0x1B));
  letter.fillRect(platform::gfx::Rect::sized(2, 0, 6, 20), platform::gfx::rgb(255, 255, 255));
  ASSERT_TRUE(WriteBmp(letter, (folder / "I.BMP").string()));
  CTag tag;
  tag.SetTransparentColor(0x1B1A02);
  tag.InsertLetter(folder.string() + "/", 1, "i");
  tag.SetTagColor(0x0000FF);  // red
  const fs::path out = Scratch("export.bmp");
  ASSERT_TRUE(tag.ExportBitmap(0, 0, 40, 30, out.string()));
  const auto picture = platform::gfx::loadPicture(out.string());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 40);
  EXPECT_EQ(picture->height(), 30);
  EXPECT_EQ(picture->pixel(20, 15) & 0xFFFFFF, 0x0000FFu);  // the bar, coloured
  EXPECT_EQ(picture->pixel(1, 15) & 0xFFFFFF, 0x1B1A02u);   // around it: transparent
  EXPECT_FALSE(tag.ExportBitmap(0, 0, 0, 30, out.string()));
  EXPECT_FALSE(tag.ExportBitmap(0, 0, 40, 30, ""));
}

}  // namespace
}  // namespace zvtag
