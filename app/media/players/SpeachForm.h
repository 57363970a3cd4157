// SpeachForm: the hidden form that holds the speech control DirectSS1 for
// the voice generator. Its one handler, of the control's end-of-text event,
// returns the voice generator's buttons to idle and, after a rendering into
// the file, hands the new wave on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/FormTimer.h"

namespace platform::media {
class DirectSS;
}

namespace korvan {

// The voice generator, the main screen and the skin as the form needs them.
class ISpeechHost {
 public:
  virtual ~ISpeechHost() = default;
  virtual int32_t PLAY_I() { return 0; }  // the voice generator's buttons
  virtual int32_t STOP_I() { return 0; }
  virtual int32_t CONTEXT_I() { return 0; }  // the main screen's context-menu button
  virtual bool isSaving() { return false; }
  virtual void SetSaving(bool saving) {}
  virtual void SetSpeaking(bool speaking) {}
  // RQAppMaster2::SetButtonStateSilent with a repaint.
  virtual void SetButtonStateSilent(int32_t element, const std::string& state) {}
  virtual void InsertNewWav() {}
  virtual void UnlockButton(int32_t element) {}  // "YR_UnlockButton"
  virtual void ZeigeZeiger() {}
};

class SpeachForm {
 public:
  static constexpr const char* kCaption = "Form1";
  static constexpr uint32_t kBackColour = 0x00800000;
  static constexpr uint32_t kEventPollMs = 20;

  SpeachForm(ISpeechHost& host, IFormTimer& timer);
  ~SpeachForm();
  SpeachForm(const SpeachForm&) = delete;
  SpeachForm& operator=(const SpeachForm&) = delete;

  // Loading creates the control (and starts the timer that hands its events
  // to this thread); unloading destroys it.
  void Load();
  void Unload();
  bool IsLoaded() const { return m_control != nullptr; }
  // The control; loads the form first.
  platform::media::DirectSS& DirectSS1();

  void DirectSS1_TextDataDone(int32_t a, int32_t b, int32_t c);

 private:
  ISpeechHost& m_host;
  IFormTimer& m_timer;
  std::unique_ptr<platform::media::DirectSS> m_control;
};

// The program's form with a window timer, made on first use.
SpeachForm& TheSpeachForm(ISpeechHost& host);

}  // namespace korvan
