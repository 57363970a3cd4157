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
std::FILE* logFile = nullptr;
uint32_t startTime = 0;
std::string messageTitle;
std::string messageOK;
IShellServices* shell = nullptr;

void CloseLogFile() {
  if (logFile != nullptr) {
    std::fclose(logFile);
    logFile = nullptr;
  }
}

void Reset() {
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
  shell = nullptr;
}

}  // namespace korvan::UniMatrix
