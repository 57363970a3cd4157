// Start-up of the skin engine on a copy of the default skin: switch words,
// the build's result, the fonts the skin brings along, character set and
// context-menu look, and the bridge's queries answered by the real engine.
#include <gtest/gtest.h>

#include "SkinEngineSupport.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/windows/Hintergrund.h"
#include "skin/scenes/RQSceneWindow.h"
#include "window/Message.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

// Each row of the SetFlags table holds the calls made in order, the result expected from the last
// call, and the state each flag should have afterwards.
struct FlagCase {
  std::vector<std::string> calls;  // one SetFlags call each
  int32_t lastResult;
  bool noIntro, noSleep, noLoadBreakEvents, useNoSkin, useContextList, useKeyStack, rise;
};

// Words match as substrings without regard to case: xxNoIntroxx sets m_noIntro. Flags set by an
// earlier call stay set. A lone NoLoadBreakEvents sets its flag, yet the result expected is 0. The
// table expects only one of useNoSkin and useContextList to end up set: within one call it is
// useContextList, and across calls it is the later one.
TEST(SetFlags, WordsAnywhereInAnyCaseAccumulate) {
  const FlagCase cases[] = {
      {{""}, 0, false, false, false, false, false, false, false},
      {{"NoLoadBreakEvents"}, 0, false, false, true, false, false, false, false},
      {{"nointro NOSLEEP"}, 2, true, true, false, false, false, false, false},
      {{"xxNoIntroxx"}, 1, true, false, false, false, false, false, false},
      {{"useNoSkin useContextList"}, 2, false, false, false, false, true, false, false},
      {{"useContextList", "useNoSkin"}, 1, false, false, false, true, false, false, false},
      {{"UseKeyStack", "RiseThreadPriority useraw"},
       2,
       false,
       false,
       false,
       false,
       false,
       true,
       true},
  };
  for (const FlagCase& c : cases) {
    TestEngine engine;
    int32_t result = -1;
    // Only the result of the last call is checked. Each row uses a fresh engine, so no flags carry
    // over between rows.
    for (const std::string& words : c.calls) result = engine.SetFlags(words);
    const std::string what = c.calls.back();
    EXPECT_EQ(result, c.lastResult) << what;
    EXPECT_EQ(engine.m_noIntro, c.noIntro) << what;
    EXPECT_EQ(engine.m_noSleep, c.noSleep) << what;
    EXPECT_EQ(engine.m_sourceMaster->NoLoadBreakEvents, c.noLoadBreakEvents) << what;
    EXPECT_EQ(engine.m_interfaceObject->useNoSkin, c.useNoSkin) << what;
    EXPECT_EQ(engine.m_interfaceObject->useContextList, c.useContextList) << what;
    EXPECT_EQ(engine.m_useKeyStack, c.useKeyStack) << what;
    EXPECT_EQ(engine.m_riseThreadPriority, c.rise) << what;
  }
}

TEST(Startup, BuildsOnACopyAndRefusesAFolderWithoutIni) {
  AppCopy app;
  {
    TestEngine engine;
    // Before Start the engine counts no scenes, elements or bitmaps.
    EXPECT_EQ(engine.GetSceneNumber(), 0);
    EXPECT_EQ(engine.GetElementNumber(), 0);
    EXPECT_EQ(engine.GetBitmapNumber(), 0);
    engine.SetFlags("Nointro");
    std::string folder = app.Path();
    folder.pop_back();  // given without its trailing separator
    EXPECT_EQ(engine.Start(folder), 0);
    // Start adds the separator back, so the stored path equals the folder with its trailing slash.
    EXPECT_EQ(engine.m_applicationPath, app.Path());
    // The main scene, the dialog box and the default skin's further scenes.
    EXPECT_GE(engine.GetSceneNumber(), 2);
    // Scene windows are held with one more slot than there are scenes. After a failed start only
    // that one slot remains.
    ASSERT_EQ(engine.m_sceneWindows.size(), size_t(engine.GetSceneNumber()) + 1);
    EXPECT_EQ(engine.GetKonstante("T_OK"), "OK");
    // An unknown key comes back as itself. With no text table at all, the call gives an empty
    // string instead.
    EXPECT_EQ(engine.GetKonstante("K_NOT_THERE"), "K_NOT_THERE");
    EXPECT_EQ(engine.GetVersion().size(), 14u);
    // On the default 1280-wide screen, a coordinate of 640 is unchanged.
    EXPECT_EQ(engine.CalcKoordinate(640, 0), 640);
  }
  // Without Zorvo_AM.ini, Start returns -1, builds no scenes and makes no background window.
  std::filesystem::remove(app.File("Zorvo_AM.ini"));
  TestEngine engine;
  engine.SetFlags("Nointro");
  EXPECT_EQ(engine.Start(app.Path()), -1);
  EXPECT_EQ(engine.GetSceneNumber(), 0);
  EXPECT_EQ(engine.m_sceneWindows.size(), 1u);
  EXPECT_EQ(engine.m_hintergrund, nullptr);
  EXPECT_EQ(engine.GetKonstante("T_OK"), "");  // no text table: the call fails
}

