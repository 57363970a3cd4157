// The voice generator's elements, voices, playback, persistence, speech text
// files and the rendering into a sample.
#include "screens/recording/zV_VoiceGenerator.h"

#include <any>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "screens/arranger/ArrangerSupport.h"
#include "screens/arranger/zv_Arranger.h"
#include "screens/recording/SpeechText.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan {

namespace voicescreen {

using shellstep::Need;

constexpr const char* kModule = "zV_VoiceGenerator";
constexpr int32_t kGlobale = 2;
constexpr const char* kDefaultText = "Play Your Music Loud!";
constexpr int32_t kDefaultValue = 500;
// The voice generator's entry of the display texts.
constexpr int32_t kDisplayMode = 4;

// Every engine, skin and shell call of this screen goes through ResumeNext, tagged with this
// module's name.
template <class F>
void Step(F&& step) {
  ResumeNext(kModule, std::forward<F>(step));
}

IShellSkin& Skin() { return Need(Shell().skin, "skin engine"); }
ArrangerModule& Arranger() { return Need(UniMatrix::modules.arranger, "main screen"); }

void Universal(const char* word, EventArgs values = {}) {
  Step([&] { Skin().UniversalBefehl(word, values); });
}
void Hourglass() {
  Step([] { ToolBox().ZeigeUhr(); });
}
void Pointer() {
  Step([] { ToolBox().ZeigeZeiger(); });
}

// floor((high - low) * value / 1000) + low; nothing when the product leaves
// 32 bits.
std::optional<int32_t> EngineValue(int32_t low, int32_t high, int32_t value) {
  // The difference is taken in 64 bits. Example: low 0, high 200, value 500 gives product 100000,
  // which gives floor(100.0) + 0 = 100. With low -10, high 10 and value 333, the product is 6660,
  // giving floor(6.66) - 10 = -4.
  const int64_t product = (int64_t(high) - int64_t(low)) * int64_t(value);
  if (product > std::numeric_limits<int32_t>::max() ||
      product < std::numeric_limits<int32_t>::min())
    return std::nullopt;
  const double result = std::floor(double(product) / 1000.0) + double(low);
  if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min())
    return std::nullopt;
  return int32_t(result);
}

std::optional<int32_t> Whole(const std::string& text) {
  // The bound of 1e9 keeps CLng inside int32_t. Text that is not numeric or not finite yields
  // nothing.
  if (!IsNumeric(text)) return std::nullopt;
  const double value = Val(text);
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return std::nullopt;
  return CLng(value);
}

}  // namespace voicescreen

// The form's handler reaches the module and the skin through this.
class zV_VoiceGenerator::Host final : public ISpeechHost {
 public:
  // Host is owned by the module through m_host, so the reference lives exactly as long as the
  // module does.
  explicit Host(zV_VoiceGenerator& voice) : m_voice(voice) {}
  int32_t PLAY_I() override { return m_voice.PLAY_I; }
  int32_t STOP_I() override { return m_voice.STOP_I; }
  // The context button belongs to the arranger module, not to this screen.
  int32_t CONTEXT_I() override { return voicescreen::Arranger().CONTEXT_I; }
  bool isSaving() override { return m_voice.isSaving; }
  void SetSaving(bool saving) override { m_voice.isSaving = saving; }
  void SetSpeaking(bool speaking) override { m_voice.isSpeaking = speaking; }
  void SetButtonStateSilent(int32_t element, const std::string& state) override {
    voicescreen::Skin().SetButtonStateSilent(element, state, true);
  }
  void InsertNewWav() override { m_voice.InsertNewWav(); }
  void UnlockButton(int32_t element) override {
    voicescreen::Skin().UniversalBefehl("YR_UnlockButton", {std::any(element)});
  }
  void ZeigeZeiger() override { ToolBox().ZeigeZeiger(); }

 private:
  zV_VoiceGenerator& m_voice;
};

zV_VoiceGenerator::zV_VoiceGenerator() : m_host(std::make_unique<Host>(*this)) {
  // The converter is the default here. A caller may replace convert before any rendering.
  convert = &Convert22KTo44K;
}

