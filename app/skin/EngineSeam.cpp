/*
 * Passes each machine question of the engine to the platform window layer and repacks the screen,
 * point and font results into the engine's own structs. Only Sleep keeps state: a process-wide
 * count of milliseconds actually slept, which SleptMilliseconds reads.
 */
#include "skin/EngineSeam.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "gfx/Canvas.h"
#include "window/Screen.h"
#include "window/ScreenFonts.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace korvan {

namespace win = platform::win;

bool EngineSeam::IsKeyDown(int32_t virtualKey) { return win::isKeyDown(virtualKey); }

ScreenMetrics EngineSeam::Screen() {
  const win::ScreenInfo info = win::screenInfo();
  // The twips-per-pixel fields keep their default of 15; only width and height come from the
  // platform.
  return ScreenMetrics{info.width, info.height};
}

ScreenPoint EngineSeam::CursorPos() {
  const win::Point p = win::cursorPos();
  return ScreenPoint{p.x, p.y};
}

void EngineSeam::SetCursorPos(int32_t x, int32_t y) { win::setCursorPos(x, y); }

int32_t EngineSeam::WindowFromPoint(int32_t x, int32_t y) { return win::windowFromPoint(x, y); }

int32_t EngineSeam::FindWindowByTitle(const std::string& title) {
  return win::findWindowByTitle(title);
}

namespace {
// Shared by every engine of the process; atomic, so sleeps on different threads add up without
// loss.
std::atomic<int64_t> g_slept{0};
}  // namespace

void EngineSeam::Sleep(int32_t milliseconds) {
  // Zero or negative requests return at once and add nothing to the count.
  if (milliseconds <= 0) return;
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  // Adds the measured steady-clock time, which can exceed the requested milliseconds when the
  // thread wakes late.
  g_slept.fetch_add(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count());
}

int64_t EngineSeam::SleptMilliseconds() { return g_slept.load(); }

void EngineSeam::PumpMessages() { win::pumpMessages(); }

AddedFontFile EngineSeam::AddFontFile(const std::string& path) {
  const win::ProgramFont font = win::addProgramFont(path);
  return AddedFontFile{font.id, font.fonts, font.family};
}

bool EngineSeam::RemoveFontFile(int32_t id) { return win::removeProgramFont(id); }

std::unique_ptr<platform::gfx::Canvas> EngineSeam::GrabScreen() { return win::grabScreen(); }

}  // namespace korvan
