// Korvan: the program. Wires the shell's parts (skin engine, engine bridge,
// event sink, platform, modules and the stand-ins of the parts still to
// come) and runs UniMatrix::Main, which ends with the process's exit status.
#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "foundation/windows/MessageBoxReporter.h"
#include "gfx/GuiApp.h"
#include "shell/ProgramMachine.h"
#include "shell/ProgramSkin.h"
#include "shell/RQCommunicationObject.h"
#include "shell/Shell.h"
#include "shell/ShellState.h"
#include "shell/StandIns.h"
#include "shell/UniMatrixHandlers.h"

int main() {
  using namespace korvan;
  platform::gfx::ensureGuiApplication();
  MessageBoxReporter reporter;
  InstallReporter(&reporter);

  ProgramMachine machine;
  ProgramSkinEngine skin;
  RQCommunicationObject eventSink;
  StandInOrganizer organizer;
  StandInMix mix;
  StandInCatalogue catalogue;
  StandInJobs jobs;
  ShellBridgeHost host;

  zv_Vandrel& bridge = zv_Vandrel::Instance();
  bridge.SetSkinEngine(&skin);
  bridge.SetHost(&host);
  ToolBox().SetSkinEngine(&skin);
  ToolBox().SetEngineBridge(&bridge);
  ToolBox().SetMessageScene(&Modules().messenger);
  UniMatrix::shell = &UniMatrix::ShellServices();
  UniMatrix::skinEngine = &skin;
  UniMatrix::bridge = &bridge;
  UniMatrix::organizer = &organizer;
  UniMatrix::routines = &StartUpRoutines();

  ShellParts& parts = Shell();
  parts.platform = &machine;
  parts.skin = &skin;
  parts.engineLibrary = &VandrelLibrary::Process();
  parts.mix = &mix;
  parts.catalogue = &catalogue;
  parts.jobs = &jobs;
  parts.eventSink = &eventSink;

  const int status = UniMatrix::Main();

  // Nothing reaches the parts once they go.
  UniMatrix::ResetShellState();
  UniMatrix::shell = nullptr;
  ToolBox().SetSkinEngine(nullptr);
  ToolBox().SetEngineBridge(nullptr);
  ToolBox().SetMessageScene(nullptr);
  bridge.SetSkinEngine(nullptr);
  bridge.SetHost(nullptr);
  parts = ShellParts{};
  InstallReporter(nullptr);
  return status;
}
