// The sample pool's module on the shell's recording fakes: a skin with a
// small button bar (three slots), a catalogue that answers line counts, the
// message box, and the fake engine library behind the real engine bridge.
// Button presses and SetButtonState send the element's command back to the
// module, as the skin engine does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "screens/pool/zv_SamplePool.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace korvan {
namespace {

using test::program::Log;
using test::program::Only;

// Logs fills, renames, moves and deletes to the shared log, and answers line counts and paths from
// its maps.
class PoolCatalogue : public CatalogueModule {
 public:
  explicit PoolCatalogue(Log& log) : m_log(log) {}
  // operator[] answers 0 for a group that is not listed, and also adds it to the map.
  std::map<int32_t, int32_t> lines;  // group -> archive lines after a fill
  std::map<std::string, std::string> paths;

  void FillSampleWindow(const std::string& sortWord, int32_t group) override {
    m_log.push_back("catalogue.Fill " + sortWord + " " + std::to_string(group));
  }
  int32_t ArchiveLineCount(int32_t group) override { return lines[group]; }
  void ClearArchiveLineCounts() override { m_log.push_back("catalogue.ClearArchiveLineCounts"); }
  // Any name found in paths gets record 7, and any other name gets 0. WavePath answers the first
  // stored path only for record 7.
  int32_t RecordIndex(const std::string& displayName) override {
    return paths.count(displayName) != 0 ? 7 : 0;
  }
  std::string WavePath(int32_t recordIndex) override {
    return recordIndex == 7 && !paths.empty() ? paths.begin()->second : std::string();
  }
  void RenameSampleEntry(const std::string& oldName, const std::string& newName) override {
    m_log.push_back("catalogue.Rename " + oldName + "|" + newName);
  }
  void MoveSampleToGroup(const std::string& name, int32_t group) override {
    m_log.push_back("catalogue.Move " + name + " " + std::to_string(group));
  }
  void DeleteSampleEntry(const std::string& name, bool refresh) override {
    m_log.push_back("catalogue.Delete " + name + (refresh ? " refresh" : ""));
  }

 private:
  // A reference to rig.log. The fixture declares rig before the catalogue, so the log exists
  // before this reference is bound.
  Log& m_log;
};

class PoolMessage : public MessageModule {
 public:
  explicit PoolMessage(Log& log) : m_log(log) {}
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button1,
                   const std::string& button2, const std::string& label1,
                   const std::string& checkLabel, bool checkState) override {
    // Each dialog line starts with answerTo, which the tests expect to be 7 for the rename
    // question and 16 for the delete question.
    m_log.push_back("message.ShowMessage " + std::to_string(answerTo) + " " + title + "|" +
                    message + "|" + button1 + "|" + button2 + "|" + label1 + "|" + checkLabel);
  }
  void ShowEdit(const std::string& title, const std::string& label2, const std::string& edit,
                const std::string& button1, const std::string& label1, const std::string& button2,
                const std::string& button3, bool upper) override {
    m_log.push_back("message.ShowEdit " + std::to_string(answerTo) + " " + title + "|" + label2 +
                    "|" + edit + "|" + button1 + "|" + label1 + "|" + button2 + "|" + button3 +
                    (upper ? "|upper" : ""));
  }

 private:
  Log& m_log;
};

