// The fake engine library of the bridge tests (app/bridge/tests/FakeVandrel.cpp),
// reached through its control routines: its record of calls and the answers
// its routines give. Header-only.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class FakeVandrel {
 public:
  // path: the fake library file, as the program's bridge opens it.
  explicit FakeVandrel(const std::string& path)
      : m_handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    m_reset = Routine<void()>("FakeVandrel_Reset");
    m_count = Routine<int32_t()>("FakeVandrel_CallCount");
    m_call = Routine<const char*(int32_t)>("FakeVandrel_Call");
    m_answer =
        Routine<void(const char*, int32_t, double, double, const char*)>("FakeVandrel_Answer");
    m_record = Routine<void(int32_t)>("FakeVandrel_Record");
    m_reset();
  }
  ~FakeVandrel() { ::dlclose(m_handle); }
  FakeVandrel(const FakeVandrel&) = delete;
  FakeVandrel& operator=(const FakeVandrel&) = delete;

  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (int32_t i = 0; i < m_count(); ++i) calls.emplace_back(m_call(i));
    return calls;
  }
  void Clear() const { m_reset(); }
  // What a routine answers: its status, the numbers it writes, its text.
  void Answer(const char* routine, int32_t status, double number = 0.0, double second = 0.0,
              const std::string& text = {}) const {
    m_answer(routine, status, number, second, text.c_str());
  }
  // Calls are recorded unless switched off (benchmarks).
  void Record(bool on) const { m_record(on ? 1 : 0); }

 private:
  template <class Fn>
  Fn* Routine(const char* name) {
    return reinterpret_cast<Fn*>(::dlsym(m_handle, name));
  }
  void* m_handle;
  void (*m_reset)() = nullptr;
  int32_t (*m_count)() = nullptr;
  const char* (*m_call)(int32_t) = nullptr;
  void (*m_answer)(const char*, int32_t, double, double, const char*) = nullptr;
  void (*m_record)(int32_t) = nullptr;
};

}  // namespace testsupport
