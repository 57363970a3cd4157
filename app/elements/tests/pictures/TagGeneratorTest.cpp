// The tag generator element and its host form on a recording control: the
// set-up calls and colour specials, the letter calls of text changes, and the
// forwards whose arguments the form adjusts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "component/Component.h"
#include "elements/pictures/RQTaggenerator.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Picture.h"
#include "gfx/Surface.h"
#include "testsupport/Screen.h"
#include "window/Window.h"

namespace korvan {
namespace {

namespace pc = platform::component;
using Log = std::vector<std::string>;

// Knows the tag control's members by name and writes each call as
// "Name(arguments)"; LoadTagFile answers "loaded".
class RecordingTag : public pc::IDispatch {
 public:
  // Member ids run from 1 in the order of this list, so an id finds its name by position; the
  // table is built once, on the first call, and every instance shares it.
  const std::vector<pc::MethodInfo>& Methods() const override {
    static const std::vector<pc::MethodInfo> methods = [] {
      std::vector<pc::MethodInfo> m;
      int32_t id = 1;
      for (const char* name :
           {"MaxLetters", "TransparentColor", "PixelWidth", "PixelHeight", "InitTag",
            "SetMarkColors", "TempPath", "LetterCount", "InsertLetter", "RemoveLetter",
            "ClearLetters", "DistortTag", "UndoTag", "RedoTag", "SetTagColor", "LoadBackground",
            "SaveTagFile", "LoadTagFile", "ExportBitmap"})
        m.push_back({id++, name, {}, pc::VarType::Empty});
      return m;
    }();
    return methods;
  }
  // Records each call as the method name followed by its arguments' AsText forms joined by commas,
  // e.g. "InsertLetter(F/a.bmp,0,a)"; every call reports kOk, and only LoadTagFile writes a
  // result, and only when the caller passes one.
  pc::HResult Invoke(int32_t id, std::vector<pc::Variant>& arguments,
                     pc::Variant* result) override {
    std::string call = FindMethod(id)->name + "(";
    for (size_t i = 0; i < arguments.size(); ++i) call += (i ? "," : "") + arguments[i].AsText();
    calls.push_back(call + ")");
    if (FindMethod(id)->name == "LoadTagFile" && result != nullptr)
      *result = pc::Variant::Text("loaded");
    return pc::kOk;
  }
  // Hands back everything recorded so far and leaves the log empty, so two successive takes never
  // share a call.
  Log Take() { return std::exchange(calls, {}); }
  Log calls;
};

class TagGenerator : public ::testing::Test {
 protected:
  // Every test needs the GUI application before any form or window is made.
  void SetUp() override { ASSERT_TRUE(platform::gfx::ensureGuiApplication()); }
  // "TG_TAG" at (10, 20), 300 x 90, index 4.
  RQTaggenerator& Make(const std::vector<std::pair<std::string, std::string>>& specials = {},
                       const std::string& persistent = "") {
    RQTransferbutton d;
    d.Buttonsubtyp = "TAGEDIT";
    d.buttonname = "TG_TAG";
    d.FunctionName = "TG_CMD";
    d.left = 10, d.top = 20, d.width = 300, d.height = 90;
    d.Persistent = persistent;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    // Assigning destroys any earlier element first; whatever its teardown logs is cleared on the
    // next line.
    element = std::make_unique<RQTaggenerator>(&control);
    // Clearing just before CreateElement leaves exactly the set-up calls in the log, which the
    // first test compares in full.
    control.calls.clear();
    element->CreateElement(d, nullptr, nullptr, &persistence, nullptr, &tool, &bridge, 4);
    return *element;
  }
  Log TextChange(const std::string& from, const std::string& to) {
    // Reuses the current element, or makes the default one when the case loop has reset it.
    RQTaggenerator& t = element ? *element : Make();
    // With the path "F/" each inserted letter is named "F/<letter>.bmp", as the expected calls
    // show.
    t.ChangeFontPath("F/");
    // Seeds the form's text directly; anything this logs is thrown away next, so only the
    // element's own change is returned.
    t.Tag()->Change_Text(from);
    control.calls.clear();
    t.Change_Text(to);
    return control.Take();
  }

