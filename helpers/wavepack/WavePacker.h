// The mix-file wave packer: embeds the wave files a mix uses behind the
// document in the mix's engine block (a wave-list start chunk, then one
// chunk per wave holding the wave's name, its source path and its bytes) and
// extracts them again into a destination folder; and a rate doubler for
// 16-bit waves. Texts are the caller's 8-bit Windows-1252 texts; paths in
// them may use "\" or "/" and are looked up case-insensitively.
#pragma once

#include <cstdint>
#include <string>

namespace ostrel {

inline constexpr uint16_t kWaveListTag = 0xF000;
inline constexpr uint16_t kWaveTag = 0xF100;

class CWavePacker {
 public:
  CWavePacker() = default;
  ~CWavePacker();
  CWavePacker(const CWavePacker&) = delete;
  CWavePacker& operator=(const CWavePacker&) = delete;

  // Closes the mix file open before and opens an existing regular file for
  // reading and writing, locked against every other opener.
  bool OpenMixFile(const std::string& path);
  void CloseMixFile();
  // Appends the wave-list start chunk; 1, or 0 when no mix file is open or
  // the write fails.
  int32_t WriteWaveList();
  // Appends one wave chunk with the file's bytes. False (and the mix file
  // cut back to its length before) when the file cannot be read whole, the
  // chunk would exceed 4 GiB or the write fails.
  bool WriteNextWave(const std::string& name, const std::string& path);
  // The folder extracted waves go to; false (the old one kept) when the path
  // names no folder.
  bool SetDefaultDestination(const std::string& folder);
  // Leaves the mix file just behind its wave-list start chunk; false when
  // there is none, a chunk's size is below 6 or no mix file is open.
  bool ReadWaveList();

  struct NextWave {
    bool ok = false;
    std::string name;        // as stored
    std::string sourcePath;  // as stored
    std::string output;      // the file on disk (Windows-1252); empty when none
  };
  // Reads the next chunk; for a wave chunk makes its file available: the
  // stored source path when that file holds the same bytes, else a file in
  // the destination folder named after the source path's last part (an
  // existing one with the same bytes is reused, others are not touched).
  NextWave CreateNextWaveFile();

 private:
  bool ReadAt(void* buffer, uint64_t size);
  uint64_t FileSize() const;

  int m_fd = -1;
  uint64_t m_position = 0;
  bool m_ended = true;        // no mix file, or a read came short
  std::string m_destination;  // native folder ending in "/", or empty
};

// The file name a stored source path is extracted under: its last part after
// "\" or "/", control bytes replaced by "_", "wave" for "", "." and "..", and
// ".wav" added unless it ends so (any case).
std::string ExtractedName(const std::string& storedPath);

// Writes a 44100 Hz copy of a 16-bit mono or stereo WAV file, each frame
// followed by its mean with the next (the last frame repeated). False, and no
// file written, when the source is missing, not such a wave or unreadable,
// either path lacks ".wav", or the destination's folder is missing.
bool Convert22KTo44K(const std::string& source, const std::string& destination);

}  // namespace ostrel
