// The launcher's one form: a borderless window with a background picture and a
// grid of flags. A click on a flag copies the chosen language's files over
// their generic names and starts the main program; the launcher then ends.
//
// Folders: the application folder A is the launcher's own folder; the
// product folder is A less its last 10 characters (A is "<product>/Prog/Main/");
// the program folder is A cut where the layout's EXETOCALLUPPFAD begins,
// followed by EXETOCALLDOWNPFAD (A itself when that value is empty or not
// found there).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "launcher/LangInfo.h"
#include "launcher/ProgramStarter.h"
#include "window/events/Input.h"

namespace platform::gfx {
class Surface;
}
namespace platform::win {
class Window;
}

namespace launcher {

// The main program's file, started from the program folder.
inline constexpr const char* kMainProgram = "Korvan";
// The layout file and the pointer picture shown over flags, in the application
// folder. The pointer picture is black ('#'), white ('-') and any other colour
// (transparent); its hot spot is its first black pixel, row by row.
inline constexpr const char* kLangInfoFile = "langinfo";
inline constexpr const char* kPointerFile = "langmenu/pointer.bmp";

// What became of reading the layout file.
enum class LayoutRead { Read, Missing, Corrupt };

class Sprachauswahl {
 public:
  // commandLine: the launcher's arguments (the main program's file name, as
  // the installation's shortcut gives it). appFolder: the application folder;
  // empty for the launcher's own folder.
  Sprachauswahl(IProgramStarter& starter, std::vector<std::string> commandLine,
                std::string appFolder = {});
  ~Sprachauswahl();
  Sprachauswahl(const Sprachauswahl&) = delete;
  Sprachauswahl& operator=(const Sprachauswahl&) = delete;

  // The form's events. Coordinates are client pixels.
  void Form_Load();
  void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
  void Form_MouseUp(int16_t button, int16_t shift, float x, float y);
  void Form_KeyDown(int16_t keyCode, int16_t shift);

  // The launcher's own folder, ending in "/".
  std::string FindAppPath() const;
  LayoutRead ReadLangInfo();
  // Tells that the layout file is damaged, and ends.
  void LangInfoCorrupt();
  // Deletes a file, retrying for up to 800 ms; true when it is gone.
  bool WaitKill(const std::string& path) const;
  // Puts the chosen language's files in place and starts the program the
  // command line names, from the application folder.
  void SwitchLanguageFiles();
  // Starts the main program from the program folder with the command line
  // as its arguments.
  void StartProgram();

  bool Ended() const { return m_ended; }
  // 0, or 1 when the layout was damaged or a program could not be started.
  int ExitStatus() const { return m_exitStatus; }
  const std::string& ChosenLanguage() const { return m_chosen; }
  const std::string& ProgramFolder() const { return m_programFolder; }
  const LangInfo& Layout() const { return m_layout; }
  const platform::win::PointerShape& FlagPointer() const { return m_flagPointer; }
  // The form's window and its kept drawing; null until the form is shown.
  platform::gfx::Surface* Surface() { return m_surface.get(); }

 private:
  void ShowForm();
  void LoadFlagPointer();
  // The language code of the last flag (columns outer, rows inner) that
  // contains the point; empty when none does.
  std::string HitFlag(float x, float y) const;
  void Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& workingFolder);
  void End(int status);
  std::string CommandLineText() const;

  IProgramStarter& m_starter;
  std::vector<std::string> m_commandLine;
  std::string m_appFolder;
  std::string m_programFolder;
  LangInfo m_layout;
  std::string m_chosen;
  bool m_ended = false;
  int m_exitStatus = 0;
  enum class Shown { Untouched, Arrow, Flag } m_pointer = Shown::Untouched;
  platform::win::PointerShape m_flagPointer;
  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace launcher
