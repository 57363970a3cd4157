// The voice generator screen: a text typed into the screen's text field is
// spoken by a robot voice, picked from the speech engine's voices, at the
// speed, tune and volume of three scrollers. The text and its settings are
// saved and loaded as speech text files; the spoken text is rendered into a
// WAV sample that joins the catalogue and, on request, opens in the effects
// studio.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/players/SpeachForm.h"
#include "screens/generators/SampleNamePrompt.h"
#include "screens/recording/SpeechControl.h"
#include "shell/seams/AppModules.h"

namespace korvan {

class zV_VoiceGenerator : public VoiceGeneratorModule {
 public:
  zV_VoiceGenerator();
  // Another speech control than the program's form (tests).
  explicit zV_VoiceGenerator(SpeechControl& speech);
  ~zV_VoiceGenerator() override;

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) override;
  void GetVGPresetsGlobal() override;
  void SetVGPresetsGlobal();

  void PlayRobotVoice();
  void StopRobotVoice();
  // The engine's voice names, each once, in the engine's order.
  void FillSpeachColl(std::vector<std::string>& collection);
  void SetScrollerToValue(const std::string& scrollerName, int32_t value);
  void UpdateScrollList(const std::string& listName, int32_t value);
  void UpdateText(const std::string& text);

  // Speech text files and the rendering.
  void LoadRobotVoiceFile();
  void SaveRobotVoiceFile();
  void LoadSpeachFromFile(const std::string& path, bool setlistfile) override;
  void SaveSpeachToFile(const std::string& path) override;
  void SaveRobotVoiceWav();
  void InsertNewWav();

  // The form's end-of-text handler calls back through this.
  ISpeechHost& SpeechHost();

  int32_t PLAY_I = 0;
  int32_t VOICELIST_I = 0;
  int32_t VOICELIST_SCROLL_BG_I = 0;
  bool isSaving = false;
  bool withFX = false;
  std::vector<std::string> speachColl;
  int32_t voiceSpeach = 0;
  int32_t listAll = 0;
  int32_t listVisible = 0;
  int32_t listOffset = 0;
  int32_t listScrollStep = 0;

  // 22050 Hz rendering to 44100 Hz sample; the wave packer library's unless set.
  std::function<bool(const std::string& source, const std::string& destination)> convert;

  // What the module holds (tests and the shell's display).
  int32_t RobotSpeed() const { return m_robotSpeed; }
  int32_t RobotTune() const { return m_robotTune; }
  int32_t RobotVolume() const { return m_robotVolume; }
  int32_t EngineSpeed() const { return m_engineSpeed; }
  int32_t EnginePitch() const { return m_enginePitch; }
  int32_t EngineVolume() const { return m_engineVolume; }
  int32_t EngineVolume2() const { return m_engineVolume2; }
  const std::string& SpeachText() const { return m_speachText; }
  const std::string& SamplePath() const { return m_prompt.Path(); }
  // The rendering's temporary file.
  static std::string TempPath();

 private:
  class Host;
  SpeechControl& Speech();
  void SpeakRobotVoice();
  void SpeakRobotText();
  void SetRobotVoice();
  void ReadRobotRanges();
  void SetRobotValues();
  void FillVoiceList();
  void AskSampleName();
  void OpenTextDialog(const char* name);
  void ShowFileName(const std::string& path);
  void ReleaseButtons();
  void Tell(const char* key, const std::string& line);

  std::unique_ptr<Host> m_host;
  std::unique_ptr<SpeechControl> m_ownSpeech;
  SpeechControl* m_speech = nullptr;

  int32_t VOLUME_I = 0;
  int32_t SPEED_I = 0;
  int32_t TUNE_I = 0;
  int32_t BACKGROUND_I = 0;
  int32_t TEXTFELD_I = 0;

  int32_t m_robotSpeed = 0;
  int32_t m_robotTune = 0;
  int32_t m_robotVolume = 0;
  std::string m_speachText;
  std::string m_selectedText;
  int32_t m_speedLow = 0, m_speedHigh = 0;
  int32_t m_pitchLow = 0, m_pitchHigh = 0;
  int32_t m_volumeLow = 0, m_volumeHigh = 0;
  int32_t m_volume2Low = 0, m_volume2High = 0;
  int32_t m_engineSpeed = 0, m_enginePitch = 0, m_engineVolume = 0, m_engineVolume2 = 0;
  SampleNamePrompt m_prompt{"zV_VoiceGenerator", "voice", 8};
  int32_t m_sampleIndex = 0;
  // The engine's voice number of each entry of speachColl.
  std::vector<int32_t> m_voiceNumbers;
};

}  // namespace korvan
