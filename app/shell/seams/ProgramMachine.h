// The machine as the program's shell uses it: the millisecond clock, sleeps
// and the window layer's message pump, the start-up forms, the reporter's
// message box, SIGTERM and SIGINT as the session's end request, and the
// routines of the tools and synthesizer libraries bound by name.
#pragma once

#include <memory>

#include "shell/seams/Machine.h"

namespace platform::win {
class Window;
}

namespace korvan {

class ProgramMachine : public IMachine {
 public:
  // Installs the handlers of SIGTERM and SIGINT.
  ProgramMachine();
  ~ProgramMachine() override;

  uint32_t Clock() override;
  void Sleep(int32_t milliseconds) override;
  void PumpMessages() override;
  void WaitForMessages(int32_t milliseconds) override;
  uint64_t WindowActivity() override;
  bool MouseButtonHeld() override;
  bool EndRequested() override;
  bool OtherInstanceRuns() override;
  std::string ApplicationPath() override;
  std::string WindowsVersion() override;
  void DeviceColors() override;
  void ShowTaskIcon(const std::string& caption) override;
  void UnloadTaskIcon() override;
  void LoadReceiver() override;
  void ScreenWaitPointer() override;
  void MessageBox(const std::string& text, const std::string& title) override;
  bool MixerVolume(int32_t& left, int32_t& right) override;
  void SynthCleanup() override;
  void ScreenModeExit() override;

 private:
  std::unique_ptr<platform::win::Window> m_taskIcon;
  std::unique_ptr<platform::win::Window> m_receiver;
};

}  // namespace korvan