zV_VoiceGenerator::zV_VoiceGenerator(SpeechControl& speech)
    : m_host(std::make_unique<Host>(*this)), m_speech(&speech) {
  convert = &Convert22KTo44K;
}

zV_VoiceGenerator::~zV_VoiceGenerator() = default;

ISpeechHost& zV_VoiceGenerator::SpeechHost() { return *m_host; }

SpeechControl& zV_VoiceGenerator::Speech() {
  // Without an injected control, the form-based control is built on first use and owned by
  // m_ownSpeech. Later calls reuse it.
  if (m_speech == nullptr) {
    m_ownSpeech = FormSpeech(*m_host);
    m_speech = m_ownSpeech.get();
  }
  return *m_speech;
}

std::string zV_VoiceGenerator::TempPath() { return UniMatrix::appPath + "vgTemp.wav"; }

void zV_VoiceGenerator::FirstInit() {
  const auto find = [](const char* name) {
    // An element whose lookup step leaves index unset stays -1, and TakeCommand's check for index
    // > 0 then never matches it.
    int32_t index = -1;
    voicescreen::Step([&] { index = UniMatrix::GetElementIndexByName(name); });
    return index;
  };
  PLAY_I = find("VG_PLAY");
  STOP_I = find("VG_STOP");
  VOICELIST_SCROLL_BG_I = find("VG_VOICELIST_SCROLL_BG");
  VOLUME_I = find("VG_VOLUME");
  SPEED_I = find("VG_SPEED");
  TUNE_I = find("VG_TUNE");
  BACKGROUND_I = find("VG_BACKGROUND");
  TEXTFELD_I = find("VG_TEXTFELD");
  VOICELIST_I = find("VG_VOICELIST");
}

void zV_VoiceGenerator::SecondInit() {
  // The order matters. The engine is loaded before its voices are read, the list is filled before
  // a row is selected, and the defaults are set before SetVGPresetsGlobal overrides them with
  // stored values. gabEsMichSchon is set before that, so GetVGPresetsGlobal may store from then
  // on.
  voicescreen::Step([&] { Speech().Load(); });
  FillSpeachColl(speachColl);
  FillVoiceList();
  UpdateText(voicescreen::kDefaultText);
  voicescreen::Step([&] { voicescreen::Skin().List_SetSelectedIndex(VOICELIST_I, 1); });
  for (const int32_t scroller : {SPEED_I, TUNE_I, VOLUME_I})
    voicescreen::Step(
        [&] { voicescreen::Skin().SetScrollerValue(scroller, voicescreen::kDefaultValue); });
  gabEsMichSchon = true;
  SetVGPresetsGlobal();
  UniMatrix::Trace("voiceGenerator.SecondInit " + std::to_string(speachColl.size()) + " voices");
}

void zV_VoiceGenerator::FillSpeachColl(std::vector<std::string>& collection) {
  int32_t count = 0;
  voicescreen::Step([&] { count = Speech().VoiceCount(); });
  // The engine numbers its voices from 1. Example: the names A, B, A, C give the collection A, B,
  // C with engine numbers 1, 2, 4.
  for (int32_t n = 1; n <= count; ++n) {
    std::string name;
    voicescreen::Step([&] { name = Speech().VoiceName(n); });
    // The collection is keyed by the name: a repeated name is kept once,
    // and each kept name keeps the engine's number of its voice.
    bool known = false;
    for (const std::string& have : collection) known = known || have == name;
    if (known) continue;
    collection.push_back(name);
    // Engine numbers are recorded only when filling speachColl itself, so m_voiceNumbers stays
    // parallel to it.
    if (&collection == &speachColl) m_voiceNumbers.push_back(n);
  }
}

void zV_VoiceGenerator::FillVoiceList() {
  for (const std::string& name : speachColl)
    voicescreen::Step([&] { voicescreen::Skin().List_AddElement(VOICELIST_I, name); });
  voicescreen::Step(
      [&] { listVisible = voicescreen::Skin().List_GetElementsVisible(VOICELIST_I); });
  voicescreen::Step([&] { listAll = voicescreen::Skin().List_GetListCount(VOICELIST_I); });
  voicescreen::Step([&] { listOffset = voicescreen::Skin().List_GetTopElement(VOICELIST_I); });
  // A list that fits its rows has nothing to scroll: the step stays.
  if (listAll - listVisible > 0) listScrollStep = CLng(1000.0 / double(listAll - listVisible));
  voicescreen::Step([&] { voicescreen::Skin().List_SetSelectedIndexSilent(VOICELIST_I, 0); });
  voiceSpeach = 0;
}