class SamplePool : public ::testing::Test {
 protected:
  // The bar's five buttons are added first, so they get consecutive indices. BUTTONPOS is the
  // slot, SZENEnn the scenes that show the button there, and HIDEELEMENT the cover shown when the
  // slot stays empty.
  SamplePool() {
    Shell().makers.samplePool = [] { return std::make_unique<zv_SamplePool>(); };
    // The button bar's buttons first, with consecutive indices: SP_KEYS names
    // a slot the bar lacks.
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>> bar = {
        {"SP_BEATS",
         {{"BUTTONPOS", "1"},
          {"HIDEELEMENT", "SP_HIDE_01"},
          {"SZENE01", "MAIN"},
          {"SZENE02", "FXBOX"}}},
        {"SP_BASS", {{"BUTTONPOS", "2"}, {"HIDEELEMENT", "SP_HIDE_02"}, {"SZENE01", "Main"}}},
        {"SP_SAMPLES",
         {{"BUTTONPOS", "1"}, {"HIDEELEMENT", "SP_HIDE_01"}, {"SZENE01", "BASSGENERATOR"}}},
        {"SP_MYSOUNDS",
         {{"BUTTONPOS", "3"},
          {"HIDEELEMENT", "SP_HIDE_03"},
          {"SZENE01", "MAIN"},
          {"SZENE02", "BASSGENERATOR"},
          {"SZENE04", "ANIMATOR"}}},
        {"SP_KEYS", {{"BUTTONPOS", "9"}, {"SZENE01", "MAIN"}}},
    };
    // Each bar button gets its settings by name. The module's remaining elements are added
    // afterwards, unless the bar already added them.
    for (const auto& [name, specials] : bar) rig.skin.Add(name).specials = specials;
    for (const std::string& name : zv_SamplePool::ElementNames()) {
      if (rig.skin.elements.count(name) == 0) rig.skin.Add(name);
    }
    rig.skin.Add("MA_SAMPLEPOOL");
    // The window's rectangle and bar settings, read by SecondInit. The window test expects the
    // rectangle to come back as archivLeft, archivTop, archivWidth and archivHeight.
    test::program::FakeSkin::Element& window = rig.skin.elements.at("SP_SAMPLE_WINDOW");
    window.rect = {16, 56, 1024, 288};
    window.specials = {{"BUTTONALLPOS", "3"}, {"BUTTONALL", "5"}, {"BUTTONFIRST", "SP_BEATS"}};
    // Texts for the dialogs. The rename question joins M_CHANGE_SAMPLE_NAME_1 and _2 with "\r\n".
    rig.skin.texts = {{"M_SAMPLE_NAME", "Name"},
                      {"M_CHANGE_SAMPLE_NAME_1", "One"},
                      {"M_CHANGE_SAMPLE_NAME_2", "Two"},
                      {"M_OK", "OK"},
                      {"M_QUIT", "Quit"},
                      {"M_DELETE_SAMPLE_TITLE", "Delete"},
                      {"M_DELETE_SAMPLE_TEXT", "Sure?"},
                      {"M_YES", "Yes"},
                      {"M_NO", "No"}};
    rig.SetUpProduct();
    rig.StartEngine();
    UniMatrix::modules.message = &message;
    UniMatrix::catalogue = &catalogue;
    rig.organizer.actualScene = "MAIN";
    // A press or a SetButtonState reaches the module as a command that carries only the element's
    // index, the way the skin engine sends them.
    const auto send = [this](int32_t element) { Pool().TakeCommand("", "", "", element, ""); };
    rig.skin.onPush = send;
    rig.skin.onSetState = send;
    Pool().FirstInit();
    // With sort mode NO, every fill logs as "catalogue.Fill NO <group>".
    Pool().sortMode = "NO";
    rig.log.clear();
  }

  // Start-up's second set-up and the pool's first opening on the main screen.
  void Open() {
    // The main screen's first opening: the push on SP_BEATS fills group 1. firstPool is cleared so
    // that later calls take the path for a pool already opened. The logs and engine calls are then
    // emptied.
    Pool().SecondInit();
    rig.skin.PushButton(Index("SP_BEATS"));
    Pool().SetPoolDefaults();
    Pool().firstPool = false;
    rig.log.clear();
    Engine();
  }

  zv_SamplePool& Pool() { return static_cast<zv_SamplePool&>(*UniMatrix::modules.samplePool); }
  int32_t Index(const std::string& name) { return rig.skin.elements.at(name).index; }
  std::string I(const std::string& name) { return std::to_string(Index(name)); }
  // Commands are sent as "FN_" plus the element's name. For the scroller, the second argument
  // carries its value as text.
  int32_t Send(const std::string& name, const std::string& scroll = "") {
    return Pool().TakeCommand("FN_" + name, "", name, Index(name), scroll);
  }
  Log Fills() { return Only(rig.log, "catalogue.Fill "); }
  Log Catalogue() { return Only(rig.log, "catalogue."); }
  Log Visible() { return Only(rig.log, "skin.SetElementVisible "); }
  // The engine's archive calls so far, forgotten.
  Log Engine() {
    Log archive;
    for (const std::string& call : rig.engine.Calls()) {
      if (call.find("Archive") != std::string::npos) archive.push_back(call);
    }
    rig.engine.Clear();
    return archive;
  }
  Log Universal() { return Only(rig.log, "skin.UniversalBefehl "); }

