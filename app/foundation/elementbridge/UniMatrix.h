// Module variables of the application shell that the foundation reads and
// writes, and the shell services it calls. The shell sets them at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace korvan {

// Shell routines the foundation calls back. The shell installs its
// implementation; until then the calls do nothing.
class IShellServices {
 public:
  virtual ~IShellServices() = default;
  // Shows the end-program question; the answer may later set endProgram.
  virtual void AskEndProgram() {}
};

namespace UniMatrix {

extern std::string appPath;           // program folder with a trailing "/"
extern bool endProgram;               // the user confirmed ending the program
extern std::string soundCDBlockFile;  // remembered path of the sample block file on the sound CD
extern std::string windowsVersion;    // the platform word
extern int32_t screenBits;
extern int32_t screenWidth;
extern int32_t screenHeight;

// Debug switches, set once from the switch file at start.
extern bool debugOn;
extern bool debugToFile;
extern bool debugToMsgBox;
extern bool debugToWindow;
extern bool debugSortDepth;
extern bool debugSwitch5;
extern bool debugNoCDQuestion;
extern bool debugForceWin95;
extern std::FILE* logFile;  // the open log, or nullptr
extern uint32_t startTime;  // millisecond clock at start

// Message-box texts read at start (keys "M_TITLE" and "M_OK").
extern std::string messageTitle;
extern std::string messageOK;

extern IShellServices* shell;  // nullptr until the shell installs itself

// Product set-up.
extern std::string samplePoolScene;  // the sample pool's scene name
extern double bpmBase;               // base tempo, beats per minute
extern std::string barWord;          // the word before the bar number in the bar display
extern std::string sampleBlockFile;  // full path of the sample block file

// Transport and displays.
extern int32_t currentBar;       // 1-based
extern bool animatorFullScreen;  // the 3D view is full screen: no arranger or sample updates
// Texts of the time, name and bar displays, one record per display mode.
struct DisplayText {
  std::string timeText;
  std::string nameText;
  std::string taktText;
};
extern DisplayText displayTexts[8];
// The arranger view's follow rule of the screen shown: bars kept visible left
// of the current bar, and bars one page scroll moves.
extern int32_t cursorMargin;
extern int32_t scrollPage;

// Engine flags: the engine keeps their addresses from the flag registrations
// on, writes them during calls on this thread, and the main loop polls and
// clears them. 0 at start.
extern int32_t hyperClipFlag;
extern int32_t bassClipFlag;
extern int32_t grooveClipFlag;
extern int32_t dragFlag;
extern int32_t dropFlag;
extern int32_t clipVolumeFlag;
extern int32_t archiveMenuFlag;
extern int32_t newBarFlag;
extern int32_t newTrackFlag;
extern int32_t scrollXFlag;
extern int32_t scrollYFlag;
extern int32_t archiveReleaseFlag;
extern int32_t archiveCloseFlag;
extern int32_t archivePreviewFlag;
extern int32_t arrangerClickFlag;
extern int32_t arrangerCloseFlag;
extern int32_t arrangerSpareFlag;
extern int32_t quickTippFlag;
extern int32_t shownNumberFlag;

// The catalogue record of the hyper and the bass generator's sound chosen at
// each bar 1 to 1000; element 0 holds the one chosen last.
inline constexpr int32_t kSoundBars = 1000;
extern std::array<int32_t, kSoundBars + 1> hyperSoundAtBar;
extern std::array<int32_t, kSoundBars + 1> bassSoundAtBar;

// Closes the log file (end of the main loop).
void CloseLogFile();

// Everything back to its state at process start (tests).
void Reset();

}  // namespace UniMatrix
}  // namespace korvan
