// The voice generator screen on the shell's recording fakes: a skin whose
// scrollers and lists send their command back to the screen, a recording
// speech control in place of the form's, the program's message box and the
// speech form's own end-of-text handler; its speech text file as a codec;
// and once the real speech engine and wave packer library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "StartUpSupport.h"
#include "media/DirectSS.h"
#include "media/players/SpeachForm.h"
#include "screens/recording/SpeechText.h"
#include "screens/recording/zV_VoiceGenerator.h"
#include "testsupport/Files.h"

namespace korvan::test {
namespace {

using test::program::Log;
using test::program::Only;

// Stands in for the speech control and records each call as text. The duplicate "alpha" checks
// that the screen lists each voice name once, and low and high set the speed range per case.
class RecordingSpeech : public SpeechControl {
 public:
  Log calls;
  std::vector<std::string> voices = {"alpha", "beta", "alpha", "gamma"};
  int32_t low = 0, high = 255;

  void Load() override { calls.push_back("Load"); }
  void Reload() override { calls.push_back("Reload"); }
  int32_t VoiceCount() override { return int32_t(voices.size()); }
  // Voice numbers are 1-based; at() throws for a number outside the list.
  std::string VoiceName(int32_t voice) override { return voices.at(size_t(voice - 1)); }
  void SelectVoice(int32_t voice) override { Call("SelectVoice", voice); }
  int32_t SpeedLow() override { return low; }
  int32_t SpeedHigh() override { return high; }
  int32_t PitchLow() override { return 0; }
  int32_t PitchHigh() override { return 100; }
  int32_t VolumeLow() override { return 0; }
  int32_t VolumeHigh() override { return 200; }
  int32_t Volume2Low() override { return 0; }
  int32_t Volume2High() override { return 100; }
  void SetSpeed(int32_t value) override { Call("SetSpeed", value); }
  void SetPitch(int32_t value) override { Call("SetPitch", value); }
  void SetVolume(int32_t value) override { Call("SetVolume", value); }
  void SetVolume2(int32_t value) override { Call("SetVolume2", value); }
  void SetFileName(const std::string& path) override { calls.push_back("SetFileName " + path); }
  void SetMode(int32_t value) override { Call("SetMode", value); }
  void Tag(const std::string& tag) override { calls.push_back("Tag " + tag); }
  void Speak(const std::string& text) override { calls.push_back("Speak " + text); }
  void Stop() override { calls.push_back("Stop"); }

  // Returns the calls so far and empties the log, so each step checks only its own calls.
  Log Take() {
    Log out;
    out.swap(calls);
    return out;
  }
  // Filters the recorded calls without clearing them.
  Log Only(const std::string& prefix) const { return test::program::Only(calls, prefix); }

 private:
  void Call(const char* name, int32_t value) {
    calls.push_back(std::string(name) + " " + std::to_string(value));
  }
};

class VoiceCatalogue : public CatalogueModule {
 public:
  Log inserted;
  // Every insert is recorded by path and gets record 10003, the only record with a display name.
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    inserted.push_back(path);
    return 10003;
  }
  std::optional<std::string> DisplayName(int32_t recordIndex) override {
    return recordIndex == 10003 ? std::optional<std::string>("voice 001") : std::nullopt;
  }
};

class Studio : public SampleEditorModule {
 public:
  Log drops;
  // Records the name and record index of each sample dropped on the editor.
  void TakeDropEvent(int32_t x, int32_t y, const std::string& name, int32_t index) override {
    drops.push_back(name + " " + std::to_string(index));
  }
};

// Scrollers and lists send their command to the screen, as the skin engine
// does; a list holds its entries, a text edit its text and selection.
class VoiceSkin : public test::program::FakeSkin {
 public:
  explicit VoiceSkin(Log& log) : FakeSkin(log) {}
  // Receives the commands that scrollers and lists send; null means nothing is sent.
  IAppModule* module = nullptr;
  // Element index to name, filled by Name; only named elements send commands.
  std::map<int32_t, std::string> names;
  std::vector<std::string> list;
  int32_t selected = -1;
  int32_t top = 0;
  int32_t visible = 2;
  std::string text;
  std::string selection;

