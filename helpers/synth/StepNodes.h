// The nodes that turn a VoicePair into a looping bar of 16 steps and record
// it. Time runs in steps (one step is a sixteenth note); a block is split
// only at the loop end and at step starts, each rest processed again by the
// node that split it. Everything here runs on the feeder of the graph's
// output; the caller's thread writes the Shared fields and hands over takes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/graph/StreamGraph.h"
#include "synth/Shared.h"
#include "synth/SynthVoice.h"
#include "zvac/handoff/AtomicCell.h"
#include "zvac/handoff/SpscQueue.h"

namespace wendrak {

class StepClock;

// The loop range shared by the clock and the loop node.
struct LoopRecord {
  StepClock* clock = nullptr;
  Shared<vandrel::StreamNode*> downstream{nullptr};
  Shared<bool> firstBlock{true};
  double loopStart = 0.0;
  double loopEnd = 16.0;
  bool active = false;
  bool looping = true;
};

// Jumps from the loop end back to the loop start.
class LoopNode final : public vandrel::StreamNode {
 public:
  explicit LoopNode(LoopRecord& loop) : m_loop(loop) {}
  void Process(vandrel::StreamBlock& block) override;

 private:
  void PullDownstream(vandrel::StreamBlock& block);

  LoopRecord& m_loop;
  bool m_firstBlock = true;
};

// Keeps the position in steps; a restart sends the restart time down with a
// discontinuity.
class StepClock final : public vandrel::StreamNode {
 public:
  explicit StepClock(vandrel::StreamNode& below) : m_below(below) {}
  void Process(vandrel::StreamBlock& block) override;
  void Restart(double at) {
    m_restartTime = at;
    m_restart = true;
  }
  double BlockStartTime() const { return m_blockStart; }
  void SetTime(double t) { m_time = t; }

 private:
  vandrel::StreamNode& m_below;
  double m_time = 0.0;
  Shared<double> m_blockStart{0.0};
  Shared<double> m_restartTime{0.0};
  Shared<bool> m_restart{true};
};

struct StepTable {
  static constexpr int kSteps = 16;
  struct Entry {
    Shared<int32_t> pitch{0};
    Shared<int32_t> length{2000};
  };
  Entry entries[kSteps];
  int32_t index = 0;  // the next step to start, feeder only
};

// Starts the note of step k at the first frame at or after time k.
class StepSequencer final : public vandrel::StreamNode {
 public:
  StepSequencer(StepTable& table, VoicePair& voices) : m_table(table), m_voices(voices) {}
  void Process(vandrel::StreamBlock& block) override;

 private:
  StepTable& m_table;
  VoicePair& m_voices;
  bool m_firstBlock = true;
  bool m_restart = false;
};

// One recording: room for its whole length, made on the caller's thread.
struct Take {
  explicit Take(int32_t limitFrames, uint32_t id);
  std::unique_ptr<int16_t[]> values;  // left and right interleaved
  const int32_t limit;
  const uint32_t id;
  std::atomic<int32_t> recorded{0};  // frames; the values before it are final
};

// Copies what the player pulls into the current take as 16-bit stereo until
// the take is full or the recording is ended.
class RecorderNode final : public vandrel::StreamNode {
 public:
  explicit RecorderNode(vandrel::StreamNode& input);
  ~RecorderNode() override;
  void Process(vandrel::StreamBlock& block) override;

  // Caller's thread. Frames of the next take, kept within what a WAV file's
  // 32-bit sizes can hold.
  static constexpr int32_t kMaxFrames = (0xFFFFFFFFu - 36u) / 4u;
  void SetLimit(int32_t frames) {
    m_limit = frames < 0 ? 0 : frames > kMaxFrames ? kMaxFrames : frames;
  }
  int32_t Limit() const { return m_limit; }
  // Makes a new take and hands it to the feeder; takes the feeder let go of
  // are freed here. False (nothing changed) when memory runs out.
  bool Start();
  void End();
  bool Recording() const { return m_armed.load(std::memory_order_acquire) != 0; }
  // The take last started (null before the first); only the caller reads it.
  const Take* Latest() const { return m_latest; }
  // Caller's thread, once the feeder is gone: frees every take.
  void FreeTakes();

 private:
  void AdoptIncoming();
  void CollectRetired();

  vandrel::StreamNode& m_input;
  Shared<int32_t> m_limit{0};
  Shared<bool> m_restart{true};
  std::atomic<uint32_t> m_armed{0};  // id of the take being recorded, 0: none
  zvac::AtomicCell<Take*> m_incoming{nullptr};
  zvac::SpscQueue<Take*> m_retired{8};
  uint32_t m_nextId = 1;      // caller
  Take* m_latest = nullptr;   // caller
  Take* m_current = nullptr;  // feeder
  Take* m_leaving = nullptr;  // feeder: waiting for room in m_retired
};

}  // namespace wendrak
