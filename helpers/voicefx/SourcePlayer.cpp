/*
 * Loads a WAV into mono 16-bit samples and serves them either straight from a position counter or,
 * once a rate reader is installed, through that reader. AnalyseSegments finds the segment starts
 * the reader jumps by, and BuildReader runs it on the current samples. InstallReader swaps in a
 * reader seeked to the player's place and hands back the old one. Load and SetSamples drop any
 * reader, so a reader only ever serves the samples it was built from.
 */
#include "voicefx/SourcePlayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "dsp/voices/VoiceReads.h"
#include "voicefx/Report.h"
#include "voicefx/WAVReader.h"
#include "zvac/ZvException.h"

namespace tuvix {

namespace {

constexpr int32_t kMinSegment = 200;
constexpr int32_t kMaxSegment = 2000;

}  // namespace

std::vector<int32_t> AnalyseSegments(const int16_t* values, int32_t count) {
  std::vector<int32_t> crossings;
  int16_t before = 0;
  for (int32_t j = 0; j < count; ++j) {
    // A rising crossing is a value at or above 0 after a negative one, e.g. -3 then 2 gives a
    // crossing at the 2; since before starts at 0, index 0 never counts.
    if (values[j] >= 0 && before < 0) crossings.push_back(j);
    before = values[j];
  }
  std::vector<int32_t> segments;
  if (crossings.empty()) return segments;
  size_t ui = 0;
  for (;;) {
    const int32_t u = crossings[ui];
    size_t qi = ui + 1;
    while (qi < crossings.size() && crossings[qi] - u < kMinSegment) ++qi;
    if (qi == crossings.size()) break;
    const int32_t q = crossings[qi];
    size_t best = qi;
    double bestScore = 1e100;
    // The search runs only when at least as many values follow q as lie between u and q; otherwise
    // the next start is simply q.
    if (count - q >= q - u) {
      for (size_t ci = qi; ci < crossings.size(); ++ci) {
        const int32_t c = crossings[ci];
        const int32_t length = c - u;
        // Stops at lengths of 2000 or more, or when the repeat c..c+length would pass count, which
        // keeps values[j + length] inside the samples.
        if (length >= kMaxSegment || count - length < c) break;
        double difference = 0.0;
        double sum = 0.0;
        for (int32_t j = u; j < c; ++j) {
          const int a = values[j];
          const int b = values[j + length];
          // Identical stretches give difference 0 and score 0; a stretch followed by its exact
          // negation makes sum 0 and is skipped.
          difference += std::abs(a - b);
          sum += std::abs(a + b);
        }
        // 0 / 0 (silence) and x / 0 never win.
        if (sum > 0.0 && difference / sum < bestScore) {
          bestScore = difference / sum;
          best = ci;
        }
      }
    }
    segments.push_back(u);
    // best starts as qi, so each step moves at least to the first crossing 200 further on, and the
    // loop always advances.
    ui = best;
  }
  return segments;
}

void SourcePlayer::Load(const std::string& path) {
  m_reader.reset();
  m_position = 0;
  WAVReader reader;
  try {
    reader.Open(path);
    Array<int16_t> raw;
    reader.Read(raw);
    // A channel count of 0 is read as 1 so the division below stays defined.
    const uint32_t channels = std::max<uint32_t>(1, reader.Format().channels);
    const size_t frames = raw.Count() / channels;
    if (frames > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw zvac::CZvMessageException("WAVReader: file too long");
    Array<int16_t> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
      int32_t sum = 0;
      for (uint32_t c = 0; c < channels; ++c) sum += raw[f * channels + c];
      // Integer division truncates toward zero, e.g. channels of -3 and 0 give -1.
      mono[f] = static_cast<int16_t>(sum / static_cast<int32_t>(channels));
    }
    // Samples are replaced only after the read; an fopen failure throws past this point and keeps
    // the old samples, while a refused header leaves Read empty and gives zero frames.
    m_samples.Resize(0);
    m_samples.Resize(frames);
    if (frames > 0) std::memcpy(m_samples.Data(), mono.Data(), frames * sizeof(int16_t));
    m_frameCount = static_cast<int32_t>(frames);
    const uint32_t rate = reader.Format().sampleRate;
    // A rate of 0 becomes 44100, and rates above the int32 range are capped.
    m_sampleRate =
        rate == 0
            ? 44100
            : static_cast<int32_t>(std::min<uint32_t>(rate, std::numeric_limits<int32_t>::max()));
  } catch (const zvac::CZvMessageException& e) {
    ReportError(e.GetErrorText());
  }
}

void SourcePlayer::SetSamples(const int16_t* values, int32_t count, int32_t sampleRate) {
  m_reader.reset();
  m_position = 0;
  count = std::max(count, 0);
  m_samples.Resize(0);
  m_samples.Resize(static_cast<size_t>(count));
  if (count > 0) std::memcpy(m_samples.Data(), values, static_cast<size_t>(count) * 2);
  m_frameCount = count;
  m_sampleRate = sampleRate > 0 ? sampleRate : 44100;
}

int32_t SourcePlayer::Read(int16_t* area, int32_t n) {
  if (n <= 0) return 0;
  // With a reader installed, values come from ReadVoice and m_position stays where it was.
  if (m_reader) return vandrel::ReadVoice(m_reader->reader, area, n, 1);
  const int32_t count = std::min(n, m_frameCount - m_position);
  // At the end a straight read returns 0, which the caller takes as the cue to rewind.
  if (count <= 0) return 0;
  std::memcpy(area, m_samples.Data() + m_position, static_cast<size_t>(count) * 2);
  m_position += count;
  return count;
}

void SourcePlayer::Rewind() {
  if (m_reader)
    m_reader->reader.SetPosition(0);
  else
    m_position = 0;
}

std::unique_ptr<ResampledSource> SourcePlayer::BuildReader() const {
  auto built = std::make_unique<ResampledSource>();
  built->segments = AnalyseSegments(m_samples.Data(), m_frameCount);
  built->reader.SetSample(m_samples.Data(), m_frameCount, &built->segments);
  return built;
}

std::unique_ptr<ResampledSource> SourcePlayer::InstallReader(
    std::unique_ptr<ResampledSource> reader) {
  if (reader) {
    // The new reader starts where the current read stands, clamped into 0..frame count.
    const int32_t at = m_reader ? m_reader->reader.GetPosition() : m_position;
    reader->reader.SetPosition(static_cast<uint32_t>(std::clamp(at, 0, m_frameCount)));
  }
  std::swap(reader, m_reader);
  return reader;
}

void SourcePlayer::SetRate(double rate) {
  // Any rate other than 1.0 builds the reader on this thread when none is installed yet.
  if (rate == 1.0 && !m_reader) return;
  if (!m_reader) InstallReader(BuildReader());
  m_reader->reader.SetRate(rate);
}

// The reader's step is read against 65536, e.g. a step of 98304 gives 1.5.
double SourcePlayer::Rate() const { return m_reader ? m_reader->reader.step / 65536.0 : 1.0; }

}  // namespace tuvix
