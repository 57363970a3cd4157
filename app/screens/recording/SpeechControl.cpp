/*
 * Provides the program's SpeechControl. FormControl loads or reloads a SpeachForm and passes each
 * voice, range, setting, file, tag, speak and stop call to the form's DirectSS1 speech object.
 * That object is fetched anew on every call, so the control made by a Reload is the one used.
 * FormSpeech builds the wrapper over the form that TheSpeachForm gives for a host, or over a
 * caller's own form. Convert22KTo44K looks its routine up in the Ostrel library by name at call
 * time.
 */
#include "screens/recording/SpeechControl.h"

#include "foundation/forms/DeclaredRoutines.h"
#include "media/DirectSS.h"
#include "media/players/SpeachForm.h"

namespace korvan {

namespace {

class FormControl final : public SpeechControl {
 public:
  explicit FormControl(SpeachForm& form) : m_form(form) {}

  void Load() override { m_form.Load(); }
  void Reload() override {
    m_form.Unload();
    m_form.Load();
  }
  int32_t VoiceCount() override { return Ss().VoiceCount(); }
  std::string VoiceName(int32_t voice) override { return Ss().VoiceName(voice); }
  void SelectVoice(int32_t voice) override { Ss().SelectVoice(voice); }
  int32_t SpeedLow() override { return Ss().SpeedLow(); }
  int32_t SpeedHigh() override { return Ss().SpeedHigh(); }
  int32_t PitchLow() override { return Ss().PitchLow(); }
  int32_t PitchHigh() override { return Ss().PitchHigh(); }
  int32_t VolumeLow() override { return Ss().VolumeLow(); }
  int32_t VolumeHigh() override { return Ss().VolumeHigh(); }
  int32_t Volume2Low() override { return Ss().Volume2Low(); }
  int32_t Volume2High() override { return Ss().Volume2High(); }
  void SetSpeed(int32_t value) override { Ss().SetSpeed(value); }
  void SetPitch(int32_t value) override { Ss().SetPitch(value); }
  void SetVolume(int32_t value) override { Ss().SetVolume(value); }
  void SetVolume2(int32_t value) override { Ss().SetVolume2(value); }
  void SetFileName(const std::string& path) override { Ss().SetFileName(path); }
  void SetMode(int32_t value) override { Ss().SetMode(value); }
  void Tag(const std::string& tag) override { Ss().Tag(tag); }
  void Speak(const std::string& text) override {
    // A local copy of the text is what gets handed to the speech object.
    std::string said = text;
    Ss().Speak(said);
  }
  void Stop() override { Ss().Stop(); }

 private:
  platform::media::DirectSS& Ss() { return m_form.DirectSS1(); }
  SpeachForm& m_form;
};

}  // namespace

std::unique_ptr<SpeechControl> FormSpeech(ISpeechHost& host) {
  return std::make_unique<FormControl>(TheSpeachForm(host));
}

std::unique_ptr<SpeechControl> FormSpeech(SpeachForm& form) {
  return std::make_unique<FormControl>(form);
}

bool Convert22KTo44K(const std::string& source, const std::string& destination) {
  using Fn = int32_t(const char*, const char*);
  auto* convert = DeclaredRoutine<Fn>("Ostrel", "fnConvert22KTo44K");
  // Success is only a found routine that returns -1. Any other return, 0 among them, and a missing
  // routine both give false.
  return convert != nullptr && convert(source.c_str(), destination.c_str()) == -1;
}

}  // namespace korvan
