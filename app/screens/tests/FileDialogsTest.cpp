// The main screen's file dialogs with scripted dialog answers: opening,
// locking, the information fields, the previews and each dialog's action at
// OK.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MainScreenSupport.h"
#include "RealEngineSupport.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "media/FormTimer.h"
#include "media/convert/MP3Decode.h"
#include "media/convert/ProgressWindow.h"
#include "shell/handlers/DragsAndDrops.h"
#include "testsupport/WaveBytes.h"
#include "zvac/ZvException.h"

namespace korvan {
namespace {

using test::program::Has;
using test::program::Log;
using test::program::Only;

// Logs every preview-player call prefixed with its name, so a test can tell which of the two
// players, "wav" or "mp3", was loaded, started or stopped.
class RecordingPlayer : public PreviewPlayer {
 public:
  // The log is held by reference and must outlive the player; the name is the prefix of every
  // entry.
  RecordingPlayer(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void Load() override { m_log.push_back(m_name + ".Load"); }
  void PlayerStart(const std::string& path) override {
    m_log.push_back(m_name + ".PlayerStart " + path);
  }
  void PlayerStop() override { m_log.push_back(m_name + ".PlayerStop"); }

 private:
  Log& m_log;
  std::string m_name;
};

// Logs each insert as "catalogue.InsertSample <path>[ sorted]|<name>|<group>" and answers record
// 77 for every insert. DisplayName knows only that record, as "FX", so the FX import test can see
// the new record handed on by its name.
class RecordingCatalogue : public CatalogueModule {
 public:
  explicit RecordingCatalogue(Log& log) : m_log(log) {}
  int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                       int32_t group) override {
    m_log.push_back("catalogue.InsertSample " + path + (refresh ? " sorted" : "") + "|" + name +
                    "|" + std::to_string(group));
    return 77;
  }
  std::optional<std::string> DisplayName(int32_t recordIndex) override {
    if (recordIndex == 77) return "FX";
    return std::nullopt;
  }

 private:
  Log& m_log;
};

// The progress window runs its timer's ticks while it is shown; Cancel can
// be clicked before the first tick.
class ScriptedProgress : public IProgressWindow, public IFormTimer {
 public:
  explicit ScriptedProgress(Log& log) : m_log(log) {}
  // When set, ShowModal clicks Cancel and closes before any tick runs, so work driven by the timer
  // never starts.
  bool cancelAtOnce = false;
  // Cancel clicked once the work runs: the engine's next report hears it.
  bool cancelWhileRunning = false;
  // Clears Cancel, so a cancel left from an earlier run does not reach the next one.
  void Starten(const std::string& title) override {
    m_log.push_back("progress.Starten " + title);
    m_cancel = false;
  }
  // Runs the tick stored by Start until Beenden closes the window or Stop drops the tick. With no
  // tick stored it returns at once. It logs "progress.closed" on every path.
  void ShowModal() override {
    m_open = true;
    if (cancelAtOnce) {
      m_cancel = true;
      m_open = false;
    }
    while (m_open && m_tick) m_tick();
    m_log.push_back("progress.closed");
  }
  // The bar's places, in percent.
  std::vector<int> shown;
  // Keeps the rounded percent; for example 0.4 becomes 40. With cancelWhileRunning it clicks
  // Cancel at the first report made while open, then reports 40 through the engine's progress
  // hook. Setting m_cancel first keeps a report that re-enters here from clicking again.
  void SetProzent(double fraction) override {
    shown.push_back(int(std::lround(fraction * 100)));
    if (!m_open || !cancelWhileRunning || m_cancel) return;
    m_cancel = true;
    if (UniMatrix::engineProgress) UniMatrix::engineProgress(40);
  }
  // Closes the window; ShowModal's loop ends after the tick that is running.
  void Beenden() override { m_open = false; }
  bool GetCancelClick() const override { return m_cancel; }
  void SetCancelClick(bool cancel) override { m_cancel = cancel; }
  // The interval is ignored. This object is both the dialog's window and its timer, so ShowModal
  // itself drives the work the export starts.
  void Start(uint32_t, std::function<void()> tick) override { m_tick = std::move(tick); }
  // Dropping the tick also ends ShowModal's loop.
  void Stop() override { m_tick = nullptr; }

 private:
  Log& m_log;
  bool m_open = false;
  bool m_cancel = false;
  std::function<void()> m_tick;
};

// Reports whatever edition word the test sets (9669 by default). Titles and authors are built from
// the path, so a test can see which file's fields were shown.
class RecordingMix : public test::program::FakeMix {
 public:
  explicit RecordingMix(Log& log) : FakeMix(log) {}
  int32_t word = 9669;
  int32_t MixEditionWord(const std::string& path) override { return word; }
  std::string ReadTitel(const std::string& path) override { return "Title of " + path; }
  std::string ReadAutor(const std::string& path) override { return "Author of " + path; }
};

class Voice : public VoiceGeneratorModule {
 public:
  explicit Voice(Log& log) : m_log(log) {}
  // " list" marks a load that asked for setList.
  void LoadSpeachFromFile(const std::string& path, bool setList) override {
    m_log.push_back("voice.Load " + path + (setList ? " list" : ""));
  }
  void SaveSpeachToFile(const std::string& path) override { m_log.push_back("voice.Save " + path); }