  test::program::ShellRig rig;
  PoolCatalogue catalogue{rig.log};
  PoolMessage message{rig.log};
};

TEST_F(SamplePool, SecondInitTakesTheWindowAndArrangesTheBarForTheMainScreen) {
  Pool().SecondInit();
  EXPECT_EQ(Pool().archivLeft, 16);
  EXPECT_EQ(Pool().archivTop, 56);
  EXPECT_EQ(Pool().archivWidth, 1024);
  EXPECT_EQ(Pool().archivHeight, 288);
  EXPECT_TRUE(Pool().firstPool);
  // Every group's scroller starts at 1000, here groups 1 and 32.
  EXPECT_EQ(Pool().ScrollValue(1), 1000.0);
  EXPECT_EQ(Pool().ScrollValue(32), 1000.0);
  EXPECT_EQ(Catalogue(), (Log{"ClearArchiveLineCounts"}));
  // Slot names are compared ignoring case ("Main"); SP_KEYS's slot 9 is
  // outside the bar.
  EXPECT_EQ(Visible(),
            (Log{I("SP_BEATS") + " shown", I("SP_BASS") + " shown", I("SP_MYSOUNDS") + " shown"}));
}

// The pool shown over the bass generator after the main screen: the bar
// shows SP_SAMPLES, the cover of slot 2 and SP_MYSOUNDS; the bass family's
// button refills group 23 with that group's own scroller value.
TEST_F(SamplePool, ChangePoolArrangesTheBarAndSwitchesToTheFamilysGroup) {
  catalogue.lines = {{1, 9}, {23, 9}};
  Open();
  ASSERT_EQ(Pool().actualGroupNum, 1);
  // Scroller 0 on nine lines seeks track 4, the last position.
  Send("SP_SCROLL", "0");  // group 1 at its last lines
  rig.log.clear();
  Engine();

  Pool().ChangePool("BASSGENERATOR", false);
  // In slot 1 SP_BEATS gives way to SP_SAMPLES. Slot 2 has no button for this scene, so SP_BASS is
  // hidden and its cover SP_HIDE_02 is shown. SP_MYSOUNDS lists BASSGENERATOR and stays visible.
  EXPECT_EQ(Visible(), (Log{I("SP_BEATS") + " hidden", I("SP_SAMPLES") + " shown",
                            I("SP_BASS") + " hidden", I("SP_HIDE_02") + " shown"}));
  EXPECT_EQ(Fills(), (Log{"NO 23"}));
  EXPECT_EQ(Pool().actualGroupNum, 23);
  EXPECT_EQ(Pool().habIchSchon, "BASSGENERATOR");
  const Log skin = Only(rig.log, "skin.");
  EXPECT_EQ(skin.front(), "PushButton " + I("SP_TRICK"));
  // The old group's position first, then the new group's own.
  EXPECT_NE(std::find(skin.begin(), skin.end(), "SetScrollerValueSilent " + I("SP_SCROLL") + " d0"),
            skin.end());
  EXPECT_EQ(skin.back(), "SetScrollerValueSilent " + I("SP_SCROLL") + " d1000");
  // Group 1 at scroller 0 gives track 4, then group 23 at 1000 gives track 0.
  EXPECT_EQ(Engine(), (Log{"ArchiveSeekToTrak(4)", "ArchiveSeekToTrak(0)"}));

  // The same scene again changes nothing; simply refills every time.
  rig.log.clear();
  // With false, the same scene returns before logging anything. With true, it refills even though
  // the scene is unchanged, and the scene name matches in any case.
  Pool().ChangePool("BASSGENERATOR", false);
  EXPECT_TRUE(rig.log.empty());
  Pool().ChangePool("BASSGENERATOR", true);
  Pool().ChangePool("bassgenerator", true);
  EXPECT_EQ(Fills(), (Log{"NO 23", "NO 23"}));
  EXPECT_TRUE(Visible().empty());

  // Back on the main screen the main family's group comes back.
  rig.log.clear();
  Pool().ChangePool("MAIN", false);
  EXPECT_EQ(Fills(), (Log{"NO 1"}));
  EXPECT_EQ(Pool().ScrollValue(1), 0.0);
  // A scene outside the families lights nothing.
  rig.log.clear();
  // MIXER is in no family, so no button is chosen and nothing is filled.
  Pool().ChangePool("MIXER", false);
  EXPECT_TRUE(Fills().empty());
}