TEST(Startup, TheBridgeAndTheBackgroundWindowReachTheRealEngine) {
  AppCopy app;
  // A 1024 x 768 screen makes the engine choose the 1024 tier.
  TestEngine engine(ScreenMetrics{1024, 768, 15, 15});
  engine.SetFlags("Nointro");
  ASSERT_EQ(engine.Start(app.Path()), 0);
  RQInterface& bridge = *engine.m_interfaceObject;
  EXPECT_EQ(bridge.GetText("T_CANCEL"), "Cancel");
  // CalcKoord scales a 1280-based coordinate to the chosen tier, so 1280 becomes 1024.
  EXPECT_EQ(bridge.CalcKoord(1280), 1024);  // at the tier the screen chose
  EXPECT_EQ(engine.CalcKoordinate(1280, 1280), 1280);
  // The tier's graphics folder word chooses the arranger's constants file.
  EXPECT_EQ(bridge.GetGrafikstring(), "grafike\\");
  EXPECT_EQ(bridge.GetPicPath(), "db/pics/");

  RecordingSink sink;
  Hintergrund& background = *engine.m_hintergrund;
  // The first click comes before ActivateEvents and the second before any sink is set, so neither
  // reaches anything.
  platform::win::sendMouse(background.hWnd(), platform::win::msg::LButtonDown, 3.5f, 4.5f);
  background.ActivateEvents();
  platform::win::sendMouse(background.hWnd(), platform::win::msg::LButtonDown, 3.5f, 4.5f);
  EXPECT_TRUE(sink.calls.empty());  // no sink yet
  engine.SetComObject(&sink);
  EXPECT_EQ(bridge.ComObject, &sink);
  EXPECT_TRUE(bridge.ReadyToGo);
  platform::win::sendMouse(background.hWnd(), platform::win::msg::LButtonDown, 3.5f, 4.5f);
  platform::win::sendMouse(background.hWnd(), platform::win::msg::MouseMove, 5, 6);
  platform::win::sendMouse(background.hWnd(), platform::win::msg::LButtonUp, 7, 8);
  // Each call names the event, then the button (1 for left, 0 on a move), a second field of 0, the
  // point with its fractions kept, and the sender Hintergrund#0. The mouse-down event is spelled
  // with a lowercase m.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"mausDown 1 0 3.5,4.5 Hintergrund#0",
                                                  "MausMove 0 0 5,6 Hintergrund#0",
                                                  "MausUp 1 0 7,8 Hintergrund#0"}));
}

TEST(Startup, TheMainSceneGivesTheBackgroundWindowItsPlace) {
  AppCopy app;
  struct Case {
    const char* mainScene;
    platform::gfx::Rect expected;
  };
  // dialogbox puts the background window at 400, 360 with a size of 480 x 240. An empty or unknown
  // main scene name falls back to main's 1280 x 960.
  const Case cases[] = {
      {"dialogbox", platform::gfx::Rect::sized(400, 360, 480, 240)},
      {"main", platform::gfx::Rect::sized(0, 0, 1280, 960)},
      {"", platform::gfx::Rect::sized(0, 0, 1280, 960)},
      {"nowhere", platform::gfx::Rect::sized(0, 0, 1280, 960)},
  };
  for (const Case& c : cases) {
    TestEngine engine;
    engine.SetFlags("Nointro");
    // Each case starts with onblack off, so the background takes the main scene's place without
    // centring.
    ASSERT_EQ(engine.Start(app.Path(), false, c.mainScene), 0);
    const Hintergrund& bg = *engine.m_hintergrund;
    EXPECT_EQ(platform::gfx::Rect::sized(bg.GetMyLeft(), bg.GetMyTop(), bg.GetMyWidth(),
                                         bg.GetMyHeight()),
              c.expected)
        << c.mainScene;
  }
}

