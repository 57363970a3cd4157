// The video export's boxes and run on the shell's recording fakes: the
// settings and their limits, the target path, the encoder and profile lists,
// and the run over a fake render, interleaving and encoder that write real
// files, so that what reaches the target (and what stays there) is checked
// on disk. Then the run through the real engine and 3D animator on the X
// server (its own test, screens_gl_tests; the rest skips it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MixerScreenSupport.h"
#include "RealEngineSupport.h"
#include "foundation/toolbox/Reporter.h"
#include "media/FormTimer.h"
#include "media/convert/ProgressWindow.h"
#include "screens/video/zv_VideoExport.h"
#include "testsupport/Files.h"
#include "testsupport/Screen.h"
#include "testsupport/WaveBytes.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace korvan::test {
namespace {

namespace fs = std::filesystem;

// Text edits and list boxes beside the mixer skin's buttons.
class VideoSkin : public MixerSkin {
 public:
  using MixerSkin::MixerSkin;

  // Text per edit element index; reading an index nobody set inserts and returns the empty text.
  std::map<int32_t, std::string> edits;
  std::vector<std::string> entries;  // the one list box
  // What List_GetElementsVisible reports; a test sets it above the entry count to have every entry
  // shown at once.
  int32_t visible = 5;
  int32_t top = 0;
  // -1 until a test picks an entry; List_GetSelectedIndex returns it exactly as set.
  int32_t selected = -1;

  std::string TextEdit_GetText(int32_t elementindex) override { return edits[elementindex]; }
  int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) override {
    edits[elementindex] = text;
    return 0;
  }
  int32_t List_AddElement(int32_t, const std::string& element) override {
    entries.push_back(element);
    return 0;
  }
  int32_t List_DeleteElement(int32_t, int32_t entry) override {
    // An out-of-range entry gives -1 and leaves the list untouched.
    if (entry < 0 || size_t(entry) >= entries.size()) return -1;
    entries.erase(entries.begin() + entry);
    return 0;
  }
  int32_t List_GetListCount(int32_t) override { return int32_t(entries.size()); }
  int32_t List_GetElementsVisible(int32_t) override { return visible; }
  int32_t List_GetTopElement(int32_t) override { return top; }
  // Stored without any bound, so tests read top to see exactly where the export put the list.
  int32_t List_SetTopElement(int32_t, int32_t entry) override {
    top = entry;
    return 0;
  }
  int32_t List_GetSelectedIndex(int32_t) override { return selected; }
  // An out-of-range entry reads as the empty text.
  std::string List_GetElement(int32_t, int32_t entry) override {
    return entry >= 0 && size_t(entry) < entries.size() ? entries[size_t(entry)] : "";
  }
};

// Encoder fake: EncPrepare records its arguments, and EncStart writes "encoded" to the prepared
// output only after a preparation on an existing input.
class FakeEncoder : public IMediaEncoder {
 public:
  struct Profile {
    std::string name, type;
  };
  std::vector<Profile> profiles;
  bool startWrites = true;  // EncStart writes the output
  std::string prepared;     // "input|output|profile"
  // Set by EncPrepare to the out path only when the input file exists, otherwise empty; EncStart
  // fails while it is empty.
  std::string output;

  // Loading does nothing but report the count; the profiles are the fixture's list copied in by
  // its maker.
  int32_t EncLoadProfiles() override { return int32_t(profiles.size()); }
  int32_t EncProfileCount() override { return int32_t(profiles.size()); }
  // third is never written, so the caller's string keeps whatever it held.
  bool EncGetProfile(int32_t index, std::string& name, std::string& type,
                     std::string& third) override {
    if (index < 0 || size_t(index) >= profiles.size()) return false;
    name = profiles[size_t(index)].name;
    type = profiles[size_t(index)].type;
    return true;
  }
  std::string EncProfileDescription(const std::string& name) override { return "about " + name; }
  bool EncStart() override {
    // Tests switch startWrites off to get an encoding that fails after a good preparation.
    if (!startWrites || output.empty()) return false;
    testsupport::WriteFile(output, "encoded");
    return true;
  }
  bool EncPrepare(const std::string& input, const std::string& out,
                  const std::string& profile) override {
    prepared = input + "|" + out + "|" + profile;
    // A missing input leaves output empty, so the preparation reports failure and a later EncStart
    // fails too.
    output = fs::exists(input) ? out : "";
    return !output.empty();
  }
  // Fixed numbers, whatever was encoded.
  void EncGetStatistics(int32_t& third, int32_t& sixth, int32_t& tenth) override {
    third = 3;
    sixth = 6;
    tenth = 10;
  }
};

// The progress window shows itself by running the timer's tick, as the
// program's does once it is up.
class FakeTimer : public IFormTimer {
 public:
  // The last callback given to Start; the interval is ignored, and Stop does not clear it.
  std::function<void()> tick;
  void Start(uint32_t, std::function<void()> t) override { tick = std::move(t); }
  void Stop() override {}
};

