// What the application shell needs of the program's other parts: the module
// interface that every application module answers and, for each module, for
// the scene organizer, the drag image form and the FX studio's wave editor,
// the members the shell reads and writes and the operations it calls.
//
// The real classes derive from these (zv_Arranger from ArrangerModule, ...),
// so the shell's names stay theirs: zv_Arranger::isPlaying is
// ArrangerModule::isPlaying. Every operation does nothing (or answers a
// neutral value) until the class that owns it overrides it; tests derive
// recording fakes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "foundation/elementbridge/MessageScene.h"
#include "media/players/MediaNeighbours.h"
#include "media/players/zv_WavPlayer.h"
#include "media/zv_DragDrop.h"

namespace platform::win {
struct DataObject;
}

namespace korvan {

// ---------------------------------------------------------------- modules

// The module interface. Optional operations (context menu, matrix, drop,
// answers) are answered only by the modules the design gives them.
class IAppModule {
 public:
  virtual ~IAppModule() = default;
  // Resolves the module's element names to its index members (-1 for a name
  // not found); before any scene is loaded.
  virtual void FirstInit() {}
  // Prepares what needs the module's loaded scene; once.
  virtual void SecondInit() {}
  // One element command of the module's prefix; 1 when the element is one
  // of the module's own.
  virtual int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                              const std::string& elementname, int32_t elementindex,
                              const std::string& scrollValue) {
    return 0;
  }
  // A picked context-menu entry (its text key); unknown keys are ignored.
  virtual void OrganizeContextMenu(const std::string& key) {}
  // A step-matrix cell changed: 1-based column x and row y, its new status;
  // shortcuts is given when a keyboard shortcut changed it.
  virtual void MatrixEvent(const std::string& elementname, int32_t elementindex,
                           int32_t matrixElementX, int32_t matrixElementY, int32_t elementStatus,
                           std::optional<int32_t> shortcuts) {}
  // A sample dropped on the module's scene (catalogue index of the sample).
  virtual void TakeDropEvent(int32_t xDrop, int32_t yDrop, const std::string& sampleName,
                             int32_t sampleIndex) {}
  // Answers of the message box: a sample-name question (button 1 to 3, the
  // typed name) and a delete-sample question.
  virtual void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) {}
  virtual void DLS005_DeleteSample_Answer(int32_t answer) {}
};

// pxdPreview: the preview player form; the main screen's second preview
// player is of the same class.
class PreviewPlayer {
 public:
  virtual ~PreviewPlayer() = default;
  bool imPlaying = false;  // it plays
  // The form is loaded once, before its first preview.
  virtual void Load() {}
  virtual void PlayerStart(const std::string& path) {}
  virtual void PlayerStop() {}
};

// zv_Arranger: the main screen.
class ArrangerModule : public IAppModule {
 public:
  // Scene buttons (each with the special "CAPTION").
  int32_t MAIN_I = 0;
  int32_t MIXER_I = 0;
  int32_t FXSTUDIO_I = 0;
  int32_t RECORDINGSTUDIO_I = 0;
  int32_t ANIMATOR_I = 0;
  int32_t VOICEGENERATOR_I = 0;
  int32_t HYPERGENERATOR_I = 0;
  int32_t GROOVEGENERATOR_I = 0;
  int32_t BASSGENERATOR_I = 0;
  int32_t SAMPLEPOOL_I = 0;
  int32_t NOISEGENERATOR_I = 0;  // the element "MA_CHORDGENERATOR"
  int32_t CHORDGENERATOR_I = 0;  // never resolved
  int32_t HELP_I = 0;
  // Transport.
  int32_t PLAY_I = 0;
  int32_t STOP_I = 0;
  int32_t START_I = 0;
  int32_t END_I = 0;
  int32_t LOOP_I = 0;
  int32_t REWIND_I = 0;
  int32_t WIND_I = 0;
  int32_t SAMPLEVOLUME_SCROLL_I = 0;  // the clip-volume popup scroller
  int32_t WORKINGAREA_NAME_I = 0;     // the name field (special "COLOR1")
  int32_t IMPRESSUM_I = 0;
  int32_t CLOSE_I = 0;
  int32_t CONTEXT_I = 0;  // the context-menu button (specials "CONTEXTMENU1" ...)
  int32_t VOLUME_SCROLL_I = 0;
  int32_t PITCH_SCROLL_I = 0;
  int32_t PITCH_TEXT_I = 0;
  int32_t TRACKWINDOW_I = 0;  // the arranger display's place
  int32_t DISPLAY_NAME_I = 0;
  int32_t DISPLAY_TIME_I = 0;
  int32_t DISPLAY_TAKT_I = 0;
  int32_t DISPLAY_NAME_LAB_I = 0;
  int32_t DISPLAY_TIME_LAB_I = 0;
  int32_t DISPLAY_TAKT_LAB_I = 0;
  bool isPlaying = false;             // main playback runs
  bool ichScrolleHorizontal = false;  // a jump or the scroller moves the view sideways
  bool ichScrolleVertical = false;    // the user scrolls the tracks by hand
  double vertScrollVal = 0.0;         // the first track shown
  bool saveImports = false;  // the save dialog's check box: imported samples go into the mix

