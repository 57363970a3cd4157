// Window subclassing: an RQHook watches the messages that reach one window,
// raising Before ahead of the window's own procedure and After behind it. A
// Before handler may change the message and its parameters, or swallow it
// by setting the message to 0 (the result is then the retVal it set).
//
// MyHookProc keeps the one table of hook slots of the program. Slot 0 is never
// used; slots 1 to 9 have procedures of their own; every slot from 10 on
// shares one procedure that finds its slot through the window list (key "H"
// followed by the window handle). The table starts with slots 0 to 9 and
// doubles its highest number whenever it is full.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace korvan {

class RQHook {
 public:
  RQHook() = default;
  ~RQHook();  // a slot still held is removed
  RQHook(const RQHook&) = delete;
  RQHook& operator=(const RQHook&) = delete;

  // Watches these messages of the window (every message when none are
  // given); a slot held before is removed first.
  void Hook(int32_t hWnd, const std::vector<int32_t>& messages = {});
  void Unhook();
  void RaiseAfter(int32_t& uMsg, int32_t& wParam, int32_t& lParam);
  void RaiseBefore(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal);

  // The slot number; 0 while not hooked.
  int32_t Slot() const { return m_slot; }

  // The events.
  std::function<void(int32_t& uMsg, int32_t& wParam, int32_t& lParam)> After;
  std::function<void(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal)> Before;

 private:
  int32_t m_slot = 0;
};

namespace MyHookProc {

// Takes a slot for the hook and installs the slot's procedure on the window;
// the slot number. A second hook on a window that already holds a shared slot
// (10 and up) cannot be told apart from the first by the window list: it is
// refused (0).
int32_t AddHook(RQHook* hook, int32_t hWnd, const std::vector<int32_t>& messages);
// Restores the window's former procedure and frees the slot.
void RemoveHook(int32_t slot);

// The highest slot number of the table (9 before the first hook).
int32_t HighestSlot();
// True when the slot's window is served by the shared procedure.
bool UsesSharedProcedure(int32_t slot);

}  // namespace MyHookProc

}  // namespace korvan
