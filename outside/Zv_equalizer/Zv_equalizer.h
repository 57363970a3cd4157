// Zv_equalizer: the ten-band equalizer control. Ten vertical sliders drawn
// in the host's colours on a window of their own; the hand drags a band and
// the control raises SliderChanged. Hosts drive it late-bound through its
// dispatch interface (1: set a band, 2: read a band, 4: the colours) and
// reach it through the library's entry points, which also make its window
// inside a host window and connect its events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "component/Component.h"
#include "gfx/Types.h"

namespace platform::gfx {
class Canvas;
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
}  // namespace platform::win

namespace zvequalizer {

inline constexpr const char* kClassId = "{5A3C1E27-8B40-4D9A-B6E2-2F71C04D9E10}";
inline constexpr const char* kProgId = "Zv_equalizer.Zv_equalizerCtrl.1";
inline constexpr const char* kTypeLibraryId = "{5A3C1E27-8B40-4D9A-B6E2-2F71C04D9E11}";
inline constexpr int32_t kBands = 10;

// Dispatch ids of the methods and of the events.
namespace dispid {
inline constexpr int32_t SetBand = 1, GetBand = 2, SetColors = 4;
inline constexpr int32_t SliderChanged = 1, DragDrop = 2;
}  // namespace dispid

class CEqualizer : public platform::component::IDispatch {
 public:
  CEqualizer();
  ~CEqualizer() override;
  CEqualizer(const CEqualizer&) = delete;
  CEqualizer& operator=(const CEqualizer&) = delete;

  const std::vector<platform::component::MethodInfo>& Methods() const override;
  platform::component::HResult Invoke(int32_t id,
                                      std::vector<platform::component::Variant>& arguments,
                                      platform::component::Variant* result) override;

  // A band keeps the value as set; it is drawn held to 0 ... 1. Band numbers
  // outside 0 ... 9 do nothing and read 0.
  void SetBand(int32_t band, float value);
  float GetBand(int32_t band) const;
  void SetColors(int32_t back, int32_t fore, int32_t line1, int32_t line2);

  // The control's window inside the host's window (0: a hidden top-level
  // window); a second call moves the same window. Its handle.
  int32_t MakeWindow(int32_t parent, int32_t left, int32_t top, int32_t width, int32_t height);
  platform::component::EventSource& Events() { return m_events; }
  const platform::gfx::Canvas* Drawing() const;

  // The hand, in window pixels: a press picks the band under it, a drag with
  // the left button moves that band; each move raises SliderChanged.
  void MouseDown(int16_t button, float x, float y);
  void MouseMove(int16_t button, float x, float y);
  void MouseUp();

 private:
  int32_t BandAt(float x) const;
  float ValueAt(float y) const;
  void Redraw();

  std::array<float, kBands> m_bands{};
  platform::gfx::Colour m_back = 0, m_fore = 0, m_line1 = 0, m_line2 = 0;
  int32_t m_held = -1;  // the band the hand holds
  platform::component::EventSource m_events;
  std::unique_ptr<platform::gfx::Surface> m_surface;
  std::unique_ptr<platform::win::Window> m_window;
};

}  // namespace zvequalizer

// The library's entry points, bound by name.
extern "C" {
using Zv_equalizerEvent = void (*)(void* context, int32_t eventId);
platform::component::HResult DllRegisterServer();
platform::component::HResult DllUnregisterServer();
platform::component::HResult DllGetClassObject(const char* classId,
                                               platform::component::IDispatch** object);
platform::component::HResult DllCanUnloadNow();
// Releases an object DllGetClassObject made.
void Zv_equalizer_Release(platform::component::IDispatch* control);
// Makes (or moves) the control's window inside the host window; its handle,
// 0 for an object that is no equalizer.
int32_t Zv_equalizer_CreateWindow(platform::component::IDispatch* control, int32_t parent,
                                  int32_t left, int32_t top, int32_t width, int32_t height);
// Connects the control's events; a cookie for Zv_equalizer_Disconnect, 0 when
// nothing was connected.
int32_t Zv_equalizer_Connect(platform::component::IDispatch* control, Zv_equalizerEvent handler,
                             void* context);
void Zv_equalizer_Disconnect(platform::component::IDispatch* control, int32_t cookie);
}
