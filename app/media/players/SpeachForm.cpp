/*
 * Holds the speech control while the form is loaded, and a window timer passes the control's
 * events to this thread every kEventPollMs. The end-of-text handler sets the voice generator's
 * buttons back to idle. After a save it also inserts the new wave, unlocks the buttons and clears
 * the saving flag.
 */
#include "media/players/SpeachForm.h"

#include "foundation/forms/ResumeNext.h"
#include "media/DirectSS.h"

namespace korvan {

namespace {

// Each step of the handler runs even when one before it failed; a failing
// step is reported under this name.
constexpr const char* kSource = "SpeachForm";

}  // namespace

// The host and the timer are held by reference and must outlive the form.
SpeachForm::SpeachForm(ISpeechHost& host, IFormTimer& timer) : m_host(host), m_timer(timer) {}

SpeachForm::~SpeachForm() { Unload(); }

void SpeachForm::Load() {
  // A second Load keeps the existing control and timer.
  if (m_control) return;
  m_control = std::make_unique<platform::media::DirectSS>();
  m_control->TextDataDone = [this](int32_t a, int32_t b, int32_t c) {
    DirectSS1_TextDataDone(a, b, c);
  };
  m_timer.Start(kEventPollMs, [this] {
    if (m_control) m_control->DeliverEvents();
  });
}

void SpeachForm::Unload() {
  if (!m_control) return;
  // The timer stops before the control is released, so no further tick polls it.
  m_timer.Stop();
  m_control.reset();
}

platform::media::DirectSS& SpeachForm::DirectSS1() {
  Load();
  return *m_control;
}

void SpeachForm::DirectSS1_TextDataDone(int32_t, int32_t, int32_t) {
  ResumeNext(kSource, [&] { m_host.SetButtonStateSilent(m_host.PLAY_I(), "passive"); });
  ResumeNext(kSource, [&] { m_host.SetSpeaking(false); });
  // If isSaving throws, saving stays false and the handler ends after the idle reset.
  bool saving = false;
  ResumeNext(kSource, [&] { saving = m_host.isSaving(); });
  if (!saving) return;
  ResumeNext(kSource, [&] { m_host.InsertNewWav(); });
  ResumeNext(kSource, [&] { m_host.UnlockButton(m_host.CONTEXT_I()); });
  ResumeNext(kSource, [&] { m_host.UnlockButton(m_host.PLAY_I()); });
  ResumeNext(kSource, [&] { m_host.UnlockButton(m_host.STOP_I()); });
  ResumeNext(kSource, [&] { m_host.ZeigeZeiger(); });
  ResumeNext(kSource, [&] { m_host.SetSaving(false); });
}

SpeachForm& TheSpeachForm(ISpeechHost& host) {
  // These statics are made on the first call, so only the first host is ever used.
  static std::unique_ptr<IFormTimer> timer = WindowTimer();
  static SpeachForm form(host, *timer);
  return form;
}

}  // namespace korvan
