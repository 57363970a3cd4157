// The keyboard shortcuts: screen × key × mask → what is called, the message
// box's keys and the Esc lock, and the key state of the polling jobs.
#include "ShellSupport.h"
#include "shell/seams/ShellPlatform.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace korvan::test {
namespace {

using Lines = std::vector<std::string>;

// Which modal window is open when the key arrives. OtherDialog only sets dialogOpen, and
// EscMessage opens the message box with its Esc mark.
enum class Box { None, Message, EscMessage, OtherDialog };

// Windows virtual-key codes of the keys that the cases press.
constexpr int16_t kEnter = 13, kEsc = 27, kSpace = 32, kDelete = 46, kF4 = 115, kF12 = 123;
// Modifier bits of the mask. They are combined with OR, as in Ctrl+Shift.
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;

// The log lines written when the message box closes: the box scene is hidden, the modal state is
// reset and the window is updated.
const Lines kCloseBox = {"organizer.SceneSwitch -1 hide", "skin.Scene_ResetSceneModal",
                         "skin.UniversalBefehl YR_UpdateWindow"};
// The log lines for the question whether to end the program. Esc without a box and Alt+F4 both
// lead here.
const Lines kAskEnd = {"organizer.OrganizePlay Ende",
                       "message.ShowMessage 11 Title|M_ENDPROGRAMM|Yes|No|||0"};

// One key press. answerTo is the message box's answer code, log lists the expected rig lines and
// engine lists the expected engine calls.
struct KeyCase {
  const char* what;
  const char* screen;
  Box box;
  int32_t answerTo;
  int16_t key;
  int16_t mask;
  Lines log;
  Lines engine;
};

class KeyboardShortcutsTest : public ShellTest {
 protected:
  // Sets the screen, opens the box if the case needs one, sends a single key-down and compares
  // both logs. The box is left open, so callers clear it between cases.
  void Run(const KeyCase& c) {
    organizer.actualScene = c.screen;
    if (c.box == Box::OtherDialog) UniMatrix::dialogOpen = true;
    if (c.box == Box::Message || c.box == Box::EscMessage) {
      OpenMessageBox(c.answerTo, c.box == Box::EscMessage);
    }
    UniMatrix::HandleKeyDown(c.key, c.mask);
    EXPECT_EQ(Take(), c.log) << c.what;
    EXPECT_EQ(Engine(), c.engine) << c.what;
  }
};

TEST_F(KeyboardShortcutsTest, KeysOnScreensWithAndWithoutTheMessageBox) {
  UniMatrix::currentBar = 3;
  // While the box is open, its answer code decides the result. Enter or Space with code 1 pushes
  // 801, while codes 18 and -1 close the box. Esc with code 20 pushes 802, while code 1 closes the
  // box. A box opened with the Esc mark ignores Enter.
  const KeyCase cases[] = {
      // The message box takes Enter, Esc and Space only; another dialog nothing.
      {"letter with the box", "MAIN", Box::Message, 1, 'E', 0, {}, {}},
      {"Enter, sample name", "MAIN", Box::Message, 1, kEnter, 0, {"skin.PushButton 801"}, {}},
      {"Enter, code 18", "MAIN", Box::Message, 18, kEnter, 0, kCloseBox, {}},
      {"Enter, no answer", "MAIN", Box::Message, -1, kEnter, 0, kCloseBox, {}},
      {"Enter, Esc message", "MAIN", Box::EscMessage, 1, kEnter, 0, {}, {}},
      {"Space, sample name", "MAIN", Box::Message, 1, kSpace, 0, {"skin.PushButton 801"}, {}},
      {"Esc, code 20", "MAIN", Box::Message, 20, kEsc, 0, {"skin.PushButton 802"}, {}},
      {"Esc, code 1", "MAIN", Box::Message, 1, kEsc, 0, kCloseBox, {}},
      {"Ctrl+Space, box on the studio",
       "RECORDINGSTUDIO",
       Box::Message,
       5,
       kSpace,
       kCtrl,
       {"skin.SetButtonState 401 active paint"},
       {}},
      {"Esc, other dialog", "MAIN", Box::OtherDialog, 0, kEsc, 0, {}, {}},
      {"Enter without a box", "MAIN", Box::None, 0, kEnter, 0, {}, {}},
      // Plain keys.
      {"Esc asks to end", "MAIN", Box::None, 0, kEsc, 0, kAskEnd, {}},
      {"E plays pad 1 anywhere",
       "HYPERGENERATOR",
       Box::None,
       0,
       'E',
       0,
       {"drumPads.MakeDrumActive 1"},
       {}},
      {"keypad 0 plays pad 16", "MAIN", Box::None, 0, 96, 0, {"drumPads.MakeDrumActive 16"}, {}},
      {"9 plays pad 15", "MAIN", Box::None, 0, '9', 0, {"drumPads.MakeDrumActive 15"}, {}},
      {"Space plays",
       "MAIN",
       Box::None,
       0,
       kSpace,
       0,
       {"skin.SetButtonStateSilent 113 active paint", "arranger.TuPlay"},
       {}},
      {"Space plays the editor too",
       "FXBOX",
       Box::None,
       0,
       kSpace,
       0,
       {"skin.SetButtonStateSilent 113 active paint", "arranger.TuPlay",
        "skin.SetButtonState 201 active paint"},
       {}},
      {"Page Down", "MAIN", Box::None, 0, 34, 0, {"ScrollTracksRight"}, {}},
      {"Home", "MAIN", Box::None, 0, 36, 0, {"skin.PushButton 115"}, {}},
      {"Up without the pool", "MAIN", Box::None, 0, 38, 0, {}, {}},
      {"F1", "MIXER", Box::None, 0, 112, 0, {"skin.PushButton 701"}, {}},
      {"Delete on MAIN", "MAIN", Box::None, 0, kDelete, 0, {}, {"DeleteClips()"}},
      {"Delete on the studio",
       "RECORDINGSTUDIO",
       Box::None,
       0,
       kDelete,
       0,
       {"recordingStudio.OrganizeContextMenu K_DELETE_REC"},
       {}},
      {"Delete on FXBOX",
       "FXBOX",
       Box::None,
       0,
       kDelete,
       0,
       {"waveEditor.UserFunction Cut", "sampleEditor.UpDateEditorFromZoomScroller -1"},
       {}},
      {"Delete on the voice generator", "VOICEGENERATOR", Box::None, 0, kDelete, 0, {}, {}},
      // Shift, Ctrl, Alt; two modifiers do nothing.
      {"Shift+M", "MAIN", Box::None, 0, 'M', kShift, {"skin.PushButton 102"}, {}},
      {"Shift+K", "MAIN", Box::None, 0, 'K', kShift, {"skin.PushButton 702"}, {}},
      {"Shift+Z", "MAIN", Box::None, 0, 'Z', kShift, {}, {}},
      {"Ctrl+V at bar 3", "MAIN", Box::None, 0, 'V', kCtrl, {}, {"PasteClips(8)"}},
      {"Ctrl+A on MIXER",
       "MIXER",
       Box::None,
       0,
       'A',
       kCtrl,
       {},
       {"SendProxyCommand(\"SelectAll\", 1)"}},
      {"Ctrl+D on DRUMPADS",
       "DRUMPADS",
       Box::None,
       0,
       'D',
       kCtrl,
       {},
       {"SendProxyCommand(\"SelectAll\", 0)"}},
      {"Ctrl+S on MAIN",
       "MAIN",
       Box::None,
       0,
       'S',
       kCtrl,
       {"arranger.OrganizeContextMenu K_SAVE_MIX"},
       {}},
      {"Ctrl+S on BASSGENERATOR",
       "BASSGENERATOR",
       Box::None,
       0,
       'S',
       kCtrl,
       {"bassGenerator.OrganizeContextMenu K_SAVE"},
       {}},
      {"Ctrl+Z on HYPERGENERATOR", "HYPERGENERATOR", Box::None, 0, 'Z', kCtrl, {}, {"MainUndo()"}},
      {"Ctrl+C on ANIMATOR", "ANIMATOR", Box::None, 0, 'C', kCtrl, {}, {"CopyClips()"}},
      {"Ctrl+F on ANIMATOR", "ANIMATOR", Box::None, 0, 'F', kCtrl, {"skin.PushButton 901"}, {}},
      {"Ctrl+A on FXBOX",
       "FXBOX",
       Box::None,
       0,
       'A',
       kCtrl,
       {"waveEditor.UserFunction SelectAll", "sampleEditor.UpDateEditorFromZoomScroller -1"},
       {}},
      {"Ctrl+X on FXBOX", "FXBOX", Box::None, 0, 'X', kCtrl, {"skin.PushButton 205"}, {}},
      {"Ctrl+Space on NOISEGENERATOR",
       "NOISEGENERATOR",
       Box::None,
       0,
       kSpace,
       kCtrl,
       {"noiseGenerator.OrganizeKeyEvent"},
       {}},
      {"Ctrl+C on VOICEGENERATOR", "VOICEGENERATOR", Box::None, 0, 'C', kCtrl, {}, {}},
      {"Ctrl+F12 turns the animation off",
       "SAMPLEPOOL",
       Box::None,
       0,
       kF12,
       kCtrl,
       {"skin.PushButton 704"},
       {}},
      {"Alt+F4", "MAIN", Box::None, 0, kF4, kAlt, kAskEnd, {}},
      {"Alt+X", "MAIN", Box::None, 0, 'X', kAlt, {}, {}},
      {"Ctrl+Shift+Z", "MAIN", Box::None, 0, 'Z', kCtrl | kShift, {}, {}},
  };
  // Run leaves the box or dialog open, so both are cleared before the next case.
  for (const KeyCase& c : cases) {
    Run(c);
    UniMatrix::dialogOpen = false;
    message.messageInUse = false;
  }
}

// The changes below build up from case to case. Each flag stays set for every later Run.
TEST_F(KeyboardShortcutsTest, TransportKeysFollowTheOrganizerAndTheSongsState) {
  // While the song plays, Space stops it instead of starting it.
  arranger.isPlaying = true;
  Run({"Space stops",
       "MAIN",
       Box::None,
       0,
       kSpace,
       0,
       {"skin.SetButtonStateSilent 113 passive paint", "arranger.TuStop"},
       {}});
  // With noPlay set, Space does nothing on MAIN. On FXBOX, with the editor playing, it pushes 202.
  organizer.noPlay = true;
  Run({"transport off on MAIN", "MAIN", Box::None, 0, kSpace, 0, {}, {}});
  sampleEditor.playEditor = true;
  Run({"transport off on FXBOX", "FXBOX", Box::None, 0, kSpace, 0, {"skin.PushButton 202"}, {}});
  Run({"End, transport off", "MAIN", Box::None, 0, 35, 0, {}, {}});
  // Ctrl+Z during play first pushes 114 and then undoes.
  Run({"Ctrl+Z stops first",
       "MAIN",
       Box::None,
       0,
       'Z',
       kCtrl,
       {"skin.PushButton 114"},
       {"MainUndo()"}});
  // While the pool is in use, the arrow keys move through the pool.
  organizer.poolInUse = true;
  Run({"Down with the pool", "MAIN", Box::None, 0, 40, 0, {"samplePool.LineDownPool"}, {}});
  // With group 12 selected, Delete removes a sample from the pool.
  samplePool.actualGroupNum = 12;
  Run({"Delete in the user's sounds",
       "MAIN",
       Box::None,
       0,
       kDelete,
       0,
       {"samplePool.OrganizeContextMenu M_DELETE_SAMPLE"},
       {}});
  // Ctrl+F12 toggles the animation: 704 turns it off and 703 turns it on.
  UniMatrix::animationOff = true;
  Run({"Ctrl+F12 turns the animation on",
       "MAIN",
       Box::None,
       0,
       kF12,
       kCtrl,
       {"skin.PushButton 703"},
       {}});
  // While recording, Ctrl+Space sets 401 passive instead of active.
  recordingStudio.rec = true;
  Run({"Ctrl+Space stops recording",
       "RECORDINGSTUDIO",
       Box::None,
       0,
       kSpace,
       kCtrl,
       {"skin.SetButtonState 401 passive paint"},
       {}});
}

TEST_F(KeyboardShortcutsTest, DeleteWithTheLeftButtonHeldDeletesNoClip) {
  // Index 1 is the left mouse button. While it is held, Delete must not remove clips.
  platform.held[1] = true;
  Run({"Delete during a drag", "MAIN", Box::None, 0, kDelete, 0, {}, {}});
  platform.held[1] = false;
  Run({"Delete after it", "MAIN", Box::None, 0, kDelete, 0, {}, {"DeleteClips()"}});
}

TEST_F(KeyboardShortcutsTest, EscAfterAnEscMessageWaitsTwoSecondsAlsoAcrossTheClockWrap) {
  // The second start lies 256 ms below the 32-bit wrap, so start + 1999 and start + 2001 fall
  // after the clock has wrapped.
  for (const uint32_t start : {uint32_t{100000}, uint32_t{0xFFFFFF00u}}) {
    s_now = start;
    OpenMessageBox(-1, true);
    UniMatrix::HandleKeyDown(kEsc, 0);
    Lines closed = kCloseBox;
    // Closing a box that has the Esc mark also sends the mouse-pointer command.
    closed.push_back("skin.UniversalBefehl YR_MausZeiger");
    EXPECT_EQ(Take(), closed);
    EXPECT_FALSE(message.escMessage);
    // Clears both flags, so that the next Esc meets neither a dialog nor a box.
    UniMatrix::dialogOpen = message.messageInUse = false;

    s_now = start + 1999;
    UniMatrix::HandleKeyDown(kEsc, 0);
    // Within 2000 ms of closing the box, Esc is ignored. After that it asks to end the program
    // again.
    EXPECT_EQ(Take(), Lines{}) << start;
    s_now = start + 2001;
    UniMatrix::HandleKeyDown(kEsc, 0);
    EXPECT_EQ(Take(), kAskEnd) << start;
  }
}

TEST_F(KeyboardShortcutsTest, EscClosesTheImprintAndAsksNothing) {
  // While the imprint is shown, Esc only switches the imprint scene.
  UniMatrix::impressumShown = true;
  UniMatrix::HandleKeyDown(kEsc, 0);
  EXPECT_EQ(Take(), Lines{"organizer.SzenenUmschalten IMPRESSUM"});
}

TEST_F(KeyboardShortcutsTest, APadKeysReleaseReturnsItsLabelUnlessADialogIsOpen) {
  UniMatrix::HandleKeyUp('E', 0);
  UniMatrix::HandleKeyUp(97, 0);
  UniMatrix::HandleKeyUp('E', kShift);
  UniMatrix::HandleKeyUp('Q', 0);
  UniMatrix::dialogOpen = true;
  UniMatrix::HandleKeyUp('E', 0);
  // Only 'E' and keypad 1 (97) without a modifier release a pad. Shift+E, 'Q', and any key while a
  // dialog is open log nothing.
  EXPECT_EQ(Take(), (Lines{"drumPads.MakeDrumPassive 1", "drumPads.MakeDrumPassive 7"}));
}

TEST_F(KeyboardShortcutsTest, KeyNamesStandForTheirKeysOfEitherBlock) {
  struct Case {
    const char* name;
    int32_t key;  // the one key pressed since the last query
    bool pressed;
  };
  // "1" stands for both the number-row code and the keypad code, while "0" is checked here with
  // keypad 0. Keys outside the polled set, such as Enter, F10 and Q, report false.
  const Case cases[] = {
      {"1", 49, true},      {"1", 97, true},     {"1", 98, false}, {"0", 96, true},
      {"esc", 27, true},    {"/", 111, true},    {"->", 39, true}, {"MausLinks", 1, true},
      {"ENTER", 13, false}, {"F10", 121, false}, {"Q", 81, false},
  };
  for (const Case& c : cases) {
    // A press in pressed is reported once, so it is cleared after each query.
    platform.pressed[c.key] = true;
    EXPECT_EQ(UniMatrix::IsKeyPressed(c.name), c.pressed) << c.name << " " << c.key;
    platform.pressed.clear();
  }
  // A held key reports true at every query, unlike a one-time press.
  platform.held[37] = true;  // held: true at every query
  EXPECT_TRUE(UniMatrix::IsKeyPressed("<-"));
  EXPECT_TRUE(UniMatrix::IsKeyPressed("<-"));
}

TEST_F(KeyboardShortcutsTest, RefreshKeysAsksEveryPolledKeyOnce) {
  UniMatrix::RefreshKeys();
  // The polled keys are F2 to F9, then the digits 1 to 9 and 0, each as a number-row and keypad
  // pair, then the arrows, Esc, Space, Ctrl and Shift. Each key is asked exactly once.
  EXPECT_EQ(platform.queried,
            (std::vector<int32_t>{113, 114, 115, 116, 117, 118, 119, 120, 49, 97,  50, 98,
                                  51,  99,  52,  100, 53,  101, 54,  102, 55, 103, 56, 104,
                                  57,  105, 48,  96,  39,  37,  27,  32,  17, 16}));
}

// The real key state of the platform layer: a key press is reported once.
TEST_F(KeyboardShortcutsTest, APressOfKeypad1IsReportedToTheFirstQueryOnly) {
  // Uses the real platform layer with a real window and synthetic key events instead of the fake.
  UniMatrix::platformServices = &RealShellPlatform();
  platform::win::Window window;
  // This query consumes any press that is still marked, so the checks below see only this test's
  // press.
  UniMatrix::IsKeyPressed("1");  // no mark left by an earlier test
  platform::win::sendKey(window.handle(), platform::win::vk::Numpad0 + 1, 0, true);
  platform::win::sendKey(window.handle(), platform::win::vk::Numpad0 + 1, 0, false);
  EXPECT_TRUE(UniMatrix::IsKeyPressed("1"));
  EXPECT_FALSE(UniMatrix::IsKeyPressed("1"));
}

}  // namespace
}  // namespace korvan::test
