// Downloads a URL to a file, for every part of the system that fetches from
// the network. Only http and https are fetched, redirects are followed only
// to http and https, and the size and time are bounded. The bytes go to a
// temporary file beside the target, renamed over it when everything came, so
// a failed download leaves the target as it was.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct DownloadLimits {
  uint64_t maxBytes = 200ull * 1024 * 1024;
  long connectSeconds = 30;
  long totalSeconds = 600;
  // Slower than one byte a second for this long ends the download.
  long stallSeconds = 30;
  long maxRedirects = 10;
};

struct DownloadResult {
  bool ok = false;
  long status = 0;     // the last HTTP status, 0 when none came
  uint64_t bytes = 0;  // bytes written to the target
  std::string error;   // why it failed, for the user
};

// Fetches url into path. `cancel`, when given, ends the download as soon as
// it is set (from any thread).
DownloadResult DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadLimits& limits = {},
                              const std::atomic<bool>* cancel = nullptr);

}  // namespace platform
