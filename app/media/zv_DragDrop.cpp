/*
 * Shows the dragged clip's picture in a small window under the mouse and, on unload, imports what
 * was dropped. Load makes the window once, sizes it to wSample by hSample, fills it through
 * IClipPictures and tells the neighbours. MoveDD then places it by the grip offset. TakeData
 * collects dropped files or text into m_files, whose element 0 stays empty. Unload hides the
 * window and imports that list, or the engine's explorer file when the list is empty. MoveDD does
 * nothing before the first Load.
 */
#include "media/zv_DragDrop.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/forms/Cp1252.h"
#include "foundation/forms/Forms.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "window/DragDrop.h"
#include "window/Window.h"
#include "zvac/ZvLibrary.h"

namespace korvan {

namespace {

// The picture the arranger display writes of the dragged clip.
constexpr const char* kClipPicture = "Modules/ArrangerConstants/Runtime/Clip.raw";

// A corner at cursor less grip, kept inside 32 bits.
int32_t Corner(int64_t cursor, int64_t grip) {
  // The subtraction is done in 64 bits and clamped; for example, a cursor of -2147483648 less a
  // grip of 10 gives -2147483648 rather than wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(
      cursor - grip, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

class BoundClipPictures final : public IClipPictures {
 public:
  explicit BoundClipPictures(std::string path) : m_library(std::move(path)) {}

  // Returns -1 when the routine cannot be bound; otherwise it passes the path in CP1252 and
  // returns the routine's own slot answer.
  int32_t ClipPicture(const std::string& path, int32_t width, int32_t height) override {
    auto* fn = m_raw.Get(m_library);
    if (fn == nullptr) return -1;
    const std::string file = Utf8ToCp1252(path);
    return fn(file.c_str(), width, height);
  }

  void FreeSlot() override {
    // Does nothing when the routine cannot be bound.
    if (auto* fn = m_temp.Get(m_library)) fn(0, 0, 0);
  }

 private:
  zvac::BoundLibrary m_library;
  zvac::BoundRoutine<int32_t(const char*, int32_t, int32_t)> m_raw{"ARaw2MemBild"};
  zvac::BoundRoutine<int32_t(int32_t, int32_t, int32_t)> m_temp{"ATempPic"};
};

}  // namespace

IClipPictures& ZvToolClipPictures() {
  // A function-local static, built on the first call and shared by every form that uses the
  // default argument.
  static BoundClipPictures pictures(zvac::BoundLibrary::LibraryFolder() + "libZv_Tool.so");
  return pictures;
}

zv_DragDrop::zv_DragDrop(IDragDropNeighbours& neighbours, IClipPictures& pictures)
    : m_neighbours(neighbours), m_pictures(pictures) {}

zv_DragDrop::~zv_DragDrop() = default;

void zv_DragDrop::MakeWindow() {
  // The window and surface are made only once; later loads reuse them.
  if (m_surface) return;
  m_surface = std::make_unique<platform::gfx::Surface>(1, 1);
  m_surface->backColour = 0x000000;
  m_surface->canvas().fill(0x000000);
  m_window = std::make_unique<platform::win::Window>(*m_surface);
  m_window->setTitle("DragDrop");
  m_window->setTaskbar(false);
  m_window->setBackground(0x000000);
}

bool zv_DragDrop::InScrollingScene() {
  const std::string scene = m_neighbours.SceneShown();
  return EqualsText(scene, "MAIN") || EqualsText(scene, "ANIMATOR");
}

void zv_DragDrop::Load() {
  MakeWindow();
  // A picture of at least one pixel; the window has that size.
  const int32_t width = std::max(wSample, 1);
  const int32_t height = std::max(hSample, 1);
  m_surface->resize(width, height);
  platform::gfx::Canvas& canvas = m_surface->canvas();
  canvas.fill(0x000000);
  // A missing or unreadable picture leaves the window black.
  const int32_t slot = m_pictures.ClipPicture(m_neighbours.AppPath() + kClipPicture, width, height);
  // Only a positive answer counts as a loaded picture, and memoryCanvas may still give none.
  if (slot > 0) {
    if (const platform::gfx::Canvas* picture = platform::gfx::memoryCanvas(slot)) {
      canvas.blit(0, 0, width, height, *picture, 0, 0);
    }
  }
  // The slot is freed whether or not a picture was loaded.
  m_pictures.FreeSlot();
  m_surface->invalidate(canvas.bounds());
  const platform::gfx::Rect place = m_window->geometry();
  // The window keeps its place; only its size follows the picture.
  m_window->setGeometry(place.left, place.top, width, height);

  isDrag = true;
  m_neighbours.SetImageShown(true);
  m_window->show();
  m_window->raise();
  const std::string scene = m_neighbours.SceneShown();
  if (EqualsText(scene, "DRUMPADS")) m_neighbours.FreePads();
  // Scrolling on mouse-out is turned on here and off again in Unload, and only in the MAIN or
  // ANIMATOR scenes.
  if (InScrollingScene()) m_neighbours.SendProxyCommand("ScrollOnMouseOut", 1);
}

void zv_DragDrop::Unload() {
  if (InScrollingScene()) m_neighbours.SendProxyCommand("ScrollOnMouseOut", 0);
  if (m_window) m_window->hide();
  isDrag = false;
  // The list is taken first: an import may pump messages that start a new drag.
  std::vector<std::string> files;
  files.swap(m_files);
  m_files.assign(1, std::string());
  // A size above 1 means TakeData added items. For example, two files give {"", a, b} and both are
  // imported, and a text drop gives {"", text}.
  if (files.size() > 1) {
    for (std::string& file : files) {
      if (!file.empty()) m_neighbours.DropFileIntoArranger(file);
    }
  } else {
    // The engine's explorer file, handed on as the engine gives it.
    std::string explorerFile = m_neighbours.ExplorerFile();
    m_neighbours.DropFileIntoArranger(explorerFile);
  }
  m_neighbours.RestorePointer();
  if (EqualsText(m_neighbours.SceneShown(), "DRUMPADS")) m_neighbours.KillPads();
}

void zv_DragDrop::MoveDD(int32_t x, int32_t y) {
  if (!m_window) return;
  // For example, a cursor x of 300 with an xSample of 20 puts the window's left edge at 280.
  m_window->move(Corner(x, xSample), Corner(y, ySample));
  m_window->raise();
}

void zv_DragDrop::TakeData(platform::win::DataObject& data, int32_t& effect) {
  using platform::win::DataObject;
  if (data.GetFormat(DataObject::kFiles)) {
    // A new file drop always replaces the old list, even when it holds no files; the effect is
    // then left unchanged.
    m_files.assign(1, std::string());
    if (data.files.empty()) return;
    effect = 1;
    m_files.insert(m_files.end(), data.files.begin(), data.files.end());
  } else if (data.GetFormat(DataObject::kText)) {
    if (data.text.empty()) return;
    effect = 1;
    m_files.assign({std::string(), data.text});
  }
}

}  // namespace korvan
