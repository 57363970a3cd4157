/*
 * Holds the program-wide settings, debug switches, display texts and event flags as plain
 * namespace variables that any code may read or write directly. Reset puts every one of them back
 * to its starting value and closes the log file first.
 */
#include "foundation/elementbridge/UniMatrix.h"

namespace korvan::UniMatrix {

std::string appPath;
bool endProgram = false;
std::string soundCDBlockFile;
std::string windowsVersion;
int32_t screenBits = 0;
int32_t screenWidth = 0;
int32_t screenHeight = 0;
bool debugOn = false;
bool debugToFile = false;
bool debugToMsgBox = false;
bool debugToWindow = false;
bool debugSortDepth = false;
bool debugSwitch5 = false;
bool debugNoCDQuestion = false;
bool debugForceWin95 = false;
// Owned here: CloseLogFile closes it and sets it back to null.
std::FILE* logFile = nullptr;
uint32_t startTime = 0;
std::string messageTitle;
std::string messageOK;
IShellServices* shell = nullptr;
std::string samplePoolScene;
double bpmBase = 0.0;
std::string barWord;
std::string sampleBlockFile;
int32_t currentBar = 0;
bool animatorFullScreen = false;
DisplayText displayTexts[8];
int32_t cursorMargin = 0;
int32_t scrollPage = 0;
int32_t hyperClipFlag = 0;
int32_t bassClipFlag = 0;
int32_t grooveClipFlag = 0;
int32_t dragFlag = 0;
int32_t dropFlag = 0;
int32_t clipVolumeFlag = 0;
int32_t archiveMenuFlag = 0;
int32_t newBarFlag = 0;
int32_t newTrackFlag = 0;
int32_t scrollXFlag = 0;
int32_t scrollYFlag = 0;
int32_t archiveReleaseFlag = 0;
int32_t archiveCloseFlag = 0;
int32_t archivePreviewFlag = 0;
int32_t arrangerClickFlag = 0;
int32_t arrangerCloseFlag = 0;
int32_t arrangerSpareFlag = 0;
int32_t quickTippFlag = 0;
int32_t shownNumberFlag = 0;
// Each array has kSoundBars + 1 entries, so index kSoundBars itself is valid.
std::array<int32_t, kSoundBars + 1> hyperSoundAtBar{};
std::array<int32_t, kSoundBars + 1> bassSoundAtBar{};

void CloseLogFile() {
  // The pointer is nulled after closing, so a second call does nothing.
  if (logFile != nullptr) {
    std::fclose(logFile);
    logFile = nullptr;
  }
}

void Reset() {
  // Closed before anything else is cleared, so Reset never leaves the file open.
  CloseLogFile();
  appPath.clear();
  endProgram = false;
  soundCDBlockFile.clear();
  windowsVersion.clear();
  screenBits = screenWidth = screenHeight = 0;
  debugOn = debugToFile = debugToMsgBox = debugToWindow = false;
  debugSortDepth = debugSwitch5 = debugNoCDQuestion = debugForceWin95 = false;
  startTime = 0;
  messageTitle.clear();
  messageOK.clear();
  // The pointer is only cleared; the services object is not released here.
  shell = nullptr;
  samplePoolScene.clear();
  bpmBase = 0.0;
  barWord.clear();
  sampleBlockFile.clear();
  currentBar = 0;
  animatorFullScreen = false;
  hyperSoundAtBar.fill(0);
  bassSoundAtBar.fill(0);
  // Each of the eight display texts is replaced by a default-constructed one.
  for (DisplayText& texts : displayTexts) texts = DisplayText();
  cursorMargin = scrollPage = 0;
  // The flags are zeroed through a list of their addresses, so a new flag must be added to this
  // list or Reset will leave it unchanged.
  for (int32_t* flag :
       {&hyperClipFlag, &bassClipFlag, &grooveClipFlag, &dragFlag, &dropFlag, &clipVolumeFlag,
        &archiveMenuFlag, &newBarFlag, &newTrackFlag, &scrollXFlag, &scrollYFlag,
        &archiveReleaseFlag, &archiveCloseFlag, &archivePreviewFlag, &arrangerClickFlag,
        &arrangerCloseFlag, &arrangerSpareFlag, &quickTippFlag, &shownNumberFlag}) {
    *flag = 0;
  }
}

}  // namespace korvan::UniMatrix
