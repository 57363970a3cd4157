// Calls of the engine's routines from script words, typed by the export
// table: each argument word is read as the routine's parameter type, and
// what the routine gives back (its result and its out-parameters) becomes
// text for the log and the script's expectations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "facade/Exports.h"

namespace korvan::vandrelcli {

// A value a call gave back, as text, with its number when it is one.
struct Answer {
  std::string text;
  std::optional<double> number;
};

struct CallOutcome {
  bool ok = false;    // false: an argument was not understood (see error)
  std::string error;  // why
  Answer result;
  std::vector<Answer> outs;  // one per out-parameter, in order
};

// Storage behind pointer arguments. It lives as long as the script runs:
// the engine keeps some addresses (flag variables) after the call.
class Cells {
 public:
  template <class T>
  T* Make(size_t count) {
    auto& block = m_blocks.emplace_back(count * sizeof(T) + alignof(std::max_align_t), '\0');
    return reinterpret_cast<T*>(Align(block.data()));
  }

 private:
  static char* Align(char* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto mask = static_cast<std::uintptr_t>(alignof(std::max_align_t) - 1);
    return reinterpret_cast<char*>((at + mask) & ~mask);
  }
  std::deque<std::vector<char>> m_blocks;
};

// Words of one argument. `_` stands for an out-parameter (a fresh cell or
// text buffer), `null` for a null pointer. A text buffer's size, the
// int32_t after it, comes with the buffer and takes no word.
struct ArgumentReader {
  const std::vector<std::string>& words;
  Cells& cells;
  std::string error;
  size_t next = 0;
  std::optional<int32_t> bufferSize;  // the size of the text buffer just read

