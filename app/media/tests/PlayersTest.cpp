/*
 * Tests the CD player, the WAV player and the MP3 preview against a recording host that logs each
 * call as a string for comparison. The CD tests run zv_cdPlayer through MediaCommands over a
 * scripted drive, whose door and disc decide what each query answers. The WAV tests give the
 * player a lambda as its command channel and answer the status queries from the test case. The
 * last test runs both players on the real command strings, with sound output replaced by a null
 * device whose clock moves only when the test pulls.
 */
#include <gtest/gtest.h>

#include <map>

#include "audio/SoundOutput.h"
#include "media/MediaCommands.h"
#include "media/MediaPlayback.h"
#include "media/MediaPlayerControl.h"
#include "media/fixture/Mp3Fixture.h"
#include "media/players/pxdPreview.h"
#include "media/players/zv_WavPlayer.h"
#include "media/players/zv_cdPlayer.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace korvan {
namespace {

class RecordingHost final : public IMediaHost {
 public:
  std::vector<std::string> calls;
  bool studioShown = false;
  CdStudioValues* studio = nullptr;
  bool* tryFlag = nullptr;

  void NoFileFound(const std::string& path) override { calls.push_back("NoFileFound " + path); }
  void ZeigeUhr() override { calls.push_back("ZeigeUhr"); }
  void ZeigeZeiger() override { calls.push_back("ZeigeZeiger"); }
  void ShowMessage(int32_t answerTo, const std::string& title, const std::string& text,
                   const std::string& button) override {
    calls.push_back("ShowMessage " + std::to_string(answerTo) + " " + title + " " + text + " " +
                    button);
  }
  bool StudioSceneShown() override { return studioShown; }
  void PushStudioStop() override { calls.push_back("PushStudioStop"); }
  // Clears the studio's fillList and the player's try_ on a refill, so the tests can see whether
  // one happened.
  void FillTitleList() override {
    calls.push_back("FillTitleList");
    if (studio != nullptr) studio->fillList = false;
    if (tryFlag != nullptr) *tryFlag = false;
  }
  void ClearSoundCdChecked() override { calls.push_back("ClearSoundCdChecked"); }
};

// A drive with a door and maybe a disc of 12 tracks.
class ScriptedDrive final : public platform::media::ICdAudioDevice {
 public:
  // A disc counts as present only while the door is closed. Without one, the queries answer 0, -1
  // or false, except Stop, Pause and CurrentTrack.
  bool disc = false;
  bool doorOpen = false;
  std::vector<std::string>* log = nullptr;
  // Track t starts at starts[t], and the disc length 2500000 ends track 12.
  int64_t starts[13] = {0,       2000,    185000,  400000,  612500,  800000, 999000,
                        1200000, 1400000, 1650000, 1800000, 2000000, 2250000};
  bool Open() override { return true; }
  void Close() override {}
  bool MediaPresent() override { return disc && !doorOpen; }
  int32_t NumberOfTracks() override { return MediaPresent() ? 12 : 0; }
  int64_t TrackStart(int32_t t) override { return MediaPresent() && t <= 12 ? starts[t] : -1; }
  int64_t Length() override { return MediaPresent() ? 2500000 : -1; }
  int64_t Position() override { return MediaPresent() ? 190000 : -1; }
  int32_t CurrentTrack() override { return 2; }
  bool Play(int64_t) override { return MediaPresent(); }
  bool Stop() override { return true; }
  bool Pause() override { return true; }
  bool Seek(int64_t) override { return MediaPresent(); }
  bool SetDoor(bool open) override {
    doorOpen = open;
    // Door moves go into the host's call log, so their order against host calls can be checked.
    if (log != nullptr) log->push_back(open ? "door open" : "door closed");
    return true;
  }
};

struct CdRig {
  RecordingHost host;
  CdStudioValues studio;
  // Declared before commands, so its default nullptr is applied first and the pointer that
  // MakeDrive stores while commands is built survives.
  ScriptedDrive* drive = nullptr;
  platform::media::MediaCommands commands;
  zv_cdPlayer player;

