// The sample pool picture element: canvases handed out by picture name from
// its numbered icon and background lists, the menus it opens at the pointer,
// and a press that sends its command only when application code checks it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/lists/ContextMenuForms.h"
#include "elements/pictures/RQSamplePool.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "testsupport/FakeSkinEngine.h"

namespace korvan {
namespace {

// A loaded picture record: its canvas handle and its row in that canvas.
struct Record {
  // Marks the record as loaded, with memdc as its canvas handle and memTop as its row within that
  // canvas. IconA and IconB share handle 21 at different rows.
  Record(const std::string& name, int32_t handle, int32_t top) {
    record.name = name;
    record.SubTyp = "Bitmap";
    record.loaded = 1;
    record.memdc = handle;
    record.memTop = top;
  }
  RQTransferBitmap record;
};

// Forms that record which menu opened and answer at once with no pick.
class NoPickForms {
 public:
  int32_t opened = 0;
  // Counts each form request and returns nullptr, so every menu opens without producing a pick.
  ContextFormMaker Maker() {
    return [this](ContextFormKind) -> std::unique_ptr<ContextMenuForm> {
      ++opened;
      return nullptr;
    };
  }
};

class SamplePoolElement : public ::testing::Test {
 protected:
  // Registers all five pictures by name and two menu descriptions, each with one entry.
  SamplePoolElement() {
    bridge.SetAppMaster(&engine);
    for (Record* r : {&passive, &iconA, &iconB, &iconD, &back})
      pictures.Add(&r->record, r->record.name);
    menuOne.buttonname = "SP_NORMAL_KONTEXT";
    menuOne.AddSpecial("context01", "M_SORTING_NO");
    menuTwo.buttonname = "SP_IMPORT_KONTEXT";
    menuTwo.AddSpecial("context01", "M_RENAME_SAMPLE");
    descriptions.Add(&menuOne, "SP_NORMAL_KONTEXT");
    descriptions.Add(&menuTwo, "SP_IMPORT_KONTEXT");
  }
  // The passive picture is "Back". The log is cleared after creation, so tests see only calls made
  // after Make.
  RQSamplePool& Make(const std::vector<std::pair<std::string, std::string>>& specials) {
    RQTransferbutton d;
    d.Buttonsubtyp = "SAMPLEPOOL";
    d.buttonname = "SP_SAMPLE_WINDOW";
    d.FunctionName = "Window";
    d.left = 10, d.top = 20, d.width = 300, d.height = 100;
    d.Passive = "Back";
    for (const auto& [name, value] : specials) d.AddSpecial(name, value);
    element = std::make_unique<RQSamplePool>(forms.Maker());
    element->CreateElement(d, &pictures, &descriptions, nullptr, nullptr, nullptr, &bridge, 5);
    engine.calls.clear();
    return *element;
  }

  testsupport::FakeSkinEngine engine;
  RQInterface bridge;
  Record passive{"Back", 11, 0}, iconA{"IconA", 21, 0}, iconB{"IconB", 21, 40},
      iconD{"IconD", 24, 0}, back{"Wall", 31, 7};
  KeyedList<RQTransferBitmap*> pictures;
  RQTransferbutton menuOne, menuTwo;
  KeyedList<RQTransferbutton*> descriptions;
  NoPickForms forms;
  std::unique_ptr<RQSamplePool> element;
};

TEST_F(SamplePoolElement, HandsOutCanvasesByPictureName) {
  RQSamplePool& pool = Make({{"ICON01", "IconA"},
                             {"ICON02", "IconB"},
                             {"ICON04", "IconD"},  // after the gap: not read
                             {"BG01", "Wall"},
                             {"BG02", "NoSuchPicture"}});
  // Numbering stops at the first gap, so ICON04 is never read. BG02 counts even though its picture
  // does not exist.
  EXPECT_EQ(pool.IconCount(), 2);
  EXPECT_EQ(pool.BackgroundCount(), 2);
  struct Case {
    const char* name;
    int32_t dc, row;
  };
  // Names match in any case but need the two-digit number. "passive" returns the passive picture,
  // while its own name "Back" is no key. An unknown or unread name gives 0 for both handle and
  // row.
  const Case cases[] = {
      {"ICON01", 21, 0},  {"icon01", 21, 0},  {"Icon02", 21, 40}, {"ICON04", 0, 0},
      {"icon1", 0, 0},    {"bg01", 31, 7},    {"BG02", 0, 0},     {"BGicon01", 0, 0},
      {"passive", 11, 0}, {"PASSIVE", 11, 0}, {"Back", 0, 0},     {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pool.GetMemDC(c.name), c.dc) << c.name;
    EXPECT_EQ(pool.GetMemDCHeight(c.name), c.row) << c.name;
  }
}

TEST_F(SamplePoolElement, OpensItsMenusByNumberAndNothingWithoutThem) {
  RQSamplePool& pool =
      Make({{"CONTEXTMENU", "SP_NORMAL_KONTEXT"}, {"contextmenu2", "SP_IMPORT_KONTEXT"}});
  EXPECT_TRUE(pool.HasMenu(1));
  EXPECT_TRUE(pool.HasMenu(2));
  EXPECT_FALSE(pool.HasMenu(3));
  // Numbers 0 and 7 open a form as well. Only number 3, with no menu behind it, returns 0 without
  // one.
  for (int32_t number : {0, 1, 2, 7}) pool.CallContextmenu(number);
  EXPECT_EQ(forms.opened, 4);
  EXPECT_EQ(pool.CallContextmenu(3), 0);
  EXPECT_EQ(forms.opened, 4);
  // Without pictures or menus every member still answers.
  RQSamplePool& bare = Make({});
  EXPECT_EQ(bare.GetMemDC("ICON01"), 0);
  EXPECT_EQ(bare.CallContextmenu(1), 0);
  // After unloading, lookups still answer 0.
  bare.UnloadAll();
  EXPECT_EQ(bare.GetMemDC("passive"), 0);
}

TEST_F(SamplePoolElement, APressInsideSendsItsCommandOnlyWhenChecked) {
  RQSamplePool& pool = Make({});
  EXPECT_FALSE(pool.MAUSDOWNEVENT);
  struct Case {
    int32_t x, y;
    bool hit;
  };
  // Move and release only hit-test, with edges excluded (x 11 to 309, y 21 to 119), and send
  // nothing.
  for (const Case& c : {Case{11, 21, true}, Case{10, 50, false}, Case{100, 20, false},
                        Case{309, 119, true}, Case{310, 50, false}}) {
    EXPECT_EQ(pool.MausMoveCheck(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(pool.MausUpCheck(c.x, c.y), c.hit);
  }
  EXPECT_FALSE(pool.MausDownCheck(10, 50, 2, 0));
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_TRUE(pool.MausDownCheck(50, 50, 2, 0));
  // A hit sends the command with an empty value, since the description sets no FunctionValue.
  EXPECT_EQ(engine.calls, std::vector<std::string>{"SendBefehl Window= SP_SAMPLE_WINDOW#5 []"});
}

}  // namespace
}  // namespace korvan
