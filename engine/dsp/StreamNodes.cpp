/*
 * Implements the general stream-graph nodes, which work by pulling. A node's Process fills
 * block.begin..end, usually by pulling its upstream into the same block, and shortens end when
 * fewer frames exist. A block's restart mark tells upstream nodes that playback jumps or resumes,
 * and they reset state on it. OutputNode::Render starts each pull from the DAC callback; the
 * transport stamps the block's time and its loop stage cuts the block at the loop end, pulling
 * once per piece. Owner requests arrive as atomic flags consumed by the next Process.
 */
#include "dsp/StreamNodes.h"

#include <algorithm>
#include <cmath>

// ---- gain ----

void GainNode::Connect(StreamNode* upstream) {
  upstream_ = upstream;
  // A new upstream starts from a restart mark at the next pull.
  restartPending_.store(true);
}

void GainNode::SetGain(double gain) {
  // Only a change away from 0 matters: pulls made at gain 0 passed the upstream empty blocks.
  if (gain_.load(std::memory_order_relaxed) == 0.0f && gain != 0.0) restartPending_.store(true);
  gain_.store(static_cast<float>(gain), std::memory_order_relaxed);
}

void GainNode::Process(StreamBlock& block) {
  const float gain = gain_.load(std::memory_order_relaxed);
  // At gain 0 the block is emptied, the upstream is still called with it, and a pending restart
  // waits for the first pull at nonzero gain.
  if (gain == 0.0f) {
    block.end = block.begin;
    if (upstream_ != nullptr) upstream_->Process(block);
    return;
  }
  if (restartPending_.exchange(false)) block.restart = true;
  if (upstream_ == nullptr) {
    block.end = block.begin;
    return;
  }
  upstream_->Process(block);
  ScaleFrames(block.begin, block.end, gain);
}

// ---- limiter ----

namespace {
inline float Limit(float x, float& g) {
  const float a = std::fabs(x);
  // A peak above 1 sets the gain so it lands exactly on 1; otherwise 1 - g shrinks by 0.99999 per
  // sample, e.g. g = 0.5 becomes 0.500005.
  if (a * g > 1.0f) {
    g = 1.0f / a;
  } else {
    g = g * 0.99999f + 0.00001f;
  }
  return x * g;
}
}  // namespace

void LimiterNode::Process(StreamBlock& block) {
  // Read before the pull, since an upstream may clear the mark (the looper does).
  const bool restart = block.restart;
  input_.Pull(block);
  if (restart) gainLeft_ = gainRight_ = 1.0f;
  for (StereoFrame* f = block.begin; f < block.end; ++f) {
    f->left = Limit(f->left, gainLeft_);
    f->right = Limit(f->right, gainRight_);
  }
}

// ---- transport and loop stage ----

TransportNode::TransportNode() : loop_(*this) {}

void TransportNode::ConnectUpstream(StreamNode* upstream) { upstream_.Connect(upstream); }

void TransportNode::Rewind(double beats) {
  // Stored at once so GetLastReportedPosition shows the rewind before the next pull.
  lastReported_.store(beats);
  restartPosition_.store(beats);
  loopRestartPending_.store(true);
  restartPending_.store(true);
}

void TransportNode::Process(StreamBlock& block) {
  if (restartPending_.exchange(false)) {
    block.restart = true;
    position_.store(restartPosition_.load());
  }
  const double position = position_.load();
  lastReported_.store(position);
  // The position listener hears the block's start; the end listener hears the position after the
  // loop stage advanced it.
  if (positionListener_ != nullptr) positionListener_->PositionChanged(position);
  block.SetTime(position);
  try {
    loop_.Process(block);
  } catch (...) {
    // An exception from the graph is swallowed; position_ keeps what the loop stage last stored.
    block.restart = false;
  }
  if (endListener_ != nullptr) endListener_->PositionChanged(position_.load());
  // The restart mark is consumed here, so the caller never sees it.
  block.restart = false;
}

void TransportNode::LoopNode::UpdateBeforeLoopEnd(const StreamBlock& part, double loopEnd) {
  // Recomputed only on a loop restart request or a restart piece; otherwise the flag carries over
  // between blocks.
  if (t_.loopRestartPending_.exchange(false) || part.restart) t_.beforeLoopEnd_ = part.time < loopEnd;
}

void TransportNode::LoopNode::PullWhole(StreamBlock& part, int64_t frames, double loopEnd) {
  UpdateBeforeLoopEnd(part, loopEnd);
  t_.upstream_.Pull(part);
  // Time advances by the frames asked for, even if the upstream produced fewer.
  part.Advance(frames);
  t_.position_.store(part.time);
}

