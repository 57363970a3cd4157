// The screen-mode routines of the tools library (set a display mode, change
// it, give the display back).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class IScreenModes {
 public:
  virtual ~IScreenModes() = default;
  // 0 for success, a negative value for failure.
  virtual int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
  virtual int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
  // 0 on the kept mode object; without one it sets the mode as AScreenMode
  // does and returns 1.
  virtual int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
  // Gives the display back: 1 when a mode object was kept, else 0.
  virtual int32_t AScreenExit() = 0;
};

// The screen-mode routines of the tools library Zv_Tool, bound by name from
// the library file at their first call. A routine that cannot be bound
// answers as a mode that cannot be set: -1 (no mode object), AScreenChange
// 1 (it ran AScreenMode), AScreenExit 0 (nothing held).
class ZvToolScreenModes : public IScreenModes {
 public:
  // libraryPath: the library file, an absolute path.
  explicit ZvToolScreenModes(std::string libraryPath);
  ~ZvToolScreenModes() override;

  int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenExit() override;

 private:
  struct Routines;
  std::unique_ptr<Routines> m_routines;
};

// The routines the program uses: Zv_Tool beside the program's libraries.
IScreenModes& ScreenModes();

}  // namespace korvan
