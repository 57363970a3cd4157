// vandrel-cli runs scripts against the engine library bound by name, each in
// a process of its own (the engine starts once per process).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "testsupport/WaveBytes.h"

namespace {

// The outcome of one tool run: status is the tool's exit code, or -1 when the pipe could not be
// opened or the process did not exit normally (for example, when a signal ended it).
struct CliRun {
  int status = -1;
  std::string output;  // standard output and error
};

// environment: words "NAME=value" put before the command.
CliRun RunScript(const std::string& script, bool withEngine,
                 const std::string& environment = std::string(), bool trace = true) {
  // Each run gets a folder of its own, so one case's module links and script never meet another's.
  testsupport::TempDir dir("vandrel-cli");
  const std::string modules = dir / "Modules";
  // The placeholder file makes the Modules folder exist even when no engine link is put into it,
  // which the no-engine case needs.
  testsupport::WriteFile(modules + "/.keep", "");
  if (withEngine) {
    // The engine library is linked in as Audio.so only when withEngine is set; leaving it out is
    // how a case runs the tool with no engine in the modules folder.
    EXPECT_EQ(symlink(AUDIO_MODULE_PATH, (modules + "/Audio.so").c_str()), 0);
  }
  EXPECT_EQ(symlink(STAND_IN_ARRANGER_PATH, (modules + "/Plivor.so").c_str()), 0);
  const std::string scriptFile = dir / "script.txt";
  testsupport::WriteFile(scriptFile, script);
  // The command runs through the shell that popen starts. Environment words such as "SONG='...'
  // LO=12" come first, as assignments for the tool alone. Paths are single-quoted, and 2>&1 merges
  // standard error into the captured output.
  const std::string command = environment + " '" + VANDREL_CLI_PATH + "' --manual-clock" +
                              (trace ? " --trace" : "") + " --modules '" + modules + "' '" +
                              scriptFile + "' 2>&1";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // pclose waits for the tool and returns its wait status; WEXITSTATUS extracts the exit code only
  // when WIFEXITED says the tool ended normally.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The start-up call most scripts share, written as one script line. Scripts follow it with "expect
// 0", or with "expect -1" when no engine is linked.
const char* const kStart =
    "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 10 20 800 600 2.3333333333333335 48 "
    "1 1 "
    "1\n";

// A 3-second sample filled from a WAV, played through the null device, then
// saved with the echo on: the file has the sample's length and the echo of
// its click one beat (18900 frames at 140 bpm) later, the left channel 128
// frames after, the right 128 before.
TEST(VandrelCli, TheSampleEditorPlaysAndSavesWithEcho) {
  testsupport::TempDir dir("cli-editor");
  // Three seconds of mono silence at 44100 Hz (132300 frames) with a single click of 16000 at
  // frame 1000, so every nonzero frame of the saved file traces back to the click or its echo.
  std::vector<int16_t> click(132300, 0);
  click[1000] = 16000;
  const std::string in = dir / "in.wav";
  const std::string out = dir / "out.wav";
  testsupport::WriteFile(in, testsupport::WaveBytes(click));
  // "wait 500" is half a second, 22050 frames, and the output pulls in whole steps of 2048 frames.
  // That takes 11 pulls, 22528 frames, the count GetNoStreamedSamples must report. The echo's time
  // and volume of 0.5 are set just before saving.
  const CliRun run = RunScript(std::string(kStart) +
                                   "expect 0\n"
                                   "SetEditorSampleRate 44100\n"
                                   "AlocateEditSample 132300 _\n"
                                   "expect 0 *\n"
                                   "fill 132300 \"" +
                                   in +
                                   "\"\n"
                                   "EditPlay 1\n"
                                   "expect 0\n"
                                   "GetNoStreamedSamples\n"
                                   "expect 0\n"
                                   "wait 500   # 11 pulls of 2048 frames\n"
                                   "GetNoStreamedSamples\n"
                                   "expect 22528\n"
                                   "GetEditorVolume _ _   # the click's peak, "
                                   "fallen since\n"
                                   "expect 0 45~0.1 45~0.1\n"
                                   "EchoUse 1\n"
                                   "EchoSetTime 0.5\n"
                                   "EchoSetVolume 0.5\n"
                                   "EditSaveSample \"" +
                                   out +
                                   "\"\n"
                                   "expect 0\n"
                                   "DoVandrelCleanUp\n"
                                   "expect 0\n",
                               true);
  ASSERT_EQ(run.status, 0) << run.output;
  const testsupport::WaveData saved = testsupport::ReadWaveBytes(testsupport::ReadFile(out));
  ASSERT_EQ(saved.channels, 2);
  // The saved file keeps the sample's 132300 frames, and the echo of a click 18900 frames later
  // still falls inside it.
  ASSERT_EQ(saved.Frames(), 132300u);
  std::vector<size_t> left, right;
  // Collects the frames that are not zero, per channel. Samples interleave left and right, so
  // frame i's left value is at 2i and its right value at 2i + 1.
  for (size_t i = 0; i < saved.Frames(); ++i) {
    if (saved.samples[2 * i] != 0) left.push_back(i);
    if (saved.samples[2 * i + 1] != 0) right.push_back(i);
  }
  // One beat at 140 bpm is 44100 * 60 / 140 = 18900 frames. The left echo therefore lands at 1000
  // + 18900 + 128 = 20028 and the right at 1000 + 18900 - 128 = 19772.
  EXPECT_EQ(left, (std::vector<size_t>{1000, 1000 + 18900 + 128}));
  EXPECT_EQ(right, (std::vector<size_t>{1000, 1000 + 18900 - 128}));
  // Frame 20028 holds the left echo at half the click's 16000, matching the echo volume of 0.5.
  EXPECT_EQ(saved.samples[2 * 20028], 8000);
}

// The sample editor's routines: bad types, stop, the rates after start-up,
// a refused buffer, and the tempo and metronome wave reaching the engine.
// A click sample, three strokes and the chord saved after the master tempo
// became 120 bpm: the file holds whole bars at that tempo and each stroke's
// click starts at its own frame (beat 0, beat 2 and, an octave up, beat 5).
// The preview plays through the null device.
TEST(VandrelCli, ChordStrokesSaveToTheirFrames) {
  testsupport::TempDir dir("cli-chord");
  std::vector<int16_t> click(4000, 0);
  // A 200-frame run of 12000 at the start of a 4000-frame sound gives each stroke exactly one
  // rising edge to find.
  std::fill(click.begin(), click.begin() + 200, int16_t{12000});
  const std::string in = dir / "click.wav";
  const std::string out = dir / "chord.wav";
  testsupport::WriteFile(in, testsupport::WaveBytes(click));
  // The fourth stroke, at 65, is refused with -1, so only three strokes are saved. The play
  // position after a second of looped play is only checked to lie within 0.1 to 1.0. The tempo
  // becomes 120 bpm after playback stops and before ChordSave, and the saved frames follow that
  // tempo.
  const CliRun run = RunScript(std::string(kStart) + "expect 0\n" + "ChordSetSound \"" + in +
                                   "\" 1 0 0 0 0 4\n"
                                   "expect 0\n"
                                   "ChordCreateStroke 12 0 2\n"
                                   "expect 0\n"
                                   "ChordCreateStroke 12 8 2\n"
                                   "expect 0\n"
                                   "ChordCreateStroke 0 20 4\n"
                                   "expect 0\n"
                                   "ChordCreateStroke 0 65 4\n"
                                   "expect -1\n"
                                   "GetChordPlayPos\n"
                                   "expect 0\n"
                                   "ChordLoop 1\n"
                                   "expect 0\n"
                                   "ChordPlay 1\n"
                                   "expect 0\n"
                                   "wait 1000\n"
                                   "GetChordPlayPos\n"
                                   "expect 0.55~0.45\n"
                                   "ChordPlay 0\n"
                                   "expect 0\n"
                                   "SetMasterBeatRate 120\n"
                                   "expect 0\n"
                                   "ChordSave \"" +
                                   out +
                                   "\"\n"
                                   "expect 0\n"
                                   "DoVandrelCleanUp\n"
                                   "expect 0\n",
                               true);
  ASSERT_EQ(run.status, 0) << run.output;
  const auto wave = testsupport::ReadWaveBytes(testsupport::ReadFile(out));
  ASSERT_EQ(wave.channels, 2);
  // At 120 bpm a beat is 22050 frames, so 176400 frames are eight beats.
  ASSERT_EQ(wave.Frames(), 176400u) << run.output;
  std::vector<size_t> onsets;
  // An onset is a nonzero left sample that is either frame 0 or follows a zero, so each 200-frame
  // click counts once.
  for (size_t f = 0; f < wave.Frames(); ++f)
    if (wave.samples[2 * f] != 0 && (f == 0 || wave.samples[2 * (f - 1)] == 0)) onsets.push_back(f);
  // At 22050 frames a beat, beat 2 starts at 44100 and beat 5 at 110250.
  EXPECT_EQ(onsets, (std::vector<size_t>{0, 44100, 110250}));
}

TEST(VandrelCli, SampleEditorRoutines) {
  testsupport::TempDir dir("cli-editor");
  const std::string metronome = dir / "metro.wav";
  // A metronome wave of 4410 frames at a constant 16384, written before the script runs so
  // SetMetronomeWave can read it.
  testsupport::WriteFile(metronome, testsupport::WaveBytes(std::vector<int16_t>(4410, 16384)));
  // EditStop and TimeTuneGetCurrentRate return -1 before DoVandrelInit, while the 120 given to
  // SetMasterBeatRate at that point is what TimeTuneGetOriginalRate later reports. In the 240 bpm
  // part, 750 ms is 33075 frames, which rounds up to 17 pulls of 2048, or 34816 frames. The loop
  // of two beats is 22050 frames, and 34816 - 22050 = 12766. Before any metronome wave is set, the
  // volume stays at zero.
  const CliRun run = RunScript(
      "EditStop\n"
      "expect -1\n"
      "TimeTuneGetCurrentRate\n"
      "expect -1\n"
      "SetMasterBeatRate 120\n"
      "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 10 20 800 600 2 48 1 1 1\n"
      "expect 0\n"
      "TimeTuneGetCurrentRate\n"
      "expect 140\n"
      "TimeTuneGetOriginalRate\n"
      "expect 120\n"
      "GetNoStreamedSamples\n"
      "expect 0\n"
      "EchoSetType -1\n"
      "expect -1\n"
      "EchoSetType 5\n"
      "expect -1\n"
      "ReverbSetType 5\n"
      "expect -1\n"
      "EchoSetType 4\n"
      "expect 0\n"
      "AlocateEditSample -5 _\n"
      "expect -1 0\n"
      "SetEditorSampleRate 44100\n"
      "AlocateEditSample 44100 _\n"
      "expect 0 *\n"
      "TimeTuneSetNewRate 120   # the sample's own tempo: a second is 2 beats\n"
      "EditLoop 1\n"
      "EditPlay 1\n"
      "GetNoStreamedSamples\n"
      "wait 500\n"
      "GetNoStreamedSamples\n"
      "expect 22528\n"
      "EditPlay 0   # as EditStop: back to the start, silent\n"
      "expect 0\n"
      "wait 500\n"
      "GetNoStreamedSamples\n"
      "expect 0\n"
      // At 240 bpm the loop of 2 beats ends after half a second: 17 pulls
      // of 2048 frames lie 12766 frames past the wrap.
      "EditPlay 1\n"
      "GetNoStreamedSamples\n"
      "SetMasterBeatRate 240\n"
      "expect 0\n"
      "wait 750\n"
      "GetNoStreamedSamples\n"
      "expect 12766~2\n"
      "EditMetronomUse 1   # no wave yet\n"
      "wait 100\n"
      "GetEditorVolume _ _\n"
      "expect 0 0~0.001 0~0.001\n"
      "SetMetronomeWave \"" +
          metronome +
          "\"\n"
          "expect 0\n"
          "EditMetronomUse 1\n"
          "wait 100\n"
          "GetEditorVolume _ _\n"
          "expect 0 75~0.01 75~0.01\n",
      true);
  // The script's own expectations do the checking; status 0 means each of them held.
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(VandrelCli, ScriptsOfCallsWithExpectations) {
  // Each case gives a script, whether the engine is linked, the exit code the tool must return,
  // and a text its output must contain. Exit codes are 0 when every expectation holds, 1 when one
  // fails, and 2 when the script cannot run: an unknown routine, or a fill past or without a lent
  // buffer. After one second at 140 bpm the position is 140 / 60 = 2.3333.
  const struct {
    const char* name;
    std::string script;
    bool withEngine;
    int status;
    const char* shows;
  } cases[] = {
      {"a Hyper note with its accent, and a groove pad's pitch",
       std::string(kStart) + "expect 0\n"
                             "HyperKeyToggle 12 0 1\n"
                             "expect 0\n"
                             "HyperGetKeyAccent 12 0 _\n"
                             "expect 1 0\n"
                             "HyperKeyAccentToggle 12 0\n"
                             "expect 0\n"
                             "HyperGetKeyAccent 12 0 _\n"
                             "expect 0 1\n"
                             "HyperKeyToggle 25 0 1\n"
                             "expect -1\n"
                             "GrooveSetPadPitch 2 -1\n"
                             "expect 0\n"
                             "GrooveGetPadPitch 2\n"
                             "expect 0.5\n",
       true, 0, ""},
      {"a second of playback at 140 bpm, then winding",
       std::string(kStart) + "expect 0\n"
                             "MainPlay 1\n"
                             "wait 1000   # 44100 frames from the manual null device\n"
                             "GetPlayPos _\n"
                             "expect 0 2.3333~0.001\n"
                             "AudioSeekToBar 2.75\n"
                             "expect 0\n"
                             "GetPlayPos _\n"
                             "expect 0 8\n"
                             "AudioSeekToBar -0.5\n"
                             "expect -1\n"
                             "DoVandrelCleanUp\n"
                             "expect 0\n",
       true, 0, "GetPlayPos(_) = 0 8"},
      {"no engine module in the folder",
       std::string(kStart) + "expect -1\n"
                             "MainPlay 1\n"
                             "expect -1\n"
                             "GetPlayPos _\n"
                             "expect -1 0\n"
                             "GetMixLength\n"
                             "expect -1\n",
       false, 0, "DoVandrelInit"},
      {"an expectation that fails",
       "GetMixLength\n"
       "expect 5\n",
       true, 1, "expected 5, got -1"},
      {"a routine the export table does not have", "NoSuchRoutine 1\n", true, 2,
       "no routine NoSuchRoutine"},
      {"a fill past the lent buffer",
       std::string(kStart) + "AlocateEditSample 300 _\n"
                             "fill 301 \"none.wav\"\n",
       true, 2, "fill goes past the lent buffer"},
      {"a fill without a lent buffer",
       std::string(kStart) + "AlocateEditSample -1 _\n"
                             "fill 1 \"none.wav\"\n",
       true, 2, "lent no buffer"},
  };
  // Every case runs with tracing on, RunScript's default, so checked calls such as "GetPlayPos(_)
  // = 0 8" appear in the output that shows is searched for.
  for (const auto& c : cases) {
    const CliRun run = RunScript(c.script, c.withEngine);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
    // An empty shows text is found at position 0 in any output, so the first case checks only its
    // status.
    EXPECT_NE(run.output.find(c.shows), std::string::npos) << c.name << "\n" << run.output;
  }
}

// Without --trace the tool prints the calls no expect checks, with their
// results, and what failed; nothing of the calls that were checked, and no
// messages of the windowing library.
TEST(VandrelCli, PrintsOnlyResultsAndFailuresUnlessTracing) {
  const std::string script = std::string(kStart) +
                             "expect 0\n"
                             "GetMixLength\n"
                             "expect *\n"
                             "GetPlayPos _\n"
                             "MainPlay 1\n"
                             "expect 5\n";
  // In the quiet run, GetPlayPos is followed by MainPlay rather than an expect, so it is the only
  // unchecked call printed. MainPlay returns 0, so "expect 5" fails and the tool exits with 1.
  const CliRun quiet = RunScript(script, true, std::string(), false);
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.output,
            "GetPlayPos(_) = 0 0\n"
            "vandrel-cli: line 7: expected 5, got 0\n");
  const CliRun traced = RunScript(script, true);
  // With tracing, the checked GetMixLength call appears as well.
  EXPECT_NE(traced.output.find("GetMixLength() = "), std::string::npos) << traced.output;
}

#ifdef PXDENC_PROGRAM

// A mono 16-bit WAV file at 44100 Hz of a rising tone.
std::string ToneWave(size_t frames) {
  std::string data;
  for (size_t i = 0; i < frames; ++i) {
    // i * 97 % 16000 climbs in steps of 97 and wraps, so after subtracting 8000 the values run
    // from -8000 to 7999.
    const auto v = static_cast<int16_t>(static_cast<int>(i * 97 % 16000) - 8000);
    data.append(reinterpret_cast<const char*>(&v), 2);
  }
  const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // A 44-byte header. The RIFF size counts the 36 header bytes that follow it plus the data. The
  // fields give format 1 (PCM), one channel, 44100 Hz, 88200 bytes a second, 2 bytes a frame and
  // 16 bits.
  return "RIFF" + u32(static_cast<uint32_t>(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(1) + u32(44100) + u32(88200) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

// The texts DescribeSong handed out, in order, as the log shows them.
std::vector<std::string> Descriptions(const std::string& output) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  const std::string mark = "DescribeSong(_) = 0 ";
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(mark, 0) == 0) found.push_back(line.substr(mark.size()));
  return found;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The next search starts past the inserted text, so a replacement that contains from is not
  // replaced again.
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A song of a wave and a pxd sample saved, cleared and opened again, then
// opened from a copy of its folder in another place.
TEST(VandrelCli, ASongSavedClearedAndOpenedAgainFromAnyFolder) {
  testsupport::TempDir dir("cli-song");
  const std::string song = dir / "song";
  // The kick lies under Samples/Drums inside the song folder. loop.wav lies outside it and serves
  // only as input for the encoder, which writes Samples/loop.pxd.
  testsupport::WriteFile(song + "/Samples/Drums/kick.wav", ToneWave(4410));
  testsupport::WriteFile(dir / "loop.wav", ToneWave(22050));
  // "INPUT LEFT_OFFSET LEFT_SIZE RIGHT_OFFSET RIGHT_SIZE DATA_BYTES"
  FILE* pxdenc = popen((std::string("'") + PXDENC_PROGRAM + "' '" + song + "/Samples/loop.pxd' '" +
                        dir / "loop.wav" + "'")
                           .c_str(),
                       "r");
  ASSERT_NE(pxdenc, nullptr);
  char described[1024] = {};
  // Only the first line of the encoder's output is read: the input's name followed by the offsets
  // and sizes.
  const bool read = std::fgets(described, sizeof described, pxdenc) != nullptr;
  // The encoder must exit with 0; only then is its line parsed.
  ASSERT_EQ(pclose(pxdenc), 0);
  ASSERT_TRUE(read);
  std::istringstream words(described);
  std::string input, lo, ls, ro, rs;
  // The four numbers after the input name are kept as text and handed to the script as LO, LS, RO
  // and RS; the data byte count is not read.
  ASSERT_TRUE(words >> input >> lo >> ls >> ro >> rs);

  // $SONG comes from each run's environment words, so the same start-up serves both the original
  // folder and its copy.
  const std::string start =
      "DoVandrelInit \"$MODULES\" \"ArrangerConstants.txt\" \"\" 10 20 800 600 "
      "2.3333333333333335 48 0 0 0\n"
      "expect 0\n"
      "SetPathForBlockType \"$SONG/Samples\" 1\n"
      "expect 0\n";
  // The kick is named in capitals with a backslash, yet the description shows it as Drums/kick.wav
  // under the samples folder. DescribeSong runs three times: after building, after ClearAll
  // (checked to list no clips), and after the saved file is opened with open.
  const CliRun first =
      RunScript(start +
                    "ArrangerCreateNewClip 0 0 4 \"Kick\" \"DRUMS\\\\KICK.wav\" 1 255 0 0 0 0 1\n"
                    "expect 0\n"
                    "ArrangerCreateNewClip 5 8 4 \"Loop\" \"loop.pxd\" 0 -1 $LO $LS $RO $RS 1\n"
                    "expect 0\n"
                    "DescribeSong _\n"
                    "SaveMix \"$SONG/song.mix\" 1\n"
                    "expect 0\n"
                    "ClearAll\n"
                    "expect 0\n"
                    "DescribeSong _\n"
                    "expect 0 \"audio tracks 48 of 48\\n\"\n"
                    "LoadMix \"$SONG/song.mix\"\n"
                    "expect 0\n"
                    // An engine document that is no mix container opens as it stands.
                    "open \"$SONG/song.mix\"\n"
                    "expect 0\n"
                    "DescribeSong _\n"
                    "DoVandrelCleanUp\n"
                    "expect 0\n",
                true, "SONG='" + song + "' LO=" + lo + " LS=" + ls + " RO=" + ro + " RS=" + rs);
  ASSERT_EQ(first.status, 0) << first.output;
  const std::vector<std::string> built = Descriptions(first.output);
  // Tracing is on, so the checked DescribeSong after ClearAll is printed too, which makes three
  // descriptions.
  ASSERT_EQ(built.size(), 3u) << first.output;
  const std::string samples = song + "/Samples/";
  // The log escapes the description's quotes and newlines, hence \\\" and \\n in the expected
  // text.
  EXPECT_EQ(built[0],
            "\"audio tracks 48 of 48\\n"
            "track 0: clip 0 4 0 \\\"Kick\\\" sample \\\"Kick\\\" file \\\"" +
                samples + "Drums/kick.wav\\\" sound \\\"" + samples +
                "Drums/kick.wav\\\"\\n"
                "track 5: clip 8 4 0 \\\"Loop\\\" sample \\\"Loop\\\" file \\\"" +
                samples + "loop.pxd\\\" sound \\\"Loop\\\" pxd \\\"" + samples + "loop.pxd\\\" " +
                lo + " " + ls + " " + ro + " " + rs + "\\n\"");
  // The song opened from the saved file describes exactly as it did before saving.
  EXPECT_EQ(built[2], built[0]);

  // The folder copied elsewhere, the original gone.
  const std::string copy = dir / "elsewhere/song";
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::copy(song, copy, std::filesystem::copy_options::recursive);
  // With the original folder removed, the second run can find the song's files only through the
  // copy.
  std::filesystem::remove_all(song);
  const CliRun second = RunScript(start +
                                      "LoadMix \"$SONG/song.mix\"\n"
                                      "expect 0\n"
                                      "DescribeSong _\n",
                                  true, "SONG='" + copy + "'");
  ASSERT_EQ(second.status, 0) << second.output;
  const std::vector<std::string> reopened = Descriptions(second.output);
  ASSERT_EQ(reopened.size(), 1u) << second.output;
  // The reopened song names every file under the copy's folder: the first description with the old
  // folder swapped for the new one.
  EXPECT_EQ(reopened[0], Replaced(built[0], song + "/", copy + "/"));
}

#endif  // PXDENC_PROGRAM

}  // namespace
