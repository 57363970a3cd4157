// The speech form with its control as the voice generator drives it: the
// form loaded (the control made) or made afresh, and the control's members,
// named by their role. The program's is SpeachForm with its speech control
// over espeak-ng; tests put a recording one in its place. The control's
// end-of-text event reaches the voice generator through the form's handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class ISpeechHost;
class SpeachForm;

class SpeechControl {
 public:
  virtual ~SpeechControl() = default;
  virtual void Load() = 0;
  // Unloads the form and loads it again: a fresh control.
  virtual void Reload() = 0;

  virtual int32_t VoiceCount() = 0;
  virtual std::string VoiceName(int32_t voice) = 0;  // voice from 1
  virtual void SelectVoice(int32_t voice) = 0;
  // The engine values that belong to scroller values 0 (low) and 1000 (high).
  virtual int32_t SpeedLow() = 0;
  virtual int32_t SpeedHigh() = 0;
  virtual int32_t PitchLow() = 0;
  virtual int32_t PitchHigh() = 0;
  virtual int32_t VolumeLow() = 0;
  virtual int32_t VolumeHigh() = 0;
  virtual int32_t Volume2Low() = 0;
  virtual int32_t Volume2High() = 0;
  virtual void SetSpeed(int32_t value) = 0;
  virtual void SetPitch(int32_t value) = 0;
  virtual void SetVolume(int32_t value) = 0;
  virtual void SetVolume2(int32_t value) = 0;
  // "" speaks aloud; a path makes the next text go into that WAV file.
  virtual void SetFileName(const std::string& path) = 0;
  virtual void SetMode(int32_t value) = 0;
  virtual void Tag(const std::string& tag) = 0;
  virtual void Speak(const std::string& text) = 0;
  virtual void Stop() = 0;
};

// The program's: the speech form whose end-of-text handler calls the host.
std::unique_ptr<SpeechControl> FormSpeech(ISpeechHost& host);
// Over a form of the caller's (its own timer).
std::unique_ptr<SpeechControl> FormSpeech(SpeachForm& form);

// The wave packer library's 22050 Hz to 44100 Hz conversion; false when it
// failed or the library is not there.
bool Convert22KTo44K(const std::string& source, const std::string& destination);

}  // namespace korvan