class FakeProgress : public IProgressWindow {
 public:
  explicit FakeProgress(FakeTimer& timer) : m_timer(timer) {}
  // When true, ShowModal marks Cancel and returns without running the tick, as if Cancel were
  // clicked before any work began.
  bool cancelBeforeShowing = false;
  std::vector<double> shown;
  std::string title;
  // Records the title and clears Cancel, so a cancel left over from an earlier run does not reach
  // the next one.
  void Starten(const std::string& t) override {
    title = t;
    m_cancel = false;
  }
  // The tick runs synchronously here, so whatever the export queued on the timer has finished when
  // ShowModal returns.
  void ShowModal() override {
    if (cancelBeforeShowing) {
      m_cancel = true;
      return;
    }
    if (m_timer.tick) m_timer.tick();
  }
  // Each fraction shown is kept in order.
  void SetProzent(double fraction) override { shown.push_back(fraction); }
  void Beenden() override {}
  bool GetCancelClick() const override { return m_cancel; }
  void SetCancelClick(bool cancel) override { m_cancel = cancel; }

 private:
  FakeTimer& m_timer;
  bool m_cancel = false;
};

// Reporter fake giving the same answer to every yes/no question and counting how many were asked.
class Answering : public Reporter {
 public:
  bool yes = true;
  int asked = 0;
  void ShowMessage(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override {
    ++asked;
    return yes;
  }
};

// Keeps only the message text of each ShowMessage, so tests can count failures and look for the
// target path in them.
class Messages : public MessageModule {
 public:
  std::vector<std::string> shown;
  void ShowMessage(const std::string& title, const std::string& message, const std::string&,
                   const std::string&, const std::string&, const std::string&, bool) override {
    shown.push_back(message);
  }
};

class VideoExport : public ::testing::Test {
 protected:
  VideoExport() {
    // Video() later reads the module from UniMatrix::modules.videoExport, so this maker is set
    // before the product set-up and engine start.
    Shell().makers.videoExport = [] { return std::make_unique<zv_VideoExport>(); };
    rig.SetUpProduct();
    rig.StartEngine();
    // Every element of the export's screen is named in the skin before init, so Index() finds each
    // one.
    for (const std::string& name : zv_VideoExport::ElementNames()) skin.Name(name);
    skin.init("", "", "", "", true, "", false, 0);
    Shell().skin = &skin;
    // Copied only after all names are in, so the collection holds the export's elements.
    UniMatrix::nameIndexCollection = skin.GetNameIndexCollection();
    skin.module = &Video();
    // The labels of the VE_TEXT summary; the first test expects "Width: 320 PX" built from them.
    skin.texts = {{"V_WIDTH_ADVANCED", "Width"},
                  {"V_HEIGHT_ADVANCED", "Height"},
                  {"V_FRAMES_ADVANCED", "Frames"},
                  {"V_COLOR_ADVANCED", "Colours"}};
    UniMatrix::modules.message = &messages;
    InstallReporter(&answers);
    // Prog/ serves as the program path, where the run's temporary files land, and VIDEO/ as the
    // video folder; the default target is named from start.mix, giving VIDEO/start_Video.avi.
    folder = dir.Folder();
    fs::create_directories(folder + "Prog/");
    fs::create_directories(folder + "VIDEO/");
    UniMatrix::appPath = folder + "Prog/";
    UniMatrix::videoFolder = folder + "VIDEO/";
    UniMatrix::actualMix = folder + "Mix/start.mix";
    UniMatrix::bpmBase = 140.0;
    UniMatrix::tempo = 140;

    zv_VideoExport& video = Video();
    // Each call makes a new fake holding the fixture's profiles and points encoder at it; the
    // module owns it through the returned pointer, so encoder is the latest one made.
    video.services.makeEncoder = [this] {
      auto made = std::make_unique<FakeEncoder>();
      made->profiles = encoderProfiles;
      encoder = made.get();
      return made;
    };
    // Returns the list as it stands at the call, so a test that changes compressors before
    // SecondInit changes what the box offers.
    video.services.compressors = [this] { return compressors; };
    // Logs "compressor WxH@fps", reports progress 40, then returns 1 and writes nothing for a
    // compressor in failingCompressors, or writes "video:<compressor>" and returns 0; the defaults
    // log "cinepak 320x240@12".
    video.services.render = [this](std::string& file, int32_t width, int32_t height, int32_t fps,
                                   std::string& compressor) {
      renders.push_back(compressor + " " + std::to_string(width) + "x" + std::to_string(height) +
                        "@" + std::to_string(fps));
      // Cancel clicked while the engine renders; its next frame reports.
      if (cancelDuringRender) progress.SetCancelClick(true);
      if (UniMatrix::engineProgress) UniMatrix::engineProgress(40);
      // A failed render leaves no file behind.
      if (failingCompressors.count(compressor) != 0) return 1;
      testsupport::WriteFile(file, "video:" + compressor);
      return 0;
    };
    // Logs "output < input" by file name, for example "videoIntTemp.avi < videoTemp.avi"; it
    // writes the input plus "+sound" only while interleaveWrites is on and the input exists, so a
    // missing output is how a failure shows.
    video.services.interleave = [this](std::string& output, std::string& input) {
      interleaves.push_back(fs::path(output).filename().string() + " < " +
                            fs::path(input).filename().string());
      if (UniMatrix::engineProgress) UniMatrix::engineProgress(50);
      if (interleaveWrites && fs::exists(input))
        testsupport::WriteFile(output, testsupport::ReadFile(input) + "+sound");
    };
    video.services.progress = &progress;
    video.services.timer = &timer;
    // Called only after every service above is in place.
    video.FirstInit();
  }
  // Removes the reporter installed in the constructor and clears the toolbox's skin engine, which
  // would otherwise keep pointing at members destroyed with the fixture.
  ~VideoExport() override {
    InstallReporter(nullptr);
    ToolBox().SetSkinEngine(nullptr);
  }

