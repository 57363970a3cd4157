/*
 * Reads and writes flow text, a header line followed by one "time reading" line per point, and
 * interpolates readings between points. ReadFlowText parses the whole text or nothing, and rejects
 * any line outside the format or the limits. ReadFlowFile maps the path with NativePath, checks
 * the file type and size, reads every byte and passes the text to ReadFlowText. WriteFlowFile
 * writes WriteFlowText's output to a ".partial" file beside the target, then renames it over the
 * target.
 */
#include "scratch/FlowFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "zvac/files/ZvPath.h"
#include "zvac/texts/ZvCp1252.h"

namespace scratch {

namespace {

constexpr std::string_view kHeader = "ZVFLOW 1";

// A decimal number of at most nine digits with an optional minus sign; the
// text must hold nothing else.
std::optional<int64_t> Number(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Nine digits keep the value below 10^9, so the int64 never overflows; the caller checks the
  // real limits. A lone "-" is refused here as empty.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

double Flow::ReadingAt(double timeMs) const {
  if (points.empty()) return 0.0;
  if (timeMs <= points.front().timeMs) return points.front().reading;
  if (timeMs >= points.back().timeMs) return points.back().reading;
  // Earlier returns leave timeMs strictly between the first and last times, so `after` is a real
  // point and `after - 1` exists.
  const auto after =
      std::upper_bound(points.begin(), points.end(), timeMs,
                       [](double t, const FlowPoint& p) { return t < double(p.timeMs); });
  const FlowPoint& b = *after;
  const FlowPoint& a = *(after - 1);
  if (b.timeMs == a.timeMs) return b.reading;
  // Example: points (100, 60) and (300, -40) at 200 ms give f = 0.5 and a reading of 60 - 100 *
  // 0.5 = 10.
  const double f = (timeMs - a.timeMs) / double(b.timeMs - a.timeMs);
  return a.reading + (double(b.reading) - a.reading) * f;
}

std::optional<Flow> ReadFlowText(std::string_view text) {
  // The size is checked before any splitting, so oversized input costs no parsing.
  if (text.size() > kMaxFlowFileBytes) return std::nullopt;
  Flow flow;
  bool header = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without "\n" is still parsed; once no newline is left, the text becomes empty.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Drops the "\r" of "\r\n" endings, so both line ends give the same points.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      if (line != kHeader) return std::nullopt;
      header = false;
      continue;
    }
    // Only the very end may be an empty line.
    if (line.empty()) {
      if (!text.empty()) return std::nullopt;
      break;
    }
    const size_t space = line.find(' ');
    // The split is at the first space. With two spaces the second part starts with a space, which
    // Number refuses.
    if (space == std::string_view::npos) return std::nullopt;
    const auto time = Number(line.substr(0, space));
    const auto reading = Number(line.substr(space + 1));
    if (!time || !reading || *time < 0 || *time > int64_t(kMaxFlowMs) ||
        *reading < -int64_t(kMaxReading) || *reading > int64_t(kMaxReading))
      return std::nullopt;
    // Equal times are allowed; only a falling time is refused.
    if (!flow.points.empty() && uint32_t(*time) < flow.points.back().timeMs) return std::nullopt;
    // Checked before the push, so a text holding more than kMaxFlowPoints points is refused as a
    // whole.
    if (flow.points.size() == kMaxFlowPoints) return std::nullopt;
    flow.points.push_back({uint32_t(*time), int32_t(*reading)});
  }
  // Empty text never passes the header, so it yields nothing rather than an empty flow.
  if (header) return std::nullopt;
  return flow;
}

std::string WriteFlowText(const Flow& flow) {
  std::string text(kHeader);
  text += '\n';
  for (const FlowPoint& p : flow.points)
    text += std::to_string(p.timeMs) + ' ' + std::to_string(p.reading) + '\n';
  return text;
}

std::string NativePath(const char* path) {
  if (path == nullptr || *path == 0) return {};
  return zvac::ZvNativePath(zvac::Cp1252ToUtf8(path).c_str()).GetText();
}

std::optional<Flow> ReadFlowFile(const std::string& path) {
  const std::string native = NativePath(path.c_str());
  if (native.empty()) return std::nullopt;
  std::error_code error;
  // Missing paths and folders both fail here. On error, is_regular_file returns false.
  if (!std::filesystem::is_regular_file(native, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(native, error);
  if (error || size > kMaxFlowFileBytes) return std::nullopt;
  std::ifstream file(native, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text(size_t(size), '\0');
  file.read(text.data(), std::streamsize(text.size()));
  // A short read is refused rather than parsed in part.
  if (file.gcount() != std::streamsize(text.size())) return std::nullopt;
  return ReadFlowText(text);
}

bool WriteFlowFile(const Flow& flow, const std::string& path) {
  const std::string native = NativePath(path.c_str());
  if (native.empty()) return false;
  const std::string partial = native + ".partial";
  const std::string text = WriteFlowText(flow);
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(text.data(), std::streamsize(text.size()));
    file.flush();
    if (!file) {
      file.close();
      // The partial file is removed so that a failed write leaves nothing beside the target.
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code error;
  // The target changes only here, after the whole text has been written and flushed.
  std::filesystem::rename(partial, native, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace scratch
