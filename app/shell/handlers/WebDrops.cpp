// Web addresses dropped on the program: the WAV or MP3 behind an http or
// https address is fetched into the WEBWAVES folder on a thread of its own
// while the main loop goes on, and imported like a dropped file when it
// arrived. Dropped MP3 files are converted into WAVs in the same folder.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "media/Download.h"
#include "media/convert/MP3Decode.h"
#include "shell/handlers/DragsAndDrops.h"
#include "shell/startup/StartUpState.h"
#include "shell/startup/Steps.h"

namespace korvan::UniMatrix {

uint64_t webDropMaxBytes = 200ull * 1024 * 1024;
MP3Decode* mp3Decode = nullptr;

namespace {

struct Transfer {
  std::string path;
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  bool ok = false;  // written by the thread before done
  std::thread thread;
};

// The transfers that have not been collected yet; cancelled at the end.
struct Transfers {
  ~Transfers() { CancelAll(); }
  void CancelAll() {
    for (auto& t : list) t->cancel = true;
    for (auto& t : list) {
      if (t->thread.joinable()) t->thread.join();
      if (!t->ok) ::unlink(t->path.c_str());
    }
    list.clear();
  }
  std::vector<std::unique_ptr<Transfer>> list;
};

Transfers& Running() {
  static Transfers transfers;
  return transfers;
}

bool StartsWithText(const std::string& text, const char* start) {
  size_t i = 0;
  for (; start[i] != '\0'; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != start[i])
      return false;
  }
  return true;
}

// The name's last four characters, in small letters.
std::string Ending(const std::string& name) {
  if (name.size() < 4) return {};
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail;
}

// webWavesFolder with its last "/", made when missing; empty when unset.
std::string WebWavesFolder() {
  if (webWavesFolder.empty()) return {};
  std::string folder = webWavesFolder;
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

// Creates a file of that name in the folder, or of the name with " (2)",
// " (3)" ... before its ending when it is taken; never an existing one.
std::string ReserveFile(const std::string& folder, const std::string& name) {
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string ending = name.substr(name.size() - 4);
  for (int n = 1; n < 1000; ++n) {
    const std::string path =
        folder + (n == 1 ? name : stem + " (" + std::to_string(n) + ")" + ending);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

bool IsWebAddress(const std::string& path) {
  return StartsWithText(path, "http://") || StartsWithText(path, "https://");
}

std::string WebFileName(const std::string& address) {
  if (!IsWebAddress(address)) return {};
  std::string rest = address.substr(address.find("//") + 2);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const size_t slash = rest.rfind('/');
  // No path: the host is not a file name.
  if (slash == std::string::npos) return {};
  const std::string name = rest.substr(slash + 1);
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || u < 0x20 || u == 0x7f) return {};
  }
  if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos) return {};
  if (Ending(name) != ".wav" && Ending(name) != ".mp3") return {};
  return name;
}

bool StartWebDrop(const std::string& address) {
  const std::string name = WebFileName(address);
  const std::string folder = WebWavesFolder();
  if (name.empty() || folder.empty()) return false;
  auto transfer = std::make_unique<Transfer>();
  transfer->path = ReserveFile(folder, name);
  if (transfer->path.empty()) return false;
  platform::DownloadLimits limits;
  limits.maxBytes = webDropMaxBytes;
  Transfer* t = transfer.get();
  t->thread = std::thread([t, address, limits] {
    t->ok = platform::DownloadToFile(address, t->path, limits, &t->cancel).ok;
    t->done = true;
  });
  Running().list.push_back(std::move(transfer));
  return true;
}

bool WebDropsRunning() { return !Running().list.empty(); }

void PollWebDrops() {
  auto& list = Running().list;
  // Taken out first: an import that pumps messages may start another drop.
  std::vector<std::unique_ptr<Transfer>> ended;
  for (auto it = list.begin(); it != list.end();) {
    if ((*it)->done) {
      (*it)->thread.join();
      ended.push_back(std::move(*it));
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& t : ended) {
    if (!t->ok) {
      // Nothing of a failed transfer stays.
      ::unlink(t->path.c_str());
      continue;
    }
    std::string path = t->path;
    DropFileIntoArranger(path);
    // The fetched MP3 was only the source of its WAV.
    if (Ending(t->path) == ".mp3") ::unlink(t->path.c_str());
  }
}

void CancelWebDrops() { Running().CancelAll(); }

std::string ConvertDroppedMp3(const std::string& source) {
  const std::string folder = WebWavesFolder();
  const size_t slash = source.rfind('/');
  const std::string file = slash == std::string::npos ? source : source.substr(slash + 1);
  if (folder.empty() || file.size() <= 4) return {};
  const std::string target = ReserveFile(folder, file.substr(0, file.size() - 4) + ".wav");
  if (target.empty()) return {};
  MP3Decode& decode = mp3Decode != nullptr ? *mp3Decode : TheMP3Decode();
  bool withProgress = true;
  try {
    decode.StartFile(source, target, withProgress);
  } catch (...) {
    ::unlink(target.c_str());
    throw;
  }
  // The decoder renames a complete WAV over the reserved file; a cancelled
  // or failed conversion leaves it empty.
  std::error_code error;
  if (std::filesystem::file_size(target, error) <= 44 || error) {
    ::unlink(target.c_str());
    return {};
  }
  return target;
}

}  // namespace korvan::UniMatrix
