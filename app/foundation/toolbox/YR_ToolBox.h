// The application's utility box: program folder and single instance, save
// paths and names of new samples, time texts, random numbers, text
// replacement, file-name cleaning with the overwrite question, the WAV check,
// the sound-CD search and the developer's debug output (MakeMSG).
//
// Collaborators it reaches (all optional; missing ones make the step do
// nothing): the skin engine for texts and window handles, the message scene
// for the missing-sample message, the reporter for modal questions and
// message boxes, the debug window, and the shell through UniMatrix.
#pragma once

#include "foundation/debug/TamselsDebugger.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

class ISkinEngine;
class IMessageScene;
class IEngineBridge;
class IScreenModes;

class YR_ToolBox {
 public:
  void SetSkinEngine(ISkinEngine* engine) { m_skinEngine = engine; }
  void SetMessageScene(IMessageScene* scene) { m_messageScene = scene; }
  void SetDebugWindow(IDebugWindow* window) { m_debugger.SetWindow(window); }
  // Folders whose sub-folders are the mounted media searched for the sound CD
  // (by default the usual mount places of removable media).
  void SetMediaRoots(std::vector<std::string> roots) { m_mediaRoots = std::move(roots); }

  // ---- program folder, instance, system folders
  // The program folder ending in "/".
  std::string FindApplicationPath() const;
  // True when another running program holds the instance lock of the program
  // folder (or of `lockFolder` when given). The first caller takes the lock and
  // keeps it until the process ends.
  bool CheckPrevinstance(const std::string& lockFolder = {});
  // The user's data folder (stands in for the Windows folder), ending in "/".
  std::string GetWindowsDir() const;
  // The system library folder, ending in "/".
  std::string GetSysDir() const;
  // Paths have no short form here: the path unchanged.
  std::string ShortName(const std::string& pfad) const { return pfad; }
  // The text before its first NUL character.
  std::string TrimNull(const std::string& myString) const;

  // ---- texts
  // At most 100 rounds, each replacing the first occurrence (letter case
  // ignored) searched from the front.
  std::string Ersetzen(const std::string& orginal, const std::string& zuersetzen,
                       const std::string& ersetztendurch) const;
  // Every occurrence replaced. An empty lookFor changes nothing; when
  // useInstead holds lookFor, one pass from left to right replaces each
  // occurrence once, so the call always ends.
  std::string SubstituteString(const std::string& text, const std::string& lookFor,
                               const std::string& useInstead) const;
  // The name without \ / : * " < > | ?
  std::string Check4Mist(const std::string& filName) const;

  // ---- files of new samples
  // Cleans the file-name part (the caller's variable is updated) and returns
  // the path ending in ".wav". When a file of that name exists, the user is
  // asked whether to overwrite it (K_OVERWRITE_FILE1/2); "no" gives an empty
  // result. The file itself stays either way: the caller writes the new one
  // beside it and renames it over once complete (SaveBeside), so a failed
  // save leaves it as it was.
  std::string CheckFile4Ext(std::string& filepath);
  // True when the path may be written: no file there, or the user agreed and
  // the file was deleted. Empty path: false.
  bool OverwriteFile(const std::string& path);
  // The overwrite question (K_OVERWRITE_FILE1/2); true for "yes". It only
  // asks: the file stays.
  bool MayOverwrite();
  // The missing-sample message.
  void NoFileFound(const std::string& pfad);
  // PCM, 44100 Hz, 16-byte format block.
  bool WavCheck(const std::string& pfad) const;
  // The first free "<scene>_NNN<ext>" in the scene's save folder (created when
  // missing); line2 becomes "NNN [scene]". Empty when all 999 are taken.
  std::string SearchSavePath(const std::string& sampleName, const std::string& scene,
                             std::string& line2, const std::string& endung = {});

  // ---- time texts
  std::string TimeToString(int32_t milliSekunden, int32_t bis, bool cdGrab) const;
  std::string TimeToString2(int32_t milliSekunden) const;

