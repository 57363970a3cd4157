// The analog synthesizer screen on the shell's recording fakes: a skin whose
// set buttons and scrollers send their command back to the screen, a
// recording synthesizer in place of the library, the program's message box;
// and its set file as a codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "screens/generators/NoiseSet.h"
#include "screens/generators/zv_NoiseGenerator.h"
#include "testsupport/Files.h"

namespace korvan::test {
namespace {

using test::program::Log;
using test::program::Only;

// Stands in for the synthesizer library: every routine it receives is logged as text, with integer
// arguments written in decimal, so tests compare whole call lists; nothing is played.
class RecordingSynth : public StepSynth {
 public:
  Log calls;
  // SetLength returns bars times this value, so one bar gives 1714 and the fifth loop entry,
  // sixteen bars, gives 27424.
  int32_t lengthPerBar = 1714;
  // Returned by WriteFile as the library's result; the recording test sets it to 0 to take the
  // failing branch.
  int32_t writeResult = -1;
  // An empty string makes WriteFile skip writing a file while still logging and returning
  // writeResult.
  std::string written = "RIFF" + std::string(96, 'x');  // what fnWriteFile writes

  void Do(const char* routine) override { calls.push_back(std::string(routine) + "()"); }
  void Do(const char* routine, int32_t value) override {
    calls.push_back(std::string(routine) + "(" + std::to_string(value) + ")");
  }
  void Do(const char* routine, int32_t first, int32_t second) override {
    calls.push_back(std::string(routine) + "(" + std::to_string(first) + ", " +
                    std::to_string(second) + ")");
  }
  // Logged under the library's routine name so it sits in the same list as the Do calls.
  int32_t SetLength(int32_t bars) override {
    calls.push_back("fnSetLength(" + std::to_string(bars) + ")");
    return bars * lengthPerBar;
  }
  int32_t WriteFile(const std::string& path) override {
    calls.push_back("fnWriteFile");
    if (!written.empty()) testsupport::WriteFile(path, written);
    return writeResult;
  }
  // Swapping leaves calls empty, so each check sees only the calls made since the previous Take.
  Log Take() {
    Log out;
    out.swap(calls);
    return out;
  }
};

// Logs only the path of each inserted sample and returns a constant; the other arguments are
// ignored.
class CatalogueOfNoise : public CatalogueModule {
 public:
  Log inserted;
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    inserted.push_back(path);
    return 10002;
  }
};

// Buttons, pressed or set, and scrollers, set, send their command to the
// screen, as the skin engine does; scrollers keep their values.
class NoiseSkin : public test::program::FakeSkin {
 public:
  explicit NoiseSkin(Log& log) : FakeSkin(log) {}
  // Null until the fixture sets it after skin.init, so whatever init sets on buttons is not sent
  // to the screen.
  IAppModule* module = nullptr;
  std::map<int32_t, std::string> names;

  // Add gives the element its index; keeping the name under that index lets Send turn an index
  // back into the command name.
  void Name(const std::string& name) { names[Add(name).index] = name; }
  void PushButton(int32_t elementindex) override {
    FakeSkin::PushButton(elementindex);
    Send(elementindex, "");
  }
  void SetButtonState(int32_t elementindex, const std::string& state, bool paint) override {
    FakeSkin::SetButtonState(elementindex, state, paint);
    Send(elementindex, "");
  }
  // The value goes to the screen as %g text: 500 becomes "500" and 1000.001 becomes "1000",
  // because %g keeps six significant digits.
  void SetScrollerValue(int32_t elementindex, double value) override {
    FakeSkin::SetScrollerValue(elementindex, value);
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    Send(elementindex, text);
  }
  double GetScrollerValueDbl(int32_t elementindex) override { return scrollers[elementindex]; }