  virtual void TuPlay() {}
  virtual void TuStop() {}
  // The master levels on the level meters; reset: 0.
  virtual void ShowPegel(bool reset) {}
  // The arranger view and the matrix screens' scrollers to the first bar.
  virtual void ScrollTracksSilent(const std::string& scenename, double firstBar, bool repaint1,
                                  bool repaint2, bool repaint3) {}
  bool isLooping = false;               // loop mode on (the LOOP button's state)
  double playStart = 0.0;               // engine position in beats when playback last started
  PreviewPlayer* mp3_Player = nullptr;  // the second preview player
  // Answers 9, 21 and 22 of the message box.
  virtual void HelpMe_Answer(int32_t answer, bool checkState) {}
  virtual void MixKiller_Answer_LM(int32_t answer) {}
  virtual void MixKiller_Answer_RA(int32_t answer) {}
};

// zv_SamplePool.
class SamplePoolModule : public IAppModule {
 public:
  std::string sortMode;        // "NO": unsorted
  int32_t actualGroupNum = 0;  // 12: the user's own sounds
  // The archive view's rectangle in the "SAMPLEPOOL" scene.
  int32_t archivLeft = 0;
  int32_t archivTop = 0;
  int32_t archivWidth = 0;
  int32_t archivHeight = 0;
  int32_t SAMPLE_WINDOW_I = 0;  // the sample window (archive view) element

  virtual void LineUpPool() {}
  virtual void LineDownPool() {}
  // A sample dragged out of the archive view and dropped on the pool: it
  // joins the group shown.
  virtual void DropInNewGroup(const std::string& sampleName) {}

  // The pool has not been opened yet (true from its second set-up on).
  bool firstPool = false;
  // Group buttons pressed at the pool's first opening.
  int32_t BEATS_I = 0;           // "SP_BEATS"
  int32_t BACKGROUNDS_01_I = 0;  // "SP_SKYBOX"
  int32_t SAMPLES_I = 0;         // "SP_SAMPLES"
  int32_t ACID_I = 0;            // "SP_ACID"
  int32_t KICK_I = 0;            // "SP_KICK"
  // Archive and explorer modes; the catalogue's fill ends both.
  bool archivDa = false;
  bool explorerDa = false;
  virtual void HideArchiv() {}
  virtual void HideExplorer() {}
  // Selects the group that belongs to the scene; unless machEsEinfach, nothing
  // when the scene is the one of the last call.
  virtual void ChangePool(const std::string& scenename, bool machEsEinfach) {}
  // Each screen's remembered group back to its default group button.
  virtual void SetPoolDefaults() {}
};

// The effect lists of the mixer and the FX studio: per-entry presets and the
// equaliser curves.
class EffectListModule : public IAppModule {
 public:
  int32_t cListIndex = 0;  // chorus
  int32_t eListIndex = 0;  // echo
  int32_t rListIndex = 0;  // reverb
  int32_t eqListIndex = 0;
  int32_t EQ_ON_I = 0;
  bool equalOn = false;

  // Stores the effect's current settings in the list entry; the preset text.
  virtual std::string WriteString(int32_t comboIndex, int32_t listIndex) { return {}; }
  // Applies the list entry to the effect's controls and the engine.
  virtual void ReadString(int32_t comboIndex, int32_t listIndex) {}
  virtual void WriteEQString(int32_t listIndex) {}
  virtual void ReadEQString(int32_t listIndex) {}
};

