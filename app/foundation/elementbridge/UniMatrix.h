// Module variables of the application shell that the foundation reads and
// writes, and the shell services it calls. The shell sets them at start-up.
#pragma once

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

// Closes the log file (end of the main loop).
void CloseLogFile();

// Everything back to its state at process start (tests).
void Reset();

}  // namespace UniMatrix
}  // namespace korvan
