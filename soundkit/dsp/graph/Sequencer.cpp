/*
 * VoiceList mixes sample voices taken from a fixed pool, and SequencerNode drives it from an
 * EventCursor, splitting each block at every event start. m_running and m_free are reserved to the
 * pool size and only trade pool indexes, so pulls do not grow them. Remove erases in place and
 * StartVoice appends, so m_running stays in start order and its entry 0 is the oldest voice. Each
 * new voice gets the prototype effects and the recorded effect switches.
 */
#include "dsp/graph/Sequencer.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {

// Frames from the block's start to beats (at or after it). Block times are
// sums of block lengths in floating point, so a start a hair short of a
// whole frame counts on that frame rather than one frame early.
int64_t FramesTo(const StreamBlock& block, double beats) {
  // Take a block at 4.0 beats, 44100 Hz and 2 beats per second, with an event at 4.5: 0.5 * 44100
  // / 2 = 11025 frames.
  const double frames = (beats - block.time) * block.sampleRate / block.timeFactor;
  // Negative distances and NaN both fail this test and give frame 0.
  if (!(frames > 0.0)) return 0;
  if (frames >= 2147483647.0) return 2147483647;
  // A sum such as 2204.9999999 lands on frame 2205 instead of 2204.
  return static_cast<int64_t>(std::floor(frames + 1e-6));
}

}  // namespace

// ---- voice list ----

VoiceList::VoiceList(size_t voices, size_t frames) {
  voices = std::max<size_t>(voices, 1);
  m_pool.resize(voices);
  m_running.reserve(voices);
  m_free.reserve(voices);
  // The indexes are pushed in descending order, so the first voice taken from the back is pool
  // slot 0.
  for (size_t i = voices; i-- > 0;) m_free.push_back(static_cast<uint32_t>(i));
  m_scratch.Resize(std::max<size_t>(frames, 1));
}

void VoiceList::Remove(size_t index) {
  m_free.push_back(m_running[index]);
  m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(index));
}

void VoiceList::Clear() {
  m_free.insert(m_free.end(), m_running.begin(), m_running.end());
  m_running.clear();
}

void VoiceList::Render(StreamBlock& block) {
  // A restart returns every running voice to the free list before rendering.
  if (block.restart) Clear();
  if (m_running.empty()) {
    block.end = block.begin;
    return;
  }
  if (m_running.size() == 1) {
    // A lone voice renders straight into the block, with no scratch copy.
    Voice(0).Render(block);
    return;
  }
  // The block is set to the tiny silence value, not zero, before voices are added.
  FillFrames(block.begin, block.end, kSilenceValue);
  // In pieces of the scratch, which never grows here.
  const size_t capacity = m_scratch.Capacity();
  StereoFrame* scratch = m_scratch.Data();
  for (StereoFrame* at = block.begin; at < block.end;) {
    const size_t frames = std::min<size_t>(static_cast<size_t>(block.end - at), capacity);
    for (size_t i = 0; i < m_running.size();) {
      StreamBlock part = block;
      part.begin = scratch;
      part.end = scratch + frames;
      Voice(i).Render(part);
      const size_t got = static_cast<size_t>(part.Frames());
      AddFrames(at, scratch, got);
      // A voice that returned fewer frames than asked has finished. It is removed, and i stays the
      // same because erase shifts the next voice into its place.
      if (got < frames) {
        Remove(i);
      } else {
        ++i;
      }
    }
    at += frames;
    if (m_running.empty()) break;
  }
}

void VoiceList::StartVoice(double eventStart, IVoiceSource& source, const StreamBlock& block) {
  if (m_cutOff) {
    for (size_t i = 0; i < m_running.size(); ++i) Voice(i).EnterRelease();
  }
  if (m_free.empty()) Remove(0);  // the oldest voice makes room
  const uint32_t index = m_free.back();
  m_free.pop_back();
  m_running.push_back(index);
  SampleVoice& voice = m_pool[index];
  voice.Reset();
  for (const EffectSlot& effect : m_prototypes) voice.AddEffect(effect);
  for (size_t i = 0; i < m_switchCount; ++i)
    voice.SetEffectEnabled(m_switches[i].id, m_switches[i].on);
  // The offset is how far the block already lies past the event start, for example 0.5 beats when
  // Seek landed half a beat into the event.
  voice.Start(source, block.time - eventStart, block);
}

void VoiceList::SetEffectEnabled(int32_t id, bool on) {
  size_t i = 0;
  while (i < m_switchCount && m_switches[i].id != id) ++i;
  if (i < m_switches.size()) {
    m_switches[i] = {id, on};
    m_switchCount = std::max(m_switchCount, i + 1);
  }
  for (size_t i = 0; i < m_running.size(); ++i) Voice(i).SetEffectEnabled(id, on);
}

void VoiceList::ReplaceEffect(int32_t id, const EffectSlot& effect) {
  for (size_t i = 0; i < m_running.size(); ++i) Voice(i).ReplaceEffect(id, effect);
}

// ---- sequencer ----

void SequencerNode::Process(StreamBlock& block) {
  if (m_voices == nullptr) {
    block.end = block.begin;
    return;
  }
  if (m_cursor != nullptr && (block.restart || m_restartPending)) m_cursor->Seek(block.time);
  m_restartPending = false;
  StreamBlock rest = block;
  // Each event that starts inside the block starts its voice at its own frame.
  while (m_cursor != nullptr && !m_cursor->AtEnd()) {
    const double start = m_cursor->CurrentStart();
    // Events that began before the block, as after a Seek, start at frame 0.
    const double t = std::max(start, rest.time);
    const int64_t n = FramesTo(rest, t);
    // An event starting at or after the block end waits for a later block.
    if (n >= rest.Frames()) break;
    StreamBlock head = rest;
    head.end = head.begin + n;
    m_voices->Render(head);
    // Voices may produce fewer than n frames. The gap is silenced so the new voice starts at its
    // own frame.
    FillFrames(head.end, rest.begin + n, kSilenceValue);
    rest.begin += n;
    // Only the first piece carries the restart. Otherwise Render would clear the voices that were
    // just started.
    rest.restart = false;
    rest.SetTime(t);
    m_voices->StartVoice(start, m_cursor->CurrentSource(), rest);
    m_cursor->Next();
  }
  m_voices->Render(rest);
  block.end = rest.end;
}

}  // namespace vandrel
