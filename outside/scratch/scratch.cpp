/*
 * Implements the exported scratch entry points over one State held in a function-local static.
 * scratchCreateBitmap makes a base canvas and a registered copy of it, the picture.
 * scratchDrawWave renders the wave into the base and copies it to the picture. scratchDrawLine and
 * scratchDrawFlow then draw over a fresh copy. Cursor tracking is polled through
 * scratchGetAbsoluteCursorX, which accumulates travel, moves the cursor across the area and
 * appends points to a running recording. Rendering reads a wave and a flow and writes a WAV. The
 * cursor and clock hooks fall back to the platform when empty.
 */
#include "scratch/scratch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dsp/graph/WavRender.h"
#include "gfx/Canvas.h"
#include "scratch/FlowFile.h"
#include "scratch/WaveFrames.h"
#include "sound/WaveFile.h"
#include "window/events/Input.h"

namespace scratch {

namespace gfx = platform::gfx;

namespace {

// The area is stored with its corners ordered. `last` is the cursor position at the previous poll,
// and travel stays within ±kMaxReading.
struct Tracking {
  bool on = false;
  gfx::Rect area;
  CursorPoint last;
  int64_t travel = 0;
};

// startMs and startTravel are subtracted from each sample, so a recording's times and readings
// count from its start.
struct Recording {
  bool on = false;
  std::string path;
  uint32_t startMs = 0;
  int64_t startTravel = 0;
  Flow flow;
};

// Everything the routines keep between calls.
struct State {
  int32_t picture = 0;
  std::unique_ptr<gfx::Canvas> base;  // the wave drawing without line and flow
  gfx::Colour waveColour = 0;
  std::unique_ptr<vandrel::WaveFile> wave;
  std::optional<Flow> flow;
  // -1 means no line has been drawn since the picture was last refreshed from the base.
  int32_t lineX = -1;
  gfx::Rect lineUpdate;
  gfx::Rect flowUpdate;
  Tracking tracking;
  Recording recording;
  std::function<CursorPoint()> readCursor;
  std::function<void(int32_t, int32_t)> moveCursor;
  std::function<uint32_t()> clock;
};

State& S() {
  static State state;
  return state;
}

gfx::Canvas* Picture() { return gfx::memoryCanvas(S().picture); }

CursorPoint ReadCursor() {
  if (S().readCursor) return S().readCursor();
  const platform::win::Point p = platform::win::cursorPos();
  return {p.x, p.y};
}

void MoveCursor(int32_t x, int32_t y) {
  if (S().moveCursor) {
    S().moveCursor(x, y);
  } else {
    platform::win::setCursorPos(x, y);
  }
}

uint32_t NowMs() {
  if (S().clock) return S().clock();
  using namespace std::chrono;
  // Truncated to 32 bits. The unsigned subtraction at recording time still gives the right elapsed
  // time across a wrap.
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint8_t Channel(int32_t value) { return uint8_t(std::clamp(value, 0, 255)); }

// A vertical stroke from y0 to y1 (either order) in column x, clipped.
void Stroke(gfx::Canvas& canvas, int32_t x, int32_t y0, int32_t y1, gfx::Colour colour) {
  if (y0 > y1) std::swap(y0, y1);
  // Rect right and bottom are exclusive, hence the x + 1 and y1 + 1.
  canvas.fillRect(gfx::Rect{x, y0, x + 1, y1 + 1}.intersected(canvas.bounds()), colour);
}

int64_t Modulo(int64_t value, int64_t m) { return WrapFrame(value, m); }

}  // namespace

void SetCursorAccess(std::function<CursorPoint()> read,
                     std::function<void(int32_t, int32_t)> move) {
  S().readCursor = std::move(read);
  S().moveCursor = std::move(move);
}

void SetRecordClock(std::function<uint32_t()> clock) { S().clock = std::move(clock); }

int32_t CurrentPicture() { return S().picture; }

}  // namespace scratch

using namespace scratch;

extern "C" int32_t scratchCreateBitmap(int32_t width, int32_t height) {
  // The old picture is dropped first, so a refused size leaves no picture and returns 0.
  scratchDeleteBitmap();
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return 0;
  S().base = std::make_unique<gfx::Canvas>(width, height, kBackColour);
  // The picture is drawn over, while the base keeps the bare wave for restoring it.
  S().picture = gfx::addMemoryCanvas(S().base->copy());
  S().lineX = -1;
  return S().picture;
}

extern "C" void scratchDeleteBitmap() {
  if (S().picture != 0) gfx::deleteMemoryCanvas(S().picture);
  S().picture = 0;
  S().base.reset();
}

extern "C" void scratchRGB(int32_t red, int32_t green, int32_t blue) {
  // Channel clamps each component, so 300 becomes 255 and -4 becomes 0.
  S().waveColour = gfx::rgb(Channel(red), Channel(green), Channel(blue));
}

extern "C" void scratchLoadWave(const char* path) {
  S().wave.reset();
  const std::string native = NativePath(path);
  if (native.empty()) return;
  auto wave = std::make_unique<vandrel::WaveFile>();
  // The old wave is already gone, so a failed open leaves no wave.
  if (wave->Open(native) && wave->GetLength() > 0) S().wave = std::move(wave);
}

extern "C" void scratchDrawWave() {
  gfx::Canvas* picture = Picture();
  if (picture == nullptr || !S().base) return;
  gfx::Canvas& base = *S().base;
  base.fill(kBackColour);
  const int32_t w = base.width(), h = base.height();
  const int32_t middle = h / 2;
  vandrel::WaveFile* wave = S().wave.get();
  if (wave != nullptr && wave->GetData() != nullptr && wave->GetChannels() > 0) {
    const int64_t frames = wave->GetLength();
    const int32_t channels = wave->GetChannels();
    const int16_t* data = wave->GetData();
    for (int32_t x = 0; x < w; ++x) {
      // Example: 8820 frames over 100 columns give column 10 frames 882 to 969; the inner loop
      // spans every interleaved channel of those frames.
      const int64_t from = frames * x / w;
      // Gives each column at least one frame when the picture is wider than the wave.
      const int64_t to = std::max(from + 1, frames * (x + 1) / w);
      // Low and high start at 0, so every stroke reaches the zero line.
      int32_t low = 0, high = 0;
      for (int64_t i = from * channels; i < std::min(to, frames) * channels; ++i) {
        low = std::min<int32_t>(low, data[i]);
        high = std::max<int32_t>(high, data[i]);
      }
      // Example: high 16000 with middle 20 gives 16000 * 20 / 32768 = 9 in integer division, so
      // yHigh is row 11.
      const int32_t yHigh = middle - int32_t(int64_t(high) * middle / 32768);
      const int32_t yLow = middle - int32_t(int64_t(low) * middle / 32768);
      Stroke(base, x, yHigh, yLow, S().waveColour);
    }
  } else {
    // Without a wave: the zero line.
    base.fillRect(gfx::Rect{0, middle, w, middle + 1}, S().waveColour);
  }
  picture->blit(0, 0, w, h, base, 0, 0);
  // The copy from the base has erased any line, so the next line update covers only its own
  // column.
  S().lineX = -1;
}

extern "C" void scratchDeleteWave() { S().wave.reset(); }

extern "C" void scratchDrawLine(int32_t x, int32_t) {
  gfx::Canvas* picture = Picture();
  if (picture == nullptr || !S().base) return;
  const int32_t w = picture->width(), h = picture->height();
  // Restoring the whole picture from the base erases the previous line and any flow.
  picture->blit(0, 0, w, h, *S().base, 0, 0);
  // A Faden at the right edge itself is drawn in the last column.
  const int32_t column = std::clamp(x, 0, w - 1);
  Stroke(*picture, column, 0, h - 1, kFadenColour);
  // The update spans the old and new columns. Lines at 30 then 60 on a 40-row picture give {30, 0,
  // 61, 40}.
  const int32_t before = S().lineX < 0 ? column : S().lineX;
  S().lineUpdate = gfx::Rect{std::min(before, column), 0, std::max(before, column) + 1, h};
  S().lineX = column;
}

extern "C" void scratchGetLineUpdate(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  const gfx::Rect& r = S().lineUpdate;
  if (left != nullptr) *left = r.left;
  if (top != nullptr) *top = r.top;
  if (right != nullptr) *right = r.right;
  if (bottom != nullptr) *bottom = r.bottom;
}

extern "C" void scratchStartFlow(const char* path) {
  S().flow = path != nullptr ? ReadFlowFile(path) : std::nullopt;
}

extern "C" void scratchDrawFlow(int32_t faden, int32_t, int32_t flowFactor, int32_t waveBytes) {
  gfx::Canvas* picture = Picture();
  // Cleared first, so every early return reports an empty update.
  S().flowUpdate = {};
  if (picture == nullptr || !S().flow || S().flow->points.empty()) return;
  // 176.4 bytes of 16-bit stereo wave per millisecond.
  const double lengthMs = double(waveBytes) / 176.4;
  // Also catches zero, negative and NaN lengths.
  if (!(lengthMs > 0.0)) return;
  const int32_t w = picture->width(), h = picture->height();
  const Flow& flow = *S().flow;
  const double duration = std::max<double>(flow.DurationMs(), 1.0);
  // Each point at the place of the wave it plays, its time running down.
  int32_t previousX = 0, previousY = 0;
  bool first = true;
  for (const FlowPoint& p : flow.points) {
    // Example: reading 100 at factor 1000 is 100 ms; on a 1000 ms wave 100 px wide, that is an
    // offset of 10 px.
    const double offset = double(p.reading) * flowFactor / 1000.0 / lengthMs * w;
    const int32_t x = int32_t(Modulo(int64_t(std::lround(faden + offset)), w));
    // The last point lands on the bottom row, since the duration is scaled to h - 1.
    const int32_t y = int32_t(std::lround(p.timeMs / duration * (h - 1)));
    // A step of half the width or more is taken as a wrap around the edge and is not joined.
    if (!first && std::abs(x - previousX) < w / 2) {
      // Joined to the point before unless it ran around an edge.
      const int32_t steps = std::max(std::abs(x - previousX), std::abs(y - previousY));
      // With steps as the larger difference, each step moves at most one pixel on either axis, so
      // the segment has no gaps.
      for (int32_t s = 0; s <= steps; ++s) {
        const int32_t sx = previousX + (x - previousX) * s / std::max(steps, 1);
        const int32_t sy = previousY + (y - previousY) * s / std::max(steps, 1);
        picture->setPixel(sx, sy, kFlowColour);
      }
    } else {
      picture->setPixel(x, y, kFlowColour);
    }
    previousX = x;
    previousY = y;
    first = false;
  }
  S().flowUpdate = picture->bounds();
}

extern "C" void scratchGetFlowUpdate(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  const gfx::Rect& r = S().flowUpdate;
  if (left != nullptr) *left = r.left;
  if (top != nullptr) *top = r.top;
  if (right != nullptr) *right = r.right;
  if (bottom != nullptr) *bottom = r.bottom;
}

extern "C" void scratchStopFlow() { S().flow.reset(); }

extern "C" void scratchStartAbsoluteCursor(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                           int32_t) {
  Tracking& t = S().tracking;
  t.on = true;
  // Sides may come in either order.
  t.area = gfx::Rect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                     std::max(top, bottom)};
  // Sets the baseline so the first poll measures travel from here.
  t.last = ReadCursor();
  t.travel = 0;
}

