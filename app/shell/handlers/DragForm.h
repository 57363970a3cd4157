// The drag form as the program wires it: the form of the media library with
// the shell answering what it asks (the scene shown, the engine's commands
// and explorer file, the file import, the drum pads, the pointer).
#pragma once

#include <string>

#include "media/zv_DragDrop.h"

namespace korvan {

class ShellDragNeighbours final : public IDragDropNeighbours {
 public:
  std::string AppPath() override;
  std::string SceneShown() override;
  void SendProxyCommand(const std::string& command, int32_t value) override;
  std::string ExplorerFile() override;
  void DropFileIntoArranger(std::string& path) override;
  void SetImageShown(bool shown) override;
  void FreePads() override;
  void KillPads() override;
  void RestorePointer() override;
};

}  // namespace korvan