 private:
  Log& m_log;
};

class Noise : public NoiseGeneratorModule {
 public:
  explicit Noise(Log& log) : m_log(log) {}
  // " pattern" marks a save asked to include the pattern.
  void SaveNoisyPresets(const std::string& path, bool withPattern) override {
    m_log.push_back("noise.Save " + path + (withPattern ? " pattern" : ""));
  }
  // Logs the module's own patFlag and setFlag, which the LOADSET dialog's checkboxes change, so a
  // test sees those boxes through this line.
  void LoadNoisyPresets(const std::string& path) override {
    m_log.push_back("noise.Load " + path + (patFlag ? " pattern" : "") + (setFlag ? " set" : ""));
  }

 private:
  Log& m_log;
};

class Video : public VideoExportModule {
 public:
  explicit Video(Log& log) : m_log(log) {}
  // Logs finalPath as it is at the check, so a test sees the path the AVI export dialog stored
  // there.
  void CheckFinalPath() override { m_log.push_back("video.CheckFinalPath " + finalPath); }

 private:
  Log& m_log;
};

class FxStudio : public SampleEditorModule {
 public:
  explicit FxStudio(Log& log) : m_log(log) {}
  // Logs the drop's position, name and record index, so the FX test sees which record reached the
  // studio.
  void TakeDropEvent(int32_t x, int32_t y, const std::string& name, int32_t index) override {
    m_log.push_back("fx.TakeDropEvent " + std::to_string(x) + "," + std::to_string(y) + "|" + name +
                    "|" + std::to_string(index));
  }

 private:
  Log& m_log;
};

// The dialogs answer from a script: the chosen files (GetFileName and their
// count), the selected or typed name, and texts of their controls.
class FileDialogs : public test::MainScreen {
 protected:
  // The scripted dialog answers only "YR_UniDialogBefehl" queries with at least two values;
  // values[1] names the sub-command. GETFILENAMECOUNT gives the size of files, GetFileName gives
  // files[values[2]] or an empty answer past the end, and GETselectedFILENAME gives selected. Any
  // other query gets an empty std::any.
  FileDialogs() {
    rig.skin.universalAnswer = [this](const std::string& word, const EventArgs& values) {
      std::any answer;
      if (word != "YR_UniDialogBefehl" || values.size() < 2) return answer;
      const auto command = std::any_cast<std::string>(values[1]);
      if (command == "GETFILENAMECOUNT") answer = int32_t(files.size());
      if (command == "GetFileName") {
        const auto i = size_t(std::any_cast<int32_t>(values[2]));
        if (i < files.size()) answer = files[i];
      }
      if (command == "GETselectedFILENAME") answer = selected;
      return answer;
    };
    // Wires this fixture's fakes into the shell's global module pointers; they point at members
    // that live only as long as the fixture.
    Shell().mix = &mix;
    UniMatrix::catalogue = &catalogue;
    UniMatrix::modules.voiceGenerator = &voice;
    UniMatrix::modules.noiseGenerator = &noise;
    UniMatrix::modules.videoExport = &video;
    UniMatrix::modules.sampleEditor = &fx;
    UniMatrix::modules.options = &options;
    // Index of the label the background dialog writes the picture's file name to; the background
    // test reads shownTexts[600].
    options.LABEL_PATH_I = 600;
    zv_Arranger& a = Arranger();
    // Names players by the order they are made: the first is "wav", every later one "mp3". The
    // preview test expects exactly two, reused across choices.
    a.dialogServices.makePlayer = [this]() -> std::unique_ptr<PreviewPlayer> {
      return std::make_unique<RecordingPlayer>(rig.log, ++players == 1 ? "wav" : "mp3");
    };
    // Logs the folder measured and always reports 1234, the number the export dialog shows as free
    // space.
    a.dialogServices.freeDiskSpace = [this](const std::string& folder) {
      rig.log.push_back("AGetDiskFreeSpace " + folder);
      return 1234;
    };
    // The same object serves as the window and the timer (see ScriptedProgress).
    a.dialogServices.progress = &progress;
    a.dialogServices.timer = &progress;
    // The parts of the message shown for refused waves; the import test expects them joined by
    // "\r\n".
    rig.skin.texts["M_NOWAV1"] = "No";
    rig.skin.texts["M_NOWAV2"] = "wave";
    rig.skin.texts["M_NOWAV3"] = "here";
    rig.skin.texts["M_OK"] = "OK";
    // Decoded mp3 imports are written here, inside the test's own folder.
    UniMatrix::webWavesFolder = rig.dir.Folder() + "WEBWAVES/";
    // These are globals, so each test starts with no dialog current or shown.
    UniMatrix::currentDialog = 0;
    UniMatrix::dialogShown = false;
  }
  // Clears the pointers that would otherwise still point at this fixture's catalogue, or at a
  // decoder local to a test, after they are gone.
  ~FileDialogs() override {
    UniMatrix::catalogue = nullptr;
    UniMatrix::mp3Decode = nullptr;
  }