  // Adds the element to the fake skin and remembers its name under the index it got.
  void Name(const std::string& name) { names[Add(name).index] = name; }
  // Setting a scroller value sends the scroller's command, formatted with %g, so 1000 goes as
  // "1000" and 499.5 as "499.5".
  void SetScrollerValue(int32_t elementindex, double value) override {
    FakeSkin::SetScrollerValue(elementindex, value);
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    Send(elementindex, number);
  }
  std::string TextEdit_GetText(int32_t) override { return text; }
  std::string TextEdit_GetSelectedText(int32_t) override { return selection; }
  int32_t TextEdit_SetTextSilent(int32_t, const std::string& t) override {
    text = t;
    return 0;
  }
  int32_t List_AddElement(int32_t, const std::string& entry) override {
    list.push_back(entry);
    return int32_t(list.size());
  }
  int32_t List_GetListCount(int32_t) override { return int32_t(list.size()); }
  int32_t List_GetElementsVisible(int32_t) override { return visible; }
  int32_t List_GetTopElement(int32_t) override { return top; }
  // Returns the new top entry.
  int32_t List_SetTopElement(int32_t, int32_t entry) override { return top = entry; }
  int32_t List_GetSelectedIndex(int32_t) override { return selected; }
  // An out-of-range entry is ignored. A valid one sends the list's command with an empty value,
  // which the silent variant below never does.
  int32_t List_SetSelectedIndex(int32_t element, int32_t entry) override {
    if (entry < 0 || entry >= int32_t(list.size())) return 0;
    selected = entry;
    Send(element, "");
    return 0;
  }
  int32_t List_SetSelectedIndexSilent(int32_t, int32_t entry) override {
    if (entry >= 0 && entry < int32_t(list.size())) selected = entry;
    return 0;
  }

 private:
  // Does nothing for an unnamed element or when no module is set.
  void Send(int32_t elementindex, const std::string& value) {
    const auto name = names.find(elementindex);
    if (module == nullptr || name == names.end()) return;
    module->TakeCommand("", "", name->second, elementindex, value);
  }
};

// Hands the form's calls to a module made after the form.
class LateHost : public ISpeechHost {
 public:
  // Must be set before the form makes any call, since Host dereferences it.
  zV_VoiceGenerator* target = nullptr;
  int32_t PLAY_I() override { return Host().PLAY_I(); }
  int32_t STOP_I() override { return Host().STOP_I(); }
  int32_t CONTEXT_I() override { return Host().CONTEXT_I(); }
  bool isSaving() override { return Host().isSaving(); }
  void SetSaving(bool saving) override { Host().SetSaving(saving); }
  void SetSpeaking(bool speaking) override { Host().SetSpeaking(speaking); }
  void SetButtonStateSilent(int32_t element, const std::string& state) override {
    Host().SetButtonStateSilent(element, state);
  }
  void InsertNewWav() override { Host().InsertNewWav(); }
  void UnlockButton(int32_t element) override { Host().UnlockButton(element); }
  void ZeigeZeiger() override { Host().ZeigeZeiger(); }

