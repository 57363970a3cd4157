// The program's parts, wired into the shell and its event handlers for one
// run of UniMatrix::Main and unwired again when they go: the skin engine, the
// event sink, the scene organizer, the engine bridge with its host, the sample
// catalogue, the mix file, the preview player and the drag form. The machine
// and the main-loop jobs are the caller's (the program's own, or a benchmark's).
#pragma once

#include "media/zv_DragDrop.h"
#include "shell/handlers/DragForm.h"
#include "shell/loop/MainLoopJobs.h"
#include "shell/scenes/RQSceneOrganizer.h"
#include "shell/seams/FxWaveEditor.h"
#include "shell/seams/ProgramCatalogue.h"
#include "shell/seams/ProgramMix.h"
#include "shell/seams/ProgramPreview.h"
#include "shell/seams/ProgramSkin.h"
#include "shell/seams/RQCommunicationObject.h"
#include "shell/seams/StandIns.h"
#include "shell/startup/Shell.h"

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
  FxWaveEditor fxWaveEditor{skin};
};

}  // namespace korvan
