// MP3Decode: decodes an imported MP3 file into a WAV file through the outside
// decoder library, stepped by a 100 ms timer while the progress window is up,
// and lets the user cancel. One instance serves the program (TheMP3Decode());
// tests make their own with scripted neighbours.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "media/FormTimer.h"
#include "media/convert/ProgressWindow.h"

namespace korvan {

// The outside decoder library's two routines (paths in UTF-8).
class IMp3Converter {
 public:
  virtual ~IMp3Converter() = default;
  // 0 or 2000: not started.
  virtual int32_t SoundPlay(const std::string& source, int32_t unused,
                            const std::string& destination) = 0;
  // 0: one step, progress 0..1000; 1000: end the conversion (1000: complete).
  virtual int32_t SoundSchritt(int32_t command) = 0;
};

// The library "Vexar_kom" bound by name; a missing library or routine makes
// SoundPlay answer 0 and SoundSchritt 1000.
std::unique_ptr<IMp3Converter> BoundMp3Converter();

class MP3Decode {
 public:
  static constexpr uint32_t kTimerMs = 100;
  static constexpr const char* kTitle = "MP3 Decode";

  MP3Decode(IProgressWindow& window, IMp3Converter& converter, IFormTimer& timer);
  ~MP3Decode();
  MP3Decode(const MP3Decode&) = delete;
  MP3Decode& operator=(const MP3Decode&) = delete;

  // Decodes source into destination and returns when it has ended. The
  // progress window's cancel flag is set afterwards when no complete WAV
  // file was made (missing or tiny source, not started, cancelled, or a
  // source the library could not decode).
  void StartFile(const std::string& source, const std::string& destination, bool& withProgress);
  // progress = 1000; ends the conversion.
  void StopFile();
  std::string WhoAmI() const { return "MP3Decode"; }
  // The 100 ms timer's tick.
  void DTimer_Timer();

  bool IsLoaded() const { return m_loaded; }
  int32_t Progress() const { return m_progress; }
  bool ProgressMode() const { return m_progressMode; }

 private:
  void Load();
  void Unload();
  int32_t ThreeSteps();

  IProgressWindow& m_window;
  IMp3Converter& m_converter;
  IFormTimer& m_timer;
  bool m_loaded = false;
  int32_t m_progress = 1000;
  bool m_progressMode = false;
  bool m_complete = false;  // the last end of a conversion made its file
};

// The program's instance with the progress window, the bound library and a
// window timer, made on first use.
MP3Decode& TheMP3Decode();

}  // namespace korvan
