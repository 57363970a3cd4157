/*
 * Defines every variable that StartUpState.h declares except engineProgress, which StartUp.cpp
 * defines. Each one starts empty, zero, false or nullptr, and start-up, product set-up, the main
 * loop and the settings transfer fill them in afterwards. ResetStartUpState sets them back to
 * these start values so that each test begins from a process-start state. A variable added to the
 * header needs a definition here and a line in ResetStartUpState, or tests will see values left
 * over from earlier tests.
 */
#include "shell/startup/StartUpState.h"

namespace korvan::UniMatrix {

std::string productTitle;
std::string lastImportFolder;
std::string mixFolder;
std::string mixWavesFolder;
std::string webWavesFolder;
std::string backgroundFolder;
std::string videoFolder;
KeyedList<int32_t>* nameIndexCollection = nullptr;
RQPersistanceMaster2* persistenceMaster = nullptr;
int32_t screenCenterX = 0;
int32_t screenCenterY = 0;

std::string videoExportScene;
std::string videoExportAdvancedScene;
std::string dialogBoxScene;
std::string shortcutBoxScene;
std::string optionBoxScene;
std::string chordGeneratorScene;

int32_t tempo = 0;
std::string helpFile;
int32_t trackCount = 0;
int32_t mixerStripCount = 0;
int32_t drumPadCount = 0;
std::string pxdFolder;
std::string blockFileName;
std::string activeText;
std::string passiveText;
std::string lastFileName;
// Value-initialized, so every slot starts as 0, meaning the arranger carries no menu until product
// set-up fills it in.
std::array<int32_t, 11> contextMenuNumbers{};
ElementRect trackWindowRect;
int32_t volumeScrollerHalfWidth = 0;
int32_t volumeScrollerHalfHeight = 0;
ElementRect animatorTrackRect;
ElementRect fxStudioButtonRect;
int32_t samplePoolSceneIndex = 0;

std::string textSampleName;
std::string textChangeSampleName1;
std::string textChangeSampleName2;
std::string textPromptOk;
std::string textQuit;
std::string textDeleteSampleTitle;
std::string textOk;

uint32_t loopTime = 0;
bool restingPass = false;
double mixLength = 0.0;

bool firstPassDone = false;
bool cdCheckFlag = false;
bool mixLoadFlag = false;
std::string actualMix;
int32_t lastStreamedCount = 0;
std::string sampleNameBuffer;
Point dragStartPoint;
int32_t firstVisibleBar = 0;
std::vector<int32_t> grooveMatrixState;
std::vector<int32_t> bassMatrixState;
std::vector<int32_t> hyperMatrixState;

int32_t updateCount = 0;
bool quickTipsOn = false;
std::array<std::string, 8> fxEQPresets;
std::array<std::string, 8> mxEQPresets;

bool windKeyHeld = false;
bool rewindKeyHeld = false;

// The strings are cleared through a list of their addresses; a new string variable has to be added
// to this list, or it keeps its value between tests.
void ResetStartUpState() {
  for (std::string* text : {&productTitle,          &lastImportFolder, &mixFolder,
                            &mixWavesFolder,        &webWavesFolder,   &backgroundFolder,
                            &videoFolder,           &videoExportScene, &videoExportAdvancedScene,
                            &dialogBoxScene,        &shortcutBoxScene, &optionBoxScene,
                            &chordGeneratorScene,   &helpFile,         &pxdFolder,
                            &blockFileName,         &activeText,       &passiveText,
                            &lastFileName,          &textSampleName,   &textChangeSampleName1,
                            &textChangeSampleName2, &textPromptOk,     &textQuit,
                            &textDeleteSampleTitle, &textOk,           &actualMix,
                            &sampleNameBuffer}) {
    text->clear();
  }
  nameIndexCollection = nullptr;
  persistenceMaster = nullptr;
  screenCenterX = screenCenterY = 0;
  tempo = trackCount = mixerStripCount = drumPadCount = 0;
  contextMenuNumbers.fill(0);
  // Chained assignment gives all three rectangles a default-built ElementRect with every field 0.
  trackWindowRect = animatorTrackRect = fxStudioButtonRect = ElementRect{};
  volumeScrollerHalfWidth = volumeScrollerHalfHeight = samplePoolSceneIndex = 0;
  loopTime = 0;
  restingPass = false;
  mixLength = 0.0;
  firstPassDone = cdCheckFlag = mixLoadFlag = false;
  lastStreamedCount = 0;
  dragStartPoint = Point{};
  firstVisibleBar = 0;
  grooveMatrixState.clear();
  bassMatrixState.clear();
  hyperMatrixState.clear();
  updateCount = 0;
  quickTipsOn = false;
  // Each of the eight preset names becomes an empty string; the arrays keep their size.
  fxEQPresets.fill({});
  mxEQPresets.fill({});
  windKeyHeld = rewindKeyHeld = false;
}

}  // namespace korvan::UniMatrix
