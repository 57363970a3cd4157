/*
 * Converts an MP3 into a WAV one step at a time through a single Conversion object that every call
 * shares under g_mutex. Start opens the decoder and writes a 44-byte header with a zero data size
 * to "<destination>.decoding". Each Step appends one batch of decoded samples. On Done, Finish
 * rewrites the header with the real size and renames the file over the destination. Every failure,
 * and End, goes through Abandon, which closes and deletes the temporary file. SoundPlay and
 * SoundSchritt only forward to this object, and LastError copies its last error.
 */
#include "Vexar_kom/Vexar_kom.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "media/Mp3Decoder.h"
#include "zvac/files/ZvPath.h"
#include "zvac/texts/ZvCp1252.h"

namespace {

using platform::media::Mp3Decoder;

// A null path becomes an empty text, which Start refuses.
std::string Native(const char* path) {
  if (path == nullptr) return {};
  return std::string(zvac::ZvNativePath(zvac::Cp1252ToUtf8(path).c_str()).GetText());
}

class Conversion {
 public:
  bool Start(const std::string& source, const std::string& destination) {
    // Any conversion still open is abandoned first, and its "ended" reason is then cleared so it
    // is not reported for the new one.
    End();
    m_error.clear();
    m_completed = false;
    if (source.empty() || destination.empty() || !m_decoder.OpenFile(source)) {
      m_error = source.empty() ? "no source" : m_decoder.Error();
      return false;
    }
    m_destination = destination;
    // The temporary file sits beside the destination, for example "out.wav" becomes
    // "out.wav.decoding".
    m_temporary = destination + ".decoding";
    m_file = std::fopen(m_temporary.c_str(), "wb");
    uint8_t header[44];
    // The zero data size is only a placeholder; Finish writes the real size once the count is
    // known.
    platform::media::PcmWaveHeader(header, 0, Mp3Decoder::kChannels, Mp3Decoder::kRate);
    if (m_file == nullptr || std::fwrite(header, 1, sizeof header, m_file) != sizeof header) {
      Abandon("\"" + m_temporary + "\" cannot be written");
      return false;
    }
    m_dataBytes = 0;
    return true;
  }

  int32_t Step() {
    // With no file open (never started, finished or abandoned), every step answers the end.
    if (m_file == nullptr) return 1000;
    m_samples.clear();
    const Mp3Decoder::State state = m_decoder.Step(m_samples);
    const uint64_t bytes = m_samples.size() * sizeof(int16_t);
    // The limit is checked before anything is written, so data past kMaxWaveDataBytes never
    // reaches the file or the size cast in Finish.
    if (m_dataBytes + bytes > platform::media::kMaxWaveDataBytes) {
      Abandon("the decoded sound is too long for one WAV file");
      return 1000;
    }
    // A batch is written even when the decoder reports Failed or Done, so the last samples are
    // counted before Finish or Abandon.
    if (bytes > 0 && std::fwrite(m_samples.data(), 1, bytes, m_file) != bytes) {
      Abandon("\"" + m_temporary + "\" cannot be written");
      return 1000;
    }
    m_dataBytes += bytes;
    if (state == Mp3Decoder::State::Failed) {
      Abandon(m_decoder.Error());
      return 1000;
    }
    if (state == Mp3Decoder::State::Done) {
      Finish();
      return 1000;
    }
    // Progress is capped at 999, so 1000 only ever means the conversion has ended.
    return std::min(m_decoder.Progress(), 999);
  }

  // Ends a running conversion without its file.
  void End() {
    // With no file open this does nothing, so a finished conversion keeps its Completed flag and
    // its error.
    if (m_file != nullptr) Abandon("the conversion was ended");
  }

  bool Completed() const { return m_completed; }
  const std::string& Error() const { return m_error; }

 private:
  // The header is rewritten at offset 0 with the counted size. The file is closed whatever
  // happened, and only if the write, the close and the rename all succeed is the conversion marked
  // complete; otherwise the temporary file is removed and the destination is left as it was.
  void Finish() {
    uint8_t header[44];
    platform::media::PcmWaveHeader(header, static_cast<uint32_t>(m_dataBytes),
                                   Mp3Decoder::kChannels, Mp3Decoder::kRate);
    const bool written = std::fseek(m_file, 0, SEEK_SET) == 0 &&
                         std::fwrite(header, 1, sizeof header, m_file) == sizeof header;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed || std::rename(m_temporary.c_str(), m_destination.c_str()) != 0) {
      std::remove(m_temporary.c_str());
      m_error = "\"" + m_destination + "\" cannot be written";
      return;
    }
    m_completed = true;
    m_decoder.Close();
  }

  // m_completed is left false here, as Start set it, so an abandoned conversion never counts as
  // complete.
  void Abandon(const std::string& reason) {
    if (m_file != nullptr) std::fclose(m_file);
    m_file = nullptr;
    std::remove(m_temporary.c_str());
    m_error = reason;
    m_decoder.Close();
  }

  Mp3Decoder m_decoder;
  std::FILE* m_file = nullptr;
  std::string m_destination, m_temporary, m_error;
  uint64_t m_dataBytes = 0;
  bool m_completed = false;
  // Reused by every step and cleared before each decode, so only the newest batch is written.
  std::vector<int16_t> m_samples;
};

// Serialises SoundPlay, SoundSchritt and LastError, which all reach the one shared Conversion.
std::mutex g_mutex;
Conversion& TheConversion() {
  static Conversion conversion;
  return conversion;
}

}  // namespace

namespace vexarkom {
const char* LastError() {
  std::lock_guard lock(g_mutex);
  // The returned pointer stays valid until the next LastError call overwrites this copy.
  static std::string copy;
  copy = TheConversion().Error();
  return copy.c_str();
}
}  // namespace vexarkom

extern "C" int32_t SoundPlay(const char* source, int32_t, const char* destination) {
  try {
    std::lock_guard lock(g_mutex);
    // Exceptions are caught, so none crosses the C boundary; a start that throws answers 0.
    return TheConversion().Start(Native(source), Native(destination)) ? 1 : 0;
  } catch (...) {
    return 0;  // not reported: the library tells its failures by its answers
  }
}

extern "C" int32_t SoundSchritt(int32_t command) {
  try {
    std::lock_guard lock(g_mutex);
    Conversion& c = TheConversion();
    // Any command other than 1000 is treated as a step.
    if (command == 1000) {
      c.End();
      // Completed is true only when Finish renamed the file, so ending a conversion that was still
      // running answers 0.
      return c.Completed() ? 1000 : 0;
    }
    return c.Step();
  } catch (...) {
    return 1000;  // not reported: the library tells its failures by its answers
  }
}
