// language: lets the user pick the interface language from a grid of flags,
// then starts the main program. Usage: language <main program file name>
// Without an argument the main program starts at once and no window shows.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/toolbox/Reporter.h"
#include "foundation/windows/MessageBoxReporter.h"
#include "gfx/GuiApp.h"
#include "launcher/ProgramStarter.h"
#include "launcher/Sprachauswahl.h"
#include "window/events/Input.h"

int main(int argc, char** argv) {
  platform::gfx::ensureGuiApplication();
  korvan::MessageBoxReporter reporter;
  korvan::InstallReporter(&reporter);

  launcher::SpawnProgramStarter starter;
  int status = 0;
  {
    launcher::Sprachauswahl form(starter, std::vector<std::string>(argv + 1, argv + argc));
    form.Form_Load();
    while (!form.Ended()) {
      platform::win::pumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    status = form.ExitStatus();
  }
  korvan::InstallReporter(nullptr);
  return status;
}
