/*
 * Implements the drag form's questions to the shell by forwarding each one to a shell global, the
 * engine bridge, the drum pads module or the tool box. Every call except AppPath, SceneShown and
 * SetImageShown runs inside a named Step. SetImageShown sets the flag that HandleEngineDrop reads
 * to decide whether a drop still becomes an arranger clip.
 */
#include "shell/handlers/DragForm.h"

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/handlers/DragsAndDrops.h"
#include "shell/loop/FollowParts.h"

namespace korvan {

using follow::Bridge;
using shellstep::Need;
using shellstep::Step;

namespace {

// The text the engine writes the explorer file name into.
constexpr size_t kExplorerFileCapacity = 500;

}  // namespace

std::string ShellDragNeighbours::AppPath() { return UniMatrix::appPath; }

std::string ShellDragNeighbours::SceneShown() {
  // Without a scene organizer the scene is the empty text, which matches no scene name.
  return UniMatrix::organizer != nullptr ? UniMatrix::organizer->actualScene : std::string();
}

void ShellDragNeighbours::SendProxyCommand(const std::string& command, int32_t value) {
  Step("engine command", [&] { Bridge().R_SendProxyCommand(command, value); });
}

std::string ShellDragNeighbours::ExplorerFile() {
  // The engine writes into text it is handed, so the name starts as 500 blanks. It is returned as
  // the engine left it, padding included, and stays all blanks if the step fails.
  std::string name(kExplorerFileCapacity, ' ');
  Step("explorer file", [&] { Bridge().R_GetExplorerFile(name); });
  return name;
}

void ShellDragNeighbours::DropFileIntoArranger(std::string& path) {
  Step("file drop", [&] { UniMatrix::DropFileIntoArranger(path); });
}

void ShellDragNeighbours::SetImageShown(bool shown) { UniMatrix::dragImageShown = shown; }

void ShellDragNeighbours::FreePads() {
  Step("drum pads", [] { Need(UniMatrix::modules.drumPads, "drum pads").FreeWilly(); });
}

void ShellDragNeighbours::KillPads() {
  Step("drum pads", [] { Need(UniMatrix::modules.drumPads, "drum pads").KillWilly(); });
}

void ShellDragNeighbours::RestorePointer() {
  Step("pointer", [] { ToolBox().ZeigeZeiger(); });
}

}  // namespace korvan
