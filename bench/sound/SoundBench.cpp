// pxd decoding (warm buffer, checked output), the same signal decoded by a
// reference lossless decoder in the same run (the ratio of the two), on the
// synthetic signal and on real music (the demo song's render looped to five
// minutes; bench/sound/decode-compare.sh times the same as whole processes), a pxd
// sample's time to its first value from a file (page cache warm and dropped),
// and mapping and reading a whole 100 MB WAV file (warm and dropped).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "pxdenc/PxdEncoder.h"
#include "sound/PxdDecoder.h"
#include "sound/PxdSampleSource.h"
#include "sound/WaveFile.h"
#include "testsupport/TempDir.h"

#ifdef KORVAN_BENCH_FLAC
#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>

#include <chrono>
#endif
#if defined(VANDREL_CLI_PATH) && defined(KORVAN_APP_DIR)
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace {

constexpr double kRate = 44100.0;

// Ten seconds of stereo music-like material: two detuned tones with a
// decaying noise hit every half second.
std::vector<int16_t> TenSecondsStereo() {
  const size_t frames = static_cast<size_t>(10 * kRate);
  std::vector<int16_t> v(frames * 2);
  uint32_t noise = 1;
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / kRate;
    noise = noise * 1664525u + 1013904223u;
    const double hit = std::exp(-std::fmod(t, 0.5) * 30) * (static_cast<int32_t>(noise) / 2.2e9);
    const double l = 0.4 * std::sin(2 * std::numbers::pi * 110 * t) +
                     0.2 * std::sin(2 * std::numbers::pi * 1760 * t);
    const double r = 0.4 * std::sin(2 * std::numbers::pi * 111 * t) +
                     0.2 * std::sin(2 * std::numbers::pi * 2217 * t);
    v[2 * i] = static_cast<int16_t>(32767 * std::clamp(l + hit, -1.0, 1.0));
    v[2 * i + 1] = static_cast<int16_t>(32767 * std::clamp(r + hit, -1.0, 1.0));
  }
  return v;
}

const pxdenc::PxdEncodedSample& TenSecondBlock() {
  static const pxdenc::PxdEncodedSample sample = [] {
    const std::vector<int16_t> v = TenSecondsStereo();
    return pxdenc::PxdEncode(v.data(), v.size() / 2, 2);
  }();
  return sample;
}

// A temporary folder of the benchmark's, removed with the object.
class TempFolder {
 public:
  TempFolder() : m_temp("sound-bench"), m_path(m_temp.Path()) {}
  const std::filesystem::path& Path() const { return m_path; }

 private:
  testsupport::TempDir m_temp;
  std::filesystem::path m_path;
};

// Decoding a 10-second stereo sample into a buffer that already exists; two
// different samples take turns, and the last output is compared once after
// the run with a decode into a fresh buffer. Excludes encoding the samples.
void BM_PxdDecode(benchmark::State& state) {
  const pxdenc::PxdEncodedSample& a = TenSecondBlock();
  static const pxdenc::PxdEncodedSample b = [] {
    std::vector<int16_t> v = TenSecondsStereo();
    std::reverse(v.begin(), v.end());
    return pxdenc::PxdEncode(v.data(), v.size() / 2, 2);
  }();
  const pxdenc::PxdEncodedSample* samples[2] = {&a, &b};
  std::vector<int16_t> out(std::max(a.dataBytes, b.dataBytes) / 2);
  auto decode = [](const pxdenc::PxdEncodedSample& s, std::vector<int16_t>& into) {
    return vandrel::PxdDecode(s.left.data(), s.left.size(), s.right.data(), s.right.size(),
                              static_cast<int32_t>(s.dataBytes), into.data(), into.size());
  };
  size_t turn = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    const pxdenc::PxdEncodedSample& s = *samples[turn];
    benchmark::DoNotOptimize(decode(s, out));
    benchmark::ClobberMemory();
    bytes += static_cast<int64_t>(s.dataBytes);
    turn ^= 1;
  }
  std::vector<int16_t> expected(out.size());
  decode(*samples[turn ^ 1], expected);
  if (out != expected) state.SkipWithError("the decoded samples are not the sample's");
  state.SetBytesProcessed(bytes);
  state.counters["block_bytes"] = static_cast<double>(a.left.size() + a.right.size());
}
BENCHMARK(BM_PxdDecode)->Unit(benchmark::kMillisecond);

