/*
 * Drives MediaCommands with command strings, as a program would send them, and checks each reply
 * and error code. It covers wave and MP3 files opened under aliases, status queries, playing to
 * the end, refused commands, the absent CD drive and MediaPlayerControl's numbered properties.
 * Sound streams open on a null device with a manual clock, so a test moves playback on itself by
 * pulling frames through the last stream opened.
 */
#include "media/MediaCommands.h"

#include <gtest/gtest.h>

#include "audio/SoundOutput.h"
#include "media/MediaPlayback.h"
#include "media/MediaPlayerControl.h"
#include "media/fixture/Mp3Fixture.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace platform::media {
namespace {

// Streams open on the manual null device; the test pulls them.
class ManualOutput {
 public:
  ManualOutput() {
    // The opener is replaced for this object's lifetime, and each stream opened meanwhile is
    // recorded in last. The destructor puts the former opener back.
    m_previous = platform::SetSoundOutputOpener(
        [this](const platform::SoundOutputFormat& f, platform::SoundPullCallback& p) {
          auto s = platform::OpenNullSoundOutput(f, p, platform::NullClock::Manual);
          // last only observes the stream; ownership goes back to the caller of the opener.
          last = s.get();
          return s;
        });
  }
  ~ManualOutput() { platform::SetSoundOutputOpener(m_previous); }
  platform::SoundOutputStream* last = nullptr;

