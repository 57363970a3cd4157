#pragma once
// Libraries bound by routine name at run time: the engine facade and the
// helper and outside libraries that the program and its tools call through
// their exported routines. A library is opened at its first lookup, by
// absolute path only, never searched for on the library path or in the
// working folder; each routine is looked up at its own first call and the
// answer, found or not, is kept. A library or routine that cannot be bound
// makes only the calls that need it fail; each failure is reported once.

#include <atomic>
#include <mutex>
#include <string>

namespace zvac {

class BoundLibrary {
 public:
  // path: the library file. A path that is not absolute is never opened.
  explicit BoundLibrary(std::string path);
  // Closes the library when it was opened.
  ~BoundLibrary();
  BoundLibrary(const BoundLibrary&) = delete;
  BoundLibrary& operator=(const BoundLibrary&) = delete;

  // Opens the library at the first call (from any thread); every later call
  // answers the first one's result without trying again.
  bool Open();
  // Open was tried and failed.
  bool Missing() const { return m_state.load(std::memory_order_acquire) == kMissing; }
  // Open succeeded.
  bool IsOpen() const { return m_state.load(std::memory_order_acquire) == kOpen; }
  // The address of an exported routine, opening the library first; nullptr
  // when the library or the name is missing.
  void* Lookup(const char* name);
  // Number of lookups made so far (each routine is looked up once).
  int Lookups() const { return m_lookups.load(std::memory_order_relaxed); }

  const std::string& Path() const { return m_path; }
  // Why the library could not be opened; empty otherwise.
  const std::string& Error() const { return m_error; }

  // The folder, ending in "/", of the loaded file (program or library) that
  // holds the address; empty when the system does not know it.
  static std::string FolderOf(const void* address);
  // The folder of the process's own libraries (where zvac lies), ending in
  // "/": the only place the program's bound libraries are taken from.
  static std::string LibraryFolder();

 private:
  enum : int { kClosed, kOpen, kMissing };
  std::string m_path;
  std::string m_error;
  std::once_flag m_once;
  void* m_handle = nullptr;
  std::atomic<int> m_state{kClosed};
  std::atomic<int> m_lookups{0};
};

// One routine of a bound library, typed by its declaration. It is looked up
// at its first call; the address, or its absence, is kept for the rest of the
// slot's life, so a missing routine costs one lookup, not one per call.
template <class Fn>
class BoundRoutine {
 public:
  explicit constexpr BoundRoutine(const char* name) : m_name(name) {}
  BoundRoutine(const BoundRoutine&) = delete;
  BoundRoutine& operator=(const BoundRoutine&) = delete;

  // The routine, or nullptr when it cannot be bound.
  Fn* Get(BoundLibrary& library) {
    const int state = m_state.load(std::memory_order_acquire);
    if (state == kBound) return m_address.load(std::memory_order_relaxed);
    if (state == kMissing) return nullptr;
    Fn* address = reinterpret_cast<Fn*>(library.Lookup(m_name));
    m_address.store(address, std::memory_order_relaxed);
    m_state.store(address != nullptr ? kBound : kMissing, std::memory_order_release);
    return address;
  }
  const char* Name() const { return m_name; }

 private:
  enum : int { kUnbound, kBound, kMissing };
  const char* m_name;
  std::atomic<Fn*> m_address{nullptr};
  std::atomic<int> m_state{kUnbound};
};

}  // namespace zvac
