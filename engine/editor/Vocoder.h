// Vocoder: imposes the band energies of one mono signal on another. Both are
// analysed in frames of 512 Hann-windowed samples at a hop of 256 (each frame
// followed by zeros up to the transform length N, the block length), compared
// in octave bands from the contour frequency down to 20 Hz, resynthesised and
// overlap-added. Output lags the input by 256 samples once a block of history
// exists, and is scaled by 1 / (N / 2).
//
// Tone (-1..1) picks the result: from 0 up, the second input's spectrum with
// bands moved toward the first input's energies (1: the second input
// unchanged) and the first input above the contour; below 0, the first input
// with bands moved toward the second's energies (-1: the first input
// unchanged).
//
// Threads: Process and Reset run on the owner's processing thread; the
// setters may run on another thread (single atomic values, read once per
// block). Buffers are sized at construction for blocks of up to 2048
// samples, so such blocks never allocate.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace vandrel {

class Vocoder {
 public:
  static constexpr int32_t kFrame = 512;
  static constexpr int32_t kHop = 256;
  static constexpr int32_t kPreparedBlock = 2048;
  static constexpr int32_t kMaxContour = 18000;  // Hz

  explicit Vocoder(int32_t sampleRate = 44100);
  Vocoder(const Vocoder&) = delete;
  Vocoder& operator=(const Vocoder&) = delete;

  // The rate that sets the bin spacing (rate / N, at least 1 Hz).
  void SetSampleRate(int32_t rate) { m_sampleRate.store(rate, std::memory_order_relaxed); }
  // Clamped to -1..1; a value that is not a number becomes -1.
  void SetTone(double tone);
  // Contour trunc(value x 18000) Hz: above 1 gives 18000; below 0 (or not a number) 0.
  void SetContour(double value);
  double GetTone() const { return m_tone.load(std::memory_order_relaxed); }
  int32_t GetContour() const { return m_contour.load(std::memory_order_relaxed); }
  int32_t GetSampleRate() const { return m_sampleRate.load(std::memory_order_relaxed); }
  int32_t GetBlockLength() const { return m_n; }

  // Forgets the overlap and the history (at every restart of the owner's stream).
  void Reset();
  // Writes `count` output samples from two inputs of `count` samples. A count
  // below 512 is processed as 512 samples padded with zeros; a count that is
  // not a power of two gives silence; 0 (or less) does nothing. A block
  // longer than any before, past 2048, resizes the buffers and throws
  // zvac::CZvNoMemoryException when that fails (the old buffers stay).
  void Process(const float* first, const float* second, float* output, int32_t count);

  // The transforms, in place. Complex: `floats` / 2 complex values
  // (a power of two), sign +1 forward (result x 1 / floats), -1 inverse
  // (result x 2). Real: n real values; forward leaves the 0 Hz term in value 0
  // and the n / 2 term in value 1. Forward then inverse returns the input.
  static void ComplexTransform(float* data, int32_t floats, int sign);
  static void RealTransform(float* data, int32_t n, int sign);

 private:
  void Prepare(int32_t n);
  void Analyse(std::vector<float>& frame) const;
  void Block(const float* first, const float* second);

  std::atomic<int32_t> m_sampleRate;
  std::atomic<double> m_tone{0.0};
  std::atomic<int32_t> m_contour{kMaxContour};

  int32_t m_n = kPreparedBlock;  // transform length: the last block's length
  std::vector<float> m_window;
  std::vector<float> m_frameA;       // second input; N values used
  std::vector<float> m_frameB;       // first input
  std::vector<float> m_accumulator;  // overlap-add: 2 N values used, the rest zero
  std::vector<float> m_historyA;
  std::vector<float> m_historyB;
  std::vector<float> m_padFirst;  // blocks shorter than a frame
  std::vector<float> m_padSecond;
  bool m_hasHistory = false;
};

}  // namespace vandrel