  RecordingTag control;
  RQToolBox2 tool;
  RQInterface bridge;
  RQPersistanceMaster2 persistence;
  // Declared last, so it is destroyed first and its teardown still finds the control, tool, bridge
  // and persistence alive.
  std::unique_ptr<RQTaggenerator> element;
};

TEST_F(TagGenerator, WithoutSpecialsTheControlGetsTheDefaultsInOrder) {
  RQTaggenerator& t = Make();
  // 20 letters, red 0x02 green 0x1A blue 0x1B, then inside, outside, point.
  EXPECT_EQ(control.calls,
            (Log{"MaxLetters(20)", "TransparentColor(1776130)", "PixelHeight(90)",
                 "PixelWidth(300)", "InitTag()", "SetMarkColors(14141578,16711680,14141578)"}));
  // 1776130 is 0x1B1A02, the value sent as the transparent colour, and the form's back colour
  // takes the same value.
  EXPECT_EQ(t.Tag()->BackColor(), 0x1B1A02);
  // The form gets the record's left, top, width and height unchanged.
  EXPECT_EQ(t.Tag()->window()->geometry(), platform::gfx::Rect::sized(10, 20, 300, 90));
  EXPECT_TRUE(t.Tag()->TagText().empty());
}

TEST_F(TagGenerator, ColourAndLimitSpecials) {
  const struct {
    std::string name, value, text;
  } cases[] = {
      {"MARKOUTSIDE", "FF00", "&H00FF00"}, {"markoutside", "&HFF", "&H0000FF"},
      {"MARKOUTSIDE", "5", "&H000005"},    {"MARKINSIDE", "&hABCDEF", "&HABCDEF"},
      {"MARKPOINT", "123456", "&H123456"}, {"TRANSPARENTCOLOR", "FF00FF", "&HFF00FF"},
  };
  // Each case builds a fresh element with one special and reads back the colour text of the
  // matching getter: values gain or keep the "&H" prefix, "&h" is accepted, and digits are padded
  // to six in upper case, so "5" becomes "&H000005".
  for (const auto& c : cases) {
    RQTaggenerator& t = Make({{c.name, c.value}});
    const std::string& got = EqualsText(c.name, "MARKOUTSIDE")  ? t.OutsideColor()
                             : EqualsText(c.name, "MARKINSIDE") ? t.InsideColor()
                             : EqualsText(c.name, "MARKPOINT")  ? t.PointColor()
                                                                : t.TransparentColor();
    EXPECT_EQ(got, c.text) << c.name << " " << c.value;
  }
  // A later special of the same name wins; the numbers reach the control.
  Make({{"MARKOUTSIDE", "11"}, {"MARKOUTSIDE", "00FF00"}, {"MAXLETTERS", "8"}});
  // The limit 8 goes out before anything else, in place of the default 20.
  EXPECT_EQ(control.calls.front(), "MaxLetters(8)");
  // Of the two MARKOUTSIDE specials the second, 00FF00, wins and appears as 65280 in the middle of
  // the three mark colours.
  EXPECT_EQ(control.calls.back(), "SetMarkColors(14141578,65280,14141578)");
  // A limit that is empty or not wholly a number keeps the default of 20.
  for (const char* limit : {"abc", "", "1x"}) {
    EXPECT_EQ(Make({{"MAXLETTERS", limit}}).LetterLimit(), 20) << limit;
  }
  // The text after "&H" is read as hexadecimal, giving the packed value back.
  EXPECT_EQ(ColourTextValue("&H1B1A02"), 0x1B1A02);
  EXPECT_EQ(ColourTextValue("&H0x12"), 0);  // no hexadecimal number: no colour
}

TEST_F(TagGenerator, TextChangesSendOnlyTheChangeOfLength) {
  const struct {
    std::string from, to;
    Log calls;
  } cases[] = {
      {"", "ab", {"LetterCount(2)", "InsertLetter(F/a.bmp,0,a)", "InsertLetter(F/b.bmp,1,b)"}},
      {"abc", "abcd", {"LetterCount(4)", "InsertLetter(F/d.bmp,3,d)"}},
      {"abd", "abcd", {"LetterCount(4)", "InsertLetter(F/c.bmp,2,c)"}},
      {"abcd", "abc", {"LetterCount(3)", "RemoveLetter(4)"}},
      {"abcd", "acd", {"LetterCount(3)", "RemoveLetter(1)"}},
      {"abcde",
       "ab",
       {"LetterCount(2)", "LetterCount(4)", "RemoveLetter(3)", "LetterCount(3)", "RemoveLetter(3)",
        "LetterCount(2)", "RemoveLetter(3)"}},
      {"abc", "abx", {"LetterCount(3)"}},
      {"abc", "ABC", {"LetterCount(3)"}},
      {"abc", "", {"ClearLetters()"}},
      {"", "", {"ClearLetters()"}},
  };
  // Only the change in length reaches the control: one letter more inserts that letter at its
  // zero-based position, one fewer sends a single RemoveLetter, equal lengths send just the count
  // even when letters differ, and an empty target sends only ClearLetters; "abcde" to "ab" sends
  // the final count first, then a LetterCount and a RemoveLetter(3) for each step down from 4.
  for (const auto& c : cases) {
    // Resetting makes TextChange build a new default element, so no case sees the letters of the
    // one before.
    element.reset();
    EXPECT_EQ(TextChange(c.from, c.to), c.calls) << c.from << " -> " << c.to;
    // Whatever the control was told, the form's own text ends as the new text.
    EXPECT_EQ(element->Tag()->TagText(), c.to);
  }
}

TEST_F(TagGenerator, ReplacingTheTextRemovesFromTheEndAndInsertsFromOne) {
  RQTaggenerator& t = Make();
  t.ChangeFontPath("letters/");
  t.Change_Text("ab");
  control.calls.clear();
  // Set_Text drops the old letters from the last one down, then inserts the new ones at one-based
  // positions with the bare font path; its colour and third arguments leave no trace in these
  // calls.
  t.Set_Text("xyz", "&HFF", 2);
  EXPECT_EQ(control.Take(), (Log{"RemoveLetter(2)", "RemoveLetter(1)", "InsertLetter(letters/,1,x)",
                                 "InsertLetter(letters/,2,y)", "InsertLetter(letters/,3,z)"}));
  EXPECT_EQ(t.Tag()->TagText(), "xyz");
  // The protocol's SetText is not the tag's member.
  t.SetText("other");
  EXPECT_TRUE(control.calls.empty());
  // Clearing sends ClearLetters and empties the form's text as well.
  t.Clear_Tag();
  EXPECT_EQ(control.Take(), Log{"ClearLetters()"});
  EXPECT_EQ(t.Tag()->TagText(), "");
  // Loading a file keeps the remembered text.
  t.Change_Text("ab");
  // The element passes back the control's answer, here "loaded", and keeps the remembered text
  // rather than replacing it.
  EXPECT_EQ(t.LoadTag("x.tag"), "loaded");
  EXPECT_EQ(t.Tag()->TagText(), "ab");
}

TEST_F(TagGenerator, ForwardsAdjustTheirArguments) {
  RQTaggenerator& t = Make();
  const std::filesystem::path picture =
      std::filesystem::path(::testing::TempDir()) / "tag_background.bmp";
  // Only the file's existence matters here, so a single byte is written.
  std::ofstream(picture) << "x";
  control.calls.clear();
  // A trailing backslash is dropped, so "C:\\Temp\\" arrives as C:\Temp; a path without one passes
  // unchanged.
  t.TagSetTempPath("C:\\Temp\\");
  t.TagSetTempPath("/tmp/tags");
  // A missing file and an empty name both send LoadBackground with no argument; only the existing
  // file's path is passed on.
  t.LoadBGPicture("/no/such/picture.bmp");
  t.LoadBGPicture("");
  t.LoadBGPicture(picture.string());
  // The mini export sends 0,0 then 120,40, its second argument first, matching the full export's
  // 300,90 order; both end with the form's window handle.
  t.Tag_ExportMiniTag(40, 120, "mini.bmp");
  t.Tag_ExportTag("full.bmp");
  // Distort_Concave sends DistortTag(1), Distort passes its number through, and 70000 sends
  // nothing.
  t.Distort_Concave();
  t.Distort(3);
  t.Distort(70000);  // outside 16 bits: nothing
  // The colour goes out as its plain number: 0x0000FF is 255.
  t.ChangeTagColor(0x0000FF);
  t.Undo();
  t.Redo();
  t.SaveTag("a.tag", "id7");
  // Tag_TagBlt reaches nothing in the control, so the log ends with SaveTagFile.
  t.Tag_TagBlt(0, "x", 0, 0, 5, 5);
  const std::string form = std::to_string(t.Tag()->hWnd());
  EXPECT_EQ(control.Take(),
            (Log{"TempPath(C:\\Temp)", "TempPath(/tmp/tags)", "LoadBackground()",
                 "LoadBackground()", "LoadBackground(" + picture.string() + ")",
                 "ExportBitmap(0,0,120,40,mini.bmp," + form + ")",
                 "ExportBitmap(0,0,300,90,full.bmp," + form + ")", "DistortTag(1)", "DistortTag(3)",
                 "SetTagColor(255)", "UndoTag()", "RedoTag()", "SaveTagFile(a.tag,id7)"}));
  std::filesystem::remove(picture);
}

TEST_F(TagGenerator, IsNeverHitAndShowsInEveryState) {
  RQTaggenerator& t = Make({}, "Globale");
  // No mouse check reports a hit, even for a point inside the element.
  EXPECT_FALSE(t.MausDownCheck(100, 50, 1, 0));
  EXPECT_FALSE(t.MausMoveCheck(100, 50));
  EXPECT_FALSE(t.MausUpCheck(100, 50));
  platform::gfx::Surface scene{400, 200};
  platform::win::Window sceneWindow(scene);
  t.SetLeinwand(&scene);
  // Hiding leaves the status at 4 and the form still visible, parented to the lent surface's
  // handle, with the hosted style plus Visible.
  t.SetElementVisible(false);
  EXPECT_EQ(t.BStatus, 4);
  TagForm& form = *t.Tag();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.window()->parent(), scene.handle());
  EXPECT_EQ(form.Style() & ~WindowStyle::Visible, kHostedStyle);
  // With Persistent set to "Globale", hiding stores "invisible" under the element's name in slot
  // 2.
  EXPECT_EQ(persistence.GetPersistantValue("TG_TAG", 2), "invisible");
  t.SetElementState(2);
  EXPECT_EQ(persistence.GetPersistantValue("TG_TAG", 2), "invisible");  // 2 is not stored
  t.SetElementState(0);
  // State 0 is stored as "passive".
  EXPECT_EQ(persistence.GetPersistantValue("TG_TAG", 2), "passive");
  t.UnloadAll();
  // Unloading drops the form, and a later text change must then do nothing.
  EXPECT_EQ(t.Tag(), nullptr);
  t.Change_Text("ab");  // no form: nothing
}

// The real control, bound by name from its library: "korvan" lettered from
// letter files written in upper case, exported at the element's size.
TEST_F(TagGenerator, TheBoundControlLettersTheTagAndExportsIt) {
  namespace gfx = platform::gfx;
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "TagLetters";
  std::filesystem::create_directories(folder);
  const std::string word = "KORVAN";
  std::vector<gfx::Colour> colours;
  // Each letter file is a 10 by 20 picture in the transparent colour with a 6-pixel bar of its own
  // colour starting at x 2; the colours run from rgb(30,200,0xC0) to rgb(230,50,0xC0), all of them
  // distinct.
  for (size_t i = 0; i < word.size(); ++i) {
    // A bar of its own colour on the transparent colour.
    colours.push_back(gfx::rgb(uint8_t(40 * i + 30), uint8_t(200 - 30 * i), 0xC0));
    gfx::Canvas letter(10, 20, gfx::rgb(0x02, 0x1A, 0x1B));
    letter.fillRect(gfx::Rect::sized(2, 0, 6, 20), colours.back());
    ASSERT_TRUE(letter.savePng((folder / (word.substr(i, 1) + ".bmp")).string()));
  }
  RQTransferbutton d;
  d.Buttonsubtyp = "TAGEDIT";
  d.buttonname = "TG_BOUND";
  d.left = 10, d.top = 20, d.width = 300, d.height = 90;
  // Made without a recording control, so the element binds the real one.
  RQTaggenerator t;
  t.CreateElement(d, nullptr, nullptr, &persistence, nullptr, &tool, &bridge, 1);
  // Without the library there is no control, and nothing below could run.
  ASSERT_NE(t.Tag()->Control(), nullptr) << "the control's library was not found";
  t.ChangeFontPath(folder.string() + "/");
  // Going from "korv" to "korvan" makes the real control grow by two letters.
  t.Change_Text("korv");
  t.Change_Text("korvan");
  const std::filesystem::path out = folder / "export.bmp";
  t.Tag_ExportTag(out.string());
  const auto picture = gfx::loadPicture(out.string());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 300);
  EXPECT_EQ(picture->height(), 90);
  // Six letters across 300 pixels give 50-pixel slots: the middle of each slot must show that
  // letter's bar colour and its pixel 2 the transparent colour 0x1B1A02, with alpha masked off.
  for (size_t i = 0; i < word.size(); ++i) {
    EXPECT_EQ(picture->pixel(int32_t(i) * 50 + 25, 45) & 0xFFFFFF, colours[i]) << word[i];
    EXPECT_EQ(picture->pixel(int32_t(i) * 50 + 2, 45) & 0xFFFFFF, 0x1B1A02u) << word[i];
  }
  const std::string shot = testsupport::ScreenshotPath("tag_korvan.png");
  // The screenshot is written only when a path is configured.
  if (!shot.empty()) {
    EXPECT_TRUE(picture->savePng(shot));
  }
  // A tag file round-trips through the element.
  t.SaveTag((folder / "k.tag").string(), "mine");
  t.Clear_Tag();
  // After the clear, loading the saved file answers the tag's text, "korvan".
  EXPECT_EQ(t.LoadTag((folder / "k.tag").string()), "korvan");
  t.UnloadAll();
}

}  // namespace
}  // namespace korvan
