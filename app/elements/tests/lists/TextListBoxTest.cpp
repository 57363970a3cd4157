// The text list box: filling from files and folders, the shown entry with
// wrap-around, removal and reset, its text settings from specials and
// setters, states with persistence, and what it draws over its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LookupEngine.h"
#include "elements/lists/RQTextListBox.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/pictures/RQText.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "testsupport/TempDir.h"

namespace korvan {
namespace {

namespace gfx = platform::gfx;

using Specials = std::vector<std::pair<std::string, std::string>>;

// Three distinct colours let a pixel tell apart the scene, the passive picture and the invisible
// picture.
constexpr gfx::Colour kSceneGrey = gfx::rgb(30, 30, 30);
constexpr gfx::Colour kPassiveBlue = gfx::rgb(20, 40, 160);
constexpr gfx::Colour kInvisibleGreen = gfx::rgb(0, 140, 0);

// Picture records of one colour each, already loaded into memory canvases.
class TextListPictures {
 public:
  ~TextListPictures() {
    for (int32_t handle : m_handles) gfx::deleteMemoryCanvas(handle);
  }
  // Each record is 160 x 24, the element's size, and is owned by m_records while list keeps only
  // pointers. With loaded false the record gets no memory canvas.
  RQTransferBitmap& Add(const std::string& name, gfx::Colour colour, bool loaded = true) {
    auto record = std::make_unique<RQTransferBitmap>();
    record->name = name;
    record->SubTyp = "Bitmap";
    record->width = 160;
    record->height = 24;
    if (loaded) {
      auto canvas = std::make_unique<gfx::Canvas>(160, 24, colour);
      record->loaded = 1;
      record->memdc = gfx::addMemoryCanvas(std::move(canvas));
      m_handles.push_back(record->memdc);
    }
    list.Add(record.get(), name);
    m_records.push_back(std::move(record));
    return *m_records.back();
  }
  KeyedList<RQTransferBitmap*> list;

 private:
  std::vector<int32_t> m_handles;
  std::vector<std::unique_ptr<RQTransferBitmap>> m_records;
};

class TextListBox : public ::testing::Test {
 protected:
  // The passive picture TL_P brings colour "&HFFFFFF" and size 10, which the renderer takes when
  // specials give none.
  TextListBox() {
    engine.scenes = {{"STUDIO", 2}};
    bridge.SetAppMaster(&engine);
    scene.canvas().fill(kSceneGrey);
    RQTransferBitmap& passive = pictures.Add("TL_P", kPassiveBlue);
    passive.Color = "&HFFFFFF";
    passive.Size = 10;
    pictures.Add("TL_I", kInvisibleGreen).text = "hidden";
    // TL_BROKEN is never loaded, for the drawing test's failed picture.
    pictures.Add("TL_BROKEN", 0, false);
  }
  // A text list box "RS_TITLES" at (10, 20), 160 x 24, index 4.
  RQTextListBox& Make(const Specials& specials = {}, const std::string& passive = "TL_P",
                      const std::string& invisible = "", const std::string& persistent = "",
                      const std::string& state = "") {
    // Unlike the other fixtures, Make doesn't unload the previous element before replacing it.
    // FunctionValue "3" and index 4 appear in the loud report.
    RQTransferbutton d;
    d.Buttonsubtyp = "TEXTLISTBOX";
    d.buttonname = "RS_TITLES";
    d.scene = "STUDIO";
    d.FunctionName = "RS_TITLE";
    d.FunctionValue = "3";
    d.left = 10, d.top = 20, d.width = 160, d.height = 24;
    d.Passive = passive;
    d.Invisible = invisible;
    d.Persistent = persistent;
    d.state = state;
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    list = std::make_unique<RQTextListBox>();
    list->CreateElement(d, &pictures.list, nullptr, &persistence, nullptr, &tool, &bridge, 4);
    list->SetLeinwand(&scene);
    return *list;
  }
  // After filling, entry 1 is made the shown one, so its text is drawn.
  RQTextListBox& Filled(const std::vector<std::string>& entries) {
    Make();
    for (const std::string& e : entries) list->AddToList(e);
    list->SetTopElement(1);
    return *list;
  }
  // "-" marks an element with no renderer, which happens without a passive picture.
  std::string Shown() { return list->Renderer() != nullptr ? list->Renderer()->TText : "-"; }
  gfx::Colour At(int32_t x, int32_t y) { return scene.canvas().pixel(x, y); }
  // Pixels of the element's rectangle that lean to white (the caption).
  int32_t CaptionPixels() {
    int32_t n = 0;
    for (int32_t y = 20; y < 44; ++y)
      for (int32_t x = 10; x < 170; ++x)
        n += gfx::blueOf(At(x, y)) > 200 && gfx::redOf(At(x, y)) > 150;
    return n;
  }

