/*
 * Feeds a mono sum of the predelayed inputs, scaled by a small gain, into each channel's eight
 * parallel combs and four series allpasses. It then mixes both channels' results with the dry
 * input according to width. Every line lives in one shared buffer, carved in a fixed order by the
 * constructor. The setters store scaled values, and Update pushes them into the combs.
 */
#include "dsp/effects/Reverb.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "dsp/effects/RingIndex.h"

namespace vandrel {

namespace {

constexpr int32_t kCombTuning[Reverb::kCombs] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int32_t kAllpassTuning[Reverb::kAllpasses] = {556, 441, 341, 225};
constexpr int32_t kStereoSpread = 23;
constexpr float kSilence = 1e-34f;

// Values whose exponent bits are all zero (zero and denormals) count as 0.
inline float Flush(float x) { return (std::bit_cast<uint32_t>(x) & 0x7f800000u) == 0 ? 0.0f : x; }

}  // namespace

Reverb::Reverb() : m_predelayL(kPredelayLength, kSilence), m_predelayR(kPredelayLength, kSilence) {
  size_t total = 0;
  for (int i = 0; i < kCombs; ++i) total += 2 * kCombTuning[i] + kStereoSpread;
  for (int i = 0; i < kAllpasses; ++i) total += 2 * kAllpassTuning[i] + kStereoSpread;
  // The lines keep raw pointers into this storage; resizing it would leave them dangling.
  m_buffers.assign(total, 0.0f);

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

  // Wet 1/3 is stored as 1, room size 0.5 as 0.84 and damping 0.5 as 0.2. Mute runs last, in mode
  // 0, so the lines start cleared.
  SetWet(1.0f / 3.0f);
  SetRoomSize(0.5f);
  SetDry(0.0f);
  SetDamp(0.5f);
  SetWidth(1.0f);
  SetMode(0.0f);
  Mute();
}

void Reverb::Mute() {
  // While frozen, the lines hold the tail that Update keeps recirculating, so no clearing happens.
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

// Process reads m_dry directly, so no Update is needed.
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
  // Example: wet 1 and width 1 give wet1 = 1 and wet2 = 0, so each side hears only its own lines.
  // Width 0 gives 0.5 and 0.5, the same mix on both sides.
  m_wet1 = m_wet * (m_width + 1.0f) * 0.5f;
  m_wet2 = m_wet * (1.0f - m_width) * 0.5f;
  // Frozen: feedback 1 and no damping keep the combs' contents circulating without loss, and gain
  // 0 stops new input entering.
  if (m_mode >= 0.5f) {
    m_roomSizeInUse = 1.0f;
    m_dampInUse = 0.0f;
    m_gain = 0.0f;
  } else {
    m_roomSizeInUse = m_roomSize;
    m_dampInUse = m_damp;
    m_gain = 0.015f;
  }
  for (int i = 0; i < kCombs; ++i) {
    for (ReverbComb* comb : {&m_combL[i], &m_combR[i]}) {
      comb->feedback = m_roomSizeInUse;
      comb->damp1 = m_dampInUse;
      comb->damp2 = 1.0f - m_dampInUse;
    }
  }
}

void ReverbRunChannel(ReverbComb* combs, ReverbAllpass* allpasses, const float* input,
                      float* output, int32_t count) {
  // The lines run together sample by sample, in runs that end where the
  // first line wraps, so the inner loop has neither wrap checks nor index
  // updates.
  int32_t k = 0;
  while (k < count) {
    // Example: with 256 samples left and a comb of size 1116 at index 1000, the run is at most
    // 116. Every index stays below its size, so no pointer walks past its line.
    int32_t run = count - k;
    for (int i = 0; i < Reverb::kCombs; ++i)
      run = std::min(run, combs[i].bufferSize - combs[i].bufferIndex);
    for (int i = 0; i < Reverb::kAllpasses; ++i)
      run = std::min(run, allpasses[i].bufferSize - allpasses[i].bufferIndex);
    float* comb[Reverb::kCombs];
    float store[Reverb::kCombs];
    for (int i = 0; i < Reverb::kCombs; ++i) {
      comb[i] = combs[i].buffer + combs[i].bufferIndex;
      store[i] = combs[i].filterStore;
    }
    float* allpass[Reverb::kAllpasses];
    for (int i = 0; i < Reverb::kAllpasses; ++i)
      allpass[i] = allpasses[i].buffer + allpasses[i].bufferIndex;
    // Every comb shares one feedback and damping (the owner sets them alike).
    const float feedback = combs[0].feedback;
    const float damp1 = combs[0].damp1;
    const float damp2 = combs[0].damp2;
    const float allpassFeedback = allpasses[0].feedback;

    for (int32_t j = 0; j < run; ++j) {
      const float in = input[k + j];
      float x = 0.0f;
      for (int i = 0; i < Reverb::kCombs; ++i) {
        const float out = Flush(comb[i][j]);
        // The store is a one-pole low-pass of the comb's output, with damp1 weighting the old
        // store; the filtered value is what feeds back.
        store[i] = Flush(out * damp2 + store[i] * damp1);
        comb[i][j] = in + store[i] * feedback;
        x += out;
      }
      for (int i = 0; i < Reverb::kAllpasses; ++i) {
        const float buffered = Flush(allpass[i][j]);
        // The line takes x plus the scaled buffered value, and the stage passes on buffered - x to
        // the next allpass.
        allpass[i][j] = x + buffered * allpassFeedback;
        x = buffered - x;
      }
      output[k + j] = x;
    }

    // Written back after each run so the next run, and the next call, continue each comb's filter.
    for (int i = 0; i < Reverb::kCombs; ++i) combs[i].filterStore = store[i];
    auto advance = [run](auto& line) {
      line.bufferIndex += run;
      // Only a line that reached its end during this run can equal its size, and it wraps to 0.
      if (line.bufferIndex == line.bufferSize) line.bufferIndex = 0;
    };
    for (int i = 0; i < Reverb::kCombs; ++i) advance(combs[i]);
    for (int i = 0; i < Reverb::kAllpasses; ++i) advance(allpasses[i]);
    k += run;
  }
}

void Reverb::RunLines(const float* input, float* left, float* right, int32_t count) {
  // The channels' recurrences are independent.
  ReverbRunChannel(m_combL, m_allpassL, input, left, count);
  ReverbRunChannel(m_combR, m_allpassR, input, right, count);
}

void Reverb::Process(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
                     int32_t skip) {
  float input[kChunk];
  float left[kChunk];
  float right[kChunk];
  for (int32_t done = 0; done < count; done += kChunk) {
    const int32_t chunk = std::min(count - done, kChunk);
    for (int32_t n = 0; n < chunk; ++n) {
      // Widened before multiplying by skip so large frame counts times strides do not overflow 32
      // bits.
      const ptrdiff_t at = static_cast<ptrdiff_t>(done + n) * skip;
      m_predelayL[m_writeL] = inL[at];
      m_writeL = (m_writeL + 1) & kPredelayMask;
      m_predelayR[m_writeR] = inR[at];
      m_writeR = (m_writeR + 1) & kPredelayMask;
      const float delayedL = m_predelayL[RingIndex(m_writeL, m_predelay, kPredelayMask)];
      const float delayedR = m_predelayR[RingIndex(m_writeR, m_predelay, kPredelayMask)];
      // Both channels' lines get the same mono sum: m_gain (0.015, or 0 while frozen) times L + R.
      input[n] = (delayedL + delayedR) * m_gain;
    }
    RunLines(input, left, right, chunk);
    for (int32_t n = 0; n < chunk; ++n) {
      const ptrdiff_t at = static_cast<ptrdiff_t>(done + n) * skip;
      // Both inputs are read before either output is written: in place,
      // an output may be an input.
      const float inputL = inL[at];
      const float inputR = inR[at];
      outL[at] = left[n] * m_wet1 + right[n] * m_wet2 + inputL * m_dry;
      outR[at] = right[n] * m_wet1 + left[n] * m_wet2 + inputR * m_dry;
    }
  }
}

}  // namespace vandrel
