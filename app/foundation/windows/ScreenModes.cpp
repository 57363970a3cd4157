#include "foundation/windows/ScreenModes.h"

#include <utility>

#include "zvac/ZvLibrary.h"

namespace korvan {

int32_t VirtualScreenModes::AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  m_kept = true;
  m_mode = Mode{width, height, bitsPerPixel};
  return 0;
}

int32_t VirtualScreenModes::AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return AScreenMode(width, height, bitsPerPixel);
}

int32_t VirtualScreenModes::AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (!m_kept) {
    AScreenMode(width, height, bitsPerPixel);
    return 1;
  }
  m_mode = Mode{width, height, bitsPerPixel};
  return 0;
}

int32_t VirtualScreenModes::AScreenExit() {
  if (!m_kept) {
    return 0;
  }
  m_kept = false;
  m_mode = Mode{};
  return 1;
}

struct ZvToolScreenModes::Routines {
  using Mode = int32_t(int32_t, int32_t, int32_t);
  explicit Routines(std::string path) : library(std::move(path)) {}
  zvac::BoundLibrary library;
  zvac::BoundRoutine<Mode> mode{"AScreenMode"};
  zvac::BoundRoutine<Mode> mode98{"AScreenMode98"};
  zvac::BoundRoutine<Mode> change{"AScreenChange"};
  zvac::BoundRoutine<int32_t()> exit{"AScreenExit"};
};

ZvToolScreenModes::ZvToolScreenModes(std::string libraryPath)
    : m_routines(std::make_unique<Routines>(std::move(libraryPath))) {}

ZvToolScreenModes::~ZvToolScreenModes() = default;

int32_t ZvToolScreenModes::AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  auto* fn = m_routines->mode.Get(m_routines->library);
  return fn != nullptr ? fn(width, height, bitsPerPixel)
                       : m_fallback.AScreenMode(width, height, bitsPerPixel);
}

int32_t ZvToolScreenModes::AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  auto* fn = m_routines->mode98.Get(m_routines->library);
  return fn != nullptr ? fn(width, height, bitsPerPixel)
                       : m_fallback.AScreenMode98(width, height, bitsPerPixel);
}

int32_t ZvToolScreenModes::AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  auto* fn = m_routines->change.Get(m_routines->library);
  return fn != nullptr ? fn(width, height, bitsPerPixel)
                       : m_fallback.AScreenChange(width, height, bitsPerPixel);
}

int32_t ZvToolScreenModes::AScreenExit() {
  auto* fn = m_routines->exit.Get(m_routines->library);
  return fn != nullptr ? fn() : m_fallback.AScreenExit();
}

IScreenModes& ScreenModes() {
  static ZvToolScreenModes modes(zvac::BoundLibrary::LibraryFolder() + "libZv_Tool.so");
  return modes;
}

}  // namespace korvan