 private:
  ISpeechHost& Host() { return target->SpeechHost(); }
};

class ManualTimer : public IFormTimer {
 public:
  // Never calls back, so the form's timer never fires in these tests.
  void Start(uint32_t, std::function<void()>) override {}
  void Stop() override {}
};

class VoiceScreen : public ::testing::Test {
 protected:
  VoiceScreen() {
    rig.SetUpProduct();
    // Names are added before init so that Index finds each of them.
    for (const char* name : {"VG_PLAY", "VG_STOP", "VG_VOICELIST_SCROLL_BG", "VG_VOLUME",
                             "VG_SPEED", "VG_TUNE", "VG_BACKGROUND", "VG_TEXTFELD", "VG_VOICELIST",
                             "MA_DISPLAY_NAME", "MA_FXSTUDIO", "MA_UNIDLG_LOADTEXT", "MA_CONTEXT"})
      skin.Name(name);
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    // The screen under test reads these globals, so they point at this fixture's skin, store,
    // catalogue and editor.
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    UniMatrix::persistenceMaster = &skin.store;
    UniMatrix::appPath = rig.program;
    UniMatrix::catalogue = &catalogue;
    UniMatrix::modules.arranger->DISPLAY_NAME_I = Index("MA_DISPLAY_NAME");
    UniMatrix::modules.arranger->FXSTUDIO_I = Index("MA_FXSTUDIO");
    UniMatrix::modules.arranger->CONTEXT_I = Index("MA_CONTEXT");
    UniMatrix::modules.sampleEditor = &studio;
    skin.module = &voice;
    // The conversion records its source and, while convertWrites is set, writes a 100-byte file
    // starting "RIFF" as the result.
    voice.convert = [this](const std::string& source, const std::string& destination) {
      converted.push_back(source);
      if (!convertWrites) return false;
      testsupport::WriteFile(destination, "RIFF" + std::string(96, 'x'));
      return true;
    };
    voice.FirstInit();
    // Clears what FirstInit logged, so tests see only their own entries.
    rig.log.clear();
  }
  // Clears the globals that pointed at this fixture's members, which are destroyed next.
  ~VoiceScreen() override {
    UniMatrix::catalogue = nullptr;
    UniMatrix::modules.sampleEditor = nullptr;
    UniMatrix::appPath.clear();
  }

  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  int32_t Send(const std::string& name, const std::string& value = "") {
    return voice.TakeCommand("FN", "", name, Index(name), value);
  }
  std::string RecSav() { return rig.dir.Folder() + "app/RECSAV/"; }
  // The speech form's handler of the control's end-of-text event.
  void TextDataDone() {
    // A new form over the generator's own host; calling its end-of-text handler directly stands in
    // for the engine finishing.
    SpeachForm form(voice.SpeechHost(), timer);
    form.DirectSS1_TextDataDone(0, 0, 0);
  }

