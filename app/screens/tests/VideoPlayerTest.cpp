// The intro video player over a recording host: the commands it sends, where
// it places the videos, how the user skips, which files it picks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screens/video/zV_VideoPlayer.h"
#include "window/Window.h"
#include "window/events/Keys.h"

namespace korvan {
namespace {

namespace vk = platform::win::vk;

class FakeHost final : public IVideoPlayerHost {
 public:
  // Every command is logged and reports no error, except the mode status query when statusFails is
  // set, which reports a nonzero error; all other commands return an empty reply.
  std::string SendMci(const std::string& command, int32_t& error) override {
    log.push_back(command);
    error = 0;
    if (command == "status Animation mode") {
      ++polls;
      if (statusFails) error = 263;
      // Both literals decay to const char*, so the std::string stops at the embedded NUL and the
      // reply is just "Playing". With playingPolls 3, queries one to three answer Playing and the
      // fourth answers stopped, which is why the first test expects four status queries.
      return polls <= playingPolls ? "Playing\0junk" : "stopped";
    }
    return {};
  }
  int16_t AsyncKeyState(int32_t key) override {
    // Each key's function gets the number of status queries so far, so a key can turn pressed
    // partway through playback; keys not in the map read 0.
    return keys.count(key) != 0 ? keys[key](polls) : 0;
  }
  void DoEvents() override {}
  // Sleep only adds up the requested milliseconds, so the tests never really wait.
  void Sleep(int32_t ms) override { slept += ms; }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  void ZeigeUhr() override { log.push_back("hourglass"); }
  void NullMaus() override { log.push_back("no pointer"); }

