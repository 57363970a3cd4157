/*
 * Plays the start-up intro video and then a looping preloader video inside a borderless
 * full-screen form, by sending media-control text commands through an IVideoPlayerHost.
 * ProgramHost binds those commands, key state, message pumping, sleeping and file checks to the
 * platform. Places supplies the screen size and the two folders searched for videos. PlayIntros
 * opens and plays the intro, polls it until it ends or the user breaks it off, and closes it. It
 * then opens the preloader on repeat and returns while it plays; the destructor sends the final
 * close.
 */
#include "screens/video/zV_VideoPlayer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "media/MediaCommands.h"
#include "window/Screen.h"
#include "window/VideoWindow.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"

namespace korvan {

namespace {

// The reply as a buffer of `size` characters holds it: cut at the first NUL
// and to size - 1 characters.
std::string Buffered(const std::string& reply, size_t size) {
  // Example: "playing\0xx" with size 128 gives "playing"; a 200-character reply with size 128 is
  // cut to 127 characters, leaving room for a terminator.
  std::string out = reply.substr(0, reply.find('\0'));
  if (out.size() > size - 1) out.resize(size - 1);
  return out;
}

// Sends media commands through the platform's command interpreter, which makes its video windows
// with the platform maker installed in the constructor.
class ProgramHost final : public IVideoPlayerHost {
 public:
  ProgramHost() {
    // Installed once per host, before this host sends any command.
    platform::media::TheMediaCommands().SetVideoWindowMaker(&platform::win::MakeVideoWindow);
  }
  std::string SendMci(const std::string& command, int32_t& error) override {
    return platform::media::TheMediaCommands().Send(command, &error);
  }
  int16_t AsyncKeyState(int32_t virtualKey) override {
    return platform::win::asyncKeyState(virtualKey);
  }
  void DoEvents() override { platform::win::pumpMessages(); }
  void Sleep(int32_t ms) override {
    // A negative wait becomes no wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
  }
  bool FileExists(const std::string& path) override {
    std::error_code ec;
    // The error code keeps a missing or unreadable path from throwing; it just counts as absent.
    return std::filesystem::is_regular_file(path, ec);
  }
  void ZeigeUhr() override { ToolBox().ZeigeUhr(); }
  void NullMaus() override { platform::win::setAppPointer(platform::win::Pointer::Blank); }
};

}  // namespace

std::unique_ptr<IVideoPlayerHost> ProgramVideoPlayerHost() {
  return std::make_unique<ProgramHost>();
}

zV_VideoPlayer::Places zV_VideoPlayer::ProgramPlaces() {
  Places p;
  p.screenWidth = UniMatrix::screenWidth;
  p.screenHeight = UniMatrix::screenHeight;
  // The platform's screen size is used when the shared values are not set (zero or negative).
  if (p.screenWidth <= 0 || p.screenHeight <= 0) {
    const platform::win::ScreenInfo screen = platform::win::screenInfo();
    p.screenWidth = screen.width;
    p.screenHeight = screen.height;
  }
  // Both folders end in a separator as FindVideo expects, since it appends a bare file name.
  p.mediaFolder = ToolBox().GetWindowsDir() + "ZorvoMedia/Korvan/";
  p.programFolder = UniMatrix::appPath;
  return p;
}

zV_VideoPlayer::zV_VideoPlayer(IVideoPlayerHost& host, Places places)
    : m_host(host), m_places(std::move(places)) {
  platform::win::Window::Options options;
  options.taskbar = false;
  options.background = 0x000000;
  m_form = std::make_unique<platform::win::Window>(options);
  m_form->setKeyPreview(true);
}

// A video the form still shows goes with the form.
zV_VideoPlayer::~zV_VideoPlayer() {
  // m_opened is never cleared, so this close is sent whenever OpenVideo ran; its reply and error
  // are discarded.
  if (m_opened) SendMCI("close Animation");
}

std::string zV_VideoPlayer::SendMCI(const std::string& command) {
  int32_t error = 0;
  // The error is dropped; replies are cut as a 128-character buffer would hold them.
  return Buffered(m_host.SendMci(command, error), 128);
}

std::string zV_VideoPlayer::OpenVideo(const std::string& path, int32_t width, int32_t height) {
  m_opened = true;
  // The alias "Animation" names this video in every later command, and the form's handle as parent
  // places the video window inside the full-screen form; mpegFlag picks the device type.
  const std::string reply = SendMCI("open \"" + path + "\"" +
                                    (mpegFlag ? " type mpegVideo alias Animation parent "
                                              : " type AVIVideo alias Animation parent ") +
                                    std::to_string(m_form->handle()) + " style popup");
  m_form->setGeometry(0, 0, m_places.screenWidth, m_places.screenHeight);
  // Centres the video: a 1024x768 screen and a 640x480 video give x = 192, y = 144.
  const int32_t x = (m_places.screenWidth - width) / 2;
  const int32_t y = (m_places.screenHeight - height) / 2;
  SendMCI("put Animation window at " + std::to_string(x) + " " + std::to_string(y) + " " +
          std::to_string(width) + " " + std::to_string(height));
  m_form->show();
  m_form->raise();
  m_form->activate();  // Esc reaches the program while the video plays
  return reply;
}

std::string zV_VideoPlayer::OpenIntroVideo(const std::string& path) {
  return OpenVideo(path, kIntroWidth, kIntroHeight);
}

std::string zV_VideoPlayer::OpenPreloaderVideo(const std::string& path) {
  return OpenVideo(path, kPreloaderWidth, kPreloaderHeight);
}

std::string zV_VideoPlayer::PlayIntroVideo() { return SendMCI("play Animation"); }

std::string zV_VideoPlayer::PlayPreloaderVideo() { return SendMCI("play Animation repeat"); }

void zV_VideoPlayer::CloseVideo() {
  // The form is repainted before and after a 300 ms wait, then the alias is closed.
  m_form->repaint();
  m_host.Sleep(300);
  m_form->repaint();
  SendMCI("close Animation");
}

std::string zV_VideoPlayer::FindVideo(const std::string& name) {
  // The media folder is tried first, so its copy wins over one of the same name in the program
  // folder; empty folders are skipped so a bare name is never tried on its own.
  for (const std::string* folder : {&m_places.mediaFolder, &m_places.programFolder}) {
    if (folder->empty()) continue;
    const std::string path = *folder + name;
    if (m_host.FileExists(path)) return path;
  }
  return {};
}

int32_t zV_VideoPlayer::PlayIntros(const std::string& folder) {
  namespace vk = platform::win::vk;
  // Shift held at start skips both videos: only ZeigeUhr runs and the pointer is left as it was.
  if (KeyDown(vk::Shift) && KeyDown(vk::Shift)) {
    m_host.ZeigeUhr();
    return 0;
  }
  m_host.NullMaus();

  std::string decoderFolder = folder;
  // Backslashes become slashes so a Windows-style folder still finds the decoder file. Its
  // presence picks intro.avi and preloader.avi, otherwise the _int variants; mpegFlag is only ever
  // set here, never cleared.
  std::replace(decoderFolder.begin(), decoderFolder.end(), '\\', '/');
  const bool mpeg = m_host.FileExists(decoderFolder + "mpg4ds32.ax");
  if (mpeg) mpegFlag = true;
  const std::string intro = FindVideo(mpeg ? "intro.avi" : "intro_int.avi");
  const std::string preloader = FindVideo(mpeg ? "preloader.avi" : "preloader_int.avi");

  // Closes every open media alias first so that "Animation" is free for the intro.
  SendMCI("close all");
  m_host.DoEvents();
  m_host.Sleep(20);

  if (!intro.empty()) {
    OpenIntroVideo(intro);
    m_host.DoEvents();
    m_host.Sleep(50);
    PlayIntroVideo();
    m_host.Sleep(100);
    // Polls about every 50 ms. It stops on a status error, on a mode other than playing or seeking
    // (first seven characters lowercased, so "Playing" matches), or on the left button or Esc.
    for (;;) {
      int32_t error = 0;
      std::string mode = Buffered(m_host.SendMci("status Animation mode", error), 200);
      if (error != 0) break;
      mode = mode.substr(0, 7);
      std::transform(mode.begin(), mode.end(), mode.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (mode != "playing" && mode != "seeking") break;
      if (KeyDown(vk::LButton) || KeyDown(vk::Escape)) break;
      m_host.DoEvents();
      m_host.Sleep(50);
    }
    // The window is moved outside the visible area before CloseVideo repaints the form and waits.
    SendMCI("put Animation window at -200 -200 200 200");
    CloseVideo();
    m_host.DoEvents();
  }

  // The preloader loops and stays open after PlayIntros returns; without one, ZeigeUhr runs
  // instead.
  if (!preloader.empty()) {
    OpenPreloaderVideo(preloader);
    m_host.DoEvents();
    m_host.Sleep(50);
    PlayPreloaderVideo();
    m_host.NullMaus();
  } else {
    m_host.ZeigeUhr();
  }
  // The result is 0 on every path.
  return 0;
}

}  // namespace korvan
