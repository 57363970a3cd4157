// The main screen's module: its elements, scene buttons, transport,
// scrollers, context keys and the mix dialogs.
#include "screens/arranger/zv_Arranger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "audio/Mixer.h"
#include "shell/loop/EngineFollow.h"
#include "shell/seams/ZvToolLibrary.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"

namespace korvan {
namespace {

using test::MainScreen;
using test::program::Log;
using test::program::Only;

// The list holds 66 names. The chord button's index goes to NOISEGENERATOR_I, while
// CHORDGENERATOR_I stays 0.
TEST_F(MainScreen, ResolvesEveryElementNameTheChordButtonIntoTheNoiseGenerator) {
  const std::vector<std::string>& names = zv_Arranger::ElementNames();
  ASSERT_EQ(names.size(), 66u);
  EXPECT_EQ(names.front(), "MA_MAIN");
  EXPECT_EQ(names.back(), "MA_TRACKWINDOW");
  zv_Arranger& a = Arranger();
  EXPECT_EQ(a.NOISEGENERATOR_I, Index("MA_CHORDGENERATOR"));
  EXPECT_EQ(a.CHORDGENERATOR_I, 0);
  EXPECT_EQ(a.DISPLAY_TAKT_I, Index("MA_DISPLAY_POS"));
  EXPECT_EQ(a.DISPLAY_TAKT_LAB_I, Index("MA_DISPLAY_POS_LAB"));
  EXPECT_EQ(a.UNIDLG_SAVESET_I, Index("MA_UNIDLG_SAVESET"));
  EXPECT_EQ(a.VOLUME_PEGEL02_I, Index("MA_VOLUME_PEGEL02"));
  // A name the skin lacks can never match a command.
  rig.skin.elements.erase("MA_PLAY");
  // FirstInit is run again after the element has been removed, so every index is resolved afresh
  // from the skin.
  UniMatrix::nameIndexCollection = nullptr;
  a.FirstInit();
  EXPECT_EQ(a.PLAY_I, -1);
  EXPECT_EQ(a.TakeCommand("", "", "MA_PLAY", -1, ""), 0);
}

TEST_F(MainScreen, SceneButtonsSwitchToTheirScreens) {
  const std::pair<const char*, const char*> cases[] = {
      {"MA_MAIN", "MAIN"},
      {"MA_MIXER", "MIXER"},
      {"MA_FXSTUDIO", "FXBOX"},
      {"MA_RECORDINGSTUDIO", "RECORDINGSTUDIO"},
      {"MA_ANIMATOR", "ANIMATOR"},
      {"MA_VOICEGENERATOR", "VOICEGENERATOR"},
      {"MA_HYPERGENERATOR", "HYPERGENERATOR"},
      {"MA_GROOVEGENERATOR", "GrooveGenerator"},
      {"MA_CHORDGENERATOR", "NOISEGENERATOR"},
      {"MA_BASSGENERATOR", "BASSGENERATOR"},
      {"MA_SAMPLEPOOL", "SAMPLEPOOL"},
      {"MA_IMPRESSUM", "IMPRESSUM"},
  };
  // Each scene button is handled and makes exactly one organizer call. The scene name need not
  // match the button: the FX studio goes to FXBOX, the groove generator to "GrooveGenerator" in
  // mixed case, and the chord button to NOISEGENERATOR.
  for (const auto& [button, scene] : cases) {
    rig.log.clear();
    EXPECT_EQ(Send(button), 1) << button;
    EXPECT_EQ(Only(rig.log, "organizer."), Log{std::string("SzenenUmschalten ") + scene}) << button;
  }
  EXPECT_TRUE(Engine().empty());
}

TEST_F(MainScreen, PlayStartsFromThePositionAndNeverStops) {
  struct Case {
    bool looping;
    Log engine;
  };
  const Case cases[] = {
      {false, {"GetPlayPos()", "MainPlay(1)"}},
      {true, {"AudioMainLoop(1, -1, -1)", "GetPlayPos()", "MainPlay(1)"}},
  };
  // In both cases GetPlayPos answers 12.5, which becomes playStart. With looping on,
  // AudioMainLoop(1, -1, -1) comes before the position is read.
  for (const Case& c : cases) {
    Arranger().isLooping = c.looping;
    Arranger().isPlaying = false;
    rig.engine.Answer("GetPlayPos", 0, 12.5);
    SetState("MA_PLAY", "active");
    EXPECT_EQ(Send("MA_PLAY"), 1);
    EXPECT_EQ(Engine(), c.engine);
    EXPECT_TRUE(Arranger().isPlaying);
    EXPECT_EQ(Arranger().playStart, 12.5);
  }
  // The click turned a playing PLAY passive: it goes active again, silently.
  rig.log.clear();
  // The screen is already playing, so a click that left PLAY passive starts nothing: no engine
  // call, only a silent switch back to active.
  SetState("MA_PLAY", "passive");
  Send("MA_PLAY");
  EXPECT_TRUE(Engine().empty());
  EXPECT_TRUE(test::program::Has(Skin(), "SetButtonStateSilent " + I("MA_PLAY") + " active"));
  EXPECT_TRUE(Arranger().isPlaying);
}

// Nothing is playing, yet MainPlay(0) is still sent. GroovePlay(0) is sent as well because the
// drum matrix is playing on its own scene, and its button 900 goes passive. The meters get d0 even
// though the master volume answers 40 and 60.
TEST_F(MainScreen, StopWhileStoppedStillStopsTheGeneratorAndZerosTheMeters) {
  UniMatrix::modules.drumMatrix->matrixPlay = true;
  UniMatrix::modules.drumMatrix->PLAY_I = 900;
  rig.organizer.actualScene = "DRUMMATRIX";
  rig.engine.Answer("GetMasterVolume", 0, 40.0, 60.0);
  SetState("MA_PLAY", "passive");
  EXPECT_EQ(Send("MA_STOP"), 1);
  EXPECT_EQ(Engine(), (Log{"MainPlay(0)", "GroovePlay(0)", "GetMasterVolume()"}));
  EXPECT_EQ(Skin(), (Log{"SetButtonStateSilent " + I("MA_PLAY") + " passive",
                         "SetButtonStateSilent 900 passive",
                         "SetScrollerValueSilent " + I("MA_VOLUME_PEGEL01") + " d0",
                         "SetScrollerValueSilent " + I("MA_VOLUME_PEGEL02") + " d0"}));
  EXPECT_FALSE(UniMatrix::modules.drumMatrix->matrixPlay);
  EXPECT_TRUE(UniMatrix::modules.drumMatrix->matrixStop);
  EXPECT_FALSE(Arranger().isPlaying);
}

TEST_F(MainScreen, EndGoesToTheLastWholeBarKeepingTheCursorMargin) {
  struct Case {
    double length;
    int32_t bar;
    int32_t firstBar;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case is a mix length, the bar it lands on and the first visible bar. Lengths 7.5 and 8.5
  // both land on bar 8 with the view from bar 6. Zero, one, NaN, a huge and a negative length all
  // fall back to bar 1 with the view at 0.
  const Case cases[] = {{7.5, 8, 6}, {8.5, 8, 6},  {0.0, 1, 0}, {1.0, 1, 0},
                        {nan, 1, 0}, {1e12, 1, 0}, {-3.0, 1, 0}};
  for (const Case& c : cases) {
    rig.engine.Answer("GetMixLength", 0, c.length);
    EXPECT_EQ(Send("MA_END"), 1);
    EXPECT_EQ(UniMatrix::currentBar, c.bar) << c.length;
    EXPECT_EQ(UniMatrix::firstVisibleBar, c.firstBar) << c.length;
    EXPECT_TRUE(Arranger().ichScrolleHorizontal);
    const Log engine = Engine();
    ASSERT_GE(engine.size(), 3u);
    EXPECT_EQ(engine[0], "GetMixLength()");
    // The audio seek counts bars from zero, so bar 8 is sent as 7; the view seek takes the first
    // visible bar as it is.
    EXPECT_EQ(engine[1], "AudioSeekToBar(" + std::to_string(c.bar - 1) + ")");
    EXPECT_TRUE(test::program::Has(engine, "SeekToBar(" + std::to_string(c.firstBar) + ")"));
  }
  // The start: bar 1, the view at its first bar, playback goes on.
  Arranger().isPlaying = true;
  Send("MA_START");
  EXPECT_EQ(UniMatrix::currentBar, 1);
  EXPECT_EQ(UniMatrix::firstVisibleBar, 0);
  const Log engine = Engine();
  EXPECT_EQ(engine.front(), "AudioSeekToBar(0)");
  EXPECT_FALSE(test::program::Has(engine, "MainPlay(0)"));
}

TEST_F(MainScreen, RewindWhilePlayingStepsOnceUntilReleased) {
  // Rewinding from bar 5 while playing pauses playback and marks it as paused by the step. It
  // moves to bar 4, which the audio seek sends as 3.
  UniMatrix::currentBar = 5;
  UniMatrix::mixLength = 20;
  Arranger().isPlaying = true;
  SetState("MA_PLAY", "active");
  Send("MA_REWIND");
  EXPECT_FALSE(Arranger().isPlaying);
  EXPECT_TRUE(UniMatrix::stepBackHeld);
  EXPECT_TRUE(UniMatrix::playPausedByStep);
  EXPECT_EQ(UniMatrix::currentBar, 4);
  EXPECT_EQ(Engine().front(), "AudioSeekToBar(3)");
  // Held, the button sends again: nothing changes.
  Send("MA_REWIND");
  EXPECT_EQ(UniMatrix::currentBar, 4);
  EXPECT_TRUE(Engine().empty());
  // Winding forward while looping notes the loop.
  Arranger().isLooping = true;
  Send("MA_WIND");
  EXPECT_TRUE(UniMatrix::stepForwardHeld);
  EXPECT_TRUE(Arranger().resumeLoopAfterWind);
  EXPECT_EQ(UniMatrix::currentBar, 5);
}

TEST_F(MainScreen, LoopFollowsItsButton) {
  SetState("MA_LOOP", "active");
  Send("MA_LOOP");
  EXPECT_TRUE(Arranger().isLooping);
  SetState("MA_LOOP", "passive");
  Send("MA_LOOP");
  EXPECT_FALSE(Arranger().isLooping);
  // Turning the loop on sends (1, -1, -1); turning it off sends (0, 0, 0).
  EXPECT_EQ(Engine(), (Log{"AudioMainLoop(1, -1, -1)", "AudioMainLoop(0, 0, 0)"}));
}

TEST_F(MainScreen, VolumeTempoAndClipVolumeScrollers) {
  struct Case {
    const char* element;
    const char* value;
    Log log;     // mixer calls and texts shown
    Log engine;  // engine calls
  };
  const std::string volumeText = "skin.SetText " + I("MA_VOLUME_TEXT") + " ";
  const std::string pitchText = "skin.SetText " + I("MA_PITCH_TEXT") + " ";
  // Volume values go to the mixer on both channels with 3 as the last argument: 995 gives 65208
  // and the text 99, 1000 gives the full 65535. Non-numeric or empty values are still handled (1)
  // but change nothing. At tempo 140, a pitch of 140 gives the factor 1 and 70 gives 0.5.
  const Case cases[] = {
      {"MA_VOLUME_SCROLL", "995", {"AMixerVol 65208 65208 3", volumeText + "99"}, {}},
      {"MA_VOLUME_SCROLL", "1000", {"AMixerVol 65535 65535 3", volumeText + "100"}, {}},
      {"MA_VOLUME_SCROLL", "0", {"AMixerVol 0 0 3", volumeText + "0"}, {}},
      {"MA_VOLUME_SCROLL", "loud", {}, {}},
      {"MA_VOLUME_SCROLL", "", {}, {}},
      {"MA_PITCH_SCROLL", "140", {pitchText + "140"}, {"SetMasterPitch(1)"}},
      {"MA_PITCH_SCROLL", "70", {pitchText + "70"}, {"SetMasterPitch(0.5)"}},
      {"MA_PITCH_SCROLL", "fast", {}, {}},
  };
  for (const Case& c : cases) {
    rig.log.clear();
    // The tempo is reset in each round because a pitch send changes it.
    UniMatrix::tempo = 140;
    EXPECT_EQ(Send(c.element, "", c.value), 1);
    EXPECT_EQ(rig.log, c.log) << c.element << " " << c.value;
    EXPECT_EQ(Engine(), c.engine) << c.element << " " << c.value;
  }
  EXPECT_EQ(UniMatrix::tempo, 140);  // "fast" left it

  // Without a base tempo there is no pitch factor.
  UniMatrix::bpmBase = 0.0;
  Send("MA_PITCH_SCROLL", "", "120");
  EXPECT_EQ(UniMatrix::tempo, 120);
  EXPECT_TRUE(Engine().empty());

  // The clip volume is read from the skin's scroller: 250 becomes 0.25.
  rig.skin.scrollers[Index("MA_SAMPLEVOLUME_SCROLL")] = 250;
  Send("MA_SAMPLEVOLUME_SCROLL");
  EXPECT_EQ(Engine(), Log{"SetClickedClipVolume(0.25)"});
}

// Without a setter of its own the main screen sets the card's output volume
// through the tools library, bound by name (here over a fake card).
TEST_F(MainScreen, TheVolumeScrollerReachesTheToolsLibrarysMixer) {
  // A fake card with one playback element, PCM, whose maximum is 65536, opened through the opener
  // the tools library calls.
  auto card = std::make_shared<platform::FakeMixerState>();
  platform::FakeMixerElement pcm{"PCM"};
  pcm.playback = true;
  pcm.max = 65536;
  card->elements.push_back(pcm);
  platform::SetMixerOpener([card] { return platform::OpenFakeMixer(card); });
  // A fresh screen rather than the fixture's, started with FirstInit while the fake opener is
  // installed.
  zv_Arranger screen;
  screen.FirstInit();
  EXPECT_EQ(screen.TakeCommand("FN_MA_VOLUME_SCROLL", "", "MA_VOLUME_SCROLL",
                               Index("MA_VOLUME_SCROLL"), "500"),
            1);
  // 500 out of 1000 on a maximum of 65536 sets 32768 on both channels.
  EXPECT_EQ(card->elements[0].playFirst, 32768);
  EXPECT_EQ(card->elements[0].playLast, 32768);
  // The start-up pass reads it back the same way.
  int32_t left = 0, right = 0;
  ZvToolLibrary::Process().AMixerVol(left, right, 2);
  // Reading back gives 32767, not the 32768 that was written.
  EXPECT_EQ(left, 32767);
  // Removes the opener so that no later test reaches this fake card.
  platform::SetMixerOpener({});
}

TEST_F(MainScreen, PopupsMenusAndElementsWithoutARow) {
  // Turned passive, the volume button pops nothing up.
  SetState("MA_VOLUME", "passive");
  Send("MA_VOLUME");
  SetState("MA_PITCH", "active");
  Send("MA_PITCH");
  EXPECT_EQ(Skin(), Log{"PopupScroller_Popup " + I("MA_PITCH_SCROLL")});

  // The context button shows the menu of the screen shown; none on the pool.
  UniMatrix::contextMenuNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10};
  SetState("MA_CONTEXT", "active");
  const std::pair<const char*, int32_t> menus[] = {
      {"MAIN", 1}, {"DRUMPADS", 7}, {"NOISEGENERATOR", 10}, {"SAMPLEPOOL", -1}, {"IMPRESSUM", -1}};
  for (const auto& [scene, number] : menus) {
    rig.log.clear();
    rig.organizer.actualScene = scene;
    EXPECT_EQ(Send("MA_CONTEXT"), 1) << scene;
    const Log expected =
        number < 0
            ? Log{}
            : Log{"ContextMenu_PopupContextMenu " + I("MA_CONTEXT") + " " + std::to_string(number)};
    EXPECT_EQ(Skin(), expected) << scene;
  }

  // Resolved but not handled.
  for (const char* name : {"MA_VOLUME_TEXT", "MA_DISPLAY_NAME_LAB", "MA_WORKINGAREA_NAME"}) {
    EXPECT_EQ(Send(name), 0) << name;
  }
  EXPECT_EQ(Send("MA_DISPLAY_TIME"), 1);

  // A screen's context menu reaches its module as sent.
  rig.log.clear();
  // A screen's context menu arrives with its own command and is passed to the mixer with all five
  // arguments unchanged.
  EXPECT_EQ(
      Arranger().TakeCommand("MX_MENU", "K_RESET_MIXER", "MA_MIXER_CM", Index("MA_MIXER_CM"), "7"),
      1);
  EXPECT_EQ(Only(rig.log, "mixer."),
            Log{"TakeCommand MX_MENU|K_RESET_MIXER|MA_MIXER_CM|" + I("MA_MIXER_CM") + "|7"});
}

TEST_F(MainScreen, EveryCommandRestoresThePointerUnlessAFileDialogIsShown) {
  // The tool box shows the pointers through the skin engine.
  ToolBox().SetSkinEngine(&rig.engineSkin);
  // Each pair is whether a file dialog is shown and how many pointer restores a command makes: one
  // without a dialog, none with one.
  const std::pair<bool, size_t> cases[] = {{false, 1}, {true, 0}};
  for (const auto& [dialogShown, pointers] : cases) {
    UniMatrix::dialogShown = dialogShown;
    for (const char* name : {"MA_VOLUME_TEXT", "MA_TRACKWINDOW"}) {
      rig.engineSkin.calls.clear();
      Send(name);
      EXPECT_EQ(std::count(rig.engineSkin.calls.begin(), rig.engineSkin.calls.end(),
                           "UniversalBefehl YR_MausZeiger"),
                long(pointers))
          << name << " " << dialogShown;
    }
  }
}

TEST_F(MainScreen, LoadMixAsksOnlyWhenTheMixHasChanges) {
  const std::string open = "skin.UniversalBefehl YR_ShowDialog i" + I("MA_UNIDLG_LOADMIX");
  // MainCanUndo answers 0, -1 and 1. Only 1 counts as changes: message 21 is shown instead of the
  // dialog. The surface is unlocked in every case.
  const std::pair<int32_t, bool> cases[] = {{0, false}, {-1, false}, {1, true}};
  for (const auto& [canUndo, asks] : cases) {
    rig.log.clear();
    UniMatrix::dialogShown = false;
    rig.engine.Answer("MainCanUndo", canUndo);
    Arranger().OrganizeContextMenu("K_LOAD_MIX");
    EXPECT_EQ(test::program::Has(rig.log, open), !asks) << canUndo;
    EXPECT_EQ(Only(rig.log, "message."), asks ? Log{"ShowMessage 21 Korvan|Changed|Yes|No"} : Log{})
        << canUndo;
    EXPECT_TRUE(test::program::Has(rig.log, "skin.UniversalBefehl YR_UnLockSurface"));
    rig.engine.Clear();
  }
  // Only the first button opens the dialog, in the mix folder.
  rig.log.clear();
  // The second button of the message only gives the focus back.
  Arranger().MixKiller_Answer_LM(2);
  EXPECT_FALSE(test::program::Has(rig.log, open));
  EXPECT_TRUE(test::program::Has(rig.log, "skin.UniversalBefehl YR_SetFocus"));
  // The first button sets the default folder to /songs/ before opening the dialog, and records it
  // as the current dialog.
  Arranger().MixKiller_Answer_LM(1);
  EXPECT_TRUE(test::program::Has(rig.log, "skin.UniversalBefehl YR_UniDialogBefehl i" +
                                              I("MA_UNIDLG_LOADMIX") +
                                              " s'SETdefDIRECTORY' s'/songs/'"));
  EXPECT_TRUE(test::program::Has(rig.log, open));
  EXPECT_TRUE(UniMatrix::dialogShown);
  EXPECT_EQ(UniMatrix::currentDialog, Index("MA_UNIDLG_LOADMIX"));

  // Cancelled, the dialog gives the surface back.
  rig.log.clear();
  EXPECT_EQ(Arranger().OrganizeFiledialog("MA_UNIFDLG_DIALOGEND", "Cancel", "MA_UNIDLG_LOADMIX",
                                          Index("MA_UNIDLG_LOADMIX"), ""),
            1);
  EXPECT_EQ(UniMatrix::currentDialog, 0);
  EXPECT_FALSE(UniMatrix::dialogShown);
  EXPECT_TRUE(test::program::Has(rig.log, "skin.UniversalBefehl YR_UnlockSurface"));
}

// The file dialog's answers, scripted: the chosen file and the save dialog's
// author and title fields.
class MixDialogs : public MainScreen {
 protected:
  MixDialogs() {
    // The scripted replies: the file chosen to load, the file chosen to save, and "Ann" for the
    // author field with "Song" for any other text field. Every other word gets an empty answer.
    rig.skin.universalAnswer = [](const std::string& word, const EventArgs& values) -> std::any {
      if (word != "YR_UniDialogBefehl" || values.size() < 2) return {};
      const auto command = std::any_cast<std::string>(values[1]);
      if (command == "GetFileName") return std::string("/songs/new/a.mix");
      if (command == "GETselectedFILENAME") return std::string("/out/b.mix");
      if (command == "GETTEXT")
        return std::any_cast<std::string>(values[2]) == "EDIT_SM_AUTHOR" ? std::string("Ann")
                                                                         : std::string("Song");
      return {};
    };
    // Every test starts from an old mix that is not loaded, and messages go to the fixture's
    // message fake.
    UniMatrix::actualMix = "/songs/old.mix";
    UniMatrix::mixLoadFlag = false;
    UniMatrix::modules.message = &message;
  }
  // Ends the named dialog with the given button, "OK" by default.
  int32_t End(const char* dialog, const char* value = "OK") {
    return Arranger().OrganizeFiledialog("MA_UNIFDLG_DIALOGEND", value, dialog, Index(dialog), "");
  }
};

TEST_F(MixDialogs, SavingWritesTheMixWithTheCheckBoxAndShowsItsName) {
  // A checked imports box sets saveImports, and the save passes it on as the trailing 1.
  EXPECT_EQ(
      Arranger().OrganizeFiledialog("MA_UNIFDLG_CHECKBOXCLICK", "CHECKED", "MA_UNIDLG_SAVEMIX",
                                    Index("MA_UNIDLG_SAVEMIX"), "CHECKBOX_IMPORTS"),
      1);
  EXPECT_TRUE(Arranger().saveImports);
  // Drops the engine calls made so far, so the check after the save sees only the save's calls.
  Engine();
  EXPECT_EQ(End("MA_UNIDLG_SAVEMIX"), 1);
  EXPECT_EQ(Only(rig.log, "mix."), Log{"SaveFinalMix /out/b.mix|Ann|Song|1"});
  EXPECT_EQ(UniMatrix::actualMix, "/out/b.mix");
  // The folder keeps its trailing slash and the shown name is just the file name.
  EXPECT_EQ(UniMatrix::mixFolder, "/out/");
  EXPECT_EQ(UniMatrix::lastFileName, "b.mix");
  EXPECT_TRUE(test::program::Has(rig.log, "skin.SetText " + I("MA_DISPLAY_NAME") + " b.mix"));
  EXPECT_TRUE(test::program::Has(Engine(), "ClearUndoStack()"));
  EXPECT_TRUE(test::program::Has(rig.log, "skin.UniversalBefehl YR_UnlockSurface"));

  // A mix that could not be written is told; the mix keeps its name.
  rig.mix.saves = false;
  UniMatrix::actualMix = "/songs/old.mix";
  rig.log.clear();
  End("MA_UNIDLG_SAVEMIX");
  EXPECT_EQ(UniMatrix::actualMix, "/songs/old.mix");
  EXPECT_EQ(Only(rig.log, "message.").size(), 1u);
  EXPECT_FALSE(test::program::Has(rig.log, "skin.SetText " + I("MA_DISPLAY_NAME") + " b.mix"));

  // Cancel saves nothing.
  rig.log.clear();
  End("MA_UNIDLG_SAVEMIX", "Cancel");
  EXPECT_TRUE(Only(rig.log, "mix.").empty());
}

TEST_F(MixDialogs, LoadingTakesOnlyThisProgramsMixes) {
  const struct {
    const char* edition;
    bool loads;
  } cases[] = {{"Korvan4", true}, {"-", false}, {"", false}};
  for (const auto& c : cases) {
    rig.mix.edition = c.edition;
    UniMatrix::actualMix = "/songs/old.mix";
    UniMatrix::mixFolder = "/songs/";
    UniMatrix::mixLoadFlag = false;
    rig.log.clear();
    EXPECT_EQ(End("MA_UNIDLG_LOADMIX"), 1);
    EXPECT_EQ(Only(rig.log, "mix."), Log{"MixErkennung /songs/new/a.mix"}) << c.edition;
    EXPECT_EQ(UniMatrix::actualMix, c.loads ? "/songs/new/a.mix" : "/songs/old.mix");
    EXPECT_EQ(UniMatrix::mixLoadFlag, c.loads) << c.edition;
    EXPECT_EQ(UniMatrix::mixFolder, c.loads ? "/songs/new/" : "/songs/");
    EXPECT_TRUE(test::program::Has(rig.log, "skin.UniversalBefehl YR_UnlockSurface"));
  }
}

TEST_F(MainScreen, ResetAllAnswersInOrder) {
  rig.engine.Answer("MainCanUndo", 1);
  Arranger().OrganizeContextMenu("K_RESET_ALL");
  EXPECT_EQ(Only(rig.log, "message."), Log{"ShowMessage 22 Korvan|Changed|Yes|No"});
  rig.engine.Clear();

  // The second button resets nothing.
  rig.log.clear();
  // The second button leaves both the log and the engine untouched.
  Arranger().MixKiller_Answer_RA(2);
  EXPECT_TRUE(rig.log.empty());
  EXPECT_TRUE(Engine().empty());

  // From bar 9 the reset goes back to bar 1. The order is fixed: the mixer reset, the drum pads,
  // the new name, the time and the pitch scroller reset to 140, then the focus.
  UniMatrix::currentBar = 9;
  Arranger().MixKiller_Answer_RA(1);
  EXPECT_EQ(rig.log, (Log{"mixer.K_RESET_MIXER after 0", "drumPads.SendDrumPads",
                          "skin.SetText " + I("MA_DISPLAY_NAME") + " new.mix",
                          // The seek to bar 1 shows its time.
                          "skin.SetText " + I("MA_DISPLAY_TIME") + " 0:00:00",
                          "skin.SetScrollerValue " + I("MA_PITCH_SCROLL"),
                          "skin.UniversalBefehl YR_SetFocus"}));
  const Log engine = Engine();
  ASSERT_GE(engine.size(), 3u);
  EXPECT_EQ(Log(engine.begin(), engine.begin() + 3),
            (Log{"ClearAll()", "ClearUndoStack()", "AudioSeekToBar(0)"}));
  EXPECT_EQ(UniMatrix::actualMix, "/songs/new.mix");
  EXPECT_EQ(UniMatrix::displayTexts[1].nameText, "new.mix");
  EXPECT_EQ(UniMatrix::currentBar, 1);
  EXPECT_EQ(rig.skin.scrollers[Index("MA_PITCH_SCROLL")], 140.0);
}

TEST_F(MainScreen, AKeyWhilePlayingStopsFirstAndAnyKeyUnlocks) {
  Arranger().isPlaying = true;
  SetState("MA_PLAY", "active");
  UniMatrix::quickTipsOn = true;
  // An unknown key while playing first pushes STOP, which turns PLAY passive and zeroes the
  // meters. Then the quick tips come back and the surface is unlocked. The engine calls run from
  // MainPlay(0) to the arranger update.
  Arranger().OrganizeContextMenu("K_NO_SUCH_KEY");
  EXPECT_FALSE(Arranger().isPlaying);
  EXPECT_EQ(Skin(),
            (Log{"PushButton " + I("MA_STOP"), "SetButtonStateSilent " + I("MA_PLAY") + " passive",
                 "SetScrollerValueSilent " + I("MA_VOLUME_PEGEL01") + " d0",
                 "SetScrollerValueSilent " + I("MA_VOLUME_PEGEL02") + " d0",
                 "UniversalBefehl YR_QuickTipsOn", "UniversalBefehl YR_UnLockSurface"}));
  const Log engine = Engine();
  EXPECT_EQ(engine.front(), "MainPlay(0)");
  EXPECT_EQ(engine.back(), "SendProxyCommand(\"UpdateArranger\", 0)");
}

TEST_F(MainScreen, LevelMetersShowTheMasterLevels) {
  UniMatrix::modules.sampleEditor->LEVEL_I = 950;
  // The master answers 40 and 60, shown as d400 and d600. On FXBOX the sample editor's level 950
  // also shows the master's left value, not the 30 its own volume answers.
  rig.engine.Answer("GetMasterVolume", 0, 40.0, 60.0);
  rig.engine.Answer("GetEditorVolume", 0, 30.0, 50.0);
  const std::pair<const char*, Log> cases[] = {
      {"MAIN",
       {"SetScrollerValueSilent " + I("MA_VOLUME_PEGEL01") + " d400",
        "SetScrollerValueSilent " + I("MA_VOLUME_PEGEL02") + " d600"}},
      {"FXBOX",
       {"SetScrollerValueSilent 950 d400",
        "SetScrollerValueSilent " + I("MA_VOLUME_PEGEL01") + " d400",
        "SetScrollerValueSilent " + I("MA_VOLUME_PEGEL02") + " d600"}},
  };
  for (const auto& [scene, skin] : cases) {
    rig.log.clear();
    rig.organizer.actualScene = scene;
    Arranger().ShowPegel(false);
    EXPECT_EQ(Skin(), skin) << scene;
  }
}

TEST_F(MainScreen, ScrollingMovesTheBarScrollersAndTheView) {
  UniMatrix::modules.studio3D->SCROLL_HOR_I = 910;
  UniMatrix::modules.bassGenerator->SCROLL_HOR_I = 920;
  UniMatrix::modules.drumMatrix->SCROLL_HOR_I = 930;
  UniMatrix::modules.hyperGenerator->SCROLL_HOR_I = 940;
  const Log scrollers = {"SetScrollerValueSilent 910 d12", "SetScrollerValueSilent 920 d12",
                         "SetScrollerValueSilent 930 d12", "SetScrollerValueSilent 940 d12"};
  // With these flags only the four modules' horizontal scrollers are set silently to bar 12, and
  // the engine gets no call.
  Arranger().ScrollTracksSilent("", 12, true, false, false);
  EXPECT_EQ(Skin(), scrollers);
  EXPECT_TRUE(Engine().empty());

  rig.log.clear();
  rig.engine.Answer("GetNewPositions", 0, 12, 3);
  // With the last flag set, the view also seeks to bar 12, the arranger is updated and the new
  // positions are read.
  Arranger().ScrollTracksSilent("", 12, false, false, true);
  EXPECT_EQ(Skin(), scrollers);
  EXPECT_EQ(Engine(),
            (Log{"SeekToBar(12)", "SendProxyCommand(\"UpdateArranger\", 0)", "GetNewPositions()"}));
}

}  // namespace
}  // namespace korvan