  const std::string* Take();
};

// How one parameter type is read and answered.
template <class T>
struct Param;

// A text as the log shows it: in quotes, with \\, \" and \n for a backslash, a
// quote and a line break.
std::string QuotedText(const std::string& text);
bool ReadNumber(const std::string& word, double& value);
bool ReadInteger(const std::string& word, long long& value);
std::string FormatNumber(double value);

// Sizes of what `_` stands for.
inline constexpr size_t kTextBufferBytes = 65536;
inline constexpr size_t kCellCount = 4096;  // room for a matrix of cells

template <>
struct Param<int32_t> {
  int32_t value = 0;
  bool Read(ArgumentReader& in) {
    if (in.bufferSize) {
      value = *in.bufferSize;
      in.bufferSize.reset();
      return true;
    }
    const std::string* w = in.Take();
    long long v = 0;
    if (!w || !ReadInteger(*w, v) || v < INT32_MIN || v > INT32_MAX) {
      in.error = "expected a 32-bit integer";
      return false;
    }
    value = static_cast<int32_t>(v);
    return true;
  }
  void Answer(std::vector<vandrelcli::Answer>&) const {}
};

template <class F>
struct FloatParam {
  F value = 0;
  bool Read(ArgumentReader& in) {
    const std::string* w = in.Take();
    double v = 0;
    if (!w || !ReadNumber(*w, v)) {
      in.error = "expected a number";
      return false;
    }
    value = static_cast<F>(v);
    return true;
  }
  void Answer(std::vector<vandrelcli::Answer>&) const {}
};
template <>
struct Param<double> : FloatParam<double> {};
template <>
struct Param<float> : FloatParam<float> {};

template <>
struct Param<const char*> {
  const char* value = nullptr;
  bool Read(ArgumentReader& in) {
    const std::string* w = in.Take();
    if (!w) {
      in.error = "expected a text";
      return false;
    }
    value = *w == "null" ? nullptr : w->c_str();
    return true;
  }
  void Answer(std::vector<vandrelcli::Answer>&) const {}
};

// A text the routine writes into the caller's buffer.
template <>
struct Param<char*> {
  char* value = nullptr;
  bool Read(ArgumentReader& in) {
    const std::string* w = in.Take();
    if (w && *w == "null") {
      in.bufferSize = 0;
      return true;
    }
    if (!w || *w != "_") {
      in.error = "expected _ (a text buffer) or null";
      return false;
    }
    value = in.cells.Make<char>(kTextBufferBytes);
    in.bufferSize = static_cast<int32_t>(kTextBufferBytes);
    return true;
  }
  void Answer(std::vector<vandrelcli::Answer>& outs) const {
    if (value) outs.push_back({QuotedText(value), std::nullopt});
  }
};

// An address as the log shows it: 0x and hexadecimal digits.
std::string FormatAddress(std::uintptr_t address);

// A cell the routine writes (or, for flag registrations, keeps).
template <class T>
struct Param<T*> {
  T* value = nullptr;
  bool Read(ArgumentReader& in) {
    const std::string* w = in.Take();
    if (w && *w == "null") return true;
    if (!w || *w != "_") {
      in.error = "expected _ (an out-parameter) or null";
      return false;
    }
    value = in.cells.Make<T>(kCellCount);
    return true;
  }
  void Answer(std::vector<vandrelcli::Answer>& outs) const {
    if (!value) return;
    if constexpr (std::is_arithmetic_v<T>) {
      outs.push_back({FormatNumber(static_cast<double>(*value)), static_cast<double>(*value)});
    } else {
      const auto address = reinterpret_cast<std::uintptr_t>(*value);
      outs.push_back({FormatAddress(address), static_cast<double>(address)});
    }
  }
};

// An arrange-object handle: null, or an address as a number.
template <>
struct Param<void*> {
  void* value = nullptr;
  bool Read(ArgumentReader& in) {
    const std::string* w = in.Take();
    long long v = 0;
    if (w && *w == "null") return true;
    if (!w || !ReadInteger(*w, v)) {
      in.error = "expected null or an address";
      return false;
    }
    value = reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
    return true;
  }
  void Answer(std::vector<vandrelcli::Answer>&) const {}
};

// The event pump hook: null, or `count` for one that counts its calls.
void CountingPumpHook(int32_t progress);
int64_t PumpHookCalls();

template <>
struct Param<VandrelEventPumpHook> {
  VandrelEventPumpHook value = nullptr;
  bool Read(ArgumentReader& in) {
    const std::string* w = in.Take();
    if (w && *w == "null") return true;
    if (!w || *w != "count") {
      in.error = "expected null or count";
      return false;
    }
    value = &CountingPumpHook;
    return true;
  }
  void Answer(std::vector<vandrelcli::Answer>&) const {}
};

template <class Fn>
struct Caller;

template <class R, class... A>
struct Caller<R (*)(A...)> {
  static CallOutcome Run(void* routine, const std::vector<std::string>& words, Cells& cells) {
    CallOutcome outcome;
    ArgumentReader in{words, cells, {}, 0, std::nullopt};
    std::tuple<Param<A>...> params;
    const bool read = std::apply([&](auto&... p) { return (p.Read(in) && ...); }, params);
    if (read && in.next != words.size()) in.error = "too many arguments";
    if (!read || !in.error.empty()) {
      outcome.error = in.error;
      return outcome;
    }
    const auto fn = reinterpret_cast<R (*)(A...)>(routine);
    const R result = std::apply([&](auto&... p) { return fn(p.value...); }, params);
    outcome.ok = true;
    outcome.result = {FormatNumber(static_cast<double>(result)), static_cast<double>(result)};
    std::apply([&](auto&... p) { (p.Answer(outcome.outs), ...); }, params);
    return outcome;
  }
};

using CallFn = CallOutcome (*)(void* routine, const std::vector<std::string>& words, Cells& cells);

struct RoutineEntry {
  const char* name;
  CallFn call;
};

// Every routine of the export table, in the table's order.
const std::vector<RoutineEntry>& Routines();

}  // namespace korvan::vandrelcli