int32_t zV_VoiceGenerator::TakeCommand(const std::string& commandName,
                                       const std::string& commandValue,
                                       const std::string& elementname, int32_t elementindex,
                                       const std::string& scrollValue) {
  // A context-menu command returns 0 even though it was handled.
  if (EqualsText(commandName, "KontextMenu")) {
    OrganizeContextMenu(commandValue);
    return 0;
  }
  const auto is = [elementindex](int32_t element) {
    return elementindex > 0 && element == elementindex;
  };
  // A missing or unreadable scroll value counts as 0.
  const double v = mainscreen::ScrollNumber(scrollValue).value_or(0.0);
  // The return value is 1 when one of this screen's elements handled the command and 0 otherwise.
  int32_t taken = 1;
  if (is(PLAY_I)) {
    voicescreen::Hourglass();
    // Play is ignored while speaking. The button's lit state is set silently so that no further
    // command fires.
    if (isSpeaking) {
      // Speaking already: the button stays lit.
      voicescreen::Step([&] { voicescreen::Skin().SetButtonStateSilent(PLAY_I, "active", true); });
      voicescreen::Pointer();
      return 0;
    }
    PlayRobotVoice();
  } else if (is(STOP_I)) {
    voicescreen::Hourglass();
    if (isSpeaking) {
      voicescreen::Step([&] { voicescreen::Skin().SetButtonStateSilent(PLAY_I, "passive", true); });
      StopRobotVoice();
    }
  } else if (is(VOICELIST_SCROLL_BG_I)) {
    // The scroller runs top to bottom from 1000 to 0. Example: v = 600 with a step of 67 gives a =
    // 400, so row CLng(5.97) = 6 becomes the top row.
    const int32_t a = CLng(1000.0 - v);
    const int32_t first = listScrollStep != 0 ? CLng(double(a) / double(listScrollStep)) : 0;
    voicescreen::Step([&] { voicescreen::Skin().List_SetTopElement(VOICELIST_I, first); });
  } else if (is(VOLUME_I)) {
    // The scrollers only store the 0 to 1000 values here. The engine receives them on the next
    // PlayRobotVoice or rendering.
    m_robotVolume = CLng(v);
  } else if (is(SPEED_I)) {
    m_robotSpeed = CLng(v);
  } else if (is(TUNE_I)) {
    m_robotTune = CLng(v);
  } else if (is(BACKGROUND_I)) {
  } else if (is(TEXTFELD_I)) {
    voicescreen::Step([&] { m_speachText = voicescreen::Skin().TextEdit_GetText(TEXTFELD_I); });
  } else if (is(VOICELIST_I)) {
    voicescreen::Step(
        [&] { voiceSpeach = voicescreen::Skin().List_GetSelectedIndex(VOICELIST_I); });
    voicescreen::Step([&] { listOffset = voicescreen::Skin().List_GetTopElement(VOICELIST_I); });
    // The scroller is set back from the list's top row. Example: top row 6 with step 67 gives 1000
    // - 402 = 598. It is set silently so that no scroll command fires again.
    voicescreen::Step([&] {
      voicescreen::Skin().SetScrollerValueSilent(VOICELIST_SCROLL_BG_I,
                                                 1000.0 - listScrollStep * listOffset);
      voicescreen::Skin().RefreshElement(VOICELIST_SCROLL_BG_I);
    });
  } else {
    taken = 0;
  }
  voicescreen::Pointer();
  return taken;
}

// ---------------------------------------------------------------- speaking

void zV_VoiceGenerator::PlayRobotVoice() {
  if (isSpeaking) return;
  // A reload before each play, followed by voice, ranges and values. The ranges must be read
  // before SetRobotValues, because EngineValue scales with them.
  voicescreen::Step([&] { Speech().Reload(); });
  SetRobotVoice();
  ReadRobotRanges();
  SetRobotValues();
  SpeakRobotVoice();
  isSpeaking = true;
}