 private:
  // Elements never registered through Name, and any call made before module is set, are dropped
  // without a command.
  void Send(int32_t elementindex, const std::string& value) {
    const auto name = names.find(elementindex);
    if (module == nullptr || name == names.end()) return;
    // The first two arguments are empty here, while the fixture's own Send passes "FN"; both reach
    // the same TakeCommand.
    module->TakeCommand("", "", name->second, elementindex, value);
  }
};

// Gives 79 names: 22 fixed ones, a button and a scroller for each of the 16 steps, and 25 keys
// from NG_KEY_01 to NG_KEY_25.
std::vector<std::string> NoiseNames() {
  std::vector<std::string> names = {"NG_PLAY",
                                    "NG_STOP",
                                    "NG_RECORD",
                                    "NG_MATRIX",
                                    "NG_TAKTLEISTE",
                                    "NG_WAVE1_PITCH",
                                    "NG_WAVE2_PITCH",
                                    "NG_PHASE",
                                    "NG_D_TUNE",
                                    "NG_MOD1",
                                    "NG_MOD2",
                                    "NG_MOD3",
                                    "NG_MOD4",
                                    "NG_BALANCE",
                                    "NG_CUT_OFF",
                                    "NG_TRIGGER",
                                    "NG_INTENSITY_AND_PITCH",
                                    "NG_RANDOM",
                                    "NG_PERMUTATE",
                                    "NG_LENGTH_COMBO",
                                    "NG_PROGRESS",
                                    "NG_BACKGROUND"};
  // 32 bytes hold the longest name, "NG_16_16TH_SCROLL", with its terminator.
  char name[32];
  for (int step = 1; step <= 16; ++step) {
    std::snprintf(name, sizeof name, "NG_%02d_16TH", step);
    names.emplace_back(name);
    std::snprintf(name, sizeof name, "NG_%02d_16TH_SCROLL", step);
    names.emplace_back(name);
  }
  for (int key = 1; key <= 25; ++key) {
    std::snprintf(name, sizeof name, "NG_KEY_%02d", key);
    names.emplace_back(name);
  }
  return names;
}

class NoiseScreen : public ::testing::Test {
 protected:
  // The order matters: names before init so every element has an index, the shared UniMatrix
  // pointers before FirstInit so the screen finds skin, store, folder and catalogue, and module
  // set before FirstInit so the commands the screen sends itself come back to it.
  NoiseScreen() {
    rig.SetUpProduct();
    for (const std::string& name : NoiseNames()) skin.Name(name);
    skin.Name("MA_DISPLAY_TIME");
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    UniMatrix::appPath = rig.program;
    UniMatrix::catalogue = &catalogue;
    UniMatrix::modules.arranger->DISPLAY_TIME_I = Index("MA_DISPLAY_TIME");
    skin.module = &noise;
    noise.FirstInit();
    // A fixed seed makes the random patterns repeat from run to run.
    SeedRnd(20261215);
    // Only the shell log is cleared here; the synthesizer log is emptied by each test's Take.
    rig.log.clear();
  }
  // The UniMatrix globals outlive the fixture, and catalogue points at a member that is about to
  // be destroyed.
  ~NoiseScreen() override {
    UniMatrix::catalogue = nullptr;
    UniMatrix::appPath.clear();
  }

  // at() throws for a name that was never registered, so a misspelt element fails the test at
  // once.
  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  // Returns the screen's answer: 1 for a command it handled, 0 for one it does not know.
  int32_t Send(const std::string& name, const std::string& value = "") {
    return noise.TakeCommand("FN", "", name, Index(name), value);
  }
  // Writes the state without sending a command, so a button can be armed before the command that
  // reads it.
  void SetState(const std::string& name, const char* state) { skin.states[Index(name)] = state; }
  std::string Folder() { return rig.dir.Folder() + "app/NOISESAV/"; }

