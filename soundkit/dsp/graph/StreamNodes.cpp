/*
 * Implements the general nodes that sit between sources and the DAC. Owner-side setters store
 * atomics, and the next Process on the feeder's thread reads them. TransportNode sets each block's
 * time, and its LoopNode pulls the upstream in pieces, advancing m_position and jumping at the
 * loop end. MixerNode sums inputs through a scratch buffer. OutputNode pulls in buffer-sized
 * pieces and converts them to 16-bit samples. Restart marks travel down with the block, and each
 * node consumes its own pending flag when it is pulled.
 */
#include "dsp/graph/StreamNodes.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

// ---- gain ----

void GainNode::Connect(StreamNode* upstream) {
  m_upstream = upstream;
  m_restartPending.store(true);
}

void GainNode::SetGain(double gain) {
  // A restart is asked for only on the change away from 0, since the upstream got no frames while
  // muted.
  if (m_gain.load(std::memory_order_relaxed) == 0.0f && gain != 0.0) m_restartPending.store(true);
  m_gain.store(static_cast<float>(gain), std::memory_order_relaxed);
}

void GainNode::Process(StreamBlock& block) {
  const float gain = m_gain.load(std::memory_order_relaxed);
  if (gain == 0.0f) {
    block.end = block.begin;
    // While muted, the upstream is called with a zero-length block and the caller receives no
    // frames.
    if (m_upstream != nullptr) m_upstream->Process(block);
    return;
  }
  // The pending flag is consumed only by an audible pull.
  if (m_restartPending.exchange(false)) block.restart = true;
  if (m_upstream == nullptr) {
    block.end = block.begin;
    return;
  }
  m_upstream->Process(block);
  ScaleFrames(block.begin, block.end, gain);
}

// ---- limiter ----

namespace {
inline float Limit(float x, float& g) {
  const float a = std::fabs(x);
  // With x = 2 and g = 1, g drops to 0.5 and the output is exactly 1.
  if (a * g > 1.0f) {
    g = 1.0f / a;
  } else {
    // 1 - g shrinks by a factor of 0.99999 each frame, so g returns to 1 and then stays there.
    g = g * 0.99999f + 0.00001f;
  }
  return x * g;
}
}  // namespace

void LimiterNode::Process(StreamBlock& block) {
  // Read before pulling, because Pull can clear the block's restart flag.
  const bool restart = block.restart;
  m_input.Pull(block);
  if (restart) m_gainLeft = m_gainRight = 1.0f;
  for (StereoFrame* f = block.begin; f < block.end; ++f) {
    f->left = Limit(f->left, m_gainLeft);
    f->right = Limit(f->right, m_gainRight);
  }
}

// ---- transport and loop stage ----

TransportNode::TransportNode() : m_loop(*this) {}

void TransportNode::ConnectUpstream(StreamNode* upstream) { m_upstream.Connect(upstream); }

void TransportNode::Rewind(double beats) {
  m_lastReported.store(beats);
  m_restartPosition.store(beats);
  m_loopRestartPending.store(true);
  m_restartPending.store(true);
}

void TransportNode::Process(StreamBlock& block) {
  if (m_restartPending.exchange(false)) {
    block.restart = true;
    // A pending restart moves the position to the restart position before anything is reported.
    m_position.store(m_restartPosition.load());
  }
  const double position = m_position.load();
  m_lastReported.store(position);
  if (m_positionListener != nullptr) m_positionListener->PositionChanged(position);
  block.SetTime(position);
  try {
    m_loop.Process(block);
  } catch (...) {
    block.restart = false;  // not reported: the sound thread may not; the block is silence
  }
  // The end listener receives the position after the loop stage has advanced it.
  if (m_endListener != nullptr) m_endListener->PositionChanged(m_position.load());
  // Cleared so the caller's block does not keep the restart mark.
  block.restart = false;
}

void TransportNode::LoopNode::UpdateBeforeLoopEnd(const StreamBlock& part, double loopEnd) {
  // Recomputed only on a loop restart request or a restarted part, so a part pulled after a jump
  // keeps the flag set at the jump.
  if (m_t.m_loopRestartPending.exchange(false) || part.restart)
    m_t.m_beforeLoopEnd = part.time < loopEnd;
}

void TransportNode::LoopNode::PullWhole(StreamBlock& part, int64_t frames, double loopEnd) {
  UpdateBeforeLoopEnd(part, loopEnd);
  m_t.m_upstream.Pull(part);
  // Time advances by the requested frames even when the upstream produced fewer.
  part.Advance(frames);
  m_t.m_position.store(part.time);
}