TEST_F(SamplePool, CategoryButtonsSwitchOnlyWhenTheyChangeOrAfterChangePool) {
  Open();
  EXPECT_EQ(Pool().SetButton(zv_SamplePool::Family::Main), Index("SP_BEATS"));
  // SP_BEATS is already the main family's button, so pressing it fills nothing. SP_BASS fills
  // group 3 and becomes the button of the main family.
  EXPECT_EQ(Send("SP_BEATS"), 1);
  EXPECT_TRUE(Fills().empty());
  EXPECT_EQ(Send("SP_BASS"), 1);
  EXPECT_EQ(Fills(), (Log{"NO 3"}));
  EXPECT_EQ(Pool().SetButton(zv_SamplePool::Family::Main), Index("SP_BASS"));

  // SP_MYSOUNDS takes the family of the screen beneath: the main family's
  // button changes, the groove family keeps its own.
  rig.log.clear();
  Send("SP_MYSOUNDS");
  EXPECT_EQ(Fills(), (Log{"NO 12"}));
  EXPECT_EQ(Pool().SetButton(zv_SamplePool::Family::Main), Index("SP_MYSOUNDS"));
  EXPECT_EQ(Pool().SetButton(zv_SamplePool::Family::Groove), Index("SP_KICK"));
  // On a screen outside the families it switches nothing.
  rig.log.clear();
  rig.organizer.actualScene = "ANIMATOR";
  // ANIMATOR is among SP_MYSOUNDS's scenes but belongs to no family, so pressing the button fills
  // nothing.
  Send("SP_MYSOUNDS");
  EXPECT_TRUE(Fills().empty());

  // Pressed again right after ChangePool, the current button refills.
  rig.organizer.actualScene = "MAIN";
  // With onSetState cleared, SetButtonState is only logged and not sent back to the module. The
  // re-press is therefore left for the test to make.
  rig.skin.onSetState = nullptr;
  Pool().ChangePool("FXBOX", false);
  EXPECT_EQ(Only(rig.log, "skin.SetButtonState "), (Log{I("SP_MYSOUNDS") + " active"}));
  rig.log.clear();
  // The first press after ChangePool refills group 12. The next press of the same button is
  // ignored again.
  Send("SP_MYSOUNDS");
  EXPECT_EQ(Fills(), (Log{"NO 12"}));
  rig.log.clear();
  Send("SP_MYSOUNDS");
  EXPECT_TRUE(Fills().empty());
}

