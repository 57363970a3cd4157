/*
 * Builds the chord player's pull graph and feeds it from the owner's edits. Each change of
 * strokes, sound or tempo calls Publish, which snapshots the stroke placements, a copy of the
 * sound's frames and the tempo's effect prototypes into a new EventList and hands it over through
 * m_lists. At each block start, FeedNode takes the newest list, applies the atomic effect switches
 * and runs the sequencer. The output pulls the transport, which pulls the limiter, the gain and
 * finally the feed. Generation counters let the feeder tell a tempo or sound change from a stroke
 * edit, and FreeRetired frees the lists the feeder has left.
 */
#include "dsp/voices/ChordPlayer.h"

#include <algorithm>
#include <cmath>

#include "dsp/graph/WavRender.h"
#include "interfaces/ZvGuids.h"

namespace vandrel {

namespace {

// Every frame count here and the WAV render use this rate.
constexpr double kFrameRate = 44100.0;
// A stroke's volume: its accent / 1.8 (1.8 as a float).
constexpr double kVolumeScale = 0.5555555702727522;

// Converts a note length to whole frames by truncation: at 140 bpm an eighth note is 30/140 s, and
// 0.2142857 × 44100 = 9450 frames. Anything under one frame, negative or NaN becomes 1. Anything
// over 1e9 frames, infinity included, is capped at 1e9 so it fits an int32.
int32_t NoteFrames(double seconds) {
  const double frames = std::trunc(seconds * kFrameRate);
  if (!(frames >= 1.0)) return 1;  // a tempo too fast (or not a number): one frame
  return frames > 1e9 ? 1000000000 : static_cast<int32_t>(frames);
}

// Copies the player's interleaved samples so the feeder never reads the SamplePlayer itself. Any
// channel count other than 2 is treated as mono, and a negative length counts as 0. With no data
// or no frames, the sound keeps empty samples but still records channels and rate.
std::shared_ptr<const VoiceSound> CopySound(SamplePlayer* player) {
  if (player == nullptr) return nullptr;
  auto sound = std::make_shared<VoiceSound>();
  const int16_t* data = player->GetData();
  const int32_t channels = player->GetChannels() == 2 ? 2 : 1;
  const int32_t frames = std::max(0, player->GetLength());
  if (data != nullptr && frames > 0) {
    sound->samples.assign(data, data + static_cast<size_t>(frames) * channels);
    sound->frameCount = frames;
  }
  sound->channels = channels;
  sound->rate = player->GetRate();
  return sound;
}

// The value is preset to 1.0 before the query, so a stroke whose GetParam leaves it untouched
// plays at ratio 1.0.
double StrokePitch(SoundObject& stroke) {
  quillet::UNIPARAM value = quillet::UNIPARAM::FromDouble(1.0);
  stroke.GetParam(quillet::GUID_HyperStrokePitch, value);
  return value.dValue;
}

}  // namespace

// What the feeder plays: made whole on the owner's thread, then only read.
struct ChordPlayer::EventList {
  EventTree tree;
  // Shared, so consecutive lists with the same sound reuse one copy of the frames; each group's
  // sound pointer points into it.
  std::shared_ptr<const VoiceSound> sound;
  std::array<EffectSlot, 3> prototypes;
  uint64_t number = 0;  // rises with each list made
  // TakeNewest compares these against the feeder's last seen values. A new tempo generation
  // replaces the voices' effects, and a new sound generation clears the voices.
  uint64_t tempoGeneration = 0;
  uint64_t soundGeneration = 0;
};

// ---- stroke sequence ----

ChordStrokeSequence::ChordStrokeSequence() { SetChildType(quillet::GUID_HyperStroke); }

void ChordStrokeSequence::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_ChordClip; }

quillet::IArrangeObj* ChordStrokeSequence::Clone() { return new ChordStrokeSequence(*this); }

// ---- chord player ----

int32_t ChordPlayer::EighthFrames(double bpm) { return NoteFrames(30.0 / bpm); }
int32_t ChordPlayer::SixteenthFrames(double bpm) { return NoteFrames(15.0 / bpm); }

