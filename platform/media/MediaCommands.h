#pragma once
// The multimedia command strings the program sends, and nothing more: a
// sound file opened under an alias and played through MediaPlayback, the CD
// audio device behind ICdAudioDevice, and "close all". Keywords are matched
// without regard to case; a path may be enclosed in double quotes (then it
// may hold blanks). Positions and lengths are milliseconds, replies decimal
// text; a command that fails or is not known gives an empty reply and an
// error number other than 0.
//
// Commands (n a decimal number, <a> an alias of an open file):
//   open "<path>" alias <a>        open <path> alias <a>
//   open "<path>" type mpegVideo | AVIVideo alias <a> [parent n] [style popup | child]
//        an AVI video shown in a window of the program, a child of window n
//        (a window of the program; without parent a top-level window)
//   put <a> window at x y w h        (a video: its window's place and size)
//   play <a> repeat                  (a video: over and over until stopped)
//   set <a> time format milliseconds     status <a> length | position | mode
//   play <a> [from n]   stop <a>   pause <a>   seek <a> to n   close <a>
//   open cdaudio   close cdaudio   set cdaudio time format milliseconds
//   status cdaudio media present | number of tracks | length | position
//                  | current track | position track n
//   play cdaudio [from n]   stop cdaudio   pause cdaudio   seek cdaudio to n
//   set cdaudio door open | closed
//   close all
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/VideoOutput.h"

namespace platform::media {

class MediaPlayback;
class VideoPlayback;

// A CD drive as the commands need it. Times in milliseconds; tracks count
// from 1. Answers of false or -1 mean the drive could not do it.
class ICdAudioDevice {
 public:
  virtual ~ICdAudioDevice() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool MediaPresent() = 0;
  virtual int32_t NumberOfTracks() = 0;
  virtual int64_t TrackStart(int32_t track) = 0;
  virtual int64_t Length() = 0;
  virtual int64_t Position() = 0;
  virtual int32_t CurrentTrack() = 0;
  virtual bool Play(int64_t from) = 0;  // from < 0: where it stands
  virtual bool Stop() = 0;
  virtual bool Pause() = 0;
  virtual bool Seek(int64_t to) = 0;
  virtual bool SetDoor(bool open) = 0;
};

// The drive the program ships with: there is none. It finds no CD ("false"),
// no tracks, and every other command fails.
std::unique_ptr<ICdAudioDevice> NoCdDrive();

class MediaCommands {
 public:
  enum Error : int32_t { kOk = 0, kUnknownCommand = 1, kFailed = 2, kNoSuchAlias = 3 };

  explicit MediaCommands(std::unique_ptr<ICdAudioDevice> cd = NoCdDrive());
  ~MediaCommands();
  MediaCommands(const MediaCommands&) = delete;
  MediaCommands& operator=(const MediaCommands&) = delete;

  // Runs one command; the reply, and the error number when asked for.
  std::string Send(const std::string& command, int32_t* error = nullptr);

  // The file open under an alias (tests); nullptr when none.
  MediaPlayback* Alias(const std::string& alias);
  VideoPlayback* VideoAlias(const std::string& alias);
  void SetCdDevice(std::unique_ptr<ICdAudioDevice> cd);
  // How videos get their windows; without a maker no video opens.
  void SetVideoWindowMaker(VideoWindowMaker maker);

 private:
  struct Entry;
  std::string Run(const std::string& command, int32_t& error);
  std::string Cd(const std::string& rest, int32_t& error);
  std::string Video(Entry& entry, const std::string& verb, const std::vector<std::string>& words,
                    int32_t& error);

  std::mutex m_mutex;
  std::unique_ptr<ICdAudioDevice> m_cd;
  VideoWindowMaker m_videoWindows;
  std::map<std::string, std::unique_ptr<Entry>> m_aliases;  // lower-case names
};

// The process's command interpreter, as the platform's one is.
MediaCommands& TheMediaCommands();

}  // namespace platform::media
