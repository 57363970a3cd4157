// The program's parts, wired into the shell and its event handlers for one
// run of UniMatrix::Main and unwired again when they go: the skin engine, the
// event sink, the engine bridge with its host, the sample catalogue, the mix file, and the
// stand-ins of the parts still to come. The machine and the main-loop jobs are the caller's (the
// program's own, or a benchmark's).
#pragma once

#include "media/zv_DragDrop.h"
#include "shell/DragForm.h"
#include "shell/MainLoopJobs.h"
#include "shell/ProgramCatalogue.h"
#include "shell/ProgramMix.h"
#include "shell/ProgramPreview.h"
#include "shell/ProgramSkin.h"
#include "shell/RQCommunicationObject.h"
#include "shell/RQSceneOrganizer.h"
#include "shell/Shell.h"
#include "shell/StandIns.h"

namespace korvan {

class IMachine;

class ProgramParts {
 public:
  ProgramParts(IMachine& machine, IMainLoopJobs& jobs);
  ~ProgramParts();
  ProgramParts(const ProgramParts&) = delete;
  ProgramParts& operator=(const ProgramParts&) = delete;

  ProgramSkinEngine skin;
  RQCommunicationObject eventSink;
  RQSceneOrganizer organizer;
  ProgramMix mix;
  ProgramCatalogue catalogue;
  ProgramPreview preview;  // the sample pool's preview player
  ShellBridgeHost host;
  ShellDragNeighbours dragNeighbours;
  zv_DragDrop dragForm{dragNeighbours};
};

}  // namespace korvan