// Each envelope coefficient k = 1 - 0.5^(1/n) satisfies (1 - k)^n = 0.5 over n frames, with n the
// eighth for the swell and the sixteenth for the decay; at 140 bpm these are 9450 and 4725. The
// vibrato step is 6.283185 divided by the eighth's frame count, so its phase moves 6.283185 per
// eighth note.
std::array<EffectSlot, 3> ChordPlayer::EffectsForTempo(double bpm) {
  const double c = EighthFrames(bpm);
  const double e = SixteenthFrames(bpm);
  return {
      EnvelopeEffect(kSwell, 0.0f, 1.0f, 0.0f, static_cast<float>(1.0 - std::pow(0.5, 1.0 / c))),
      EnvelopeEffect(kDecay, 1.0f, 0.0f, 1.0f, static_cast<float>(1.0 - std::pow(0.5, 1.0 / e))),
      VibratoEffect(kVibrato, static_cast<float>(6.283185 / c))};
}

ChordPlayer::ChordPlayer() : ChordPlayer(true) {}

// Without output, nothing pulls on a thread of its own. The graph is still wired, the single
// stroke placement spans kPatternLength beats from beat 0, and a first list is published so the
// graph can be pulled at once.
ChordPlayer::ChordPlayer(bool withOutput) {
  SetChildType(quillet::GUID_HyperClip);
  if (withOutput) m_output = std::make_unique<OutputNode>();
  Wire();
  InsertArrangeObj(&m_strokes, 0.0, kPatternLength, 0.0);
  m_prototypes = EffectsForTempo(m_tempo);
  Publish();
}

// The restart requests make the first pull of the sequencer and the transport a restart. The time
// factor is beats per second, so 140 bpm gives 140 / 60 ≈ 2.333.
void ChordPlayer::Wire() {
  m_sequencer.SetCursor(&m_cursor);
  m_sequencer.SetVoices(&m_voices);
  m_sequencer.RequestRestart();
  m_gain.Connect(&m_feed);
  m_gain.SetGain(kGain);
  m_limiter.Connect(&m_gain);
  m_transport.ConnectUpstream(&m_limiter);
  m_transport.RequestRestart();
  m_transport.RequestLoopRestart();
  if (m_output) {
    m_output->Connect(&m_transport);
    m_output->SetTimeFactor(m_tempo / 60.0);
  }
}

// ClearEvents runs only after the output is gone, so no feeder pull can be walking the placements
// while they are removed.
ChordPlayer::~ChordPlayer() {
  m_output.reset();  // the feeder stops before anything it reads goes
  ClearEvents();
}

void ChordPlayer::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_ChordTrack; }

// The copy's m_strokeObjects owns the stroke clones, while the sequence holds only raw pointers.
// The frame copy is shared and the SamplePlayer is not carried over. Bumping the sound generation
// and publishing after all settings are copied makes the copy's last list carry everything.
quillet::IArrangeObj* ChordPlayer::Clone() {
  auto copy = std::unique_ptr<ChordPlayer>(new ChordPlayer(false));
  for (int i = 0; i < m_strokes.GetChildPosCnt(); ++i) {
    void* handle = m_strokes.GetChildPos(i);
    auto* stroke = static_cast<HyperStrokeObject*>(m_strokes.GetChild(handle));
    auto* strokeCopy = static_cast<HyperStrokeObject*>(stroke->Clone());
    copy->m_strokeObjects.emplace_back(strokeCopy);
    copy->m_strokes.InsertArrangeObj(strokeCopy, m_strokes.GetPosition(handle),
                                     m_strokes.GetLength(handle), m_strokes.GetOffset(handle));
  }
  copy->m_voiceSound = m_voiceSound;
  ++copy->m_soundGeneration;
  copy->m_tempo = m_tempo;
  copy->m_prototypes = m_prototypes;
  copy->m_switches.store(m_switches.load());
  copy->SetLoopStart(GetLoopStart());
  copy->SetLoopEnd(GetLoopEnd());
  copy->SetLoopEnabled(IsLoopEnabled());
  copy->Publish();
  return copy.release();
}