  test::LookupEngine engine;
  RQInterface bridge;
  RQToolBox2 tool;
  RQPersistanceMaster2 persistence;
  TextListPictures pictures;
  gfx::Surface scene{200, 80, false};
  std::unique_ptr<RQTextListBox> list;
};

TEST_F(TextListBox, FillingReplacesTheListAndShowsTheFirstEntry) {
  testsupport::TempDir dir("textlist");
  const std::string path = dir.Path() + "/titles.txt";
  // Commas split entries and quotes keep a comma inside one, giving "red", "green" and "blue,
  // dark".
  std::ofstream(path, std::ios::binary) << "red,green\n\"blue, dark\"\n";
  RQTextListBox& l = Make();
  l.AddToList("old");
  // The old entry is replaced, not kept, and the count of 3 is returned.
  EXPECT_EQ(l.FillListByTextfile(path), 3);
  EXPECT_EQ(l.GetElementNumber(), 3);
  EXPECT_EQ(l.GetElement(3), "blue, dark");
  EXPECT_EQ(l.GetTopIndex(), 1);
  EXPECT_EQ(Shown(), "red");
  EXPECT_EQ(l.GetTopelement(), "red");
  // A missing or empty file empties the list; the shown text stays.
  for (const std::string& bad : {dir.Path() + "/missing.txt", std::string()}) {
    l.AddToList("x");
    EXPECT_EQ(l.FillListByTextfile(bad), 0);
    EXPECT_EQ(l.GetElementNumber(), 0);
    EXPECT_EQ(Shown(), "red");
  }
  std::ofstream(dir.Path() + "/empty.txt");
  EXPECT_EQ(l.FillListByTextfile(dir.Path() + "/empty.txt"), 0);

  std::ofstream(dir.Path() + "/take.mix") << "m";
  std::filesystem::create_directory(dir.Path() + "/folder.mix");
  // The folder "folder.mix" matches the pattern but isn't listed; only the file counts.
  EXPECT_EQ(l.FillListByScanDir(dir.Path() + "/*.mix", true, "filter"), 1);
  EXPECT_EQ(l.GetElement(1), "take.mix");
  EXPECT_EQ(Shown(), "take.mix");
  // Appending leaves the display as it is.
  EXPECT_EQ(l.AddToList("later"), 2);
  EXPECT_EQ(Shown(), "take.mix");
}

TEST_F(TextListBox, TheShownEntryStepsWithWrapAround) {
  struct Case {
    int32_t top;
    bool up;
    int32_t step, expected;
  };
  // Up steps back and Down steps forward, with wrap-around: 5 + 2 = 7 wraps to 2, 3 - 8 wraps to 5
  // and 2 + 13 wraps to 5. A negative step up isn't wrapped: 4 - (-3) = 7 is stored as it stands.
  const Case cases[] = {
      {1, true, 1, 5},   {5, false, 2, 2}, {5, false, 1, 1}, {3, true, 8, 5},
      {2, false, 13, 5}, {1, false, 0, 1}, {4, true, -3, 7},  // beyond the end: kept, not shown
  };
  for (const Case& c : cases) {
    RQTextListBox& l = Filled({"a", "b", "c", "d", "e"});
    l.SetTopElement(c.top);
    if (c.up) {
      l.SetTopElementUp(c.step);
    } else {
      l.SetTopElementDown(c.step);
    }
    EXPECT_EQ(l.GetTopIndex(), c.expected) << c.top << " " << c.step;
    // An index past 5 names no entry, so the text stays that of c.top.
    const std::string expectedText = c.expected <= 5 ? std::string(1, char('a' + c.expected - 1))
                                                     : std::string(1, char('a' + c.top - 1));
    EXPECT_EQ(Shown(), expectedText) << c.top << " " << c.step;
  }
  // An empty list keeps its index; an index that names no entry is stored
  // and keeps the text.
  RQTextListBox& empty = Filled({});
  // Stepping an empty list returns 0 and leaves the index 1 set by Filled.
  EXPECT_EQ(empty.SetTopElementUp(1), 0);
  EXPECT_EQ(empty.SetTopElementDown(1), 0);
  EXPECT_EQ(empty.GetTopIndex(), 1);
  RQTextListBox& l = Filled({"a", "b"});
  l.SetTopElement(99);
  EXPECT_EQ(l.GetTopIndex(), 99);
  EXPECT_EQ(Shown(), "a");
  EXPECT_EQ(l.GetTopelement(), "");
}

TEST_F(TextListBox, RemovingAndResettingLeaveTheIndex) {
  RQTextListBox& l = Filled({"a", "b", "c"});
  l.SetTopElement(2);
  // 0, 4 and -1 lie outside entries 1 to 3 and return -1.
  for (int32_t outside : {0, 4, -1}) EXPECT_EQ(l.RemoveFromList(outside), -1) << outside;
  // Removal returns the removed index.
  EXPECT_EQ(l.RemoveFromList(2), 2);
  EXPECT_EQ(l.GetElementNumber(), 2);
  // The index stays 2, which now names "c".
  EXPECT_EQ(l.GetTopIndex(), 2);
  EXPECT_EQ(Shown(), "b");  // the removed entry stays on display
  EXPECT_EQ(l.GetElement(2), "c");
  // Unlike removal, a reset empties the shown text while the index stays.
  EXPECT_EQ(l.ResetList(), 0);
  EXPECT_EQ(l.GetElementNumber(), 0);
  EXPECT_EQ(l.GetTopIndex(), 2);
  EXPECT_EQ(Shown(), "");
  // The accessors of other lists find nothing here.
  ListEntriesFamily& family = l;
  EXPECT_EQ(family.GetSelectedIndex(), 0);
  EXPECT_EQ(family.SetSelectedElement(1), 0);
  EXPECT_EQ(family.GetElementsVisible(), 0);
}

TEST_F(TextListBox, SpecialsAndSettersReachThePassiveRenderer) {
  RQTextListBox& l = Make({{"FONT", "Serif"},
                           {"STYLE", "BoldItalic"},
                           {"FontSize", "14"},
                           {"ForeColor", "&HFF"},
                           {"ALIGNMENT", "RIGHT"}});
  const RQText& text = *l.Renderer();
  EXPECT_EQ(text.TFont, "Serif");
  // BoldItalic becomes style 4, and "&HFF" is normalised to "&H0000FF".
  EXPECT_EQ(text.style, 4);
  EXPECT_EQ(text.TSize, 14);
  EXPECT_EQ(text.TColor, "&H0000FF");
  EXPECT_EQ(text.Alignement, 0);
  l.SetTEAlignment("6", false);
  l.SetTEStyle("2", false);
  l.SetTEAlignment("left", false);  // no number: unchanged
  l.SetTEForeColor("&H00FF00", false);
  l.SetTEFontSize(9, false);
  l.SetTEFont("Mono", false);
  EXPECT_EQ(l.GetTEAlignment(), "6");
  EXPECT_EQ(l.GetTEStyle(), "2");
  EXPECT_EQ(l.GetTEForeColor(), "&H00FF00");
  EXPECT_EQ(l.GetTEFontSize(), 9);
  EXPECT_EQ(l.GetTEFont(), "Mono");

  struct StyleCase {
    const char* word;
    int32_t style;
  };
  // The second STYLE special overrides the first "Bold"; an unknown word gives 1.
  for (const StyleCase& c : {StyleCase{"standard", 0}, StyleCase{"ItalicUnderline", 7},
                             StyleCase{"Fancy", 1}, StyleCase{"bolditalicunderline", 6}}) {
    Make({{"STYLE", "Bold"}, {"STYLE", c.word}});
    EXPECT_EQ(list->Renderer()->style, c.style) << c.word;
  }
  // Empty values leave font and colour; a size that is no number too.
  Make({{"FONT", ""}, {"ForeColor", ""}, {"FontSize", "big"}});
  EXPECT_EQ(list->GetTEFont(), "");
  EXPECT_EQ(list->GetTEForeColor(), "&HFFFFFF");
  EXPECT_EQ(list->GetTEFontSize(), 10);

  // Without a passive picture the settings do nothing.
  RQTextListBox& bare = Make({{"FONT", "Serif"}}, "");
  bare.SetTEFont("Mono");
  bare.SetTEFontSize(12);
  EXPECT_EQ(bare.Renderer(), nullptr);
  EXPECT_EQ(bare.GetTEFont(), "");
  EXPECT_EQ(bare.GetTEFontSize(), 0);
  EXPECT_EQ(bare.GetTEAlignment(), "");
  bare.AddToList("x");
  bare.SetTopElement(1);  // draws nothing
  // Nothing was drawn, so the pixel keeps the scene grey.
  EXPECT_EQ(At(20, 30), kSceneGrey);
}

TEST_F(TextListBox, DrawsThePictureWithTheShownEntryAndHidesByState) {
  RQTextListBox& l = Filled({"Take one", std::string(300, 'M'), "A&&B"});
  // (12, 22) lies inside the rectangle that runs from (10, 20) to (169, 43).
  EXPECT_EQ(At(12, 22), kPassiveBlue);
  EXPECT_GT(CaptionPixels(), 10);
  // x = 5 is left of 10, and x = 175 is right of the last column 169.
  EXPECT_EQ(At(5, 30), kSceneGrey);  // nothing outside the rectangle
  EXPECT_EQ(At(175, 30), kSceneGrey);
  l.SetTopElementDown(1);  // a text far too long is cut to fit
  EXPECT_EQ(At(175, 30), kSceneGrey);
  l.SetTopElementDown(1);
  EXPECT_EQ(Shown(), "A&&B");  // as the entry stands: shown as "A&B"

  // Hidden without an invisible picture: the last drawing stays.
  l.SetElementState(2);
  l.SetElementVisible(false);
  EXPECT_EQ(l.BStatus, 4);
  EXPECT_EQ(At(12, 22), kPassiveBlue);
  l.SetElementVisible(true);
  EXPECT_EQ(l.BStatus, 0);

  // With an invisible picture, hiding draws it over the rectangle.
  RQTextListBox& withInvisible = Make({}, "TL_P", "TL_I");
  withInvisible.SetElementVisible(false);
  EXPECT_EQ(At(12, 22), kInvisibleGreen);
  // A passive picture that failed to load draws nothing, not even the text.
  scene.canvas().fill(kSceneGrey);
  RQTextListBox& broken = Make({}, "TL_BROKEN");
  broken.AddToList("text");
  broken.SetTopElement(1);
  EXPECT_EQ(At(12, 22), kSceneGrey);
  EXPECT_EQ(CaptionPixels(), 0);
}

// Persistent "Mix" stores shown or hidden in field 3; state 2 leaves the stored value and sends
// nothing.
TEST_F(TextListBox, OnlyShownAndHiddenArePersisted) {
  RQTextListBox& l = Make({}, "TL_P", "", "Mix");
  l.SetElementVisible(false);
  EXPECT_EQ(persistence.GetPersistantValue("RS_TITLES", 3), "invisible");
  l.SetElementState(2);
  EXPECT_EQ(persistence.GetPersistantValue("RS_TITLES", 3), "invisible");
  EXPECT_TRUE(engine.calls.empty());
  // The loud change sends the function with value 3, the name and index 4.
  l.SetElementStateLoud(0, false);
  EXPECT_EQ(engine.calls, std::vector<std::string>{"SendBefehl RS_TITLE=3 RS_TITLES#4 []"});
  l.SetElementVisible(false);
  // The "invisible" stored just before beats the description's "Active"; without Persistent,
  // "Active" gives state 2.
  EXPECT_EQ(Make({}, "TL_P", "", "Mix", "Active").BStatus, 4);
  EXPECT_EQ(Make({}, "TL_P", "", "", "Active").BStatus, 2);
}

}  // namespace
}  // namespace korvan
