// The explorer window: a borderless window without a task-bar entry around
// the outside file-explorer control (library zV_Explorer, bound by name). A
// double-clicked file goes to the owner, which plays it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::win {
class Window;
}

namespace korvan {

class zV_Ex {
 public:
  // The control shows the file system opened at the folder; onFile gets a
  // double-clicked file's full path.
  zV_Ex(const std::string& folder, std::function<void(const std::string& path)> onFile);
  ~zV_Ex();
  zV_Ex(const zV_Ex&) = delete;
  zV_Ex& operator=(const zV_Ex&) = delete;

  // Shows or hides the window over the rectangle (screen pixels); the
  // control fills it.
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetVisible(bool visible);
  bool Visible() const;
  // The control exists (its library was found and took the folder).
  bool HasControl() const { return m_explorer > 0; }
  int32_t Handle() const;

 private:
  static void ItemDblClick(void* context, const char* strFilename);

  std::unique_ptr<platform::win::Window> m_window;
  std::function<void(const std::string&)> m_onFile;
  int32_t m_explorer = 0;
};

}  // namespace korvan
