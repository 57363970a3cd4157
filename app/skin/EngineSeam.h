// What the skin engine asks of the machine it runs on: the state of keys and
// mouse buttons at this moment, the cursor, the window under a point and a
// window found by its title, the screen, sleeping and letting pending window
// messages run, the process's priority, program-only fonts and the image of
// the screen. The engine gets one at construction; tests
// give it a scripted one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gfx {
class Canvas;
}

namespace korvan {

struct ScreenMetrics {
  int32_t width = 0;  // pixels
  int32_t height = 0;
  int32_t twipsPerPixelX = 15;
  int32_t twipsPerPixelY = 15;
};

struct ScreenPoint {
  int32_t x = 0;  // pixels
  int32_t y = 0;
};

// A font file made usable by this program: the number to remove it by (-1
// when the file was refused), how many fonts it brought and the family of the
// first.
struct AddedFontFile {
  int32_t id = -1;
  int32_t fonts = 0;
  std::string family;
};

class EngineSeam {
 public:
  virtual ~EngineSeam() = default;

  // True while the key (a virtual-key code; 1 is the left mouse button) is
  // held at this moment.
  virtual bool IsKeyDown(int32_t virtualKey);
  virtual ScreenMetrics Screen();
  virtual ScreenPoint CursorPos();
  virtual void SetCursorPos(int32_t x, int32_t y);
  // The window of this program under a screen point; 0 over none of its
  // windows.
  virtual int32_t WindowFromPoint(int32_t x, int32_t y);
  // The top-level window of this program with that title, of any class; 0
  // when there is none.
  virtual int32_t FindWindowByTitle(const std::string& title);
  virtual void Sleep(int32_t milliseconds);
  // Milliseconds the engines of this process have slept so far through
  // Sleep: the designed pauses (the intro's showing, the short pauses of the
  // start, the main loop's rests), which a measurement keeps apart from work.
  static int64_t SleptMilliseconds();
  // Lets every pending window message run.
  virtual void PumpMessages();
  // Switches the process to the high priority class or back to the normal
  // one; false when the change was not made. This system leaves the
  // priority as it is (raising it needs rights a user does not have).
  virtual bool SetPriorityClass(bool high) { return false; }

  virtual AddedFontFile AddFontFile(const std::string& path);
  virtual bool RemoveFontFile(int32_t id);

  // The image of the whole screen; nullptr when it cannot be taken.
  virtual std::unique_ptr<platform::gfx::Canvas> GrabScreen();
};

}  // namespace korvan