  // Relies on the module being the zv_VideoExport made by the maker above.
  zv_VideoExport& Video() { return static_cast<zv_VideoExport&>(*UniMatrix::modules.videoExport); }
  // at() throws for a name the skin never registered.
  int32_t Index(const std::string& name) { return skin.elements.at(name).index; }
  // Sends the element's name and index as a command, with scroll as the scroller's value, and
  // returns TakeCommand's result unchanged.
  int32_t Send(const std::string& name, const std::string& scroll = "") {
    return Video().TakeCommand("", "", name, Index(name), scroll);
  }
  // A reference into the skin's edits, so a test can write what the module will read next.
  std::string& Edit(const std::string& name) { return skin.edits[Index(name)]; }
  // Typed into the field, then the field loses the focus.
  std::string Typed(const std::string& name, const std::string& text) {
    Edit(name) = text;
    Video().TakeValues(Index(name));
    // Returns the field after TakeValues has rewritten it.
    return Edit(name);
  }
  // File names left in Prog/; the runs expect none, since every temporary written there must be
  // gone afterwards.
  std::vector<std::string> LeftInProgramFolder() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder + "Prog/"))
      files.push_back(entry.path().filename().string());
    return files;
  }

  test::program::ShellRig rig;
  // Declared after rig, so rig.log exists when the skin is built.
  VideoSkin skin{rig.log};
  Messages messages;
  Answering answers;
  FakeTimer timer;
  // Declared after timer, so the reference is to an already constructed timer.
  FakeProgress progress{timer};
  testsupport::TempDir dir{"videoexport"};
  std::string folder;

  // Holds an AUDIO profile and a repeated name with a lower-case "video" type; the first test
  // shows both dropped, leaving "AVI MPEG-4" and "MJPEG".
  std::vector<FakeEncoder::Profile> encoderProfiles = {{"AVI MPEG-4", "VIDEO"},
                                                       {"Sound only", "AUDIO"},
                                                       {"AVI MPEG-4", "video"},
                                                       {"MJPEG", "VIDEO"}};
  FakeEncoder* encoder = nullptr;
  // Mixed letter case and names outside the box's list: only "CinePak", "mjpeg", "msvideo1" and
  // "dvvideo" appear in it, so "cinepak_hd" does not count as cinepak.
  std::vector<std::string> compressors = {"CinePak", "mjpeg",      "msvideo1", "dvvideo",
                                          "mpeg4",   "cinepak_hd", "libx264"};
  // Compressors whose render returns 1.
  std::set<std::string> failingCompressors;
  bool cancelDuringRender = false;
  bool interleaveWrites = true;
  std::vector<std::string> renders;
  std::vector<std::string> interleaves;
};