TEST(Startup, FontsOfTheSkinAreRegisteredOnceAndRemovedAtRelease) {
  struct Case {
    std::string specials;
    std::vector<std::string> added;  // file names handed to the font layer
    int32_t recorded;                // of those, removed again at the release
  };
  // Numbering stops at the first gap, so without 002 b.ttf is never reached. A file named twice is
  // handed over once. A file holding two fonts is added but not recorded, so it is never removed.
  // A missing file is skipped without stopping the numbering. A path leading out of the
  // application folder, relative or absolute, is not handed over.
  const Case cases[] = {
      {R"(RegisterFont001="fonts\a.ttf" RegisterFont003="fonts\b.ttf")", {"a.ttf"}, 1},
      {R"(RegisterFont001="fonts\a.ttf" RegisterFont002="fonts\a.ttf" RegisterFont003="fonts\b.ttf")",
       {"a.ttf", "b.ttf"},
       2},
      {R"(RegisterFont001="fonts\two.ttf")", {"two.ttf"}, 0},
      {R"(RegisterFont001="fonts\missing.ttf" RegisterFont002="fonts\b.ttf")", {"b.ttf"}, 1},
      {R"(RegisterFont001="..\outside.ttf" RegisterFont002="@ABSOLUTE@" RegisterFont003="fonts\a.ttf")",
       {"a.ttf"},
       1},
  };
  for (const Case& c : cases) {
    AppCopy app;
    for (const char* f : {"fonts/a.ttf", "fonts/b.ttf", "fonts/two.ttf"})
      WriteFile(app.File(f), "font");
    WriteFile(app.Outside() + "outside.ttf", "font");
    WriteFile(app.Outside() + "absolute.ttf", "font");
    std::string specials = c.specials;
    const size_t at = specials.find("@ABSOLUTE@");
    // 10 is the length of the @ABSOLUTE@ marker, which is replaced by a path outside the
    // application folder.
    if (at != std::string::npos) specials.replace(at, 10, app.Outside() + "absolute.ttf");
    // This replaces the default skin's single font special with the case's specials.
    app.EditApplicationXml(R"(RegisterFont001="fonts\DejaVuSans.ttf")", specials);

    TestEngine engine;
    engine.seam.fakeFonts = true;
    // The fake layer hands out ids from 101, and two.ttf reports two fonts.
    engine.seam.fontsInFile["two.ttf"] = 2;
    engine.SetFlags("Nointro");
    ASSERT_EQ(engine.Start(app.Path()), 0) << c.specials;
    EXPECT_EQ(engine.seam.fontsAdded, c.added) << c.specials;
    EXPECT_EQ(engine.m_registeredFonts.Count(), c.recorded) << c.specials;
    engine.UnloadAll();
    // Only recorded fonts are removed, and a second UnloadAll removes none again.
    EXPECT_EQ(int32_t(engine.seam.fontsRemoved.size()), c.recorded) << c.specials;
    engine.UnloadAll();
    EXPECT_EQ(int32_t(engine.seam.fontsRemoved.size()), c.recorded) << c.specials;
  }
}

TEST(Startup, CharacterSetDefaultFontAndContextMenuLook) {
  struct Case {
    std::string charset;      // text of K_CHARSET; empty: no such key
    std::string defaultFont;  // text of K_DEFAULTFONT; empty: no such key
    std::string contextSize;  // special contextFontSize; empty: none
    int32_t twipsPerPixel;
    int32_t expectedCharset;
    int32_t expectedContextSize;
  };
  // Charset names match without regard to case, so greek_charset gives 161, and an unknown name
  // gives 0. contextFontSize 12 stays 12 at 15 twips per pixel but becomes 10 at 12. A non-number
  // or no special gives 10.
  const Case cases[] = {
      {"greek_charset", "", "12", 12, 161, 10},
      {"RUSSIAN_CHARSET", "", "12", 15, 204, 12},
      {"KLINGON_CHARSET", "", "abc", 15, 0, 10},
      {"", "DejaVu Sans", "", 15, 0, 10},
  };
  for (const Case& c : cases) {
    AppCopy app;
    const std::string texts = ReadFile(app.File("t_zorvo4"));
    std::string edited = texts;
    const std::string line = "K_CHARSET\r\n0\r\n";
    // This drops the default skin's K_CHARSET entry, so the engine reads only the case's own line,
    // or none.
    edited.replace(edited.find(line), line.size(), "");
    if (!c.charset.empty()) edited += "K_CHARSET\r\n" + c.charset + "\r\n";
    if (!c.defaultFont.empty()) edited += "K_DEFAULTFONT\r\n" + c.defaultFont + "\r\n";
    WriteFile(app.File("t_zorvo4"), edited);
    if (!c.contextSize.empty())
      app.AddApplicationSpecials("contextFontSize=\"" + c.contextSize + "\"");

    // Twips per pixel change from case to case to show their effect on contextFontSize.
    TestEngine engine(ScreenMetrics{1280, 1024, c.twipsPerPixel, c.twipsPerPixel});
    engine.SetFlags("Nointro");
    ASSERT_EQ(engine.Start(app.Path()), 0);
    const RQInterface& bridge = *engine.m_interfaceObject;
    EXPECT_EQ(bridge.QT_CharSet, c.expectedCharset) << c.charset;
    EXPECT_EQ(bridge.contextFontSize, c.expectedContextSize) << c.contextSize;
    // The default skin gives its menus the colours of its boxes.
    EXPECT_EQ(bridge.contextBgColor, "&H403630");
    EXPECT_EQ(bridge.contextForeColor, "&HF0ECE8");
    if (!c.defaultFont.empty()) {
      // Every font check now fails, so every skin font falls back to it.
      EXPECT_EQ(bridge.DefaultFont, c.defaultFont);
      EXPECT_EQ(bridge.NotSchrift, c.defaultFont);
      EXPECT_EQ(bridge.contextFontName, c.defaultFont);
    }
  }
}

}  // namespace
}  // namespace korvan::test
