/*
 * Provides two functions that outside callers bind by name. Extra builds a 2 x 2 white cell with
 * black at (0, 0) and (1, 1), turns it into a pattern brush once, and hands out that same handle
 * on every call. AWaveDauer turns a Windows-1252 path into a native UTF-8 path and opens it as a
 * wave. It multiplies the wave's length by its channels and by two bytes, clamping the result into
 * the int32 range.
 */
#include "Vexar32/Vexar32.h"

#include <algorithm>
#include <limits>
#include <string>

#include "gfx/Brush.h"
#include "gfx/Canvas.h"
#include "sound/WaveFile.h"
#include "zvac/files/ZvPath.h"
#include "zvac/texts/ZvCp1252.h"

namespace {

int32_t MakeCheckerBrush() {
  platform::gfx::Canvas cell(2, 2, 0xFFFFFF);
  cell.setPixel(0, 0, 0);
  cell.setPixel(1, 1, 0);
  return platform::gfx::createPatternBrush(cell);
}

}  // namespace

extern "C" int32_t Extra() {
  // The function-local static is built on the first call only, and C++ makes that first build
  // happen once even across threads.
  static const int32_t brush = MakeCheckerBrush();
  return brush;
}

extern "C" int32_t AWaveDauer(const char* path) {
  if (path == nullptr || *path == 0) return 0;
  const std::string native(zvac::ZvNativePath(zvac::Cp1252ToUtf8(path).c_str()).GetText());
  vandrel::WaveFile wave;
  if (!wave.Open(native)) return 0;
  // The product is formed in 64 bits so it cannot overflow before the clamp: a length of 1000 on
  // one channel gives 2000.
  const int64_t bytes = int64_t(wave.GetLength()) * wave.GetChannels() * int64_t(sizeof(int16_t));
  return int32_t(std::clamp<int64_t>(bytes, 0, std::numeric_limits<int32_t>::max()));
}
