/*
 * Implements the editor's meter, looper and switch nodes. The meter passes blocks through while
 * tracking peaks, the looper produces frames from a wave, and the switch gates a gain stage.
 */
#include "editor/EditorNodes.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

// ---- meter ----

void MeterNode::Process(StreamBlock& block) {
  // Read before the pull, which may clear either mark.
  const bool restart = block.restart || m_input.restartPending;
  m_input.Pull(block);
  if (restart) m_heldLeft = m_heldRight = 0.0f;
  m_left.Store(m_heldLeft);
  m_right.Store(m_heldRight);
  auto hold = [](float& held, float sample) {
    if (sample > held) {
      held = sample;
    } else {
      held *= 0.9999f;
    }
  };
  const int64_t frames = block.Frames();
  for (int64_t i = 0; i < frames; i += 4) {
    hold(m_heldLeft, block.begin[i].left);
    hold(m_heldRight, block.begin[i].right);
  }
}

// ---- looper ----

void LooperNode::SetWave(const int16_t* samples, int32_t count) {
  // A null wave or non-positive count leaves the looper producing nothing.
  m_begin = count > 0 ? samples : nullptr;
  m_count = m_begin != nullptr ? count : 0;
  m_current = 0;
}

void LooperNode::Process(StreamBlock& block) {
  if (m_begin == nullptr) {
    block.end = block.begin;
    return;
  }
  if (block.restart) {
    // Time times sample rate gives a sample index wrapped into the wave: with 1000 samples, -250
    // becomes 750; a non-finite index starts at 0.
    const double at = std::trunc(block.scaledTime * block.sampleRate);
    double within = std::isfinite(at) ? std::fmod(at, static_cast<double>(m_count)) : 0.0;
    if (within < 0.0) within += m_count;
    m_current = std::clamp(static_cast<int32_t>(within), 0, m_count - 1);
    block.restart = false;
  }
  constexpr float kScale = 1.0f / 32768.0f;
  for (StereoFrame* f = block.begin; f < block.end;) {
    if (m_current >= m_count) m_current = 0;
    // Copies up to the wave's end; the next pass wraps to its start.
    const auto n = static_cast<int32_t>(std::min<int64_t>(block.end - f, m_count - m_current));
    for (int32_t i = 0; i < n; ++i, ++f) {
      const float v = m_begin[m_current + i] * kScale;
      *f = {v, v};
    }
    m_current += n;
  }
}

// ---- switch ----

void SwitchNode::SetOn(bool on) {
  if (!on) {
    m_on.Store(false);
  } else if (!m_on.Exchange(true)) {
    m_restart.Store(true);
  }
}

void SwitchNode::Process(StreamBlock& block) {
  if (!m_on.Load()) {
    block.end = block.begin;
    return;
  }
  if (m_restart.Exchange(false)) block.restart = true;
  m_gain.Process(block);
}

}  // namespace vandrel
