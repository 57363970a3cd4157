/*
 * Wires the program's parts into the process-wide registries for one run, and unwires them again.
 * The constructor points the engine bridge singleton, the tool box, the UniMatrix globals and the
 * shell's ShellParts at members of this object and at the caller's machine and jobs. The
 * destructor runs before any member is destroyed. It clears those pointers first, so nothing
 * reaches the parts while they are torn down.
 */
#include "shell/startup/Program.h"

#include "bridge/VandrelLibrary.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "media/allSamples.h"
#include "media/players/MediaNeighbours.h"
#include "shell/handlers/UniMatrixHandlers.h"
#include "shell/startup/ShellState.h"

namespace korvan {

ProgramParts::ProgramParts(IMachine& machine, IMainLoopJobs& jobs)
    : catalogue(TheSamples(), ZvToolSampleTools()) {
  host.samples = &TheSamples();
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
  UniMatrix::catalogue = &catalogue;
  UniMatrix::pxdPreview = &preview;
  UniMatrix::routines = &StartUpRoutines();
  UniMatrix::fxWaveEditor = &fxWaveEditor;

  ShellParts& parts = Shell();
  parts.platform = &machine;
  parts.skin = &skin;
  parts.engineLibrary = &VandrelLibrary::Process();
  parts.mix = &mix;
  parts.catalogue = &catalogue;
  parts.jobs = &jobs;
  parts.eventSink = &eventSink;
  parts.dragForm = &dragForm;
}

// ResetShell comes first: it replaces ShellParts, the modules and the UniMatrix state, which all
// hold pointers into this object.
ProgramParts::~ProgramParts() {
  // Nothing reaches the parts once they go.
  ResetShell();
  UniMatrix::shell = nullptr;
  UniMatrix::pxdPreview = nullptr;
  UniMatrix::fxWaveEditor = nullptr;
  // Nothing plays on once the program's parts are gone.
  ProgramMediaCommands()("close all");
  // The tool box and the bridge are singletons that outlive this object, so their pointers to the
  // skin, the bridge and the messenger are cleared here.
  ToolBox().SetSkinEngine(nullptr);
  ToolBox().SetEngineBridge(nullptr);
  ToolBox().SetMessageScene(nullptr);
  zv_Vandrel::Instance().SetSkinEngine(nullptr);
  zv_Vandrel::Instance().SetHost(nullptr);
}

}  // namespace korvan
