#pragma once
// Finding a file whose name was written in another letter case. Skins, mixes
// and catalogues name files as they were written on a case-blind file system;
// every library of the system resolves such names with this one routine.
// Header-only, so that libraries which do not link the document core can use it.

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zvac {

namespace pathcase {

// A folder's entries by their ASCII lower-case form, each with the entry that
// comes first in byte order among those equal ignoring case.
struct Listing {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec changed {};
  std::unordered_map<std::string, std::string> byFolded;
};

// The listings kept by the open batch of this thread (see PathCaseBatch).
struct Cache {
  std::unordered_map<std::string, Listing> folders;
  int depth = 0;
};

inline thread_local Cache* t_cache = nullptr;

inline char FoldedChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = FoldedChar(c);
  return out;
}

inline bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldedChar(a[i]) != FoldedChar(b[i])) return false;
  return true;
}

// The entry of folder that equals part ignoring ASCII case (the first in
// byte order), read from the folder itself; "" when there is none.
inline std::string ScanFolder(const std::string& folder, const std::string& part) {
  std::string best;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(dir))
      if (EqualFolded(e->d_name, part) && (best.empty() || best > e->d_name)) best = e->d_name;
    ::closedir(dir);
  }
  return best;
}

// Whether a listing still describes the folder whose state is st (or whose
// stat failed): the same folder, not changed since it was read.
inline bool StillValid(const Listing& l, bool exists, const struct stat& st) {
  if (l.exists != exists) return false;
  if (!exists) return true;
  return l.device == st.st_dev && l.inode == st.st_ino && l.changed.tv_sec == st.st_mtim.tv_sec &&
         l.changed.tv_nsec == st.st_mtim.tv_nsec;
}

// As ScanFolder, from the batch's listing of the folder. The listing is read
// again whenever the folder's modification time moved; a listing of a folder
// changed within the last two seconds is used once and not kept, since
// a change within the same clock tick would leave the time where it was.
inline std::string FindInListing(Cache& cache, const std::string& folder, const std::string& part) {
  struct stat st {};
  const bool exists = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  auto it = cache.folders.find(folder);
  if (it == cache.folders.end() || !StillValid(it->second, exists, st)) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (exists && now.tv_sec - st.st_mtim.tv_sec < 2) {
      if (it != cache.folders.end()) cache.folders.erase(it);
      return ScanFolder(folder, part);
    }
    Listing l;
    l.exists = exists;
    if (exists) {
      l.device = st.st_dev;
      l.inode = st.st_ino;
      l.changed = st.st_mtim;
      if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
          std::string& best = l.byFolded[Folded(e->d_name)];
          if (best.empty() || best > e->d_name) best = e->d_name;
        }
        ::closedir(dir);
      }
    }
    it = cache.folders.insert_or_assign(folder, std::move(l)).first;
  }
  const auto found = it->second.byFolded.find(Folded(part));
  return found == it->second.byFolded.end() ? std::string() : found->second;
}

// The listings kept between resolutions outside a batch, for every thread of
// the library; the same rules keep them valid. Bounded: when it holds too many
// folders or entries it is emptied and filled again.
struct SharedCache {
  std::mutex lock;
  Cache cache;
  size_t entries = 0;
};

inline constexpr size_t kSharedFolders = 64;
inline constexpr size_t kSharedEntries = 100000;

inline SharedCache& Shared() {
  static SharedCache shared;
  return shared;
}

inline std::string FindShared(const std::string& folder, const std::string& part) {
  SharedCache& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.lock);
  if (shared.cache.folders.size() >= kSharedFolders || shared.entries >= kSharedEntries) {
    shared.cache.folders.clear();
    shared.entries = 0;
  }
  const auto before = shared.cache.folders.find(folder);
  const size_t had = before == shared.cache.folders.end() ? 0 : before->second.byFolded.size();
  std::string best = FindInListing(shared.cache, folder, part);
  const auto after = shared.cache.folders.find(folder);
  const size_t has = after == shared.cache.folders.end() ? 0 : after->second.byFolded.size();
  shared.entries = shared.entries - had + has;
  return best;
}

}  // namespace pathcase

// While a batch is open on a thread, ResolvePathCase on that thread reads each
// folder's listing once instead of scanning the folder for every name that
// does not exist as written (a song's samples, resolved while it loads), and
// without taking the lock of the shared listings used outside a batch.
// A listing is read again as soon as its folder changed, and the listings go
// with the batch, so a file made later is found by the next resolution.
// Batches nest: an inner one uses the outer one's listings. The batch is
// seen by the code of the library that opened it.
class PathCaseBatch {
 public:
  PathCaseBatch() {
    if (!pathcase::t_cache) {
      m_own = new pathcase::Cache;
      pathcase::t_cache = m_own;
    }
    ++pathcase::t_cache->depth;
  }
  ~PathCaseBatch() {
    --pathcase::t_cache->depth;
    if (m_own) {
      pathcase::t_cache = nullptr;
      delete m_own;
    }
  }
  PathCaseBatch(const PathCaseBatch&) = delete;
  PathCaseBatch& operator=(const PathCaseBatch&) = delete;

 private:
  pathcase::Cache* m_own = nullptr;
};

// "\" becomes "/". Each part that does not exist as written is replaced by the
// entry of its folder that equals it ignoring ASCII case (the first in byte
// order). From the first part that matches nothing on, the rest stays as
// written, so the answer also names a file that is yet to be created.
inline std::string ResolvePathCase(std::string_view text) {
  std::string path(text);
  for (char& c : path)
    if (c == '\\') c = '/';
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) == 0) return path;

  std::string result;
  bool lost = false;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!lost && !part.empty() && part != "." && part != ".." &&
        ::lstat((result + part).c_str(), &st) != 0) {
      const std::string folder = result.empty() ? "." : result;
      const std::string best = pathcase::t_cache
                                   ? pathcase::FindInListing(*pathcase::t_cache, folder, part)
                                   : pathcase::FindShared(folder, part);
      if (best.empty())
        lost = true;
      else
        part = best;
    }
    result += part;
    if (end < path.size()) result += '/';
    start = end + 1;
  }
  return result;
}

}  // namespace zvac