  test::program::ShellRig rig;
  // The skin logs into the rig's log, so skin and messenger calls share one order.
  VoiceSkin skin{rig.log};
  RecordingSpeech speech;
  VoiceCatalogue catalogue;
  Studio studio;
  ManualTimer timer;
  Log converted;
  bool convertWrites = true;
  // Declared after speech, so speech already exists when the generator binds to it.
  zV_VoiceGenerator voice{speech};
};

TEST_F(VoiceScreen, SetUpListsEachVoiceOnceAndAppliesDefaultsThenStoredSettings) {
  // Settings are stored under group 2; SecondInit reads them.
  skin.store.SetPersistantValue(2, "vgSpeed", "0");  // 0 is ignored
  skin.store.SetPersistantValue(2, "vgTune", "730");
  skin.store.SetPersistantValue(2, "vgVoice", "9");  // beyond the list: ignored
  voice.SecondInit();
  // The control's four voices give three entries, the repeated alpha listed once.
  EXPECT_EQ(skin.list, (std::vector<std::string>{"alpha", "beta", "gamma"}));
  EXPECT_EQ(voice.voiceSpeach, 1);  // entry 1 selected with its command
  EXPECT_EQ(voice.SpeachText(), "Play Your Music Loud!");
  EXPECT_EQ(voice.RobotSpeed(), 500);
  EXPECT_EQ(voice.RobotTune(), 730);
  EXPECT_EQ(voice.RobotVolume(), 500);
  EXPECT_TRUE(voice.gabEsMichSchon);
  // Three entries, two shown: one step of 1000 scrolls the list.
  EXPECT_EQ(voice.listScrollStep, 1000);
  // The scroller runs inverted: value 0 shows the last possible top entry (3 - 2 = 1), 1000 the
  // first.
  Send("VG_VOICELIST_SCROLL_BG", "0");
  EXPECT_EQ(skin.top, 1);
  Send("VG_VOICELIST_SCROLL_BG", "1000");
  EXPECT_EQ(skin.top, 0);
  // Written at shutdown, read at the next set-up.
  voice.GetVGPresetsGlobal();
  EXPECT_EQ(skin.store.GetPersistantValue("vgSpeed", 2), "500");
  EXPECT_EQ(skin.store.GetPersistantValue("vgVoice", 2), "1");
}

// Without SecondInit the screen was never set up, so shutdown leaves the stored text as it was.
TEST_F(VoiceScreen, ANeverShownScreenStoresNothing) {
  skin.store.SetPersistantValue(2, "vgText", "kept");
  voice.GetVGPresetsGlobal();
  EXPECT_EQ(skin.store.GetPersistantValue("vgText", 2), "kept");
}

TEST_F(VoiceScreen, ScrollerValuesScaleToTheControlsRangeRoundedDown) {
  struct Case {
    int32_t low, high;
    const char* value;
    int32_t expected;
  };
  // Scaling is low + value * (high - low) / 1000 rounded down, for example 500 * 255 / 1000 =
  // 127.5 giving 127, and -100 + 250 * 200 / 1000 = -50.
  const Case cases[] = {
      {0, 255, "500", 127},    {0, 255, "1000", 255},
      {80, 450, "0", 80},      {80, 450, "499.5", 265},  // 500 to even: 80 + 185 = 265
      {-100, 100, "250", -50},
  };
  for (const Case& c : cases) {
    speech.low = c.low;
    speech.high = c.high;
    Send("VG_SPEED", c.value);
    // Playback applies the speed; stopping and Take clear the way for the next case.
    voice.PlayRobotVoice();
    EXPECT_EQ(speech.Only("SetSpeed "), Log{std::to_string(c.expected)}) << c.value;
    voice.StopRobotVoice();
    speech.Take();
  }
  // A product beyond 32 bits keeps the value sent before.
  speech.low = 0;
  speech.high = 2'000'000'000;
  voice.PlayRobotVoice();
  // The overflowing product leaves -50, the speed sent in the last case.
  EXPECT_EQ(speech.Only("SetSpeed "), Log{"-50"});
}

TEST_F(VoiceScreen, PlaybackSpeaksTheSelectionOrTheWholeTextOnAFreshControl) {
  struct Case {
    const char* text;
    const char* selection;
    const char* spoken;
    bool stopPushed;
  };
  const Case cases[] = {
      {"one two three", "two", "Speak two", false},
      {"one two three", "", "Speak one two three", false},
      {"", "", "Speak ", true},
  };
  for (const Case& c : cases) {
    skin.text = c.text;
    skin.selection = c.selection;
    // The text field's command makes the screen read the text and selection.
    Send("VG_TEXTFELD");
    rig.log.clear();
    // The first press starts speaking and returns 1.
    EXPECT_EQ(Send("VG_PLAY"), 1);
    const Log calls = speech.Take();
    // Each playback begins with Reload, and the file name is set to a single space.
    EXPECT_EQ(calls.front(), "Reload");
    EXPECT_EQ(test::program::Only(calls, "SetFileName"), Log{" "});
    EXPECT_EQ(calls.back(), c.spoken);
    EXPECT_TRUE(voice.isSpeaking);
    const Log pushes = Only(rig.log, "skin.PushButton ");
    EXPECT_EQ(pushes.size(), c.stopPushed ? 1u : 0u) << c.text;
    // Pressed again while speaking: it stays lit and nothing more is said.
    EXPECT_EQ(Send("VG_PLAY"), 0);
    EXPECT_TRUE(speech.Take().empty());
    EXPECT_EQ(skin.states[Index("VG_PLAY")], "active");
    Send("VG_STOP");
    EXPECT_EQ(speech.Take(), Log{"Stop"});
    EXPECT_FALSE(voice.isSpeaking);
    EXPECT_EQ(skin.states[Index("VG_PLAY")], "passive");
  }
  // The end of the speech releases the play button.
  Send("VG_PLAY");
  // Simulates the engine reporting the end of the text.
  TextDataDone();
  EXPECT_FALSE(voice.isSpeaking);
  EXPECT_EQ(skin.states[Index("VG_PLAY")], "passive");
}

TEST_F(VoiceScreen, RenderingFilesTheWholeTextAsASampleAndOpensItWithFX) {
  voice.SecondInit();
  skin.selection = "Music";
  for (const bool withFX : {false, true}) {
    // Each choice asks the messenger for a name, proposing the next free voice_NNN.wav.
    voice.OrganizeContextMenu(withFX ? "K_EDIT_SAMPLE" : "K_SAVE_SAMPLE");
    const std::string name = withFX ? "voice_002.wav" : "voice_001.wav";
    EXPECT_EQ(Only(rig.log, "messenger."), Log{"ShowEdit 8 " + name});
    rig.log.clear();
    speech.Take();
    // Answering with button 1 renders to the temporary path with the engine's tags and speaks the
    // whole text, not the selection "Music".
    voice.DLT001_SampleName_Answer(1, name);
    const Log calls = speech.Take();
    const Log expectedTail = {"SetFileName " + zV_VoiceGenerator::TempPath(),
                              "SetMode -1",
                              "Tag \\spd=" + std::to_string(voice.EngineSpeed()),
                              "Tag \\pit=" + std::to_string(voice.EnginePitch()),
                              "Tag \\vol=" + std::to_string(voice.EngineVolume()),
                              "Speak Play Your Music Loud!"};
    ASSERT_GE(calls.size(), expectedTail.size());
    EXPECT_EQ(Log(calls.end() - long(expectedTail.size()), calls.end()), expectedTail);
    EXPECT_TRUE(voice.isSaving);
    // Three buttons are locked while saving and the same three unlocked when the text is done.
    EXPECT_EQ(Only(rig.log, "skin.UniversalBefehl YR_LockButton").size(), 3u);
    TextDataDone();
    EXPECT_FALSE(voice.isSaving);
    EXPECT_EQ(Only(rig.log, "skin.UniversalBefehl YR_UnlockButton").size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(RecSav() + name));
  }
  // Both renderings are converted and catalogued, in order.
  EXPECT_EQ(converted.size(), 2u);
  EXPECT_EQ(catalogue.inserted, (Log{RecSav() + "voice_001.wav", RecSav() + "voice_002.wav"}));
  // Only the FX run drops the catalogued sample, by its display name and record, onto the editor
  // and pushes the FX studio button.
  EXPECT_EQ(studio.drops, Log{"voice 001 10003"});
  EXPECT_EQ(Only(rig.log, "skin.PushButton "), Log{std::to_string(Index("MA_FXSTUDIO"))});
}

TEST_F(VoiceScreen, ARenderingThatCannotBeMadeFilesNothing) {
  voice.SecondInit();
  // A conversion that fails: told, nothing catalogued, no file.
  convertWrites = false;
  voice.OrganizeContextMenu("K_SAVE_SAMPLE");
  voice.DLT001_SampleName_Answer(1, "voice_001.wav");
  TextDataDone();
  EXPECT_FALSE(std::filesystem::exists(RecSav() + "voice_001.wav"));
  EXPECT_TRUE(catalogue.inserted.empty());
  // The failure is reported once, through the M_SAMPLE_NOT_SAVED message.
  const Log told = Only(rig.log, "messenger.ShowMessage");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("M_SAMPLE_NOT_SAVED"), std::string::npos) << told[0];
  // An empty text renders nothing and releases the buttons at once.
  convertWrites = true;
  skin.text.clear();
  Send("VG_TEXTFELD");
  rig.log.clear();
  speech.Take();
  voice.OrganizeContextMenu("K_SAVE_SAMPLE");
  voice.DLT001_SampleName_Answer(1, "voice_001.wav");
  EXPECT_TRUE(speech.Only("Speak").empty());
  EXPECT_FALSE(voice.isSaving);
  EXPECT_EQ(Only(rig.log, "skin.UniversalBefehl YR_UnlockButton").size(), 3u);
  // Other buttons and empty names end the answer.
  skin.text = "words";
  Send("VG_TEXTFELD");
  speech.Take();
  voice.OrganizeContextMenu("K_SAVE_SAMPLE");
  // Button 2 and an empty name both end the answer without speaking.
  voice.DLT001_SampleName_Answer(2, "voice_001.wav");
  voice.DLT001_SampleName_Answer(1, "");
  EXPECT_TRUE(speech.Only("Speak").empty());
  // A name with a folder part keeps the proposal.
  voice.DLT001_SampleName_Answer(1, "../elsewhere");
  EXPECT_EQ(voice.SamplePath(), RecSav() + "voice_001.wav");
}