  std::vector<std::string> log;
  std::set<std::string> files;
  // The key's state by how many status queries have run.
  std::map<int32_t, std::function<int16_t(int)>> keys;
  int playingPolls = 3;
  int polls = 0;
  bool statusFails = false;
  int slept = 0;
};

// A 1024 x 768 screen with "/media/" as the media folder and "/program/" as the program folder,
// the order the other tests rely on.
const zV_VideoPlayer::Places kScreen{1024, 768, "/media/", "/program/"};

// Builds the exact open command the player is expected to send, with its own form's handle as
// parent; type is "AVIVideo" or "mpegVideo".
std::string Open(zV_VideoPlayer& p, const std::string& path, const char* type) {
  return "open \"" + path + "\" type " + type + " alias Animation parent " +
         std::to_string(p.Form().handle()) + " style popup";
}

TEST(VideoPlayerTest, TheIntroPlaysToItsEndThenThePreloaderLoopsCentred) {
  FakeHost host;
  host.files = {"/program/intro_int.avi", "/program/preloader_int.avi"};
  zV_VideoPlayer player(host, kScreen);
  EXPECT_EQ(player.PlayIntros("/program/"), 0);
  // Centring on 1024 x 768: the 480 x 360 intro sits at (1024-480)/2 = 272, (768-360)/2 = 204, and
  // the 320 x 100 preloader at 352, 334. Before each close the window is moved off screen to -200
  // -200.
  const std::vector<std::string> expected = {"no pointer",
                                             "close all",
                                             Open(player, "/program/intro_int.avi", "AVIVideo"),
                                             "put Animation window at 272 204 480 360",
                                             "play Animation",
                                             "status Animation mode",
                                             "status Animation mode",
                                             "status Animation mode",
                                             "status Animation mode",
                                             "put Animation window at -200 -200 200 200",
                                             "close Animation",
                                             Open(player, "/program/preloader_int.avi", "AVIVideo"),
                                             "put Animation window at 352 334 320 100",
                                             "play Animation repeat",
                                             "no pointer"};
  EXPECT_EQ(host.log, expected);
  // No decoder file exists in the folder, so the AVI videos are chosen.
  EXPECT_FALSE(player.mpegFlag);
  // The player's form covers the whole screen from the origin.
  const platform::gfx::Rect form = player.Form().geometry();
  EXPECT_EQ(form.left, 0);
  EXPECT_EQ(form.top, 0);
  EXPECT_EQ(form.width(), 1024);
  EXPECT_EQ(form.height(), 768);
}

TEST(VideoPlayerTest, EscTheMouseOrAFailingStatusEndsTheIntro) {
  struct Case {
    const char* what;
    int32_t key;  // 0: none
    bool statusFails;
    // The number of status queries expected before the intro stops.
    int polls;  // status queries sent
  };
  for (const Case& c :
       {Case{"Esc", vk::Escape, false, 2}, Case{"left button", vk::LButton, false, 2},
        Case{"status fails", 0, true, 1}}) {
    FakeHost host;
    host.files = {"/program/intro_int.avi", "/program/preloader_int.avi"};
    // The intro never reports stopped here, so only the key or the failing status can end it.
    host.playingPolls = 1000;
    host.statusFails = c.statusFails;
    // -32768 sets the int16 high bit, the pressed state. The key reads pressed from the second
    // query on, so exactly two queries are sent.
    if (c.key != 0) host.keys[c.key] = [](int polls) -> int16_t { return polls >= 2 ? -32768 : 0; };
    zV_VideoPlayer player(host, kScreen);
    player.PlayIntros("/program/");
    EXPECT_EQ(host.polls, c.polls) << c.what;
    // Only the last six entries are compared; the start of the log matches the first test.
    const std::vector<std::string> tail(host.log.end() - 6, host.log.end());
    const std::vector<std::string> expected = {
        "put Animation window at -200 -200 200 200",
        "close Animation",
        Open(player, "/program/preloader_int.avi", "AVIVideo"),
        "put Animation window at 352 334 320 100",
        "play Animation repeat",
        "no pointer"};
    EXPECT_EQ(tail, expected) << c.what;
  }
}

TEST(VideoPlayerTest, ShiftHeldOrNoVideosLeaveTheHourglass) {
  struct Case {
    const char* what;
    std::function<int16_t(int)> shift;
    std::set<std::string> files;
    std::vector<std::string> log;
  };
  // Counts Shift reads for the last case; captured by reference below.
  int reads = 0;
  const std::vector<Case> cases = {
      {"Shift held", [](int) -> int16_t { return 1; }, {"/program/intro_int.avi"}, {"hourglass"}},
      {"no videos", nullptr, {}, {"no pointer", "close all", "hourglass"}},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.files = c.files;
    if (c.shift) host.keys[vk::Shift] = c.shift;
    zV_VideoPlayer player(host, kScreen);
    player.PlayIntros("/program/");
    EXPECT_EQ(host.log, c.log) << c.what;
  }
  // Shift read as pressed only once does not skip.
  FakeHost host;
  host.files = {"/program/intro_int.avi"};
  // Shift reads pressed on the first read only and released afterwards.
  host.keys[vk::Shift] = [&reads](int) -> int16_t { return ++reads == 1 ? 1 : 0; };
  zV_VideoPlayer player(host, kScreen);
  player.PlayIntros("/program/");
  // Only the intro file exists, so no preloader follows it and the hourglass comes last.
  EXPECT_EQ(host.log.back(), "hourglass") << "the intro ran, no preloader";
  // Entry 2 follows "no pointer" and "close all", so the intro was opened despite the first Shift
  // read.
  EXPECT_EQ(host.log[2], Open(player, "/program/intro_int.avi", "AVIVideo"));
}

TEST(VideoPlayerTest, TheDecoderFileChoosesTheOtherVideosFromEitherFolder) {
  FakeHost host;
  host.files = {"/codecs/mpg4ds32.ax", "/program/intro.avi", "/media/preloader.avi",
                "/program/intro_int.avi", "/program/preloader_int.avi"};
  zV_VideoPlayer player(host, kScreen);
  // The folder is given with backslashes, while the fake knows only "/codecs/mpg4ds32.ax";
  // mpegFlag turning true shows that path was found.
  player.PlayIntros("\\codecs\\");
  EXPECT_TRUE(player.mpegFlag);
  std::vector<std::string> opens;
  for (const std::string& line : host.log)
    if (line.rfind("open ", 0) == 0) opens.push_back(line);
  // With the decoder present the intro comes from the program folder and the preloader from the
  // media folder, both as mpegVideo; the _int files are passed over.
  EXPECT_EQ(opens, (std::vector<std::string>{Open(player, "/program/intro.avi", "mpegVideo"),
                                             Open(player, "/media/preloader.avi", "mpegVideo")}));
}

TEST(VideoPlayerTest, RepliesAreCutAsTheirBuffersHoldThem) {
  // Every reply is 300 characters long, and no file exists.
  struct LongHost final : IVideoPlayerHost {
    std::string SendMci(const std::string&, int32_t& error) override {
      error = 0;
      return std::string(300, 'x');
    }
    int16_t AsyncKeyState(int32_t) override { return 0; }
    void DoEvents() override {}
    void Sleep(int32_t) override {}
    bool FileExists(const std::string&) override { return false; }
    void ZeigeUhr() override {}
    void NullMaus() override {}
  } host;
  zV_VideoPlayer player(host, kScreen);
  // The 300-character reply is cut to 127 characters.
  EXPECT_EQ(player.SendMCI("status Animation length").size(), 127u);
}

}  // namespace
}  // namespace korvan
