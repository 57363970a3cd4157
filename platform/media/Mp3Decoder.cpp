#include "media/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "zvac/files/ZvWaveFile.h"

namespace platform::media {

struct Mp3Decoder::Handle {
  mpg123_handle* mh = nullptr;
  std::FILE* file = nullptr;
  std::vector<unsigned char> memory;  // the source when opened from memory
  std::vector<unsigned char> chunk;   // one step of input read from the file

  ~Handle() {
    if (mh != nullptr) mpg123_delete(mh);
    if (file != nullptr) std::fclose(file);
  }
};

namespace {

void InitLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

void PcmWaveHeader(uint8_t (&h)[44], uint32_t dataBytes, int channels, int rate) {
  zvac::ZvWaveFile::Header(h, 16, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
                           dataBytes);
}

Mp3Decoder::Mp3Decoder() = default;
Mp3Decoder::~Mp3Decoder() = default;

void Mp3Decoder::Close() {
  m_h.reset();
  m_state = State::Closed;
  m_error.clear();
  m_size = m_read = m_frames = 0;
  m_sourceRate = m_sourceChannels = 0;
  m_rs = Resampler{};
}

void Mp3Decoder::Fail(const std::string& reason) {
  m_state = State::Failed;
  m_error = reason;
  if (m_h) {
    // Nothing more is read; the reason stays.
    if (m_h->file != nullptr) std::fclose(m_h->file);
    m_h->file = nullptr;
  }
}

bool Mp3Decoder::Begin() {
  InitLibraryOnce();
  int err = MPG123_OK;
  m_h->mh = mpg123_new(nullptr, &err);
  if (m_h->mh == nullptr) {
    Fail("the MP3 decoder could not be created");
    return false;
  }
  mpg123_handle* mh = m_h->mh;
  // One output format only: the library converts every source to it.
  // Stereo 16-bit at the source's own rate; this class resamples. (The
  // library's own resampler walks every frame a damaged header claims,
  // billions of them, before the first output.)
  const long flags = MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_GAPLESS;
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  bool formats = mpg123_format_none(mh) == MPG123_OK;
  for (size_t i = 0; formats && i < rateCount; ++i)
    formats = mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
  if (mpg123_param(mh, MPG123_FLAGS, flags, 0) != MPG123_OK || !formats ||
      mpg123_open_feed(mh) != MPG123_OK) {
    Fail(std::string("the MP3 decoder could not be set up: ") + mpg123_strerror(mh));
    return false;
  }
  m_state = State::Running;
  return true;
}

bool Mp3Decoder::OpenFile(const std::string& path) {
  Close();
  m_h = std::make_unique<Handle>();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Fail("\"" + path + "\" is not a file that can be read");
    return false;
  }
  m_h->file = std::fopen(path.c_str(), "rb");
  if (m_h->file == nullptr) {
    Fail("\"" + path + "\" cannot be opened");
    return false;
  }
  m_size = static_cast<uint64_t>(st.st_size);
  return Begin();
}

bool Mp3Decoder::OpenMemory(const void* data, size_t size) {
  Close();
  m_h = std::make_unique<Handle>();
  if (size > 0) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_h->memory.assign(bytes, bytes + size);
  }
  m_size = size;
  return Begin();
}

int32_t Mp3Decoder::Progress() const {
  if (m_state == State::Done) return 1000;
  if (m_size == 0) return 0;
  return static_cast<int32_t>(std::min<uint64_t>(m_read, m_size) * 1000 / m_size);
}

// Takes every frame the library can decode from what it was fed so far.
bool Mp3Decoder::Drain(std::vector<int16_t>& out) {
  mpg123_handle* mh = m_h->mh;
  for (;;) {
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    const int rc = mpg123_decode_frame(mh, &frameNumber, &audio, &bytes);
    if (rc == MPG123_NEED_MORE) return true;
    if (rc == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(mh, &rate, &channels, &encoding);
      if (rate <= 0 || channels != kChannels || encoding != MPG123_ENC_SIGNED_16) {
        Fail("the MP3 decoder cannot give 16-bit stereo for this file");
        return false;
      }
      if (rate != m_rs.rate) m_rs = Resampler{static_cast<int32_t>(rate)};
      mpg123_frameinfo info{};
      if (mpg123_info(mh, &info) == MPG123_OK) {
        m_sourceRate = static_cast<int32_t>(info.rate);
        m_sourceChannels = info.mode == MPG123_M_MONO ? 1 : 2;
      }
      continue;
    }
    if (rc != MPG123_OK) {
      Fail(std::string("the MP3 data cannot be decoded: ") + mpg123_strerror(mh));
      return false;
    }
    if (audio != nullptr && bytes >= 4) {
      Resample(reinterpret_cast<const int16_t*>(audio), bytes / 4, out);
    }
  }
}

