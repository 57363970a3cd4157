// The fixture of the shell tests: every object the handlers reach is a
// recording fake (the engine is the fake engine library, started), each
// module's elements have their own index numbers, the scene names are the
// product's, the clock is driven by hand and reports are kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fakes.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/startup/ShellState.h"
#include "testsupport/FakeVandrel.h"
#include "zvac/ZvClock.h"

namespace korvan::test {

// Element indices of the fixture: a hundred per module.
namespace element {
// Each module's elements take their own hundred, starting at one past it, so a number in a log
// line shows whose element it is. For example, 203 is the sample editor's COPY_I as the
// constructor wires it, and 801 is the message box's first button.
constexpr int32_t MA_MAIN = 101, MA_MIXER = 102, MA_FXSTUDIO = 103, MA_RECORDINGSTUDIO = 104,
                  MA_ANIMATOR = 105, MA_VOICEGENERATOR = 106, MA_HYPERGENERATOR = 107,
                  MA_GROOVEGENERATOR = 108, MA_BASSGENERATOR = 109, MA_SAMPLEPOOL = 110,
                  MA_CHORDGENERATOR = 111, MA_HELP = 112, MA_PLAY = 113, MA_STOP = 114,
                  MA_START = 115, MA_END = 116, MA_SAMPLEVOLUME_SCROLL = 117,
                  MA_WORKINGAREA_NAME = 118;
// This hundred goes to the sample editor's fields, not to a module named by the prefix.
constexpr int32_t FX_PLAY = 201, FX_STOP = 202, FX_COPY = 203, FX_PASTE = 204, FX_CUT = 205,
                  FX_REDO = 206, FX_UNDO = 207, FX_TIMEANDTUNE = 208, FX_WS_ORG_TEXT = 209,
                  FX_WS_NEW_TEXT = 210, FX_NEW_TUNE_TEXT = 211, FX_CHORUS_COMBOBOX = 212,
                  FX_ECHO_COMBOBOX = 213, FX_POWERSWEEP_COMBOBOX = 214, FX_REVERB_COMBOBOX = 215,
                  FX_EQ_COMBOBOX = 216, FX_COMBOBOX_PRESET = 217, FX_EQ_ON = 218;
constexpr int32_t MX_COMBOBOX_CHORUS = 301, MX_COMBOBOX_ECHO = 302, MX_COMBOBOX_REVERB = 303,
                  MX_COMBOBOX_EQ = 304, MX_EQ_ON = 305;
constexpr int32_t RS_RECORD = 401, RS_GRABBING_PAUSE = 402, RS_RECORDTRACK = 403;
constexpr int32_t NG_INTENSITY_AND_PITCH = 501, NG_LENGTH_COMBO = 502;
constexpr int32_t VA_WIDTH = 601, VA_HEIGHT = 602, VA_FRAMERATE = 603, VE_PATH = 604;
constexpr int32_t OB_STARTHELP = 701, OB_STARTSHORTCUT = 702, OB_ANIMATION = 703, OB_PICTURE = 704;
constexpr int32_t DB_BUTTON1 = 801, DB_BUTTON2 = 802;
constexpr int32_t AN_FULLSCREEN = 901;
}  // namespace element

// Scene indices of the fixture's organizer.
constexpr int32_t kSamplePoolIndex = 3;

// The constructor points UniMatrix's process-wide state at this object's fakes, and the destructor
// resets that state again. Because every test shares that state, tests of this fixture can only
// run one at a time.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // The log so far, emptied.
  std::vector<std::string> Take() {
    // The log is moved out first, and then it is cleared. A moved-from vector is valid but its
    // contents are unspecified, so the clear is what makes sure the next Take starts from nothing.
    std::vector<std::string> taken = std::move(Log());
    Log().clear();
    return taken;
  }
  // The engine calls so far, forgotten with the fake's answers.
  std::vector<std::string> Engine() {
    // After Clear the fake also answers nothing it was told before. A test that looks at the
    // engine calls mid-way must set its answers again, as the discard-question test does with
    // MainCanUndo.
    std::vector<std::string> calls = fake.Calls();
    fake.Clear();
    return calls;
  }
  // The message box shown with the answer code; escMessage for an Esc message.
  void OpenMessageBox(int32_t answerTo, bool escMessage = false) {
    // These are the flags and the answer code that a shown question leaves behind. Press and the
    // answer handlers read answerTo when they route a button to its question.
    UniMatrix::dialogOpen = true;
    message.messageInUse = true;
    message.answerTo = answerTo;
    message.escMessage = escMessage;
  }