  test::program::ShellRig rig;
  NoiseSkin skin{rig.log};
  RecordingSynth synth;
  CatalogueOfNoise catalogue;
  // Declared after synth and catalogue, so both exist when the screen is built with synth.
  zv_NoiseGenerator noise{synth};
};

TEST_F(NoiseScreen, SlidersAndThePadReachTheSynthesizerScaled) {
  struct Case {
    const char* element;
    const char* value;
    const char* call;
  };
  // Each case expects exactly one call: the trigger maps 0 to 1 and 1000 to 16, and the phase maps
  // 500 to 32767.5, which rounds to the even 32768.
  const Case cases[] = {
      {"NG_TRIGGER", "0", "fnSetAmpModEnvPeriod(1)"},
      {"NG_TRIGGER", "1000", "fnSetAmpModEnvPeriod(16)"},
      {"NG_WAVE1_PITCH", "1000", "fnSetPitchSaw1(12)"},
      {"NG_WAVE2_PITCH", "0", "fnSetPitchSaw2(1)"},
      {"NG_PHASE", "500", "fnSetSawPhaseShift(32768)"},  // 32767.5 to even
      {"NG_BALANCE", "1000", "fnSetBalance(65535)"},
      {"NG_CUT_OFF", "0", "fnSetCutOffFreq(0)"},
      {"NG_D_TUNE", "1000", "fnSetDetune(100)"},
      {"NG_MOD3", "", "fnSetMixerMode(2)"},
      // A length of "5" is 4: 16000, stored as 4.
      {"NG_03_16TH_SCROLL", "5", "fnSetStepLength(3, 16000)"},
      {"NG_03_16TH_SCROLL", "1", "fnSetStepLength(3, 2000)"},
      {"NG_KEY_01", "", "fnPreview(25)"},
      {"NG_KEY_25", "", "fnPreview(1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Send(c.element, c.value), 1) << c.element;
    EXPECT_EQ(synth.Take(), Log{c.call}) << c.element << " " << c.value;
  }
  // Scroller value 5 for step 5 is stored as length 4; StepLength is indexed by step number from
  // 1.
  Send("NG_05_16TH_SCROLL", "5");
  EXPECT_EQ(noise.StepLength()[5], 4.0);
  synth.Take();
  // The pad: time 1000 sends 32768 once; a move that rounds the same sends nothing.
  noise.OrganizeTT(1000, 0);
  EXPECT_EQ(synth.Take(), Log{"fnSetIntensityAmount(32768)"});
  // The move is too small to change the rounded intensity, so nothing is sent again.
  noise.OrganizeTT(1000.001, 0);
  EXPECT_TRUE(synth.Take().empty());
  // Both pad axes change here, so two calls come in intensity then pitch order.
  noise.OrganizeTT(0, 500);
  EXPECT_EQ(synth.Take(), (Log{"fnSetIntensityAmount(0)", "fnSetPitchMod(16384)"}));
  // A name the screen does not handle returns 0 and makes no synthesizer call.
  EXPECT_EQ(noise.TakeCommand("", "", "NG_ELSE", -1, ""), 0);
}

// A first start without a set: the synthesizer takes the sound the sliders,
// the step lengths and the pad show, not its prepared one, whose closed
// filter is silent.
TEST_F(NoiseScreen, WithoutASetTheSynthesizerTakesTheShownSound) {
  // With every slider at its midpoint, 500, the expected values are midpoints too: pitch 6, phase
  // and balance 32768, detune 50.
  for (const char* slider : {"NG_WAVE1_PITCH", "NG_WAVE2_PITCH", "NG_PHASE", "NG_D_TUNE",
                             "NG_BALANCE", "NG_CUT_OFF", "NG_TRIGGER"})
    skin.scrollers[Index(slider)] = 500;
  // Step 7's scroller at 3 gives 8000; step 1, left unset, gives 1000.
  skin.scrollers[Index("NG_07_16TH_SCROLL")] = 3;
  // Without a start set, SecondInit has only the controls to take the sound from.
  ASSERT_FALSE(std::filesystem::exists(Folder() + "startset.zvm"));
  noise.SecondInit();
  const Log calls = synth.Take();
  for (const char* call :
       {"fnSetPitchSaw1(6)", "fnSetPitchSaw2(6)", "fnSetSawPhaseShift(32768)", "fnSetDetune(50)",
        "fnSetBalance(32768)", "fnSetCutOffFreq(32768)", "fnSetAmpModEnvPeriod(9)",
        "fnSetStepLength(1, 1000)", "fnSetStepLength(7, 8000)", "fnSetIntensityAmount(0)",
        "fnSetPitchMod(0)"}) {
    // Only membership is checked, not the order of the calls.
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
  }
  EXPECT_EQ(noise.StepLength()[7], 3.0);
}

TEST_F(NoiseScreen, TheLoopLengthSetsTheProgressStart) {
  // minVal for each combo entry; absLength doubles with each entry, starting from 1714 for one
  // bar.
  const int32_t expected[] = {1, 6, 15, 32, 65};
  for (int32_t entry = 0; entry < 5; ++entry) {
    noise.barListIndex = entry;
    noise.CalcScrollValues();
    EXPECT_EQ(noise.minVal, expected[entry]);
    EXPECT_EQ(noise.absLength, (1 << entry) * 1714);
    // The progress display's animation phase is set to minVal.
    EXPECT_EQ(Only(rig.log, "skin.Animation_SetPhase ").back(),
              std::to_string(Index("NG_PROGRESS")) + " " + std::to_string(expected[entry]));
  }
  // An entry the combo does not offer keeps the last length.
  noise.barListIndex = 7;
  synth.Take();
  noise.CalcScrollValues();
  EXPECT_TRUE(synth.Take().empty());
  EXPECT_EQ(noise.minVal, 65);
}

TEST_F(NoiseScreen, StopDiscardsARunningRecordingAndPromptsAfterACompletedOne) {
  // Armed, then play: the recording starts.
  SetState("NG_RECORD", "active");
  SetState("NG_PLAY", "active");
  Send("NG_PLAY");
  EXPECT_TRUE(noise.rec);
  EXPECT_EQ(synth.Take(), (Log{"fnPlay()", "fnEndRecord()", "fnSetLength(1)", "fnSetLength(1)",
                               "fnStartRecord()"}));
  // recLength is what SetLength(1) returned: 1 times 1714.
  EXPECT_EQ(noise.recLength, 1714);
  // Stopped by hand while it runs: no prompt.
  Send("NG_STOP");
  EXPECT_FALSE(noise.rec);
  EXPECT_TRUE(noise.matrixStop);
  EXPECT_TRUE(Only(rig.log, "messenger.").empty());
  // Again, and the main loop finds it complete: the prompt.
  noise.matrixStop = false;
  SetState("NG_PLAY", "active");
  Send("NG_PLAY");
  // Clearing rec here makes the stop find the recording already finished, as the main loop would
  // leave it.
  noise.rec = false;
  Send("NG_STOP");
  EXPECT_EQ(Only(rig.log, "messenger."), Log{"ShowEdit 24 moph_001.wav"});
  EXPECT_EQ(skin.states[Index("NG_RECORD")], "passive");
  // An empty name keeps the proposed one, so the fake's bytes are written to moph_001.wav and
  // catalogued.
  noise.DLT001_SampleName_Answer(1, "");
  EXPECT_EQ(catalogue.inserted, Log{Folder() + "moph_001.wav"});
  EXPECT_TRUE(std::filesystem::exists(Folder() + "moph_001.wav"));
  // A write that fails is told, nothing catalogued.
  synth.writeResult = 0;
  noise.DLT001_SampleName_Answer(1, "second");
  EXPECT_FALSE(std::filesystem::exists(Folder() + "second.wav"));
  EXPECT_EQ(catalogue.inserted.size(), 1u);
}

TEST_F(NoiseScreen, RandomPatternsStartOnThirteenAndFallSilentAfterLongNotes) {
  noise.SecondInit();  // fills the scale
  for (int round = 0; round < 1000; ++round) {
    noise.RandomPattern();
    const auto& pitch = noise.StepPitch();
    const auto& length = noise.StepLength();
    // Step 1 always gets pitch 13.
    ASSERT_EQ(pitch[1], 13) << round;
    // hold counts the steps still covered by a long note: length 3 covers one more step and 4
    // covers three. Length 4 at step 1 sets hold to 3, steps 2 to 4 must be silent, and step 5,
    // with hold back at 0, must sound.
    int32_t hold = 0;
    for (int step = 1; step <= 16; ++step) {
      ASSERT_GE(length[size_t(step)], 1.0) << round;
      ASSERT_LE(length[size_t(step)], 4.0) << round;
      ASSERT_GE(pitch[size_t(step)], 0);
      ASSERT_LE(pitch[size_t(step)], 25) << round;
      if (hold > 0) {
        ASSERT_EQ(pitch[size_t(step)], 0) << round << " step " << step;
      } else {
        ASSERT_NE(pitch[size_t(step)], 0) << round << " step " << step;
      }
      --hold;
      if (hold < 0) hold = length[size_t(step)] == 3.0 ? 1 : length[size_t(step)] == 4.0 ? 3 : 0;
    }
  }
}

TEST_F(NoiseScreen, PermutationsKeepTheOrderAndTheFirstNote) {
  std::array<double, 17> lengths{};
  lengths.fill(2.0);
  for (int round = 0; round < 500; ++round) {
    std::array<int32_t, 17> pitch{};
    // Four notes on steps 2, 5, 6 and 11; every other step is silent.
    pitch[2] = 20, pitch[5] = 7, pitch[6] = 9, pitch[11] = 1;
    noise.SetPattern(pitch, lengths);
    noise.PermutatePattern();
    std::vector<int32_t> notes;
    for (int step = 1; step <= 16; ++step)
      if (noise.StepPitch()[size_t(step)] != 0) notes.push_back(noise.StepPitch()[size_t(step)]);
    // Only the positions may change: the notes keep their order 20, 7, 9, 1, and the first note
    // stays on step 2.
    ASSERT_EQ(notes, (std::vector<int32_t>{20, 7, 9, 1})) << round;
    ASSERT_EQ(noise.StepPitch()[2], 20) << round;
  }
  // All sixteen on: nothing can move. One note alone: nothing changes.
  for (const int notes : {16, 1, 0}) {
    std::array<int32_t, 17> pitch{};
    std::array<double, 17> length{};
    for (int step = 1; step <= notes; ++step) pitch[size_t(step)] = step;
    // step % 5 also writes lengths of 0, so the pattern is compared unchanged however odd its
    // lengths are.
    for (int step = 0; step <= 16; ++step) length[size_t(step)] = step % 5;
    noise.SetPattern(pitch, length);
    noise.PermutatePattern();
    EXPECT_EQ(noise.StepPitch(), pitch) << notes;
    EXPECT_EQ(noise.StepLength(), length) << notes;
  }
}

// A set with every part filled: every third step silent, scroller lengths running 1 to 4 and 0,
// and trigger 500.
NoiseSet SampleSet() {
  NoiseSet set;
  set.switches = {0, 1, 0, 0, 0, 0};
  set.sliders = {100, 200, 300, 400, 500, 600, 700};
  set.padTune = 250;
  set.padTime = 750;
  set.hasPattern = true;
  for (int step = 1; step <= 16; ++step) {
    set.stepPitch[size_t(step)] = step % 3 == 0 ? 0 : step;
    set.stepScroll[size_t(step - 1)] = step % 5;
  }
  set.trigger = 500;
  return set;
}

TEST(NoiseSetFile, GoldenBytesRoundTripAndTheShortForm) {
  const NoiseSet set = SampleSet();
  const std::string bytes = EncodeNoiseSet(set);
  // 304 bytes: six 4-byte switch words, seven slider doubles from 24, two pad doubles at 80 and
  // 88, the pattern flag word at 96, 17 pitch words from 100, 16 length doubles from 168 and the
  // trigger at 296.
  ASSERT_EQ(bytes.size(), 304u);
  // Switch words, then doubles little-endian: 100.0 is 00 00 00 00 00 00 59 40.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\1\0\0\0", 8));
  EXPECT_EQ(bytes.substr(24, 8), std::string("\0\0\0\0\0\0\x59\x40", 8));
  EXPECT_EQ(bytes.substr(96, 4), std::string("\1\0\0\0", 4));
  EXPECT_EQ(bytes.substr(104, 4), std::string("\1\0\0\0", 4));                // step 1's pitch
  EXPECT_EQ(bytes.substr(296, 8), std::string("\0\0\0\0\0\x40\x7f\x40", 8));  // 500.0
  const std::optional<NoiseSet> back = DecodeNoiseSet(bytes);
  ASSERT_TRUE(back);
  // Encoding the decoded set again gives the same bytes, so decoding keeps every field.
  EXPECT_EQ(EncodeNoiseSet(*back), bytes);

  NoiseSet shortSet = set;
  shortSet.hasPattern = false;
  const std::string shortBytes = EncodeNoiseSet(shortSet);
  EXPECT_EQ(shortBytes.size(), 100u);
  // Without a pattern the file stops after the 96 sound bytes plus a zero flag word.
  EXPECT_EQ(shortBytes, bytes.substr(0, 96) + std::string(4, '\0'));
  ASSERT_TRUE(DecodeNoiseSet(shortBytes));
  EXPECT_FALSE(DecodeNoiseSet(shortBytes)->hasPattern);

  // Written beside and renamed over: a set without pattern leaves 100 bytes.
  testsupport::TempDir dir("noiseset");
  const std::string path = dir.Folder() + "a.zvm";
  ASSERT_TRUE(WriteNoiseSetFile(path, set));
  ASSERT_TRUE(WriteNoiseSetFile(path, shortSet));
  // 100 bytes after the 304-byte file proves the file was replaced rather than written over in
  // place.
  EXPECT_EQ(std::filesystem::file_size(path), 100u);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(NoiseSetFile, AnythingButAWholeSetIsRefused) {
  const std::string good = EncodeNoiseSet(SampleSet());
  // Copies the good bytes and overwrites them at the given offset.
  const auto with = [&](size_t at, const std::string& bytes) {
    std::string out = good;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  // A NaN double in the same little-endian order.
  const std::string nan("\0\0\0\0\0\0\xf8\x7f", 8);
  // Refused: any length other than 100 or 304, switch and flag words other than 0 or 1, a flag of
  // 1 in the short form, NaN in any double, and pitches outside 0 to 25.
  const std::pair<const char*, std::string> bad[] = {
      {"empty", ""},
      {"short", good.substr(0, 99)},
      {"between", good.substr(0, 200)},
      {"long", good + "x"},
      {"switch word 2", with(4, std::string("\2\0\0\0", 4))},
      {"slider not a number", with(24, nan)},
      {"pad not a number", with(88, nan)},
      {"pattern flag 2", with(96, std::string("\2\0\0\0", 4))},
      {"pattern flag in the short form", good.substr(0, 96) + std::string("\1\0\0\0", 4)},
      {"pitch 26", with(104, std::string("\x1a\0\0\0", 4))},
      {"pitch -1", with(108, std::string("\xff\xff\xff\xff", 4))},
      {"length not a number", with(168, nan)},
      {"trigger not a number", with(296, nan)},
  };
  for (const auto& [what, bytes] : bad) EXPECT_FALSE(DecodeNoiseSet(bytes)) << what;
}

TEST_F(NoiseScreen, ASetLoadsSoundThenPatternAndABadOneChangesNothing) {
  NoiseSet set = SampleSet();
  set.switches[5] = 1;  // NG_PERMUTATE: the current pattern is permuted first
  const std::string path = rig.dir.Folder() + "mine.zvm";
  ASSERT_TRUE(WriteNoiseSetFile(path, set));
  noise.LoadNoisyPresets(path);
  const Log calls = synth.Take();
  // The mixer mode, the sliders, the pad, then the pattern.
  EXPECT_EQ(calls.front(), "fnSetMixerMode(1)");
  const auto at = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  // Only the order is compared: the pad's intensity is sent before the first step pitch.
  EXPECT_LT(at("fnSetIntensityAmount(24576)"), at("fnSetStepPitch(1, 1)"));
  EXPECT_EQ(noise.StepPitch(), set.stepPitch);
  EXPECT_EQ(noise.StepLength()[4], 4.0);
  // The loaded path is stored under "ngDef", and its file name is shown in the time display.
  EXPECT_EQ(skin.store.GetPersistantValue("ngDef", 2), path);
  EXPECT_EQ(skin.shownTexts[Index("MA_DISPLAY_TIME")], "mine.zvm");

  // Without the sound flag the pad values are still taken: saving writes them.
  noise.setFlag = false;
  set.padTime = 10;
  set.padTune = 20;
  set.hasPattern = false;
  ASSERT_TRUE(WriteNoiseSetFile(path, set));
  noise.LoadNoisyPresets(path);
  EXPECT_TRUE(synth.Take().empty());
  const std::string again = rig.dir.Folder() + "again.zvm";
  noise.SaveNoisyPresets(again, true);
  const std::optional<NoiseSet> saved = ReadNoiseSetFile(again);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->padTime, 10);
  EXPECT_EQ(saved->padTune, 20);
  EXPECT_EQ(saved->switches[4], 0);  // NG_RANDOM is never saved on
  EXPECT_EQ(saved->stepPitch, noise.StepPitch());

  // A file that is no set: told, and nothing changes, not even "ngDef".
  const std::string bad = rig.dir.Folder() + "bad.zvm";
  // 120 bytes is neither length a set can have, so the file is refused.
  testsupport::WriteFile(bad, std::string(120, '\1'));
  // Switched back on, so nothing sent can only be due to the refusal.
  noise.setFlag = true;
  rig.log.clear();
  noise.LoadNoisyPresets(bad);
  EXPECT_TRUE(synth.Take().empty());
  // "ngDef" still names again.zvm, which the save above stored.
  EXPECT_EQ(skin.store.GetPersistantValue("ngDef", 2), again);
  const Log messages = Only(rig.log, "messenger.");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("M_NOWAV1"), std::string::npos);
}

}  // namespace
}  // namespace korvan::test