void zV_VoiceGenerator::StopRobotVoice() {
  voicescreen::Step([&] { Speech().Stop(); });
  isSpeaking = false;
}

void zV_VoiceGenerator::SetRobotVoice() {
  // Without a list entry (an engine without voices) the number follows the index.
  const bool listed = voiceSpeach >= 0 && size_t(voiceSpeach) < m_voiceNumbers.size();
  const int32_t number = listed ? m_voiceNumbers[size_t(voiceSpeach)] : voiceSpeach + 1;
  voicescreen::Step([&] { Speech().SelectVoice(number); });
}

void zV_VoiceGenerator::ReadRobotRanges() {
  voicescreen::Step([&] { m_pitchHigh = Speech().PitchHigh(); });
  voicescreen::Step([&] { m_pitchLow = Speech().PitchLow(); });
  voicescreen::Step([&] { m_speedLow = Speech().SpeedLow(); });
  voicescreen::Step([&] { m_speedHigh = Speech().SpeedHigh(); });
  voicescreen::Step([&] { m_volumeLow = Speech().VolumeLow(); });
  voicescreen::Step([&] { m_volumeHigh = Speech().VolumeHigh(); });
  voicescreen::Step([&] { m_volume2Low = Speech().Volume2Low(); });
  voicescreen::Step([&] { m_volume2High = Speech().Volume2High(); });
}

void zV_VoiceGenerator::SetRobotValues() {
  using voicescreen::EngineValue;
  // When EngineValue yields nothing, the previous engine value stays and is sent again. Both
  // volume channels scale the same scroller value, each within its own range.
  if (auto value = EngineValue(m_speedLow, m_speedHigh, m_robotSpeed)) m_engineSpeed = *value;
  voicescreen::Step([&] { Speech().SetSpeed(m_engineSpeed); });
  if (auto value = EngineValue(m_pitchLow, m_pitchHigh, m_robotTune)) m_enginePitch = *value;
  voicescreen::Step([&] { Speech().SetPitch(m_enginePitch); });
  if (auto value = EngineValue(m_volumeLow, m_volumeHigh, m_robotVolume)) m_engineVolume = *value;
  voicescreen::Step([&] { Speech().SetVolume(m_engineVolume); });
  if (auto value = EngineValue(m_volume2Low, m_volume2High, m_robotVolume))
    m_engineVolume2 = *value;
  voicescreen::Step([&] { Speech().SetVolume2(m_engineVolume2); });
}

void zV_VoiceGenerator::SpeakRobotVoice() {
  // The file name that SaveRobotVoiceWav sets for rendering is cleared before speaking.
  voicescreen::Step([&] { Speech().SetFileName(""); });
  SpeakRobotText();
}

void zV_VoiceGenerator::SpeakRobotText() {
  m_selectedText.clear();
  voicescreen::Step(
      [&] { m_selectedText = voicescreen::Skin().TextEdit_GetSelectedText(TEXTFELD_I); });
  std::string said;
  // A selection in the text field wins over the whole text. With neither, the stop button is
  // pushed and the empty string is still passed to Speak.
  if (!m_selectedText.empty()) {
    said = m_selectedText;
  } else if (!m_speachText.empty()) {
    said = m_speachText;
  } else {
    voicescreen::Step([&] { voicescreen::Skin().PushButton(STOP_I); });
  }
  voicescreen::Step([&] { Speech().Speak(said); });
}

// ---------------------------------------------------------------- values from outside

void zV_VoiceGenerator::SetScrollerToValue(const std::string& scrollerName, int32_t value) {
  int32_t scroller = 0;
  if (EqualsText(scrollerName, "ROBOT_SPEED_SCROLLER")) scroller = SPEED_I;
  if (EqualsText(scrollerName, "ROBOT_TUNE_SCROLLER")) scroller = TUNE_I;
  if (EqualsText(scrollerName, "ROBOT_VOLUME_SCROLLER")) scroller = VOLUME_I;
  // Names other than the three robot scrollers are ignored. So is a scroller whose element index
  // was never found, which leaves it at 0.
  if (scroller == 0) return;
  voicescreen::Step([&] { voicescreen::Skin().SetScrollerValue(scroller, value); });
}