// The block is worked through piece by piece: a piece that reaches the loop
// end is cut there and the rest continues at the loop end, or at the loop
// start with a restart mark when looping. A loop shorter than one frame (or
// with its start at or after its end) does not jump, so every jump makes
// progress.
void TransportNode::LoopNode::Process(StreamBlock& block) {
  const double loopStart = m_t.m_loopStart.load();
  const double loopEnd = m_t.m_loopEnd.load();
  // LoopNode's own flag starts true, so the first block also sets whether play lies before the
  // loop end.
  if (block.restart || restartPending) {
    m_t.m_beforeLoopEnd = block.time < loopEnd;
    restartPending = false;
  }
  StreamBlock rest = block;
  for (;;) {
    const int64_t frames = rest.Frames();
    if (m_t.m_beforeLoopEnd) {
      const double cut = std::max(loopEnd, rest.time);
      // For example, with the loop end at 8, a time of 7.9, 44100 Hz and 2 beats per second, n =
      // 2205. A time already past the loop end gives cut = now and n = 0.
      const int64_t n = std::max<int64_t>(0, rest.FramesUntil(cut));
      if (n < frames) {
        StreamBlock part = rest;
        part.end = part.begin + n;
        PullWhole(part, n, loopEnd);
        // Frames the upstream did not produce before the cut are silenced so the remainder stays
        // aligned.
        FillFrames(part.end, rest.begin + n, kSilenceValue);

        rest.begin += n;
        rest.restart = false;
        rest.SetTime(cut);
        if (m_t.m_loopEnabled.load()) {
          StreamBlock probe = rest;
          probe.SetTime(loopStart);
          // The loop length in frames is measured from the loop start.
          if (probe.FramesUntil(loopEnd) >= 1) {
            rest.SetTime(loopStart);
            rest.restart = true;
          }
        }
        m_t.m_beforeLoopEnd = false;
        // After a jump, the flag is recomputed from the loop start. Without a jump, the remainder
        // is pulled whole.
        if (rest.restart) m_t.m_beforeLoopEnd = rest.time < loopEnd;
        continue;
      }
    }
    PullWhole(rest, frames, loopEnd);
    break;
  }
  block.end = rest.end;
}

// ---- mixer ----

MixerNode::MixerNode(size_t frames) { m_scratch.Resize(frames); }

void MixerNode::AddInput(StreamNode* node) {
  StreamInput input;
  input.Connect(node);
  m_inputs.push_back(input);
}

void MixerNode::Reserve(size_t frames) {
  if (frames > m_scratch.Capacity()) m_scratch.Resize(frames);
}

void MixerNode::Process(StreamBlock& block) {
  const int64_t frames = block.Frames();
  // Resize allocates only when the block exceeds the reserved capacity.
  m_scratch.Resize(static_cast<size_t>(frames));
  bool produced = false;
  for (StreamInput& input : m_inputs) {
    StreamBlock part = block;
    part.begin = m_scratch.Data();
    part.end = part.begin + frames;
    input.Pull(part);
    const int64_t got = part.Frames();
    if (got > 0) {
      // The first input that produces frames sets the block to the silence value before any sums.
      if (!produced) FillFrames(block.begin, block.end, kSilenceValue);
      produced = true;
      AddFrames(block.begin, part.begin, static_cast<size_t>(got));
    }
  }
  if (!produced) block.end = block.begin;
}

// ---- output ----

OutputNode::OutputNode() {
  m_buffer.Resize(kHalfBufferFrames);
  m_dac.SetSampleRate(44100);
  m_dac.SetBufferSize(kHalfBufferFrames);
  m_dac.SetChannels(2);
  m_dac.SetRenderCallback(this);
}

OutputNode::~OutputNode() { m_dac.Release(); }

int OutputNode::PrepareRender(int maxFrames) {
  // A larger maximum from the DAC grows the buffer here.
  if (maxFrames > 0 && static_cast<size_t>(maxFrames) > m_buffer.Capacity())
    m_buffer.Resize(maxFrames);
  return 0;
}

// Renders in pieces of the prepared buffer, so the feeder never allocates.
int OutputNode::Render(int16_t* out, int frames) {
  if (m_input.node == nullptr) return 0;
  const int channels = m_dac.GetChannels();
  if ((channels != 1 && channels != 2) || m_buffer.Capacity() == 0) return 0;
  const double timeFactor = m_timeFactor.load();
  // A changed time factor is taken up once per call. Seconds are kept and beats derived again.
  if (timeFactor != m_block.timeFactor) m_block.SetTimeFactor(timeFactor);
  m_block.sampleRate = m_sampleRate;
  int done = 0;
  while (done < frames) {
    const int piece = static_cast<int>(std::min<size_t>(frames - done, m_buffer.Capacity()));
    StereoFrame* frameData = m_buffer.Data();
    m_block.begin = frameData;
    m_block.end = frameData + piece;
    try {
      m_input.Pull(m_block);
    } catch (...) {
      // not reported: the sound thread may not; the piece is silence
      m_block.end = m_block.begin;
      m_block.restart = false;
    }
    // Frames the graph did not produce become true zero.
    FillFrames(m_block.end, frameData + piece, 0.0f);
    int16_t* o = out + static_cast<size_t>(done) * channels;
    if (channels == 2) {
      FramesToSamples(frameData, piece, o);
    } else {
      for (int i = 0; i < piece; ++i)
        o[i] = FloatToSample(0.5f * (frameData[i].left + frameData[i].right));
    }
    done += piece;
  }
  // Once rendering starts, the full request is reported even when pieces were silence.
  return frames;
}

}  // namespace vandrel