  // The clock override's lambda captures nothing and reads this static, so a test moves time
  // forward by setting s_now. The constructor sets it back to 100000 for each test.
  inline static uint32_t s_now = 100000;  // the millisecond clock
  // This holds the text of each report made through the reporter that the constructor installs, in
  // the order the reports came.
  inline static std::vector<std::string> s_reports;

  // The recording fake and the library the bridge uses load the same fake engine file. The fake is
  // how a test sets answers and reads back the calls the bridge made.
  testsupport::FakeVandrel fake{KORVAN_FAKE_VANDREL};
  // This member must stay declared before bridge, because members are built in declaration order
  // and bridge is built from it.
  VandrelLibrary library{KORVAN_FAKE_VANDREL};
  zv_Vandrel bridge{library};
  FakeSkin skin;
  FakeOrganizer organizer;
  FakeDragDrop drag;
  FakeWaveEditor waveEditor;
  FakeRoutines routines;
  FakePlatform platform;

  // These are the module fakes whose addresses the constructor puts into UniMatrix::modules. The
  // fixture owns them, so those pointers are only good while the test object lives.
  FakeArranger arranger;
  FakeSamplePool samplePool;
  FakeMixer mixer;
  FakeSampleEditor sampleEditor;
  FakeModule<DrumMatrixModule> drumMatrix{"drumMatrix"};
  FakeDrumPads drumPads;
  FakeModule<GeneratorModule> hyperGenerator{"hyperGenerator"};
  FakeModule<GeneratorModule> bassGenerator{"bassGenerator"};
  FakeNoiseGenerator noiseGenerator;
  FakeRecordingStudio recordingStudio;
  FakeModule<VoiceGeneratorModule> voiceGenerator{"voiceGenerator"};
  FakeModule<Studio3DModule> studio3D{"studio3D"};
  FakeVideoExport videoExport;
  FakeModule<OptionsModule> options{"options"};
  FakeModule<IAppModule> shortCuts{"shortCuts"};
  FakeModule<IAppModule> impressum{"impressum"};
  FakeMessage message;
  FakeCdPlayer cdPlayer;

 private:
  // These hold the clock source and reporter that were in place before the test. The destructor
  // puts them back so later code does not call into a fixture that no longer exists.
  zvac::ClockSource m_previousClock = nullptr;
  zvac::ZvReporter m_previousReporter = nullptr;
};

