// The bridge's sample editor methods (the edit sample, its playback, time
// and tune, the clip effects) and the master effects of the mix.
#include <cstdint>
#include <string>

#include "bridge/BridgeFrame.h"
#include "bridge/zv_Vandrel.h"

namespace korvan {

using namespace bridgeframe;

// ---------------------------------------------------------------- the edit sample

int32_t zv_Vandrel::R_AlocateEditSample(int32_t length) {
  // status is empty when audioPI is off, giving -1 without touching editorSampleAddress.
  const auto status = Engine(&VandrelRoutines::AlocateEditSample, length, &editorSampleAddress);
  if (!status) return -1;
  // A refused allocation leaves no buffer to write into, whatever address
  // the engine left there.
  if (*status != 0) editorSampleAddress = nullptr;
  // The frame count is kept only alongside a usable address; EditSample reads both.
  m_editSampleFrames = editorSampleAddress != nullptr ? length : 0;
  return *status;
}

std::span<int16_t> zv_Vandrel::EditSample() const {
  // No buffer, or a zero or negative frame count, gives an empty span.
  if (editorSampleAddress == nullptr || m_editSampleFrames <= 0) return {};
  // Two int16 values per frame: a length of 1000 frames gives a span of 2000 values.
  return {editorSampleAddress, static_cast<size_t>(m_editSampleFrames) * 2};
}

int32_t zv_Vandrel::R_EditorDataChanged() { return Send(&VandrelRoutines::EditorDataChanged); }

int32_t zv_Vandrel::R_EditSaveSample(std::string& filepath) {
  // -1 when the engine is off, otherwise the engine's answer.
  return Engine(&VandrelRoutines::EditSaveSample, filepath).value_or(-1);
}

int32_t zv_Vandrel::R_EditSetVoulme(double percent) {
  return Send(&VandrelRoutines::EditSetVoulme, percent);
}

int32_t zv_Vandrel::R_EditPlay(int32_t use) { return Send(&VandrelRoutines::EditPlay, use); }

int32_t zv_Vandrel::R_EditStop() { return Send(&VandrelRoutines::EditStop); }

int32_t zv_Vandrel::R_EditMetronomUseToggle(int32_t use) {
  return Send(&VandrelRoutines::EditMetronomUse, use);
}

int32_t zv_Vandrel::R_EditLoopToggle(int32_t use) { return Send(&VandrelRoutines::EditLoop, use); }

int32_t zv_Vandrel::R_TimeTuneSetTuneA(int32_t onOff) {
  return Send(&VandrelRoutines::EditUseTuneA, onOff);
}

int32_t zv_Vandrel::R_SetTuneAFile(std::string& filepath) {
  return Send(&VandrelRoutines::SetTuneAFile, filepath);
}

int32_t zv_Vandrel::R_TimeTuneUseToggle(int32_t use) {
  return Send(&VandrelRoutines::TimeTuneUse, use);
}

int32_t zv_Vandrel::R_TimeTuneSetTune(int32_t addedValue) {
  // The whole-number step is sent to the engine as a double.
  return Send(&VandrelRoutines::TimeTuneSetTune, static_cast<double>(addedValue));
}

int32_t zv_Vandrel::R_TimeTuneSetRate(int32_t bmpRate) {
  return Send(&VandrelRoutines::TimeTuneSetNewRate, bmpRate);
}

int32_t zv_Vandrel::R_TimeTuneSetOriginalRate(int32_t bpmRate) {
  return Send(&VandrelRoutines::TimeTuneSetOriginalRate, bpmRate);
}

int32_t zv_Vandrel::R_TimeTuneGetCurrentRate() {
  return Send(&VandrelRoutines::TimeTuneGetCurrentRate);
}

int32_t zv_Vandrel::R_TimeTuneGetOriginalRate() {
  return Send(&VandrelRoutines::TimeTuneGetOriginalRate);
}

// ---------------------------------------------------------------- clip effects

int32_t zv_Vandrel::SetFader(bool master, int32_t fader, double percent) {
  // Faders count from 1, the engine's bands from 0.
  const int64_t band = static_cast<int64_t>(fader) - 1;
  // Fader 1 is band 0; master faders go up to 10 (band 9), clip faders up to 21 (band 20), and
  // others are ignored with 0 returned. For example master fader 11 gives band 10 and nothing is
  // sent. The int64 subtraction keeps a fader of INT32_MIN from overflowing.
  if (band < 0 || band > (master ? 9 : 20)) return 0;
  const auto b = static_cast<int32_t>(band);
  // The trace shows the 0-based band, not the fader number.
  Trace(std::string(master ? "R_MEQSetFader: " : "R_EQSetFader: ") + std::to_string(b) + "\t" +
            NumberText(percent),
        true, false, true);
  // The same band and percent go to the master or the clip equalizer routine, chosen by the flag.
  if (master) {
    Engine(&VandrelRoutines::MEQSetFader, b, percent);
  } else {
    Engine(&VandrelRoutines::EQSetFader, b, percent);
  }
  return 0;
}

int32_t zv_Vandrel::R_EQUseToggle(int32_t use) { return Send(&VandrelRoutines::EQUse, use); }

int32_t zv_Vandrel::R_EQSetFader(int32_t fader, double percent) {
  return SetFader(false, fader, percent);
}

int32_t zv_Vandrel::R_EQReset() { return Send(&VandrelRoutines::EQReset); }

int32_t zv_Vandrel::R_PowerSweepUseToggle(int32_t use) {
  return Send(&VandrelRoutines::PowerSweepUse, use);
}

int32_t zv_Vandrel::R_PowerSweepSetCutOff(double percent) {
  return Send(&VandrelRoutines::PowerSweepSetCutOff, percent);
}

int32_t zv_Vandrel::R_PowerSweepSetResonance(double percent) {
  return Send(&VandrelRoutines::PowerSweepSetResonance, percent);
}

int32_t zv_Vandrel::R_PowerSweepSetDirection(double direction) {
  return Send(&VandrelRoutines::PowerSweepSetDirection, direction);
}

int32_t zv_Vandrel::R_PowerSweepSetTime(double duration) {
  return Send(&VandrelRoutines::PowerSweepSetTime, duration);
}

double zv_Vandrel::R_GetSweepSliderValue(double slider, int32_t noSliders) {
  // 0.0 when the engine is off.
  return Engine(&VandrelRoutines::GetSweepSliderValue, slider, noSliders).value_or(0.0);
}

int32_t zv_Vandrel::R_OverdriveUseToggle(int32_t use) {
  return Send(&VandrelRoutines::OverdriveUse, use);
}

int32_t zv_Vandrel::R_OverdriveSetDrive(double percent) {
  return Send(&VandrelRoutines::OverdriveSetDrive, percent);
}

int32_t zv_Vandrel::R_ChorusUseToggle(int32_t use) {
  return Send(&VandrelRoutines::ChorusUse, use);
}

int32_t zv_Vandrel::R_ChorusSetSpeed(double percent) {
  return Send(&VandrelRoutines::ChorusSetSpeed, percent);
}

int32_t zv_Vandrel::R_ChorusSetDrive(double percent) {
  return Send(&VandrelRoutines::ChorusSetDrive, percent);
}

int32_t zv_Vandrel::R_EchoUseToggle(int32_t use) { return Send(&VandrelRoutines::EchoUse, use); }

int32_t zv_Vandrel::R_EchoSetType(int32_t echoType) {
  return Send(&VandrelRoutines::EchoSetType, echoType);
}

int32_t zv_Vandrel::R_EchoSetTime(double duration) {
  return Send(&VandrelRoutines::EchoSetTime, duration);
}

int32_t zv_Vandrel::R_EchoSetFeedback(double percent) {
  return Send(&VandrelRoutines::EchoSetFeedback, percent);
}

int32_t zv_Vandrel::R_EchoSetVolume(double percent) {
  return Send(&VandrelRoutines::EchoSetVolume, percent);
}

int32_t zv_Vandrel::R_ReverbUseToggle(int32_t use) {
  return Send(&VandrelRoutines::ReverbUse, use);
}

int32_t zv_Vandrel::R_ReverbSetType(int32_t reverbType) {
  return Send(&VandrelRoutines::ReverbSetType, reverbType);
}

int32_t zv_Vandrel::R_ReverbSetTime(double duration) {
  return Send(&VandrelRoutines::ReverbSetTime, duration);
}

int32_t zv_Vandrel::R_ReverbSetPredelay(double percent) {
  return Send(&VandrelRoutines::ReverbSetPredelay, percent);
}

int32_t zv_Vandrel::R_ReverbSetVolume(double percent) {
  return Send(&VandrelRoutines::ReverbSetVolume, percent);
}

int32_t zv_Vandrel::R_VocoderUseToggle(int32_t use) {
  return Send(&VandrelRoutines::VocoderUse, use);
}

int32_t zv_Vandrel::R_VocoderSetSound(std::string& sample) {
  return Send(&VandrelRoutines::VocoderSetSound, sample);
}

int32_t zv_Vandrel::R_VocoderSetContour(double percent) {
  return Send(&VandrelRoutines::VocoderSetContour, percent);
}

int32_t zv_Vandrel::R_VocoderSetTone(double percent) {
  return Send(&VandrelRoutines::VocoderSetTone, percent);
}

int32_t zv_Vandrel::R_VocoderAddHarmonizer(int32_t position) {
  return Send(&VandrelRoutines::AddHarmonizerVoice, position);
}

int32_t zv_Vandrel::R_VocoderRemoveHarmonizer(int32_t position) {
  return Send(&VandrelRoutines::RemoveHarmonizerVoice, position);
}

int32_t zv_Vandrel::R_UseHarmonizer(int32_t use) {
  return Send(&VandrelRoutines::UseHarmonizer, use);
}

// ---------------------------------------------------------------- master effects

int32_t zv_Vandrel::R_MEQUse(int32_t use) { return Send(&VandrelRoutines::MEQUse, use); }

int32_t zv_Vandrel::R_MEQSetFader(int32_t fader, double percent) {
  return SetFader(true, fader, percent);
}

int32_t zv_Vandrel::R_UseComperssor(int32_t use) {
  return Send(&VandrelRoutines::UseComperssor, use);
}

int32_t zv_Vandrel::R_SetCompressorDrive(double drive) {
  // The engine gets half the drive: 80 is sent as 40.
  return Send(&VandrelRoutines::SetCompressorDrive, drive / 2.0);
}

int32_t zv_Vandrel::R_SetCompressorGain(double gain) {
  return Send(&VandrelRoutines::SetCompressorGain, gain);
}

int32_t zv_Vandrel::R_UseStereoWide(int32_t use) {
  return Send(&VandrelRoutines::UseStereoWide, use);
}

int32_t zv_Vandrel::R_SetStereoWide(double wide) {
  return Send(&VandrelRoutines::SetStereoWide, wide);
}

int32_t zv_Vandrel::R_MReverbUse(int32_t use) { return Send(&VandrelRoutines::MReverbUse, use); }

int32_t zv_Vandrel::R_MSetReverbType(int32_t reverbType) {
  return Send(&VandrelRoutines::MSetReverbType, reverbType);
}

int32_t zv_Vandrel::R_MReverbSetTime(double duration) {
  return Send(&VandrelRoutines::MReverbSetTime, duration);
}

int32_t zv_Vandrel::R_MReverbSetPredelay(double percent) {
  return Send(&VandrelRoutines::MReverbSetPredelay, percent);
}

int32_t zv_Vandrel::R_MReverbSetVolume(double percent) {
  return Send(&VandrelRoutines::MReverbSetVolume, percent);
}

// 0 when the engine is off, otherwise the engine's answer.
int32_t zv_Vandrel::R_MReverbUsage() { return Engine(&VandrelRoutines::MReverbUsage).value_or(0); }

int32_t zv_Vandrel::R_MReverbGetTime(double& duration) {
  return Send(&VandrelRoutines::MReverbGetTime);
}

int32_t zv_Vandrel::R_MReverbGetPredelay(double& percent) {
  return Send(&VandrelRoutines::MReverbGetPredelay);
}

int32_t zv_Vandrel::R_MReverbGetVolume(double& percent) {
  return Send(&VandrelRoutines::MReverbGetVolume);
}

int32_t zv_Vandrel::R_MEchoUse(int32_t use) { return Send(&VandrelRoutines::MEchoUse, use); }

int32_t zv_Vandrel::R_MSetEchoType(int32_t echoType) {
  return Send(&VandrelRoutines::MSetEchoType, echoType);
}

int32_t zv_Vandrel::R_MEchoSetTime(double duration) {
  return Send(&VandrelRoutines::MEchoSetTime, duration);
}

int32_t zv_Vandrel::R_MEchoSetFeedback(double percent) {
  return Send(&VandrelRoutines::MEchoSetFeedback, percent);
}

int32_t zv_Vandrel::R_MEchoSetVolume(double percent) {
  return Send(&VandrelRoutines::MEchoSetVolume, percent);
}

// 0 when the engine is off.
int32_t zv_Vandrel::R_MEchoUsage() { return Engine(&VandrelRoutines::MEchoUsage).value_or(0); }

int32_t zv_Vandrel::R_MEchoGetTime(double& duration) {
  return Send(&VandrelRoutines::MEchoGetTime);
}

int32_t zv_Vandrel::R_MEchoGetFeedback(double& percent) {
  return Send(&VandrelRoutines::MEchoGetFeedback);
}

int32_t zv_Vandrel::R_MEchoGetVolume(double& percent) {
  // The routine takes an argument it does not read.
  Engine(&VandrelRoutines::MEchoGetVolume, percent);
  return 0;
}

int32_t zv_Vandrel::R_MChorusUse(int32_t use) { return Send(&VandrelRoutines::MChorusUse, use); }

int32_t zv_Vandrel::R_MChorusSetSpeed(double percent) {
  return Send(&VandrelRoutines::MChorusSetSpeed, percent);
}

int32_t zv_Vandrel::R_MChorusSetDrive(double percent) {
  return Send(&VandrelRoutines::MChorusSetDrive, percent);
}

// 0 when the engine is off.
int32_t zv_Vandrel::R_MChorusUsage() { return Engine(&VandrelRoutines::MChorusUsage).value_or(0); }

int32_t zv_Vandrel::R_MChorusGetSpeed(double& percent) {
  return Send(&VandrelRoutines::MChorusGetSpeed);
}

}  // namespace korvan