TEST_F(VideoExport, FirstShownTheBoxHoldsTheDefaultsAndListsTheOfferedEncoders) {
  // SecondInit fills the box from the mix name, the compressor list and the encoder's profiles.
  Video().SecondInit();
  EXPECT_EQ(Video().finalPath, folder + "VIDEO/start_Video.avi");
  EXPECT_EQ(Edit("VE_PATH"), Video().finalPath);
  EXPECT_EQ(Edit("VA_WIDTH"), "320");
  EXPECT_EQ(Edit("VA_HEIGHT"), "240");
  EXPECT_EQ(Edit("VA_FRAMERATE"), "12");
  EXPECT_FALSE(Video().mediaMode);
  EXPECT_TRUE(Video().withAudio);
  EXPECT_TRUE(Video().gabEsMichSchon);
  // Kept in lower case although the list entry reads "CinePak".
  EXPECT_EQ(Video().actualCompressor, "cinepak");
  // Whole names of the keep-list, whatever their letter case.
  EXPECT_EQ(skin.entries, (std::vector<std::string>{"CinePak", "mjpeg", "msvideo1", "dvvideo"}));
  // Video profiles only, each name once.
  EXPECT_EQ(Video().profileColl, (std::vector<std::string>{"AVI MPEG-4", "MJPEG"}));
  EXPECT_EQ(skin.shownTexts[Index("VE_TEXT")],
            "Width: 320 PX\r\nHeight: 240 PX\r\nFrames: 12 FPS\r\nColours: 24 BIT");

  // The media page lists the profiles; a pick names and describes it.
  Send("VA_MEDIAEXPORT");
  EXPECT_EQ(skin.entries, (std::vector<std::string>{"AVI MPEG-4", "MJPEG"}));
  // Index 1 on the media page is the second profile, MJPEG.
  skin.selected = 1;
  Send("VA_LIST");
  EXPECT_EQ(Video().actualProfile, "MJPEG");
  EXPECT_EQ(skin.shownTexts[Index("VA_CODEC_PROFILE_TEXT03")], "about MJPEG");
  EXPECT_EQ(Video().actualCompressor, "cinepak");  // the other mode's choice stays
  Send("VA_VIDEOEXPORT");
  // Index 2 on the video page is the third entry, msvideo1.
  skin.selected = 2;
  Send("VA_LIST");
  EXPECT_EQ(Video().actualCompressor, "msvideo1");
  EXPECT_EQ(Video().actualProfile, "MJPEG");
}

TEST_F(VideoExport, LostFocusRoundsAndLimitsWhileACommandTakesTheNumberAsItIs) {
  Video().SecondInit();
  struct Case {
    const char* field;
    const char* typed;
    const char* kept;
  };
  // Each case gives a field, the typed text and what is left after the focus is lost, and they run
  // in order on one box; 330 becomes 336 and 328 becomes 320, width stays within 160 to 800,
  // height within 120 to 600, frames within 1 to 50, and text that is no number shows 320, 240 or
  // 12.
  const Case cases[] = {
      {"VA_WIDTH", "330", "336"},   {"VA_WIDTH", "328", "320"},   {"VA_WIDTH", "1000", "800"},
      {"VA_WIDTH", "100", "160"},   {"VA_WIDTH", "abc", "320"},   {"VA_HEIGHT", "50", "120"},
      {"VA_HEIGHT", "700", "600"},  {"VA_HEIGHT", "x", "240"},    {"VA_FRAMERATE", "0", "1"},
      {"VA_FRAMERATE", "75", "50"}, {"VA_FRAMERATE", "25", "25"}, {"VA_FRAMERATE", "", "12"}};
  for (const Case& c : cases)
    EXPECT_EQ(Typed(c.field, c.typed), c.kept) << c.field << " " << c.typed;
  EXPECT_EQ(Video().userFPS, 12);

  // The command path takes 330 unrounded into userWidth and into the summary.
  Edit("VA_WIDTH") = "330";
  EXPECT_EQ(Send("VA_WIDTH"), 1);
  EXPECT_EQ(Video().userWidth, 330);
  EXPECT_EQ(skin.shownTexts[Index("VE_TEXT")].substr(0, 15), "Width: 330 PX\r\n");
  Edit("VA_FRAMERATE") = "zero";
  Send("VA_FRAMERATE");
  EXPECT_EQ(Video().userFPS, 12);  // not a number: unchanged
  // VE_TEXT returns 0 while VA_SCENEGROUP returns 1.
  EXPECT_EQ(Send("VE_TEXT"), 0);
  EXPECT_EQ(Send("VA_SCENEGROUP"), 1);
}

TEST_F(VideoExport, ThePathGetsItsEndingInAnExistingFolderOnly) {
  Video().SecondInit();
  fs::create_directories(folder + "Clips");
  const std::string clips = folder + "Clips/";
  struct Case {
    std::string typed, kept;
  };
  // "party" gains ".avi", ".AVI" in any letter case is kept, "a.b" and a bare ".avi" still gain
  // ".avi", and a backslash, a missing folder or a bare name fall back to the default in VIDEO/.
  const Case cases[] = {{clips + "party", clips + "party.avi"},
                        {clips + "party.AVI", clips + "party.AVI"},
                        {clips + "a.b", clips + "a.b.avi"},
                        {clips + ".avi", clips + ".avi.avi"},
                        {folder + "Clips\\x", folder + "VIDEO/start_Video.avi"},
                        {folder + "Nowhere/party", folder + "VIDEO/start_Video.avi"},
                        {"party", folder + "VIDEO/start_Video.avi"}};
  for (const Case& c : cases) {
    // Reset for each case, since an accepted path moves the video folder.
    UniMatrix::videoFolder = folder + "VIDEO/";
    EXPECT_EQ(Typed("VE_PATH", c.typed), c.kept) << c.typed;
    EXPECT_EQ(Video().finalPath, c.kept);
  }
  // Only an existing folder becomes the video folder.
  EXPECT_EQ(UniMatrix::videoFolder, folder + "VIDEO/");
  // An accepted path in Clips/ makes Clips/ the video folder.
  Typed("VE_PATH", clips + "party");
  EXPECT_EQ(UniMatrix::videoFolder, clips);
}