  explicit CdRig(bool disc)
      : commands(MakeDrive(disc)),
        player(host, studio, [this](const std::string& c) { return commands.Send(c); }) {
    host.studio = &studio;
    host.tryFlag = &player.try_;
    drive->log = &host.calls;
  }
  // MediaCommands takes ownership, and the raw pointer stays valid as long as commands lives.
  std::unique_ptr<platform::media::ICdAudioDevice> MakeDrive(bool disc) {
    auto d = std::make_unique<ScriptedDrive>();
    d->disc = disc;
    drive = d.get();
    return d;
  }
  // Door moves and list refills, in order, without the other host calls.
  std::vector<std::string> Doors() const {
    std::vector<std::string> out;
    for (const std::string& c : host.calls)
      if (c.rfind("door", 0) == 0 || c == "FillTitleList") out.push_back(c);
    return out;
  }
};

// On an empty drive, the first eject closes the door and opens it again. The second closes it and
// clears try_ with no list refill.
TEST(CdPlayer, EjectOnAnEmptyDriveOpensThenOnlyClearsTry) {
  CdRig rig(false);
  rig.player.EjectCD();
  EXPECT_TRUE(rig.drive->doorOpen);
  EXPECT_TRUE(rig.player.try_);
  EXPECT_TRUE(rig.studio.fillList);
  rig.player.EjectCD();
  EXPECT_FALSE(rig.drive->doorOpen);
  EXPECT_FALSE(rig.player.try_);
  EXPECT_EQ(rig.Doors(), (std::vector<std::string>{"door closed", "door open", "door closed"}));
  EXPECT_EQ(rig.host.calls.front(), "ClearSoundCdChecked");
}

TEST(CdPlayer, EjectWithACdOpensAtOnceAndClosingRefillsTheList) {
  CdRig rig(true);
  rig.player.EjectCD();
  EXPECT_TRUE(rig.drive->doorOpen);
  EXPECT_TRUE(rig.player.try_);
  rig.player.EjectCD();  // closes on the CD: the list is filled, try cleared
  EXPECT_FALSE(rig.drive->doorOpen);
  EXPECT_FALSE(rig.player.try_);
  EXPECT_EQ(rig.Doors(), (std::vector<std::string>{"door open", "door closed", "FillTitleList"}));
}

TEST(CdPlayer, TrackLengthsAndPositions) {
  CdRig rig(true);
  struct Case {
    int32_t track;
    double length;
  } cases[] = {{3, 612500.0 - 400000.0}, {12, 2500000.0 - 2250000.0}};
  for (const Case& c : cases) {
    rig.studio.selTitel = c.track;
    rig.studio.numberOfTitel = 12;
    rig.studio.playPosTitel = 500;
    rig.player.OpenTitel();
    EXPECT_EQ(rig.studio.playLength, c.length);
    // For track 3: 212500 / 160 / 1000 = 1.328125.
    EXPECT_DOUBLE_EQ(rig.studio.wength, c.length / 160 / 1000);
    EXPECT_EQ(rig.studio.offsetTitel, rig.drive->starts[c.track]);
    // The CD position is the track's start plus the position within the title, 500.
    EXPECT_EQ(rig.studio.playPosCD, rig.drive->starts[c.track] + 500);
  }
  // Past the last track: the length stays.
  rig.studio.selTitel = 13;
  // Track 13 has no start, so OpenTitel keeps the previous length.
  rig.player.OpenTitel();
  EXPECT_EQ(rig.studio.playLength, 2500000.0 - 2250000.0);
  int32_t two = 2;
  // Drive position 190000 minus track 2's start 185000 gives 5000.
  EXPECT_EQ(rig.player.GetPlayPosCD(two), 190000.0 - 185000.0);
  EXPECT_EQ(rig.player.GetTrackNumber(), 12);
  EXPECT_EQ(rig.player.GetCurrentTrack(), 2);
}

TEST(CdPlayer, QueriesKeepThePointer) {
  CdRig rig(true);
  int32_t to = 1000;
  // Seeking, the readiness check and the track count make no host calls. GetCDLength shows the
  // clock and then the pointer, but not while grabPlay is set.
  rig.player.SeekToPosition(to);
  EXPECT_TRUE(rig.player.CDIsReady());
  rig.player.GetTrackNumber();
  EXPECT_TRUE(rig.host.calls.empty());
  rig.player.GetCDLength();
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"ZeigeUhr", "ZeigeZeiger"}));
  rig.host.calls.clear();
  rig.studio.grabPlay = true;
  rig.player.GetCDLength();
  EXPECT_TRUE(rig.host.calls.empty());
}

TEST(CdPlayer, TheShippedDriveAsksForACd) {
  RecordingHost host;
  CdStudioValues studio;
  // Built without a drive.
  platform::media::MediaCommands commands;  // no drive
  zv_cdPlayer player(host, studio, [&](const std::string& c) { return commands.Send(c); });
  player.EjectCDb4Play();
  // With no CD, the player asks for one through a message carrying answer code 19.
  EXPECT_EQ(host.calls.back(), "ShowMessage 19 M_TITLE M_INSERT_AUDIOCD M_OK");
  EXPECT_FALSE(player.CDIsReady());
  EXPECT_EQ(player.GetCDLength(), 0);
  host.calls.clear();
  // Answer 2 does nothing, while answer 1 refills the title list.
  player.EjectCDb4Play_Answer(2);
  EXPECT_TRUE(host.calls.empty());
  player.EjectCDb4Play_Answer(1);
  EXPECT_EQ(host.calls.back(), "FillTitleList");
}

// ---------------------------------------------------------------- WAV player

