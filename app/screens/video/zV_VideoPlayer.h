// The intro video player: a black, borderless form over the whole screen
// that plays the intro video once and then the preloader video over and over
// through the multimedia command strings, under the alias "Animation".
//
// Nothing in the program starts it: PlayIntros is its one entry, and whoever
// calls it closes the looping preloader afterwards (CloseVideo, or any
// "close all") and hides the form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::win {
class Window;
}

namespace korvan {

// What the player uses of the program; ProgramVideoPlayerHost gives the
// program's own answers, tests a recording fake.
class IVideoPlayerHost {
 public:
  virtual ~IVideoPlayerHost() = default;
  // A multimedia command string: its reply, and its error number (0: done).
  virtual std::string SendMci(const std::string& command, int32_t& error) = 0;
  // The platform's asynchronous key state of a virtual-key code.
  virtual int16_t AsyncKeyState(int32_t virtualKey) = 0;
  // Lets pending window messages run.
  virtual void DoEvents() = 0;
  virtual void Sleep(int32_t ms) = 0;
  virtual bool FileExists(const std::string& path) = 0;
  virtual void ZeigeUhr() = 0;  // the hourglass pointer
  virtual void NullMaus() = 0;  // no pointer
};

// The program's answers: the process's multimedia commands (videos shown in
// windows of the program), the key state and message pump of the window
// layer, real sleeps.
std::unique_ptr<IVideoPlayerHost> ProgramVideoPlayerHost();

class zV_VideoPlayer {
 public:
  static constexpr int32_t kIntroWidth = 480, kIntroHeight = 360;
  static constexpr int32_t kPreloaderWidth = 320, kPreloaderHeight = 100;

  // The screen the form covers and the two folders the videos are looked for
  // in, each ending in "/": the media folder first, then the program folder.
  struct Places {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    std::string mediaFolder;
    std::string programFolder;
  };
  // The program's: UniMatrix's screen size and program folder, and
  // "ZorvoMedia/Korvan/" in YR_ToolBox::GetWindowsDir.
  static Places ProgramPlaces();

  // The host outlives the player.
  zV_VideoPlayer(IVideoPlayerHost& host, Places places);
  // Closes the video the form still shows.
  ~zV_VideoPlayer();
  zV_VideoPlayer(const zV_VideoPlayer&) = delete;
  zV_VideoPlayer& operator=(const zV_VideoPlayer&) = delete;

  // Open the videos with device type mpegVideo; false: AVIVideo.
  bool mpegFlag = false;

  // The reply of a command, at most 127 characters, cut at a NUL.
  std::string SendMCI(const std::string& command);
  std::string OpenPreloaderVideo(const std::string& path);
  std::string OpenIntroVideo(const std::string& path);
  std::string PlayIntroVideo();
  std::string PlayPreloaderVideo();
  void CloseVideo();
  // Plays the intro and starts the preloader; `folder` is where the decoder
  // file "mpg4ds32.ax" is looked for. Always 0.
  int32_t PlayIntros(const std::string& folder);

  platform::win::Window& Form() { return *m_form; }

 private:
  std::string OpenVideo(const std::string& path, int32_t width, int32_t height);
  // The file in the media folder, else in the program folder; empty when
  // neither holds it.
  std::string FindVideo(const std::string& name);
  bool KeyDown(int32_t virtualKey) { return m_host.AsyncKeyState(virtualKey) != 0; }

  IVideoPlayerHost& m_host;
  Places m_places;
  std::unique_ptr<platform::win::Window> m_form;
  bool m_opened = false;  // a video was opened in the form
};

}  // namespace korvan