// zv_Mixer.
class MixerModule : public EffectListModule {
 public:
  std::string actualSubScene;  // the mixer's page
  int32_t mixerOffset = 0;     // the first track strip shown
  int32_t COMBOBOX_CHORUS_I = 0;
  int32_t COMBOBOX_ECHO_I = 0;
  int32_t COMBOBOX_REVERB_I = 0;
  int32_t COMBOBOX_EQ_I = 0;
  // The LEDs of the effects and the booster group.
  int32_t EFF_LED_ACTIVE01_I = 0;
  int32_t EFF_LED_ACTIVE02_I = 0;
  int32_t BO_LED_ACTIVE01_I = 0;
  int32_t BO_LED_ACTIVE02_I = 0;
  // The master effects into the mix's persistence scope, and back.
  virtual void GetMixerFX() {}
  virtual void SetMixerFX() {}
};

// zv_SampleEditor: the FX studio.
class SampleEditorModule : public EffectListModule {
 public:
  std::string actualSubScene;  // the FX studio's page
  bool playEditor = false;     // the edited sample plays
  bool Hold = false;
  int32_t PLAY_I = 0;
  int32_t STOP_I = 0;
  int32_t COPY_I = 0;
  int32_t PASTE_I = 0;
  int32_t CUT_I = 0;
  int32_t REDO_I = 0;
  int32_t UNDO_I = 0;
  int32_t TIMEANDTUNE_I = 0;
  int32_t WS_ORG_TEXT_I = 0;
  int32_t WS_NEW_TEXT_I = 0;
  int32_t NEW_TUNE_TEXT_I = 0;
  int32_t CHORUS_COMBOBOX_I = 0;
  int32_t ECHO_COMBOBOX_I = 0;
  int32_t POWERSWEEP_COMBOBOX_I = 0;
  int32_t REVERB_COMBOBOX_I = 0;
  int32_t EQ_COMBOBOX_I = 0;
  int32_t COMBOBOX_PRESET_I = 0;
  int32_t pListIndex = 0;  // power sweep
  int32_t aListIndex = 0;  // all-effects presets, 0-based
  int32_t allFXIndex = 0;  // the current all-effects preset, 1-based; above 10 the user's
  bool isClicky = false;   // the metronome is on
  bool isA = false;        // the reference tone is on
  int32_t METRO_I = 0;
  int32_t A_I = 0;  // the reference-tone button
  // The LEDs of the EQ, the echo and power, the vocoder and the time group.
  int32_t LED_ACTIVE01_I = 0;
  int32_t LED_ACTIVE02_I = 0;
  int32_t LED_ACTIVE04_I = 0;
  int32_t LED_ACTIVE05_I = 0;
  int32_t LEVEL_I = 0;  // the level meter

  virtual void OrganizeTT(double x, double y) {}
  virtual void TakeValues(int32_t elementindex) {}
  virtual void WriteAllFXPreset(int32_t preset) {}
  virtual void ReadAllFXPreset(int32_t preset) {}
  // The wave editor's zoom from the value; -1 takes the zoom scroller's.
  virtual void UpDateEditorFromZoomScroller(double value) {}
  // The studio's global values into the persistence scope, and the preset
  // bank file (shutdown).
  virtual void GetUserStringsGlobal() {}
  // The shared effect preset table with its factory strings, then the user
  // strings from the persistence scope (start-up, after the settings).
  virtual void SetPresetStrings() {}
  virtual void SetUserStringsGlobal() {}
  virtual void GetFXPresetsGlobal() {}
  virtual void SaveAllFXPresets() {}
  // Redraws the power-sweep display while the edited sample plays.
  virtual void SetPowerSweepDisplay() {}
};

