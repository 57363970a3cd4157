// The sample editor's engine: plays the edit sample that the program copies
// into a buffer lent by the engine, through its own sound output and its own
// graph, independently of the engine module that plays the song:
//
//   output <- meter <- mixer <- loop player <- volume <- effect chain
//          <- limiter <- source (voices: harmonizer, time and tune, vocoder)
//
// and beside the loop player in the mixer, once their waves are loaded, the
// metronome and the tune-A tone, each a looper behind a switch. Two peak
// meters report the output level; the processed sample can be written to a
// WAV file.
//
// Threads: every operation runs on the user-interface thread; the output's
// feeder pulls the graph. Settings reach the feeder as atomic values. What
// the feeder iterates or reads through pointers (the edit buffer, the voice
// maps, the waves, the mixer's inputs) changes only with rendering off: the
// operation stops the output's rendering (which returns once the feeder has
// left the graph), changes it, and switches rendering on again when playing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dsp/graph/StreamNodes.h"
#include "editor/EditorNodes.h"
#include "editor/EffectChainNode.h"
#include "editor/MasterTempo.h"
#include "editor/SourceNode.h"
#include "sound/WaveFile.h"
#include "zvac/handoff/AtomicCell.h"

namespace vandrel {

class SampleEditorEngine {
 public:
  static constexpr int32_t kSampleRate = 44100;
  static constexpr int32_t kHalfBufferFrames = 2048;
  // A sample of this many frames or fewer does not play.
  static constexpr int32_t kShortestPlay = 200;
  static constexpr double kTuneNeverSet = -13.0;
  static constexpr int kHarmonizerSlots = 5;
  static constexpr int kHarmonizerIntervals[kHarmonizerSlots] = {-12, -5, 5, 7, 12};

  // Makes the edit buffer: `samples` 16-bit values, or null when they
  // cannot be had.
  using BufferAllocator = std::function<std::unique_ptr<int16_t[]>(size_t samples)>;

  // `masterTempo` (beats per minute) is the facade's; its value now becomes
  // the edit sample's original rate.
  explicit SampleEditorEngine(const zvac::AtomicCell<double>& masterTempo = MasterTempo());
  // The same with `originalTempo` (beats per minute) as the original rate: an
  // engine built later than the start keeps the tempo the start began with.
  SampleEditorEngine(const zvac::AtomicCell<double>& masterTempo, double originalTempo);
  ~SampleEditorEngine();
  SampleEditorEngine(const SampleEditorEngine&) = delete;
  SampleEditorEngine& operator=(const SampleEditorEngine&) = delete;

  // ---- the edit sample and playback ----
  // Writes an edit buffer of `frames` stereo frames (left, right), cleared,
  // into *buffer and answers 0. The same count as now gives the same buffer
  // and changes nothing; another count stops playback and replaces the
  // buffer. When the memory cannot be had the engine holds no buffer and 0
  // frames, and the answer is -1 with null; a negative count is refused the
  // same way but changes nothing.
  int32_t AlocateEditSample(int32_t frames, int16_t** buffer);
  void SetBufferAllocator(BufferAllocator allocator);
  void EditorDataChanged() { m_prepared = false; }
  // Where the vocoder sound starts at the next play.
  void EditSamplePosIs(int32_t position) { m_vocoderStart = position; }
  // Stops, clears the effects' tails, finds the edit sample's segment marks
  // and points the voices at it; then plays it from its start when it has
  // more than 200 frames. A sound output that cannot be started throws.
  void EditPlay();
  void EditStop();
  void EditLoop(bool loop);
  // Frames played, within the sample; 0 right after a play or a restart;
  // -1 (and stopped) once a play without loop has passed the end.
  int32_t GetNoStreamedSamples();
  // The rate (frames per second) the sample was recorded at; it sets the
  // beat length and the vocoder's bands, not the playback speed. 0 is ignored.
  void SetEditorSampleRate(int32_t rate);
  // Gain sqrt(volume) for the sample and the tune-A tone (not the
  // metronome); from 0 to more, they start again from their beginning.
  void EditSetVoulme(double volume);
  // The two meters x 150, each at most 100.
  void GetEditorVolume(double& left, double& right) const;
  // Stops and renders the processed sample (not the metronome or tune-A)
  // into a 16-bit stereo WAV file, stretched by original rate / new rate.
  // Escape held stops it early. Throws when the file cannot be written.
  void EditSaveSample(const std::string& path);

  // Metronome and tune-A: a load takes a usable 16-bit wave (else nothing
  // changes) and switches it off; the switches work only once a wave is loaded.
  void SetMetronomeWave(const std::string& path);
  void EditMetronomUse(bool on);
  void SetTuneAFile(const std::string& path);
  void EditUseTuneA(bool on);
  // From SetMasterBeatRate: the graph's beats per second. The beat length
  // stays until it is next recomputed.
  void MasterTempoChanged(double bpm);

  // ---- effects ----
  EffectChainNode& Effects() { return m_effects; }
  // Height 0..1 of the sweep display at x, where playback is now.
  double GetSweepSliderValue(double x);