#ifdef KORVAN_BENCH_FLAC
// The ten-second signal in the reference lossless format (default
// compression), held in memory, and a decoder that reads it back into a
// reused buffer.
class FlacReference {
 public:
  explicit FlacReference(const std::vector<int16_t>& interleaved) {
    FLAC__StreamEncoder* enc = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(enc, 2);
    FLAC__stream_encoder_set_bits_per_sample(enc, 16);
    FLAC__stream_encoder_set_sample_rate(enc, static_cast<uint32_t>(kRate));
    FLAC__stream_encoder_set_compression_level(enc, 5);
    if (FLAC__stream_encoder_init_stream(enc, &Written, nullptr, nullptr, nullptr, this) ==
        FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
      const std::vector<FLAC__int32> wide(interleaved.begin(), interleaved.end());
      FLAC__stream_encoder_process_interleaved(enc, wide.data(),
                                               static_cast<uint32_t>(wide.size() / 2));
      FLAC__stream_encoder_finish(enc);
    }
    FLAC__stream_encoder_delete(enc);
    m_decoder = FLAC__stream_decoder_new();
  }
  ~FlacReference() { FLAC__stream_decoder_delete(m_decoder); }
  FlacReference(const FlacReference&) = delete;
  FlacReference& operator=(const FlacReference&) = delete;

  size_t EncodedBytes() const { return m_encoded.size(); }

  // Decodes the whole stream into out (interleaved); false on a decoder error.
  bool Decode(std::vector<int16_t>& out) {
    m_out = &out;
    m_readAt = 0;
    m_written = 0;
    m_failed = false;
    if (FLAC__stream_decoder_init_stream(m_decoder, &Read, nullptr, nullptr, nullptr, nullptr,
                                         &Frame, nullptr, &Error,
                                         this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
      return false;
    const bool ok = FLAC__stream_decoder_process_until_end_of_stream(m_decoder) != 0;
    FLAC__stream_decoder_finish(m_decoder);
    return ok && !m_failed && m_written == out.size();
  }

 private:
  static FLAC__StreamEncoderWriteStatus Written(const FLAC__StreamEncoder*, const FLAC__byte b[],
                                                size_t bytes, uint32_t, uint32_t, void* self) {
    auto& v = static_cast<FlacReference*>(self)->m_encoded;
    v.insert(v.end(), b, b + bytes);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  }
  static FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder*, FLAC__byte b[],
                                            size_t* bytes, void* self) {
    auto* r = static_cast<FlacReference*>(self);
    const size_t n = std::min(*bytes, r->m_encoded.size() - r->m_readAt);
    std::copy_n(r->m_encoded.data() + r->m_readAt, n, b);
    r->m_readAt += n;
    *bytes = n;
    return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                  : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
  }
  static FLAC__StreamDecoderWriteStatus Frame(const FLAC__StreamDecoder*, const FLAC__Frame* f,
                                              const FLAC__int32* const ch[], void* self) {
    auto* r = static_cast<FlacReference*>(self);
    const size_t n = f->header.blocksize;
    if (r->m_written + 2 * n > r->m_out->size() || f->header.channels != 2)
      return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    int16_t* o = r->m_out->data() + r->m_written;
    for (size_t i = 0; i < n; ++i) {
      o[2 * i] = static_cast<int16_t>(ch[0][i]);
      o[2 * i + 1] = static_cast<int16_t>(ch[1][i]);
    }
    r->m_written += 2 * n;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  }
  static void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self) {
    static_cast<FlacReference*>(self)->m_failed = true;
  }

  std::vector<uint8_t> m_encoded;
  FLAC__StreamDecoder* m_decoder = nullptr;
  std::vector<int16_t>* m_out = nullptr;
  size_t m_readAt = 0;
  size_t m_written = 0;
  bool m_failed = false;
};

