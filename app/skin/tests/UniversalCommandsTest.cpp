// The universal commands: the words and their results, the conversions of the
// values, and the commands on windows, pointer and switches, over scenes
// built by hand.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "SurfaceSupport.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "skin/elementops/UniversalCommands.h"
#include "skin/elementops/UniversalValues.h"
#include "window/events/Input.h"

namespace korvan::test {
namespace {

// A result's kind and number: "i16 1", "i32 7", "window", "none".
std::string Shown(const std::any& result) {
  // Each any_cast on a pointer gives null unless the result holds exactly that type, so int16_t
  // and int32_t results stay apart; an empty result shows as "none" and any other held type as
  // "other".
  if (const auto* v = std::any_cast<int16_t>(&result)) return "i16 " + std::to_string(*v);
  if (const auto* v = std::any_cast<int32_t>(&result)) return "i32 " + std::to_string(*v);
  if (const auto* v = std::any_cast<RQSceneWindow*>(&result)) return *v ? "window" : "no window";
  if (const auto* v = std::any_cast<std::string>(&result)) return "text " + *v;
  return result.has_value() ? "other" : "none";
}

// Scene 1 "MAIN" is the parent placed inside the background window and scene 2 "POOL" is a second
// scene; the document opener is replaced by a recorder, so opening a document starts no desktop
// program and the tests read `opened` instead.
class UniversalCommandsTest : public Surface {
 protected:
  void SetUp() override {
    ASSERT_EQ(AddScene("MAIN", 100, 50, 800, 600), 1);
    ASSERT_EQ(AddScene("POOL", 0, 0, 200, 100), 2);
    // The recorder answers true, as a successful open would, and keeps each path in call order.
    engine.SetDocumentOpener([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
  }
  // Every command result is compared as text such as "i16 1", so a wrong result type fails just as
  // a wrong number does.
  std::string Run(const std::string& word, EventArgs values = {}) {
    return Shown(engine.UniversalBefehl(word, values));
  }
  std::vector<std::string> opened;  // documents the desktop was asked to open
};

TEST(UniversalValuesTest, ConversionsRoundHalfToEvenReadTheCLocaleAndKeepMissingApart) {
  struct Case {
    std::any value;
    std::optional<int32_t> integer;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases{
      {int32_t{7}, 7, "7"},
      {int16_t{-3}, -3, "-3"},
      {2.5, 2, "2.5"},
      {3.5, 4, "3.5"},
      {-2.5, -2, "-2.5"},
      {std::string("12"), 12, "12"},
      {std::string(" 4.5 "), 4, " 4.5 "},
      {std::string("1,5"), std::nullopt, "1,5"},
      {std::string("abc"), std::nullopt, "abc"},
      {std::string(), std::nullopt, ""},
      {int64_t{1} << 40, std::nullopt, "1099511627776"},
      {std::string("4294967296"), std::nullopt, "4294967296"},
      {double(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max(),
       "2147483647"},
      {true, -1, "True"},
      {std::any(), std::nullopt, std::nullopt},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Labels any failure with the case's position in the table.
    SCOPED_TRACE(i);
    EXPECT_EQ(AnyToInt(cases[i].value), cases[i].integer);
    EXPECT_EQ(AnyToText(cases[i].value), cases[i].text);
  }
  // Slot 0 holds nothing and so counts as missing, slot 1 holds an empty text and counts as given,
  // and slot 9 lies past the end and is missing; a default is used only for a missing slot, so the
  // empty text yields no integer and no real rather than the default.
  const EventArgs given{std::any(), std::string()};
  const UniversalValues values(given);
  EXPECT_TRUE(values.Missing(0));
  EXPECT_FALSE(values.Missing(1));  // empty text is given
  EXPECT_TRUE(values.Missing(9));
  EXPECT_EQ(values.Int(0, -1), -1);
  EXPECT_EQ(values.Int(1, -1), std::nullopt);  // no default for empty text
  EXPECT_EQ(values.Text(0, "x"), "x");
  EXPECT_EQ(values.Real(1), std::nullopt);
}

TEST_F(UniversalCommandsTest, WordsMatchWholeWithoutRegardToCaseAndEachAnswersItsResultType) {
  // Sixty words, none equal to another without regard to case.
  std::set<std::string> folded;
  // Folding each word's case into a set merges any two words that differ only in case, so a set as
  // large as kCount proves no two collide.
  for (const auto& command : UniversalCommands::Table()) {
    folded.insert(FoldCase(command.word));
  }
  EXPECT_EQ(folded.size(), UniversalCommands::kCount);

  // The pointer is reset to Default before each spelling, so finding Wait afterwards proves that
  // this spelling ran the command.
  for (const char* word : {"yr_mausuhr", "YR_MAUSUHR", "YR_MausUhr"}) {
    platform::win::setAppPointer(platform::win::Pointer::Default);
    EXPECT_EQ(Run(word), "i16 1") << word;
    EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Wait) << word;
  }
  platform::win::setAppPointer(platform::win::Pointer::Default);
  // A trailing or leading space, a missing prefix, the bare prefix, an empty word and a shortened
  // word all answer i16 0 and leave the pointer alone: matching takes the whole word, with no
  // trimming and no prefix match.
  for (const char* word : {"YR_MausUhr ", " YR_MausUhr", "MausUhr", "YR_", "", "YR_MausUh"}) {
    EXPECT_EQ(Run(word), "i16 0") << '"' << word << '"';
  }
  EXPECT_EQ(platform::win::appPointer(), platform::win::Pointer::Default);

  // Callers' spellings select the table's words.
  for (const char* word : {"YR_UnLockSurface", "YR_NULLMAUS", "YR_Setfocus", "YR_UpDateWindow",
                           "YR_UniDialogBefehl", "YR_GetMemDCHeight", "YR_UnlockButton"}) {
    EXPECT_EQ(Run(word), "i16 1") << word;
  }

  // Without values every word is known; the getters that convert before
  // asking answer 1, the scene window lookup an empty reference.
  for (const auto& command : UniversalCommands::Table()) {
    // Run with no values at all, every word of the table answers i16 1 except the scene window
    // lookup, whose null window pointer shows as "no window".
    const std::string word(command.word);
    const std::string expected = EqualsText(word, "YR_GetSceneWindow") ? "no window" : "i16 1";
    EXPECT_EQ(Run(word), expected) << word;
  }
  // The pointer is program-wide state, so it is put back here for the tests that follow.
  platform::win::setAppPointer(platform::win::Pointer::Default);
}

TEST_F(UniversalCommandsTest, PointerCommandsSetTheProgramsPointer) {
  struct Case {
    const char* word;
    platform::win::Pointer pointer;
  };
  // YR_MausHand and YR_NullMaus both end on the custom pointer, told apart only by the word.
  for (const Case& c : {Case{"YR_MausUhr", platform::win::Pointer::Wait},
                        Case{"YR_MausHand", platform::win::Pointer::Custom},
                        Case{"YR_NullMaus", platform::win::Pointer::Custom},
                        Case{"YR_MausZeiger", platform::win::Pointer::Default}}) {
    Run(c.word);
    EXPECT_EQ(platform::win::appPointer(), c.pointer) << c.word;
  }
}

TEST_F(UniversalCommandsTest, ValuesThatDoNotConvertStopTheCommandAndExtraValuesAreIgnored) {
  RQSceneWindow& main = Window(1);
  main.Window().setGeometry(10, 20, 300, 200);
  // A value that does not convert still answers i16 1; the result does not report failure.
  EXPECT_EQ(Run("YR_UpdateWindow", {std::string("abc")}), "i16 1");
  // Four values: the height is missing, nothing moves.
  EXPECT_EQ(Run("YR_SetWindow", {1, 40, 50, 60}), "i16 1");
  EXPECT_EQ(main.Window().geometry(), platform::gfx::Rect::sized(10, 20, 300, 200));
  // The top "x" does not convert, so the whole command stops and no part of the rectangle changes.
  EXPECT_EQ(Run("YR_SetWindow", {1, 40, std::string("x"), 60, 70}), "i16 1");
  EXPECT_EQ(main.Window().geometry(), platform::gfx::Rect::sized(10, 20, 300, 200));
  // Values past those used change nothing.
  EXPECT_EQ(Run("YR_SETWINDOWPOS", {std::string("1"), 40.4, 50, 999, 999, 999}), "i16 1");
  EXPECT_EQ(main.Window().geometry(), platform::gfx::Rect::sized(40, 50, 300, 200));
  // The size-only word keeps the position 40, 50 set just before.
  EXPECT_EQ(Run("YR_SETWINDOWSIZE", {1, 320, 240}), "i16 1");
  EXPECT_EQ(main.Window().geometry(), platform::gfx::Rect::sized(40, 50, 320, 240));
  EXPECT_EQ(Run("YR_SetWindow", {1, 5, 6, 70, 80}), "i16 1");
  EXPECT_EQ(main.Window().geometry(), platform::gfx::Rect::sized(5, 6, 70, 80));
  // The stored rectangles follow the move.
  engine.SetScene(1);
  EXPECT_EQ(Run("YR_SetWindow", {1, 7, 8, 90, 100}), "i16 1");
  EXPECT_EQ(main.GetMyWidth(), 90);
  EXPECT_EQ(main.GetMyHeight(), 100);
  // No window for the index: nothing.
  for (const EventArgs& values : {EventArgs{0, 1, 1, 1, 1}, EventArgs{9, 1, 1, 1, 1}}) {
    EXPECT_EQ(Run("YR_SetWindow", values), "i16 1");
  }
}

TEST_F(UniversalCommandsTest, FocusGoesToTheSceneOrWithoutAValueToTheBackground) {
  engine.SetScene(1);
  platform::win::pumpMessages();
  Run("YR_SetFocus", {1});
  EXPECT_TRUE(Window(1).Window().hasFocus());
  // A value that does not convert stops the command, so focus stays on scene 1 instead of falling
  // back to the background as it does with no value.
  Run("YR_SetFocus", {std::string("abc")});
  EXPECT_TRUE(Window(1).Window().hasFocus());
  Run("YR_SetFocus");
  EXPECT_TRUE(Background().Window().hasFocus());
  EXPECT_FALSE(Window(1).Window().hasFocus());
}

TEST_F(UniversalCommandsTest, EventSwitchesFollowTheSceneIndexMatrix) {
  struct State {
    bool mouse1, mouse2, background, drag1, drag2, universal1, universal2;
    bool operator==(const State&) const = default;
  };
  // Reads seven switches at once: mouse, drag and universal events for each scene, plus the
  // background's event switch.
  const auto read = [&] {
    return State{Window(1).SendMausEvents,
                 Window(2).SendMausEvents,
                 Background().EventsActive(),
                 Window(1).DoYouSendDragEvents(),
                 Window(2).DoYouSendDragEvents(),
                 Window(1).DoYouSendUniversalEvents(),
                 Window(2).DoYouSendUniversalEvents()};
  };
  // Puts every switch of both scenes and the background into one state, so each case starts from a
  // known state and shows only what its command changed.
  const auto set = [&](bool on) {
    for (int32_t s : {1, 2}) {
      on ? Window(s).ActivateEvents() : Window(s).DeActivateEvents();
      on ? Window(s).ActivateDragEvents() : Window(s).DeActivateDragEvents();
      on ? Window(s).ActivateUniversalEvents() : Window(s).DeActivateUniversalEvents();
    }
    on ? Background().ActivateEvents() : Background().DeActivateEvents();
  };
  struct Case {
    const char* word;
    EventArgs values;
    bool startOn;
    State expected;
  };
  const bool T = true, F = false;
  // No value or -1 affects both scenes and the background, 0 only the background, and a scene
  // index only that scene; for example {2} from all off turns on mouse events of scene 2 alone.
  // The drag and universal words with 0 change nothing, and "x" or the unknown scene 9 change
  // nothing either.
  const std::vector<Case> cases{
      {"YR_SendMausEventsToCom", {}, F, {T, T, T, F, F, F, F}},
      {"YR_SendMausEventsToCom", {-1}, F, {T, T, T, F, F, F, F}},
      {"YR_SendMausEventsToCom", {0}, F, {F, F, T, F, F, F, F}},
      {"YR_SendMausEventsToCom", {2}, F, {F, T, F, F, F, F, F}},
      {"YR_SendNoMausEventsToCom", {}, T, {F, F, F, T, T, T, T}},
      {"YR_SendNoMausEventsToCom", {0}, T, {T, T, F, T, T, T, T}},
      {"YR_SendDragEventsToCom", {}, F, {F, F, F, T, T, F, F}},
      {"YR_SendDragEventsToCom", {0}, F, {F, F, F, F, F, F, F}},
      {"YR_SendDragEventsToCom", {1}, F, {F, F, F, T, F, F, F}},
      {"YR_SendNoDragEventsToCom", {2}, T, {T, T, T, T, F, T, T}},
      {"YR_SendUniversalEventsToCom", {}, F, {F, F, F, F, F, T, T}},
      {"YR_SendUniversalEventsToCom", {0}, F, {F, F, F, F, F, F, F}},
      {"YR_SendNoUniversalEventsToCom", {1}, T, {T, T, T, T, T, F, T}},
      {"YR_SendMausEventsToCom", {std::string("x")}, F, {F, F, F, F, F, F, F}},
      {"YR_SendMausEventsToCom", {9}, F, {F, F, F, F, F, F, F}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + cases[i].word);
    set(cases[i].startOn);
    EXPECT_EQ(Run(cases[i].word, cases[i].values), "i16 1");
    EXPECT_TRUE(read() == cases[i].expected);
  }
}

// An element that records its drag switch.
class DropTarget : public RQElement {
 public:
  // 0 means the element was never switched, so an element passed over stays distinguishable from
  // one switched off.
  int32_t switched = 0;  // 0 never, 1 on, -1 off
  void ActivateDragDrop(bool on) override { switched = on ? 1 : -1; }
};

TEST_F(UniversalCommandsTest, DragSwitchReachesEveryElementOfTheScenesThreeListsWithAKeyword) {
  std::vector<DropTarget*> targets;
  // Each target is placed only in a paint layer of a scene, not in the scene's active list, so the
  // switch is shown to walk the layers themselves.
  const auto add = [&](int32_t scene, std::vector<std::unique_ptr<IndexCollection>>& layer,
                       const std::string& keyword) {
    auto element = std::make_unique<DropTarget>();
    element->BSubTyp = keyword;
    targets.push_back(element.get());
    engine.m_elements.push_back(std::move(element));
    const int32_t index = int32_t(engine.m_elements.size()) - 1;
    layer[size_t(scene)]->Add(index, std::to_string(index));
  };
  add(1, engine.m_lastElements, "BUTTON");
  add(1, engine.m_secondElements, "SCROLLER");
  add(1, engine.m_firstElements, "IMAGE");
  add(1, engine.m_lastElements, "");  // no keyword: passed over
  add(2, engine.m_lastElements, "BUTTON");
  // Index 99 has no element behind it and must be stepped over without a failure.
  engine.m_lastElements[1]->Add(99, "99");  // an index without an element

  EXPECT_EQ(Run("YR_SendDragEventsToCom", {0}), "i16 1");  // the background: nothing
  for (DropTarget* t : targets) EXPECT_EQ(t->switched, 0);
  EXPECT_EQ(Run("YR_SendDragEventsToCom", {1}), "i16 1");
  std::vector<int32_t> switched;
  for (DropTarget* t : targets) switched.push_back(t->switched);
  // The three keyed elements of scene 1 are switched on; the element without a keyword and the
  // scene 2 element stay at 0.
  EXPECT_EQ(switched, (std::vector<int32_t>{1, 1, 1, 0, 0}));

  EXPECT_EQ(Run("YR_SendNoDragEventsToCom"), "i16 1");
  switched.clear();
  for (DropTarget* t : targets) switched.push_back(t->switched);
  // With no value every scene is reached, so the scene 2 element goes to -1 as well, while the
  // element without a keyword is still passed over.
  EXPECT_EQ(switched, (std::vector<int32_t>{-1, -1, -1, 0, -1}));
}

TEST_F(UniversalCommandsTest, QuicktipAnimationAndSurfaceSwitches) {
  // Setting the lock by hand shows that YR_QuicktipsOn also clears a pending quicktip lock.
  engine.m_quicktipLockIntern = true;  // a press whose release never came
  Run("YR_QuicktipsOff");
  EXPECT_TRUE(engine.m_quicktipsOff);
  Run("YR_QuicktipsOn");
  EXPECT_FALSE(engine.m_quicktipsOff);
  EXPECT_FALSE(engine.m_quicktipLockIntern);

  Run("YR_AnimationOff");
  EXPECT_TRUE(engine.m_animationsOff);
  Run("YR_AnimationOn");
  EXPECT_FALSE(engine.m_animationsOff);

  // No element tip shown: the free tip still goes.
  engine.FreeQuicktip_Show("free", 300, 300);
  ASSERT_TRUE(engine.m_freeQuicktipShown);
  ASSERT_FALSE(engine.m_quicktipShown);
  Run("YR_LockSurface");
  EXPECT_TRUE(engine.m_surfaceLocked);
  // Locking the surface also marks the mouse button as down and hides the free tip, and unlocking
  // clears both flags.
  EXPECT_TRUE(engine.m_mouseButtonDown);
  EXPECT_FALSE(engine.m_freeQuicktipShown);
  Run("YR_UnlockSurface");
  EXPECT_FALSE(engine.m_surfaceLocked);
  EXPECT_FALSE(engine.m_mouseButtonDown);

  // Words only.
  for (const char* word : {"YR_MausPosLockOff", "YR_AnimatedCursorOn", "YR_AnimatedCursorOff"}) {
    // These words accept any values and still answer i16 1.
    EXPECT_EQ(Run(word, {std::string("x"), 1}), "i16 1");
  }
  // No probe calls and no sink calls other than resize events arrived during any of these
  // switches.
  EXPECT_EQ(Taken(), Log{});
}

TEST_F(UniversalCommandsTest, MouseWatchNeedsAllFourValues) {
  Run("YR_LockMousePos", {10, 20, 30});
  EXPECT_FALSE(engine.m_mouseLockActive);
  // With all four values the watch starts; 40.5 rounds half to even to 40.
  Run("YR_LockMousePos", {10, 20, 30, 40.5});
  EXPECT_TRUE(engine.m_mouseLockActive);
  EXPECT_EQ(std::vector<int32_t>({engine.m_mouseLockX, engine.m_mouseLockY,
                                  engine.m_mouseLockXRange, engine.m_mouseLockYRange}),
            (std::vector<int32_t>{10, 20, 30, 40}));
}

TEST_F(UniversalCommandsTest, SceneWindowLookupShowHideMinimiseAndMaximise) {
  EXPECT_EQ(std::any_cast<RQSceneWindow*>(engine.UniversalBefehl("YR_GetSceneWindow", {2})),
            &Window(2));
  // Scene 0, the unknown scene 3, -1 and no value all give a null window.
  for (const EventArgs& values : {EventArgs{0}, EventArgs{3}, EventArgs{-1}, EventArgs{}}) {
    EXPECT_EQ(Run("YR_GetSceneWindow", values), "no window");
  }

  engine.SetScene(1);
  Run("YR_SetAppInvisible");
  EXPECT_FALSE(Background().Visible());
  // Scene 1 lives inside the background window, so hiding the background hides it as well.
  EXPECT_FALSE(Window(1).Visible());  // inside the background window
  Run("YR_SetAppVisibe");
  EXPECT_TRUE(Background().Visible());

  // Minimise needs a number it does not use; open context windows close.
  engine.m_interfaceObject->activeContextFormColl->Add(std::any(1));
  // Without a value minimising changes neither the window state nor the context windows.
  Run("YR_Minimize");
  EXPECT_EQ(Background().WindowState(), 0);
  EXPECT_EQ(engine.m_interfaceObject->activeContextFormColl->Count(), 1);
  Run("YR_Minimize", {7});
  EXPECT_EQ(Background().WindowState(), 1);
  EXPECT_EQ(engine.m_interfaceObject->activeContextFormColl->Count(), 0);

  // With m_onBlack off, maximise acts on the named scene window and loads its picture boxes; with
  // it on, the background is maximised and shown whatever scene index is given.
  engine.m_onBlack = false;
  Run("YR_Maximize", {2});
  EXPECT_EQ(Window(2).WindowState(), 2);
  EXPECT_TRUE(Window(2).PictureBoxesLoaded());
  engine.m_onBlack = true;
  Background().SetWindowState(0);
  Run("YR_Maximize", {99});  // the scene index is not used
  EXPECT_EQ(Background().WindowState(), 2);
  EXPECT_TRUE(Background().Visible());
}

// The help file and pages: only an existing document inside the product
// folder opens, through the opener the test puts in place.
class ShellOpenTest : public UniversalCommandsTest {
 protected:
  // Builds a temporary product folder whose program folder sits two levels down at Prog/Main, with
  // help files inside it, one page at the product root, one page outside the product, two
  // executable files and a link that leads outside; the application path ends with a slash.
  void SetUp() override {
    UniversalCommandsTest::SetUp();
    namespace fs = std::filesystem;
    product = fs::path(dir.Path()) / "Korvan";
    program = product / "Prog" / "Main";
    fs::create_directories(program / "help");
    for (const char* file : {"help/Page.html", "help/notes.txt", "help/run.sh", "help/menu.desktop",
                             "help/tool.html", "help/guide.pdf"}) {
      testsupport::WriteFile((program / file).string(), "x");
    }
    testsupport::WriteFile((product / "notes.html").string(), "x");
    testsupport::WriteFile((fs::path(dir.Path()) / "outside.html").string(), "x");
    for (const char* file : {"help/run.sh", "help/tool.html"}) {
      // Adding the owner's execute bit lets the cases show that an executable file is refused even
      // with a document extension.
      fs::permissions(program / file, fs::perms::owner_exec, fs::perm_options::add);
    }
    fs::create_symlink(fs::path(dir.Path()) / "outside.html", program / "help" / "link.html");
    engine.m_applicationPath = program.string() + "/";
  }
  std::string Inside(const std::string& relative) {
    // The opener is expected to receive the canonical path, with the letter case found on disk.
    return std::filesystem::canonical(program / relative).string();
  }

  testsupport::TempDir dir{"shellopen"};
  std::filesystem::path product, program;
};

TEST_F(UniversalCommandsTest, WithoutAnApplicationFolderNothingOpensOrIsWritten) {
  ASSERT_TRUE(engine.m_applicationPath.empty());
  // SPY and a help path are set so that any open or write attempt would show; with no application
  // path the product folder is empty, nothing opens, and the document writer returns nothing and
  // leaves no file at the root-based path.
  engine.m_interfaceObject->SPY = true;
  engine.m_applicationRecord->Helppath = "etc/hosts.txt";
  Run("YR_ShowHelp");
  Run("YR_WWWViaFile", {std::string("tmp/page.html")});
  EXPECT_EQ(engine.ProductFolder(), "");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(engine.WriteUniversalCommandDoc("tmp/korvan-universal.txt").size(), 0u);
  EXPECT_FALSE(std::filesystem::exists("/tmp/korvan-universal.txt"));
}

TEST_F(ShellOpenTest, OnlyExistingDocumentsInsideTheProductFolderOpen) {
  EXPECT_EQ(engine.ProductFolder(), product.string() + "/");
  struct Case {
    std::string name;
    bool opens;
  };
  // Backslashes and a leading separator are accepted and the letter case is matched against the
  // folder, while any "..", absolute path, drive letter, executable, desktop entry, missing file,
  // outward link, folder or empty name is refused, even when ".." would lead back inside.
  const std::vector<Case> cases{
      {"help\\page.html", true},  // the letter case found in the folder
      {"\\help\\notes.txt", true},
      {"help/guide.pdf", true},
      {"..\\..\\notes.html", false},
      {"help/../help/Page.html", false},
      {(std::filesystem::path(dir.Path()) / "outside.html").string(), false},
      {"C:\\outside.html", false},
      {"help/run.sh", false},
      {"help/tool.html", false},  // executable
      {"help/menu.desktop", false},
      {"help/missing.html", false},
      {"help/link.html", false},  // leads outside
      {"help", false},
      {"", false},
  };
  for (const char* word : {"YR_WWWViaFile", "YR_WWWViaURL"}) {
    for (const Case& c : cases) {
      opened.clear();
      // Both words share these rules and answer i16 1 whether or not a document opened.
      EXPECT_EQ(Run(word, {c.name}), "i16 1");
      EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << word << " " << c.name;
    }
  }
  opened.clear();
  Run("YR_WWWViaFile", {std::string("help\\Page.html")});
  EXPECT_EQ(opened, std::vector<std::string>{Inside("help/Page.html")});

  // The help file comes from the application description only.
  opened.clear();
  engine.m_applicationRecord->Helppath = "help\\notes.txt";
  // YR_ShowHelp ignores its value and opens the Helppath of the application record; a Helppath
  // that climbs out of the product folder opens nothing, so only notes.txt is recorded.
  Run("YR_ShowHelp", {std::string("help/guide.pdf")});
  engine.m_applicationRecord->Helppath = "..\\..\\notes.html";
  Run("YR_ShowHelp");
  EXPECT_EQ(opened, std::vector<std::string>{Inside("help/notes.txt")});
}

}  // namespace
}  // namespace korvan::test
