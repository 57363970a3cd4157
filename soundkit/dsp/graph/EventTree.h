// An immutable two-level list of events for the sequencer: groups (the
// placements of a sequenced object), each holding its events (the
// placements inside it) and the sound they play. The owner's thread builds a
// tree and hands it to a pulling thread whole; nothing in it changes while
// it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/graph/Sequencer.h"

namespace vandrel {

// The frames an event plays: 16-bit, left then right for two channels.
struct VoiceSound {
  std::vector<int16_t> samples;
  int32_t frameCount = 0;
  double rate = 44100.0;
  int32_t channels = 1;
};

struct SequenceEvent {
  double position = 0.0;  // beats, relative to its group
  double length = 0.0;
  double offset = 0.0;
  double volume = 1.0;
  double rate = 1.0;
  double slideExponent = 0.0;
};

struct EventGroup {
  double position = 0.0;  // beats
  double length = 0.0;
  std::vector<SequenceEvent> events;  // ordered by position
  const VoiceSound* sound = nullptr;  // null: the events play nothing
};

// Told of groups the cursor has left far behind, so their samples may be
// let go. Runs on the pulling thread: it must neither block nor allocate.
class EventGroupReleaser {
 public:
  virtual void ReleaseGroup(size_t index) = 0;

 protected:
  ~EventGroupReleaser() = default;
};

struct EventTree {
  std::vector<EventGroup> groups;  // ordered by position
};

// Visits the events of a tree in start order. A later group cuts off the
// events of the one before it that would start at or after it.
class EventTreeCursor final : public EventCursor, private IVoiceSource {
 public:
  void Attach(const EventTree* tree, EventGroupReleaser* releaser = nullptr);

  void Next() override;
  double CurrentStart() override;
  IVoiceSource& CurrentSource() override { return *this; }
  // Onto the first group that has not ended at `beats` and in it the first
  // event that has not ended (binary searches).
  void Seek(double beats) override;
  bool AtEnd() override;
  // Onto the first event that starts at or after `beats`: events that have
  // started already are skipped (a tree replaced while playing).
  void SeekStartingAt(double beats);

  size_t GroupIndex() const { return m_group; }
  size_t EventIndex() const { return m_event; }

 private:
  // IVoiceSource of the current event.
  double SampleRate() override;
  int32_t Channels() override;
  double Length() override { return Event().length; }
  double Offset() override { return Event().offset; }
  const int16_t* Data() override;
  int32_t FrameCount() override;
  double Volume() override { return Event().volume; }
  double Rate() override { return Event().rate; }
  double SlideExponent() override { return Event().slideExponent; }

  const SequenceEvent& Event() const { return m_tree->groups[m_group].events[m_event]; }
  // Onto the next group that has events, from its first one.
  void EnterGroup(size_t group);
  void ReleaseBehind();

  const EventTree* m_tree = nullptr;
  EventGroupReleaser* m_releaser = nullptr;
  size_t m_group = 0;
  size_t m_event = 0;
};

}  // namespace vandrel
