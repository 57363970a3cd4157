// The growth of the resident set while a piece of work runs, for benchmark
// counters.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), 0 when missing.
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

// The peak growth of the resident set while f runs, in MB. Run it once
// before the timed runs: handing free memory back first makes the new pages
// fault in, which would slow the timed runs beyond what a running program sees.
template <class F>
double PeakGrowthMb(F&& f) {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS:");
  f();
  return (StatusKb("VmHWM:") - before) / 1024.0;
}

}  // namespace bench
