/*
 * Implements IMachine for the running program: the clock, sleeping and the window message calls go
 * to the platform layer, start-up helpers go to the tool boxes, and the mixer and synthesizer
 * routines go to libraries bound by name. The constructor installs SIGTERM and SIGINT handlers
 * that only set a flag, which the main loop polls through EndRequested. Task icon and key receiver
 * windows are owned here and live until they are unloaded or the machine is destroyed.
 */
#include "shell/seams/ProgramMachine.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "audio/Mixer.h"

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/Reporter.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "foundation/windows/ScreenModes.h"
#include "gl/GlWindow.h"
#include "shell/seams/ZvToolLibrary.h"
#include "window/Window.h"
#include "window/events/Input.h"
#include "window/events/Keys.h"
#include "zvac/ZvClock.h"

namespace korvan {

namespace win = platform::win;

namespace {

// A volatile sig_atomic_t is the object type the C standard lets a signal handler write; the
// handler does nothing else.
volatile std::sig_atomic_t g_endRequested = 0;

extern "C" void RequestEnd(int) { g_endRequested = 1; }

}  // namespace

// The zero-initialised action has no flags, and its empty mask leaves other signals unblocked
// while the handler runs.
ProgramMachine::ProgramMachine() {
  struct sigaction action {};
  action.sa_handler = RequestEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

ProgramMachine::~ProgramMachine() = default;

uint32_t ProgramMachine::Clock() { return zvac::TimeGetTime(); }

// Zero and negative waits return at once instead of reaching sleep_for.
void ProgramMachine::Sleep(int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ProgramMachine::PumpMessages() { win::pumpMessages(); }

void ProgramMachine::WaitForMessages(int32_t milliseconds) { win::waitForMessages(milliseconds); }

// The sum of the window event count and the GL frames shown; the caller only compares it for
// change.
uint64_t ProgramMachine::WindowActivity() {
  return win::windowEventCount() + platform::gl::GlWindow::framesShown();
}

bool ProgramMachine::MouseButtonHeld() {
  return win::isKeyDown(win::vk::LButton) || win::isKeyDown(win::vk::RButton) ||
         win::isKeyDown(win::vk::MButton);
}

bool ProgramMachine::EndRequested() { return g_endRequested != 0; }

bool ProgramMachine::OtherInstanceRuns() { return ToolBox().CheckPrevinstance(); }

std::string ProgramMachine::ApplicationPath() { return ToolBox().FindApplicationPath(); }

std::string ProgramMachine::WindowsVersion() { return SharedToolBox2().GetWindowsVersion(); }

void ProgramMachine::DeviceColors() { ToolBox().DeviceColors(0); }

// Each call replaces m_taskIcon, destroying any earlier window; the window is 100 by 100 at (3000,
// 3000) and carries the program folder's icon.ico.
void ProgramMachine::ShowTaskIcon(const std::string& caption) {
  m_taskIcon = std::make_unique<win::Window>(win::Window::Options{});
  m_taskIcon->setGeometry(3000, 3000, 100, 100);
  m_taskIcon->setTitle(caption);
  m_taskIcon->setIcon(ToolBox().FindApplicationPath() + "icon.ico");
  m_taskIcon->show();
}

void ProgramMachine::UnloadTaskIcon() { m_taskIcon.reset(); }

// A window kept out of the task bar; loading it again replaces the previous receiver.
void ProgramMachine::LoadReceiver() {
  win::Window::Options options;
  options.taskbar = false;
  m_receiver = std::make_unique<win::Window>(options);
}

void ProgramMachine::ScreenWaitPointer() { win::setAppPointer(win::Pointer::Wait); }

void ProgramMachine::MessageBox(const std::string& text, const std::string& title) {
  CurrentReporter().ShowMessage(title, text);
}

// left and right keep the caller's values when false is returned; flags 2 selects the speaker
// line.
bool ProgramMachine::MixerVolume(int32_t& left, int32_t& right) {
  // Without a sound card the routine answers a made-up middle volume.
  if (!platform::OpenMixer()) return false;
  ZvToolLibrary::Process().AMixerVol(left, right, 2);
  return true;
}

// The routine is looked up once, on the first call; if that lookup gives null, every call does
// nothing.
void ProgramMachine::SynthCleanup() {
  using Fn = void();
  static Fn* cleanup = DeclaredRoutine<Fn>("Wendrak", "fnCleanup");
  if (cleanup != nullptr) cleanup();
}

void ProgramMachine::ScreenModeExit() { ScreenModes().AScreenExit(); }

}  // namespace korvan
