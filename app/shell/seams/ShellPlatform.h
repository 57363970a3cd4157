// What the shell's handlers ask of the platform: the key state between
// messages, the cursor, the browser and starting a program. The real one is
// the platform layer's; tests put a scripted one in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan {

class IShellPlatform {
 public:
  virtual ~IShellPlatform() = default;
  // Negative while the key (virtual-key code; 1 the left mouse button) is
  // held, bit 0 set when it was pressed since its last query; the query
  // clears that mark.
  virtual int16_t AsyncKeyState(int32_t virtualKey) = 0;
  // The cursor in screen pixels.
  virtual void CursorPos(int32_t& x, int32_t& y) = 0;
  virtual bool OpenInBrowser(const std::string& address) = 0;
  // Started with the arguments as they stand (no shell), not waited for.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& workingFolder) = 0;
};

// The platform layer's services.
IShellPlatform& RealShellPlatform();

}  // namespace korvan
