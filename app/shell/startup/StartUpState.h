// Module variables of the application shell that start-up, product set-up,
// the main loop and the settings transfer write, beside those the foundation
// keeps (foundation/elementbridge/UniMatrix.h) and those of the event
// handlers (shell/startup/ShellState.h). They live for the whole process.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQPersistanceMaster2;

// An element's rectangle in pixels of its scene window.
struct ElementRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ElementRect&) const = default;
};

namespace UniMatrix {

// ---- start-up
extern std::string productTitle;      // the application name handed to the skin engine
extern std::string lastImportFolder;  // folder of the last sample import
extern std::string mixFolder;         // working folders, each ending in "/"
extern std::string mixWavesFolder;
extern std::string webWavesFolder;  // dropped web addresses are fetched into it
extern std::string backgroundFolder;
extern std::string videoFolder;
// The skin engine's element name to element index; nullptr until start-up
// takes it.
extern KeyedList<int32_t>* nameIndexCollection;
// The skin engine's one persistence store; nullptr until start-up takes it.
extern RQPersistanceMaster2* persistenceMaster;
extern int32_t screenCenterX;
extern int32_t screenCenterY;

// ---- product set-up: scene names beside the handlers'
extern std::string videoExportScene;
extern std::string videoExportAdvancedScene;
extern std::string dialogBoxScene;
extern std::string shortcutBoxScene;
extern std::string optionBoxScene;
extern std::string chordGeneratorScene;  // never set: this product has no chord screen

// ---- product set-up: values
extern int32_t tempo;  // current tempo, beats per minute
extern std::string helpFile;
extern int32_t trackCount;
extern int32_t mixerStripCount;
extern int32_t drumPadCount;
extern std::string pxdFolder;  // folder of the sample block files, ending in "/"
extern std::string blockFileName;
extern std::string activeText;   // label of an active drum pad
extern std::string passiveText;  // label of a passive drum pad
extern std::string lastFileName;

// The context menus of the screens, in the order of their numbers' slots.
inline constexpr std::array<const char*, 11> kContextMenuNames = {
    "MA_ARRANGER_CM",      "MA_MIXER_CM",          "MA_SAMPLEEDITOR_CM",    "MA_RECORDINGSTUDIO_CM",
    "MA_DREIDSTUDIO_CM",   "MA_VOICEGENERATOR_CM", "MA_GROOVEGENERATOR_CM", "MA_HYPERGENERATOR_CM",
    "MA_BASSGENERATOR_CM", "MA_CHORDGENERATOR_CM", "MA_NOISEGENERATOR_CM"};
// The number under which each menu stands on the arranger's context element;
// 0 for a menu it does not carry.
extern std::array<int32_t, 11> contextMenuNumbers;

extern ElementRect trackWindowRect;
extern int32_t volumeScrollerHalfWidth;
extern int32_t volumeScrollerHalfHeight;
extern ElementRect animatorTrackRect;
extern ElementRect fxStudioButtonRect;
extern int32_t samplePoolSceneIndex;

// Dialog texts shared by every module.
extern std::string textSampleName;
extern std::string textChangeSampleName1;
extern std::string textChangeSampleName2;
extern std::string textPromptOk;
extern std::string textQuit;
extern std::string textDeleteSampleTitle;
extern std::string textOk;

// ---- main loop
extern uint32_t loopTime;  // millisecond clock of the current pass
// The pass began with a rest: its pump waited for the next message, which
// paced it (the play-position job does not sleep in it).
extern bool restingPass;
extern double mixLength;  // bars
// Told the progress (0 to 100) at each step of a long engine operation
// (render, export), before the windows are kept alive; nothing when empty.
extern std::function<void(int32_t progress)> engineProgress;

// ---- first pass and mix loading
extern bool firstPassDone;
extern bool cdCheckFlag;
extern bool mixLoadFlag;
extern std::string actualMix;  // full path of the mix to load or last loaded
extern int32_t lastStreamedCount;
extern std::string sampleNameBuffer;
struct Point {
  int32_t x = 0;
  int32_t y = 0;
};
extern Point dragStartPoint;
extern int32_t firstVisibleBar;
extern std::vector<int32_t> grooveMatrixState;
extern std::vector<int32_t> bassMatrixState;
extern std::vector<int32_t> hyperMatrixState;

// ---- settings kept across runs
extern int32_t updateCount;
extern bool quickTipsOn;
extern std::array<std::string, 8> fxEQPresets;
extern std::array<std::string, 8> mxEQPresets;

// ---- state other parts write and the main loop reads
extern bool windKeyHeld;
extern bool rewindKeyHeld;

// Everything above back to its state at process start (tests).
void ResetStartUpState();

}  // namespace UniMatrix
}  // namespace korvan