TEST_F(VoiceScreen, SpeechFilesLoadWholeOrNotAtAll) {
  voice.SecondInit();
  const std::string path = rig.dir.Folder() + "speech.txt";
  const std::string bad = rig.dir.Folder() + "bad.txt";
  // The second line is not a number, so the whole file is refused: text and speed stay as set up
  // and one message is shown.
  testsupport::WriteFile(bad, "50\r\nfast\r\n50\r\n0\r\nText\r\n");
  voice.LoadSpeachFromFile(bad, true);
  EXPECT_EQ(voice.SpeachText(), "Play Your Music Loud!");
  EXPECT_EQ(voice.RobotSpeed(), 500);
  EXPECT_EQ(Only(rig.log, "messenger.ShowMessage").size(), 1u);
  // 620 and 485 are written as 62 and 48.5, read back as 620 and 480.
  Send("VG_TUNE", "620");
  Send("VG_VOLUME", "485");
  skin.text = "line one\r\nline two\r\nline three";
  Send("VG_TEXTFELD");
  // Entry 2 is gamma, stored as voice 2 and written as the fourth line.
  skin.selected = 2;
  Send("VG_VOICELIST");
  voice.SaveSpeachToFile(path);
  EXPECT_EQ(testsupport::ReadFile(path),
            "50\r\n62\r\n48.5\r\n2\r\nline one\r\nline two\r\nline three\r\n");
  // The display shows the file's name without folder or extension.
  EXPECT_EQ(skin.shownTexts[Index("MA_DISPLAY_NAME")], "speech");
  // Tune, voice and text are changed so the load below must restore each one.
  Send("VG_TUNE", "100");
  skin.selected = 0;
  Send("VG_VOICELIST");
  skin.text.clear();
  Send("VG_TEXTFELD");
  speech.Take();
  voice.LoadSpeachFromFile(path, true);
  EXPECT_EQ(voice.RobotTune(), 620);
  EXPECT_EQ(voice.RobotVolume(), 480);
  EXPECT_EQ(voice.voiceSpeach, 2);  // the stored voice, the list holds it
  EXPECT_EQ(voice.SpeachText(), "line one\r\nline two\r\nline three");
  EXPECT_EQ(skin.text, voice.SpeachText());
  // The control takes the loaded settings at once; "gamma" is the engine's
  // fourth voice, the repeated "alpha" before it listed once.
  EXPECT_EQ(speech.Only("SelectVoice "), Log{"4"});
}

