// One event of a widget: the handler its owner connects and the datum handed
// back to it. The handler gets the event's arguments followed by the datum.
#pragma once

#include <cstdint>

namespace waveeditor {

template <class... Args>
class CEventSlot {
 public:
  using Function = int32_t (*)(Args..., intptr_t datum);

  void Set(Function function, intptr_t datum) {
    m_function = function;
    m_datum = datum;
  }
  void SetFunction(Function function) { m_function = function; }
  void SetDatum(intptr_t datum) { m_datum = datum; }
  Function GetFunction() const { return m_function; }
  intptr_t GetDatum() const { return m_datum; }
  void Copy(const CEventSlot& other) { *this = other; }
  bool IsConnected() const { return m_function != nullptr; }

  // The handler's result, or fallback when none is connected.
  int32_t Call(int32_t fallback, Args... args) const {
    return m_function ? m_function(args..., m_datum) : fallback;
  }

 private:
  Function m_function = nullptr;
  intptr_t m_datum = 0;
};

}  // namespace waveeditor
