#pragma once
// The media player control of the preview forms, driven by dispatch id:
//   property 1026  file to play (text; "" releases the file)
//   property 19    volume in 1/100 dB (0 full, -10000 silent)
//   property 15    start position in seconds
//   property 27    auto-start: a file set while it is on starts playing
//   properties 1030, 1017, 1018 are taken and have no effect
//   method 2001    play        method 2003  stop
// It plays WAV and MP3 files through MediaPlayback. Unknown ids and values
// of the wrong kind are refused (false), as a late-bound call that fails.
#include <cstdint>
#include <memory>
#include <string>

#include <variant>

namespace platform::media {

class MediaPlayback;

// A property value as a late-bound call passes it.
using ControlValue = std::variant<int32_t, bool, double, std::string>;

class MediaPlayerControl {
 public:
  enum Id : int32_t {
    kCurrentPosition = 15,
    kVolume = 19,
    kAutoStart = 27,
    kFileName = 1026,
    kPlay = 2001,
    kStop = 2003,
  };

  MediaPlayerControl();
  ~MediaPlayerControl();

  bool PutProperty(int32_t id, const ControlValue& value);
  bool Call(int32_t id);

  const std::string& FileName() const { return m_fileName; }
  int32_t Volume() const { return m_volume; }
  bool IsPlaying() const;
  // The open file's playback (tests); nullptr when none is open.
  MediaPlayback* Playback() { return m_playback.get(); }

 private:
  std::unique_ptr<MediaPlayback> m_playback;
  std::string m_fileName;
  int32_t m_volume = 0;
  double m_startSeconds = 0;
  bool m_autoStart = true;
};

}  // namespace platform::media