TEST_F(SamplePool, ScrollsAGroupOfNineLinesAndLeavesSmallGroupsAlone) {
  // Group 1 has nine lines and scrolls. Group 3 has five lines, and the pool leaves it alone.
  catalogue.lines = {{1, 9}, {3, 5}};
  Pool().SecondInit();
  rig.log.clear();
  rig.skin.PushButton(Index("SP_BEATS"));
  EXPECT_EQ(Universal(), (Log{"YR_SetJumpStep i" + I("SP_SCROLL") + " i555"}));
  EXPECT_EQ(Engine(), (Log{"ArchiveSeekToTrak(0)"}));  // scroller 1000: the first line

  struct Case {
    const char* what;
    std::string scroll;  // sent by the scroller; empty: a key
    bool up;
    double before, after;
    const char* seek;
  };
  // Scroller 1000 is the top (track 0) and 0 the last (track 4), so 500 seeks track 2. The keys
  // move by 250 within 0 to 1000: up from 900 stops at 1000, down from 100 stops at 0, and down
  // from 1000 gives 750, which is track 1.
  const Case cases[] = {
      {"scroller at 0", "0", false, 1000, 0, "ArchiveSeekToTrak(4)"},
      {"scroller at 500", "500", false, 0, 500, "ArchiveSeekToTrak(2)"},
      {"Up capped", "", true, 900, 1000, "ArchiveSeekToTrak(0)"},
      {"Down capped", "", false, 100, 0, "ArchiveSeekToTrak(4)"},
      {"Down by a step", "", false, 1000, 750, "ArchiveSeekToTrak(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.scroll.empty()) {
      // Sets the starting value through the scroller, then forgets that seek, so only the key's
      // own seek is checked.
      Send("SP_SCROLL", std::to_string(int(c.before)));
      Engine();
      c.up ? Pool().LineUpPool() : Pool().LineDownPool();
    } else {
      Send("SP_SCROLL", c.scroll);
    }
    EXPECT_EQ(Pool().ScrollValue(1), c.after);
    EXPECT_EQ(Engine(), (Log{c.seek}));
  }

  // Five lines: the keys change nothing, the scroller stores without seeking.
  Send("SP_BASS");
  Engine();
  rig.log.clear();
  Pool().LineUpPool();
  Pool().LineDownPool();
  EXPECT_EQ(Pool().ScrollValue(3), 1000.0);
  Send("SP_SCROLL", "300");
  EXPECT_EQ(Pool().ScrollValue(3), 300.0);
  Send("SP_SCROLL", "not a number");
  EXPECT_EQ(Pool().ScrollValue(3), 300.0);
  EXPECT_TRUE(Engine().empty());
  EXPECT_TRUE(Only(rig.log, "skin.SetScrollerValueSilent").empty());
}

TEST_F(SamplePool, ContextMenuSortsAndEndsWithTheSurfaceUnlocked) {
  Open();
  UniMatrix::quickTipsOn = true;
  // The length sort answers 0, sets SIZE, refills the current group 1, and starts with
  // UpdateDisplayWindows. With quick tips on, it ends by switching them back on, unlocking the
  // surface and setting focus.
  EXPECT_EQ(Pool().TakeCommand("KontextMenu", "m_sort_length", "SP_SAMPLE_WINDOW",
                               Index("SP_SAMPLE_WINDOW"), ""),
            0);
  EXPECT_EQ(Pool().sortMode, "SIZE");
  EXPECT_EQ(Fills(), (Log{"SIZE 1"}));
  EXPECT_EQ(rig.engine.Calls().front(), "UpdateDisplayWindows()");
  const Log universal = Universal();
  ASSERT_GE(universal.size(), 3u);
  EXPECT_EQ(Log(universal.end() - 3, universal.end()),
            (Log{"YR_QuicktipsOn", "YR_UnlockSurface", "YR_SetFocus"}));

  const std::pair<const char*, const char*> sorts[] = {{"M_SORTING_NO", "NO"},
                                                       {"M_SORTING_ALPHABETICAL", "ALPHA"},
                                                       {"M_SORTING_HARMONY", "HARMONY"}};
  // Each sort entry refills group 1 with its own sort word.
  for (const auto& [key, word] : sorts) {
    rig.log.clear();
    Pool().OrganizeContextMenu(key);
    EXPECT_EQ(Fills(), (Log{std::string(word) + " 1"}));
  }
  // An unknown entry only closes the menu.
  rig.log.clear();
  UniMatrix::quickTipsOn = false;
  Pool().OrganizeContextMenu("M_SOMETHING");
  EXPECT_TRUE(Fills().empty());
  EXPECT_EQ(Universal(), (Log{"YR_UnlockSurface", "YR_SetFocus"}));
}

