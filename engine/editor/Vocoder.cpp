/*
 * Implements the vocoder with its own radix-2 transforms. Process brings each block to a
 * power-of-two length, Block cuts both inputs into overlapping frames, Analyse windows and
 * transforms them, octave bands of one frame are rescaled toward the other's energies, and the
 * inverse is overlap-added into the accumulator. Process then reads the block out, scales it and
 * shifts the accumulator by one block, keeping each input's last hop for the next block's first
 * frame.
 */
#include "editor/Vocoder.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "zvac/ZvException.h"

namespace vandrel {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// One step of the twiddle recurrence w <- w + w (-2 sin^2(theta / 2)) + i w sin(theta).
struct Twiddle {
  explicit Twiddle(double theta) {
    const double s = std::sin(0.5 * theta);
    pr = -2.0 * s * s;
    pi = std::sin(theta);
  }
  void Next(double& wr, double& wi) const {
    const double t = wr;
    wr = t * pr - wi * pi + wr;
    wi = wi * pr + t * pi + wi;
  }
  double pr, pi;
};

}  // namespace

Vocoder::Vocoder(int32_t sampleRate)
    : m_sampleRate(sampleRate),
      m_window(kFrame),
      m_frameA(kPreparedBlock, 0.0f),
      m_frameB(kPreparedBlock, 0.0f),
      m_accumulator(2 * kPreparedBlock, 0.0f),
      m_historyA(kHop, 0.0f),
      m_historyB(kHop, 0.0f),
      m_padFirst(kFrame, 0.0f),
      m_padSecond(kFrame, 0.0f) {
  for (int32_t i = 0; i < kFrame; ++i) {
    // A periodic Hann window: 0 at i = 0 and 1 at i = 256; two windows 256 apart sum to 1.
    m_window[i] = static_cast<float>((1.0 - std::cos(kTwoPi * i / kFrame)) * 0.5);
  }
}

void Vocoder::SetTone(double tone) {
  m_tone.store(std::isnan(tone) ? -1.0 : std::clamp(tone, -1.0, 1.0), std::memory_order_relaxed);
}

void Vocoder::SetContour(double value) {
  int32_t contour = 0;
  // A value that is not a number fails both tests and gives 0; 0.5 gives 9000 Hz.
  if (value > 1.0) {
    contour = kMaxContour;
  } else if (value > 0.0) {
    contour = static_cast<int32_t>(std::trunc(value * kMaxContour));
  }
  m_contour.store(contour, std::memory_order_relaxed);
}

void Vocoder::Reset() {
  std::fill(m_frameA.begin(), m_frameA.end(), 0.0f);
  std::fill(m_frameB.begin(), m_frameB.end(), 0.0f);
  std::fill(m_accumulator.begin(), m_accumulator.end(), 0.0f);
  // The history buffers keep old values, but Block reads them only after Process sets this flag
  // again.
  m_hasHistory = false;
}

void Vocoder::Prepare(int32_t n) {
  if (static_cast<size_t>(n) <= m_frameA.size()) return;
  // Allocated into locals first, so a failed allocation throws with the old buffers intact.
  std::vector<float> frameA, frameB, accumulator;
  try {
    frameA.assign(n, 0.0f);
    frameB.assign(n, 0.0f);
    accumulator.assign(2 * static_cast<size_t>(n), 0.0f);
  } catch (const std::bad_alloc&) {
    throw zvac::CZvNoMemoryException();
  }
  // The overlap still to be played keeps its place.
  std::copy(m_accumulator.begin(), m_accumulator.end(), accumulator.begin());
  m_frameA.swap(frameA);
  m_frameB.swap(frameB);
  m_accumulator.swap(accumulator);
}