TEST_F(VideoExport, TheScrollerMovesTheListByItsStepAndAFullyShownListStays) {
  compressors.clear();
  // Ten entries with five visible give the step of 200 checked below.
  for (int i = 0; i < 10; ++i) compressors.push_back("mjpeg");
  Video().SecondInit();
  EXPECT_EQ(Video().listCount, 10);
  EXPECT_EQ(Video().scrollStep, 200);
  struct Case {
    const char* value;
    int32_t top;
  };
  // Scroller values run top down: 1000 puts the first entry on top, 0 puts entry 5 on top, the
  // last full page of five, and 500 and 700 both give entry 2.
  for (const Case& c : {Case{"1000", 0}, Case{"0", 5}, Case{"500", 2}, Case{"700", 2}})
    EXPECT_EQ((Send("VA_LIST_SCROLL_BG", c.value), skin.top), c.top) << c.value;

  // Every entry shown: no step, the first entry stays on top.
  skin.visible = 12;
  // Switching mode refills the list and works out the step again, now 0.
  Send("VA_VIDEOEXPORT");
  EXPECT_EQ(Video().scrollStep, 0);
  Send("VA_LIST_SCROLL_BG", "0");
  EXPECT_EQ(skin.top, 0);
}

TEST(VideoExportTime, MillisecondsReadAsMinutesSecondsAndHundredths) {
  struct Case {
    double ms;
    bool hours;
    const char* text;
  };
  // 3723460 ms is 1 h 2 min 3.46 s, shown as 62 minutes without the hours field; 999 ms reads as
  // one second with no hundredths.
  for (const Case& c : {Case{3723460, false, "62:03:46"}, Case{3723460, true, "01:02:03:46"},
                        Case{999, false, "00:01:00"}, Case{0, true, "00:00:00:00"}})
    EXPECT_EQ(zv_VideoExport::ConvertMSToTime(c.ms, c.hours), c.text) << c.ms;
}

TEST_F(VideoExport, AVideoRunMovesTheNewVideoOverTheTargetAndLeavesNoTemporary) {
  Video().SecondInit();
  const std::string target = folder + "VIDEO/start_Video.avi";
  struct Case {
    bool audio;
    std::string expected;
  };
  for (const Case& c : {Case{true, "video:cinepak+sound"}, Case{false, "video:cinepak"}}) {
    // The checkbox state is put in the skin first, and the command reads it from there.
    skin.states[Index("VA_AUDIOCHECKBOX")] = c.audio ? "active" : "passive";
    Send("VA_AUDIOCHECKBOX");
    // An older target each time, so the overwrite question comes up in each run.
    testsupport::WriteFile(target, "older");
    answers.asked = 0;
    EXPECT_EQ(Send("VE_START"), 1);
    EXPECT_EQ(answers.asked, 1);  // the older file: asked first
    EXPECT_EQ(testsupport::ReadFile(target), c.expected);
    EXPECT_TRUE(LeftInProgramFolder().empty());
    EXPECT_TRUE(messages.shown.empty());
  }
  // Two renders but one interleave: the run without sound skips interleaving.
  EXPECT_EQ(renders, (std::vector<std::string>{"cinepak 320x240@12", "cinepak 320x240@12"}));
  EXPECT_EQ(interleaves, (std::vector<std::string>{"videoIntTemp.avi < videoTemp.avi"}));
  EXPECT_EQ(progress.title, "Exporting the video");
  // The exporting flag is down again after the run.
  EXPECT_FALSE(Video().exportingVideo);
}