// The demo song as the export renders it, looped to five minutes, and its pxd
// encoding; empty when the demo cannot be rendered.
struct Music {
  std::vector<int16_t> signal;
  pxdenc::PxdEncodedSample encoded;
};
const Music& DemoMusic() {
  static const Music music = [] {
    Music m;
#if defined(VANDREL_CLI_PATH) && defined(KORVAN_APP_DIR)
    TempFolder folder;
    const std::string wav = (folder.Path() / "demo.wav").string();
    const std::string mix = std::string(KORVAN_APP_DIR) + "/Mix/start.mix";
    const char* argv[] = {VANDREL_CLI_PATH, "export", mix.c_str(), wav.c_str(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return m;
    vandrel::WaveFile demo;
    if (!demo.Open(wav) || demo.GetChannels() != 2 || demo.GetLength() <= 0) return m;
    const size_t frames = static_cast<size_t>(300 * kRate);
    const size_t demoValues = static_cast<size_t>(demo.GetLength()) * 2;
    m.signal.resize(frames * 2);
    for (size_t i = 0; i < m.signal.size(); ++i) m.signal[i] = demo.GetData()[i % demoValues];
    m.encoded = pxdenc::PxdEncode(m.signal.data(), frames, 2);
#endif
    return m;
  }();
  return music;
}

// The pxd decode against the reference lossless decoder on the same signal
// (argument 0: the ten synthetic seconds, 1: the demo music), in turns within
// each iteration, both into reused buffers; the counter pxd_over_reference is
// how many times faster pxd decodes (goal: at least 2.5). Both outputs are
// checked against the signal once, after the run. Excludes encoding.
void BM_PxdDecodeAgainstReference(benchmark::State& state) {
  const bool music = state.range(0) != 0;
  if (music && DemoMusic().signal.empty()) {
    state.SkipWithError("the demo song could not be rendered");
    return;
  }
  const std::vector<int16_t> signal = music ? DemoMusic().signal : TenSecondsStereo();
  const pxdenc::PxdEncodedSample& s = music ? DemoMusic().encoded : TenSecondBlock();
  FlacReference reference(signal);
  std::vector<int16_t> pxdOut(s.dataBytes / 2);
  std::vector<int16_t> refOut(signal.size());
  using Clock = std::chrono::steady_clock;
  Clock::duration pxdTime{}, refTime{};
  bool refOk = true;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(vandrel::PxdDecode(s.left.data(), s.left.size(), s.right.data(),
                                                s.right.size(), static_cast<int32_t>(s.dataBytes),
                                                pxdOut.data(), pxdOut.size()));
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    refOk = reference.Decode(refOut) && refOk;
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    pxdTime += t1 - t0;
    refTime += t2 - t1;
  }
  if (!refOk || refOut != signal) state.SkipWithError("the reference decode is not the signal");
  state.counters["seconds"] = static_cast<double>(signal.size() / 2) / kRate;
  // pxd is lossy: its output is checked against a fresh decode.
  std::vector<int16_t> expected(pxdOut.size());
  vandrel::PxdDecode(s.left.data(), s.left.size(), s.right.data(), s.right.size(),
                     static_cast<int32_t>(s.dataBytes), expected.data(), expected.size());
  if (pxdOut != expected) state.SkipWithError("the decoded samples are not the sample's");
  const double pxd = std::chrono::duration<double>(pxdTime).count();
  const double ref = std::chrono::duration<double>(refTime).count();
  const double bytes = static_cast<double>(signal.size() * 2) * state.iterations();
  state.counters["pxd_MB_per_s"] = pxd > 0 ? bytes / pxd / 1e6 : 0.0;
  state.counters["reference_MB_per_s"] = ref > 0 ? bytes / ref / 1e6 : 0.0;
  state.counters["pxd_over_reference"] = pxd > 0 ? ref / pxd : 0.0;
  state.counters["reference_bytes"] = static_cast<double>(reference.EncodedBytes());
}
BENCHMARK(BM_PxdDecodeAgainstReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

// Drops the file's pages from the page cache, so that a cold read follows
// (a file system held in memory, such as tmpfs, keeps them: set TMPDIR to a
// disk folder for a cold figure).
void DropFromPageCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// From a described 10-second stereo pxd sample to its first value: opening
// the file, reading the blocks, the buffer and the whole decode, as a
// player's first GetData does. Argument 1: the file's pages are dropped from
// the page cache before each run (outside the timing).
void BM_PxdTimeToFirstSample(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  const pxdenc::PxdEncodedSample& s = TenSecondBlock();
  TempFolder folder;
  const std::string path = (folder.Path() / "ten-seconds.pxd").string();
  {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(s.left.data()),
            static_cast<std::streamsize>(s.left.size()));
    f.write(reinterpret_cast<const char*>(s.right.data()),
            static_cast<std::streamsize>(s.right.size()));
  }
  for (auto _ : state) {
    state.PauseTiming();
    vandrel::PxdFileTable::CloseAll();  // every run opens the file
    if (cold) DropFromPageCache(path);
    state.ResumeTiming();
    vandrel::PxdSampleSource source;
    vandrel::SoundParamTable& p = source.Params();
    p.SetValueByGUID(quillet::GUID_PxdLeftOffset, quillet::UNIPARAM::FromInt(0));
    p.SetValueByGUID(quillet::GUID_PxdRightOffset,
                     quillet::UNIPARAM::FromInt(static_cast<int32_t>(s.left.size())));
    p.SetValueByGUID(quillet::GUID_PxdLeftSize,
                     quillet::UNIPARAM::FromInt(static_cast<int32_t>(s.left.size())));
    p.SetValueByGUID(quillet::GUID_PxdRightSize,
                     quillet::UNIPARAM::FromInt(static_cast<int32_t>(s.right.size())));
    p.SetValueByGUID(quillet::GUID_PxdBarLength, quillet::UNIPARAM::FromDouble(s.dataBytes));
    p.SetValueByGUID(quillet::GUID_PxdFileName, quillet::UNIPARAM::FromText(path.c_str()));
    p.SetValueByGUID(quillet::GUID_PxdLoad, quillet::UNIPARAM::FromDouble(1.0));
    const int16_t* first = source.GetData();
    if (first == nullptr) {
      state.SkipWithError("the sample did not decode");
      break;
    }
    benchmark::DoNotOptimize(*first);
  }
  vandrel::PxdFileTable::CloseAll();
}
BENCHMARK(BM_PxdTimeToFirstSample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PutU32(std::ofstream& f, uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  f.write(b, 4);
}
void PutU16(std::ofstream& f, uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  f.write(b, 2);
}

// Opening (mapping and parsing) a 100 MB stereo WAV file and reading every
// value of it, summed (the sum is checked once after the run). Argument 1:
// the file's pages are dropped from the page cache before each run (outside
// the timing).
void BM_WaveFileMapAndRead100MB(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  TempFolder folder;
  const std::string path = (folder.Path() / "big.wav").string();
  const uint32_t dataBytes = 100u * 1024 * 1024;
  {
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    PutU32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    PutU32(f, 16);
    PutU16(f, 1);
    PutU16(f, 2);
    PutU32(f, 44100);
    PutU32(f, 44100 * 4);
    PutU16(f, 4);
    PutU16(f, 16);
    f.write("data", 4);
    PutU32(f, dataBytes);
    std::vector<char> chunk(1 << 20, 1);
    for (uint32_t written = 0; written < dataBytes; written += chunk.size())
      f.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  vandrel::WaveFile wave;
  int64_t sum = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      DropFromPageCache(path);
      state.ResumeTiming();
    }
    if (!wave.Open(path)) {
      state.SkipWithError("cannot open the WAV file");
      break;
    }
    const int16_t* d = wave.GetData();
    const size_t values = 2 * static_cast<size_t>(wave.GetLength());
    sum = 0;
    for (size_t i = 0; i < values; ++i) sum += d[i];
    benchmark::DoNotOptimize(sum);
    wave.Close();
  }
  // Every byte of the data is 1: each value reads 0x0101.
  if (sum != int64_t{0x0101} * (dataBytes / 2)) state.SkipWithError("the values read are wrong");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * dataBytes);
}
BENCHMARK(BM_WaveFileMapAndRead100MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
