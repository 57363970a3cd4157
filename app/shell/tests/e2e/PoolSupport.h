// The sample pool of the installed program for its end-to-end tests: the
// clips of the archive view's first line and a clip dragged from there onto
// the arranger above, as a hand drags it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "gfx/Canvas.h"
#include "window/Screen.h"

namespace korvan::test::pool {

// The left edges of the clips on the archive view's first line (y 590 to
// 618 of the scene whose top is `top`; a clip is a run of bright pixels on
// its lower half), once they have stayed put for 4 s: a filled view turns
// its tracks in for about three seconds. Empty when none shows.
inline std::vector<int> FirstLineClips(int top) {
  const auto bright = [](uint32_t c) {
    return ((c >> 16) & 0xFF) >= 120 || ((c >> 8) & 0xFF) >= 120 || (c & 0xFF) >= 120;
  };
  const auto clips = [&] {
    std::vector<int> lefts;
    std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
    int run = 0;
    for (int x = 40; s && x < 1240; ++x) {
      const bool on = bright(s->pixel(x, top + 610)) && bright(s->pixel(x, top + 615));
      run = on ? run + 1 : 0;
      if (run == 30) lefts.push_back(x - 29);
    }
    return lefts;
  };
  std::vector<int> seen, found;
  auto since = std::chrono::steady_clock::now();
  WaitUntil(
      [&] {
        std::vector<int> now = clips();
        if (now != seen) {
          seen = now;
          since = std::chrono::steady_clock::now();
        }
        if (seen.empty() || std::chrono::steady_clock::now() - since < std::chrono::seconds(4))
          return false;
        found = seen;
        return true;
      },
      std::chrono::seconds(90));
  return found;
}

// The pixels of a small box of the screen.
inline std::vector<uint32_t> Box(int left, int y, int width, int height) {
  std::vector<uint32_t> pixels;
  std::unique_ptr<platform::gfx::Canvas> s = platform::win::grabScreen();
  for (int row = y; s && row < y + height; ++row)
    for (int x = left; x < left + width; ++x) pixels.push_back(s->pixel(x, row));
  return pixels;
}

// The pool clip at `left` dragged onto the arranger's shown row (its first
// shown track at 240, each further one 40 lower; bar 1 at x 120, 16 pixels
// a beat) so that its left edge lands on the beat. Pressed 12 pixels into
// the clip; quick: one move; slow: a step that starts the drag, then the
// pointer leaves the pool at once (or the arranger scrolls meanwhile) and
// moves in steps 100 ms apart. The button goes up once the drag image shows
// under the pointer; false when it shows black.
inline bool DragFromPool(int top, int left, int row, int beat, bool slow) {
  const auto at = [top](int x, int y) { return std::to_string(x) + " " + std::to_string(top + y); };
  const int grip = 12, pressX = left + grip, pressY = 612;
  const int dropX = 120 + 16 * beat + grip + 4, dropY = 240 + 40 * row;
  const std::vector<uint32_t> under = Box(dropX - grip + 2, top + dropY - 4, 16, 8);
  std::string moves = " mousemove " + at(dropX, dropY);
  if (slow) {
    moves = " mousemove " + at(pressX + 8, pressY) + " sleep 0.1";
    for (int i = 0; i <= 6; ++i)
      moves += " mousemove " + at(dropX, dropY + 40 - 40 * i / 6) + " sleep 0.1";
  }
  if (!XInput("mousemove " + at(pressX, pressY) + " sleep 0.3 mousedown 1 sleep 0.05" + moves))
    return false;
  // The image starts once the main loop has seen the pointer move after the
  // press: while it does not show, the hand trembles by a pixel.
  int nudge = 0;
  const bool shown = WaitUntil(
      [&] {
        if (Box(dropX - grip + 2, top + dropY - 4, 16, 8) != under) return true;
        if (++nudge % 10 == 0) XInput("mousemove " + at(dropX + (nudge / 10) % 2, dropY));
        return false;
      },
      std::chrono::seconds(30));
  // The image is the clip's picture, not black, also to a screen reader
  // that reads window by window.
  const bool lit = shown && LitPixels(dropX - grip + 2, top + dropY - 4, 16, 8) > 64;
  return XInput("mouseup 1 sleep 0.3 mousemove " + at(640, 60)) && shown && lit;
}

}  // namespace korvan::test::pool
