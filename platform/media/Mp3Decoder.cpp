#include "media/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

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

void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v & 0xFFFF);
  PutU16(p + 2, v >> 16);
}

}  // namespace

void PcmWaveHeader(uint8_t (&h)[44], uint32_t dataBytes, int channels, int rate) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
  std::memcpy(h, "RIFF", 4);
  PutU32(h + 4, dataBytes + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 1);
  PutU16(h + 22, static_cast<uint32_t>(channels));
  PutU32(h + 24, static_cast<uint32_t>(rate));
  PutU32(h + 28, static_cast<uint32_t>(rate) * blockAlign);
  PutU16(h + 32, blockAlign);
  PutU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataBytes);
}

Mp3Decoder::Mp3Decoder() = default;
Mp3Decoder::~Mp3Decoder() = default;

void Mp3Decoder::Close() {
  m_h.reset();
  m_state = State::Closed;
  m_error.clear();
  m_size = m_read = m_frames = 0;
  m_sourceRate = m_sourceChannels = 0;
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
  const long flags = MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_GAPLESS;
  if (mpg123_param(mh, MPG123_FLAGS, flags, 0) != MPG123_OK ||
      mpg123_param(mh, MPG123_FORCE_RATE, kRate, 0) != MPG123_OK ||
      mpg123_format_none(mh) != MPG123_OK ||
      mpg123_format(mh, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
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
      if (rate != kRate || channels != kChannels || encoding != MPG123_ENC_SIGNED_16) {
        Fail("the MP3 decoder cannot give 44100 Hz 16-bit stereo for this file");
        return false;
      }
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
      const size_t samples = bytes / 4 * 2;
      const size_t at = out.size();
      out.resize(at + samples);
      std::memcpy(out.data() + at, audio, samples * sizeof(int16_t));
      m_frames += samples / 2;
    }
  }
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
