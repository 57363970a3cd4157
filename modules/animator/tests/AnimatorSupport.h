/*
 * Declares a scene object for the tests that draws nothing. When it is given a log, each Activate,
 * Stop, Draw and DrawSecond call appends the name followed by "activate", "stop", "first" or
 * "second", so a test can check the order of calls. Draw also keeps the context's time.
 */
#pragma once
// A scene object that draws nothing and logs what the tracks ask of it.
#include <string>
#include <vector>

#include "animator/AnimArrangeObj.h"
#include "interfaces/ZvGuids.h"

namespace animator {

class FakeObject : public CAnimArrangeObj {
 public:
  FakeObject(std::string name, const quillet::ZVGUID& type, std::vector<std::string>* log = nullptr)
      : m_name(std::move(name)), m_type(type), m_log(log) {}
  // Reports the type it was built with, so the tests can pose as any object kind by its GUID.
  void GetGUID(quillet::ZVGUID& id) override { id = m_type; }
  IArrangeObj* Clone() override { return nullptr; }
  void Activate(RenderContext&) override { Log("activate"); }
  void Stop() override { Log("stop"); }
  void Draw(RenderContext& c) override {
    // Keeps the time of the latest first-pass draw; -1 means Draw has not been called yet.
    lastTime = c.time;
    Log("first");
  }
  void DrawSecond(RenderContext&) override { Log("second"); }

  double lastTime = -1.0;

 private:
  void Log(const char* what) {
    // Without a log, every call does nothing.
    if (m_log) m_log->push_back(m_name + "." + what);
  }
  std::string m_name;
  quillet::ZVGUID m_type;
  std::vector<std::string>* m_log;
};

}  // namespace animator