// The block is worked through piece by piece: a piece that reaches the loop
// end is cut there and the rest continues at the loop end, or at the loop
// start with a restart mark when looping. A loop shorter than one frame (or
// with its start at or after its end) does not jump, so every jump makes
// progress.
void TransportNode::LoopNode::Process(StreamBlock& block) {
  const double loopStart = t_.loopStart_.load();
  const double loopEnd = t_.loopEnd_.load();
  // restartPending is true at construction, so the first block sets the flag from its time.
  if (block.restart || restartPending) {
    t_.beforeLoopEnd_ = block.time < loopEnd;
    restartPending = false;
  }
  StreamBlock rest = block;
  for (;;) {
    const int64_t frames = rest.Frames();
    if (t_.beforeLoopEnd_) {
      const double cut = std::max(loopEnd, rest.time);
      // Never negative: when the time is already past loopEnd, cut equals the time and n is 0.
      const int64_t n = std::max<int64_t>(0, rest.FramesUntil(cut));
      // Example: 512 frames with the loop end 100 frames ahead gives n = 100; those are pulled as
      // one piece and the other 412 continue at the loop end, or at the loop start when looping.
      if (n < frames) {
        StreamBlock part = rest;
        part.end = part.begin + n;
        PullWhole(part, n, loopEnd);
        // Pads that piece's shortfall with silence so later pieces keep their offsets.
        FillFrames(part.end, rest.begin + n, kSilenceValue);

        rest.begin += n;
        rest.restart = false;
        rest.SetTime(cut);
        if (t_.loopEnabled_.load()) {
          StreamBlock probe = rest;
          probe.SetTime(loopStart);
          if (probe.FramesUntil(loopEnd) >= 1) {
            rest.SetTime(loopStart);
            rest.restart = true;
          }
        }
        t_.beforeLoopEnd_ = false;
        // After a jump the start lies before the end, so the next pass may cut again; without one
        // nothing more is cut in this block.
        if (rest.restart) t_.beforeLoopEnd_ = rest.time < loopEnd;
        continue;
      }
    }
    PullWhole(rest, frames, loopEnd);
    break;
  }
  // Only the last piece's shortfall shortens the block; earlier ones were padded.
  block.end = rest.end;
}

// ---- mixer ----

MixerNode::MixerNode(size_t frames) { scratch_.Resize(frames); }

void MixerNode::AddInput(StreamNode* node) {
  StreamInput input;
  input.Connect(node);
  inputs_.push_back(input);
}

void MixerNode::Reserve(size_t frames) {
  if (frames > scratch_.Capacity()) scratch_.Resize(frames);
}

void MixerNode::Process(StreamBlock& block) {
  const int64_t frames = block.Frames();
  scratch_.Resize(static_cast<size_t>(frames));
  bool produced = false;
  for (StreamInput& input : inputs_) {
    // Each input is pulled into the scratch with the block's own time and restart mark.
    StreamBlock part = block;
    part.begin = scratch_.Data();
    part.end = part.begin + frames;
    input.Pull(part);
    const int64_t got = part.Frames();
    if (got > 0) {
      // The output is cleared only once some input produces; if none does, the block is emptied.
      if (!produced) FillFrames(block.begin, block.end, kSilenceValue);
      produced = true;
      AddFrames(block.begin, part.begin, static_cast<size_t>(got));
    }
  }
  if (!produced) block.end = block.begin;
}

// ---- output ----

OutputNode::OutputNode() {
  buffer_.Resize(kHalfBufferFrames);
  dac_.SetSampleRate(44100);
  dac_.SetBufferSize(kHalfBufferFrames);
  dac_.SetChannels(2);
  dac_.SetRenderCallback(this);
}

OutputNode::~OutputNode() { dac_.Release(); }

int OutputNode::PrepareRender(int maxFrames) {
  // Grows the buffer for the largest request so Render need not allocate.
  if (maxFrames > 0 && static_cast<size_t>(maxFrames) > buffer_.Capacity()) buffer_.Resize(maxFrames);
  return 0;
}

// Renders in pieces of the prepared buffer, so the feeder never allocates.
int OutputNode::Render(int16_t* out, int frames) {
  if (input_.node == nullptr) return 0;
  const int channels = dac_.GetChannels();
  // Renders nothing for channel counts other than 1 or 2, or without a buffer.
  if ((channels != 1 && channels != 2) || buffer_.Capacity() == 0) return 0;
  const double timeFactor = timeFactor_.load();
  if (timeFactor != block_.timeFactor) block_.SetTimeFactor(timeFactor);
  block_.sampleRate = sampleRate_;
  int done = 0;
  while (done < frames) {
    const int piece = static_cast<int>(std::min<size_t>(frames - done, buffer_.Capacity()));
    StereoFrame* frameData = buffer_.Data();
    block_.begin = frameData;
    block_.end = frameData + piece;
    try {
      input_.Pull(block_);
    } catch (...) {
      // A throwing graph yields a silent piece.
      block_.end = block_.begin;
      block_.restart = false;
    }
    FillFrames(block_.end, frameData + piece, 0.0f);
    int16_t* o = out + static_cast<size_t>(done) * channels;
    if (channels == 2) {
      FramesToSamples(frameData, piece, o);
    } else {
      // Mono output is the average of both channels.
      for (int i = 0; i < piece; ++i) o[i] = FloatToSample(0.5f * (frameData[i].left + frameData[i].right));
    }
    done += piece;
  }
  return frames;
}