void Vocoder::Process(const float* first, const float* second, float* output, int32_t count) {
  if (count <= 0) return;
  if (count < kFrame) {
    std::fill(m_padFirst.begin(), m_padFirst.end(), 0.0f);
    std::fill(m_padSecond.begin(), m_padSecond.end(), 0.0f);
    std::copy(first, first + count, m_padFirst.begin());
    std::copy(second, second + count, m_padSecond.begin());
    first = m_padFirst.data();
    second = m_padSecond.data();
    // Short blocks go through a 512-point transform over the padded copies; only count outputs are
    // written below.
    m_n = kFrame;
  } else if (!IsPowerOfTwo(count)) {
    // The radix-2 transforms take only power-of-two lengths.
    std::fill(output, output + count, 0.0f);
    return;
  } else {
    Prepare(count);
    m_n = count;
  }

  Block(first, second);

  const int32_t n = m_n;
  // Frame A holds the second input and frame B the first, so the histories are kept the same way.
  std::copy(second + n - kHop, second + n, m_historyA.begin());
  std::copy(first + n - kHop, first + n, m_historyB.begin());
  // N = 2048 gives 1/1024.
  const float scale = 1.0f / static_cast<float>(n / 2);
  for (int32_t i = 0; i < count; ++i) output[i] = m_accumulator[i] * scale;
  // Move on by one block: what overlaps into the next block comes first.
  std::copy(m_accumulator.begin() + n, m_accumulator.end(), m_accumulator.begin());
  std::fill(m_accumulator.end() - n, m_accumulator.end(), 0.0f);
  m_hasHistory = true;
}

void Vocoder::Analyse(std::vector<float>& frame) const {
  for (int32_t i = 0; i < kFrame; ++i) frame[i] *= m_window[i];
  std::fill(frame.begin() + kFrame, frame.begin() + m_n, 0.0f);
  RealTransform(frame.data(), m_n, 1);
}

void Vocoder::Block(const float* first, const float* second) {
  const int32_t n = m_n;
  const double tone = m_tone.load(std::memory_order_relaxed);
  const int32_t contour = m_contour.load(std::memory_order_relaxed);
  // Integer spacing in Hz: 44100 / 2048 = 21, so lowest = trunc(20 / 21) = 0 and contour 18000
  // gives contourBin 857.
  const int32_t spacing = std::max(1, m_sampleRate.load(std::memory_order_relaxed) / n);
  const auto lowest = static_cast<int32_t>(std::trunc(20.0 / spacing));
  const int32_t contourBin = contour / spacing;
  // The copy above the contour counts real and imaginary values separately,
  // the bands count complex bins: neither may pass the end of the frame.
  const int32_t copyFrom = std::min(contourBin, n);
  const int32_t bandTop = std::min(contourBin, n / 2);

  float* a = m_frameA.data();
  float* b = m_frameB.data();
  int32_t offset = 0;
  int32_t outputPos = 0;
  bool historyFrame = m_hasHistory;
  // For N = 2048 the offsets 0..1536 give seven frames, plus a first frame of last block's hop and
  // this block's first hop when history exists; the last frame then starts at outputPos 1792 and
  // ends at 3840, within 2N.
  while (offset <= n - kFrame) {
    if (historyFrame) {
      std::copy(m_historyA.begin(), m_historyA.end(), a);
      std::copy(second, second + kHop, a + kHop);
      std::copy(m_historyB.begin(), m_historyB.end(), b);
      std::copy(first, first + kHop, b + kHop);
    } else {
      std::copy(second + offset, second + offset + kFrame, a);
      std::copy(first + offset, first + offset + kFrame, b);
    }
    Analyse(m_frameA);
    Analyse(m_frameB);

    if (tone >= 0.0) std::copy(b + copyFrom, b + n, a + copyFrom);
    // Bands halve downward: with bandTop 857 they are [428,857), [214,428) and so on down to
    // [1,3), stopping once start is no longer above lowest.
    for (int32_t end = bandTop, start = bandTop / 2; start > lowest; end = start, start /= 2) {
      double sumA = 0.0, sumB = 0.0;
      for (int32_t i = start; i < end; ++i) {
        sumA += static_cast<double>(a[2 * i]) * a[2 * i] +
                static_cast<double>(a[2 * i + 1]) * a[2 * i + 1];
        sumB += static_cast<double>(b[2 * i]) * b[2 * i] +
                static_cast<double>(b[2 * i + 1]) * b[2 * i + 1];
      }
      const double rmsA = std::sqrt(sumA / (end - start));
      const double rmsB = std::sqrt(sumB / (end - start));
      float* target;
      double w;
      if (tone >= 0.0) {
        target = a;
        // Tone 0 gives band A exactly band B's RMS and tone 1 a factor of 1; the mirrored case
        // below does the same for B. A silent target band is zeroed.
        w = rmsA != 0.0 ? ((1.0 - tone) * rmsB + tone * rmsA) / rmsA : 0.0;
      } else {
        target = b;
        w = rmsB != 0.0 ? (-tone * rmsB + (1.0 + tone) * rmsA) / rmsB : 0.0;
      }
      const auto factor = static_cast<float>(w);
      for (int32_t i = 2 * start; i < 2 * end; ++i) target[i] *= factor;
    }
    // Clears value 0 of frame A (the 0 Hz term) and, for a larger lowest, the values after it up
    // to lowest.
    std::fill(a, a + std::min(lowest + 1, n), 0.0f);

    float* result = tone >= 0.0 ? a : b;
    RealTransform(result, n, -1);
    float* into = m_accumulator.data() + outputPos;
    for (int32_t i = 0; i < n; ++i) into[i] += result[i];
    outputPos += kHop;
    if (historyFrame) {
      historyFrame = false;
    } else {
      offset += kHop;
    }
  }
}