TEST(SpeechTextFile, WritesPointsAndReadsPointsOrCommas) {
  SpeechText speech;
  speech.speed = 500;
  speech.tune = 620;
  speech.volume = 485;
  speech.voice = 1;
  speech.text = "Grüße\r\nzwei\r\n";
  // Values are written divided by ten, the text in one byte per character, and a line break closes
  // the text.
  const std::string bytes = EncodeSpeechText(speech);
  EXPECT_EQ(bytes,
            "50\r\n62\r\n48.5\r\n1\r\nGr\xFC\xDF"
            "e\r\nzwei\r\n\r\n");
  const auto back = DecodeSpeechText(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->speed, 500);
  EXPECT_EQ(back->tune, 620);
  EXPECT_EQ(back->volume, 480);
  EXPECT_EQ(back->voice, 1);
  // Volume 485 is saved as 48.5 and read back as 480.
  EXPECT_EQ(back->text, "Grüße\r\nzwei\r\n");  // the closing break is kept
  // A comma serves as decimal point: 12,5 reads as 120. The voice line "x" gives no voice and
  // leaves the text empty.
  const auto comma = DecodeSpeechText("12,5\n0\n100\nx\n");
  ASSERT_TRUE(comma);
  EXPECT_EQ(comma->speed, 120);
  EXPECT_FALSE(comma->voice);
  EXPECT_EQ(comma->text, "");
  // Refused: a missing text line, an empty value, an exponent, 101 above the range, a negative
  // value and two decimal points.
  const char* refused[] = {"50\r\n50\r\n50\r\n",       "50\r\n\r\n50\r\n0\r\n",
                           "50\r\n5e1\r\n50\r\n0\r\n", "50\r\n101\r\n50\r\n0\r\n",
                           "-1\r\n50\r\n50\r\n0\r\n",  "1.2.3\r\n50\r\n50\r\n0\r\n"};
  for (const char* bytes : refused) EXPECT_FALSE(DecodeSpeechText(bytes)) << bytes;
  // A file beyond kSpeechTextMaxBytes is refused.
  EXPECT_FALSE(DecodeSpeechText("50\n50\n50\n0\n" + std::string(kSpeechTextMaxBytes, 'a')));
}