extern "C" int32_t scratchGetAbsoluteCursorX() {
  Tracking& t = S().tracking;
  if (!t.on) return 0;
  const CursorPoint now = ReadCursor();
  // Example: start at x 150, poll at 160: travel is 10.
  t.travel = std::clamp<int64_t>(t.travel + (int64_t(now.x) - t.last.x), -kMaxReading, kMaxReading);
  t.last = now;
  // At a side of a wide enough area the cursor goes over to the other side.
  if (t.area.width() > 2) {
    int32_t jumpTo = now.x;
    // Example: area 100 to 200: x 205 jumps to 101 and x 91 jumps to 198. Both targets lie one
    // pixel inside the trigger lines, so the next poll does not jump again.
    if (now.x <= t.area.left) jumpTo = t.area.right - 2;
    if (now.x >= t.area.right - 1) jumpTo = t.area.left + 1;
    if (jumpTo != now.x) {
      MoveCursor(jumpTo, now.y);
      // Setting last to the target keeps the jump itself from counting as travel.
      t.last.x = jumpTo;
    }
  }
  Recording& r = S().recording;
  // Once kMaxFlowPoints is reached, later polls neither add nor replace points.
  if (r.on && r.flow.points.size() < kMaxFlowPoints) {
    const uint32_t elapsed = std::min(NowMs() - r.startMs, kMaxFlowMs);
    // The max keeps times from falling even if a replaced clock goes back, because the reader
    // refuses falling times.
    const FlowPoint point{
        std::max(elapsed, r.flow.points.empty() ? 0u : r.flow.points.back().timeMs),
        int32_t(t.travel - r.startTravel)};
    // Readings of one millisecond keep only the last.
    if (!r.flow.points.empty() && r.flow.points.back().timeMs == point.timeMs) {
      r.flow.points.back() = point;
    } else {
      r.flow.points.push_back(point);
    }
  }
  return int32_t(t.travel);
}