TEST_F(VideoExport, AFailedOrCancelledRunKeepsTheOlderFileAndTellsOnlyTheFailure) {
  Video().SecondInit();
  const std::string target = folder + "VIDEO/start_Video.avi";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool told;
  };
  // Each case arranges one failure; the loop first resets everything the other cases touch.
  const Case cases[] = {
      {"render fails", [&] { failingCompressors = {"cinepak"}; }, true},
      {"interleave fails", [&] { interleaveWrites = false; }, true},
      {"cancel before the run", [&] { progress.cancelBeforeShowing = true; }, false},
  };
  for (const Case& c : cases) {
    failingCompressors.clear();
    interleaveWrites = true;
    cancelDuringRender = progress.cancelBeforeShowing = false;
    messages.shown.clear();
    c.arrange();
    testsupport::WriteFile(target, "older");
    Send("VE_START");
    EXPECT_EQ(testsupport::ReadFile(target), "older") << c.what;
    EXPECT_TRUE(LeftInProgramFolder().empty()) << c.what;
    EXPECT_EQ(messages.shown.size(), c.told ? 1u : 0u) << c.what;
    // The one message names the target that was not written.
    if (c.told && !messages.shown.empty()) {
      EXPECT_NE(messages.shown[0].find(target), std::string::npos);
    }
  }

  // "No" to the overwrite question renders nothing.
  renders.clear();
  // The older file from the last case is still there, so the question is asked and answered no.
  answers.yes = false;
  Send("VE_START");
  EXPECT_TRUE(renders.empty());
  EXPECT_EQ(testsupport::ReadFile(target), "older");
}

// Cancel during the render ends it as Esc does: the engine is asked to stop
// after its frame, and the shorter video goes on through the later steps,
// which Cancel does not break off.
TEST_F(VideoExport, CancelDuringTheRenderMovesTheShorterVideoAsEscDoes) {
  Video().SecondInit();
  const std::string target = folder + "VIDEO/start_Video.avi";
  // Index 0, so VA_LIST in the media case picks the first profile.
  skin.selected = 0;
  struct Case {
    const char* mode;
    const char* audio;
    std::string expected;
  };
  const Case cases[] = {{"VA_VIDEOEXPORT", "active", "video:cinepak+sound"},
                        {"VA_VIDEOEXPORT", "passive", "video:cinepak"},
                        {"VA_MEDIAEXPORT", "passive", "encoded"}};
  for (const Case& c : cases) {
    Send(c.mode);
    if (Video().mediaMode) Send("VA_LIST");  // the first profile
    skin.states[Index("VA_AUDIOCHECKBOX")] = c.audio;
    Send("VA_AUDIOCHECKBOX");
    testsupport::WriteFile(target, "older");
    cancelDuringRender = true;
    // Cleared so the count below sees only this run's engine calls.
    rig.engine.Clear();
    Send("VE_START");
    const std::vector<std::string> calls = rig.engine.Calls();
    // Exactly one stop request per run, whether the video was interleaved, left alone or encoded.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CancelExport()"), 1) << c.expected;
    EXPECT_EQ(testsupport::ReadFile(target), c.expected);
    EXPECT_TRUE(LeftInProgramFolder().empty()) << c.expected;
    EXPECT_TRUE(messages.shown.empty()) << c.expected;
  }
}

TEST_F(VideoExport, AFrameRateOfZeroRendersAtTwelveAndOkStartsTheRunAtOnce) {
  Video().SecondInit();
  Edit("VA_FRAMERATE") = "0";
  // Through the command path 0 is stored as it is, with no lower limit.
  Send("VA_FRAMERATE");
  EXPECT_EQ(Video().userFPS, 0);
  // Cleared so Only() sees just what OK logs.
  rig.log.clear();
  Send("VA_OK");
  // OK switches the scene once and starts the run with no question, since no older file exists.
  EXPECT_EQ(Only(rig.log, "organizer.SzenenUmschalten"), (Log{" VIDEOEXPORT"}));
  EXPECT_EQ(renders, (std::vector<std::string>{"cinepak 320x240@12"}));
  EXPECT_TRUE(fs::exists(folder + "VIDEO/start_Video.avi"));
}

TEST_F(VideoExport, AMediaRunEncodesTheInterleavedVideoWithTheChosenProfile) {
  Video().SecondInit();
  Send("VA_MEDIAEXPORT");
  const std::string target = folder + "VIDEO/start_Video.avi";

  // No profile chosen: nothing encoded, told.
  Send("VE_START");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(messages.shown.size(), 1u);

  skin.selected = 0;
  Send("VA_LIST");
  // With mjpeg failing, the run tries msmpeg4v2 next, as the two renders show.
  failingCompressors = {"mjpeg"};
  renders.clear();
  Send("VE_START");
  EXPECT_EQ(renders, (std::vector<std::string>{"mjpeg 320x240@12", "msmpeg4v2 320x240@12"}));
  // The encoder takes the rendered temporary in Prog/ and writes a .wmv temporary there, and the
  // target then holds what it wrote.
  EXPECT_EQ(encoder->prepared,
            folder + "Prog/videoTemp.avi|" + folder + "Prog/videoComTemp.wmv|AVI MPEG-4");
  EXPECT_EQ(testsupport::ReadFile(target), "encoded");
  EXPECT_TRUE(LeftInProgramFolder().empty());
  EXPECT_FALSE(Video().exportingVideo);

  // A failing encoding keeps the older file and tells it.
  testsupport::WriteFile(target, "older");
  // The preparation still succeeds, but the start now fails.
  encoder->startWrites = false;
  messages.shown.clear();
  Send("VE_START");
  EXPECT_EQ(testsupport::ReadFile(target), "older");
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(LeftInProgramFolder().empty());

  // Every compressor failing: nothing to encode.
  failingCompressors = {"mjpeg", "msmpeg4v2", "msmpeg4", "none"};
  encoder->startWrites = true;
  messages.shown.clear();
  Send("VE_START");
  EXPECT_EQ(testsupport::ReadFile(target), "older");
  EXPECT_EQ(messages.shown.size(), 1u);
}