  // ---- voices: harmonizer, vocoder, time and tune ----
  // -12, -5, +5, +7 or +12 semitones; other intervals do nothing. Voices go
  // into the maps of the path in use (vocoder or edit sample) while the
  // harmonizer is on; the interval is kept either way.
  void AddHarmonizerVoice(int interval);
  void RemoveHarmonizerVoice(int interval);
  void UseHarmonizer(bool on);
  // Only once a vocoder sound is loaded.
  void VocoderUse(bool on);
  // An empty path closes the vocoder sound and switches the vocoder off; a
  // file that is not a usable wave changes nothing.
  void VocoderSetSound(const std::string& path);
  void VocoderSetContour(double value);
  // 0..1 as the vocoder's tone -1..1.
  void VocoderSetTone(double value);
  void TimeTuneUse(bool on);
  // The pitch in semitones, at once.
  void TimeTuneSetTune(double semitones);
  // The tempo (beats per minute) to tune the sample to; nothing while the
  // original rate is 0.
  void TimeTuneSetNewRate(int32_t rate);
  int32_t TimeTuneGetCurrentRate() const { return m_newRate; }
  void TimeTuneSetOriginalRate(int32_t rate);
  int32_t TimeTuneGetOriginalRate() const { return m_originalRate; }

  // The ratio of a harmonizer voice: 2^(interval / 12) as a float.
  static float HarmonizerRatio(int interval);
  // The tune factor of `semitones`, as a float.
  static float TuneFactor(double semitones);

  // ---- state, for tests and the routines ----
  int32_t FrameCount() const { return m_frameCount; }
  const int16_t* Buffer() const { return m_buffer.get(); }
  double BeatLength() const { return m_beatLength; }
  float SampleRate() const { return m_sampleRate; }
  double Tune() const { return m_tune; }
  float VolumeLevel() const { return m_volumeLevel; }
  bool IsPlaying() const { return m_playing; }
  bool IsPrepared() const { return m_prepared; }
  bool IsLengthCorrectionPending() const { return m_correctionPending; }
  float HarmonizerSlot(int slot) const { return m_slots[slot]; }
  bool IsHarmonizerOn() const { return m_harmonizerOn; }
  SourceNode& Source() { return m_source; }
  TransportNode& LoopPlayer() { return m_loopPlayer; }
  MixerNode& Mixer() { return m_mixer; }
  SwitchNode& MetronomeSwitch() { return m_metronomeSwitch; }
  SwitchNode& TuneASwitch() { return m_tuneASwitch; }
  OutputNode& Output() { return m_output; }

 private:
  struct LoopWave {
    std::unique_ptr<WaveFile> wave;
    LooperNode looper;
    SwitchNode* gate;
    bool inMixer = false;
    bool HasFrames() const { return wave && wave->GetLength() > 0; }
  };

  // Runs `change` while the feeder is kept out of the graph.
  template <class Change>
  void WithRenderingOff(Change&& change);
  void Stop();
  double ComputeBeatLength() const;
  void RecomputeBeatLength();
  // Loop start 0, loop end `end` beats.
  void SetLoopRange(double end);
  void StartLengthCorrection(double loopEnd);
  // The play position as the voices have it, or 0 right after a (re)start.
  int64_t PlayPosition() const;
  void LoadLoopWave(const std::string& path, LoopWave& target);
  // The maps harmonizer voices go to now: the vocoder's when it is on.
  void ForHarmonizerMaps(const std::function<void(VoiceMap&)>& change);

  const zvac::AtomicCell<double>& m_masterTempo;
  BufferAllocator m_allocator;

  std::unique_ptr<int16_t[]> m_buffer;
  int32_t m_frameCount = 0;
  float m_sampleRate = -1.0f;
  double m_beatLength = -1.0;
  int32_t m_originalRate;
  int32_t m_newRate = 140;
  double m_tune = kTuneNeverSet;
  float m_volumeLevel = 1.0f;
  int32_t m_vocoderStart = -1;
  bool m_loop = false;
  bool m_playing = false;
  bool m_justStarted = false;
  bool m_prepared = false;
  bool m_correctionPending = false;
  float m_slots[kHarmonizerSlots] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  bool m_harmonizerOn = false;

  // The graph, upstream first.
  zvac::AtomicCell<float> m_meterLeft{0.0f};
  zvac::AtomicCell<float> m_meterRight{0.0f};
  SourceNode m_source;
  LimiterNode m_limiter;
  EffectChainNode m_effects;
  GainNode m_volume;
  TransportNode m_loopPlayer;
  MixerNode m_mixer;
  MeterNode m_meter{m_meterLeft, m_meterRight};
  SwitchNode m_metronomeSwitch;
  SwitchNode m_tuneASwitch;
  LoopWave m_metronome{nullptr, {}, &m_metronomeSwitch};
  LoopWave m_tuneA{nullptr, {}, &m_tuneASwitch};
  OutputNode m_output;  // last: its sound output stops before the rest goes
};

}  // namespace vandrel