// UniMatrix is reset before anything is wired, so no state from an earlier test leaks in. The logs
// and reports are emptied again at the end, because wiring and starting the engine themselves add
// entries to them.
inline ShellTest::ShellTest() {
  UniMatrix::Reset();
  UniMatrix::ResetShellState();
  Log().clear();
  s_now = 100000;
  s_reports.clear();
  m_previousClock = zvac::SetClockOverride([] { return s_now; });
  m_previousReporter =
      zvac::ZvSetReporter([](const zvac::ZvReport& report) { s_reports.push_back(report.text); });

  using namespace element;
  // The arranger's element fields get the main screen's hundred, so its buttons show up in logs as
  // 1xx.
  arranger.MAIN_I = MA_MAIN;
  arranger.MIXER_I = MA_MIXER;
  arranger.FXSTUDIO_I = MA_FXSTUDIO;
  arranger.RECORDINGSTUDIO_I = MA_RECORDINGSTUDIO;
  arranger.ANIMATOR_I = MA_ANIMATOR;
  arranger.VOICEGENERATOR_I = MA_VOICEGENERATOR;
  arranger.HYPERGENERATOR_I = MA_HYPERGENERATOR;
  arranger.GROOVEGENERATOR_I = MA_GROOVEGENERATOR;
  arranger.BASSGENERATOR_I = MA_BASSGENERATOR;
  arranger.SAMPLEPOOL_I = MA_SAMPLEPOOL;
  arranger.NOISEGENERATOR_I = MA_CHORDGENERATOR;
  arranger.HELP_I = MA_HELP;
  arranger.PLAY_I = MA_PLAY;
  arranger.STOP_I = MA_STOP;
  arranger.START_I = MA_START;
  arranger.END_I = MA_END;
  arranger.SAMPLEVOLUME_SCROLL_I = MA_SAMPLEVOLUME_SCROLL;
  arranger.WORKINGAREA_NAME_I = MA_WORKINGAREA_NAME;
  sampleEditor.PLAY_I = FX_PLAY;
  sampleEditor.STOP_I = FX_STOP;
  sampleEditor.COPY_I = FX_COPY;
  sampleEditor.PASTE_I = FX_PASTE;
  sampleEditor.CUT_I = FX_CUT;
  sampleEditor.REDO_I = FX_REDO;
  sampleEditor.UNDO_I = FX_UNDO;
  sampleEditor.TIMEANDTUNE_I = FX_TIMEANDTUNE;
  sampleEditor.WS_ORG_TEXT_I = FX_WS_ORG_TEXT;
  sampleEditor.WS_NEW_TEXT_I = FX_WS_NEW_TEXT;
  sampleEditor.NEW_TUNE_TEXT_I = FX_NEW_TUNE_TEXT;
  sampleEditor.CHORUS_COMBOBOX_I = FX_CHORUS_COMBOBOX;
  sampleEditor.ECHO_COMBOBOX_I = FX_ECHO_COMBOBOX;
  sampleEditor.POWERSWEEP_COMBOBOX_I = FX_POWERSWEEP_COMBOBOX;
  sampleEditor.REVERB_COMBOBOX_I = FX_REVERB_COMBOBOX;
  sampleEditor.EQ_COMBOBOX_I = FX_EQ_COMBOBOX;
  sampleEditor.COMBOBOX_PRESET_I = FX_COMBOBOX_PRESET;
  sampleEditor.EQ_ON_I = FX_EQ_ON;
  mixer.COMBOBOX_CHORUS_I = MX_COMBOBOX_CHORUS;
  mixer.COMBOBOX_ECHO_I = MX_COMBOBOX_ECHO;
  mixer.COMBOBOX_REVERB_I = MX_COMBOBOX_REVERB;
  mixer.COMBOBOX_EQ_I = MX_COMBOBOX_EQ;
  mixer.EQ_ON_I = MX_EQ_ON;
  recordingStudio.RECORD_I = RS_RECORD;
  recordingStudio.GRABBING_PAUSE_I = RS_GRABBING_PAUSE;
  recordingStudio.RECORDTRACK_I = RS_RECORDTRACK;
  noiseGenerator.INTENSITY_AND_PITCH_I = NG_INTENSITY_AND_PITCH;
  noiseGenerator.LENGTH_COMBO_I = NG_LENGTH_COMBO;
  videoExport.A_WIDTH_I = VA_WIDTH;
  videoExport.A_HEIGHT_I = VA_HEIGHT;
  videoExport.A_FRAMERATE_I = VA_FRAMERATE;
  videoExport.PATH_I = VE_PATH;
  options.STARTHELP_I = OB_STARTHELP;
  options.STARTSHORTCUT_I = OB_STARTSHORTCUT;
  options.ANIMATION_I = OB_ANIMATION;
  options.PICTURE_I = OB_PICTURE;
  message.BUTTON1_I = DB_BUTTON1;
  message.BUTTON2_I = DB_BUTTON2;
  studio3D.FULLSCREEN_I = AN_FULLSCREEN;

  // Each module slot points at a fixture member, and the handlers reach the modules through these
  // slots.
  AppModules& m = UniMatrix::modules;
  m.studio3D = &studio3D;
  m.arranger = &arranger;
  m.bassGenerator = &bassGenerator;
  m.noiseGenerator = &noiseGenerator;
  m.shortCuts = &shortCuts;
  m.options = &options;
  m.message = &message;
  m.drumMatrix = &drumMatrix;
  m.drumPads = &drumPads;
  m.hyperGenerator = &hyperGenerator;
  m.impressum = &impressum;
  m.mixer = &mixer;
  m.recordingStudio = &recordingStudio;
  m.sampleEditor = &sampleEditor;
  m.samplePool = &samplePool;
  m.videoExport = &videoExport;
  m.voiceGenerator = &voiceGenerator;
  m.cdPlayer = &cdPlayer;

  UniMatrix::mainScene = "MAIN";
  UniMatrix::mixerScene = "MIXER";
  UniMatrix::fxBoxScene = "FXBOX";
  UniMatrix::recordingStudioScene = "RECORDINGSTUDIO";
  UniMatrix::noiseGeneratorScene = "NOISEGENERATOR";
  UniMatrix::voiceGeneratorScene = "VOICEGENERATOR";
  UniMatrix::hyperGeneratorScene = "HYPERGENERATOR";
  UniMatrix::bassGeneratorScene = "BASSGENERATOR";
  UniMatrix::drumMatrixScene = "DRUMMATRIX";
  UniMatrix::drumPadsScene = "DRUMPADS";
  UniMatrix::animatorScene = "ANIMATOR";
  UniMatrix::impressumScene = "IMPRESSUM";
  UniMatrix::samplePoolScene = "SAMPLEPOOL";
  // These texts make up the fixed parts of a message line. The end question logs
  // "Title|End?|Yes|No|||0", where the title and buttons come from here and the question text
  // comes from the skin's M_ENDPROGRAMM.
  UniMatrix::textTitle = "Title";
  UniMatrix::textYes = "Yes";
  UniMatrix::textNo = "No";
  UniMatrix::currentBar = 1;

  organizer.actualScene = "MAIN";
  // The organizer knows two scenes, MAIN as scene 1 and SAMPLEPOOL as scene kSamplePoolIndex.
  organizer.scenes = {{"MAIN", 1}, {"SAMPLEPOOL", kSamplePoolIndex}};
  UniMatrix::skinEngine = &skin;
  UniMatrix::organizer = &organizer;
  UniMatrix::bridge = &bridge;
  UniMatrix::dragDrop = &drag;
  UniMatrix::routines = &routines;
  UniMatrix::platformServices = &platform;
  UniMatrix::fxWaveEditor = &waveEditor;
  // shell points at the process-wide ShellServices object, not at a fake.
  UniMatrix::shell = &UniMatrix::ShellServices();
  ToolBox().SetSkinEngine(&skin);  // the pointer commands show in the log

  bridge.R_DoVandrelInit();  // the engine started: every bridge method calls it
  // Starting the engine records calls of its own. They are dropped here so that Engine() in a test
  // shows only what the test caused.
  fake.Clear();
  Log().clear();
  s_reports.clear();  // the start's reports of parts the bridge misses here
}

// The teardown runs in the reverse order of set-up: first the skin is taken off the toolbox, then
// the states are reset, and last the reporter and clock are restored.
inline ShellTest::~ShellTest() {
  ToolBox().SetSkinEngine(nullptr);
  UniMatrix::ResetShellState();
  UniMatrix::Reset();
  zvac::ZvSetReporter(m_previousReporter);
  zvac::SetClockOverride(m_previousClock);
}

}  // namespace korvan::test
