// The sequencer node: walks the events (notes) of a sequence and starts a
// sample voice at each event's start, at its own frame of the block, and
// mixes the running voices. The voices come from a pool sized beforehand on
// the owner's thread; pulls never allocate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/graph/StreamGraph.h"
#include "dsp/voices/SampleVoice.h"

namespace vandrel {

// Walks events in start order.
class EventCursor {
 public:
  virtual void Next() = 0;
  // The absolute start (beats) of the current event and its source.
  virtual double CurrentStart() = 0;
  virtual IVoiceSource& CurrentSource() = 0;
  // Onto the first event that has not ended at `beats`.
  virtual void Seek(double beats) = 0;
  virtual bool AtEnd() = 0;

 protected:
  ~EventCursor() = default;
};

// The running voices, in start order, taken from a fixed pool.
class VoiceList {
 public:
  // Sizes the pool and the scratch; call before pulls begin (it allocates).
  explicit VoiceList(size_t voices = 64, size_t frames = 8192);

  // Every running voice enters its release when a new one starts.
  void SetCutOff(bool on) { m_cutOff = on; }
  // The effects each new voice gets copies of, in order. Not owned: the
  // owner keeps them alive and unchanged while pulls may read them.
  void SetPrototypes(std::span<const EffectSlot> prototypes) { m_prototypes = prototypes; }
  std::span<const EffectSlot> Prototypes() const { return m_prototypes; }

  void Render(StreamBlock& block);
  // Starts a voice for the event starting at eventStart (beats); when every
  // pooled voice is running, the oldest one is taken.
  void StartVoice(double eventStart, IVoiceSource& source, const StreamBlock& block);
  void Clear();

  // Switches the effects with that id in the running voices and in every
  // voice started later.
  void SetEffectEnabled(int32_t id, bool on);
  // Gives every running voice a copy of `effect` in place of its effects
  // with that id.
  void ReplaceEffect(int32_t id, const EffectSlot& effect);

  size_t Count() const { return m_running.size(); }
  size_t PoolSize() const { return m_pool.size(); }
  SampleVoice& Voice(size_t index) { return m_pool[m_running[index]]; }

 private:
  void Remove(size_t index);

  bool m_cutOff = false;
  std::vector<SampleVoice> m_pool;
  std::vector<uint32_t> m_running;  // pool indexes, in start order; capacity = pool size
  std::vector<uint32_t> m_free;
  StereoFrameBuffer m_scratch;
  std::span<const EffectSlot> m_prototypes;
  struct Switch {
    int32_t id;
    bool on;
  };
  std::array<Switch, 8> m_switches{};  // applied to the clones of new voices
  size_t m_switchCount = 0;
};

class SequencerNode : public StreamNode {
 public:
  void SetCursor(EventCursor* cursor) { m_cursor = cursor; }
  void SetVoices(VoiceList* voices) { m_voices = voices; }
  void RequestRestart() { m_restartPending = true; }
  void Process(StreamBlock& block) override;

 private:
  EventCursor* m_cursor = nullptr;
  VoiceList* m_voices = nullptr;
  bool m_restartPending = true;
};

}  // namespace vandrel
