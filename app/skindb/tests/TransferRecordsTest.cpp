/*
 * Tests the transfer records that carry scenes, pictures and elements out of the skin database,
 * and the database calls that fill them. The records' lists and name/value tables count from 1
 * with an empty row 0, and they keep order and duplicates. UnloadAll empties them but leaves plain
 * fields alone. The fixture starts a database on a writable copy of the test skin and reads its
 * English text file. The tests check that getters append to lists already filled, leave a record
 * unchanged for an index out of range, and take texts from an installed text table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/persistence/RQTextMaster.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "skindb/RQDataBaseMaster.h"
#include "skindb/tests/SkinTestSupport.h"

namespace korvan::skindb::test {
namespace {

std::vector<std::string> FirstList(const RQTransferScene& s) {
  std::vector<std::string> out;
  // Rows run from 1 to the count, because row 0 is the empty row.
  for (std::int32_t i = 1; i <= s.GetFirstElementNumber(); ++i) out.push_back(s.GetFirstElement(i));
  return out;
}

TEST(TransferRecords, SpecialTablesKeepOrderCaseAndDuplicates) {
  RQTransferApplication app;
  EXPECT_EQ(app.GetSpecialNumber(), 0);
  EXPECT_EQ(app.GetSpecialValue("SCALEMODE"), "");
  app.AddSpecial("SCALEMODE", "5");
  app.AddSpecial("ScaleMode", "0");
  app.AddSpecial("Empty", "");
  EXPECT_EQ(app.GetSpecialNumber(), 3);
  // Lookup ignores case and the first matching row wins: "SCALEMODE" and "ScaleMode" both match,
  // and the first answers "5".
  EXPECT_EQ(app.GetSpecialValue("scalemode"), "5");
  EXPECT_EQ(app.GetSpecialValue("EMPTY"), "");

  std::string name = "keep";
  std::string value = "keep";
  app.GetSpecial(4, name, value);  // outside the table: unchanged
  EXPECT_EQ(name + value, "keepkeep");
  app.GetSpecial(2, name, value);
  EXPECT_EQ(name + "=" + value, "ScaleMode=0");
  app.GetSpecial(0, name, value);  // row 0 is empty
  EXPECT_EQ(name + value, "");

  app.name = "Title";
  app.UnloadAll();
  // UnloadAll clears the table but not the name, and the next AddSpecial fills row 1 again.
  EXPECT_EQ(app.GetSpecialNumber(), 0);
  EXPECT_EQ(app.name, "Title");
  app.AddSpecial("A", "1");
  app.GetSpecial(1, name, value);
  EXPECT_EQ(name, "A");
}

TEST(TransferRecords, SceneListsAndElementTables) {
  RQTransferScene scene;
  EXPECT_EQ(
      scene.GetFirstElementNumber() + scene.GetSecondElementNumber() + scene.GetLastElementNumber(),
      0);
  scene.AddFirstElement("Back");
  scene.AddFirstElement("Back");
  scene.AddLastElement("Play");
  EXPECT_EQ(FirstList(scene), (std::vector<std::string>{"Back", "Back"}));
  EXPECT_EQ(scene.GetFirstElement(0), "");
  // Index 0 and an index past the last row both give an empty text.
  EXPECT_EQ(scene.GetFirstElement(3), "");
  EXPECT_EQ(scene.GetLastElement(1), "Play");
  scene.name = "MAIN";
  scene.UnloadAll();
  EXPECT_EQ(scene.GetFirstElementNumber() + scene.GetLastElementNumber(), 0);
  EXPECT_EQ(scene.name, "MAIN");

  RQTransferbutton button;
  std::string name = "n";
  std::string value = "v";
  // On an empty table, any index leaves both out-parameters as they were.
  button.GetShortcut(1, name, value);
  EXPECT_EQ(name + value, "nv");
  button.AddShortCut("PUSH", "Space");
  button.AddShortCut("PUSH", "P");
  button.AddSpecial("FADE", "1");
  button.GetShortcut(2, name, value);
  EXPECT_EQ(name + "=" + value, "PUSH=P");
  button.GetSpecial(0, name, value);
  EXPECT_EQ(name + value, "");
  button.buttonname = "Play";
  button.UnloadAll();
  EXPECT_EQ(button.GetShortcutNumber() + button.GetSpecialNumber(), 0);
  EXPECT_EQ(button.buttonname, "Play");
}

class FilledDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp asserts, so a text file without exactly 3 texts stops each test before its body runs.
    Start(db, skin.Path());
    ASSERT_EQ(texts.ReadTexte(skin.File("db/texte/english.txt")), 3);
  }
  SkinCopy skin{FixturePath("skin")};
  RQDataBaseMaster db;
  RQTextMaster texts;
};

TEST_F(FilledDatabase, ScenesLeaveOutDefaultAndAppend) {
  RQTransferScene main;
  main.AddSecondElement("Already");
  db.GetScene(main, 1);
  EXPECT_EQ(main.name, "MAIN");
  EXPECT_EQ(main.windowMask, "\\masks\\main.msk");
  EXPECT_EQ(main.GetSecondElementNumber(), 2);  // DEFAULT left out, appended after what was there
  EXPECT_EQ(main.GetSecondElement(1), "Already");
  EXPECT_EQ(main.GetSecondElement(2), "Play");
  EXPECT_EQ(main.GetSpecialValue("two"), "2");

  RQTransferScene untouched;
  untouched.name = "kept";
  // Indexes 3 and -1 lie outside the scene table here and change nothing. Index 0 copies the empty
  // row 0 and so clears the name.
  db.GetScene(untouched, 3);
  db.GetScene(untouched, -1);
  EXPECT_EQ(untouched.name, "kept");
  db.GetScene(untouched, 0);
  EXPECT_EQ(untouched.name, "");
}

TEST_F(FilledDatabase, PictureTextsComeFromTheTextTable) {
  RQTransferBitmap play;
  play.text = "before";
  db.GetBitmap(play, 2);
  EXPECT_EQ(play.text, "before");  // no text table set yet: unchanged
  db.SetTextMaster(&texts);
  db.GetBitmap(play, 2);
  EXPECT_EQ(play.name, "PlayP");
  EXPECT_EQ(play.text, "Play");
  EXPECT_EQ(play.Path, "grafike\\buttons.bmp");

  RQTransferBitmap title;
  db.GetBitmap(title, 3);
  EXPECT_EQ(title.text, "T_MISSING");  // a key without text stands for itself

  RQTransferBitmap outside;
  outside.name = "kept";
  outside.memTop = 7;
  db.GetBitmap(outside, db.GetBitmapNumber() + 1);
  EXPECT_EQ(outside.name, "kept");
  db.GetBitmap(outside, 1);
  EXPECT_EQ(outside.memTop, 7);  // not a field of the database's record
}

TEST_F(FilledDatabase, ElementsCarryQuicktipTextAndTheirRows) {
  db.SetTextMaster(&texts);
  RQTransferbutton play;
  play.AddShortCut("EARLIER", "F1");
  db.GetButton(play, 1);
  EXPECT_EQ(play.buttonname, "Play");
  EXPECT_EQ(play.QuickTip, "Start playing");
  EXPECT_EQ(play.left, 80);
  // The shortcut set before the call stays first and the database's three follow it, so row 4 is
  // the database's last.
  ASSERT_EQ(play.GetShortcutNumber(), 4);
  std::string name;
  std::string value;
  play.GetShortcut(4, name, value);
  EXPECT_EQ(name + "=" + value, "PUSH2=P");
  EXPECT_EQ(play.GetSpecialNumber(), 1);
  EXPECT_EQ(play.Slide + play.Cursor, "");
  // Fields that only matter while the engine runs come back as zeros and empty texts.
  EXPECT_EQ(play.MausPos + play.MausPosX + play.MausPosY + play.fadeStartTime + play.ChildIndex +
                play.Pointerposition + play.ScrollerHeadOffset,
            0);

  RQTransferbutton outside;
  db.GetButton(outside, 0);
  EXPECT_EQ(outside.buttonname, "");
  outside.buttonname = "kept";
  db.GetButton(outside, db.GetButtonNumber() + 1);
  EXPECT_EQ(outside.buttonname, "kept");
}

TEST_F(FilledDatabase, UnloadAllEmptiesTheTablesAndTheTextTable) {
  db.SetTextMaster(&texts);
  // UnloadAll also empties the text table installed with SetTextMaster and sets the picture folder
  // text back to "grafike\\".
  db.UnloadAll();
  EXPECT_EQ(db.GetSceneNumber() + db.GetBitmapNumber() + db.GetButtonNumber(), 0);
  EXPECT_EQ(texts.GetTextCount(), 0);
  EXPECT_EQ(db.GetGrafikstring(), "grafike\\");
}

}  // namespace
}  // namespace korvan::skindb::test