void zV_VoiceGenerator::UpdateScrollList(const std::string& listName, int32_t value) {
  if (!EqualsText(listName, "ROBOT_VOICELIST")) return;
  // The selection is read back from the skin's list, not taken from value.
  voicescreen::Step([&] { voiceSpeach = voicescreen::Skin().List_GetSelectedIndex(VOICELIST_I); });
}

void zV_VoiceGenerator::UpdateText(const std::string& text) {
  voicescreen::Step([&] { voicescreen::Skin().TextEdit_SetTextSilent(TEXTFELD_I, text); });
  m_speachText = text;
}

// ---------------------------------------------------------------- context menu

void zV_VoiceGenerator::OrganizeContextMenu(const std::string& key) {
  // Stopping goes through the stop button, so it takes the same path as a click in TakeCommand.
  if (isSpeaking) voicescreen::Step([&] { voicescreen::Skin().PushButton(STOP_I); });
  if (EqualsText(key, "K_LOAD_TEXT")) {
    LoadRobotVoiceFile();
  } else if (EqualsText(key, "K_SAVE_TEXT")) {
    SaveRobotVoiceFile();
  } else if (EqualsText(key, "K_SAVE_SAMPLE")) {
    withFX = false;
    AskSampleName();
  } else if (EqualsText(key, "K_EDIT_SAMPLE")) {
    withFX = true;
    AskSampleName();
  }
  // Whatever the key was, quick tips are restored when switched on and the surface is unlocked.
  if (UniMatrix::quickTipsOn) voicescreen::Universal("YR_QuickTipsOn");
  voicescreen::Universal("YR_UnLockSurface");
  voicescreen::Pointer();
}

void zV_VoiceGenerator::AskSampleName() { m_prompt.Ask({}); }

void zV_VoiceGenerator::DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) {
  // Only answer 1 with a non-empty name goes on. An empty result from the prompt's Answer stops
  // before any rendering.
  if (newFile.empty() || answer != 1) return;
  if (m_prompt.Answer(newFile).empty()) return;
  SaveRobotVoiceWav();
}

// ---------------------------------------------------------------- persistence

void zV_VoiceGenerator::GetVGPresetsGlobal() {
  // Never set up: the stored settings stay as they are.
  if (!gabEsMichSchon) return;
  voicescreen::Step([&] {
    // In spite of its name, this stores the text, the voice list index and the three scroller
    // values in the global group kGlobale.
    RQPersistanceMaster2& store = voicescreen::Need(UniMatrix::persistenceMaster, "persistence");
    store.SetPersistantValue(voicescreen::kGlobale, "vgText", m_speachText);
    store.SetPersistantValue(voicescreen::kGlobale, "vgVoice", std::to_string(voiceSpeach));
    store.SetPersistantValue(voicescreen::kGlobale, "vgSpeed", std::to_string(m_robotSpeed));
    store.SetPersistantValue(voicescreen::kGlobale, "vgTune", std::to_string(m_robotTune));
    store.SetPersistantValue(voicescreen::kGlobale, "vgVol", std::to_string(m_robotVolume));
  });
}

void zV_VoiceGenerator::SetVGPresetsGlobal() {
  const auto stored = [](const char* key) {
    std::string value;
    voicescreen::Step([&] {
      value = voicescreen::Need(UniMatrix::persistenceMaster, "persistence")
                  .GetPersistantValue(key, voicescreen::kGlobale);
    });
    return value;
  };
  // An empty stored text keeps the default text.
  if (const std::string text = stored("vgText"); !text.empty()) UpdateText(text);
  // A stored voice is applied only when it is a whole number within the filled list.
  if (const auto voice = voicescreen::Whole(stored("vgVoice"))) {
    // A voice beyond the list keeps the selection.
    if (*voice >= 0 && *voice < listAll)
      voicescreen::Step([&] { voicescreen::Skin().List_SetSelectedIndex(VOICELIST_I, *voice); });
  }
  const std::pair<const char*, int32_t> values[] = {
      {"vgSpeed", SPEED_I}, {"vgTune", TUNE_I}, {"vgVol", VOLUME_I}};
  for (const auto& [key, scroller] : values) {
    const auto value = voicescreen::Whole(stored(key));
    // A stored 0, or a value that is not a number, leaves the scroller at its default of 500.
    if (value && *value != 0)
      voicescreen::Step([&] { voicescreen::Skin().SetScrollerValue(scroller, *value); });
  }
}

