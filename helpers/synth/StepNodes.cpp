/*
 * Implements the work each node does on the output's feeder. StepClock stamps every block with the
 * current step time and passes on a pending restart. LoopNode cuts a block at the loop end, then
 * either jumps back to the loop start or lets time run on, and it writes the end time back into
 * the clock. StepSequencer cuts a block at each step start to fire that step's note. RecorderNode
 * copies the pulled frames into the current take. A split processes the part before the cut, then
 * calls the same Process again on the rest with its time set to the cut. Takes reach the feeder
 * through an atomic cell and leave it through a bounded queue, and Process and AdoptIncoming
 * delete nothing.
 */
#include "synth/StepNodes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

namespace wendrak {

using vandrel::StreamBlock;

namespace {

// The filler of frames a node left before a split: a tiny value, not zero.
const float kLoopFiller = std::bit_cast<float>(0x0704EC3Du);

// Frames of `block` before time `e` (e at or after the block's time).
uint64_t FramesBefore(const StreamBlock& block, double e) {
  // A cut time the block has already reached gives 0, so the cut falls at the block's first frame
  // and the whole block counts as the rest.
  return static_cast<uint64_t>(std::max<int64_t>(0, block.FramesUntil(e)));
}

}  // namespace

void StepClock::Process(StreamBlock& block) {
  // Exchange reads and clears the caller's flag in one step, so a Restart called during this block
  // is seen on the next block rather than lost.
  if (m_restart.Exchange(false)) {
    block.restart = true;
    m_time = m_restartTime;
  }
  // Published through Shared so the caller's thread can read the step time of the block being
  // played.
  m_blockStart = m_time;
  block.SetTime(m_time);
  m_below.Process(block);
  // The restart applies to this block's pull only; the recorder above gets the block back without
  // it.
  block.restart = false;
}

// The downstream pointer is read once, so a change on the caller's thread takes effect between
// blocks. The first block a newly set downstream sees is marked as a restart. The flag is restored
// afterwards so the loop's own split logic keeps the block's original flag. With no downstream the
// block is emptied, and the caller fills what was left.
void LoopNode::PullDownstream(StreamBlock& block) {
  vandrel::StreamNode* down = m_loop.downstream;
  const bool wasRestart = block.restart;
  if (m_loop.firstBlock.Exchange(false)) block.restart = true;
  if (down != nullptr) {
    down->Process(block);
  } else {
    block.end = block.begin;
  }
  block.restart = wasRestart;
}

void LoopNode::Process(StreamBlock& block) {
  // The loop is armed only when time starts before the loop end; a start at or past the end lets
  // time run freely until the next restart.
  if (block.restart || m_firstBlock) {
    m_loop.active = block.time < m_loop.loopEnd;
    m_firstBlock = false;
  }
  const uint64_t frames = static_cast<uint64_t>(block.Frames());
  if (m_loop.active) {
    // Taking the larger of the two times means the cut can never lie before the block's own time.
    const double e = std::max(m_loop.loopEnd, block.time);
    const uint64_t n = FramesBefore(block, e);
    // The cut lies inside this block. Example: loopStart 0, loopEnd 16, block time 15.5: part runs
    // up to step 16, and rest restarts at step 0, where the recursive call re-arms the loop
    // because 0 < 16.
    if (n < frames) {
      StreamBlock part = block;
      part.end = block.begin + n;
      if (part.restart) m_loop.active = part.time < m_loop.loopEnd;
      PullDownstream(part);
      part.restart = false;
      // The part's time is moved past its n frames and handed to the clock, so the clock resumes
      // from the cut even if the rest is not played.
      part.Advance(static_cast<int64_t>(n));
      if (m_loop.clock != nullptr) m_loop.clock->SetTime(part.time);
      // Fills the frames between where downstream stopped and the cut.
      vandrel::FillFrames(part.end, block.begin + n, kLoopFiller);

      StreamBlock rest = block;
      rest.begin = block.begin + n;
      rest.restart = false;
      rest.SetTime(e);
      if (m_loop.looping) {
        rest.SetTime(m_loop.loopStart);
        rest.restart = true;
      }
      // Disarmed before recursing. The rest re-arms itself only through its restart flag, so
      // without looping time runs past the end with no further cut.
      m_loop.active = false;
      Process(rest);
      block.end = rest.end;
      return;
    }
  }
  if (block.restart) m_loop.active = block.time < m_loop.loopEnd;
  PullDownstream(block);
  // Advancing by the frame count taken on entry and giving the end time to the clock makes the
  // next block continue from here.
  block.Advance(static_cast<int64_t>(frames));
  if (m_loop.clock != nullptr) m_loop.clock->SetTime(block.time);
}

void StepSequencer::Process(StreamBlock& block) {
  if (m_restart) {
    block.restart = true;
    m_restart = false;
  }
  if (block.restart || m_firstBlock) {
    // Times before 0 start at step 0: the table has no entry below it.
    m_table.index = std::max(0, static_cast<int32_t>(std::trunc(std::max(block.time, -1.0))));
    m_firstBlock = false;
  }
  const int32_t index = m_table.index;
  // Past the last step no note fires until a restart, such as the loop's jump back, recomputes the
  // index.
  if (index < StepTable::kSteps) {
    const double e = std::max(static_cast<double>(index), block.time);
    const uint64_t n = FramesBefore(block, e);
    // Example: index 3, block from time 2.9 to 4.2: a cut at 3 fires step 3, the recursion cuts at
    // 4 and fires step 4, and index 5 then lies beyond the block, so the voices render the
    // remainder.
    if (n < static_cast<uint64_t>(block.Frames())) {
      StreamBlock part = block;
      part.end = block.begin + n;
      m_voices.Process(part);
      vandrel::FillFrames(part.end, block.begin + n, vandrel::kSilenceValue);
      StreamBlock rest = block;
      rest.begin = block.begin + n;
      rest.restart = false;
      rest.SetTime(e);
      const StepTable::Entry& entry = m_table.entries[index];
      m_voices.NoteOn(entry.pitch, entry.length);
      m_table.index = index + 1;
      Process(rest);
      block.end = rest.end;
      return;
    }
  }
  m_voices.Process(block);
}

// Room for interleaved left and right values. A failed allocation throws bad_alloc, which Start
// catches.
Take::Take(int32_t limitFrames, uint32_t takeId)
    : values(new int16_t[2 * static_cast<size_t>(limitFrames) + 2]),
      limit(limitFrames),
      id(takeId) {}

RecorderNode::RecorderNode(vandrel::StreamNode& input) : m_input(input) {}

RecorderNode::~RecorderNode() { FreeTakes(); }

// Runs on the caller's thread and frees every take the feeder queued back.
void RecorderNode::CollectRetired() {
  while (auto take = m_retired.TryPop()) delete *take;
}

// The allocation comes first, so on failure nothing has changed. The id skips 0 on wrap because 0
// means nothing is armed. The armed id is stored last; until the feeder adopts the take, the id
// matches no current take, so nothing is written into the old one.
bool RecorderNode::Start() {
  CollectRetired();
  Take* take = nullptr;
  try {
    take = new Take(m_limit, m_nextId);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_nextId = m_nextId == 0xFFFFFFFFu ? 1 : m_nextId + 1;
  // A take the feeder never picked up is the caller's to free.
  delete m_incoming.Exchange(take);
  m_latest = take;
  m_restart = true;
  m_armed.store(take->id, std::memory_order_release);
  return true;
}

// Clearing the armed id stops the writes from the next block on.
void RecorderNode::End() {
  m_armed.store(0, std::memory_order_release);
  m_restart = true;
}

// Deletes pointers the feeder owns, so it may run only once the feeder has stopped.
void RecorderNode::FreeTakes() {
  CollectRetired();
  delete m_incoming.Exchange(nullptr);
  delete m_current;
  delete m_leaving;
  m_current = m_leaving = nullptr;
  m_latest = nullptr;
}

// The take waiting to leave is retried first. While it still finds no room, the incoming take is
// not adopted, so at most one take waits outside the queue.
void RecorderNode::AdoptIncoming() {
  if (m_leaving != nullptr && m_retired.TryPush(m_leaving)) m_leaving = nullptr;
  if (m_leaving != nullptr) return;  // no room to let the old take go yet
  if (Take* take = m_incoming.Exchange(nullptr)) {
    m_leaving = m_current;
    m_current = take;
    if (m_leaving != nullptr && m_retired.TryPush(m_leaving)) m_leaving = nullptr;
  }
}

// The input is pulled before recording, so the take receives exactly the frames the player gets.
void RecorderNode::Process(StreamBlock& block) {
  if (m_restart.Exchange(false)) block.restart = true;
  AdoptIncoming();
  m_input.Process(block);
  Take* take = m_current;
  const uint32_t armed = m_armed.load(std::memory_order_acquire);
  if (take == nullptr || armed == 0 || armed != take->id) return;
  const int32_t recorded = take->recorded.load(std::memory_order_relaxed);
  int64_t frames = block.Frames();
  // Example: limit 10000, recorded 9000, block 2048: 1000 frames are copied and the id is cleared.
  // The compare-exchange leaves alone an id that a newer Start stored meanwhile.
  if (recorded + frames > take->limit) {
    uint32_t expected = armed;
    m_armed.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
    frames = take->limit - recorded;
  }
  vandrel::FramesToSamples(block.begin, static_cast<size_t>(frames),
                           take->values.get() + 2 * static_cast<size_t>(recorded));
  // The release store lets the caller, once it reads the new count, read every value before it as
  // final.
  take->recorded.store(recorded + static_cast<int32_t>(frames), std::memory_order_release);
}

}  // namespace wendrak
