/*
 * Writers, under m_writeLock, rebuild an immutable Snapshot from the two maps and swap it in. They
 * then wait in Retire until other threads' pins on the old snapshot drain. Readers pin through
 * View, which also links itself into a per-thread chain, so a thread can tell its own pins from
 * those of other threads. Backoff paces every wait loop, and the destructor applies the same drain
 * test to the current snapshot.
 */
#include "modules/ModuleGroups.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace quillet {

namespace {

// The innermost pinned view of this thread (views nest as stack frames).
thread_local const CModuleGroups::View* t_topView = nullptr;

// Waits politely: spin briefly, then yield, then sleep a little.
class Backoff {
 public:
  // The first 63 calls return at once (pure spin), calls up to 1023 yield the time slice, and
  // every later call sleeps 50 microseconds; the counter belongs to one Backoff object, so each
  // wait loop starts again from spinning.
  void Pause() {
    if (++m_rounds < 64) return;
    if (m_rounds < 1024)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }

 private:
  int m_rounds = 0;
};

}  // namespace

// ---- View -----------------------------------------------------------------

CModuleGroups::View::View(const CModuleGroups& groups) {
  // The announcement must precede the load: once a writer sees m_entering at zero, every reader
  // that loaded the old pointer has already added its pin, so the pin count the writer then reads
  // is complete.
  groups.m_entering.fetch_add(1);
  m_snapshot = groups.m_current.load();
  m_snapshot->pins.fetch_add(1);
  groups.m_entering.fetch_sub(1);
  // Views are stack objects destroyed in reverse order, so restoring m_previous in the destructor
  // keeps this per-thread chain consistent.
  m_previous = t_topView;
  t_topView = this;
}

CModuleGroups::View::~View() {
  t_topView = m_previous;
  m_snapshot->pins.fetch_sub(1);
}

// ---- groups ---------------------------------------------------------------

CModuleGroups::CModuleGroups()
    : m_currentOwner(std::make_unique<Snapshot>()), m_current(m_currentOwner.get()) {}

CModuleGroups::~CModuleGroups() {
  // A clock walk still under way on another thread finishes first.
  const Snapshot* current = m_current.load();
  Backoff backoff;
  // Pins held by views of this very thread are subtracted, so a destructor reached from inside a
  // walk does not wait on itself.
  while (m_entering.load() != 0 || current->pins.load() > PinsOfThisThread(current))
    backoff.Pause();
  // m_currentOwner and m_retired free the snapshots.
}

std::int32_t CModuleGroups::TickDivisor(float priority) {
  // The integer part of 1/priority, computed in double precision. Priority 0
  // (an infinite quotient), NaN and quotients beyond 32 bits receive nothing.
  const double quotient = 1.0 / static_cast<double>(priority);
  if (!std::isfinite(quotient)) return 0;
  // For example priority 0.3 gives a quotient of about 3.33 and a divisor of 3 (every third tick),
  // and priority -0.5 gives -2, which lies inside the range and is kept.
  const double whole = std::trunc(quotient);
  if (whole > std::numeric_limits<std::int32_t>::max() ||
      whole < -std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(whole);
}

std::unique_ptr<const CModuleGroups::Snapshot> CModuleGroups::PublishLocked() {
  auto fresh = std::make_unique<Snapshot>();
  // Display entries come first in map (address) order, so displayCount marks where engine entries
  // begin; an engine module also found in m_display is flagged repeated.
  fresh->entries.reserve(m_display.size() + m_engine.size());
  for (const auto& [module, priority] : m_display)
    fresh->entries.push_back({module, priority, TickDivisor(priority), true, false});
  fresh->displayCount = fresh->entries.size();
  for (const auto& [module, priority] : m_engine)
    fresh->entries.push_back(
        {module, priority, TickDivisor(priority), false, m_display.count(module) != 0});
  // The old snapshot is handed back rather than freed here because readers on other threads may
  // still hold pins on it.
  m_current.store(fresh.get());
  std::unique_ptr<const Snapshot> old = std::move(m_currentOwner);
  m_currentOwner = std::move(fresh);
  return old;
}

int CModuleGroups::PinsOfThisThread(const Snapshot* snapshot) {
  int pins = 0;
  // A snapshot pinned by two nested walks counts twice, matching the two increments those views
  // made on its pins.
  for (const View* v = t_topView; v; v = v->m_previous)
    if (v->m_snapshot == snapshot) ++pins;
  return pins;
}

void CModuleGroups::Retire(std::unique_ptr<const Snapshot> old) {
  Backoff backoff;
  // Everyone who loaded the old snapshot has counted itself on it once
  // nobody is announced any more.
  while (m_entering.load() != 0) backoff.Pause();
  // own is this thread's share of the pins; waiting for the count to fall to own rather than to
  // zero avoids waiting on an enclosing walk that cannot finish until this call returns.
  const int own = PinsOfThisThread(old.get());
  while (old->pins.load() > own) backoff.Pause();

  std::lock_guard<std::mutex> guard(m_writeLock);
  // With no pin of its own the snapshot is unused and freed now; otherwise it is kept and marked,
  // so the enclosing walk stops at its next StillCurrent check.
  if (own == 0) {
    old.reset();
  } else {
    old->replaced.store(true);  // this thread still walks it
    m_retired.push_back(std::move(old));
  }
  // Earlier retained snapshots whose pins have since dropped to zero are swept here on every
  // change.
  std::erase_if(m_retired,
                [](const std::unique_ptr<const Snapshot>& s) { return s->pins.load() == 0; });
}

void CModuleGroups::Add(IModule* module, bool display) {
  std::unique_ptr<const Snapshot> old;
  {
    std::lock_guard<std::mutex> guard(m_writeLock);
    (display ? m_display : m_engine)[module] = 1.0f;
    old = PublishLocked();
  }
  Retire(std::move(old));
}

bool CModuleGroups::Remove(const void* module, bool display) {
  std::unique_ptr<const Snapshot> old;
  {
    std::lock_guard<std::mutex> guard(m_writeLock);
    Group& group = display ? m_display : m_engine;
    auto it = group.find(static_cast<IModule*>(const_cast<void*>(module)));
    // An absent module returns before anything is published, so no snapshot is built or retired.
    if (it == group.end()) return false;
    group.erase(it);
    old = PublishLocked();
  }
  Retire(std::move(old));
  return true;
}

bool CModuleGroups::SetPriority(const void* module, float priority) {
  std::unique_ptr<const Snapshot> old;
  {
    std::lock_guard<std::mutex> guard(m_writeLock);
    auto* key = static_cast<IModule*>(const_cast<void*>(module));
    auto it = m_display.find(key);
    if (it == m_display.end()) {
      it = m_engine.find(key);
      if (it == m_engine.end()) return false;
    }
    // Only values above 1.0 are clamped; 0, negatives and NaN (NaN > 1.0 is false) are stored as
    // given and turned into a divisor by TickDivisor, e.g. 0.25 gives 4.
    it->second = priority > 1.0f ? 1.0f : priority;
    old = PublishLocked();
  }
  Retire(std::move(old));
  return true;
}

IModule* CModuleGroups::Find(const void* module) const {
  // The lookup runs on a pinned snapshot rather than on the maps, so it takes no lock and meets
  // display entries before engine ones.
  View view(*this);
  for (const Entry& e : view)
    if (e.module == module) return e.module;
  return nullptr;
}

}  // namespace quillet
