/*
 * Runs one download at a time on a worker thread, which stores its outcome under the mutex and
 * signals m_ended. Finish waits for that signal; on timeout it sets the shared cancel flag, then
 * joins. Start and the destructor first finish any earlier download with zero wait.
 */
#include "tools/Downloads.h"

#include "media/Download.h"
#include "zvac/ZvException.h"

namespace zvtool {

Downloader::~Downloader() { Finish(std::chrono::milliseconds(0)); }

int32_t Downloader::Start(const std::string& url, const std::string& path) {
  Finish(std::chrono::milliseconds(0));
  // This is cleared only after the old thread has been joined, so the new download does not
  // inherit the old cancel.
  m_cancel = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = false;
    m_ok = false;
  }
  m_thread = std::thread([this, url, path] {
    const platform::DownloadResult r = platform::DownloadToFile(url, path, {}, &m_cancel);
    if (!r.ok && r.error != "cancelled")
      zvac::ZvSendReport(zvac::zvReportCheck, "Download", (url + ": " + r.error).c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
    m_ok = r.ok;
    m_ended.notify_all();
  });
  return 1;
}

int32_t Downloader::Finish(std::chrono::milliseconds wait) {
  if (!m_thread.joinable()) return 0;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_ended.wait_for(lock, wait, [this] { return m_done; })) m_cancel = true;
  }
  m_thread.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_ok ? 1 : 0;
}

Downloader& ProcessDownloader() {
  static Downloader downloader;
  return downloader;
}

}  // namespace zvtool
