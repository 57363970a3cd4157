#pragma once
// The document's two module groups (display modules, engine modules) with
// their priorities, readable from the engine's clock thread while the
// user-interface thread changes them.
//
// How it stays safe without a lock on the reading side:
// - Readers never see the groups being changed. Every change builds a new,
//   immutable snapshot (display modules first, then engine modules, each in
//   ascending address order) and publishes it with one atomic exchange.
// - A reader pins the current snapshot: it announces itself (m_entering),
//   loads the snapshot, counts itself on it (its pins) and withdraws the
//   announcement; the walk then runs on the pinned snapshot, which it leaves
//   by counting itself off. Nothing is locked or allocated, so the clock
//   thread can do this on every tick.
// - A writer, after publishing, waits until nobody is announced (a window of
//   three atomic operations, never a module call), so every reader that got
//   the old snapshot has counted itself on it; then it waits until the old
//   snapshot's pins drop to zero and frees it. Readers arriving meanwhile
//   get the new snapshot, so the wait ends. Hence after
//   RemoveDisplayModule or RemoveEngineModule returns, no thread is inside a
//   call to the removed module and the module may be destroyed. No lock is
//   held while waiting or across a module's own calls (the writers' mutex
//   only orders writers).
// - A change made from inside a pinned walk on the same thread (a module
//   that adds or removes modules from its own call) does not wait for
//   itself: the old snapshot is kept and freed by a later change or the
//   destructor, and is marked replaced. The clock walk checks that mark
//   before each call and stops, so even then a removed module is not called
//   by it. (A change from another thread never stops a walk: it waits.)

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "interfaces/Interfaces.h"

namespace quillet {

class CModuleGroups {
 public:
  struct Entry {
    IModule* module;
    float priority;
    // Every how many ticks the module's player receives the time: the
    // integer part of 1/priority; 0 when it receives none (priority 0, NaN,
    // or a quotient outside the 32-bit range).
    std::int32_t tickDivisor;
    bool display;
    // An engine entry of a module that is a display module as well: walks
    // that make, place or free facets skip it (one facet per module).
    bool repeated;
  };

  // An immutable list of the registered modules in visiting order.
  struct Snapshot {
    std::vector<Entry> entries;
    std::size_t displayCount = 0;
    mutable std::atomic<int> pins{0};
    // Set when a change on the walking thread itself replaced it.
    mutable std::atomic<bool> replaced{false};
  };

  // A pinned view of the current snapshot for as long as it lives. Not
  // copyable or movable: it is linked into a per-thread list while alive.
  class View {
   public:
    explicit View(const CModuleGroups& groups);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    const Entry* begin() const { return m_snapshot->entries.data(); }
    const Entry* end() const { return begin() + m_snapshot->entries.size(); }
    std::size_t size() const { return m_snapshot->entries.size(); }
    bool empty() const { return m_snapshot->entries.empty(); }
    // False once a change made by this thread (from inside a module call of
    // this walk) replaced the snapshot this view walks.
    bool StillCurrent() const { return !m_snapshot->replaced.load(); }

   private:
    friend class CModuleGroups;
    const Snapshot* m_snapshot;
    const View* m_previous;  // the thread's previous pinned view
  };

  CModuleGroups();
  // Waits for a walk still under way on another thread; the caller makes
  // sure no new one starts (the document detaches its clock first).
  ~CModuleGroups();
  CModuleGroups(const CModuleGroups&) = delete;
  CModuleGroups& operator=(const CModuleGroups&) = delete;

  // Enters the module in a group with priority 1.0 (again 1.0 when it was
  // there already).
  void Add(IModule* module, bool display);
  // Takes the module out of that group; false when it was not there. On
  // return no reader of another thread uses the module any more.
  bool Remove(const void* module, bool display);
  // Stores the priority (above 1.0 stored as 1.0) of the module in the
  // display group, else in the engine group; false when in neither.
  bool SetPriority(const void* module, float priority);
  // The registered module for a handle (display group first), or null.
  IModule* Find(const void* module) const;

  static std::int32_t TickDivisor(float priority);

 private:
  using Group = std::map<IModule*, float>;
  // Publishes a snapshot of the groups as they are now and hands back the
  // one it replaced (m_writeLock held).
  std::unique_ptr<const Snapshot> PublishLocked();
  // Waits until no reader of another thread uses old, then frees it and any
  // earlier retired snapshot nobody pins.
  void Retire(std::unique_ptr<const Snapshot> old);
  static int PinsOfThisThread(const Snapshot* snapshot);

  mutable std::atomic<int> m_entering{0};
  // The current snapshot: owned here, published to readers through the
  // atomic pointer (both changed together under m_writeLock).
  std::unique_ptr<const Snapshot> m_currentOwner;
  std::atomic<const Snapshot*> m_current;

  std::mutex m_writeLock;  // orders writers; never held while waiting
  Group m_display;
  Group m_engine;
  std::vector<std::unique_ptr<const Snapshot>> m_retired;  // kept for a pinned walk of this thread
};

}  // namespace quillet