  // Sends "MA_UNIFDLG_<word>" for the named dialog with its element index. checky names the
  // control for checkbox events. The result is what OrganizeFiledialog returns; the tests expect 1
  // for handled events and 0 for an unknown one.
  int32_t Event(const char* word, const char* dialog, const std::string& value = "",
                const std::string& checky = "") {
    return Arranger().OrganizeFiledialog(std::string("MA_UNIFDLG_") + word, value, dialog,
                                         Index(dialog), checky);
  }
  // The sub-commands sent to the dialog, as "command values".
  Log DialogCommands() {
    // Only gives the matching entries with the prefix removed, so callers compare just the dialog
    // index, sub-command and values.
    Log out;
    for (const std::string& entry : Only(rig.log, "skin.UniversalBefehl YR_UniDialogBefehl ")) {
      out.push_back(entry);
    }
    return out;
  }
  // Writes a short wave of 200 equal samples into the test folder. A rate of 22050 gives the waves
  // the imports refuse (b.wav, slow.wav).
  std::string Wave(const std::string& name, int rate = 44100) {
    const std::string path = rig.dir.Folder() + name;
    testsupport::WriteFile(path, testsupport::WaveBytes(std::vector<int16_t>(200, 1000), 2, rate));
    return path;
  }

  // Answers to GETFILENAMECOUNT and GetFileName, in order.
  std::vector<std::string> files;
  std::string selected;
  // Counts the preview players made through makePlayer.
  int players = 0;
  RecordingMix mix{rig.log};
  RecordingCatalogue catalogue{rig.log};
  Voice voice{rig.log};
  Noise noise{rig.log};
  Video video{rig.log};
  FxStudio fx{rig.log};
  OptionsModule options;
  ScriptedProgress progress{rig.log};
};

TEST_F(FileDialogs, EachKeyOpensItsDialogInItsFolder) {
  UniMatrix::mixWavesFolder = "/product/MIXWAVES/";
  UniMatrix::lastImportFolder = "/home/me/loops/";
  UniMatrix::backgroundFolder = "/product/Background/";
  // Each context-menu key, with the dialog it opens and the folder it sets as the dialog's start.
  // The save-mix folder does not come from any of the globals set above.
  const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
      {"K_SAVE_MIX", {"MA_UNIDLG_SAVEMIX", "/songs/"}},
      {"K_EXPORT_SONG", {"MA_UNIDLG_WAVEXPORT", "/product/MIXWAVES/"}},
      {"K_IMPORT_SAMPLES", {"MA_UNIDLG_SAMPLEIMPORT", "/home/me/loops/"}},
      {"K_STYLE", {"MA_UNIDLG_BMPLOAD", "/product/Background/"}},
  };
  for (const auto& [key, dialog] : cases) {
    // Clearing the log and the current dialog lets each key's commands be compared alone.
    rig.log.clear();
    UniMatrix::currentDialog = 0;
    Arranger().OrganizeContextMenu(key);
    EXPECT_EQ(DialogCommands(),
              Log{"i" + I(dialog.first) + " s'SETdefDIRECTORY' s'" + dialog.second + "'"})
        << key;
    EXPECT_TRUE(Has(rig.log, "skin.UniversalBefehl YR_ShowDialog i" + I(dialog.first))) << key;
    EXPECT_EQ(UniMatrix::currentDialog, Index(dialog.first)) << key;
  }
}

TEST_F(FileDialogs, AnInitializedDialogLocksTheSurfaceUntilItEnds) {
  // With autoPlay on, initializing the import dialog checks its autoplay box.
  Arranger().autoPlay = true;
  EXPECT_EQ(Event("DIALOGINITIALIZED", "MA_UNIDLG_SAMPLEIMPORT"), 1);
  EXPECT_TRUE(UniMatrix::dialogOpen);
  EXPECT_TRUE(UniMatrix::dialogShown);
  EXPECT_EQ(DialogCommands(), Log{"i" + I("MA_UNIDLG_SAMPLEIMPORT") +
                                  " s'SETCHECK' s'CHECKBOX_AUTOPLAY' s'CHECKED'"});
  EXPECT_TRUE(Has(rig.log, "skin.UniversalBefehl YR_LockSurface"));

  // The noise generator's flags show in the set dialog.
  noise.patFlag = false;
  rig.log.clear();
  // The set dialog's two boxes mirror the noise generator's patFlag and setFlag; setFlag is left
  // at its default here and shows checked.
  Event("DIALOGINITIALIZED", "MA_UNIDLG_LOADSET");
  const std::string set = "i" + I("MA_UNIDLG_LOADSET") + " s'SETCHECK' ";
  EXPECT_EQ(DialogCommands(),
            (Log{set + "s'CHECKBOX_SEQUENCE' s'UNCHECKED'", set + "s'CHECKBOX_SET' s'CHECKED'"}));

  rig.log.clear();
  EXPECT_EQ(Event("DIALOGEND", "MA_UNIDLG_LOADSET", "OK"), 1);
  EXPECT_FALSE(UniMatrix::dialogOpen);
  EXPECT_FALSE(UniMatrix::dialogShown);
  EXPECT_TRUE(Has(rig.log, "skin.UniversalBefehl YR_UnlockSurface"));
  // An event word the dialogs do not know is reported as unhandled.
  EXPECT_EQ(Event("NOSUCHEVENT", "MA_UNIDLG_LOADSET"), 0);
}

TEST_F(FileDialogs, TheExportDialogShowsFreeSpaceAndTheSongsSize) {
  UniMatrix::mixWavesFolder = "/product/MIXWAVES/";
  // Both spellings of the placeholder are replaced by the same free space, 1234.
  rig.skin.texts["D_DISKINFO"] = "Free: ##FREEDISKSPACE## MB (##freeDiskSpace##)";
  rig.skin.texts["D_FILESIZE"] = "Size: ##fileSize##";
  // 10 bars: 2953 KB at the base tempo, twice that at half the tempo.
  rig.engine.Answer("GetMixLength", 0, 10.0);
  const std::string dialog = "i" + I("MA_UNIDLG_WAVEXPORT") + " s'SETTEXT' ";
  // Sizes in MB have one decimal of KB / 1000: 2953 KB shows "3.0 MB" at tempo 140, and 5906 KB
  // shows "5.9 MB" at tempo 70.
  const std::pair<int32_t, const char*> tempos[] = {{140, "3.0 MB"}, {70, "5.9 MB"}};
  for (const auto& [tempo, size] : tempos) {
    rig.log.clear();
    UniMatrix::tempo = tempo;
    Event("DIALOGINITIALIZED", "MA_UNIDLG_WAVEXPORT");
    EXPECT_TRUE(Has(rig.log, "AGetDiskFreeSpace /product/MIXWAVES/"));
    EXPECT_EQ(DialogCommands(), (Log{dialog + "s'STATIC_DISKINFO' s'Free: 1234 MB (1234)'",
                                     dialog + "s'STATIC_FILESIZE' s'Size: " + size + "'"}))
        << tempo;
  }
  // The size worked out at the last initialization (tempo 70) stays stored.
  EXPECT_EQ(UniMatrix::exportSizeKB, 5906);

  // A new folder measures again; the size field stays. Sizes below 1000 KB
  // are shown in KB.
  rig.skin.texts["D_DISKINFO"] = "##freeDiskSpace## ##fileSize##";
  // Below 1000 KB the size is shown in KB. From 1000 KB it is shown in MB with one decimal: 1000
  // gives 1.0, 1500 gives 1.5, 1949 gives 1.9.
  const std::pair<int32_t, const char*> sizes[] = {
      {999, "999 KB"}, {0, "0 KB"}, {1000, "1.0 MB"}, {1500, "1.5 MB"}, {1949, "1.9 MB"}};
  for (const auto& [kb, text] : sizes) {
    rig.log.clear();
    UniMatrix::exportSizeKB = kb;
    // A folder change stores the new folder and measures its free space again; the size text comes
    // from the stored exportSizeKB.
    Event("DIRCHANGED", "MA_UNIDLG_WAVEXPORT", "/mnt/usb/");
    EXPECT_EQ(UniMatrix::dialogFolder, "/mnt/usb/");
    EXPECT_TRUE(Has(rig.log, "AGetDiskFreeSpace /mnt/usb/"));
    EXPECT_EQ(DialogCommands(), Log{dialog + "s'STATIC_DISKINFO' s'1234 " + text + "'"}) << kb;
  }
  // Other dialogs only note the folder.
  rig.log.clear();
  Event("DIRCHANGED", "MA_UNIDLG_SAVEMIX", "/x/");
  EXPECT_EQ(UniMatrix::dialogFolder, "/x/");
  EXPECT_TRUE(DialogCommands().empty());
}

TEST_F(FileDialogs, SampleImportPreviewsFollowAutoplayAndTheFileType) {
  // Keeps only the preview players' log entries.
  const auto played = [&] {
    Log out;
    for (const std::string& e : rig.log) {
      if (e.rfind("wav.", 0) == 0 || e.rfind("mp3.", 0) == 0) out.push_back(e);
    }
    return out;
  };
  // Autoplay off: the first choice loads the wave player and plays nothing.
  Event("FILECHANGED", "MA_UNIDLG_SAMPLEIMPORT", "/l/a.wav");
  // The first choice makes both players; only the wave player is loaded. Every choice first stops
  // both.
  EXPECT_EQ(played(), (Log{"wav.Load", "wav.PlayerStop", "mp3.PlayerStop"}));
  EXPECT_EQ(Arranger().previewFile, "/l/a.wav");
  rig.log.clear();
  Event("BUTTONCLICK", "MA_UNIDLG_SAMPLEIMPORT", "BUTTON_SPIEL");
  EXPECT_EQ(played(), (Log{"wav.PlayerStop", "mp3.PlayerStop", "wav.PlayerStart /l/a.wav"}));

  // Autoplay on: each choice plays at once, with the player of its type.
  rig.log.clear();
  // The checkbox event comes from the FX import dialog, yet it turns on the same autoPlay used by
  // the sample import.
  Event("CHECKBOXCLICK", "MA_UNIDLG_SAMPLEIMPORT_FX", "CHECKED", "CHECKBOX_AUTOPLAY");
  EXPECT_TRUE(Arranger().autoPlay);
  EXPECT_EQ(played(), (Log{"wav.PlayerStop", "mp3.PlayerStop"}));
  // The file type comes from the extension, whatever its letter case. An .aif file, or a name that
  // only ends in "mp3" with no dot, plays nothing but still stops both players.
  const std::pair<const char*, const char*> files[] = {{"/l/B.MP3", "mp3.PlayerStart /l/B.MP3"},
                                                       {"/l/c.Wav", "wav.PlayerStart /l/c.Wav"},
                                                       {"/l/d.aif", nullptr},
                                                       {"/l/mp3", nullptr}};
  for (const auto& [file, start] : files) {
    rig.log.clear();
    Event("FILECHANGED", "MA_UNIDLG_SAMPLEIMPORT_FX", file);
    Log expected{"wav.PlayerStop", "mp3.PlayerStop"};
    if (start != nullptr) expected.push_back(start);
    EXPECT_EQ(played(), expected) << file;
  }
  // Every end stops both, also a cancel; other dialogs preview nothing.
  rig.log.clear();
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT_FX", "OK");
  // Ending the current dialog, here with CANCEL, sets currentDialog back to 0.
  UniMatrix::currentDialog = Index("MA_UNIDLG_SAMPLEIMPORT");
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT", "CANCEL");
  EXPECT_EQ(UniMatrix::currentDialog, 0);
  Event("FILECHANGED", "MA_UNIDLG_BMPLOAD", "/l/e.wav");
  EXPECT_EQ(played(),
            (Log{"wav.PlayerStop", "mp3.PlayerStop", "wav.PlayerStop", "mp3.PlayerStop"}));
  EXPECT_EQ(players, 2);  // made once each

  rig.log.clear();
  // The import-all button asks the skin to select every file in the dialog.
  Event("BUTTONCLICK", "MA_UNIDLG_SAMPLEIMPORT", "BUTTON_IMPORTALL");
  EXPECT_TRUE(
      Has(rig.log, "skin.UniversalBefehl YR_DialogSelectAll i" + I("MA_UNIDLG_SAMPLEIMPORT")));
}

TEST_F(FileDialogs, ChoosingAMixShowsItsEditionTitleAndAuthor) {
  const std::string load = "i" + I("MA_UNIDLG_LOADMIX") + " s'SETTEXT' ";
  struct Case {
    int32_t word;
    std::string title, author;
  };
  // Words 9669 and 2579 show the mix's title and author; 2567 and 2582 show "-" for both. The type
  // text is "Korvan4" for all four.
  const Case cases[] = {{9669, "Title of /m/a.mix", "Author of /m/a.mix"},
                        {2567, "-", "-"},
                        {2582, "-", "-"},
                        {2579, "Title of /m/a.mix", "Author of /m/a.mix"}};
  for (const Case& c : cases) {
    rig.log.clear();
    mix.word = c.word;
    Event("FILECHANGED", "MA_UNIDLG_LOADMIX", "/m/a.mix");
    EXPECT_EQ(DialogCommands(), (Log{load + "s'STATIC_LM_TYPETEXT' s'Korvan4'",
                                     load + "s'STATIC_LM_TITLETEXT' s'" + c.title + "'",
                                     load + "s'STATIC_LM_AUTHORTEXT' s'" + c.author + "'"}))
        << c.word;
  }
  // Saving over an existing mix takes its title and author.
  rig.log.clear();
  // In the save dialog, choosing an existing mix fills the edit fields with its title and author.
  Event("FILECHANGED", "MA_UNIDLG_SAVEMIX", "/m/b.mix");
  const std::string save = "i" + I("MA_UNIDLG_SAVEMIX") + " s'SETTEXT' ";
  EXPECT_EQ(DialogCommands(), (Log{save + "s'EDIT_SM_TITLE' s'Title of /m/b.mix'",
                                   save + "s'EDIT_SM_AUTHOR' s'Author of /m/b.mix'"}));
}

TEST_F(FileDialogs, ImportTakesTheUsableWavesAndTellsOnceOfTheOthers) {
  // c.wav is a valid wave with one header byte changed; tiny.wav is only its first 100 bytes.
  std::string eightBit = testsupport::WaveBytes(std::vector<int16_t>(200, 1000), 2, 44100);
  eightBit[34] = 8;
  testsupport::WriteFile(rig.dir.Folder() + "c.wav", eightBit);
  testsupport::WriteFile(rig.dir.Folder() + "tiny.wav", eightBit.substr(0, 100));
  files = {Wave("a.wav"), Wave("b.wav", 22050), rig.dir.Folder() + "tiny.wav",
           rig.dir.Folder() + "c.wav"};
  UniMatrix::lastImportFolder = "/";
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT", "OK");
  // a.wav and c.wav are inserted. b.wav (22050) and tiny.wav are refused with a single message.
  // Only the last insert of the batch asks for sorting.
  EXPECT_EQ(Only(rig.log, "catalogue."),
            (Log{"InsertSample " + files[0] + "||0", "InsertSample " + files[3] + " sorted||0"}));
  EXPECT_EQ(Only(rig.log, "message."), Log{"ShowMessage -1 Korvan|No\r\nwave\r\nhere|OK|"});
  // The import folder becomes the folder of the chosen files.
  EXPECT_EQ(UniMatrix::lastImportFolder, rig.dir.Folder());

  // All usable: no message. Nothing chosen: nothing happens.
  rig.log.clear();
  // A lone usable file is also the last of its batch, so it is inserted sorted and no message is
  // shown.
  files = {Wave("a.wav")};
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT", "OK");
  EXPECT_EQ(Only(rig.log, "catalogue."), Log{"InsertSample " + files[0] + " sorted||0"});
  EXPECT_TRUE(Only(rig.log, "message.").empty());
  rig.log.clear();
  files.clear();
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT", "OK");
  EXPECT_TRUE(Only(rig.log, "catalogue.").empty());
  EXPECT_TRUE(Only(rig.log, "message.").empty());
}

// The decoder writes the wave it was asked for when it starts.
class WritingConverter : public IMp3Converter {
 public:
  // With no wave set, SoundPlay writes nothing and returns 0; the undecodable case relies on this.
  std::string wave;
  int32_t SoundPlay(const std::string& source, int32_t, const std::string& destination) override {
    if (wave.empty()) return 0;
    testsupport::WriteFile(destination, wave);
    return 1;
  }
  int32_t SoundSchritt(int32_t) override { return 1000; }
};

// ShowModal drives the decoder's timer step by step until the decoder calls Beenden; decode must
// be set before the window is shown.
class DecodingWindow : public IProgressWindow {
 public:
  MP3Decode* decode = nullptr;
  void Starten(const std::string&) override { m_cancel = false; }
  void ShowModal() override {
    m_open = true;
    while (m_open) decode->DTimer_Timer();
  }
  void SetProzent(double) override {}
  void Beenden() override { m_open = false; }
  bool GetCancelClick() const override { return m_cancel; }
  void SetCancelClick(bool cancel) override { m_cancel = cancel; }