extern "C" void scratchStopAbsoluteCursor() { S().tracking.on = false; }

extern "C" int32_t scratchStartRecord(const char* flowPath) {
  if (flowPath == nullptr || *flowPath == 0) return 0;
  Recording& r = S().recording;
  r.on = true;
  r.path = flowPath;
  r.startMs = NowMs();
  r.startTravel = S().tracking.travel;
  // Every recording starts with a (0, 0) point, so a recording with no polls still writes one
  // point.
  r.flow.points.assign(1, FlowPoint{0, 0});
  return 1;
}

extern "C" int32_t scratchStopRecord() {
  Recording& r = S().recording;
  if (!r.on) return -1;
  r.on = false;
  // Moved out so the recording is empty and off before writing. The path is kept in r.
  const Flow flow = std::move(r.flow);
  r.flow = {};
  // The count includes the initial (0, 0) point.
  return WriteFlowFile(flow, r.path) ? int32_t(flow.points.size()) : -1;
}

extern "C" int32_t scratchSaveAudioStreamWithVolume(const char* wavePath, const char* target,
                                                    const char* flowPath, int32_t startMs,
                                                    int32_t flowFactor, int32_t attenuation) {
  const std::string waveFile = NativePath(wavePath);
  const std::string targetFile = NativePath(target);
  if (waveFile.empty() || targetFile.empty() || flowPath == nullptr) return -1;
  vandrel::WaveFile wave;
  if (!wave.Open(waveFile) || wave.GetLength() <= 0) return -1;
  const std::optional<Flow> flow = ReadFlowFile(flowPath);
  if (!flow || flow->points.empty()) return -1;
  // Example: attenuation 500 gives gain 0.5. Values outside 0 to 1000 are clamped.
  const double gain = (1000.0 - std::clamp(attenuation, 0, 1000)) / 1000.0;
  // The wave's own rate maps playback milliseconds to source frames, independent of the 44100 Hz
  // output.
  const double framesPerMs = wave.GetRate() / 1000.0;
  constexpr int32_t kRate = 44100;
  // Example: a 500 ms flow gives 22050 output frames.
  const auto frames = uint32_t(std::llround(flow->DurationMs() * (kRate / 1000.0)));
  try {
    vandrel::System::WAVWriter writer;
    writer.Open(targetFile, kRate, 2);
    std::vector<int16_t> block;
    constexpr uint32_t kBlock = 4096;
    // Frames are produced in blocks of 4096, so memory stays bounded whatever the flow's length.
    for (uint32_t done = 0; done < frames;) {
      const uint32_t n = std::min(kBlock, frames - done);
      block.resize(size_t(n) * 2);
      for (uint32_t i = 0; i < n; ++i) {
        const double timeMs = double(done + i) * 1000.0 / kRate;
        // Example: startMs 100 and reading 0 give 100 ms, which is frame 4410 at 44100 Hz.
        const double positionMs = startMs + flow->ReadingAt(timeMs) * double(flowFactor) / 1000.0;
        double left = 0, right = 0;
        FrameAt(wave.GetData(), wave.GetLength(), wave.GetChannels(), positionMs * framesPerMs,
                left, right);
        block[size_t(i) * 2] = Clip16(left * gain);
        block[size_t(i) * 2 + 1] = Clip16(right * gain);
      }
      writer.WriteFrames(block.data(), n);
      done += n;
    }
    // Reached only after all frames are written. An exception from Open, WriteFrames or Commit
    // returns -1.
    writer.Commit();
  } catch (const std::exception&) {
    // The writer leaves the target untouched; the answer is the report.
    return -1;
  }
  return 0;
}
