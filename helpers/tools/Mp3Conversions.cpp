/*
 * Runs one WAV/MP3 conversion through a shared library that is loaded only for that call.
 * CallLibrary opens an absolute path and closes it when the call returns, so routine pointers from
 * Get are used only inside the function that created the object. Mp3ToWav starts playback into a
 * file and polls a step routine. WavToMp3 loads an encoder, starts it and polls its progress. Both
 * stop polling when the answer stalls for a few seconds.
 */
#include "tools/Mp3Conversions.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "input/KeyState.h"
#include "zvac/ZvClock.h"
#include "zvac/ZvLibrary.h"

namespace zvtool {
namespace {

// A library opened for one call, closed when the call ends.
class CallLibrary {
 public:
  // An empty or relative path gives no handle instead of a search of the loader's folders;
  // RTLD_NOW resolves every symbol when the library is opened.
  explicit CallLibrary(const std::string& path)
      : m_handle(path.empty() || path.front() != '/'
                     ? nullptr
                     : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~CallLibrary() {
    if (m_handle != nullptr) ::dlclose(m_handle);
  }
  CallLibrary(const CallLibrary&) = delete;
  CallLibrary& operator=(const CallLibrary&) = delete;
  bool IsOpen() const { return m_handle != nullptr; }
  template <class Fn>
  Fn* Get(const char* name) const {
    // Fn is the routine's C signature; a missing symbol or an unopened library gives nullptr.
    return m_handle != nullptr ? reinterpret_cast<Fn*>(::dlsym(m_handle, name)) : nullptr;
  }

 private:
  void* m_handle;
};

std::string ProgramFolder() {
  char path[4096];
  // readlink does not write a terminator, so one byte is kept spare and the returned length sets
  // the string.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // An unreadable link gives an empty folder, so a later path is a bare file name, which
  // CallLibrary refuses.
  if (n <= 0) return {};
  const std::string exe(path, static_cast<size_t>(n));
  // The trailing slash is kept: /opt/app/bin/tool gives /opt/app/bin/.
  return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace

LibraryFolders ProcessFolders() {
  static const char anchor = 0;
  return {zvac::BoundLibrary::FolderOf(&anchor), ProgramFolder()};
}

int32_t Mp3ToWav(const LibraryFolders& folders, const char* a, const char* b) {
  CallLibrary library(folders.system + "libVexar_kom.so");
  auto* step = library.Get<int32_t(int32_t)>("SoundSchritt");
  auto* play = library.Get<int32_t(const char*, int32_t, const char*)>("SoundPlay");
  if (step == nullptr || play == nullptr) return 0;
  const int32_t started = play(a, 0, b);
  // A start answer of 0 or less, or of 2000, skips the polling, but the final step call still
  // runs.
  if (started > 0 && started != 2000) {
    int32_t last = -1;
    uint32_t since = 0;
    // The loop does not sleep. It ends when step answers 1000, or when the answer stays unchanged
    // for more than 3000 ms.
    while (true) {
      const int32_t now = step(0);
      if (now == 1000) break;
      if (now != last) {
        last = now;
        since = zvac::TimeGetTime();
      } else if (zvac::ClockDiff(zvac::TimeGetTime(), since) > 3000) {
        break;
      }
    }
  }
  return step(1000) == 1000 ? 1 : 0;
}

int32_t WavToMp3(const LibraryFolders& folders, const char* a, const char* b, const char* c,
                 int32_t fallback) {
  auto library = std::make_unique<CallLibrary>(folders.system + "libVexarmp3enc.so");
  if (!library->IsOpen()) {
    if (fallback <= 0) return -1;
    library = std::make_unique<CallLibrary>(folders.program + "libVexarmp3enc.so");
    if (!library->IsOpen()) return 0;
  }
  platform::IsEscapeKeyDown();  // read once, as a key press is cleared
  auto* load = library->Get<int32_t()>("mp3encLoadEncoder");
  auto* unload = library->Get<int32_t()>("mp3encUnloadEncoder");
  auto* start = library->Get<int32_t(const char*, const char*, const char*)>("mp3encStartFile");
  auto* stop = library->Get<int32_t()>("mp3encStop");
  auto* progress = library->Get<int32_t()>("mp3encGetProgress");
  auto* quality = library->Get<int32_t(int32_t)>("mp3encSetQuality");
  if (!load || !unload || !start || !stop || !progress || !quality) return 0;
  load();
  quality(0);
  // If the start fails, last stays -1, so the answer is 0 while stop and unload still run.
  int32_t last = -1;
  // An encoding that did not start is a failure, whatever an earlier one left.
  if (start(a, b, c) == 0) {
    uint32_t since = zvac::TimeGetTime();
    while (true) {
      const int32_t now = progress();
      if (now != last) {
        last = now;
        since = zvac::TimeGetTime();
      }
      // since is reset on every change, so the 5000 ms stall counts from the last change in
      // progress; a negative progress also ends the loop.
      if (now >= 1000 || now < 0 || platform::IsEscapeKeyDown() ||
          zvac::ClockDiff(zvac::TimeGetTime(), since) > 5000)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  }
  // Stop and unload run on every path after load, including a failed start.
  stop();
  unload();
  return last >= 1000 ? 1 : 0;
}

}  // namespace zvtool
