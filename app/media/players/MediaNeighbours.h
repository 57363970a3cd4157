// What the media players and the speech form need of the rest of the
// program, and the command strings they send. Every member does nothing
// and answers a neutral value until the program wires its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvan {

// Sends one multimedia command string and answers the reply ("" on failure).
using MediaCommandSender = std::function<std::string(const std::string& command)>;
// The process's command interpreter.
MediaCommandSender ProgramMediaCommands();

// A reply read as a whole number: its leading digits (with a sign); nullopt
// when it starts with none.
std::optional<int64_t> ReplyNumber(const std::string& reply);

class IMediaHost {
 public:
  virtual ~IMediaHost() = default;
  // The missing-file message (YR_ToolBox::NoFileFound).
  virtual void NoFileFound(const std::string& path) {}
  virtual void ZeigeUhr() {}
  virtual void ZeigeZeiger() {}
  // The message box: title, text and one button, by text key; the answer goes
  // to the answer operation of answerTo.
  virtual void ShowMessage(int32_t answerTo, const std::string& titleKey,
                           const std::string& textKey, const std::string& buttonKey) {}

  // ---- the recording studio
  // A recording-studio scene is shown now.
  virtual bool StudioSceneShown() { return false; }
  // Pushes the studio's stop button (its own stop handling follows).
  virtual void PushStudioStop() {}
  // Refills the CD title list (clears fillList and try when it has filled it).
  virtual void FillTitleList() {}
  // UniMatrix::soundCDChecked = false.
  virtual void ClearSoundCdChecked() {}
};

}  // namespace korvan
