// The screen-mode routines of the tools library (set a display mode, change
// it, give the display back). Here the mode is virtual: the routines keep the
// program's record of the mode and report success, and the user's display is
// never changed.
#pragma once

#include <cstdint>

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

class VirtualScreenModes : public IScreenModes {
 public:
  struct Mode {
    int32_t width = 0, height = 0, bitsPerPixel = 0;
    bool operator==(const Mode&) const = default;
  };

  int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenExit() override;

  // The mode the program believes it set; nothing while the display is the
  // user's own.
  bool Switched() const { return m_kept; }
  Mode Current() const { return m_mode; }

 private:
  bool m_kept = false;
  Mode m_mode;
};

// The routines the program uses: the virtual mode of the process.
IScreenModes& ScreenModes();

}  // namespace korvan