// Linear interpolation from the source rate to kRate. Output frame k lies
// at source frame k x rate / kRate; source frames are counted from the
// start, the one before the current block kept in `last`. A null block
// ends the stream: the outputs up to the last source frame hold its value.
void Mp3Decoder::Resample(const int16_t* frames, size_t count, std::vector<int16_t>& out) {
  Resampler& r = m_rs;
  if (r.rate <= 0) return;
  const auto emit = [&](int16_t left, int16_t right) {
    out.push_back(left);
    out.push_back(right);
    ++m_frames;
    ++r.produced;
  };
  if (frames == nullptr) {
    while (r.consumed > 0 && r.produced * static_cast<uint64_t>(r.rate) / kRate < r.consumed)
      emit(r.last[0], r.last[1]);
    return;
  }
  if (r.rate == kRate) {
    const size_t at = out.size();
    out.resize(at + count * 2);
    std::memcpy(out.data() + at, frames, count * 2 * sizeof(int16_t));
    m_frames += count;
    r.produced += count;
    r.consumed += count;
    r.last[0] = frames[count * 2 - 2];
    r.last[1] = frames[count * 2 - 1];
    return;
  }
  const uint64_t base = r.consumed;  // global index of frames[0]
  const uint64_t end = base + count;
  out.reserve(out.size() + (count * kRate / static_cast<uint64_t>(r.rate) + 2) * 2);
  for (;;) {
    const uint64_t position = r.produced * static_cast<uint64_t>(r.rate);
    const uint64_t i = position / kRate;
    if (i + 1 >= end) break;
    const double frac = static_cast<double>(position % kRate) / kRate;
    const int16_t* a = i >= base ? frames + (i - base) * 2 : r.last;
    const int16_t* b = frames + (i + 1 - base) * 2;
    emit(static_cast<int16_t>(std::lrint(a[0] + (b[0] - a[0]) * frac)),
         static_cast<int16_t>(std::lrint(a[1] + (b[1] - a[1]) * frac)));
  }
  r.consumed = end;
  r.last[0] = frames[count * 2 - 2];
  r.last[1] = frames[count * 2 - 1];
}

Mp3Decoder::State Mp3Decoder::Step(std::vector<int16_t>& out, size_t stepBytes) {
  if (m_state != State::Running) return m_state;
  const size_t want = std::clamp<size_t>(stepBytes, 1, kStepBytes);
  const unsigned char* input = nullptr;
  size_t got = 0;
  if (m_h->file != nullptr) {
    m_h->chunk.resize(want);
    got = std::fread(m_h->chunk.data(), 1, want, m_h->file);
    if (got == 0 && std::ferror(m_h->file)) {
      Fail("the MP3 file could not be read to its end");
      return m_state;
    }
    input = m_h->chunk.data();
  } else {
    const uint64_t left = m_size - std::min(m_read, m_size);
    got = static_cast<size_t>(std::min<uint64_t>(want, left));
    input = m_h->memory.data() + m_read;
  }
  if (got > 0) {
    if (mpg123_feed(m_h->mh, input, got) != MPG123_OK) {
      Fail(std::string("the MP3 decoder cannot take more data: ") + mpg123_strerror(m_h->mh));
      return m_state;
    }
    m_read += got;
  }
  if (!Drain(out)) return m_state;
  // A file may grow or shrink while it is read; its end is where reading ends.
  const bool atEnd = m_h->file != nullptr ? got < want : m_read >= m_size;
  if (atEnd) {
    Resample(nullptr, 0, out);  // the frames after the last source frame
    if (m_frames == 0) {
      Fail("the file holds no MP3 audio");
    } else {
      m_state = State::Done;
      if (m_h->file != nullptr) std::fclose(m_h->file);
      m_h->file = nullptr;
    }
  }
  return m_state;
}

}  // namespace platform::media
