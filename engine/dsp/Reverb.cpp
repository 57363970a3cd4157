/*
 * Implements the stereo reverb, which works in four stages. The input pair is summed to mono and
 * delayed through a predelay ring. It then feeds eight parallel damped combs per channel, and each
 * channel's comb sum passes through four series allpasses. One vector holds every comb and allpass
 * line end to end, and RunLines steps all lines together in runs that stop at the nearest wrap.
 * Setters store scaled values and call Update, which derives the cross-mix gains and writes one
 * feedback and damping into every comb. A mode of 0.5 or above freezes the tails: the combs keep
 * what they hold, new input is cut off and Mute does nothing.
 */
#include "dsp/Reverb.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "dsp/RingIndex.h"

namespace vandrel {

namespace {

// Line lengths in samples for the left channel; each right line is kStereoSpread samples longer.
constexpr int32_t kCombTuning[Reverb::kCombs] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int32_t kAllpassTuning[Reverb::kAllpasses] = {556, 441, 341, 225};
constexpr int32_t kStereoSpread = 23;
constexpr float kSilence = 1e-34f;

// Values whose exponent bits are all zero (zero and denormals) count as 0.
inline float Flush(float x) { return (std::bit_cast<uint32_t>(x) & 0x7f800000u) == 0 ? 0.0f : x; }

}  // namespace

Reverb::Reverb() : m_predelayL(kPredelayLength, kSilence), m_predelayR(kPredelayLength, kSilence) {
  size_t total = 0;
  // Each comb and allpass adds its left plus right length, 2 x tuning + spread, e.g. 2 x 1116 + 23
  // = 2255 for the first comb.
  for (int i = 0; i < kCombs; ++i) total += 2 * kCombTuning[i] + kStereoSpread;
  for (int i = 0; i < kAllpasses; ++i) total += 2 * kAllpassTuning[i] + kStereoSpread;
  m_buffers.assign(total, 0.0f);

  // take hands out consecutive slices in loop order; their lengths sum to total, so the last slice
  // ends at the buffer's end. The lines point into m_buffers, which must not be reallocated
  // afterward.
  float* next = m_buffers.data();
  auto take = [&next](int32_t length) {
    float* line = next;
    next += length;
    return line;
  };
  for (int i = 0; i < kCombs; ++i) {
    m_combL[i].bufferSize = kCombTuning[i];
    m_combL[i].buffer = take(kCombTuning[i]);
    m_combR[i].bufferSize = kCombTuning[i] + kStereoSpread;
    m_combR[i].buffer = take(kCombTuning[i] + kStereoSpread);
  }
  for (int i = 0; i < kAllpasses; ++i) {
    m_allpassL[i].bufferSize = kAllpassTuning[i];
    m_allpassL[i].buffer = take(kAllpassTuning[i]);
    m_allpassR[i].bufferSize = kAllpassTuning[i] + kStereoSpread;
    m_allpassR[i].buffer = take(kAllpassTuning[i] + kStereoSpread);
  }

  // Each setter but SetDry calls Update, which reads every setting, so the last call leaves all
  // derived values consistent; SetMode(0) comes before Mute, which does nothing while frozen.
  SetWet(1.0f / 3.0f);
  SetRoomSize(0.5f);
  SetDry(0.0f);
  SetDamp(0.5f);
  SetWidth(1.0f);
  SetMode(0.0f);
  Mute();
}

void Reverb::Mute() {
  // A frozen reverb keeps its tails: nothing is cleared while mode is 0.5 or above.
  if (m_mode >= 0.5f) return;
  std::fill(m_buffers.begin(), m_buffers.end(), 0.0f);
  // The combs' filter stores too: what they hold would be fed back into the
  // cleared lines and ring on as a tail.
  for (ReverbComb* combs : {m_combL, m_combR}) {
    for (int i = 0; i < kCombs; ++i) combs[i].filterStore = 0.0f;
  }
  std::fill(m_predelayL.begin(), m_predelayL.end(), kSilence);
  std::fill(m_predelayR.begin(), m_predelayR.end(), kSilence);
}

void Reverb::SetRoomSize(float value) {
  // Maps 0..1 onto comb feedback 0.7..0.98; 0.5 gives 0.84.
  m_roomSize = 0.28f * value + 0.7f;
  Update();
}

void Reverb::SetDamp(float value) {
  m_damp = 0.4f * value;
  Update();
}

void Reverb::SetWet(float value) {
  m_wet = 3.0f * value;
  Update();
}

// Dry is read directly by Process, so no Update is needed.
void Reverb::SetDry(float value) { m_dry = 2.0f * value; }

void Reverb::SetWidth(float value) {
  m_width = value;
  Update();
}

void Reverb::SetMode(float value) {
  m_mode = value;
  Update();
}

void Reverb::Update() {
  // Width 1 sends each wet channel only to its own side (wet1 = wet, wet2 = 0); width 0 splits it
  // evenly; wet 3 with width 0.5 gives wet1 2.25, wet2 0.75.
  m_wet1 = m_wet * (m_width + 1.0f) * 0.5f;
  m_wet2 = m_wet * (1.0f - m_width) * 0.5f;
  // Frozen: feedback 1 with no damping makes each comb write back exactly what it outputs, and
  // gain 0 keeps new input out.
  if (m_mode >= 0.5f) {
    m_roomSizeInUse = 1.0f;
    m_dampInUse = 0.0f;
    m_gain = 0.0f;
  } else {
    m_roomSizeInUse = m_roomSize;
    m_dampInUse = m_damp;
    m_gain = 0.015f;
  }
  // Both channels' combs get the same values, which lets RunLines read them from the first left
  // comb only.
  for (int i = 0; i < kCombs; ++i) {
    for (ReverbComb* comb : {&m_combL[i], &m_combR[i]}) {
      comb->feedback = m_roomSizeInUse;
      comb->damp1 = m_dampInUse;
      comb->damp2 = 1.0f - m_dampInUse;
    }
  }
}

void Reverb::RunLines(const float* input, float* left, float* right, int32_t count) {
  // The lines run together sample by sample (their recurrences are
  // independent), in runs that end where the first line wraps, so the inner
  // loop has neither wrap checks nor index updates.
  int32_t k = 0;
  while (k < count) {
    // Each index is below its line's size, so every run is at least one sample: count 64 with a
    // comb at index 1100 of 1116 gives run 16, after which that comb wraps to 0.
    int32_t run = count - k;
    for (int i = 0; i < kCombs; ++i) {
      run = std::min(run, m_combL[i].bufferSize - m_combL[i].bufferIndex);
      run = std::min(run, m_combR[i].bufferSize - m_combR[i].bufferIndex);
    }
    for (int i = 0; i < kAllpasses; ++i) {
      run = std::min(run, m_allpassL[i].bufferSize - m_allpassL[i].bufferIndex);
      run = std::min(run, m_allpassR[i].bufferSize - m_allpassR[i].bufferIndex);
    }
    // Pointers to each line's current position and local copies of the filter stores, written back
    // after the run.
    float* combL[kCombs];
    float* combR[kCombs];
    float storeL[kCombs], storeR[kCombs];
    for (int i = 0; i < kCombs; ++i) {
      combL[i] = m_combL[i].buffer + m_combL[i].bufferIndex;
      combR[i] = m_combR[i].buffer + m_combR[i].bufferIndex;
      storeL[i] = m_combL[i].filterStore;
      storeR[i] = m_combR[i].filterStore;
    }
    float* allpassL[kAllpasses];
    float* allpassR[kAllpasses];
    for (int i = 0; i < kAllpasses; ++i) {
      allpassL[i] = m_allpassL[i].buffer + m_allpassL[i].bufferIndex;
      allpassR[i] = m_allpassR[i].buffer + m_allpassR[i].bufferIndex;
    }
    // Every comb shares one feedback and damping (Update sets them alike).
    const float feedback = m_combL[0].feedback;
    const float damp1 = m_combL[0].damp1;
    const float damp2 = m_combL[0].damp2;
    // The allpasses keep the feedback they were built with (Update does not set it), read likewise
    // from the first one.
    const float allpassFeedback = m_allpassL[0].feedback;

    for (int32_t j = 0; j < run; ++j) {
      const float in = input[k + j];
      float l = 0.0f;
      float r = 0.0f;
      // Comb: the output is the sample written one line length ago; the store low-passes it (damp2
      // of the new, damp1 of the old) and the write adds the fed-back store to the input.
      for (int i = 0; i < kCombs; ++i) {
        const float outL = Flush(combL[i][j]);
        storeL[i] = Flush(outL * damp2 + storeL[i] * damp1);
        combL[i][j] = in + storeL[i] * feedback;
        l += outL;
        const float outR = Flush(combR[i][j]);
        storeR[i] = Flush(outR * damp2 + storeR[i] * damp1);
        combR[i][j] = in + storeR[i] * feedback;
        r += outR;
      }
      // Allpasses in series: each writes its input plus the scaled buffered sample and passes
      // buffered minus input on to the next.
      for (int i = 0; i < kAllpasses; ++i) {
        const float bufferedL = Flush(allpassL[i][j]);
        allpassL[i][j] = l + bufferedL * allpassFeedback;
        l = bufferedL - l;
        const float bufferedR = Flush(allpassR[i][j]);
        allpassR[i][j] = r + bufferedR * allpassFeedback;
        r = bufferedR - r;
      }
      left[k + j] = l;
      right[k + j] = r;
    }

    for (int i = 0; i < kCombs; ++i) {
      m_combL[i].filterStore = storeL[i];
      m_combR[i].filterStore = storeR[i];
    }
    auto advance = [run](auto& line) {
      line.bufferIndex += run;
      // run never exceeds what is left before a line's end, so the index lands at most on
      // bufferSize and wraps to 0 there.
      if (line.bufferIndex == line.bufferSize) line.bufferIndex = 0;
    };
    for (ReverbComb* combs : {m_combL, m_combR})
      for (int i = 0; i < kCombs; ++i) advance(combs[i]);
    for (ReverbAllpass* allpasses : {m_allpassL, m_allpassR})
      for (int i = 0; i < kAllpasses; ++i) advance(allpasses[i]);
    k += run;
  }
}

void Reverb::Process(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
                     int32_t skip) {
  // Stack scratch of kChunk samples; longer counts go chunk by chunk, with predelay, lines and
  // filter stores carried across chunks.
  float input[kChunk];
  float left[kChunk];
  float right[kChunk];
  for (int32_t done = 0; done < count; done += kChunk) {
    const int32_t chunk = std::min(count - done, kChunk);
    for (int32_t n = 0; n < chunk; ++n) {
      // Computed in ptrdiff_t so frame x skip cannot overflow int32.
      const ptrdiff_t at = static_cast<ptrdiff_t>(done + n) * skip;
      // The sample is written and the write index advanced before the delayed sample is read
      // relative to the new write position.
      m_predelayL[m_writeL] = inL[at];
      m_writeL = (m_writeL + 1) & kPredelayMask;
      m_predelayR[m_writeR] = inR[at];
      m_writeR = (m_writeR + 1) & kPredelayMask;
      const float delayedL = m_predelayL[RingIndex(m_writeL, m_predelay, kPredelayMask)];
      const float delayedR = m_predelayR[RingIndex(m_writeR, m_predelay, kPredelayMask)];
      // Both channels feed one mono input, scaled by m_gain (0 while frozen).
      input[n] = (delayedL + delayedR) * m_gain;
    }
    RunLines(input, left, right, chunk);
    for (int32_t n = 0; n < chunk; ++n) {
      const ptrdiff_t at = static_cast<ptrdiff_t>(done + n) * skip;
      // Both inputs are read before either output is written: in place,
      // an output may be an input.
      const float inputL = inL[at];
      const float inputR = inR[at];
      // Each side gets its own wet signal times wet1, the other side's times wet2, plus its dry
      // input.
      outL[at] = left[n] * m_wet1 + right[n] * m_wet2 + inputL * m_dry;
      outR[at] = right[n] * m_wet1 + left[n] * m_wet2 + inputR * m_dry;
    }
  }
}

}  // namespace vandrel
