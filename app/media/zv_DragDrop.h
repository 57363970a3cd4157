// zv_DragDrop: the small window that shows the dragged clip's picture under
// the mouse while a clip or files are dragged. The shell's drag jobs and
// drag-over handler load it, move it and unload it; unloading imports what
// was dragged in from outside the program. The window is borderless, black,
// top-level, not in the task bar and never activated; it is made on the
// first load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::win {
struct DataObject;
class Window;
}  // namespace platform::win
namespace platform::gfx {
class Surface;
}

namespace korvan {

// What the shell reads and writes of the drag form; fakes derive from it.
class DragDropForm {
 public:
  virtual ~DragDropForm() = default;
  bool isDrag = false;  // the image is shown
  // Where the mouse grips the image, from its top left corner, and the size
  // of a dragged clip's image.
  int32_t xSample = 0;
  int32_t ySample = 0;
  int32_t wSample = 0;
  int32_t hSample = 0;
  int32_t sampleMode = 0;  // 0 a clip picture, 1 and 2 sample icons

  // Loading builds and shows the image; unloading removes it and drops what
  // was dragged in from outside.
  virtual void Load() {}
  virtual void Unload() {}
  virtual void MoveDD(int32_t x, int32_t y) {}  // screen pixels
  virtual void TakeData(platform::win::DataObject& data, int32_t& effect) {}
};

// What the form asks of the program's other parts; each does nothing until
// the shell answers it.
class IDragDropNeighbours {
 public:
  virtual ~IDragDropNeighbours() = default;
  virtual std::string AppPath() { return {}; }  // program folder, ending in "/"
  virtual std::string SceneShown() { return {}; }
  virtual void SendProxyCommand(const std::string& command, int32_t value) {}
  // The engine's last explorer file name, as a text of 500 characters.
  virtual std::string ExplorerFile() { return {}; }
  // Imports one dropped file or address.
  virtual void DropFileIntoArranger(std::string& path) {}
  virtual void SetImageShown(bool shown) {}
  virtual void FreePads() {}  // the drum pads stay found under the image
  virtual void KillPads() {}
  virtual void RestorePointer() {}
};

// The tools library's picture slots: a raw 24-bit clip picture loaded into
// slot 0 and the slot freed again. Both answer a memory canvas handle
// (platform::gfx::memoryCanvas); ClipPicture 0 or less when none was loaded.
class IClipPictures {
 public:
  virtual ~IClipPictures() = default;
  virtual int32_t ClipPicture(const std::string& path, int32_t width, int32_t height) { return -1; }
  virtual void FreeSlot() {}
};

// The routines of the tools library beside the program's libraries, bound by
// name at their first call; a missing library or routine gives no picture.
IClipPictures& ZvToolClipPictures();

class zv_DragDrop final : public DragDropForm {
 public:
  explicit zv_DragDrop(IDragDropNeighbours& neighbours,
                       IClipPictures& pictures = ZvToolClipPictures());
  ~zv_DragDrop() override;
  zv_DragDrop(const zv_DragDrop&) = delete;
  zv_DragDrop& operator=(const zv_DragDrop&) = delete;

  void Load() override;
  void Unload() override;
  void MoveDD(int32_t x, int32_t y) override;
  void TakeData(platform::win::DataObject& data, int32_t& effect) override;

  // The dropped items: element 0 stays empty, 1 to n hold the items.
  const std::vector<std::string>& DroppedFiles() const { return m_files; }
  // The window (none before the first load); tests read its place and picture.
  platform::win::Window* Window() { return m_window.get(); }
  platform::gfx::Surface* Surface() { return m_surface.get(); }

 private:
  void MakeWindow();
  bool InScrollingScene();

  IDragDropNeighbours& m_neighbours;
  IClipPictures& m_pictures;
  std::vector<std::string> m_files{std::string()};
  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace korvan