 private:
  platform::SoundOutputOpener m_previous;
};

// Pulls until the playback reaches its end (or gives up).
void PlayToEnd(ManualOutput& out, MediaPlayback& p) {
  // WaitDecoded comes first, so LengthMs, the loop bound, is read only once decoding is over.
  p.WaitDecoded();
  while (p.PositionMs() < p.LengthMs()) out.last->PullNow(1);
}

class MediaCommandsTest : public testing::Test {
 protected:
  // 24000 mono samples at 8000 Hz make 3000 ms, the length the tests expect.
  void SetUp() override {
    // 3000 ms at 8000 Hz, in a folder with a blank in its name.
    testsupport::WriteFile(m_dir / "my takes/take 1.wav",
                           testsupport::WaveBytes(std::vector<int16_t>(24000, 1000), 1, 8000));
  }
  std::string Send(const std::string& c, int32_t expectError = 0) {
    // Because error starts at -1, a command that never writes it fails the comparison even when 0
    // is expected.
    int32_t error = -1;
    std::string reply = m_commands.Send(c, &error);
    EXPECT_EQ(error, expectError) << c;
    return reply;
  }
  testsupport::TempDir m_dir{"mediacommands"};
  ManualOutput m_out;
  // Members are destroyed in reverse order, so the commands and their streams go before the opener
  // is restored and before the folder is removed.
  MediaCommands m_commands;
};

TEST_F(MediaCommandsTest, AWaveUnderAnAliasPlaysToItsEnd) {
  const std::string path = m_dir / "my takes/take 1.wav";
  Send("open \"" + path + "\" alias wAudio");
  Send("set wAudio time format milliseconds");
  EXPECT_EQ(Send("status wAudio length"), "3000");
  // The alias is matched regardless of case.
  EXPECT_EQ(Send("status WAUDIO position"), "0");
  Send("play wAudio");
  EXPECT_EQ(Send("status wAudio mode"), "playing");
  PlayToEnd(m_out, *m_commands.Alias("wAudio"));
  EXPECT_EQ(Send("status wAudio position"), "3000");
  EXPECT_EQ(Send("status wAudio mode"), "stopped");
  // Playing from a point moves the position there: 1500 of the 3000 ms.
  Send("play wAudio from 1500");
  EXPECT_EQ(Send("status wAudio position"), "1500");
  Send("stop wAudio");
  Send("close wAudio");
  EXPECT_EQ(Send("status wAudio length", MediaCommands::kNoSuchAlias), "");
}

TEST_F(MediaCommandsTest, PathsAndRefusals) {
  // An unquoted path with blanks, and one written with backslashes.
  std::string windows = m_dir / "my takes/take 1.wav";
  // Turns every slash into a backslash, so the same file is opened through a Windows-style path.
  for (char& c : windows) c = c == '/' ? '\\' : c;
  testsupport::WriteFile(m_dir / "say \"hi\".wav",
                         testsupport::ReadFile(m_dir / "my takes/take 1.wav"));
  // Three spellings of a path: unquoted with blanks, quoted with backslashes and a type, and
  // quoted while itself holding quotes. Each must open to the same 3000 ms sound.
  for (const std::string& open : {"open " + (m_dir / "my takes/take 1.wav") + " alias a",
                                  "open \"" + windows + "\" type waveaudio alias a",
                                  "open \"" + (m_dir / "say \"hi\".wav") + "\" alias a"}) {
    SCOPED_TRACE(open);
    Send(open);
    EXPECT_EQ(Send("status a length"), "3000");
    Send("close a");
  }
  // Each refused command must reply with an empty string and the given code. A missing file or a
  // folder fails to open, an open without an alias is not understood, and an unknown verb before
  // an alias name reports that alias as unknown.
  struct Case {
    std::string command;
    int32_t error;
  } refused[] = {
      {"open \"" + (m_dir / "missing.wav") + "\" alias a", MediaCommands::kFailed},
      {"open \"" + (m_dir / "my takes") + "\" alias a", MediaCommands::kFailed},
      {"open \"" + (m_dir / "my takes/take 1.wav") + "\"", MediaCommands::kUnknownCommand},
      {"status nothing length", MediaCommands::kNoSuchAlias},
      {"dance wAudio", MediaCommands::kNoSuchAlias},
      {"play", MediaCommands::kUnknownCommand},
      {"", MediaCommands::kUnknownCommand},
  };
  for (const Case& c : refused) EXPECT_EQ(Send(c.command, c.error), "");
  Send("open \"" + (m_dir / "my takes/take 1.wav") + "\" alias wAudio");
  EXPECT_EQ(Send("status wAudio colour", MediaCommands::kUnknownCommand), "");
  EXPECT_EQ(Send("seek wAudio to nowhere", MediaCommands::kUnknownCommand), "");
  Send("close all");
  EXPECT_EQ(m_commands.Alias("wAudio"), nullptr);
}

TEST_F(MediaCommandsTest, AnMp3IsDecodedAheadAndPlaysToItsEnd) {
  ASSERT_TRUE(mp3fixture::WriteMp3(m_dir / "tone.mp3", mp3fixture::Sine(1.0, 44100, 2), 2, 44100));
  Send("open \"" + (m_dir / "tone.mp3") + "\" alias song");
  Send("play song");
  MediaPlayback& p = *m_commands.Alias("song");
  PlayToEnd(m_out, p);
  EXPECT_TRUE(p.LengthKnown());
  // One second of tone, allowed 30 ms either way.
  EXPECT_NEAR(static_cast<double>(p.LengthMs()), 1000, 30);
  EXPECT_EQ(Send("status song position"), Send("status song length"));
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(MediaCommandsTest, TheShippedDriveFindsNoCd) {
  // With no disc found, the drive reports no medium and no tracks. Anything that needs a disc
  // fails with kFailed, while setting the time format and closing are still accepted.
  EXPECT_EQ(Send("Status CDaudio media present"), "false");
  EXPECT_EQ(Send("Status CDaudio number of tracks"), "0");
  for (const char* c : {"open cdaudio", "Set CDaudio door open", "status cdaudio length",
                        "status cdaudio position track 1", "play cdaudio from 100"})
    EXPECT_EQ(Send(c, MediaCommands::kFailed), "") << c;
  Send("set cdaudio time format milliseconds");
  Send("close cdaudio");
}

TEST_F(MediaCommandsTest, ThePlayerControlTakesItsProperties) {
  MediaPlayerControl control;
  // The -800 given here is what the -8 dB check below relies on: 1000 x 10^(-8/20) = 398.1, cut to
  // 398.
  EXPECT_TRUE(control.PutProperty(19, int32_t{-800}));
  for (int32_t inert : {1030, 1017, 1018}) EXPECT_TRUE(control.PutProperty(inert, int32_t{1}));
  EXPECT_TRUE(control.PutProperty(27, true));
  EXPECT_TRUE(control.PutProperty(1026, m_dir / "my takes/take 1.wav"));
  EXPECT_TRUE(control.IsPlaying());  // auto-start
  // The 1.5 set here reads back as a position of 1500 ms.
  EXPECT_TRUE(control.PutProperty(15, 1.5));
  EXPECT_EQ(control.Playback()->PositionMs(), 1500);
  // -8 dB: 1000 becomes 398.
  int16_t frames[4] = {};
  control.Playback()->PullFrames(frames, 4);
  EXPECT_EQ(frames[0], 398);
  EXPECT_TRUE(control.Call(2003));
  EXPECT_FALSE(control.IsPlaying());
  EXPECT_TRUE(control.Call(2001));
  // An empty path drops the playback. A missing file, a text where a number is wanted and an
  // unknown call number are each refused.
  EXPECT_TRUE(control.PutProperty(1026, std::string()));
  EXPECT_EQ(control.Playback(), nullptr);
  EXPECT_FALSE(control.PutProperty(1026, m_dir / "missing.mp3"));
  EXPECT_FALSE(control.PutProperty(19, std::string("loud")));
  EXPECT_FALSE(control.Call(77));
}

}  // namespace
}  // namespace platform::media