TEST(WavPlayer, TheEndOfTheTakeStopsIt) {
  testsupport::TempDir dir("wavplayer");
  testsupport::WriteFile(dir / "my take.wav", testsupport::WaveBytes({1, 2, 3}));
  // A position at or past the 3000 ms length ends the take. With the studio shown, the host is
  // asked to press Stop; otherwise the player stops and closes wAudio itself. A position of 2999
  // or one that is not a number changes nothing.
  struct Case {
    std::string position;
    bool studioShown;
    std::vector<std::string> expected;  // commands after the status query, host calls
  } cases[] = {
      {"2999", true, {}},
      {"3000", true, {"PushStudioStop"}},
      {"3001", true, {"PushStudioStop"}},
      {"3000", false, {"stop wAudio", "close wAudio"}},
      {"", true, {}},  // no number: the position stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    RecordingHost host;
    host.studioShown = c.studioShown;
    std::vector<std::string> sent;
    zv_WavPlayer player(host, [&](const std::string& command) -> std::string {
      sent.push_back(command);
      // The length is fixed at 3000 ms, and the position comes from the case.
      if (command == "status wAudio length") return "3000";
      if (command == "status wAudio position") return c.position;
      return "";
    });
    player.PlayerStart(dir / "my take.wav");
    // Start opens the file under the alias wAudio with its path quoted, switches to milliseconds,
    // reads the length and plays.
    EXPECT_EQ(sent, (std::vector<std::string>{"open \"" + (dir / "my take.wav") + "\" alias wAudio",
                                              "set wAudio time format milliseconds",
                                              "status wAudio length", "play wAudio"}));
    EXPECT_TRUE(player.isPlaying);
    sent.clear();
    player.OnTimer();
    // Skips the tick's first command and appends the host calls to the rest.
    std::vector<std::string> after(sent.begin() + 1, sent.end());
    after.insert(after.end(), host.calls.begin(), host.calls.end());
    EXPECT_EQ(after, c.expected);
  }
}

TEST(WavPlayer, AMissingFileShowsTheMessageOnly) {
  RecordingHost host;
  std::vector<std::string> sent;
  zv_WavPlayer player(host, [&](const std::string& c) {
    sent.push_back(c);
    return std::string();
  });
  // The missing file is reported before any command is sent.
  player.PlayerStart("/no/such/take.wav");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"NoFileFound /no/such/take.wav"}));
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(player.isPlaying);

  pxdPreview preview(host);
  host.calls.clear();
  preview.PlayerStart("/no/such/sample.mp3");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"NoFileFound /no/such/sample.mp3"}));
  EXPECT_EQ(preview.pxdPlayer().Volume(), -800);  // set before the check
  // No file name is kept for a missing file.
  EXPECT_EQ(preview.pxdPlayer().FileName(), "");
  EXPECT_FALSE(preview.imPlaying);
}

// Both players on the real command strings and the manual null device.
TEST(Players, AWaveAndAnMp3PlayToTheirEnd) {
  platform::SoundOutputStream* stream = nullptr;
  // Swaps in a null output whose clock moves only on PullNow and keeps its stream for pulling. The
  // previous opener is put back at the end.
  const platform::SoundOutputOpener previous = platform::SetSoundOutputOpener(
      [&](const platform::SoundOutputFormat& f, platform::SoundPullCallback& p) {
        auto s = platform::OpenNullSoundOutput(f, p, platform::NullClock::Manual);
        stream = s.get();
        return s;
      });
  testsupport::TempDir dir("players");
  // 22050 mono samples at 22050 Hz make one second, hence the 1000 ms length.
  testsupport::WriteFile(dir / "take.wav",
                         testsupport::WaveBytes(std::vector<int16_t>(22050, 500), 1, 22050));
  ASSERT_TRUE(mp3fixture::WriteMp3(dir / "song.mp3", mp3fixture::Sine(0.5, 44100, 2), 2, 44100));

  RecordingHost host;
  host.studioShown = true;
  platform::media::MediaCommands commands;
  zv_WavPlayer wav(host, [&](const std::string& c) { return commands.Send(c); });
  wav.PlayerStart(dir / "take.wav");
  EXPECT_EQ(wav.Length(), 1000);
  // One pull and one tick per round until the host hears the end, with 1000 rounds as the bound.
  for (int i = 0; i < 1000 && host.calls.empty(); ++i) {
    stream->PullNow(1);
    wav.OnTimer();
  }
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PushStudioStop"}));
  EXPECT_EQ(wav.Position(), 1000);
  wav.PlayerStop();
  // Stopping also closes the alias.
  EXPECT_EQ(commands.Alias("wAudio"), nullptr);

  pxdPreview preview(host);
  preview.PlayerStart(dir / "song.mp3");
  EXPECT_TRUE(preview.imPlaying);
  platform::media::MediaPlayback* p = preview.pxdPlayer().Playback();
  ASSERT_NE(p, nullptr);
  // Waits for the decode before pulling up to the length.
  p->WaitDecoded();
  while (p->PositionMs() < p->LengthMs()) stream->PullNow(1);
  // The 0.5 s tone plays to about 500 ms.
  EXPECT_NEAR(static_cast<double>(p->PositionMs()), 500, 30);
  EXPECT_FALSE(preview.pxdPlayer().IsPlaying());
  preview.PlayerStop();
  EXPECT_FALSE(preview.imPlaying);
  // PlayerStop releases the playback.
  EXPECT_EQ(preview.pxdPlayer().Playback(), nullptr);
  platform::SetSoundOutputOpener(previous);
}

}  // namespace
}  // namespace korvan
