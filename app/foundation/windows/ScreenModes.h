// The screen-mode routines of the tools library (set a display mode, change
// it, give the display back). Here the mode is virtual: the routines keep the
// program's record of the mode and report success, and the user's display is
// never changed.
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

// The screen-mode routines of the tools library Zv_Tool, bound by name from
// the library file at their first call. Until the library (or a routine)
// can be bound, the program's own virtual mode answers in its place, so the
// program's record of the mode goes on as before.
class ZvToolScreenModes : public IScreenModes {
 public:
  // libraryPath: the library file, an absolute path.
  explicit ZvToolScreenModes(std::string libraryPath);
  ~ZvToolScreenModes() override;

  int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  int32_t AScreenExit() override;

  // What answers while the library cannot be bound.
  const VirtualScreenModes& Fallback() const { return m_fallback; }

 private:
  struct Routines;
  std::unique_ptr<Routines> m_routines;
  VirtualScreenModes m_fallback;
};

// The routines the program uses: Zv_Tool beside the program's libraries.
IScreenModes& ScreenModes();

}  // namespace korvan