// ---------------------------------------------------------------- speech text files

void zV_VoiceGenerator::LoadRobotVoiceFile() {
  // Any speech is stopped before the file dialog opens.
  if (isSpeaking) StopRobotVoice();
  OpenTextDialog("MA_UNIDLG_LOADTEXT");
}

void zV_VoiceGenerator::SaveRobotVoiceFile() {
  if (isSpeaking) StopRobotVoice();
  OpenTextDialog("MA_UNIDLG_SAVETEXT");
}

void zV_VoiceGenerator::OpenTextDialog(const char* name) {
  int32_t dialog = -1;
  voicescreen::Step([&] { dialog = UniMatrix::GetElementIndexByName(name); });
  // A dialog index of 0 or below means the dialog element was not found, so nothing opens.
  if (dialog <= 0) return;
  voicescreen::Universal(
      "YR_UniDialogBefehl",
      {std::any(dialog), std::any(std::string("SETdefDIRECTORY")), std::any(UniMatrix::mixFolder)});
  UniMatrix::dialogShown = true;
  voicescreen::Universal("YR_ShowDialog", {std::any(dialog)});
  voicescreen::Hourglass();
  UniMatrix::currentDialog = dialog;
}

void zV_VoiceGenerator::ShowFileName(const std::string& path) {
  std::string name = SharedToolBox2().FindFile(path);
  // The last four characters are cut off. Example: "hello.txt" shows as "hello".
  if (name.size() >= 4) name.resize(name.size() - 4);
  UniMatrix::displayTexts[voicescreen::kDisplayMode].nameText = name;
  voicescreen::Step([&] {
    const int32_t display = voicescreen::Arranger().DISPLAY_NAME_I;
    voicescreen::Skin().SetText(display, name, "", "");
    voicescreen::Skin().RefreshElement(display);
  });
}

void zV_VoiceGenerator::Tell(const char* key, const std::string& line) { m_prompt.Tell(key, line); }

void zV_VoiceGenerator::SaveSpeachToFile(const std::string& path) {
  ShowFileName(path);
  SpeechText speech;
  speech.speed = m_robotSpeed;
  speech.tune = m_robotTune;
  speech.volume = m_robotVolume;
  // The voice is stored as the list index, not the engine's number. The text goes in as UTF-8, and
  // EncodeSpeechText converts it.
  speech.voice = voiceSpeach;
  speech.text = m_speachText;
  // Only a failed write is reported. Success shows nothing beyond the file name already displayed.
  if (!WriteSpeechTextFile(path, speech)) Tell("M_SAMPLE_NOT_SAVED", path);
}

void zV_VoiceGenerator::LoadSpeachFromFile(const std::string& path, bool setlistfile) {
  // Without setlistfile, no file is read: the current voice and values are only sent to the engine
  // again.
  if (setlistfile) {
    // The whole file is checked before anything of it is used.
    const std::optional<SpeechText> speech = ReadSpeechTextFile(path);
    if (!speech) {
      Tell("M_NOWAV1", path);
      return;
    }
    ShowFileName(path);
    // The file's values are 0 to 1000, the same scale as the scrollers.
    SetScrollerToValue("ROBOT_SPEED_SCROLLER", speech->speed);
    SetScrollerToValue("ROBOT_TUNE_SCROLLER", speech->tune);
    SetScrollerToValue("ROBOT_VOLUME_SCROLLER", speech->volume);
    // The stored voice is selected when the list holds it.
    if (speech->voice && *speech->voice >= 0 && *speech->voice < listAll)
      voicescreen::Step(
          [&] { voicescreen::Skin().List_SetSelectedIndexSilent(VOICELIST_I, *speech->voice); });
    // This re-reads the selection into voiceSpeach. The list is left as it was when the stored
    // voice lay outside it.
    UpdateScrollList("ROBOT_VOICELIST", speech->voice.value_or(0));
    UpdateText(speech->text);
  }
  SetRobotVoice();
  ReadRobotRanges();
  SetRobotValues();
}