TEST_F(SamplePool, RenamesTheSampleUnderTheMouseWhenTheUserConfirmsAName) {
  Open();
  // The engine names "Loop 7" as the sample under the mouse. The catalogue path of that sample
  // becomes the dialog's label.
  rig.engine.Answer("GetArchiveSampleName", 0, 0, 0, "Loop 7");
  catalogue.paths = {{"Loop 7", "/samples/loop7.wav"}};
  Pool().OrganizeContextMenu("M_RENAME_SAMPLE");
  EXPECT_EQ(Only(rig.log, "message."),
            (Log{"ShowEdit 7 Name|One\r\nTwo|Loop 7|OK|/samples/loop7.wav|Quit||upper"}));

  struct Case {
    int32_t answer;
    const char* name;
    bool renamed;
  };
  // Answer 2 or an empty name renames nothing. Only answer 1 with a name renames the sample.
  for (const Case& c : {Case{2, "New", false}, Case{1, "", false}, Case{1, "New", true}}) {
    rig.log.clear();
    Pool().DLT001_SampleName_Answer(c.answer, c.name);
    EXPECT_EQ(Catalogue(), c.renamed ? Log{"Rename Loop 7|New"} : Log{}) << c.answer;
  }
}

TEST_F(SamplePool, DeletesEverySelectedSampleThenRefillsOnce) {
  Open();
  Pool().OrganizeContextMenu("M_DELETE_SAMPLE");
  // The delete question opens as dialog 16 with Yes and No.
  EXPECT_EQ(Only(rig.log, "message."), (Log{"ShowMessage 16 Delete|Sure?|Yes|No||"}));

  rig.log.clear();
  // The engine's selection is a list of names separated by '|'. Each name is deleted, then the
  // pool refills once.
  rig.engine.Answer("GetArchiveSelectedWave", 0, 0, 0, "A|B|C");
  Pool().DLS005_DeleteSample_Answer(1);
  EXPECT_EQ(Catalogue(), (Log{"Delete A", "Delete B", "Delete C", "Fill NO 1"}));

  // A sample the catalogue keeps stays selected: it is tried once.
  rig.log.clear();
  // Three identical names give a single Delete.
  rig.engine.Answer("GetArchiveSelectedWave", 0, 0, 0, "Block|Block|Block");
  Pool().DLS005_DeleteSample_Answer(1);
  EXPECT_EQ(Catalogue(), (Log{"Delete Block", "Fill NO 1"}));

  // No: nothing deleted, the pool refilled all the same.
  rig.log.clear();
  rig.engine.Answer("GetArchiveSelectedWave", 0, 0, 0, "A");
  // Answer 2 deletes nothing, but the pool still refills group 1.
  Pool().DLS005_DeleteSample_Answer(2);
  EXPECT_EQ(Catalogue(), (Log{"Fill NO 1"}));
}

TEST_F(SamplePool, ASampleDroppedOnACategoryButtonMovesIntoItsGroup) {
  Open();
  // Each button with the group its drop moves the sample into. nullptr marks elements where a drop
  // moves nothing.
  const std::pair<const char*, const char*> drops[] = {
      {"SP_BASS", "Move Loop 3"},     {"SP_MYSOUNDS", "Move Loop 12"}, {"SP_KICK", "Move Loop 13"},
      {"SP_SAMPLES", "Move Loop 23"}, {"SP_SKYBOX", nullptr},          {"SP_TRICK", nullptr},
      {"SP_SAMPLE_WINDOW", nullptr},
  };
  for (const auto& [button, move] : drops) {
    rig.log.clear();
    // hitButton is the element the skin reports under the drop, and 0 means none.
    rig.skin.hitButton = Index(button);
    Pool().DropInNewGroup("Loop");
    EXPECT_EQ(Catalogue(), move ? Log{move} : Log{}) << button;
  }
  rig.log.clear();
  rig.skin.hitButton = 0;
  Pool().DropInNewGroup("Loop");
  EXPECT_TRUE(Catalogue().empty());
}

