// Flow files: a recorded scratch movement, the cursor reading over time. A
// text of our own, in Windows-1252 like every text of the system:
//
//   ZVFLOW 1
//   <milliseconds since the recording began> <reading>
//   ...
//
// one point a line ("\n" or "\r\n"), times never falling. Flow files come
// from users, so the reader is bounded: the file's size, the number of
// points, the time and the readings have limits, and anything it does not
// expect makes the whole file unreadable (nothing is half read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scratch {

inline constexpr size_t kMaxFlowFileBytes = size_t(8) << 20;
inline constexpr size_t kMaxFlowPoints = 400000;
inline constexpr uint32_t kMaxFlowMs = 20u * 60u * 1000u;  // twenty minutes
inline constexpr int32_t kMaxReading = 1 << 24;

struct FlowPoint {
  uint32_t timeMs = 0;
  int32_t reading = 0;
  friend bool operator==(const FlowPoint&, const FlowPoint&) = default;
};

struct Flow {
  std::vector<FlowPoint> points;
  // The time of the last point; 0 without points.
  uint32_t DurationMs() const { return points.empty() ? 0 : points.back().timeMs; }
  // The reading at a time, straight between the points around it; the first
  // reading before the first point, the last after the last; 0 without points.
  double ReadingAt(double timeMs) const;
  friend bool operator==(const Flow&, const Flow&) = default;
};

std::optional<Flow> ReadFlowText(std::string_view text);
std::string WriteFlowText(const Flow& flow);

// A file at a path of this system (Windows-1252, "\" or "/", its letter case
// found on disk); nothing for a missing, oversized or unreadable file.
std::optional<Flow> ReadFlowFile(const std::string& path);
// Written beside the target and renamed over it once complete; false when
// that fails (the target is then untouched).
bool WriteFlowFile(const Flow& flow, const std::string& path);

// The Linux path of a path of this system.
std::string NativePath(const char* path);

}  // namespace scratch
