// What start-up, the main loop and shutdown ask of the machine: the clock,
// sleeping, the message pump, the forms of start-up, the platform's message
// box, the end request of the session, and the routines of the tools and
// synthesizer libraries they call. The program's machine answers it; tests
// script it.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class IMachine {
 public:
  virtual ~IMachine() = default;

  virtual uint32_t Clock() = 0;  // the millisecond clock
  virtual void Sleep(int32_t milliseconds) = 0;
  // Lets the pending window messages run once.
  virtual void PumpMessages() = 0;
  // Waits up to the time for the next window message and lets what came run;
  // at once when messages wait. A machine without messages sleeps.
  virtual void WaitForMessages(int32_t milliseconds) { Sleep(milliseconds); }
  // Grows with every window event (input, crossing, windows shown, hidden or
  // placed) and every GL frame shown: unchanged, nothing reached or changed
  // the screen in between.
  virtual uint64_t WindowActivity() { return 0; }
  // A mouse button is held now.
  virtual bool MouseButtonHeld() { return false; }
  // The session asked the program to end (SIGTERM, SIGINT).
  virtual bool EndRequested() = 0;

  // ---- start-up
  virtual bool OtherInstanceRuns() = 0;
  virtual std::string ApplicationPath() = 0;  // the program folder, ending in "/"
  virtual std::string WindowsVersion() = 0;   // the platform word
  // Records the display's depth and size with the tool box.
  virtual void DeviceColors() = 0;
  // The start-up form that shows the program in the task bar.
  virtual void ShowTaskIcon(const std::string& caption) = 0;
  virtual void UnloadTaskIcon() = 0;
  // The key receiver of the full-screen 3D view.
  virtual void LoadReceiver() = 0;
  // The hourglass over the whole screen.
  virtual void ScreenWaitPointer() = 0;
  // A modal message with an OK button.
  virtual void MessageBox(const std::string& text, const std::string& title) = 0;

  // ---- libraries bound by routine name
  // The speaker line's volume, 0 to 65535 (AMixerVol with flags 2); false
  // with the values as they are when there is no system mixer to read or
  // the routine cannot be called.
  virtual bool MixerVolume(int32_t& left, int32_t& right) = 0;
  virtual void SynthCleanup() = 0;    // fnCleanup
  virtual void ScreenModeExit() = 0;  // AScreenExit
};

}  // namespace korvan
