/*
 * Builds the sample editor's playback graph and drives it from the user-interface thread. The
 * graph runs source → limiter → effect chain → volume → loop player → mixer → meter → output, and
 * the metronome and tune-A gates join the mixer later. Changes that rewire voices or swap waves
 * run with the output stopped through WithRenderingOff, which restarts it only when playback is
 * on. The beat length follows from frame count, sample rate, the two rates and the master tempo,
 * and it sets both the loop end and the sweep display. A rate change during play makes the loop
 * long until GetNoStreamedSamples sees a position near a sample boundary.
 */
#include "editor/SampleEditorEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "dsp/graph/WavRender.h"

namespace vandrel {

namespace {

// A pending loop-length correction only applies within this many frames of either end of the
// sample.
constexpr double kCorrectionWindow = 5000.0;  // frames from a sample boundary

std::unique_ptr<int16_t[]> DefaultAllocator(size_t samples) {
  // The buffer is zero-filled, and a failed allocation gives null, which AlocateEditSample reports
  // as −1.
  return std::unique_ptr<int16_t[]>(new (std::nothrow) int16_t[samples]());
}

// trunc(value) as an int32_t; 0 when it is not a number, else clamped.
int32_t TruncatedInt(double value) {
  if (std::isnan(value)) return 0;
  // The value is clamped before the cast, because converting an out-of-range double to an integer
  // is undefined.
  return static_cast<int32_t>(std::clamp(std::trunc(value),
                                         double{std::numeric_limits<int32_t>::min()},
                                         double{std::numeric_limits<int32_t>::max()}));
}

int64_t PositiveModulo(int64_t value, int64_t divisor) {
  const int64_t r = value % divisor;
  // −3 mod 10 gives 7, not −3.
  return r < 0 ? r + divisor : r;
}

int SlotOf(int interval) {
  for (int s = 0; s < SampleEditorEngine::kHarmonizerSlots; ++s) {
    // The slot is the interval's index in kHarmonizerIntervals; −1 means the interval is not in
    // the table.
    if (SampleEditorEngine::kHarmonizerIntervals[s] == interval) return s;
  }
  return -1;
}

}  // namespace

float SampleEditorEngine::HarmonizerRatio(int interval) {
  // The ratio is 2^(interval/12) with the twelfth taken in float precision, so 12 gives 2.0 and 7
  // gives about 1.498.
  return static_cast<float>(std::pow(2.0, interval * double{1.0f / 12.0f}));
}

float SampleEditorEngine::TuneFactor(double semitones) {
  // Semitones are rounded to float first, so equal float inputs give equal factors.
  return static_cast<float>(
      std::pow(2.0, double{static_cast<float>(semitones)} * double{1.0f / 12.0f}));
}

SampleEditorEngine::SampleEditorEngine(const zvac::AtomicCell<double>& masterTempo)
    : SampleEditorEngine(masterTempo, masterTempo.Load()) {}

SampleEditorEngine::SampleEditorEngine(const zvac::AtomicCell<double>& masterTempo,
                                       double originalTempo)
    : m_masterTempo(masterTempo),
      m_allocator(DefaultAllocator),
      m_originalRate(TruncatedInt(originalTempo)),
      m_effects(masterTempo) {
  DAC& dac = m_output.Dac();
  dac.SetSampleRate(kSampleRate);
  dac.SetChannels(2);
  // The DAC buffer is kHalfBufferFrames frames.
  dac.SetBufferSize(kHalfBufferFrames);

  // The stages are wired from the source outward; output is last, and each stage pulls the one
  // before it.
  m_limiter.Connect(&m_source);
  m_effects.Connect(&m_limiter);
  m_volume.Connect(&m_effects);
  m_loopPlayer.ConnectUpstream(&m_volume);
  m_mixer.AddInput(&m_loopPlayer);
  m_meter.Connect(&m_mixer);
  m_output.Connect(&m_meter);
  // The output's time factor is beats per second; MasterTempoChanged keeps it current.
  m_output.SetTimeFactor(masterTempo.Load() / 60.0);
  m_effects.Sweep().SetDisplayShape(1.0f, 0.35f, 0.25f);
}

SampleEditorEngine::~SampleEditorEngine() { m_output.Dac().Release(); }

template <class Change>
void SampleEditorEngine::WithRenderingOff(Change&& change) {
  DAC& dac = m_output.Dac();
  dac.Stop();
  try {
    change();
  } catch (...) {
    // On an exception the DAC comes back in the same playing state, and the error is rethrown.
    if (m_playing) dac.Start();
    throw;
  }
  if (m_playing) dac.Start();
}

// ---- the edit sample and playback ----

void SampleEditorEngine::SetBufferAllocator(BufferAllocator allocator) {
  // An empty allocator falls back to the default.
  m_allocator = allocator ? std::move(allocator) : BufferAllocator(DefaultAllocator);
}

int32_t SampleEditorEngine::AlocateEditSample(int32_t frames, int16_t** buffer) {
  if (frames < 0) {
    *buffer = nullptr;
    return -1;
  }
  // A request for the same size keeps the buffer and its contents without stopping playback.
  if (frames == m_frameCount) {
    *buffer = m_buffer.get();
    return 0;
  }
  // Playback stops and the voices detach before the old buffer is freed.
  Stop();
  m_source.DetachEditSample();
  m_buffer.reset();
  m_frameCount = 0;
  // Each frame holds two int16 samples.
  if (frames > 0) m_buffer = m_allocator(static_cast<size_t>(frames) * 2);
  // Zero frames counts as success with a null buffer. A failed allocation leaves the frame count
  // at 0.
  const bool had = frames == 0 || m_buffer != nullptr;
  if (had) m_frameCount = frames;
  // The beat length must come first, because the loop end and the sweep cycles are derived from
  // it.
  RecomputeBeatLength();
  SetLoopRange(m_beatLength);
  m_effects.Sweep().RecomputeSweepCycles();
  *buffer = m_buffer.get();
  return had ? 0 : -1;
}

void SampleEditorEngine::Stop() {
  m_loopPlayer.Rewind(0.0);
  m_playing = false;
  m_output.Dac().Stop();
}

void SampleEditorEngine::EditStop() { Stop(); }

void SampleEditorEngine::EditPlay() {
  Stop();
  // The tails can be cleared safely here because Stop has halted pulling.
  m_effects.ClearTails();
  m_source.AttachEditSample(m_buffer.get(), m_frameCount);
  m_justStarted = true;
  m_prepared = true;
  // Samples of kShortestPlay frames or fewer are attached but do not start.
  if (m_frameCount <= kShortestPlay) return;
  m_loopPlayer.Rewind(0.0);
  const int32_t soundFrames = m_source.VocoderSoundFrames();
  if (m_vocoderStart != -1 && m_source.HasVocoderSound() && soundFrames > 0) {
    // The vocoder start wraps into the sound, so −100 in a 1000-frame sound gives 900.
    const auto at = static_cast<uint32_t>(PositiveModulo(m_vocoderStart, soundFrames));
    m_source.VocoderMonoMap().MoveTo(at);
    m_source.VocoderStereoMap().MoveTo(at);
  }
  m_output.Dac().Start();
  m_playing = true;
}

void SampleEditorEngine::EditLoop(bool loop) {
  m_loop = loop;
  m_loopPlayer.SetLoopEnabled(loop);
}

int64_t SampleEditorEngine::PlayPosition() const {
  // Right after play, or while a restart is pending, the reported position is 0.
  if (m_loopPlayer.IsRestartPending() || m_justStarted) return 0;
  return m_source.EditPosition();
}

int32_t SampleEditorEngine::GetNoStreamedSamples() {
  if (m_frameCount <= 0) return 0;
  const int64_t position = PlayPosition();
  // Only the first query after EditPlay sees the just-started 0.
  m_justStarted = false;
  const int64_t count = m_frameCount;
  const int64_t within = PositiveModulo(position, count);
  // For a 100000-frame sample, a position of 97000 is 3000 from the end, so the correction
  // applies.
  if (m_correctionPending && (within < kCorrectionWindow || count - within < kCorrectionWindow)) {
    m_correctionPending = false;
    SetLoopRange(m_beatLength);
    if (m_loop) m_loopPlayer.Rewind(0.0);
  }
  // Without looping, passing the end stops playback and reports −1.
  if (position >= count && !m_loop) {
    Stop();
    return -1;
  }
  return static_cast<int32_t>(within);
}

void SampleEditorEngine::SetEditorSampleRate(int32_t rate) {
  // A rate of 0 or an unchanged rate changes nothing.
  if (rate == 0 || static_cast<float>(rate) == m_sampleRate) return;
  m_sampleRate = static_cast<float>(rate);
  m_source.GetVocoder().SetSampleRate(rate);
}

void SampleEditorEngine::EditSetVoulme(double volume) {
  // Gain is the square root of volume, so 0.25 gives 0.5. The tune-A switch gets the same gain but
  // the metronome does not.
  const double gain = std::sqrt(volume);
  m_volume.SetGain(gain);
  m_tuneASwitch.SetGain(gain);
  m_volumeLevel = static_cast<float>(volume);
  m_effects.Sweep().SetDisplayLevel(m_volumeLevel);
}

void SampleEditorEngine::GetEditorVolume(double& left, double& right) const {
  // The meter reading is scaled ×150 and capped at 100, so 0.5 reads 75.
  left = std::min(double{m_meterLeft.Load()} * 150.0, 100.0);
  right = std::min(double{m_meterRight.Load()} * 150.0, 100.0);
}

void SampleEditorEngine::EditSaveSample(const std::string& path) {
  Stop();
  if (m_frameCount <= 0) return;
  const bool loop = m_loopPlayer.IsLoopEnabled();
  // Looping is off for the render and restored on both paths.
  m_loopPlayer.SetLoopEnabled(false);
  RecomputeBeatLength();
  uint32_t frames = static_cast<uint32_t>(m_frameCount);
  if (m_beatLength > 0.0) {
    // Frames = rate × beats / beats per second. For example, 8 beats at 120 bpm and 44100 frames
    // per second gives 176400 frames, clamped to the writer's stereo maximum.
    const double stretched = m_sampleRate * m_beatLength / (m_masterTempo.Load() / 60.0);
    frames = std::isnan(stretched) ? 0u
                                   : static_cast<uint32_t>(std::clamp(
                                         std::trunc(stretched), 0.0,
                                         static_cast<double>(System::WAVWriter::MaxFrames(2))));
  }
  double timeFactor = static_cast<double>(m_newRate) / m_originalRate;
  // A zero original rate or a zero new rate falls back to a time factor of 1.
  if (!(std::isfinite(timeFactor) && timeFactor > 0.0)) timeFactor = 1.0;
  // The voices read the buffer as it is now, also when it was not played.
  m_source.AttachEditSample(m_buffer.get(), m_frameCount);
  try {
    RenderGraphToWAV(m_loopPlayer, kSampleRate, frames, path, timeFactor, 1.0);
  } catch (...) {
    m_loopPlayer.SetLoopEnabled(loop);
    m_loopPlayer.Rewind(0.0);
    throw;
  }
  m_loopPlayer.SetLoopEnabled(loop);
  m_loopPlayer.Rewind(0.0);
}

void SampleEditorEngine::LoadLoopWave(const std::string& path, LoopWave& target) {
  // A path that is empty, cannot be opened or has no frames keeps the current wave.
  if (path.empty()) return;
  auto wave = std::make_unique<WaveFile>();
  if (!wave->Open(path) || wave->GetLength() <= 0) return;
  WithRenderingOff([&] {
    target.looper.SetWave(wave->GetData(), wave->GetLength());
    target.gate->Connect(&target.looper);
    // The gate starts off and joins the mixer only once, however often a wave is loaded.
    target.gate->SetOn(false);
    if (!target.inMixer) {
      m_mixer.AddInput(target.gate);
      target.inMixer = true;
    }
    target.wave = std::move(wave);  // the old wave goes after nothing reads it
  });
}

void SampleEditorEngine::SetMetronomeWave(const std::string& path) {
  LoadLoopWave(path, m_metronome);
}

void SampleEditorEngine::EditMetronomUse(bool on) {
  // The switch only works once a wave with frames is loaded.
  if (m_metronome.HasFrames()) m_metronomeSwitch.SetOn(on);
}

void SampleEditorEngine::SetTuneAFile(const std::string& path) { LoadLoopWave(path, m_tuneA); }

void SampleEditorEngine::EditUseTuneA(bool on) {
  if (m_tuneA.HasFrames()) m_tuneASwitch.SetOn(on);
}

void SampleEditorEngine::MasterTempoChanged(double bpm) { m_output.SetTimeFactor(bpm / 60.0); }

// ---- beat length and loop range ----

double SampleEditorEngine::ComputeBeatLength() const {
  const double frames = m_frameCount;
  const double rate = m_sampleRate;
  const double beatsPerSecond = m_masterTempo.Load() / 60.0;
  // For 88200 frames at 44100 frames per second, 120 bpm and a ratio of 1, the beat length is 4
  // beats. Without a new rate, the original rate stands in for the tempo.
  if (m_originalRate != 0 && m_newRate != 0) {
    const double ratio = static_cast<double>(m_newRate) / m_originalRate;
    return beatsPerSecond * frames / (rate * ratio);
  }
  if (m_originalRate != 0) return (m_originalRate / 60.0) * frames / rate;
  return beatsPerSecond * frames / rate;
}

void SampleEditorEngine::RecomputeBeatLength() {
  m_beatLength = ComputeBeatLength();
  m_effects.Sweep().SetBeatLength(m_beatLength);
}

void SampleEditorEngine::SetLoopRange(double end) {
  m_loopPlayer.SetLoopStart(0.0);
  // A NaN loop end is passed as −1.
  m_loopPlayer.SetLoopEnd(std::isnan(end) ? -1.0 : end);
}

// A tempo change while playing: the loop runs long (twice the new length)
// until the next position query near a sample boundary sets the true length.
void SampleEditorEngine::StartLengthCorrection(double loopEnd) {
  SetLoopRange(loopEnd);
  // GetNoStreamedSamples clears this flag and sets the real loop range.
  m_correctionPending = true;
}

double SampleEditorEngine::GetSweepSliderValue(double x) {
  double played = 0.0;
  if (m_playing && m_frameCount > 0) {
    // The played fraction wraps the position into the sample, for example 30000 of 120000 gives
    // 0.25.
    played = static_cast<double>(PositiveModulo(PlayPosition(), m_frameCount)) / m_frameCount;
  }
  return m_effects.GetSweepSliderValue(x, played);
}

// ---- harmonizer ----

void SampleEditorEngine::ForHarmonizerMaps(const std::function<void(VoiceMap&)>& change) {
  // The maps are picked by whether the vocoder is on at call time.
  if (m_source.IsVocoderOn()) {
    change(m_source.VocoderMonoMap());
    change(m_source.VocoderStereoMap());
  } else {
    change(m_source.EditMonoMap());
    change(m_source.EditStereoMap());
  }
}

void SampleEditorEngine::AddHarmonizerVoice(int interval) {
  const int slot = SlotOf(interval);
  if (slot < 0) return;
  const float ratio = HarmonizerRatio(interval);
  // The ratio is stored even while the harmonizer is off, so UseHarmonizer(true) inserts it later.
  m_slots[slot] = ratio;
  if (!m_harmonizerOn) return;
  WithRenderingOff([&] { ForHarmonizerMaps([ratio](VoiceMap& map) { map.InsertVoice(ratio); }); });
}

void SampleEditorEngine::RemoveHarmonizerVoice(int interval) {
  const int slot = SlotOf(interval);
  if (slot < 0) return;
  // The stored ratio is removed from the maps even while the harmonizer is off, and only then is
  // the slot cleared.
  const float ratio = m_slots[slot];
  WithRenderingOff([&] { ForHarmonizerMaps([ratio](VoiceMap& map) { map.RemoveVoice(ratio); }); });
  m_slots[slot] = -1.0f;
}

void SampleEditorEngine::UseHarmonizer(bool on) {
  WithRenderingOff([&] {
    m_harmonizerOn = on;
    for (float ratio : m_slots) {
      // A ratio of −1 marks an empty slot.
      if (ratio == -1.0f) continue;
      ForHarmonizerMaps([ratio, on](VoiceMap& map) {
        if (on) {
          map.InsertVoice(ratio);
        } else {
          map.RemoveVoice(ratio);
        }
      });
    }
  });
}

// ---- vocoder ----

void SampleEditorEngine::VocoderUse(bool on) {
  // The vocoder can only be switched once a sound with frames is loaded.
  if (m_source.HasVocoderSound() && m_source.VocoderSoundFrames() > 0) m_source.SetVocoderOn(on);
}

void SampleEditorEngine::VocoderSetSound(const std::string& path) {
  if (path.empty()) {
    // An empty path closes the vocoder sound.
    WithRenderingOff([&] { m_source.CloseVocoderSound(); });
    return;
  }
  auto wave = std::make_unique<WaveFile>();
  if (!wave->Open(path) || wave->GetLength() <= 0) return;
  WithRenderingOff([&] { m_source.SetVocoderSound(std::move(wave)); });
}

void SampleEditorEngine::VocoderSetContour(double value) {
  m_source.GetVocoder().SetContour(value);
}

void SampleEditorEngine::VocoderSetTone(double value) {
  // The tone slider 0..1 maps to −1..1.
  m_source.GetVocoder().SetTone(2.0 * value - 1.0);
}

// ---- time and tune ----

void SampleEditorEngine::TimeTuneSetTune(double semitones) {
  m_tune = semitones;
  m_source.SetFactor(TuneFactor(semitones));
}

void SampleEditorEngine::TimeTuneSetNewRate(int32_t rate) {
  // Without an original rate the call is ignored, and the new rate is not stored.
  if (m_originalRate == 0) return;
  const double ratio = static_cast<double>(rate) / m_originalRate;
  m_source.SetIncrement(static_cast<float>(ratio));
  m_newRate = rate;
  RecomputeBeatLength();
  if (m_playing) {
    // While playing, the loop end is set to twice the new length, 2·frames·(beats per
    // second)/(ratio·rate).
    StartLengthCorrection(2.0 * m_frameCount * (m_masterTempo.Load() / 60.0) /
                          (ratio * m_sampleRate));
  } else {
    SetLoopRange(m_beatLength);
  }
}

void SampleEditorEngine::TimeTuneSetOriginalRate(int32_t rate) {
  m_originalRate = rate;
  // The new rate is applied again against the changed original rate.
  if (m_newRate != 0) TimeTuneSetNewRate(m_newRate);
}

void SampleEditorEngine::TimeTuneUse(bool on) {
  if (on && m_newRate != 0) {
    TimeTuneSetNewRate(m_newRate);
    // A tune that was never set leaves the factor as it is.
    if (m_tune != kTuneNeverSet) m_source.SetFactor(TuneFactor(m_tune));
    StartLengthCorrection(2.0 * m_beatLength);
  } else if (m_originalRate != 0) {
    // Reached when turning off, or when turning on with no new rate. Ratio and factor go back to 1
    // and the loop to the true length.
    TimeTuneSetNewRate(m_originalRate);
    RecomputeBeatLength();
    SetLoopRange(m_beatLength);
    m_source.SetFactor(1.0f);
  }
}

}  // namespace vandrel