#if defined(KORVAN_REAL_VANDREL) && defined(KORVAN_ANIMATOR_MODULE) && \
    defined(KORVAN_ENUMERATOR) && defined(KORVAN_MEDIA_ENCODER)
// What a written video holds, read back with the media libraries.
struct VideoFileInfo {
  // NONE and zeros stand for a stream or file that could not be read.
  AVCodecID video = AV_CODEC_ID_NONE, audio = AV_CODEC_ID_NONE;
  int width = 0, height = 0, frames = 0, sampleRate = 0, channels = 0;
  double fps = 0.0, audioSeconds = 0.0;
};

// Opens and probes the file with libavformat, picks the best video and audio streams, counts video
// packets as frames and takes the audio length from the latest audio packet end in the stream's
// time base; a file that fails to open gives the default info.
VideoFileInfo ReadVideoFile(const std::string& path) {
  VideoFileInfo info;
  AVFormatContext* file = nullptr;
  if (avformat_open_input(&file, path.c_str(), nullptr, nullptr) < 0) return info;
  if (avformat_find_stream_info(file, nullptr) >= 0) {
    // av_find_best_stream returns a negative value when there is no such stream, and no packet's
    // stream index matches a negative value, so nothing is counted for it.
    const int video = av_find_best_stream(file, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(file, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video >= 0) {
      const AVStream* v = file->streams[video];
      info.video = v->codecpar->codec_id;
      info.width = v->codecpar->width;
      info.height = v->codecpar->height;
      info.fps = av_q2d(v->avg_frame_rate);
    }
    int64_t audioEnd = 0;
    if (audio >= 0) {
      const AVStream* a = file->streams[audio];
      info.audio = a->codecpar->codec_id;
      info.sampleRate = a->codecpar->sample_rate;
      info.channels = a->codecpar->ch_layout.nb_channels;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(file, packet) >= 0) {
      if (packet->stream_index == video) ++info.frames;
      // Packets without a timestamp do not move the audio end.
      if (packet->stream_index == audio && packet->pts != AV_NOPTS_VALUE)
        audioEnd = std::max(audioEnd, packet->pts + packet->duration);
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (audio >= 0) info.audioSeconds = double(audioEnd) * av_q2d(file->streams[audio]->time_base);
  }
  // Closing also frees the context that avformat_open_input allocated.
  avformat_close_input(&file);
  return info;
}

// The run through the real engine library with its media graphs and the 3D
// animator module on the X server, the program's filter enumerator and media
// encoder: a song of two bars at 140 bpm (a tone clip of eight beats on the
// first track), no window but the animator's.
class VideoExportOnTheEngine : public VideoExport {
 protected:
  void SetUp() override {
    // Skipped before anything is loaded when no X server is reachable.
    if (!testsupport::HasXScreen()) GTEST_SKIP() << "needs the X server";
    const std::string tone = folder + "tone.wav";
    std::vector<int16_t> samples(44100);
    // One second of 16-bit mono at 44100 Hz: a sawtooth repeating every 100 samples, from -4000 up
    // to 3920.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i % 100) * 80 - 4000);
    testsupport::WriteFile(tone, testsupport::WaveBytes(samples, 1, 44100));
    m_engine.emplace(folder, tone, 8.0, rig.host,
                     std::vector<RealEngineSong::Link>{{KORVAN_ZVFGM, "ZvFGM.so"},
                                                       {KORVAN_ANIMATOR_MODULE, "Zv3DAnimator.so"},
                                                       {KORVAN_ANIMATOR_RESOURCES, "3DResources"}});
    ASSERT_TRUE(m_engine->Started());
    using Init3D =
        int32_t(const char*, const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    // Looked up by name in the loaded engine with the signature above; a missing routine stops the
    // test.
    auto* init3D = m_engine->Routine<Init3D>("Do3DInit");
    ASSERT_NE(init3D, nullptr);
    ASSERT_EQ(init3D("3DResources", "textures.erf", 0, 0, 32, 24, 0, 1), 0);
    // The export's engine calls now go to the real engine; TearDown puts the rig's bridge back.
    UniMatrix::bridge = &m_engine->Bridge();

    VideoExportServices& services = Video().services;
    // The render and interleave fakes are cleared, and the encoder and the compressor list come
    // from the program's own libraries; SecondInit runs last so the box lists what they offer.
    services.render = nullptr;
    services.interleave = nullptr;
    services.makeEncoder = [] { return ProgramMediaEncoder(KORVAN_MEDIA_ENCODER); };
    services.compressors = [] { return EnumeratedFilters(1, KORVAN_ENUMERATOR); };
    Video().SecondInit();
  }
  void TearDown() override { UniMatrix::bridge = &rig.bridge; }

  std::optional<RealEngineSong> m_engine;
};

TEST_F(VideoExportOnTheEngine, TheDefaultsGiveTheSongAsCinepakWithItsSound) {
  const std::string target = folder + "VIDEO/start_Video.avi";
  EXPECT_EQ(Edit("VE_PATH"), target);
  EXPECT_EQ(Send("VE_START"), 1);
  EXPECT_TRUE(messages.shown.empty());
  const VideoFileInfo info = ReadVideoFile(target);
  EXPECT_EQ(info.video, AV_CODEC_ID_CINEPAK);
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 240);
  // Eight beats at 140 bpm last 3.43 s: a frame every twelfth of a second.
  EXPECT_NEAR(info.frames, 42, 1);
  EXPECT_DOUBLE_EQ(info.fps, 12.0);
  EXPECT_EQ(info.sampleRate, 44100);
  // The file has two channels although the tone was written mono.
  EXPECT_EQ(info.channels, 2);
  EXPECT_NEAR(info.audioSeconds, 3.4, 0.1);
  EXPECT_TRUE(LeftInProgramFolder().empty());
}

TEST_F(VideoExportOnTheEngine, AProfileGivesMpeg4AndMp3InAnAvi) {
  Send("VA_MEDIAEXPORT");
  // The profile is found by its name in the list box, and its position there becomes the
  // selection.
  const auto profile = std::find(skin.entries.begin(), skin.entries.end(), "AVI MPEG-4 and MP3");
  ASSERT_NE(profile, skin.entries.end());
  skin.selected = int32_t(profile - skin.entries.begin());
  Send("VA_LIST");
  // Set without an ending; the file read back afterwards is profiled.avi.
  Edit("VE_PATH") = folder + "VIDEO/profiled";
  EXPECT_EQ(Send("VE_START"), 1);
  EXPECT_TRUE(messages.shown.empty());
  const VideoFileInfo info = ReadVideoFile(folder + "VIDEO/profiled.avi");
  EXPECT_EQ(info.video, AV_CODEC_ID_MPEG4);
  EXPECT_EQ(info.audio, AV_CODEC_ID_MP3);
  EXPECT_EQ(info.width, 320);
  EXPECT_NEAR(info.frames, 42, 1);
  EXPECT_TRUE(LeftInProgramFolder().empty());
}
#endif

#if defined(KORVAN_ENUMERATOR) && defined(KORVAN_MEDIA_ENCODER)
// The program's own outside parts, bound by name from their files.
TEST(VideoExportLibraries, TheEnumeratorListsTheEncodersAndTheEncoderItsProfiles) {
  const std::vector<std::string> encoders = EnumeratedFilters(1, KORVAN_ENUMERATOR);
  for (const char* name : {"cinepak", "mjpeg", "msvideo1", "dvvideo"})
    EXPECT_NE(std::find(encoders.begin(), encoders.end(), name), encoders.end()) << name;
  // A missing enumerator library gives an empty list rather than an error.
  EXPECT_TRUE(EnumeratedFilters(1, "/nowhere/libZv_Enumerator.so").empty());

  std::unique_ptr<IMediaEncoder> encoder = ProgramMediaEncoder(KORVAN_MEDIA_ENCODER);
  encoder->EncLoadProfiles();
  ASSERT_EQ(encoder->EncProfileCount(), 3);
  std::string name, type, third;
  ASSERT_TRUE(encoder->EncGetProfile(0, name, type, third));
  EXPECT_EQ(type, "VIDEO");
  EXPECT_FALSE(encoder->EncProfileDescription(name).empty());
  // Index 3 is one past the three profiles.
  EXPECT_FALSE(encoder->EncGetProfile(3, name, type, third));
  // A missing input file makes the preparation fail.
  EXPECT_FALSE(encoder->EncPrepare("/nowhere.avi", "/tmp/x.avi", name));

  // A missing encoder library still yields an object; it has no profiles, and starting it fails.
  std::unique_ptr<IMediaEncoder> missing = ProgramMediaEncoder("/nowhere/libZvMediaEncoder.so");
  EXPECT_EQ(missing->EncProfileCount(), 0);
  EXPECT_FALSE(missing->EncStart());
}
#endif

}  // namespace
}  // namespace korvan::test
