/*
 * Start joins any earlier run before launching the next, and Join does nothing unless a run was
 * started.
 */
#include "voicefx/Thread.h"

namespace tuvix {

Thread::~Thread() { Thread::Join(); }

void Thread::Start() {
  Join();
  m_thread = std::thread([this] { Run(); });
  m_running = true;
}

void Thread::Join() {
  if (!m_running) return;
  if (m_thread.joinable()) m_thread.join();
  m_running = false;
}

}  // namespace tuvix
