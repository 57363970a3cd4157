// A joinable worker thread: Start waits for a previous run, then runs Run on
// a new thread. A class overriding Run must call Join in its own destructor
// (the base's destructor joins too late for a derived Run).
#pragma once

#include <thread>

namespace tuvix {

class Thread {
 public:
  Thread() = default;
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  virtual void Start();
  virtual void Join();
  bool Running() const { return m_running; }

 protected:
  virtual void Run() {}

 private:
  std::thread m_thread;
  bool m_running = false;
};

}  // namespace tuvix