// ---------------------------------------------------------------- rendering

void zV_VoiceGenerator::ReleaseButtons() {
  // Undoes the lock that SaveRobotVoiceWav puts on the context, play and stop buttons.
  for (const int32_t element : {voicescreen::Arranger().CONTEXT_I, PLAY_I, STOP_I})
    voicescreen::Universal("YR_UnlockButton", {std::any(element)});
}

void zV_VoiceGenerator::SaveRobotVoiceWav() {
  voicescreen::Hourglass();
  int32_t context = 0;
  voicescreen::Step([&] { context = voicescreen::Arranger().CONTEXT_I; });
  for (const int32_t element : {context, PLAY_I, STOP_I})
    voicescreen::Universal("YR_LockButton", {std::any(element)});
  StopRobotVoice();
  // With no text there is nothing to render, so the buttons are released at once.
  if (m_speachText.empty()) {
    ReleaseButtons();
    voicescreen::Pointer();
    return;
  }
  // A fresh control: a rendering still running is dropped with its event,
  // so only this one files a sample.
  voicescreen::Step([&] { Speech().Reload(); });
  SetRobotVoice();
  ReadRobotRanges();
  SetRobotValues();
  const std::string temp = TempPath();
  // Any old temporary file is removed before the engine writes into it.
  voicescreen::Step([&] { SharedToolBox2().WaitKill(temp); });
  voicescreen::Step([&] { Speech().SetFileName(temp); });
  voicescreen::Step([&] { Speech().SetMode(-1); });
  // Tags carry the engine values into the rendering, alongside the values already set.
  voicescreen::Step([&] { Speech().Tag("\\spd=" + std::to_string(m_engineSpeed)); });
  voicescreen::Step([&] { Speech().Tag("\\pit=" + std::to_string(m_enginePitch)); });
  voicescreen::Step([&] { Speech().Tag("\\vol=" + std::to_string(m_engineVolume)); });
  voicescreen::Step([&] { Speech().Speak(m_speachText); });
  // The buttons stay locked and isSaving stays set while rendering. The form's end-of-text handler
  // reads isSaving through Host, and it is expected to call InsertNewWav and unlock the buttons.
  isSaving = true;
  UniMatrix::Trace("voiceGenerator.SaveRobotVoiceWav " + std::to_string(m_speachText.size()) +
                   " bytes");
}

void zV_VoiceGenerator::InsertNewWav() {
  const std::string temp = TempPath();
  // The temporary 22050 Hz file is converted into the prompt's file through WriteBeside. A missing
  // convert counts as failure.
  const bool written =
      m_prompt.WriteBeside([&](const std::string& part) { return convert && convert(temp, part); });
  // The temporary file is removed whether or not the conversion succeeded.
  voicescreen::Step([&] { SharedToolBox2().WaitKill(temp); });
  if (!written) return;
  m_sampleIndex = m_prompt.Catalogue("voiceGenerator");
  // An index of 0 or below means the sample was not catalogued, so nothing is opened in the
  // effects studio.
  if (!withFX || m_sampleIndex <= 0) return;
  // Into the effects studio.
  voicescreen::Step([&] {
    const std::optional<std::string> name =
        voicescreen::Need(UniMatrix::catalogue, "sample catalogue").DisplayName(m_sampleIndex);
    // Without a display name, nothing is dropped. The effects studio button is still pushed
    // afterwards.
    if (!name) return;
    voicescreen::Need(UniMatrix::modules.sampleEditor, "effects studio")
        .TakeDropEvent(0, 0, *name, m_sampleIndex);
  });
  voicescreen::Step([&] { voicescreen::Skin().PushButton(voicescreen::Arranger().FXSTUDIO_I); });
}

}  // namespace korvan