// The generators with a step matrix of their own: zv_HyperGenerator,
// zv_BassGenerator, and the bases of the groove matrix and the noise
// generator.
class GeneratorModule : public IAppModule {
 public:
  bool matrixPlay = false;   // the generator's own playback runs
  bool matrixStop = false;   // its playback was stopped; the displays stop in the next pass
  int32_t SCROLL_HOR_I = 0;  // the bar scroller
  int32_t METRO_I = 0;       // the metronome button
  bool isClicky = false;     // the metronome is on
  int32_t PLAY_I = 0;
  int32_t STOP_I = 0;
  // The track strip the arranger display goes into on the generator's screen:
  // "HG_HYPERTRACK" of zv_HyperGenerator, "BG_BASSTRACK" of zv_BassGenerator.
  int32_t HYPERTRACK_I = 0;
  int32_t BASSTRACK_I = 0;
  bool isLoopy = false;      // the pattern plays as a loop
  double playStart = 0.0;    // engine position in beats where its own playback started
  int32_t MATRIX_I = 0;      // the step matrix
  int32_t TAKTLEISTE_I = 0;  // the bar strip
};

// zv_DrumMatrix: the groove step matrix.
class DrumMatrixModule : public GeneratorModule {
 public:
  int32_t padActive = 0;    // the pad held with the mouse, 0 none
  int32_t METRONOME_I = 0;  // the metronome button
  int32_t DRUMTRACK_I = 0;  // "DM_DRUMTRACK": the arranger display's place
  int32_t GG_MATRIX_I = 0;  // "DM_GG_MATRIX": the matrix page's button
};

// zv_DrumPads: the groove pads.
class DrumPadsModule : public IAppModule {
 public:
  std::string actualSubScene;  // "DRUMPADS" or "DRUMMATRIX"
  int32_t editPad = 0;         // the pad in edit mode
  int32_t GG_DRUMPADS_I = 0;   // "DP_GG_DRUMPADS": the pads page's button

  // The keyboard's pad keys play the pads.
  virtual void CheckDrums() {}
  // Plays the pad (1 to 16) and lights its label, on any screen.
  virtual void MakeDrumActive(int32_t pad) {}
  virtual void MakeDrumPassive(int32_t pad) {}
  // Highlights the pad label under the screen point while a sample is dragged.
  virtual void OnLabel(int32_t x, int32_t y) {}
  // Takes the rectangles of the pads' name labels on the matrix page.
  virtual void InitLabels() {}
  // While a drag image covers the pads they are still found under the mouse.
  virtual void FreeWilly() {}
  virtual void KillWilly() {}
  // The pads into the mix's persistence scope, and back.
  virtual void GetDrumPads() {}
  virtual void SetDrumPads() {}
  // The pads shown into the engine's fresh pads of a new song.
  virtual void SendDrumPads() {}
};

// zv_NoiseGenerator.
class NoiseGeneratorModule : public GeneratorModule {
 public:
  bool rec = false;       // recording runs
  bool fnLoaded = false;  // the synthesizer library is loaded
  int32_t INTENSITY_AND_PITCH_I = 0;
  int32_t LENGTH_COMBO_I = 0;
  int32_t barListIndex = 0;  // 2 to the power of it bars
  // Recording: milliseconds recorded and to record, the length the progress
  // animation spans, and its first phase.
  int32_t recPos = 0;
  int32_t recLength = 0;
  int32_t absLength = 0;
  int32_t minVal = 0;
  int32_t PROGRESS_I = 0;

  virtual void OrganizeTT(double x, double y) {}
  virtual void CalcScrollValues() {}
  virtual void OrganizeKeyEvent() {}

  // The set-load dialog's check boxes: what a loaded noise set brings, its
  // pattern and its sound set.
  bool patFlag = true;
  bool setFlag = true;
  // Writes the presets (with the pattern when withPattern) to the file, and
  // reads them back as the two flags say.
  virtual void SaveNoisyPresets(const std::string& path, bool withPattern) {}
  virtual void LoadNoisyPresets(const std::string& path) {}
};

// zv_RecordingStudio. It is the media host of its take player RS (the
// player's end pushes the studio's stop button) and of its CD player.
class RecordingStudioModule : public IAppModule, public IMediaHost {
 public:
  // send: the take player's commands.
  explicit RecordingStudioModule(MediaCommandSender send = ProgramMediaCommands())
      : RS(*this, std::move(send)) {}

