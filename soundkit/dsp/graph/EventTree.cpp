/*
 * EventTreeCursor walks a read-only EventTree for the sequencer and is also the voice source of
 * the event it stands on. Attach and EnterGroup land it on the first event of the first group that
 * has events. Seek uses a binary search to land. Next steps one event and changes group when the
 * current group runs out or the next group starts first. Each group change lets ReleaseBehind pass
 * groups left far behind to the releaser. The voice-source accessors index the current group and
 * event without checking AtEnd.
 */
#include "dsp/graph/EventTree.h"

#include <algorithm>

namespace vandrel {

namespace {

// The first element whose end (position + length) is at or after t.
template <class Items>
size_t FirstNotEnded(const Items& items, double t) {
  // partition_point needs the ended items to form a prefix. With ends 2, 5 and 9 and t = 5, the
  // result is 1, because an item ending exactly at t still counts as not ended.
  const auto at = std::partition_point(items.begin(), items.end(), [t](const auto& item) {
    return item.position + item.length < t;
  });
  return static_cast<size_t>(at - items.begin());
}

}  // namespace

void EventTreeCursor::Attach(const EventTree* tree, EventGroupReleaser* releaser) {
  m_tree = tree;
  m_releaser = releaser;
  m_group = 0;
  m_event = 0;
  if (m_tree != nullptr) EnterGroup(0);
}

bool EventTreeCursor::AtEnd() { return m_tree == nullptr || m_group >= m_tree->groups.size(); }

double EventTreeCursor::CurrentStart() {
  if (AtEnd()) return 0.0;
  return m_tree->groups[m_group].position + Event().position;
}

void EventTreeCursor::EnterGroup(size_t group) {
  m_group = group;
  m_event = 0;
  while (m_group < m_tree->groups.size() && m_tree->groups[m_group].events.empty()) ++m_group;
}

void EventTreeCursor::Seek(double beats) {
  if (m_tree == nullptr) return;
  const auto& groups = m_tree->groups;
  m_group = FirstNotEnded(groups, beats);
  while (m_group < groups.size()) {
    const EventGroup& g = groups[m_group];
    // Event positions are relative to their group, hence the shift. A group that has not ended may
    // still hold only ended events, and then the search goes on to the next group.
    m_event = FirstNotEnded(g.events, beats - g.position);
    if (m_event < g.events.size()) return;
    ++m_group;
  }
  // Nothing is left: m_group now equals the group count, which AtEnd reports.
  m_event = 0;
}

void EventTreeCursor::SeekStartingAt(double beats) {
  Seek(beats);
  while (!AtEnd() && CurrentStart() < beats) Next();
}

void EventTreeCursor::Next() {
  if (AtEnd()) return;
  const auto& groups = m_tree->groups;
  ++m_event;
  const bool exhausted = m_event >= groups[m_group].events.size();
  const size_t next = m_group + 1;
  // CurrentStart already reads the event just stepped to. Take groups at 0 (events at 0, 2 and 4)
  // and at 3. After the event at 2, the next start 4 is not before 3, so the cursor enters the
  // group at 3 and never visits the event at 4.
  if (!exhausted && (next >= groups.size() || groups[next].position > CurrentStart())) return;
  EnterGroup(next);
  ReleaseBehind();
}

// The three groups just behind may still sound; of the five before them,
// those that ended more than a beat before the current group are let go.
// The first group is never looked at.
void EventTreeCursor::ReleaseBehind() {
  if (m_releaser == nullptr || AtEnd()) return;
  const auto& groups = m_tree->groups;
  const double position = groups[m_group].position;
  size_t j = m_group;
  // With m_group = 10, j stops at 7 and groups 6 down to 2 are checked. With m_group = 4, j
  // reaches 1 and the next step hits 0, so nothing is released.
  for (int s = 0; s < 3 && j > 0; ++s) --j;
  for (int s = 0; s < 5 && j > 0; ++s) {
    --j;
    if (j == 0) break;
    if (groups[j].position + groups[j].length < position - 1.0) m_releaser->ReleaseGroup(j);
  }
}

double EventTreeCursor::SampleRate() {
  // An event without a sound reports rate 0, one channel, no data and zero frames.
  const VoiceSound* s = m_tree->groups[m_group].sound;
  return s != nullptr ? s->rate : 0.0;
}

int32_t EventTreeCursor::Channels() {
  const VoiceSound* s = m_tree->groups[m_group].sound;
  return s != nullptr ? s->channels : 1;
}

const int16_t* EventTreeCursor::Data() {
  const VoiceSound* s = m_tree->groups[m_group].sound;
  return s != nullptr && !s->samples.empty() ? s->samples.data() : nullptr;
}

int32_t EventTreeCursor::FrameCount() {
  const VoiceSound* s = m_tree->groups[m_group].sound;
  return s != nullptr ? s->frameCount : 0;
}

}  // namespace vandrel
