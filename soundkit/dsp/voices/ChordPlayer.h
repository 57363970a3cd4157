// The chord player: a small sequencer with its own sound output. It holds
// chord strokes (pitch, start, length) as placements of its stroke sequence,
// plays them with sample voices through per-voice effects synchronised to
// the tempo, a gain of 0.5 and a peak limiter, loops over the pattern, and
// can render it into a WAV file.
//
// Threads: every operation runs on the owner's (user-interface) thread; the
// output's feeder pulls the graph. The feeder never reads what the owner
// changes: each change of the strokes, the sound or the tempo builds a new
// immutable event list that is published through a snapshot cell and taken
// by the feeder at its next block; a list the feeder has left is freed on
// the owner's thread. Effect switches, tempo and loop points are atomics
// read once per block. Voices come from a pool made here, so the feeder
// never allocates.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dsp/graph/EventTree.h"
#include "dsp/graph/Sequencer.h"
#include "dsp/graph/StreamNodes.h"
#include "sound/HyperStrokeObject.h"
#include "sound/SampleFile.h"
#include "sound/WaveClipSound.h"
#include "zvac/handoff/SnapshotCell.h"

namespace vandrel {

// The placements of the strokes; its player is the chord's sound.
class ChordStrokeSequence final : public WaveClipSound {
 public:
  ChordStrokeSequence();
  void GetGUID(quillet::ZVGUID& id) override;
  quillet::IArrangeObj* Clone() override;

 private:
  ChordStrokeSequence(const ChordStrokeSequence& source) = default;
};

class ChordPlayer final : public SoundObject {
 public:
  static constexpr int32_t kSwell = 1;
  static constexpr int32_t kDecay = 2;
  static constexpr int32_t kVibrato = 3;
  static constexpr double kPatternLength = 400.0;  // beats of the one placement
  static constexpr double kGain = 0.5;
  static constexpr size_t kVoices = 64;

  // An eighth and a sixteenth note in frames at 44100 Hz (at least 1).
  static int32_t EighthFrames(double bpm);
  static int32_t SixteenthFrames(double bpm);
  // The three effects for a tempo, switched off, in id order.
  static std::array<EffectSlot, 3> EffectsForTempo(double bpm);

  ChordPlayer();
  ~ChordPlayer() override;
  ChordPlayer(const ChordPlayer&) = delete;
  ChordPlayer& operator=(const ChordPlayer&) = delete;

  // SoundObject
  void GetGUID(quillet::ZVGUID& id) override;
  // A player with copies of the strokes, sound, tempo, effect switches and
  // loop, and no sound output: it renders and never plays.
  quillet::IArrangeObj* Clone() override;

  // The chord's sound (null: none). The player keeps it alive until the
  // feeder can no longer read it.
  void SetSound(std::unique_ptr<SamplePlayer> sound);
  SamplePlayer* Sound() const { return m_sound.get(); }
  // Plays the sound reversed or forward again.
  void SetSoundReversed(bool on);

  // A stroke at position (beats) with a pitch ratio and a length (beats);
  // answers its placement handle.
  void* AddStroke(double position, double pitchRatio, double length);
  void ClearStrokes();
  ChordStrokeSequence& Strokes() { return m_strokes; }

  // Rewinds to beat 0 with a restart, then starts (flag) or silences the
  // output. A player without output only rewinds.
  void Play(bool flag);
  double GetPlayPos() const;
  using SoundObject::GetLength;
  double GetLength() { return m_strokes.GetTotalLength(); }
  // Beats per minute: new effects for the tempo, every effect switched off.
  void SetTempo(double bpm);
  double GetTempo() const { return m_tempo; }
  void SetNodeSetting1(bool on) { SetEffect(kSwell, on); }
  void SetNodeSetting2(bool on) { SetEffect(kDecay, on); }
  void SetNodeSetting3(bool on) { SetEffect(kVibrato, on); }
  bool IsEffectOn(int32_t id) const;

  void SetLoopStart(double beats) { m_transport.SetLoopStart(beats); }
  void SetLoopEnd(double beats) { m_transport.SetLoopEnd(beats); }
  void SetLoopEnabled(bool on) { m_transport.SetLoopEnabled(on); }
  double GetLoopStart() const { return m_transport.GetLoopStart(); }
  double GetLoopEnd() const { return m_transport.GetLoopEnd(); }
  bool IsLoopEnabled() const { return m_transport.IsLoopEnabled(); }

  // Silences the output, rewinds and writes `frames` frames at 44100 Hz
  // into a 16-bit stereo WAV file, the blocks running at `bpm`. Throws the
  // writer's failure texts; answers the frames written.
  uint32_t RenderToWave(const std::string& path, uint32_t frames, double bpm);

  bool HasOutput() const { return m_output != nullptr; }
  OutputNode* Output() { return m_output.get(); }
  // The head of the graph, for pulling it by hand (tests, benchmarks) while
  // the output is silent.
  StreamNode& Graph() { return m_transport; }
  // The voices, for checks while nothing pulls.
  VoiceList& Voices() { return m_voices; }
  // Replaced event lists not freed yet (the feeder may still read them).
  size_t RetiredLists() const { return m_lists.RetiredCount(); }

 private:
  struct EventList;
  // Takes the newest event list and the effect switches at a block start.
  class FeedNode final : public StreamNode {
   public:
    explicit FeedNode(ChordPlayer& owner) : m_owner(owner) {}
    void Process(StreamBlock& block) override;

   private:
    ChordPlayer& m_owner;
  };

  explicit ChordPlayer(bool withOutput);
  void Wire();
  void SetEffect(int32_t id, bool on);
  // Builds the event list from the strokes, sound and effects and hands it
  // to the feeder; frees the lists the feeder has left.
  void Publish();
  // Frees the lists the feeder has left; every replaced one while the
  // feeder does not run (no output, or its output stopped).
  void FreeRetired();
  void TakeNewest(StreamBlock& block);
  void ApplySwitches();

  ChordStrokeSequence m_strokes;
  std::vector<std::unique_ptr<HyperStrokeObject>> m_strokeObjects;
  std::unique_ptr<SamplePlayer> m_sound;
  std::shared_ptr<const VoiceSound> m_voiceSound;
  std::array<EffectSlot, 3> m_prototypes;
  uint64_t m_tempoGeneration = 0;
  uint64_t m_soundGeneration = 0;
  double m_tempo = 140.0;

  uint64_t m_published = 0;  // event lists made so far
  bool m_feeding = false;    // the output's feeder may be pulling

  // Shared with the feeder.
  zvac::SnapshotCell<EventList> m_lists;
  std::atomic<uint32_t> m_switches{0};  // bit id: effect id on

  // The feeder's own: what it knows of the list it plays (never read
  // through a pointer, which the owner frees once the feeder moves on).
  uint64_t m_liveNumber = 0;  // 0: none yet
  uint64_t m_liveTempoGeneration = 0;
  uint64_t m_liveSoundGeneration = 0;
  uint32_t m_appliedSwitches = 0;
  EventTreeCursor m_cursor;
  VoiceList m_voices{kVoices};
  FeedNode m_feed{*this};
  SequencerNode m_sequencer;
  GainNode m_gain;
  LimiterNode m_limiter;
  TransportNode m_transport;
  std::unique_ptr<OutputNode> m_output;  // last: its feeder stops before the rest goes
};

}  // namespace vandrel