  std::string actualSubScene;
  int32_t check = 0;  // millisecond time of the next CD title refresh
  zv_WavPlayer RS;
  bool rec = false;  // recording runs
  bool repeat = false;
  bool forward = false;
  bool reverse = false;
  bool grabPlay = false;  // the grabbing CD plays
  int32_t RECORD_I = 0;
  int32_t GRABBING_PAUSE_I = 0;
  int32_t RECORDTRACK_I = 0;
  bool secondInitFlag = false;  // its second set-up has run
  bool afterPlayBack = false;   // a recording started with playback
  bool fillList = false;        // the CD title list is being filled
  bool Playing = false;         // a take plays
  bool isClicky = false;        // the metronome is on
  int32_t STOP_I = 0;
  int32_t GRABBING_STOP_I = 0;
  int32_t METRO_I = 0;
  // Grabbing a CD title, in milliseconds: the CD's position, the title's
  // start and length, the position in the title; pos the progress 0 to 1000.
  int32_t playPosCD = 0;
  int32_t offsetTitel = 0;
  double playLength = 0.0;
  int32_t playPosTitel = 0;
  double pos = 0.0;
  // The recording light's animation: passes counted and its phase count.
  int32_t flashCount = 0;
  int32_t flashAll = 0;
  int32_t VOLUME_PEGEL01_I = 0;
  int32_t PLAYTIME_I = 0;
  int32_t PROGRESSBAR_I = 0;
  int32_t FLASH_I = 0;

  virtual void TakeValues(int32_t elementindex) {}
  virtual void FillTitleList() {}
  // The studio's own timer step while it records.
  virtual void OnTimer() {}
};

// zv_3DStudio: the 3D animator settings.
class Studio3DModule : public IAppModule {
 public:
  int32_t FULLSCREEN_I = 0;
  int32_t ANIMATORTRACK_I = 0;
  int32_t PREVIEWWINDOW_I = 0;  // where the 3D view lies
  int32_t SCROLL_HOR_I = 0;     // the bar scroller
  // The 3D settings into the mix's persistence scope, and back.
  virtual void GetAnimPresets() {}
  virtual void SetAnimPresets() {}
};

// zV_VoiceGenerator.
class VoiceGeneratorModule : public IAppModule {
 public:
  // The voice settings into the persistence scope (shutdown).
  virtual void GetVGPresetsGlobal() {}

  bool gabEsMichSchon = false;  // its scene was set up
  bool isSpeaking = false;
  int32_t STOP_I = 0;

  std::string TextPath;  // the speech text file last chosen
  // Reads the speech text from the file (setList: the text list takes it),
  // and writes it.
  virtual void LoadSpeachFromFile(const std::string& path, bool setList) {}
  virtual void SaveSpeachToFile(const std::string& path) {}
};

// zv_VideoExport: both video export boxes.
class VideoExportModule : public IAppModule {
 public:
  int32_t A_WIDTH_I = 0;
  int32_t A_HEIGHT_I = 0;
  int32_t A_FRAMERATE_I = 0;
  int32_t PATH_I = 0;
  bool exportingVideo = false;  // an encoding runs

  virtual void TakeValues(int32_t elementindex) {}
  virtual void UpdateProgress() {}

  bool gabEsMichSchon = false;  // its scenes were set up

  std::string finalPath;  // the video file chosen in the file dialog
  // Completes finalPath and shows it on the export screen.
  virtual void CheckFinalPath() {}

  // The settings the engine bridge's 3D export reads: the encoder's name and
  // the size in pixels.
  std::string actualCompressor;
  int32_t userWidth = 0;
  int32_t userHeight = 0;
};

// zv_Options: the option box.
class OptionsModule : public IAppModule {
 public:
  int32_t STARTHELP_I = 0;
  int32_t STARTSHORTCUT_I = 0;
  int32_t ANIMATION_I = 0;
  int32_t PICTURE_I = 0;
  int32_t LABEL_PATH_I = 0;  // the background picture's path
  // Added to a recorded take's track number when it goes into the arranger.
  int32_t offsetTracks = 0;
};

// zv_Message: the message box. Its answer handler is called through
// UniMatrix::CallAnswerHandler.
class MessageModule : public IAppModule, public IMessageScene {
 public:
  int32_t answerTo = -1;      // answer code of the shown question; -1 none
  bool messageInUse = false;  // the message-box scene is in the composite
  bool escMessage = false;    // only Esc ends the shown message
  bool isEditing = false;     // the edit field is in use
  int32_t BUTTON1_I = 0;
  int32_t BUTTON2_I = 0;
  int32_t BUTTON3_I = 0;

