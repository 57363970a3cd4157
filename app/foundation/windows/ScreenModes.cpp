/*
 * Binds the screen-mode routines of the tools library by name and forwards calls to them. The
 * bound library and routines live behind a pointer in Routines. Each method asks its routine's Get
 * for a pointer from the shared library and, when none comes back, answers a fixed fallback value
 * instead. ScreenModes hands out one instance for libZv_Tool.so in the library folder.
 */
#include "foundation/windows/ScreenModes.h"

#include <utility>

#include "zvac/ZvLibrary.h"

namespace korvan {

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
  // -1 is the same failure answer the library gives for a mode it cannot set.
  return fn != nullptr ? fn(width, height, bitsPerPixel) : -1;
}

int32_t ZvToolScreenModes::AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  auto* fn = m_routines->mode98.Get(m_routines->library);
  return fn != nullptr ? fn(width, height, bitsPerPixel) : -1;
}

int32_t ZvToolScreenModes::AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  auto* fn = m_routines->change.Get(m_routines->library);
  // The fallback 1 matches the library's answer when it had no mode object to change.
  return fn != nullptr ? fn(width, height, bitsPerPixel) : 1;
}

int32_t ZvToolScreenModes::AScreenExit() {
  auto* fn = m_routines->exit.Get(m_routines->library);
  return fn != nullptr ? fn() : 0;
}

IScreenModes& ScreenModes() {
  // The function-local static is built on the first call and shared by every later caller.
  static ZvToolScreenModes modes(zvac::BoundLibrary::LibraryFolder() + "libZv_Tool.so");
  return modes;
}

}  // namespace korvan
