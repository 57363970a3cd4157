/*
 * Implements IShellPlatform on the platform layer: each override forwards to the matching
 * platform::win call. RealShellPlatform hands out one function-local static instance, built on its
 * first call and shared by every caller after that.
 */
#include "shell/seams/ShellPlatform.h"

#include "window/Desktop.h"
#include "window/events/Input.h"

namespace korvan {

namespace {

class PlatformServices : public IShellPlatform {
 public:
  int16_t AsyncKeyState(int32_t virtualKey) override {
    return platform::win::asyncKeyState(virtualKey);
  }
  // Splits the platform point into the two out-parameters.
  void CursorPos(int32_t& x, int32_t& y) override {
    const platform::win::Point p = platform::win::cursorPos();
    x = p.x;
    y = p.y;
  }
  bool OpenInBrowser(const std::string& address) override {
    return platform::win::openInBrowser(address);
  }
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) override {
    return platform::win::startProgram(program, arguments, workingFolder);
  }
};

}  // namespace

IShellPlatform& RealShellPlatform() {
  static PlatformServices services;
  return services;
}

}  // namespace korvan
