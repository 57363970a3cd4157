/*
 * Fetches a URL with libcurl into a private temporary file beside the target, then renames it over
 * the target only when the transfer, the flush and the close have all succeeded. The Write and
 * Progress callbacks share one Transfer record. Write appends to the descriptor and stops the
 * transfer past the byte limit. Progress stops it when the cancel flag is set. Afterwards the
 * record tells a size overrun from a disk failure, and every failing path unlinks the temporary
 * file.
 */
#include "media/Download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// curl_global_init must run before any easy handle is made; call_once keeps two first downloads on
// different threads from both running it.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  int fd = -1;
  uint64_t written = 0;
  uint64_t maxBytes = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Returning less than size*count makes libcurl abort with a write error, which is how both
// failures here stop the download. Short writes are retried, so a 16384-byte chunk written as
// 10000 and then 6384 bytes counts once.
size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (t->written + bytes > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer
  }
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(t->fd, data + done, bytes - done);
    if (n <= 0) {
      t->writeFailed = true;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  t->written += bytes;
  return bytes;
}

// A nonzero answer aborts the transfer with CURLE_ABORTED_BY_CALLBACK, so the cancel flag takes
// effect at the next progress call.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel != nullptr && t->cancel->load() ? 1 : 0;
}

// Used for messages only: "/tmp/a.mp3" gives "/tmp", "/a.mp3" gives "/", and "a.mp3" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

DownloadResult DownloadToFile(const std::string& url, const std::string& path,
                              const DownloadLimits& limits, const std::atomic<bool>* cancel) {
  DownloadResult result;
  if (url.empty() || path.empty() || path.back() == '/') {
    result.error = "no address or no target file";
    return result;
  }
  InitialiseOnce();
  // The temporary file lies beside the target, so the rename stays on one
  // file system.
  std::string temporary = path + ".part-XXXXXX";
  Transfer t;
  // mkstemp replaces the six X characters in the buffer itself, so temporary then names the real
  // file for the later rename and unlink.
  t.fd = ::mkstemp(temporary.data());
  if (t.fd < 0) {
    result.error = "the target folder " + FolderOf(path) + " cannot be written";
    return result;
  }
  t.maxBytes = limits.maxBytes;
  t.cancel = cancel;

  CURL* curl = curl_easy_init();
  CURLcode code = CURLE_FAILED_INIT;
  char message[CURL_ERROR_SIZE] = {};
  if (curl != nullptr) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    // Lets libcurl refuse early when the server announces a larger size; Write covers servers that
    // send more than they announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
  }
  // mkstemp made the file private; a downloaded file is an ordinary one.
  ::fchmod(t.fd, 0644);
  // The bytes must be on disk before the rename; a failed fsync or close is treated like a write
  // failure.
  const bool synced = ::fsync(t.fd) == 0;
  const bool closed = ::close(t.fd) == 0 && synced;
  if (code == CURLE_OK && closed && !t.writeFailed) {
    if (std::rename(temporary.c_str(), path.c_str()) == 0) {
      result.ok = true;
      result.bytes = t.written;
      return result;
    }
    result.error = "the target file " + path + " cannot be replaced";
  } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "the file is larger than " + std::to_string(limits.maxBytes) + " bytes";
  } else if (t.writeFailed || !closed) {
    result.error = "the target folder " + FolderOf(path) + " cannot be written";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.error = "cancelled";
  } else {
    result.error = message[0] != 0 ? message : curl_easy_strerror(code);
  }
  ::unlink(temporary.c_str());
  return result;
}

}  // namespace platform