// ---- transforms ----

void Vocoder::ComplexTransform(float* data, int32_t floats, int sign) {
  // Bit-reversed order of the complex values.
  for (int32_t i = 0, j = 0; i < floats; i += 2) {
    // j is i with the bits of its complex index reversed; swapping only when j > i moves each pair
    // once.
    if (j > i) {
      std::swap(data[j], data[i]);
      std::swap(data[j + 1], data[i + 1]);
    }
    int32_t m = floats >> 1;
    while (m >= 2 && j >= m) {
      j -= m;
      m >>= 1;
    }
    j += m;
  }
  // Butterflies over spans of 2, 4, ... floats.
  for (int32_t span = 2; span < floats; span *= 2) {
    const int32_t step = span * 2;
    const Twiddle t(sign * kTwoPi / span);
    double wr = 1.0, wi = 0.0;
    for (int32_t m = 0; m < span; m += 2) {
      for (int32_t i = m; i < floats; i += step) {
        const int32_t j = i + span;
        const auto re = static_cast<float>(wr * data[j] - wi * data[j + 1]);
        const auto im = static_cast<float>(wr * data[j + 1] + wi * data[j]);
        data[j] = data[i] - re;
        data[j + 1] = data[i + 1] - im;
        data[i] += re;
        data[i + 1] += im;
      }
      t.Next(wr, wi);
    }
  }
  const float scale = sign > 0 ? 1.0f / static_cast<float>(floats) : 2.0f;
  for (int32_t i = 0; i < floats; ++i) data[i] *= scale;
}

// Treats the n reals as n / 2 complex values, then separates (forward) or recombines (inverse)
// their halves with twiddles of 2 pi / n.
void Vocoder::RealTransform(float* data, int32_t n, int sign) {
  const float c1 = 0.5f;
  float c2;
  double theta = kTwoPi / n;
  if (sign > 0) {
    c2 = -0.5f;
    ComplexTransform(data, n, 1);
  } else {
    c2 = 0.5f;
    theta = -theta;
  }
  const Twiddle t(theta);
  // Starts at the twiddle for bin 1: cos(theta) = 1 + pr, and sin(theta).
  double wr = 1.0 + t.pr, wi = t.pi;
  // Bin i pairs with bin n / 2 - i (floats n - 2i); bin n / 4, its own partner, is left as the
  // complex transform gave it.
  for (int32_t i = 1; i < n / 4; ++i) {
    const int32_t i1 = 2 * i, i2 = i1 + 1, i3 = n - i1, i4 = i3 + 1;
    const float h1r = c1 * (data[i1] + data[i3]);
    const float h1i = c1 * (data[i2] - data[i4]);
    const float h2r = -c2 * (data[i2] + data[i4]);
    const float h2i = c2 * (data[i1] - data[i3]);
    const auto fr = static_cast<float>(wr), fi = static_cast<float>(wi);
    data[i1] = h1r + fr * h2r - fi * h2i;
    data[i2] = h1i + fr * h2i + fi * h2r;
    data[i3] = h1r - fr * h2r + fi * h2i;
    data[i4] = -h1i + fr * h2i + fi * h2r;
    t.Next(wr, wi);
  }
  const float h1r = data[0];
  // The 0 Hz and n / 2 terms are both real, so they share values 0 and 1.
  if (sign > 0) {
    data[0] = h1r + data[1];
    data[1] = h1r - data[1];
  } else {
    data[0] = c1 * (h1r + data[1]);
    data[1] = c1 * (h1r - data[1]);
    ComplexTransform(data, n, -1);
  }
}

}  // namespace vandrel