// The old player stays alive in `old` until the new one is set on the sequence, its frames are
// copied and the list is published.
void ChordPlayer::SetSound(std::unique_ptr<SamplePlayer> sound) {
  std::unique_ptr<SamplePlayer> old = std::move(m_sound);
  m_sound = std::move(sound);
  m_strokes.SetPropertyObjAt(0, m_sound.get());
  m_voiceSound = CopySound(m_sound.get());
  ++m_soundGeneration;
  Publish();
  // The old sound goes now: the feeder plays copies of the frames only.
}

// Reversal changes the player's frames, so they are copied again. The raised sound generation then
// clears the voices when the feeder takes the list.
void ChordPlayer::SetSoundReversed(bool on) {
  if (!m_sound) return;
  m_sound->SetReverse(on);
  m_voiceSound = CopySound(m_sound.get());
  ++m_soundGeneration;
  Publish();
}

// The sequence keeps a raw pointer to the stroke, and m_strokeObjects holds its ownership.
void* ChordPlayer::AddStroke(double position, double pitchRatio, double length) {
  auto stroke = std::make_unique<HyperStrokeObject>();
  stroke->SetParam(quillet::GUID_HyperStrokePitch, quillet::UNIPARAM::FromDouble(pitchRatio));
  void* handle = m_strokes.InsertArrangeObj(stroke.get(), position, length, 0.0);
  m_strokeObjects.push_back(std::move(stroke));
  Publish();
  return handle;
}

// Placements are removed before their objects are destroyed, so the sequence never points at freed
// strokes.
void ChordPlayer::ClearStrokes() {
  m_strokes.ClearEvents();
  m_strokeObjects.clear();
  Publish();
}

// The rewind happens even without output. Stop returns before m_feeding turns false, so the
// following FreeRetired frees every retired list.
void ChordPlayer::Play(bool flag) {
  m_transport.Rewind(0.0);
  if (!m_output) return;
  if (flag) {
    m_feeding = true;
    m_output->Dac().Start();
  } else {
    m_output->Dac().Stop();  // returns once the feeder has left the graph
    m_feeding = false;
    FreeRetired();
  }
}

double ChordPlayer::GetPlayPos() const {
  // Rewind writes the restart position as the last reported one too, so
  // this is the restart position while the restart is pending.
  return m_transport.GetLastReportedPosition();
}

// Zero, negative, NaN and infinite tempos are ignored. Clearing m_switches makes the feeder's
// ApplySwitches disable, at the next block, any effect the list's new prototypes replaced.
void ChordPlayer::SetTempo(double bpm) {
  if (!(bpm > 0.0) || !std::isfinite(bpm)) return;
  m_tempo = bpm;
  m_prototypes = EffectsForTempo(bpm);
  ++m_tempoGeneration;
  m_switches.store(0);
  if (m_output) m_output->SetTimeFactor(bpm / 60.0);
  Publish();
}

// The id is a bit index, and this file passes only 1 to 3. The atomic or/and change one bit, so
// the feeder always reads a whole switch word.
void ChordPlayer::SetEffect(int32_t id, bool on) {
  const uint32_t bit = 1u << id;
  if (on) {
    m_switches.fetch_or(bit);
  } else {
    m_switches.fetch_and(~bit);
  }
}

// Ids outside 0..31 answer false instead of shifting out of range.
bool ChordPlayer::IsEffectOn(int32_t id) const {
  return id >= 0 && id < 32 && (m_switches.load() & (1u << id)) != 0;
}

// The render pulls the transport directly on this thread after the feeder is stopped, so every
// retired list can be freed first. bpm / 60 sets the blocks' beats per second independently of
// m_tempo.
uint32_t ChordPlayer::RenderToWave(const std::string& path, uint32_t frames, double bpm) {
  if (m_output) m_output->Dac().Stop();
  m_feeding = false;
  m_transport.Rewind(0.0);
  FreeRetired();
  return RenderGraphToWAV(m_transport, static_cast<int32_t>(kFrameRate), frames, path, bpm / 60.0,
                          1.0);
}

// ---- hand-over to the feeder ----

