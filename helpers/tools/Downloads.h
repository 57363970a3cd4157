// The tools library's background download: one at a time, started by
// ADownload and waited for by ADownloadEnde, through the system's one
// download helper (http and https only, bounded size and time, the target
// replaced only when everything came).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace zvtool {

class Downloader {
 public:
  Downloader() = default;
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;
  ~Downloader();  // a running download is cancelled

  // Starts fetching url into path on a thread of its own (a download still
  // running is cancelled first). Always 1.
  int32_t Start(const std::string& url, const std::string& path);
  // Waits for the download to end, at most `wait`; one still running then is
  // cancelled. 1 when the file came, else 0 (also when none was started).
  int32_t Finish(std::chrono::milliseconds wait = std::chrono::seconds(20));

 private:
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_done = false;
  bool m_ok = false;
  std::atomic<bool> m_cancel{false};
};

// The library's one download, used by its exported routines.
Downloader& ProcessDownloader();

}  // namespace zvtool