  void SetAnswerTo(int32_t code) override { answerTo = code; }
  // A name question: the text field preset with `edit` (in capitals when
  // upperCase), up to three buttons; the answer takes the typed text.
  virtual void ShowEdit(const std::string& title, const std::string& label2,
                        const std::string& edit, const std::string& button1,
                        const std::string& label1, const std::string& button2,
                        const std::string& button3, bool upperCase) {}
  // A busy message without buttons; Esc or its asker closes it.
  virtual void ShowEscMessage(const std::string& title, const std::string& label2) {}
};

// zv_cdPlayer.
class CdPlayerModule {
 public:
  virtual ~CdPlayerModule() = default;
  virtual void EjectCDb4Play_Answer(int32_t answer) {}
  // The drive's position in milliseconds; there is no drive: 0.
  virtual int32_t GetCDPosition() { return 0; }
};

// The module objects, one of each; a missing one makes every step that
// needs it do nothing.
struct AppModules {
  Studio3DModule* studio3D = nullptr;  // "AN_"
  ArrangerModule* arranger = nullptr;  // "MA_"
  GeneratorModule* bassGenerator = nullptr;
  NoiseGeneratorModule* noiseGenerator = nullptr;
  IAppModule* shortCuts = nullptr;  // "SC_"
  OptionsModule* options = nullptr;
  MessageModule* message = nullptr;  // "DB_"
  DrumMatrixModule* drumMatrix = nullptr;
  DrumPadsModule* drumPads = nullptr;
  GeneratorModule* hyperGenerator = nullptr;
  IAppModule* impressum = nullptr;  // "IM_"
  MixerModule* mixer = nullptr;
  RecordingStudioModule* recordingStudio = nullptr;
  SampleEditorModule* sampleEditor = nullptr;  // "FX_"
  SamplePoolModule* samplePool = nullptr;
  VideoExportModule* videoExport = nullptr;  // "VE_" and "VA_"
  VoiceGeneratorModule* voiceGenerator = nullptr;
  CdPlayerModule* cdPlayer = nullptr;
};

// ---------------------------------------------------------------- others

// RQSceneOrganizer: the screen now shown and the switches.
class SceneOrganizer {
 public:
  virtual ~SceneOrganizer() = default;

  std::string actualScene;  // the screen now shown
  bool mixerInUse = false;
  bool poolInUse = false;  // the sample pool is shown over the screen
  bool shortsInUse = false;
  bool optionsInUse = false;
  bool noPlay = false;     // the main screen's transport buttons are hidden
  int32_t lastButton = 0;  // the scene button whose caption is shown

  // Registers the skin's scenes; their number.
  virtual int32_t GetScenes() { return 0; }
  // Loads the scene at its first use; init: its module's second set-up runs.
  virtual void SzeneLaden(int32_t szenenIndex, bool init) {}
  // Switches to the named screen (the imprint's name toggles the imprint).
  virtual int32_t SzenenUmschalten(const std::string& scenename) { return 0; }
  // A full composite (parent and ten children), or with parent -1 the message
  // box alone: shown over the composite or taken away.
  virtual int32_t SceneSwitch(int32_t indexParent, const std::array<int32_t, 10>& children,
                              bool showTheMessage) {
    return 0;
  }
  // The skin engine's index of the scene; 0 when unknown.
  virtual int32_t GetSceneIndex(const std::string& scenename) { return 0; }
  // The transport state for the screen about to be shown ("Ende": leaving).
  virtual void OrganizePlay(const std::string& scenename) {}
  // Shows the caption of the scene button.
  virtual void ShowCaption(int32_t button) {}
  // The option box and the shortcut box: shown over the screen, or taken away
  // when shown.
  virtual void ShowOptions() {}
  virtual void ShowShorts() {}
  // Places the arranger display for the scene about to be shown.
  virtual void JustDoIt(const std::string& newScene) {}
  // The scene whose window last received the arranger display, and the
  // display's top left corner in that window; false before it was placed and
  // while it is out of view.
  virtual bool ArrangerOrigin(std::string& scene, int32_t& left, int32_t& top) { return false; }
};

