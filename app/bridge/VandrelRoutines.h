// The routine slots of Vandrel and the call that marshals a bridge method's
// arguments: private to the bridge's sources, so that only they see the
// facade's declarations.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bridge/AnsiText.h"
#include "bridge/VandrelLibrary.h"
#include "facade/Exports.h"
#include "zvac/ZvLibrary.h"

namespace korvan {

// One slot per routine of the export table, typed by its declaration there,
// so a routine whose signature changes fails to compile at its callers.
struct VandrelRoutines {
#define KORVAN_VANDREL_SLOT(name) zvac::BoundRoutine<decltype(::name)> name{#name};
  VANDREL_ROUTINES(KORVAN_VANDREL_SLOT)
#undef KORVAN_VANDREL_SLOT
  // Names the bridge calls but the library does not export: every call
  // fails at binding.
  zvac::BoundRoutine<int32_t(int32_t, int32_t)> SoloTrack{"SoloTrack"};
  zvac::BoundRoutine<int32_t()> Stop3DPreview{"Stop3DPreview"};
};

// A text argument that the routine answers into: handed on as the 8-bit
// buffer and its size.
struct TextAnswer {
  std::string& text;
};

namespace routinecall {

class AnsiAnswer : public AnsiText {
 public:
  explicit AnsiAnswer(TextAnswer answer) : AnsiText(answer.text) {}
};

// A text argument travels as its 8-bit copy; everything else as its value.
template <class T>
struct Marshalled {
  using type = std::decay_t<T>;
};
template <>
struct Marshalled<std::string&> {
  using type = AnsiText;
};
template <>
struct Marshalled<TextAnswer> {
  using type = AnsiAnswer;
};

// The routine's arguments made of one marshalled argument.
template <class T>
auto Forward(T& value) {
  if constexpr (std::is_same_v<T, AnsiAnswer>) {
    return std::tuple<char*, int32_t>(value.Data(), value.Size());
  } else if constexpr (std::is_same_v<T, AnsiText>) {
    return std::tuple<char*>(value.Data());
  } else {
    return std::tuple<T&>(value);
  }
}

template <class T>
void Finish(T& value) {
  if constexpr (std::is_base_of_v<AnsiText, T>) value.CopyBack();
}

template <class Fn>
struct Result;
template <class R, class... P>
struct Result<R(P...)> {
  using type = R;
};

}  // namespace routinecall

// Calls a routine: texts (std::string lvalues, and TextAnswer for a text the
// routine writes, with its size) are handed on as 8-bit copies that come back
// into the caller's texts after the call. Empty, with nothing converted, when
// the routine cannot be bound.
template <class Fn, class... Args>
std::optional<typename routinecall::Result<Fn>::type> CallRoutine(zvac::BoundLibrary& library,
                                                                  zvac::BoundRoutine<Fn>& routine,
                                                                  Args&&... args) {
  Fn* fn = routine.Get(library);
  if (fn == nullptr) return std::nullopt;
  std::tuple<typename routinecall::Marshalled<Args>::type...> marshalled(
      std::forward<Args>(args)...);
  auto result = std::apply(
      [fn](auto&... a) { return std::apply(fn, std::tuple_cat(routinecall::Forward(a)...)); },
      marshalled);
  std::apply([](auto&... a) { (routinecall::Finish(a), ...); }, marshalled);
  return result;
}

}  // namespace korvan