TEST(SpeechTextFile, SavingReplacesTheFileWholeAndLeavesNothingBeside) {
  testsupport::TempDir dir{"speech"};
  const std::string path = dir.Folder() + "words.txt";
  testsupport::WriteFile(path, "old contents that are longer than the new ones\r\n");
  SpeechText speech;
  speech.text = "new";
  ASSERT_TRUE(WriteSpeechTextFile(path, speech));
  // A default SpeechText is written as 50, 50, 50 and voice 0.
  EXPECT_EQ(testsupport::ReadFile(path), "50\r\n50\r\n50\r\n0\r\nnew\r\n");
  // Only the file itself remains in the folder, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Folder()),
                          std::filesystem::directory_iterator()),
            1);
  // A missing file reads as nothing.
  EXPECT_FALSE(ReadSpeechTextFile(dir.Folder() + "missing.txt"));
}

// The real speech engine and wave packer: the rendering becomes a 44100 Hz
// sample with sound in it.
TEST_F(VoiceScreen, TheSpeechEngineRendersASampleAt44100Hz) {
  if (!platform::media::DirectSS::EngineAvailable()) GTEST_SKIP() << "no speech engine data";
  ManualTimer formTimer;
  // The form needs its host before the generator exists, so LateHost forwards to target once it is
  // set below.
  LateHost host;
  SpeachForm form(host, formTimer);
  std::unique_ptr<SpeechControl> control = FormSpeech(form);
  zV_VoiceGenerator real{*control};
  host.target = &real;
  // Skin commands now go to the real generator, not the fixture's.
  skin.module = &real;
  real.FirstInit();
  real.SecondInit();
  // A rendering cut short by a new one files nothing: only the second lands.
  real.OrganizeContextMenu("K_SAVE_SAMPLE");
  real.DLT001_SampleName_Answer(1, "first");
  ASSERT_TRUE(real.isSaving);
  real.OrganizeContextMenu("K_SAVE_SAMPLE");
  real.DLT001_SampleName_Answer(1, "voice_001.wav");
  // After the engine is idle, only one end-of-text event is delivered, for the second rendering.
  form.DirectSS1().WaitIdle();
  EXPECT_EQ(form.DirectSS1().DeliverEvents(), 1);
  EXPECT_FALSE(real.isSaving);
  EXPECT_FALSE(std::filesystem::exists(RecSav() + "first.wav"));
  const std::string wav = testsupport::ReadFile(RecSav() + "voice_001.wav");
  ASSERT_GT(wav.size(), 44u + 1000u);
  uint32_t rate = 0;
  // In a 44-byte canonical WAV header the sample rate sits at offset 24.
  std::memcpy(&rate, wav.data() + 24, 4);
  EXPECT_EQ(rate, 44100u);
  int peak = 0;
  // Scans the 16-bit samples after the header for the loudest one.
  for (size_t at = 44; at + 1 < wav.size(); at += 2) {
    int16_t v = 0;
    std::memcpy(&v, wav.data() + at, 2);
    peak = std::max(peak, std::abs(int(v)));
  }
  EXPECT_GT(peak, 1000);
  // The temporary rendering is removed once filed.
  EXPECT_FALSE(std::filesystem::exists(zV_VoiceGenerator::TempPath()));
  EXPECT_EQ(catalogue.inserted, Log{RecSav() + "voice_001.wav"});
}

}  // namespace
}  // namespace korvan::test