// RQWaveEditor2: the FX studio's wave editor element; the command goes to the
// wave editor control on the element's host form.
class WaveEditorElement {
 public:
  virtual ~WaveEditorElement() = default;
  virtual void UserFunction(const std::string& command) {}
  virtual void UserFunctionL(const std::string& command, int32_t value) {}
  // The effects studio's calls with the control's answer; 0 without a
  // control. Word: a command word of UserFunction; Method: a method without
  // arguments (Cut, Copy, Paste, Trim, SetSilence, Normalize, Undo, Redo).
  virtual int32_t Word(const std::string& command) { return 0; }
  virtual int32_t WordL(const std::string& command, int32_t value) { return 0; }
  virtual int32_t WordLL(const std::string& command, int32_t a, int32_t b) { return 0; }
  virtual int32_t WordF(const std::string& command, float value) { return 0; }
  virtual int32_t WordS(const std::string& command, const std::string& text) { return 0; }
  virtual int32_t WordSSS(const std::string& command, const std::string& a, const std::string& b,
                          const std::string& c) {
    return 0;
  }
  virtual int32_t Method(const std::string& method) { return 0; }
  virtual int32_t MethodL(const std::string& method, int32_t value) { return 0; }
  virtual int32_t LoadMix(const std::string& path) { return 0; }
  virtual int32_t Save(const std::string& path, bool header) { return 0; }
};

// Routines of UniMatrix that other parts of the shell build (transport and
// sound CD); installed by those parts.
class IShellRoutines {
 public:
  virtual ~IShellRoutines() = default;
  virtual void ScrollTracksLeft() {}
  virtual void ScrollTracksRight() {}
  virtual void RequestSoundCDCheck() {}
  virtual void InsertCDRetry_Answer(int32_t answer) {}
  virtual void InsertCD_Answer() {}
  // After the current or the first visible bar changed.
  virtual void OnBarChanged() {}
  // The step matrix of the generator screen shown, read back from the engine.
  virtual void ShowGeneratorMatrix() {}
};

// allSamples: the sample catalogue, as far as the shell reads it.
class CatalogueModule {
 public:
  virtual ~CatalogueModule() = default;
  // The display name of the record; nothing for an index the catalogue does
  // not hold (record 0 is held and has the empty name).
  virtual std::optional<std::string> DisplayName(int32_t recordIndex) { return std::nullopt; }
  // The record of the display name (the name index); 0 when none has it.
  virtual int32_t RecordIndex(const std::string& displayName) { return 0; }
  // The index of the name among the 3D objects and backgrounds; 0 when none.
  virtual int32_t ObjectIndex(const std::string& name) { return 0; }
  // The record's own wave file; empty for a sample of the sample block file.
  virtual std::string WavePath(int32_t recordIndex) { return {}; }
  // A sample of the sample block file unpacked into a wave file.
  virtual void DecompressSample(int32_t recordIndex, const std::string& targetFile) {}
  // Adds a wave file as a sample (group 0 means 12; an empty name takes the
  // file's); the new record, 0 when the file holds too little sample data.
  virtual int32_t InsertSample(const std::string& path, bool refresh, const std::string& name,
                               int32_t group) {
    return 0;
  }
  // What a clip of the record is made of.
  struct ClipSource {
    std::string displayName;
    std::string wavePath;
    double lengthBeats = 0.0;
    int32_t group = 0;
  };
  virtual std::optional<ClipSource> ClipOf(int32_t recordIndex) { return std::nullopt; }
  // Plays a preview of the sample of that display name.
  virtual void PreviewSample(const std::string& displayName) {}
  // The sample pool's archive view: fills it with the group (1 to 32) in the
  // sort order ("NO", "ALPHA", "SIZE", "HARMONY"); the lines the group's
  // samples took at its last fill, 0 for a group outside 1 to 32; every
  // group's line count back to 0.
  virtual void FillSampleWindow(const std::string& sortWord, int32_t group) {}
  virtual int32_t ArchiveLineCount(int32_t group) { return 0; }
  virtual void ClearArchiveLineCounts() {}
  // Edits of samples with a wave file of their own.
  virtual void RenameSampleEntry(const std::string& oldName, const std::string& newName) {}
  virtual void MoveSampleToGroup(const std::string& name, int32_t group) {}
  virtual void DeleteSampleEntry(const std::string& name, bool refresh) {}
};

}  // namespace korvan
