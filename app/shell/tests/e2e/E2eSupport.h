// What the end-to-end tests of the installed program share: waiting for a
// condition while the test's own windows are pumped, synthetic input through
// the test's X server, colours compared within a tolerance, and the screen
// as xwd reads it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gfx/Canvas.h"
#include "window/events/Input.h"

namespace korvan::test {

// Waits until the condition holds, pumping the test's own windows; false
// when the deadline passes first.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    platform::win::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Moves the pointer, clicks and types through xdotool on the test's X server.
inline bool XInput(const std::string& arguments) {
  return std::system(("xdotool " + arguments).c_str()) == 0;
}

// Each channel of an RGB colour within the tolerance of the expected one.
inline bool ColourNear(uint32_t colour, uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int a = int((colour >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// The screen as xwd reads it from the X server: window by window where the
// windows' visuals differ, so that a window read wrongly there (black where
// others cover it) shows as it does to such a tool. Null when xwd fails or
// gives a form other than 24 or 32 bits a pixel.
inline std::unique_ptr<platform::gfx::Canvas> XwdScreen() {
  FILE* xwd = popen("xwd -root -silent 2>/dev/null", "r");
  if (xwd == nullptr) return nullptr;
  std::vector<unsigned char> data;
  unsigned char buffer[65536];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, xwd))
    data.insert(data.end(), buffer, buffer + n);
  pclose(xwd);
  // The header: big-endian 32-bit fields, then the window name.
  const auto field = [&](size_t i) {
    const size_t at = i * 4;
    return at + 4 > data.size() ? 0u
                                : uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                      uint32_t(data[at + 2]) << 8 | data[at + 3];
  };
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                 bitsPerPixel = field(11), bytesPerLine = field(12), redMask = field(14),
                 greenMask = field(15), blueMask = field(16), colours = field(19);
  if (headerSize < 100 || width == 0 || height == 0 || (bitsPerPixel != 24 && bitsPerPixel != 32))
    return nullptr;
  const size_t pixels = size_t(headerSize) + size_t(colours) * 12;
  if (pixels + size_t(bytesPerLine) * height > data.size()) return nullptr;
  const auto channel = [](uint32_t value, uint32_t mask) {
    if (mask == 0) return uint8_t(0);
    while ((mask & 1) == 0) {
      mask >>= 1;
      value >>= 1;
    }
    return uint8_t(value & mask);
  };
  auto shot = std::make_unique<platform::gfx::Canvas>(int32_t(width), int32_t(height));
  const size_t bytes = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y) {
    const unsigned char* row = data.data() + pixels + size_t(y) * bytesPerLine;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t v = 0;
      for (size_t b = 0; b < bytes; ++b) {
        const unsigned char byte = row[x * bytes + b];
        v |= byteOrder == 0 ? uint32_t(byte) << (8 * b) : uint32_t(byte) << (8 * (bytes - 1 - b));
      }
      shot->setPixel(
          int32_t(x), int32_t(y),
          platform::gfx::rgb(channel(v, redMask), channel(v, greenMask), channel(v, blueMask)));
    }
  }
  return shot;
}

// How many pixels of a rectangle of the screen xwd reads are not black (a
// channel above 40); -1 when xwd read nothing.
inline int LitPixels(int left, int top, int width, int height) {
  const std::unique_ptr<platform::gfx::Canvas> shot = XwdScreen();
  if (!shot) return -1;
  int lit = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const platform::gfx::Colour c = shot->pixel(x, y);
      lit += platform::gfx::redOf(c) > 40 || platform::gfx::greenOf(c) > 40 ||
             platform::gfx::blueOf(c) > 40;
    }
  return lit;
}

}  // namespace korvan::test
