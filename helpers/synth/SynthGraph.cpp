/*
 * Sets up the output that pulls 16-bit stereo from the node chain, along with the graph's start,
 * stop and teardown order. The output calls PrepareRender on the owner's thread to size the frame
 * buffer, then Render on the feeder; Render builds one block, pulls it through the source and
 * converts it into samples.
 */
#include "synth/SynthGraph.h"

#include <algorithm>

namespace wendrak {

SynthPlayer::SynthPlayer(vandrel::StreamNode& source) : m_source(source) {
  m_dac.SetSampleRate(kSampleRate);
  m_dac.SetBufferFrames(kHalfBufferFrames);
  m_dac.SetChannels(2);
  m_dac.SetRenderCallback(this);
}

SynthPlayer::~SynthPlayer() { m_dac.Shutdown(); }

// The buffer only grows, so Render can rely on its capacity without allocating.
int SynthPlayer::PrepareRender(int maxFrames) {
  // Sized here, on the owner's thread: the feeder never allocates.
  if (static_cast<size_t>(maxFrames) > m_frames.Capacity()) {
    m_frames.Resize(static_cast<size_t>(maxFrames));
  }
  return 0;
}

int SynthPlayer::Render(int16_t* out, int frames) {
  // Frames beyond the buffer's capacity are not rendered; the returned count tells the output how
  // many were.
  const int n = std::min(frames, static_cast<int>(m_frames.Capacity()));
  vandrel::StreamBlock block;
  block.begin = m_frames.Data();
  block.end = block.begin + n;
  block.sampleRate = kSampleRate;
  block.timeFactor = kStepsPerSecond;
  if (m_firstBlock) {
    block.restart = true;
    m_firstBlock = false;
  }
  m_source.Process(block);
  // Frames the chain left after its end are zeroed.
  vandrel::FillFrames(block.end, block.begin + n, 0.0f);
  vandrel::FramesToSamples(block.begin, static_cast<size_t>(n), out);
  return n;
}

SynthGraph::SynthGraph() {
  loop.clock = &clock;
  loop.downstream = &sequencer;
}

SynthGraph::~SynthGraph() {
  // The player goes first so its feeder has stopped before FreeTakes deletes takes the feeder
  // owns.
  player.reset();
  recorder.FreeTakes();
}

SynthPlayer& SynthGraph::Player() {
  if (!player) player = std::make_unique<SynthPlayer>(recorder);
  return *player;
}

void SynthGraph::Play() {
  SynthPlayer& p = Player();
  // The restart is queued before output starts, so the first block already begins at step 0.
  Restart();
  p.Output().Play();
}

void SynthGraph::Stop() {
  if (player) {
    player->Output().Stop();
    Restart();
  }
  voices.Silence();
}

}  // namespace wendrak
