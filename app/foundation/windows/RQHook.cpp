/*
 * Keeps one table of hook slots for the whole program and routes each subclassed window's messages
 * through it to an RQHook's Before and After events. AddHook takes the lowest free slot and
 * records the watched messages in a 257-entry quick filter backed by a keyed list. It then
 * installs a procedure that calls HookDispatch directly for slots 1 to 9, or through
 * HookProcShared's window-list lookup for shared slots. HookDispatch raises Before, lets it
 * rewrite or swallow the message, calls the older procedure, and then looks the slot up again
 * before raising After. RemoveHook takes the procedure off and clears the slot, which stays in the
 * table for reuse.
 */
#include "foundation/windows/RQHook.h"

#include "foundation/forms/KeyedList.h"
#include "window/Window.h"

#include <array>
#include <memory>
#include <string>

namespace korvan {

namespace {

constexpr int32_t kFixedProcedures = 9;
constexpr int32_t kQuickFilterSize = 257;

struct HookSlot {
  int32_t window = 0;
  RQHook* hook = nullptr;  // empty: the slot is free
  int32_t subclass = 0;    // the installed procedure on the window
  bool shared = false;     // the shared procedure serves it
  int32_t messageCount = 0;
  std::array<bool, kQuickFilterSize> quickFilter{};
  std::unique_ptr<KeyedList<bool>> messageList;
};

struct HookTable {
  bool used = false;
  std::vector<HookSlot> slots;
  KeyedList<int32_t> windowList;  // "H" + window handle -> slot, slots from 10 on
};

HookTable& Table() {
  static HookTable table;
  return table;
}

std::string WindowKey(int32_t hWnd) { return "H" + std::to_string(hWnd); }
std::string MessageKey(int32_t message) { return "H" + std::to_string(message); }
size_t FilterIndex(int32_t message) {
  // The double modulo maps negative messages into 0 to 256 as well: -1 % 257 is -1, plus 257 is
  // 256, and 256 % 257 is 256. Message 512 gives index 255.
  return static_cast<size_t>(((message % kQuickFilterSize) + kQuickFilterSize) % kQuickFilterSize);
}

// Slot 0, negative numbers and numbers past the table all give null.
HookSlot* SlotAt(int32_t slot) {
  HookTable& t = Table();
  return slot >= 1 && static_cast<size_t>(slot) < t.slots.size()
             ? &t.slots[static_cast<size_t>(slot)]
             : nullptr;
}

// A slot with no message list watches everything. The quick filter can collide (messages 1 and 258
// share index 1), so a set bit is confirmed in the keyed list.
bool Watched(const HookSlot& s, int32_t message) {
  if (s.messageCount < 1) {
    return true;
  }
  return s.quickFilter[FilterIndex(message)] && s.messageList &&
         s.messageList->Find(MessageKey(message)) != nullptr;
}

// The dispatcher every installed procedure calls.
int32_t HookDispatch(int32_t slot, platform::win::Message& m,
                     const platform::win::Window::CallOld& callOld) {
  const HookSlot* s = SlotAt(slot);
  if (s == nullptr || !Watched(*s, static_cast<int32_t>(m.message))) {
    return callOld(m);
  }
  // The message is copied into locals because the events take int32_t references. They are written
  // back below so that Before's changes reach the older procedure.
  int32_t uMsg = static_cast<int32_t>(m.message), wParam = m.wParam, lParam = m.lParam, retVal = 0;
  if (RQHook* hook = s->hook) {
    hook->RaiseBefore(uMsg, wParam, lParam, retVal);
  }
  m.message = static_cast<uint32_t>(uMsg);
  m.wParam = wParam;
  m.lParam = lParam;
  // A message set to 0 by Before skips both the older procedure and After.
  if (uMsg == 0) {
    return retVal;  // swallowed
  }
  retVal = callOld(m);
  // The values are read back after the call so that After sees whatever the older procedure left
  // in the message.
  uMsg = static_cast<int32_t>(m.message);
  wParam = m.wParam;
  lParam = m.lParam;
  // The handlers may have removed the hook meanwhile: look the slot up again.
  if (const HookSlot* again = SlotAt(slot); again != nullptr && again->hook != nullptr) {
    again->hook->RaiseAfter(uMsg, wParam, lParam);
  }
  return retVal;
}

// The shared procedure: its slot comes from the window list; a window the list
// does not know gets 0 and no procedure is called.
int32_t HookProcShared(int32_t hWnd, platform::win::Message& m,
                       const platform::win::Window::CallOld& callOld) {
  const int32_t* slot = Table().windowList.Find(WindowKey(hWnd));
  // A window missing from the list gets 0 without its older procedure being called.
  return slot != nullptr && *slot > 0 ? HookDispatch(*slot, m, callOld) : 0;
}

}  // namespace

namespace MyHookProc {

int32_t AddHook(RQHook* hook, int32_t hWnd, const std::vector<int32_t>& messages) {
  HookTable& t = Table();
  // The first hook sizes the table to ten entries, 0 to 9.
  if (!t.used) {
    t.used = true;
    t.slots.resize(kFixedProcedures + 1);
  }
  int32_t slot = 0;
  // The search starts at 1 and takes the lowest free slot, so freed slots are reused before the
  // table grows.
  for (size_t i = 1; i < t.slots.size(); ++i) {
    if (t.slots[i].hook == nullptr) {
      slot = static_cast<int32_t>(i);
      break;
    }
  }
  const bool shared = slot == 0 ? true : slot > kFixedProcedures;
  // The window list holds one slot per window key, so a second shared hook on the same window
  // would overwrite the first's entry; it is refused before anything changes.
  if (shared && t.windowList.Find(WindowKey(hWnd)) != nullptr) {
    return 0;
  }
  if (slot == 0) {
    slot = static_cast<int32_t>(t.slots.size());
    // With a full table of size 10, the new slot is 10 and the table grows to 2*9+1 = 19 entries
    // (0 to 18). The next growth takes slot 19 and gives 37 entries.
    t.slots.resize(2 * (t.slots.size() - 1) + 1);  // highest number doubled
  }
  HookSlot& s = t.slots[static_cast<size_t>(slot)];
  s.shared = shared;
  if (shared) {
    t.windowList.Add(slot, WindowKey(hWnd));
  }
  s.messageCount = static_cast<int32_t>(messages.size());
  // With no messages, messageCount 0 makes Watched pass every message, whatever the filter holds.
  if (s.messageCount != 0) {
    s.quickFilter.fill(false);
    s.messageList = std::make_unique<KeyedList<bool>>();
    for (int32_t m : messages) {
      s.quickFilter[FilterIndex(m)] = true;
      s.messageList->Add(true, MessageKey(m));
    }
  }
  s.window = hWnd;
  s.hook = hook;
  s.subclass = 0;
  // Without a Window for the handle, the slot is still taken and returned, but subclass stays 0
  // and no procedure runs.
  if (platform::win::Window* w = platform::win::Window::fromHandle(hWnd)) {
    s.subclass =
        w->addSubclass([slot, shared, hWnd](platform::win::Message& m,
                                            const platform::win::Window::CallOld& callOld) {
          return shared ? HookProcShared(hWnd, m, callOld) : HookDispatch(slot, m, callOld);
        });
  }
  return slot;
}

void RemoveHook(int32_t slot) {
  HookSlot* s = SlotAt(slot);
  if (s == nullptr) {
    return;
  }
  if (platform::win::Window* w = platform::win::Window::fromHandle(s->window);
      w != nullptr && s->subclass != 0) {
    w->removeSubclass(s->subclass);
  }
  s->subclass = 0;
  s->hook = nullptr;
  s->quickFilter.fill(false);
  s->messageList.reset();
  // Only shared slots are listed. The entry is removed only when it points at this slot, so
  // another slot's entry for the same key stays.
  if (slot > kFixedProcedures) {
    HookTable& t = Table();
    if (const int32_t* listed = t.windowList.Find(WindowKey(s->window));
        listed != nullptr && *listed == slot) {
      t.windowList.Remove(WindowKey(s->window));
    }
  }
}

int32_t HighestSlot() {
  const HookTable& t = Table();
  // Before the first hook this reports 9, matching the size the first AddHook gives the table.
  return t.used ? static_cast<int32_t>(t.slots.size()) - 1 : kFixedProcedures;
}

bool UsesSharedProcedure(int32_t slot) {
  const HookSlot* s = SlotAt(slot);
  return s != nullptr && s->hook != nullptr && s->shared;
}

}  // namespace MyHookProc

RQHook::~RQHook() {
  if (m_slot != 0) {
    MyHookProc::RemoveHook(m_slot);
  }
}

void RQHook::Hook(int32_t hWnd, const std::vector<int32_t>& messages) {
  // Removing first means one RQHook holds at most one slot.
  if (m_slot != 0) {
    MyHookProc::RemoveHook(m_slot);
  }
  m_slot = MyHookProc::AddHook(this, hWnd, messages);
}

void RQHook::Unhook() {
  // With m_slot 0, SlotAt gives null and RemoveHook does nothing.
  MyHookProc::RemoveHook(m_slot);
  m_slot = 0;
}

void RQHook::RaiseAfter(int32_t& uMsg, int32_t& wParam, int32_t& lParam) {
  // An empty handler is skipped. The references let a handler's writes reach HookDispatch.
  if (After) {
    After(uMsg, wParam, lParam);
  }
}

void RQHook::RaiseBefore(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) {
  if (Before) {
    Before(uMsg, wParam, lParam, retVal);
  }
}

}  // namespace korvan