 private:
  bool m_open = false;
  bool m_cancel = false;
};

// Does nothing, because DecodingWindow drives the decoder's steps itself.
class NoTimer : public IFormTimer {
 public:
  void Start(uint32_t, std::function<void()>) override {}
  void Stop() override {}
};

TEST_F(FileDialogs, AnMp3IsImportedAsTheWaveDecodedIntoWebWaves) {
  WritingConverter converter;
  DecodingWindow window;
  NoTimer timer;
  // The window needs the decoder and the decoder the window, so the window's pointer is set after
  // the decoder is built.
  MP3Decode decode(window, converter, timer);
  window.decode = &decode;
  UniMatrix::mp3Decode = &decode;
  converter.wave = testsupport::WaveBytes(std::vector<int16_t>(200, 1000), 2, 44100);
  const std::string mp3 = rig.dir.Folder() + "loop.mp3";
  // The mp3's content is filler; WritingConverter never reads its source.
  testsupport::WriteFile(mp3, std::string(4000, 'x'));
  files = {mp3};
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT", "OK");
  // The decoded wave is named after the mp3's stem with ".wav", in the web waves folder, and that
  // path is what gets catalogued.
  const std::string wave = UniMatrix::webWavesFolder + "loop.wav";
  EXPECT_EQ(Only(rig.log, "catalogue."), Log{"InsertSample " + wave + " sorted||0"});
  EXPECT_EQ(testsupport::ReadFile(wave), converter.wave);

  // A file that cannot be decoded is refused.
  rig.log.clear();
  converter.wave.clear();
  // With an empty wave the conversion fails: nothing is catalogued and one message is shown.
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT", "OK");
  EXPECT_TRUE(Only(rig.log, "catalogue.").empty());
  EXPECT_EQ(Only(rig.log, "message.").size(), 1u);
}

TEST_F(FileDialogs, TheFxImportGoesIntoTheCatalogueAndTheFxStudio) {
  files = {Wave("fx.wav")};
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT_FX", "OK");
  EXPECT_EQ(Only(rig.log, "catalogue."), Log{"InsertSample " + files[0] + " sorted||0"});
  // The studio gets the new record by its display name.
  EXPECT_EQ(Only(rig.log, "fx."), Log{"TakeDropEvent 0,0|FX|77"});
  EXPECT_EQ(UniMatrix::lastImportFolder, rig.dir.Folder());

  rig.log.clear();
  // A 22050 wave is refused before the studio: no drop, one message.
  files = {Wave("slow.wav", 22050)};
  Event("DIALOGEND", "MA_UNIDLG_SAMPLEIMPORT_FX", "OK");
  EXPECT_TRUE(Only(rig.log, "fx.").empty());
  EXPECT_EQ(Only(rig.log, "message.").size(), 1u);
}

TEST_F(FileDialogs, ExportRendersTheSongIntoAWaveWhileTheProgressWindowShows) {
  rig.skin.texts["M_ESC_MIXEXPORT_TITLE"] = "Exporting";
  // ".wav" is appended unless the typed name already ends in it, in any letter case. "a.wav.mp3"
  // ends in ".mp3", so it gets ".wav" added.
  const std::pair<const char*, const char*> names[] = {{"/exp/out", "/exp/out.wav"},
                                                       {"/exp/Song.WAV", "/exp/Song.WAV"},
                                                       {"/exp/a.wav.mp3", "/exp/a.wav.mp3.wav"}};
  for (const auto& [typed, written] : names) {
    rig.log.clear();
    selected = typed;
    UniMatrix::mixWavesFolder = "/product/MIXWAVES/";
    Event("DIALOGEND", "MA_UNIDLG_WAVEXPORT", "OK");
    EXPECT_EQ(Only(rig.log, "progress."), (Log{"Starten Exporting", "closed"})) << typed;
    EXPECT_EQ(Engine(), Log{"ExportAudioMix(\"" + std::string(written) + "\")"}) << typed;
    // The export folder becomes the folder of the typed name.
    EXPECT_EQ(UniMatrix::mixWavesFolder, "/exp/");
    EXPECT_EQ(UniMatrix::lastFileName, SharedToolBox2().FindFile(written));
    EXPECT_TRUE(Only(rig.log, "message.").empty());
    EXPECT_TRUE(Has(rig.log, "skin.UniversalBefehl YR_UpdateWindow"));
  }

  // Cancelled before the export began: nothing is written.
  progress.cancelAtOnce = true;
  Event("DIALOGEND", "MA_UNIDLG_WAVEXPORT", "OK");
  EXPECT_TRUE(Engine().empty());
  progress.cancelAtOnce = false;

  // Cancelled while the engine renders: the engine hears of it at its next
  // report, and the export it ends with -1 is told of by no box.
  rig.log.clear();
  // The fake engine's export returns -1 here. Cancel is clicked at the first progress report, and
  // the engine log shows the cancel call before the export.
  rig.engine.Answer("ExportAudioMix", -1);
  progress.cancelWhileRunning = true;
  Event("DIALOGEND", "MA_UNIDLG_WAVEXPORT", "OK");
  progress.cancelWhileRunning = false;
  EXPECT_EQ(Engine(), (Log{"CancelExport()", "ExportAudioMix(\"/exp/a.wav.mp3.wav\")"}));
  // 40 is the percent SetProzent reported through the engine's hook.
  EXPECT_NE(std::find(progress.shown.begin(), progress.shown.end(), 40), progress.shown.end());
  EXPECT_TRUE(Only(rig.log, "message.").empty());
  // Once the export returns, the engine's progress hook must be cleared.
  EXPECT_FALSE(UniMatrix::engineProgress) << "the report stays hooked after the export";

  // A failed export is told; no name, no export.
  rig.log.clear();
  // The same -1 without a cancel is a failure and is told in one message.
  rig.engine.Answer("ExportAudioMix", -1);
  Event("DIALOGEND", "MA_UNIDLG_WAVEXPORT", "OK");
  EXPECT_EQ(Only(rig.log, "message.").size(), 1u);
  selected.clear();
  // Drains the engine log so that only the export with no name is checked.
  Engine();
  Event("DIALOGEND", "MA_UNIDLG_WAVEXPORT", "OK");
  EXPECT_TRUE(Engine().empty());
}

TEST_F(FileDialogs, ABackgroundPictureGoesToBothViewsAndIsKept) {
  files = {"/pics/Sky.bmp"};
  // The picture is set on views 0 and 1, each with its own pair of numbers. Its path is stored
  // under "HinBild" in group 2, its folder is remembered, and its file name is shown on label 600.
  Event("DIALOGEND", "MA_UNIDLG_BMPLOAD", "OK");
  EXPECT_EQ(Engine(), (Log{"SetBackground(\"/pics/Sky.bmp\", 0, 3, 3)",
                           "SetBackground(\"/pics/Sky.bmp\", 1, 6, 6)"}));
  EXPECT_EQ(rig.skin.store.GetPersistantValue("HinBild", 2), "/pics/Sky.bmp");
  EXPECT_EQ(UniMatrix::backgroundFolder, "/pics/");
  EXPECT_EQ(rig.skin.shownTexts[600], "Sky.bmp");
}

TEST_F(FileDialogs, SpeechTextsNoiseSetsAndTheVideoNameGoToTheirScreens) {
  // Text dialogs take the chosen file (files); the set and video dialogs take the selected name.
  files = {"/t/speech.txt"};
  selected = "/t/set.nsf";
  struct Case {
    const char* dialog;
    Log calls;
  };
  const Case cases[] = {
      {"MA_UNIDLG_LOADTEXT", {"voice.Load /t/speech.txt list"}},
      {"MA_UNIDLG_SAVETEXT", {"voice.Save /t/speech.txt"}},
      {"MA_UNIDLG_SAVESET", {"noise.Save /t/set.nsf pattern"}},
      {"MA_UNIDLG_LOADSET", {"noise.Load /t/set.nsf set"}},
      {"MA_UNIDLG_AVIEXPORT", {"video.CheckFinalPath /t/set.nsf"}},
  };
  // Clearing the sequence box keeps the current pattern.
  Event("CHECKBOXCLICK", "MA_UNIDLG_LOADSET", "UNCHECKED", "CHECKBOX_SEQUENCE");
  EXPECT_FALSE(noise.patFlag);
  for (const Case& c : cases) {
    rig.log.clear();
    Event("DIALOGEND", c.dialog, "OK");
    Log calls;
    for (const std::string& e : rig.log) {
      for (const char* screen : {"voice.", "noise.", "video."}) {
        if (e.rfind(screen, 0) == 0) calls.push_back(e);
      }
    }
    EXPECT_EQ(calls, c.calls) << c.dialog;
  }
  // The voice generator's TextPath holds the last text file handed to it.
  EXPECT_EQ(voice.TextPath, "/t/speech.txt");
  // An existing speech text is left to the voice generator's save to replace.
  files = {rig.dir.Folder() + "old.txt"};
  testsupport::WriteFile(files[0], "hello");
  Event("DIALOGEND", "MA_UNIDLG_SAVETEXT", "OK");
  EXPECT_EQ(testsupport::ReadFile(files[0]), "hello");
  // Without a file nothing is handed on.
  rig.log.clear();
  files.clear();
  selected.clear();
  // With no file chosen and no name selected, none of these dialogs calls its screen.
  for (const char* dialog : {"MA_UNIDLG_LOADTEXT", "MA_UNIDLG_SAVETEXT", "MA_UNIDLG_LOADSET"}) {
    Event("DIALOGEND", dialog, "OK");
  }
  EXPECT_TRUE(Only(rig.log, "voice.").empty());
  EXPECT_TRUE(Only(rig.log, "noise.").empty());
}

#ifdef KORVAN_REAL_VANDREL
// The engine library started as the program starts it, on the null sound
// device, with a song of one clip; the main screen's bridge bound to it.
class RealEngineExport : public FileDialogs {
 protected:
  // The bridge is rebound only when the engine library started; the test asserts that first.
  RealEngineExport() {
    if (m_engine.Started()) UniMatrix::bridge = &m_engine.Bridge();
  }
  // Puts back the rig's own bridge, so later tests do not use the engine that dies with this
  // fixture.
  ~RealEngineExport() override { UniMatrix::bridge = &rig.bridge; }