TEST_F(SamplePool, CloseModesAndTheElementsItAnswers) {
  Open();
  rig.skin.onSetState = nullptr;
  // Closing sets the main screen's pool button back to passive.
  EXPECT_EQ(Send("SP_CLOSE"), 1);
  EXPECT_EQ(Only(rig.log, "skin.SetButtonState "), (Log{I("MA_SAMPLEPOOL") + " passive"}));

  // The explorer and the web archive relight the main family's button
  // silently; the next fill ends archive mode, explorer mode stays.
  rig.log.clear();
  // The web archive is opened with the browser laid exactly over the sample window's rectangle.
  Send("SP_WWWARCHIVE");
  EXPECT_TRUE(Pool().archivDa);
  // The archive browser lies over the sample window, shown until a fill.
  ASSERT_TRUE(Pool().archiv);
  EXPECT_TRUE(Pool().archiv->Visible());
  EXPECT_EQ(Pool().archiv->WindowLeft(), Pool().archivLeft);
  EXPECT_EQ(Pool().archiv->WindowTop(), Pool().archivTop);
  EXPECT_EQ(Pool().archiv->WindowWidth(), Pool().archivWidth);
  EXPECT_EQ(Pool().archiv->WindowHeight(), Pool().archivHeight);
  Send("SP_EXPLORER");
  EXPECT_FALSE(Pool().archiv->Visible());
  // The explorer takes the sample window's place.
  ASSERT_TRUE(Pool().explorer);
  EXPECT_TRUE(Pool().explorer->Visible());
  Pool().HideExplorer();
  EXPECT_FALSE(Pool().explorerDa);
  EXPECT_FALSE(Pool().explorer->Visible());
  Send("SP_EXPLORER");
  EXPECT_FALSE(Pool().archivDa);
  EXPECT_TRUE(Pool().explorerDa);
  EXPECT_EQ(Only(rig.log, "skin.SetButtonStateSilent "),
            (Log{I("SP_BEATS") + " active", I("SP_BEATS") + " active", I("SP_BEATS") + " active"}));

  // Each of these elements is answered with 1.
  for (const char* name : {"SP_TRICK", "SP_HIDE_07", "SP_BACKGROUND", "SP_SAMPLE_WINDOW",
                           "SP_NORMAL_KONTEXT", "SP_IMPORT_KONTEXT"}) {
    EXPECT_EQ(Send(name), 1) << name;
  }
  // An element index of -1 and MA_SAMPLEPOOL are not handled here and answer 0.
  EXPECT_EQ(Pool().TakeCommand("x", "", "MA_PLAY", -1, ""), 0);
  EXPECT_EQ(Pool().TakeCommand("x", "", "MA_SAMPLEPOOL", Index("MA_SAMPLEPOOL"), ""), 0);
}

TEST(SamplePoolArchive, TheUsersSettingWinsOverTheSkinsAddress) {
  testsupport::TempDir dir("pool-archive");
  struct Case {
    const char* file;  // the settings file's text; nullptr: no file
    const char* skinText;
    const char* address;
  };
  // An ArchiveAddress in the [SamplePool] section wins over the skin, even when it is empty. A key
  // in any other section is ignored. A skin text left as the key T_WWW_ARCHIVE gives no address.
  const Case cases[] = {
      {nullptr, "http://skin.example/archive.html", "http://skin.example/archive.html"},
      {nullptr, "T_WWW_ARCHIVE", ""},
      {"[SamplePool]\nArchiveAddress=http://own.example/a.html\n", "http://skin.example/",
       "http://own.example/a.html"},
      {"[SamplePool]\nArchiveAddress=http://own.example/a.html\n", "T_WWW_ARCHIVE",
       "http://own.example/a.html"},
      // Set empty: no archive, whatever the skin says.
      {"[SamplePool]\nArchiveAddress=\n", "http://skin.example/", ""},
      {"[Other]\nArchiveAddress=http://own.example/\n", "http://skin.example/",
       "http://skin.example/"},
  };
  // Numbers the settings files so each case reads its own file. A case with no file text writes
  // none.
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = dir.Folder() + "settings" + std::to_string(++n) + ".ini";
    if (c.file != nullptr) testsupport::WriteFile(file, c.file);
    EXPECT_EQ(zv_SamplePool::ArchiveAddress(file, c.skinText), c.address) << n;
  }
}

}  // namespace
}  // namespace korvan