  // ---- random numbers (the forms language's Rnd sequence)
  int32_t Zufall(int32_t max) const;                            // 2 .. max + 1
  int32_t ZufallMinusMax2MaxQUAD(int32_t max, bool neg) const;  // small values likelier
  int32_t ZufallMin2Max(int32_t min, int32_t max) const;        // min .. max; 0 when max <= min

  // Row i, column j takes oneArray[16 * i + j] (rows of 16 values).
  void SwitchDim(const std::vector<int32_t>& oneArray, std::vector<std::vector<int32_t>>& twoArray,
                 int32_t rows, int32_t columns) const;

  // ---- sound CD
  // No drive letters here: always "b" (no CD-ROM drive).
  std::string FindCDDirectory() const;
  // When the remembered block file is gone, looks for the same file below each
  // mounted medium and remembers the first found.
  void FindCDBlock();
  void FindDirectoryCD(const std::string& directoryKey) {}
  // Answer of the sound-CD question: button 2 asks the end-program question and,
  // unless the program is ending, asks for the CD again.
  void FindDirectoryCD_Answer(int32_t answer);
  std::string directoryKey;  // the key the sound-CD question was asked for

  // ---- debug output
  // One trace message to the log file (pIt), a message box (mIt) and the debug
  // list (dIt), each only when its switch is on. The first call reads the
  // switch file "MakeMSG.txt" of the program folder.
  void MakeMSG(const std::string& msgText, bool pIt, bool mIt, bool dIt, bool firstCall = false);
  TamselsDebugger& Debugger() { return m_debugger; }

  // ---- screen colour depth and the wait pointer (ScreenDepth.cpp)
  void SetEngineBridge(IEngineBridge* bridge) { m_engineBridge = bridge; }
  // The screen-mode routines (by default the program's virtual mode).
  void SetScreenModes(IScreenModes* modes) { m_screenModes = modes; }
  // The device's number of colours; sets the depth flags and the screen
  // variables of UniMatrix. The device is always the screen.
  int64_t DeviceColors(int32_t hdc);
  // The same for a screen described by its planes, depth and size.
  int64_t DeviceColorsOf(int32_t planes, int32_t bitsPerPixel, int32_t width, int32_t height);
  // false: switch to the next depth (16, 24, 32) not yet found or tried;
  // true: back to the mode found at start.
  void SwitchBit(bool Redo);
  // The display mode through the tools library: AScreenChange once a mode
  // was set, else AScreenMode on the NT family of platform words and
  // AScreenMode98 on the others, after which a mode counts as set. The
  // routine's answer.
  int32_t ScreenModeRule(int32_t width, int32_t height, int32_t bitsPerPixel);
  // The picture folder of the screen-size tier; empty below 640 x 480.
  std::string WoIstDerHintergrund() const;
  // The tier folder of a screen size (below the program folder); empty below
  // 640 x 480.
  static std::string PictureFolderFor(int32_t width, int32_t height);
  void ZeigeUhr();
  void ZeigeZeiger();
  bool bit16 = false;
  bool isSwitched = false;
  bool doNotSwitch = false;
  bool switchModeUsed = false;

 private:
  bool bit24 = false;
  bool bit32 = false;
  IEngineBridge* m_engineBridge = nullptr;
  IScreenModes* m_screenModes = nullptr;

  std::string ProgramFolder() const;
  std::string Text(const std::string& key) const;
  void ReadSwitchFile(const std::string& path);

  RQToolBox2 m_tool;
  ISkinEngine* m_skinEngine = nullptr;
  IMessageScene* m_messageScene = nullptr;
  TamselsDebugger m_debugger;
  std::optional<std::vector<std::string>> m_mediaRoots;
  int m_instanceLock = -1;
};

// The one utility box of the program, created on first use.
YR_ToolBox& ToolBox();

}  // namespace korvan