  // Built after the base fixture's rig, whose folder and Wave() it uses.
  test::RealEngineSong m_engine{rig.dir.Folder(), Wave("tone.wav"), 6.0, rig.host};
};

TEST_F(RealEngineExport, TheWaveOfTheWholeSongAppearsInTheChosenFolder) {
  ASSERT_TRUE(m_engine.Started());
  const std::string folder = rig.dir.Folder() + "exports/";
  std::filesystem::create_directories(folder);
  // The engine renders the song's beats at its tempo, 16-bit stereo.
  const double beats = m_engine.Bridge().R_GetMixLength() * 4.0;
  ASSERT_GT(beats, 5.0);
  // A 44-byte header plus 4 bytes per frame, for ceil(seconds × 44100) frames at tempo 140. For
  // example, 8 beats last 8 / (140 / 60) ≈ 3.4286 s, which is 151200 frames, so 44 + 604800 =
  // 604844 bytes.
  const auto bytes = uintmax_t(44 + 4 * std::ceil(beats / (140.0 / 60.0) * 44100.0));
  selected = folder + "song";
  Event("DIALOGEND", "MA_UNIDLG_WAVEXPORT", "OK");
  EXPECT_EQ(std::filesystem::file_size(folder + "song.wav"), bytes);
  // The stored export folder keeps its trailing slash.
  EXPECT_EQ(UniMatrix::mixWavesFolder, folder);
  EXPECT_TRUE(Only(rig.log, "message.").empty());

  // A folder that is not there: nothing is written and the user is told.
  rig.log.clear();
  // The "missing" folder is never created.
  selected = rig.dir.Folder() + "missing/song";
  Event("DIALOGEND", "MA_UNIDLG_WAVEXPORT", "OK");
  EXPECT_FALSE(testsupport::Exists(selected + ".wav"));
  EXPECT_EQ(Only(rig.log, "message.").size(), 1u);
}
#endif

}  // namespace
}  // namespace korvan
