// Zv_AnimOcx2: the animation control. It keeps the animation library's path
// and edition word (the library itself is never loaded) and the memory block
// it was lent, and while started it shows a simple moving picture on a window
// of its own. Hosts drive it late-bound by dispatch id (35: the library, 27:
// the memory block, 1: start, 12: stop) and reach it through the library's
// entry points, which also make its window inside a host window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"

namespace platform::gfx {
class Canvas;
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
}  // namespace platform::win

namespace zvanimocx2 {

inline constexpr const char* kClassId = "{8E2B6D14-3C71-4F0A-9B58-61D2E7A4C930}";
inline constexpr const char* kProgId = "ZV_ANIMOCX2Lib.Zv_AnimOcx2";
inline constexpr const char* kTypeLibraryId = "{8E2B6D14-3C71-4F0A-9B58-61D2E7A4C931}";

namespace dispid {
inline constexpr int32_t Start = 1, Stop = 12, SetMemory = 27, SetLibrary = 35;
}  // namespace dispid

// One frame of the moving picture every this many milliseconds.
inline constexpr uint32_t kFrameMs = 40;

class CAnimation : public platform::component::IDispatch {
 public:
  CAnimation();
  ~CAnimation() override;
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;

  const std::vector<platform::component::MethodInfo>& Methods() const override;
  platform::component::HResult Invoke(int32_t id,
                                      std::vector<platform::component::Variant>& arguments,
                                      platform::component::Variant* result) override;

  // Kept only: the library is never loaded.
  void SetLibrary(const std::string& path, const std::string& edition);
  // The block is the host's handle; the control keeps it and never reads
  // through it.
  void SetMemory(int32_t block, int32_t length);
  void Start();
  void Stop();
  // One frame further (the window's timer calls it while started).
  void Step();

  const std::string& LibraryPath() const { return m_library; }
  const std::string& Edition() const { return m_edition; }
  int32_t MemoryBlock() const { return m_block; }
  int32_t MemoryLength() const { return m_length; }
  bool Running() const { return m_running; }
  int32_t Frame() const { return m_frame; }

  // The control's window inside the host's window (0: a hidden top-level
  // window); a second call moves the same window. Its handle; 0 without a
  // window system.
  int32_t MakeWindow(int32_t parent, int32_t left, int32_t top, int32_t width, int32_t height);
  const platform::gfx::Canvas* Drawing() const;

 private:
  void Redraw();

  std::string m_library, m_edition;
  int32_t m_block = 0, m_length = 0;
  bool m_running = false;
  int32_t m_frame = 0;
  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace zvanimocx2

// The library's entry points, bound by name.
extern "C" {
platform::component::HResult DllRegisterServer();
platform::component::HResult DllUnregisterServer();
platform::component::HResult DllGetClassObject(const char* classId,
                                               platform::component::IDispatch** object);
platform::component::HResult DllCanUnloadNow();
// Releases an object DllGetClassObject made.
void Zv_AnimOcx2_Release(platform::component::IDispatch* control);
// Makes (or moves) the control's window inside the host window; its handle,
// 0 for an object that is no animation control.
int32_t Zv_AnimOcx2_CreateWindow(platform::component::IDispatch* control, int32_t parent,
                                 int32_t left, int32_t top, int32_t width, int32_t height);
}