void ChordPlayer::Publish() {
  // Numbers start at 1, so no list ever equals the feeder's 0, which means none taken yet.
  auto list = std::make_unique<EventList>();
  list->number = ++m_published;
  list->sound = m_voiceSound;
  list->prototypes = m_prototypes;
  list->tempoGeneration = m_tempoGeneration;
  list->soundGeneration = m_soundGeneration;
  for (int g = 0; g < GetChildPosCnt(); ++g) {
    void* groupHandle = GetChildPos(g);
    // Only SoundObject children become groups. The stroke sequence gets the sound copy, and any
    // other group a null sound.
    auto* sequence = dynamic_cast<SoundObject*>(GetChild(groupHandle));
    if (sequence == nullptr) continue;
    EventGroup group;
    group.position = GetPosition(groupHandle);
    group.length = GetLength(groupHandle);
    group.sound = sequence == &m_strokes ? list->sound.get() : nullptr;
    group.events.reserve(static_cast<size_t>(sequence->GetChildPosCnt()));
    for (int i = 0; i < sequence->GetChildPosCnt(); ++i) {
      void* handle = sequence->GetChildPos(i);
      auto* stroke = dynamic_cast<SoundObject*>(sequence->GetChild(handle));
      if (stroke == nullptr) continue;
      SequenceEvent event;
      event.position = sequence->GetPosition(handle);
      event.length = sequence->GetLength(handle);
      event.offset = sequence->GetOffset(handle);
      event.rate = StrokePitch(*stroke);
      event.volume = ObjectParamFirst(*stroke) * kVolumeScale;
      group.events.push_back(event);
    }
    list->tree.groups.push_back(std::move(group));
  }
  // Freeing right after publishing keeps retired lists from piling up during a run of edits.
  m_lists.Publish(std::move(list));
  FreeRetired();
}

void ChordPlayer::FreeRetired() {
  // Without a running feeder the only reader is this thread's own pull
  // (RenderToWave, Graph()), which holds nothing between pulls.
  if (m_output && m_feeding) {
    m_lists.Reclaim();
  } else {
    m_lists.ReclaimAll();
  }
}

// Runs on the feeder at each block start. A null cell, or a list already taken, returns early. The
// first list or a new sound clears every voice. A new tempo replaces each effect slot with
// prototypes[id - 1] for ids 1 to 3 and keeps its enabled state from the switches last applied.
void ChordPlayer::TakeNewest(StreamBlock& block) {
  const EventList* list = m_lists.Acquire();
  if (list == nullptr || list->number == m_liveNumber) return;
  const bool first = m_liveNumber == 0;
  m_cursor.Attach(&list->tree);
  m_voices.SetPrototypes(list->prototypes);
  if (first || m_liveSoundGeneration != list->soundGeneration) m_voices.Clear();
  if (!first && m_liveTempoGeneration != list->tempoGeneration) {
    for (int32_t id = kSwell; id <= kVibrato; ++id) {
      m_voices.ReplaceEffect(id, list->prototypes[static_cast<size_t>(id - 1)]);
      m_voices.SetEffectEnabled(id, (m_appliedSwitches & (1u << id)) != 0);
    }
  }
  // A restart re-seeks the cursor anyway; otherwise only events that have
  // not started yet are still to come.
  if (!block.restart) m_cursor.SeekStartingAt(block.time);
  m_liveNumber = list->number;
  m_liveTempoGeneration = list->tempoGeneration;
  m_liveSoundGeneration = list->soundGeneration;
}

// The XOR picks out the bits changed since the last block. With applied 0b0110 and switches
// 0b0010, only the decay (bit 2) is turned off.
void ChordPlayer::ApplySwitches() {
  const uint32_t switches = m_switches.load(std::memory_order_relaxed);
  const uint32_t changed = switches ^ m_appliedSwitches;
  for (int32_t id = kSwell; id <= kVibrato; ++id)
    if ((changed & (1u << id)) != 0) m_voices.SetEffectEnabled(id, (switches & (1u << id)) != 0);
  m_appliedSwitches = switches;
}

// The list is taken before the switches, so a tempo change's cleared switches act on the newly
// installed effects. Both steps come before the sequencer, so it plays this block with them.
void ChordPlayer::FeedNode::Process(StreamBlock& block) {
  m_owner.TakeNewest(block);
  m_owner.ApplySwitches();
  m_owner.m_sequencer.Process(block);
}

}  // namespace vandrel
